#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kPlace = "SetButtonControlledAttributes";

// The step a normalised value falls on among n values.
int StepOf(float value, int n)
{
    if (n <= 0)
        return 0;
    return std::clamp(static_cast<int>(value * static_cast<float>(n)), 0, n - 1);
}
} // namespace

bool TakesClickForAssignment(const MidiAssignable& assignable)
{
    return assignable.IsActive();
}

IParameterController* BoundParamController(DeclarativeUI::IViewControlled& view)
{
    if (view.GetControlledParams().empty())
        return nullptr;
    try
    {
        return view.GetParamController(DeclarativeUI::kCurrentParamId);
    }
    catch (const CException&)
    {
        return nullptr;
    }
}

bool BoundClickGoesToAssignment(const DeclarativeUI::IViewControlled& view)
{
    return !view.GetControlledParams().empty() &&
           TakesClickForAssignment(view.GetControlledParams().front().mMidiAssignable);
}

bool PressEndsInAssignment(juce::Component& widget, DeclarativeUI::IViewControlled& view,
                           const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(&widget);
    if (IParameterController* controller = BoundParamController(view))
    {
        controller->SelectForMidiAssignment(IsPopupMenuClick(event.mods), false);
        if (self == nullptr)
            return true;
    }
    return BoundClickGoesToAssignment(view);
}

void PaintBoundButtonOverlay(Button& button, MidiAssignable& assignable, juce::Graphics& graphics,
                             const juce::Image& image)
{
    if (!assignable.PaintOverlay(graphics))
        return;
    // The overlay takes the button's shape when its image has one.
    const juce::Rectangle<float> bounds = button.getLocalBounds().toFloat();
    if (Button::HasVisiblePixel(image))
        graphics.drawImage(image, bounds, juce::RectanglePlacement::stretchToFit, true);
    else
        graphics.fillRect(bounds);
}

ButtonControlled::ButtonControlled(const std::string& name, bool isToggle, IParameterControllerGenerator* generator,
                                   uint32_t paramId)
    : Button(name, isToggle), IViewControlled(generator, paramId, this)
{
}

ButtonControlled::ButtonControlled(const std::string& name, bool isToggle, IParameterControllerGenerator* generator,
                                   const std::vector<uint32_t>& paramIds)
    : Button(name, isToggle), IViewControlled(generator, paramIds, this)
{
}

ButtonControlled::~ButtonControlled()
{
    mResetTimer.stopTimer();
}

ButtonControlled* ButtonControlled::Create(const XmlTools::Node* node, const std::string& name,
                                           IMidiAssignmentManager* midiAssignments, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared);
    const ButtonAttributes record = GetToggleAttribute(node, shared);
    auto button = std::make_unique<ButtonControlled>(name, record.isToggle, shared.mBuilder, params.mParamId);
    Init(*button, node, name, midiAssignments, shared, record, params, true);
    return button.release();
}

void ButtonControlled::Init(ButtonControlled& button, const XmlTools::Node* node, const std::string& name,
                            IMidiAssignmentManager* midiAssignments, SShared& shared, const ButtonAttributes& record,
                            const SParameterAttribute& params, bool rebind)
{
    SetToggleAttributes(button, record);
    if (WantsIcon(node, "icon-buttoncontrolled", shared))
        SetAppearance(button, GetIconAttribute(node, shared));
    button.SetButtonControlledAttributes(node, name, shared);
    ParametersAttributes::InitViewControlled(node, name, shared, params, button, rebind);
    button.InitMidiAssignables(midiAssignments, &button);
    ParametersAttributes::ApplyTooltipOptions(params, &button, button, shared);
}

IParameterController* ButtonControlled::CurrentController()
{
    return BoundParamController(*this);
}

bool ButtonControlled::IsInAssignmentMode() const
{
    return BoundClickGoesToAssignment(*this);
}

