/*
 * Lets one press sweep over several controls under a common parent. Create finds the parent and
 * registers the selector as a listener on the children. A click then stores the pressed control's
 * value in mValue, and drags set the buttons under the pointer to match or hand the press on to
 * neighbouring sliders. Sliders reached this way are remembered, and the release passes a mouse-up
 * to them and resets the gesture state. Forwarded mouse calls can destroy components, so
 * references are checked again after them.
 */
#include "jucekelvoralib/src/actions/dispatchers/ClickAndDragSelector.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/widgets/controls/IClickAndDragSlider.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
const char* const kSelectorPath = "jucekelvoralib/src/actions/ClickAndDragSelector";
const char* const kSelectorSource = "ClickAndDragSelector";
enum : int
{
    kSelectorLineNotOnMouseDown = 37,
    kSelectorLineButtonClicked = 236,
    kSelectorLineSliderClicked = 243,
    kSelectorLineISliderClicked = 249,
    kSelectorLineParentRequired = 294,
    kSelectorLineParentNotFound = 300,
    kSelectorLineComponentRequired = 310,
    kSelectorLineChildNotFound = 314,
};

// Gives null for a null component as well as for one of another type, so callers can pass a hover
// result straight in.
IClickAndDragSlider* ClassicSliderOf(SmartComponent* component)
{
    return dynamic_cast<IClickAndDragSlider*>(component);
}

ISlider* SweptISliderOf(SmartComponent* component)
{
    return dynamic_cast<ISlider*>(component);
}

// Accepts null and components without a parameter view, and does nothing for them; the release
// code relies on this.
void SetSweepGestureIdle(SmartComponent* component, bool idle)
{
    if (auto* view = dynamic_cast<IViewControlled*>(component))
        view->mGestureIdle = idle;
}

// Nearest integer, ties to even.
int RoundHalfEven(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

std::string SelectorNameOf(const SmartComponent& component)
{
    return component.getName().toStdString();
}

// The classic slider's position: snapped to its discrete values, then mirrored when reversed.
float ClassicPositionOf(IClickAndDragSlider& slider)
{
    // With 5 discrete values, 0.3 gives index 1 and position 0.25, or 0.75 when reversed. An input
    // of 1.0 would give index 5, so the clamp holds it at 4, which is position 1.0. A single
    // discrete value is fixed at 0 to avoid dividing by zero.
    float position = slider.GetNormalisedValue();
    const int n = slider.GetNbDiscreteValues();
    if (n > 0)
    {
        const int index = std::clamp(static_cast<int>(position * static_cast<float>(n)), 0, n - 1);
        position = n == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(n - 1);
    }
    return slider.IsReversed() ? 1.0f - position : position;
}

void LogSelectorClick(int line, const char* text, const SmartComponent& component, float value)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kDebug, kSelectorSource, ":", line, " [ ", "onSmartComponentClicked",
                                      " ] ", text, SelectorNameOf(component), " on the ClickAndDragSelector : ", value);
}
} // namespace

ClickAndDragSelector::ClickAndDragSelector(const std::string& name, SmartComponent* parent)
    : ISmartComponentListener(name), mParent(parent)
{
}

ClickAndDragSelector::~ClickAndDragSelector() = default;

// Throws if the parent or a child is not found. Constants in both names are resolved before the
// lookup, and children are searched through the parent, not through the whole layout.
ClickAndDragSelector* ClickAndDragSelector::Create(const XmlTools::Node* element, const std::string& name,
                                                   SShared& shared)
{
    const XmlTools::Attribute* parentAttribute = LayoutXml::Own(element, "parent-name");
    XmlTools::RequireAttribute(parentAttribute, kSelectorPath, kSelectorLineParentRequired, "parent-name", "");
    // Kept as written so that the error message shows the text from the layout and not the
    // resolved name.
    const std::string written = LayoutXml::ValueOf(parentAttribute);
    SmartComponent* parent =
        UIBuilderUtils::FindComponent(shared, ResolveConstant(written, shared.mStringConstants));
    if (parent == nullptr)
        throw CException("Parentcomponent " + written + " not found for ClickAndDragSelector " + name, "Create",
                         kSelectorLineParentNotFound);
    // Owned here until every child joined: on an error its listener base leaves those that did.
    auto selector = std::make_unique<ClickAndDragSelector>(name, parent);
    UIBuilderUtils::ForEachChildNamed(element, shared, "children", [&](const XmlTools::Node* child) {
        const XmlTools::Attribute* componentAttribute = LayoutXml::Own(child, "component");
        XmlTools::RequireAttribute(componentAttribute, kSelectorPath, kSelectorLineComponentRequired, "component", "");
        const std::string childName = ResolveConstant(LayoutXml::ValueOf(componentAttribute), shared.mStringConstants);
        SmartComponent* component = parent->FindChild(childName, true);
        if (component == nullptr)
            throw CException("Child component " + childName + " not found for ClickAndDragSelector " + name,
                             "operator()", kSelectorLineChildNotFound);
        selector->AddChild(component);
    });
    return selector.release();
}

