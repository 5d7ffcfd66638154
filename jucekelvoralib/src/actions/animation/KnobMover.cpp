#include "jucekelvoralib/src/actions/animation/KnobMover.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/actions/ActionAttributes.h"
#include "jucekelvoralib/src/actions/layout/LayoutMoves.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/sliders/IClassicSliderLook.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::NameOf;
using LayoutXml::ValueOf;

namespace
{
// The knob position from which a "show" run starts and at which a "hide" run aims.
constexpr float kCentre = 0.5f;

// Finds the widget a child names; the title may be a string constant. A missing or null entry
// throws, so the result is not null.
SmartComponent* FindChildComponent(const XmlTools::Node* child, SShared& shared)
{
    const std::string name =
        ResolveConstant(ValueOf(ActionAttributes::Required(child, "title")), shared.mStringConstants);
    const auto found = shared.mComponents.find(name);
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw CException("The child component " + name + " has not been found.", __FILE__, __LINE__);
    return found->second;
}

// The knob's shown position, or the centre when its widget is gone, so that such a knob does not
// move.
float PositionOf(const FakeSlider& fake)
{
    const IClassicSliderLook* look = fake.GetLook();
    return look == nullptr ? kCentre : look->GetDisplayValue();
}

// The stand-in takes its widget's bounds when they differ.
void FollowWidget(SmartComponent& fake, const SmartComponent* widget)
{
    if (widget != nullptr && fake.getBounds() != widget->getBounds())
        fake.setBounds(widget->getBounds());
}
} // namespace

KnobMover::SAttributes KnobMover::ReadAttributes(const XmlTools::Node* element, const std::string& name)
{
    SAttributes attributes;
    attributes.mTimeMs = LeadingInteger(ValueOf(ActionAttributes::Required(element, "time-ms")), LayoutMoves::kMaxTimeMs);
    attributes.mNbStep = LeadingInteger(ValueOf(ActionAttributes::Required(element, "nb-step")), LayoutMoves::kMaxNbStep);
    attributes.mType = ValueOf(ActionAttributes::Required(element, "type"));
    if (attributes.mType != "show" && attributes.mType != "hide")
        throw CException("Invalid type for knob mover: valid types are 'show' and 'hide'.", __FILE__, __LINE__);
    // The tick interval is time-ms / nb-step.
    if (attributes.mNbStep < 1)
        throw CException("Invalid nb-step for knob mover " + name, __FILE__, __LINE__);
    return attributes;
}

KnobMover* KnobMover::Create(const XmlTools::Node* element, const std::string& name, SmartComponent* container,
                             SShared& shared)
{
    const SAttributes attributes = ReadAttributes(element, name);
    auto mover = std::make_unique<KnobMover>(name, container, attributes.mTimeMs, attributes.mNbStep, attributes.mType);
    mover->GetComponents(element, shared);
    return mover.release();
}

// The step count is raised to at least 1 here as well, since StartAnimation and Tick divide by it
// and the constructor can be called without ReadAttributes.
KnobMover::KnobMover(const std::string& name, SmartComponent* container, int32_t timeMs, int32_t nbStep,
                     std::string type)
    : ISmartComponentListener(name), mContainer(container), mTimeMs(timeMs), mNbStep(std::max(1, nbStep)),
      mType(std::move(type))
{
    RegisterSlot("StartAnimation", e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("StartAnimation", [&] { StartAnimation(); });
                 }));
    RegisterSlot("StopAnimation", e_void_void, SlotOf<e_void_void>([this] { StopAnimation(); }));
    RegisterSignal("AnimationEnded", e_void_void, &mAnimationEnded);
    RegisterSignal("AnimationLastStep", e_void_void, &mAnimationLastStep);
}

KnobMover::~KnobMover()
{
    stopTimer();
    DestroyFakes();
}

void KnobMover::DestroyFakes()
{
    // Out of the container only while it still exists.
    if (SmartComponent* container = mContainer.getComponent())
    {
        for (auto& fake : mFakeSliders)
            container->removeChildComponent(fake.get());
        for (auto& fake : mFakeComponents)
            container->removeChildComponent(fake.get());
    }
    mFakeSliders.clear();
    mFakeComponents.clear();
}

