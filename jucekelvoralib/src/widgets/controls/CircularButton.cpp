/*
 * Turns a press or a release into one step of a discrete parameter. Create reads the layout
 * attributes and binds the parameters; mouseDown and mouseUp then drive the toggle state, and
 * mClickOnMouseDown decides which of the two calls Step. Step reads the current value, turns it
 * into an item index, moves it and writes the new value inside a gesture. Toggling and stepping
 * may both delete the button, so the code after them first checks a SafePointer.
 */
#include "jucekelvoralib/src/widgets/controls/CircularButton.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

CircularButton::CircularButton(const std::string& name, IParameterControllerGenerator* generator,
                               const std::vector<uint32_t>& paramIds, int step, bool wrap)
    : Button(name, false), IViewControlled(generator, paramIds, this), mStep(step), mWrap(wrap)
{
}

// The unique_ptr owns the button until release, so an exception while the attributes are applied
// frees it; afterwards the caller owns it. Without a list of ids, the single id becomes a list of
// one.
CircularButton* CircularButton::Create(const XmlTools::Node* node, const std::string& name,
                                       IMidiAssignmentManager* midiAssignments, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared);
    const ButtonAttributes record = GetToggleAttribute(node, shared);
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const int step = Utils::CheckAttributeRange<int>("step", node, style, 1, shared.mConstants, 2147483647);
    bool wrap = true;
    if (const XmlTools::Attribute* attribute = Utils::FindAttribute("wrap", node, style))
        wrap = XmlTools::GetBoolAttributeWithConstants(attribute, LayoutXml::NameOf(node), shared.mConstants);
    const std::vector<uint32_t> ids =
        params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
    auto button = std::make_unique<CircularButton>(name, shared.mBuilder, ids, step, wrap);
    SetToggleAttributes(*button, record);
    ParametersAttributes::InitViewControlled(node, name, shared, params, *button, false);
    button->InitMidiAssignables(midiAssignments, button.get());
    ParametersAttributes::ApplyTooltipOptions(params, button.get(), *button, shared);
    return button.release();
}

IParameterController* CircularButton::CurrentController()
{
    return BoundParamController(*this);
}

bool CircularButton::IsInAssignmentMode() const
{
    return BoundClickGoesToAssignment(*this);
}

void CircularButton::Step()
{
    IParameterController* controller = CurrentController();
    if (controller == nullptr)
        return;
    const int n = controller->GetItemCount();
    if (n <= 0)
    {
        CLog::Instance()->Log("param", CLog::kError, "CircularButton.cpp:", __LINE__, " [ Step ] ",
                              "Parameter is not discrete for circular button");
        return;
    }
    // Writing uses index / (n - 1) but reading uses n * v, cut to a whole number. With 4 items,
    // index 1 is written as 0.333 and read as 1.33, so 1 again; a value of 1 gives 4, which the
    // clamp brings back to 3.
    const float v = std::clamp(controller->GetValue(), 0.0f, 1.0f);
    // 64 bits: the index plus a step up to the int maximum would overflow an int.
    int64_t index = std::clamp(static_cast<int64_t>(static_cast<float>(n) * v), int64_t(0), int64_t(n - 1));
    index += mStep;
    if (mWrap)
    {
        // The remainder keeps the sign of the index: with 4 items, 3 + 1 becomes 0, while 0 - 1
        // stays -1 and needs n added to become 3.
        index %= n;
        if (index < 0)
            index += n;
    }
    else
    {
        index = std::clamp(index, int64_t(0), int64_t(n - 1));
    }
    // A single item has no range to divide by, so its value is 0.
    const float value = n == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(n - 1);
    // Copied before the write, because the controller may be gone when the gesture ends and the
    // signal is sent.
    const uint32_t id = controller->mParamId;
    juce::Component::SafePointer<juce::Component> self(this);
    BeginGestureOn(id);
    // A write that deletes the button leaves the end to its destructor; one that rebinds it
    // still ends on the id that began.
    SetActiveParamsValue(true, value);
    if (self == nullptr)
        return;
    EndGestureOn(id);
    if (mParameterValueChangedWithParamIdSignal != nullptr)
        (*mParameterValueChangedWithParamIdSignal)(static_cast<int>(id), value);
}

void CircularButton::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    if (PressEndsInAssignment(*this, *this, event))
        return;
    // The toggle state shows the press here, and mouseUp clears it again; the parameter's value
    // plays no part in it.
    Button::SetToggleState(true);
    if (self == nullptr)
        return;
    if (mClickOnMouseDown)
    {
        Step();
        if (self == nullptr)
            return;
    }
    SmartComponent::mouseDown(event);
}

void CircularButton::mouseUp(const juce::MouseEvent& event)
{
    if (!isEnabled() || IsInAssignmentMode())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    Button::SetToggleState(false);
    if (self == nullptr)
        return;
    if (!mClickOnMouseDown)
    {
        Step();
        if (self == nullptr)
            return;
    }
    SmartComponent::mouseUp(event);
}

void CircularButton::PaintBackground(juce::Graphics& graphics)
{
    const juce::Image image = GetImageForState(GetToggleState());
    PaintImages(graphics, image);
    // The overlay belongs to the first bound parameter; front() on an empty list would be
    // undefined, hence the test.
    if (!mControlledParams.empty())
        PaintBoundButtonOverlay(*this, mControlledParams.front().mMidiAssignable, graphics, image);
}
} // namespace JuceKelvoraLib
