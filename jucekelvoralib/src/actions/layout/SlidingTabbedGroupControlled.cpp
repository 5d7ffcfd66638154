/*
 * Slides from one page to another when the bound parameter changes. SetSelectedIndex works out the
 * target and the direction and starts the timer; each tick runs Step, which has PlacePages move
 * both pages, then closes the old page and finally settles the new one. mCurrentIdx names the
 * outgoing page until the last tick, mTargetIdx the incoming one, and mStep counts the ticks. A
 * new selection during a slide redirects it without restarting the timer.
 */
#include "jucekelvoralib/src/actions/layout/SlidingTabbedGroupControlled.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/effects/IBlurable.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Blur per unit of eased progress in one step and per pixel of page size. A linear slide of 10
// steps over a page 500 wide moves 0.1 each step, giving 0.04 * 0.1 * 500 = 2.
constexpr float kBlurPerSpeed = 0.04f;

bool IsShown(const SmartComponent* page)
{
    return page->GetRequestedVisible();
}
} // namespace

SlidingTabbedGroupControlled* SlidingTabbedGroupControlled::Create(const XmlTools::Node* element,
                                                                   const std::string& name, SShared& shared)
{
    std::unique_ptr<SlidingTabbedGroupControlled> group(
        new SlidingTabbedGroupControlled(name, shared.mBuilder, ReadParamId(element, name, shared)));
    group->InitFromXml(element, name, shared);
    return group.release();
}

SlidingTabbedGroupControlled::SlidingTabbedGroupControlled(const std::string& name,
                                                           IParameterControllerGenerator* generator, uint32_t paramId)
    : TabbedGroupControlled(name, generator, paramId)
{
}

SlidingTabbedGroupControlled::~SlidingTabbedGroupControlled()
{
    // Ends a running slide before the members are destroyed, since timerCallback works on them.
    stopTimer();
}