void KnobMover::GetComponents(const XmlTools::Node* element, SShared& shared)
{
    DestroyFakes();
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Text and comment nodes are skipped; an element with another name throws below.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string childName = NameOf(child);
        if (childName == "knob")
        {
            SmartComponent* slider = FindChildComponent(child, shared);
            if (dynamic_cast<IClassicSliderLook*>(slider) == nullptr)
                throw CException("The child component " + slider->getName().toStdString() + " is not a slider.",
                                 __FILE__, __LINE__);
            mFakeSliders.push_back(std::make_unique<FakeSlider>(slider));
        }
        else if (childName == "smartcomponent")
        {
            mFakeComponents.push_back(std::make_unique<FakeComponent>(FindChildComponent(child, shared)));
        }
        else
        {
            throw CException("[Fake Animator] Unknown node " + childName, "GetComponents", __LINE__);
        }
    }
    SmartComponent* container = mContainer.getComponent();
    const auto place = [container](SmartComponent& fake, const SmartComponent* widget) {
        if (widget != nullptr)
            fake.setBounds(widget->getBounds());
        if (container != nullptr)
            container->addChildComponent(fake, -1);
        // The qualified name calls the JUCE method directly, without virtual dispatch to an
        // override in SmartComponent.
        fake.juce::Component::setVisible(false);
    };
    for (auto& fake : mFakeSliders)
        place(*fake, fake->GetSlider());
    for (auto& fake : mFakeComponents)
        place(*fake, fake->GetComponent());
    if (container != nullptr)
        container->setVisible(false);
}

void KnobMover::StartAnimation()
{
    if (isTimerRunning())
        stopTimer();
    SmartComponent* container = mContainer.getComponent();
    // Forgotten after a deletion: nothing left to show.
    if (container == nullptr)
        return;
    const bool show = mType == "show";
    for (auto& fake : mFakeSliders)
    {
        // Read at each start, so the run uses the knob's position of that moment. At 0.9, "show"
        // goes from 0.5 to 0.9 and "hide" from 0.9 to 0.5.
        const float p = PositionOf(*fake);
        fake->mStartValue = show ? kCentre : p;
        fake->mCurrentValue = fake->mStartValue;
        fake->mTargetValue = show ? p : kCentre;
        FollowWidget(*fake, fake->GetSlider());
        fake->setVisible(true);
    }
    for (auto& fake : mFakeComponents)
    {
        FollowWidget(*fake, fake->GetComponent());
        fake->setVisible(true);
        fake->setAlpha(show ? 0.0f : 1.0f);
    }
    container->setVisible(true);
    // Example: 500 ms in 20 steps ticks every 25 ms. When there are more steps than milliseconds
    // the division gives 0, and 1 ms is used instead, so the run lasts longer than time-ms.
    startTimer(std::max(1, mTimeMs / mNbStep));
}

void KnobMover::StopAnimation()
{
    if (isTimerRunning())
        stopTimer();
}

void KnobMover::timerCallback()
{
    Guarded("timerCallback", [&] { Tick(); });
}

void KnobMover::Tick()
{
    const int32_t n = mNbStep;
    if (mStepCounter < n - 1)
    {
        // Emitted before the last moving step is applied. With a single step there is no moving
        // tick, and so no such signal.
        if (mStepCounter == n - 2)
            mAnimationLastStep();
        const float step = 1.0f / static_cast<float>(n);
        for (auto& fake : mFakeSliders)
        {
            // Adds an equal share of the distance on each tick: from 0.5 to 0.9 with n = 4 the
            // values are 0.6, 0.7 and 0.8.
            fake->mCurrentValue = (fake->mTargetValue - fake->mStartValue) * step + fake->mCurrentValue;
            fake->repaint();
        }
        // With n = 4, "show" sets an opacity of 0, 0.25 and 0.5, and "hide" sets 1, 0.75 and 0.5.
        float t = static_cast<float>(mStepCounter) / static_cast<float>(n);
        if (mType == "hide")
            t = 1.0f - t;
        for (auto& fake : mFakeComponents)
            fake->setAlpha(t);
        if (SmartComponent* container = mContainer.getComponent())
            container->repaint();
        ++mStepCounter;
        return;
    }
    // Stopped before the signal, so a slot connected to AnimationEnded finds the timer idle.
    stopTimer();
    for (auto& fake : mFakeSliders)
        fake->setVisible(false);
    mAnimationEnded();
    mStepCounter = 0;
    if (SmartComponent* container = mContainer.getComponent())
        container->setVisible(false);
}

void KnobMover::onSmartComponentDeleted(SmartComponent* /*component*/)
{
    stopTimer();
    DestroyFakes();
    mContainer = nullptr;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateKnobMover(const SActionArgs& args)
{
    return KnobMover::Create(args.mElement, args.mTitle, args.mComponent, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