// A child has to report its click on the press, because mValue is stored there and the drags that
// follow read it. The check comes before any change, so a refused child is left as it was.
void ClickAndDragSelector::AddChild(SmartComponent* child)
{
    if (!child->IsClickOnMouseDown())
        throw CException("Button " + SelectorNameOf(*child) + " should be trigonmousedown to be used on ClickAndDragSelector",
                         "AddChild", kSelectorLineNotOnMouseDown);
    // The pointer must move freely over the neighbours during a sweep.
    if (IClickAndDragSlider* slider = ClassicSliderOf(child))
        slider->SetUnboundedDrag(false);
    if (ISlider* slider = SweptISliderOf(child))
        slider->SetUnboundedDrag(false);
    // Remembered here and registered as a listener last, once the child's drag settings are in
    // place.
    mChildren.emplace_back(child);
    child->AddListener(this);
}

// Stores the value that the sweep will spread. DragButton just tests whether it is above 0, so a
// slider pressed at 0.25 turns the buttons it is dragged over on, and one at 0 turns them off.
void ClickAndDragSelector::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (component == nullptr)
        return;
    if (auto* button = dynamic_cast<Button*>(component))
    {
        mValue = button->GetToggleState() ? 1.0f : 0.0f;
        LogSelectorClick(kSelectorLineButtonClicked, "Click on button ", *component, mValue);
    }
    else if (IClickAndDragSlider* slider = ClassicSliderOf(component))
    {
        // Undoes what an earlier sweep may have left on this slider: DragClassicSlider sets the
        // two flags the other way round.
        slider->SetForwardDragOnly(false);
        slider->SetClickTolerance(true);
        mValue = ClassicPositionOf(*slider);
        LogSelectorClick(kSelectorLineSliderClicked, "Click on slider ", *component, mValue);
    }
    else if (ISlider* bar = SweptISliderOf(component))
    {
        // An earlier sweep may have left this flag set on the bar that was pressed then.
        bar->mForwardDragOnly = false;
        mValue = bar->GetPosition(kCurrentParamId);
        LogSelectorClick(kSelectorLineISliderClicked, "Click on slider ", *component, mValue);
    }
}

void ClickAndDragSelector::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event)
{
    SmartComponent* parent = mParent.getComponent();
    if (component == nullptr || parent == nullptr)
        return;
    // The event is relative to the pressed component, so its point is converted to the parent's
    // coordinates before looking for what lies under the pointer.
    const juce::Point<int> position = parent->getLocalPoint(component, event.getPosition());
    // Becomes null when the pointer is over nothing or over a component of another type.
    auto* hovered = dynamic_cast<SmartComponent*>(parent->getComponentAt(position));
    // Changing a button can run code that destroys the pressed component or the parent, so both
    // are checked again before the slider part.
    Ref pressed(component);
    DragButton(*component, hovered);
    if (pressed == nullptr || mParent == nullptr)
        return;
    if (ClassicSliderOf(component) != nullptr)
        DragClassicSlider(*component, hovered, event);
    else if (ISlider* bar = SweptISliderOf(component))
        DragISlider(*bar, hovered, event);
}