void ButtonControlled::ReadStateValue(const XmlTools::Node* node, const XmlTools::Node* style, const std::string& name,
                                      SShared& shared, const std::string& kind, float& value)
{
    const std::string valueName = kind + "-value";
    const std::string discreteName = kind + "-discrete-value";
    const XmlTools::Attribute* plain = Utils::FindAttribute(valueName, node, style);
    const XmlTools::Attribute* discrete = Utils::FindAttribute(discreteName, node, style);
    const std::string prefix = "buttoncontrolled " + name + ": ";
    if (plain != nullptr && discrete != nullptr)
        throw CException(prefix + valueName + " and " + discreteName + " are exclusive.", kPlace, __LINE__);
    if (plain != nullptr)
    {
        const double v = evaluate(LayoutXml::ValueOf(plain), shared.mConstants);
        // A value outside 0..1 would reach the host as it is.
        if (!(v >= 0.0 && v <= 1.0))
            throw CException(prefix + "using " + valueName + "=\"" + LayoutXml::ValueOf(plain) +
                                 "\" but a normalised value lies between 0 and 1.",
                             kPlace, __LINE__);
        value = static_cast<float>(v);
    }
    else if (discrete != nullptr)
    {
        IParameterController* controller = CurrentController();
        if (controller == nullptr || !controller->HasItems())
            throw CException(prefix + "can't use " + discreteName + " with non-discrete parameter " +
                                 (controller != nullptr ? controller->GetName() : std::string()),
                             kPlace, __LINE__);
        const double evaluated = evaluate(LayoutXml::ValueOf(discrete), shared.mConstants);
        const int n = controller->GetItemCount();
        const int d = std::isfinite(evaluated) && std::abs(evaluated) < 2147483647.0 ? static_cast<int>(evaluated)
                                                                                     : -1;
        // Negative steps are refused like those past the end: both would leave 0..1.
        if (d >= n || d < 0 || !std::isfinite(evaluated))
            throw CException(prefix + "using " + discreteName + "=\"" + std::to_string(d) + "\" but param has " +
                                 std::to_string(n) + " discrete values.",
                             kPlace, __LINE__);
        value = n == 1 ? 0.0f : static_cast<float>(d) / static_cast<float>(n - 1);
    }
}

void ButtonControlled::SetButtonControlledAttributes(const XmlTools::Node* node, const std::string& name,
                                                     SShared& shared)
{
    const std::string element = LayoutXml::NameOf(node);
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    if (const XmlTools::Attribute* invert = Utils::FindAttribute("invert", node, style))
    {
        mInvert = XmlTools::GetBoolAttribute(invert, element);
        OnParamValueChanged(kCurrentParamId);
    }
    if (const XmlTools::Attribute* reset = Utils::FindAttribute("automatic-reset-ms", node, style))
    {
        const std::string text = LayoutXml::ValueOf(reset);
        size_t used = 0;
        int ms = -1;
        try
        {
            ms = std::stoi(text, &used, 10);
        }
        catch (const std::exception&)
        {
            used = 0;
        }
        // "200ms" or "2e2" would otherwise pass as 200 and 2: the whole text is the number.
        if (used == 0 || used != text.size() || ms < 0)
            throw CException("buttoncontrolled " + name + ": automatic-reset-ms \"" + text +
                                 "\" not well formed (a whole number of milliseconds)",
                             kPlace, __LINE__);
        mResetTimer.SetResetMs(ms);
        if (shared.mRecordUsedComponents)
            shared.mUsedComponents.insert(element + "_" + "automatic-reset-ms");
    }
    ReadStateValue(node, style, name, shared, "state-on", mStateOnValue);
    ReadStateValue(node, style, name, shared, "state-off", mStateOffValue);
    if (const XmlTools::Attribute* midiOnly = Utils::FindAttribute("midi-only", node, style))
        mMidiOnly = XmlTools::GetBoolAttribute(midiOnly, element);
}

int ButtonControlled::SetStateOnDiscreteIndex(int index)
{
    IParameterController* controller = CurrentController();
    const int n = controller != nullptr ? controller->GetItemCount() : 0;
    mStateOnValue = n == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(n - 1);
    return n - 1;
}