void SlidingTabbedGroupControlled::InitFromXml(const XmlTools::Node* element, const std::string& name,
                                               SShared& shared)
{
    TabbedGroupControlled::InitFromXml(element, name, shared);
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        LayoutXml::Own(element, "predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    // An attribute that evaluates to 0 counts as off, just like an absent one.
    auto isSet = [&](const char* attribute) {
        const std::pair<bool, double> value =
            UIBuilderUtils::EvaluateNumericAttribute(attribute, element, style, shared.mConstants);
        return value.first && value.second != 0.0;
    };
    mCircularOrder = isSet("circular-order");
    mHorizontalSliding = isSet("horizontal-sliding");
    // Without a time the defaults stay: 0 ms and a single step.
    if (UIBuilderUtils::FindAttribute("time-ms", element, style) != nullptr)
    {
        mTimeMs = std::max(0, UIBuilderUtils::CheckAttributeRange<int>("time-ms", element, style, 0, shared.mConstants,
                                                                       kMaxTimeMs));
        // At least one step: with none the slide would never hide the old page.
        mNbSteps = std::max(1, static_cast<int>(static_cast<float>(mTimeMs) / static_cast<float>(kTimerIntervalMs)));
    }
    if (const XmlTools::Attribute* easing = UIBuilderUtils::FindAttribute("easing", element, style))
        mEasing = EasingTypeFromName(LayoutXml::ValueOf(easing));
}

void SlidingTabbedGroupControlled::RefreshFromParameter()
{
    SetSelectedIndex(0, false);
}

void SlidingTabbedGroupControlled::SetSelectedIndex(int /*index*/, bool /*byClick*/)
{
    const int index = ParameterIndex();
    const bool sliding = isTimerRunning();
    // During a slide the index is compared with the page coming in, otherwise with the one shown.
    // Repeating the same index thus never restarts a slide, but it does count as the first
    // selection, so the next change slides.
    if (sliding ? index == mTargetIdx : index == mCurrentIdx)
    {
        mStarted = true;
        return;
    }
    if (sliding)
    {
        // Redirected: the page that was coming in goes out now.
        Blur(PageOf(mCurrentIdx), 0, 0.0f);
        // If a slide from 0 to 1 is redirected to 2, page 1 becomes the outgoing page and the loop
        // below closes page 0.
        mCurrentIdx = mTargetIdx;
    }
    mTargetIdx = index;
    const int count = static_cast<int>(mConnections.size());
    // mTargetIdx is already set, so a running slide meets the index past the end in Step, which
    // stops the timer.
    if (mTargetIdx >= count || mCurrentIdx < 0 || mCurrentIdx >= count)
        return;
    SmartComponent* current = PageOf(mCurrentIdx);
    if (current != nullptr)
        current->OpenComponent(std::string());
    // Leaves just the outgoing page open. The size is read on each pass because closing a page can
    // call back into the group and empty the connections.
    for (int i = 0; i < static_cast<int>(mConnections.size()); ++i)
    {
        SmartComponent* page = PageOf(i);
        if (i != mCurrentIdx && page != nullptr && IsShown(page))
            page->CloseComponent(std::string());
    }
    mStep = 0;
    if (mCircularOrder)
    {
        // The forward distance on a ring; adding count corrects the negative remainder C++ gives.
        // With 5 tabs, 0 to 4 is 4 forward but 1 back, so the page comes from the left; 4 to 0 is
        // 1 forward, so it comes from the right. A tie, such as 2 of 4, goes forward.
        const int d = ((mTargetIdx - mCurrentIdx) % count + count) % count;
        mSlideFromLeft = d > count - d;
    }
    else
    {
        mSlideFromLeft = mCurrentIdx > mTargetIdx;
    }
    // The timer is still running and carries on from step 0 with the new pair of pages.
    if (sliding)
        return;
    if (mStarted)
    {
        mLastEased = mSlideFromLeft ? 0.0f : 1.0f;
        startTimer(mTimerIntervalMs);
        return;
    }
    // The first selection switches at once, without timer or signals, so the group does not slide
    // while taking on its initial state.
    mStarted = true;
    for (int i = 0; i < static_cast<int>(mConnections.size()); ++i)
        if (SmartComponent* page = PageOf(i))
        {
            if (i == mTargetIdx)
                page->OpenComponent(std::string());
            else if (IsShown(page))
                page->CloseComponent(std::string());
        }
    mCurrentIdx = mTargetIdx;
}

void SlidingTabbedGroupControlled::timerCallback()
{
    Guarded("slide", [&] { Step(); });
}

void SlidingTabbedGroupControlled::Step()
{
    // With 4 steps, ticks 1 to 3 move the pages, tick 4 closes the old page and tick 5 settles the
    // new one.
    ++mStep;
    const int count = static_cast<int>(mConnections.size());
    // A destroyed page empties the connections: both indices name nothing then.
    SmartComponent* current = PageOf(mCurrentIdx);
    if (current == nullptr || mTargetIdx < 0 || mTargetIdx >= count)
    {
        stopTimer();
        return;
    }
    SmartComponent* target = PageOf(mTargetIdx);
    if (mStep < mNbSteps)
        PlacePages(ApplyEasing(mEasing, static_cast<float>(mStep) / static_cast<float>(mNbSteps)));
    if (mStep == mNbSteps)
    {
        Blur(current, 0, 0.0f);
        Blur(target, 0, 0.0f);
        // mCurrentIdx still names the outgoing page, so both signals carry its index; it moves to
        // the target on the next tick.
        mSwitchVisible(mCurrentIdx);
        mChangeFinishedForComponent(mCurrentIdx);
        current->CloseComponent(std::string());
    }
    if (mStep > mNbSteps)
    {
        // Stopped before ChangeFinished is sent, so a listener that selects another tab from there
        // starts a new slide instead of redirecting this one.
        stopTimer();
        if (target != nullptr)
        {
            // The last placement was one step short of the end, so the exact resting position is
            // set here.
            target->setBounds(0, 0, target->getWidth(), target->getHeight());
            // A one-step slide never placed it on the way.
            if (!IsShown(target))
                target->OpenComponent(std::string());
            target->repaint();
            mCurrentIdx = mTargetIdx;
        }
        mChangeFinished();
    }
}

void SlidingTabbedGroupControlled::PlacePages(float eased)
{
    SmartComponent* current = PageOf(mCurrentIdx);
    SmartComponent* target = PageOf(mTargetIdx);
    // Step has checked that the current page exists; only the target can be null here.
    const int width = current->getWidth();
    const int height = current->getHeight();
    // With width 400 and eased 0.25, a slide from the left gives x = 100, putting the current page
    // at 100 and the target at -300. From the right x is 300, with the pages at -100 and 300.
    const float x = mSlideFromLeft ? eased * static_cast<float>(width) : static_cast<float>(width) - eased * static_cast<float>(width);
    const float y = mSlideFromLeft ? eased * static_cast<float>(height) : static_cast<float>(height) - eased * static_cast<float>(height);
    if (target == nullptr)
        return;
    const float speed = std::fabs(eased - mLastEased);
    mLastEased = eased;
    const int mode = mHorizontalSliding ? 1 : 2;
    for (SmartComponent* page : {current, target})
        Blur(page, mode,
             kBlurPerSpeed * speed * static_cast<float>(mHorizontalSliding ? page->getWidth() : page->getHeight()));
    // Both pages are placed from the same truncated value, so rounding cannot open a gap between
    // them.
    const int X = static_cast<int>(std::trunc(x));
    const int Y = static_cast<int>(std::trunc(y));
    if (mHorizontalSliding)
    {
        current->setBounds(mSlideFromLeft ? X : X - width, 0, width, height);
        target->setBounds(mSlideFromLeft ? X - width : X, 0, target->getWidth(), target->getHeight());
    }
    else
    {
        current->setBounds(0, mSlideFromLeft ? Y : Y - height, width, height);
        target->setBounds(0, mSlideFromLeft ? Y - height : Y, target->getWidth(), target->getHeight());
    }
    // Opened only after the bounds are set, so that a page does not first appear at its old place.
    if (!IsShown(current))
        current->OpenComponent(std::string());
    if (!IsShown(target))
        target->OpenComponent(std::string());
}

void SlidingTabbedGroupControlled::Blur(SmartComponent* page, int mode, float amount)
{
    // The cast yields null both for a page that cannot blur and for a null page, so callers need
    // not check.
    if (auto* blurable = dynamic_cast<IBlurable*>(page))
        blurable->SetBlur(mode, amount);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateSlidingTabbedGroupControlled(const SActionArgs& args)
{
    return SlidingTabbedGroupControlled::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