// Acts on the button under the pointer whatever kind of control was pressed. A button already in
// the wanted state is left alone, so resting on it does not push its parameter again at each drag
// event.
void ClickAndDragSelector::DragButton(SmartComponent& pressed, SmartComponent* hovered)
{
    auto* button = dynamic_cast<Button*>(hovered);
    const bool on = mValue > 0.0f;
    if (button == nullptr || button->GetToggleState() == on)
        return;
    CSingleton<CLog>::Instance()->Log("gui", CLog::kInfo, "Drag on button ", SelectorNameOf(pressed), "->", SelectorNameOf(*button),
                                      " on the ClickAndDragSelector : ", mValue);
    // The toggle may destroy the button. The reference then gives null, the cast passes that on,
    // and nothing is pushed.
    Ref alive(button);
    button->SetToggleState(on);
    if (auto* bound = dynamic_cast<ButtonControlled*>(alive.getComponent()))
        bound->PushToggleStateToParameter();
}

// Looks for a control in line with the press when the pointer has drifted off the row or column.
// For a press at 100, 40 and a pointer at 160, 90 in the parent, across probes 160, 40 and the
// other case 100, 90.
SmartComponent* ClickAndDragSelector::Probe(const juce::MouseEvent& event, bool across) const
{
    SmartComponent* parent = mParent.getComponent();
    if (parent == nullptr)
        return nullptr;
    const juce::MouseEvent relative = event.getEventRelativeTo(parent);
    const float x = relative.position.x;
    const float y = relative.position.y;
    const float dx = relative.mouseDownPosition.x;
    const float dy = relative.mouseDownPosition.y;
    // The offset and the press point are rounded separately, which can differ from rounding the
    // sum: a press at 10.5 with the pointer at 13 gives 2 + 10 = 12.
    const juce::Point<int> point = across ? juce::Point<int>(RoundHalfEven(x - dx) + RoundHalfEven(dx), RoundHalfEven(dy))
                                          : juce::Point<int>(RoundHalfEven(dx), RoundHalfEven(y - dy) + RoundHalfEven(dy));
    return dynamic_cast<SmartComponent*>(parent->getComponentAt(point));
}

// Picks a target slider, hands the press over to it and records it for the release. Until another
// slider has been reached, the pressed one handles its own drag and gets no extra calls.
void ClickAndDragSelector::DragClassicSlider(SmartComponent& pressed, SmartComponent* hovered,
                                             const juce::MouseEvent& event)
{
    SmartComponent* target = ClassicSliderOf(hovered) != nullptr ? hovered : nullptr;
    const bool shift = event.mods.isShiftDown();
    // With shift held the sweep stays on the last slider, even when the pointer is over another.
    if (shift && mLastSlider != nullptr)
    {
        target = mLastSlider.getComponent();
    }
    else if (!shift && target == nullptr)
    {
        // The style selects the probing axis: the first group follows the pointer's x on the row
        // of the press, the second its y in the column of the press.
        const int style = ClassicSliderOf(&pressed)->GetStyleValue();
        SmartComponent* probed = nullptr;
        if (style == 1 || style == 2 || style == 3 || style == 8)
            probed = Probe(event, true);
        else if (style == 4 || style == 5 || style == 6)
            probed = Probe(event, false);
        else if (SmartComponent* parent = mParent.getComponent())
            probed = dynamic_cast<SmartComponent*>(parent->getComponentAt(0, 0));
        // If the probe finds no classic slider, the last one reached goes on receiving the drag;
        // it may be null, which ends the call below.
        target = ClassicSliderOf(probed) != nullptr ? probed : mLastSlider.getComponent();
    }
    if (target == nullptr)
        return;
    // The calls below run slider code that may destroy either component, so raw pointers are used
    // after them just where these references allow it.
    Ref self(&pressed);
    Ref reached(target);
    if (target != &pressed)
    {
        // Stays set until the release. When the pointer comes back to the slider pressed first,
        // that one therefore gets forwarded presses too.
        mSwitched = true;
        ClassicSliderOf(&pressed)->SetForwardDragOnly(true);
        SetSweepGestureIdle(&pressed, false);
        pressed.mouseExit(event);
    }
    if (mSwitched && reached != nullptr)
    {
        IClickAndDragSlider* slider = ClassicSliderOf(target);
        slider->SetForwardDragOnly(true);
        // A press then moves it to the pointer whatever its distance from the thumb.
        slider->SetClickTolerance(false);
        // Repeated at each drag event, so the target keeps following the pointer although the real
        // press belongs to another component.
        target->mouseDown(event);
    }
    if (reached == nullptr)
        return;
    // The pressed slider is left out of the list because it receives the real mouse-up itself;
    // listing it would release it twice.
    if (target != self.getComponent() && target != mLastSlider.getComponent())
        AppendOnce(mSweptSliders, target);
    mLastSlider = target;
}

