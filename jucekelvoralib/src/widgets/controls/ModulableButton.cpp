// The modulable button: its factory and checks, its click on the modulation amount, its
// feedback states with their enablement and texts, and its painting.

#include "jucekelvoralib/src/widgets/controls/ModulableButton.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kModulableUnit = "jucekelvoralib/src/widgets/ModulableButton";
// These two texts serve both as the layout's attribute names and as the roles under which the
// images are stored, so Create and PaintBackground must use the same ones.
const char* const kModulableAssignedOn = "img-assigned-on";
const char* const kModulableAssignedOff = "img-assigned-off";
constexpr int32_t kModulableFeedbackStates = 4;

// A missing controller fails the check like a wrong item count does, so both callers answer either
// case with the same exception.
bool IsModulableDiscreteWith(IParameterController* controller, int32_t count)
{
    return controller != nullptr && controller->HasItems() && controller->GetItemCount() == count;
}
} // namespace

ModulableButton::ModulableButton(const std::string& name, bool isToggle, IParameterControllerGenerator* generator,
                                 const std::vector<uint32_t>& paramIds)
    : ButtonControlled(name, isToggle, generator, paramIds)
{
    // The signal is a member, so its address holds for the button's whole life; the destructor
    // takes the name back before the member goes.
    RegisterSignal("HasModulation", e_void_int, &mHasModulationSignal);
}

ModulableButton::~ModulableButton()
{
    UnregisterSignal("HasModulation");
}

ModulableButton* ModulableButton::Create(const XmlTools::Node* node, const std::string& name,
                                         IMidiAssignmentManager* midiAssignments, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const ButtonAttributes record = GetToggleAttribute(node, shared);
    // ModParamId reads entry 1 without a check, so fewer than two parameters must stop here,
    // before a button exists.
    if (params.mParamIds.size() < 2)
        throw CException("ModulableButton need a param for the on/off value and a param for the modulation.",
                         kModulableUnit, __LINE__);
    // Held by a unique_ptr until the last line, so a throw from the checks or attribute steps
    // below also deletes the half-built button.
    auto button = std::make_unique<ModulableButton>(name, record.isToggle, shared.mBuilder, params.mParamIds);
    if (!IsModulableDiscreteWith(button->GetParamController(button->ModParamId()), 2))
        throw CException("ModulableButton: Mod Amount must be a On/Off parameter.", kModulableUnit, __LINE__);
    if (params.mParamIds.size() > 2)
    {
        // FeedbackParamId reads entry 2 unchecked; this flag, set only when a third parameter was
        // given, is what guards its use in UpdateFromParameter.
        button->mHasFeedback = true;
        if (!IsModulableDiscreteWith(button->GetParamController(button->FeedbackParamId()), kModulableFeedbackStates))
            throw CException("ModulableButton: Feedback param must have 4 discrete values: Off, Not Assigned Off, "
                             "Note Assigned On, and On.",
                             kModulableUnit, __LINE__);
    }
    SetToggleAttributes(*button, record);
    ParametersAttributes::InitViewControlled(node, name, shared, params, *button, false);
    button->InitMidiAssignables(midiAssignments, button.get());
    button->SetButtonControlledAttributes(node, name, shared);

    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        UIBuilderUtils::FindAttribute("predefined-style", node, nullptr), shared.mPredefinedStyles,
        shared.mStringConstants);
    if (const XmlTools::Attribute* colour = UIBuilderUtils::FindAttribute("mod-color", node, style))
        button->mModColour = KColour::Instance()->GetColourFromAttribute(colour, shared);
    for (const char* role : {kModulableAssignedOn, kModulableAssignedOff})
        if (const XmlTools::Attribute* image = UIBuilderUtils::FindAttribute(role, node, style))
        {
            const std::string path = ResolveConstant(LayoutXml::ValueOf(image), shared.mStringConstants);
            // An empty path sets no image for that role.
            if (!path.empty())
                button->SetImage(role, path, true);
        }
    ParametersAttributes::ApplyTooltipOptions(params, button.get(), *button, shared);
    // A button built while an assign source already drives its parameter shows so at once.
    if (button->mHasFeedback)
        button->UpdateFromParameter(button->FeedbackParamId());
    return button.release();
}

bool ModulableButton::AmountIsOn()
{
    return GetParamValue(ModParamId()) > 0.0f;
}

// Listeners run inside the call and may delete the button, so its survival is read from a
// SafePointer on the stack, not from a member.
bool ModulableButton::EmitHasModulation(int value)
{
    juce::Component::SafePointer<juce::Component> self(this);
    mHasModulationSignal(value);
    return self != nullptr;
}

bool ModulableButton::ToggleAmount()
{
    const uint32_t id = ModParamId();
    // The new value is the opposite of the one shown: an amount of 1 writes 0, and 0 writes 1.
    const float value = AmountIsOn() ? 0.0f : 1.0f;
    juce::Component::SafePointer<juce::Component> self(this);
    // One gesture, as for the button's own parameter: the host records the touch.
    BeginGestureOn(id);
    SetParamValueById(id, true, value);
    // The write can end in the button's deletion; the gesture is then left alone, because closing
    // it would use a dead object.
    if (self == nullptr)
        return false;
    EndGestureOn(id);
    return true;
}