void ButtonControlled::SetParameterFromState()
{
    IParameterController* controller = CurrentController();
    if (controller == nullptr)
        return;
    const bool on = GetToggleState();
    float target = on ? mStateOnValue : mStateOffValue;
    if (mInvert)
        target = on ? mStateOffValue : mStateOnValue;
    const float current = std::clamp(controller->GetValue(), 0.0f, 1.0f);
    if (current == target)
        return;
    mStateSentInClick = true;
    const uint32_t id = controller->mParamId;
    if (!mMidiOnly)
    {
        juce::Component::SafePointer<juce::Component> self(this);
        BeginGestureOn(id);
        // The write may rebuild the interface (the button is then gone, and its destructor
        // ended the edit) or rebind the button: the edit ends on the id that began it.
        SetActiveParamsValue(true, target);
        if (self == nullptr)
            return;
        EndGestureOn(id);
    }
    if (mParameterValueChangedWithParamIdSignal != nullptr)
        (*mParameterValueChangedWithParamIdSignal)(static_cast<int>(id), on ? mStateOnValue : mStateOffValue);
}

void ButtonControlled::SetToggleState(bool on)
{
    juce::Component::SafePointer<juce::Component> self(this);
    Button::SetToggleState(on);
    if (self != nullptr)
        SetParameterFromState();
}

void ButtonControlled::OnParamValueChanged(uint32_t /*paramId*/)
{
    IParameterController* controller = CurrentController();
    if (controller == nullptr)
        return;
    const float v = std::clamp(controller->GetValue(), 0.0f, 1.0f);
    bool active = v > 0.0f;
    if (controller->HasItems())
    {
        const int n = controller->GetItemCount();
        active = StepOf(mStateOnValue, n) == StepOf(v, n);
    }
    juce::Component::SafePointer<juce::Component> self(this);
    if (GetToggleState() != active && mParameterValueChangedSignal != nullptr)
    {
        (*mParameterValueChangedSignal)(static_cast<double>(v));
        if (self == nullptr)
            return;
    }
    if (active != mInvert)
    {
        Button::SetToggleState(true);
        if (self != nullptr)
            mResetTimer.stopTimer();
        return;
    }
    if (mResetTimer.GetResetMs() <= 0)
    {
        Button::SetToggleState(false);
        return;
    }
    mResetTimer.StartFade(GetToggleState());
}

void ButtonControlled::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    if (PressEndsInAssignment(*this, *this, event))
        return;
    mStateSentInClick = false;
    if (mClickOnMouseDown && PassesClickFilter(event))
    {
        SetToggleState(!GetToggleState());
        if (self == nullptr)
            return;
    }
    SmartComponent::mouseDown(event);
    if (self != nullptr && mClickOnMouseDown && !mStateSentInClick)
        SetParameterFromState();
}

void ButtonControlled::mouseUp(const juce::MouseEvent& event)
{
    if (!isEnabled() || IsInAssignmentMode())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    mStateSentInClick = false;
    Button::mouseUp(event);
    if (self != nullptr && !(mClickOnMouseDown && IsToggle()) && !mStateSentInClick)
        SetParameterFromState();
}

void ButtonControlled::UpdateAfterChildrenLoading()
{
    juce::Component::SafePointer<juce::Component> self(this);
    Button::UpdateAfterChildrenLoading();
    if (self != nullptr)
        OnParamValueChanged(kCurrentParamId);
}

void ButtonControlled::SetColourOverride(juce::Colour colour)
{
    const bool set = colour != juce::Colour(0x00FFFFFFu);
    if (set == mHasColourOverride && colour == mColourOverride)
        return;
    mHasColourOverride = set;
    mColourOverride = colour;
    repaint();
}

void ButtonControlled::PaintBackground(juce::Graphics& graphics)
{
    const juce::Image image = GetImageForState(GetToggleState());
    // The override takes the background's place for this paint only: the state colour stays.
    struct SBackgroundSwap
    {
        ButtonControlled& mButton;
        juce::Colour mSaved;
        ~SBackgroundSwap() { mButton.SetBgColour(mSaved); }
    } swap{*this, GetBgColour()};
    if (mHasColourOverride)
        SetBgColour(mColourOverride);
    PaintImages(graphics, image);
    if (!mControlledParams.empty())
        PaintBoundButtonOverlay(*this, mControlledParams.front().mMidiAssignable, graphics, image);
}

const AttributesMap& ButtonControlled::GetAttributesMap() const
{
    static const AttributesMap table("buttoncontrolled", Button::GetAttributesMap());
    return table;
}
} // namespace JuceKelvoraLib