// Follows the same course as DragClassicSlider with two differences: with shift held and no bar
// under the pointer it does nothing, and the probing axis comes from the bar's orientation.
void ClickAndDragSelector::DragISlider(ISlider& pressed, SmartComponent* hovered, const juce::MouseEvent& event)
{
    ISlider* target = SweptISliderOf(hovered);
    if (event.mods.isShiftDown())
    {
        if (target == nullptr)
            return;
    }
    else if (target == nullptr)
    {
        // Upright bars are probed along x and horizontal ones along y, that is, across the
        // direction in which the bar itself moves.
        target = SweptISliderOf(Probe(event, !pressed.IsHorizontal()));
        if (target == nullptr)
            target = SweptISliderOf(mLastISlider.getComponent());
        if (target == nullptr)
            return;
    }
    Ref self(&pressed);
    Ref reached(target);
    if (target != &pressed)
    {
        mSwitched = true;
        pressed.mForwardDragOnly = true;
        pressed.mGestureIdle = false;
        pressed.mouseExit(event);
        if (reached != nullptr)
            target->mGestureIdle = false;
    }
    if (mSwitched && reached != nullptr)
    {
        target->mouseDown(event);
        // Set again because mouseDown runs the bar's own code and the flag has to be false
        // afterwards whatever that code did.
        if (reached != nullptr)
            target->mGestureIdle = false;
    }
    if (reached == nullptr)
        return;
    if (target != self.getComponent() && target != mLastISlider.getComponent())
        AppendOnce(mSweptISliders, target);
    mLastISlider = target;
}

// Going back and forth over the same controls adds each just once, and the order of first contact
// is kept for the release.
void ClickAndDragSelector::AppendOnce(std::vector<Ref>& list, SmartComponent* component)
{
    if (std::none_of(list.begin(), list.end(), [&](const Ref& each) { return each == component; }))
        list.emplace_back(component);
}

void ClickAndDragSelector::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& event)
{
    // The releases below make the sliders report their own release back here.
    if (mInMouseUp)
        return;
    mInMouseUp = true;
    // Tracks the pressed component through the releases, which may destroy it.
    Ref released(component);
    std::vector<Ref> sliders;
    // The list is emptied before the first release, so calls that come back in the meantime cannot
    // alter the one being walked.
    sliders.swap(mSweptSliders);
    for (const Ref& slider : sliders)
        if (SmartComponent* alive = slider.getComponent())
            alive->mouseUp(event);
    std::vector<Ref> bars;
    bars.swap(mSweptISliders);
    for (const Ref& bar : bars)
    {
        if (SmartComponent* alive = bar.getComponent())
        {
            alive->mouseUp(event);
            // Read from the reference again because mouseUp may have destroyed the bar; null is
            // accepted.
            SetSweepGestureIdle(bar.getComponent(), true);
        }
    }
    mInMouseUp = false;
    // The resting value is below 0, so it counts as off until the next click stores a new one.
    mValue = -1.0f;
    mSwitched = false;
    mLastSlider = nullptr;
    mLastISlider = nullptr;
    // Comes last, so the pressed control's gesture is marked idle after those of the bars it swept
    // over.
    SetSweepGestureIdle(released.getComponent(), true);
}

// Whichever component is reported, sweeping ends for the whole group: without a parent,
// onSmartComponentMouseDrag returns at once.
void ClickAndDragSelector::onSmartComponentDeleted(SmartComponent* /*component*/)
{
    // The list goes, the registrations stay: the listener base leaves the living children at
    // destruction, so none calls into a destroyed selector.
    mParent = nullptr;
    mChildren.clear();
}

ISmartComponentListener* CreateClickAndDragSelector(const SActionArgs& args)
{
    return ClickAndDragSelector::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