void ModulableButton::mouseDown(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDown", [&] {
        // Without modulation the press is an ordinary one on the button's own parameter, so the
        // base class handles all of it.
        if (!mHasModulation)
        {
            ButtonControlled::mouseDown(event);
            return;
        }
        if (!isEnabled())
            return;
        juce::Component::SafePointer<juce::Component> self(this);
        // A press taken up by an assignment must not also switch the amount.
        if (PressEndsInAssignment(*this, *this, event))
            return;
        // The amount switches on the press or on the release, depending on mClickOnMouseDown;
        // mouseUp tests the opposite, so one click switches it once. ToggleAmount runs only if the
        // earlier tests pass, and its false result means the button is gone.
        if (mClickOnMouseDown && PassesClickFilter(event) && !ToggleAmount())
            return;
        if (self != nullptr)
            SmartComponent::mouseDown(event);
    });
}

void ModulableButton::mouseUp(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseUp", [&] {
        if (!mHasModulation)
        {
            ButtonControlled::mouseUp(event);
            return;
        }
        if (!isEnabled() || IsInAssignmentMode())
            return;
        if (!mClickOnMouseDown && PassesClickFilter(event) && !ToggleAmount())
            return;
        // SmartComponent is called directly, skipping ButtonControlled, whose handling is for the
        // button's own parameter.
        SmartComponent::mouseUp(event);
    });
}

void ModulableButton::ApplyEnablement()
{
    // States 1 and 2 mean an assign source drives the parameter, so the button greys out.
    // Modulation overrides this, because the click then goes to the amount, which must stay
    // reachable.
    setEnabled(mHasModulation || mFeedbackState == 0 || mFeedbackState == 3);
}

void ModulableButton::SetHasModulation(bool on)
{
    if (on == mHasModulation)
        return;
    // Set before the update below, which ignores the amount parameter while this flag is false.
    // Switching on therefore emits the current amount, 0 or 1, while switching off emits nothing
    // there.
    mHasModulation = on;
    juce::Component::SafePointer<juce::Component> self(this);
    UpdateFromParameter(ModParamId());
    if (self == nullptr)
        return;
    ApplyEnablement();
    repaint();
    // Switching off always reports 0, whatever the amount was. It comes last because a listener
    // may delete the button, and nothing after it touches a member.
    if (!on)
        EmitHasModulation(0);
}

void ModulableButton::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] { UpdateFromParameter(paramId); });
}

void ModulableButton::UpdateFromParameter(uint32_t paramId)
{
    if (paramId == ModParamId())
    {
        if (!mHasModulation)
            return;
        // Repaints only if the button outlived its listeners.
        if (EmitHasModulation(AmountIsOn() ? 1 : 0))
            repaint();
        return;
    }
    if (mHasFeedback && paramId == FeedbackParamId())
    {
        const float value = GetParamValue(paramId);
        // A NaN or infinite value counts as 0, and the clamp comes before the cast, so the state
        // cannot leave the range 0 to 3.
        const float clamped = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
        // Evenly spaced values 0, 1/3, 2/3 and 1 become 0, 1.33, 2.67 and 4, which truncate to 0,
        // 1, 2 and 4; the min brings the last one back to 3.
        const int32_t state = std::min(static_cast<int32_t>(clamped * kModulableFeedbackStates), kModulableFeedbackStates - 1);
        if (state == mFeedbackState)
            return;
        mFeedbackState = state;
        ApplyEnablement();
        repaint();
        return;
    }
    ButtonControlled::OnParamValueChanged(paramId);
}

void ModulableButton::GetParamInfos(std::vector<SParamInfo>& infos)
{
    infos.clear();
    // While an assign source drives the parameter, the text follows the feedback state instead of
    // the base class's text. The note about the source is left out under modulation, when the
    // button is enabled and clicks act on the amount.
    if (mFeedbackState == 1 || mFeedbackState == 2)
    {
        SParamInfo info;
        info.mParamId = static_cast<int32_t>(GetParamController(kCurrentParamId)->mParamId);
        info.mName = GetParamName(kCurrentParamId);
        info.mValueText = mFeedbackState == 1 ? "Off" : "On";
        if (!mHasModulation)
            info.mValueText += " (Controlled by an ASSIGN source)";
        infos.push_back(std::move(info));
    }
    else
    {
        ButtonControlled::GetParamInfos(infos);
    }
    // The amount comes as a second entry, after the button's own, and only while modulated.
    if (!mHasModulation)
        return;
    SParamInfo amount;
    amount.mParamId = static_cast<int32_t>(ModParamId());
    amount.mName = GetParamName(ModParamId());
    amount.mValueText = AmountIsOn() ? "On" : "Off";
    infos.push_back(std::move(amount));
}

void ModulableButton::PaintBackground(juce::Graphics& graphics)
{
    // States 0 and 3 use the normal image for the toggle state; only 1 and 2 have images of their
    // own.
    const juce::Image image = mFeedbackState == 1   ? GetImage(kModulableAssignedOff)
                              : mFeedbackState == 2 ? GetImage(kModulableAssignedOn)
                                                    : GetImageForState(GetToggleState());
    PaintImages(graphics, image);
    if (mHasModulation && AmountIsOn())
    {
        const bool pressed = isMouseButtonDown(false) && isMouseOver(false);
        // The modulation colour goes over the image, so the border is drawn again after it, and
        // the assignment overlay comes last, above both.
        KDrawable::PaintBackground(graphics, pressed, IsHovered(), mModColour, false);
        PaintBorderOnly(graphics);
    }
    // front() on an empty list would be undefined, hence the test.
    if (!mControlledParams.empty())
        PaintBoundButtonOverlay(*this, mControlledParams.front().mMidiAssignable, graphics, image);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateModulableButton(const SWidgetArgs& args)
{
    return ModulableButton::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
