#pragma once

// A button bound to parameters: its state follows the parameter, a click writes it. Each
// state carries a normalised value (or a step of a discrete parameter); the relation can be
// inverted, and an on state can fade out when the parameter falls back.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/controls/ButtonTimerReset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
struct SParameterAttribute;

struct ButtonControlledAttributes
{
    bool mInvert = false;
    float mStateOnValue = 1.0f;
    float mStateOffValue = 0.0f;
    bool mMidiOnly = false;
};

class ButtonControlled : public Button, public DeclarativeUI::IViewControlled, public ButtonControlledAttributes
{
public:
    ButtonControlled(const std::string& name, bool isToggle, DeclarativeUI::IParameterControllerGenerator* generator,
                     uint32_t paramId);
    ButtonControlled(const std::string& name, bool isToggle, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<uint32_t>& paramIds);
    ~ButtonControlled() override;

    static ButtonControlled* Create(const XmlTools::Node* node, const std::string& name,
                                    IMidiAssignmentManager* midiAssignments, DeclarativeUI::SShared& shared);
    // Also the factories of derived buttons finish their button through it.
    static void Init(ButtonControlled& button, const XmlTools::Node* node, const std::string& name,
                     IMidiAssignmentManager* midiAssignments, DeclarativeUI::SShared& shared,
                     const ButtonAttributes& record, const SParameterAttribute& params, bool rebind);
    void SetButtonControlledAttributes(const XmlTools::Node* node, const std::string& name,
                                       DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& event) override { Button::mouseEnter(event); }
    void mouseExit(const juce::MouseEvent& event) override { Button::mouseExit(event); }
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    const AttributesMap& GetAttributesMap() const override;
    void SetToggleState(bool on) override;
    // The state follows the current parameter (whatever the id); nothing is written back.
    void OnParamValueChanged(uint32_t paramId) override;

    // Writes the current state's value, as one gesture, unless the parameter holds it.
    void SetParameterFromState();
    // The same write, for a state set from outside the button (a click-and-drag sweep).
    void PushToggleStateToParameter() { SetParameterFromState(); }
    // Returns the number of discrete values less one.
    int SetStateOnDiscreteIndex(int index);

    ButtonTimerReset& GetResetTimer() { return mResetTimer; }

    // A colour painted in place of the state backgrounds while set; the states keep their own
    // colours, so a toggle does not paint over it. Transparent white clears it.
    void SetColourOverride(juce::Colour colour);
    bool HasColourOverride() const { return mHasColourOverride; }
    // The colour painted in place of the backgrounds; transparent white while none is set.
    juce::Colour GetColourOverride() const { return mColourOverride; }

protected:
    // The current parameter's controller, or null for a button bound to none.
    IParameterController* CurrentController();
    // A learn or mapping mode of the first bound parameter takes the click.
    bool IsInAssignmentMode() const;
    void PaintAssignmentOverlay(juce::Graphics& graphics, const juce::Image& image);

private:
    // Reads "<kind>-value" / "<kind>-discrete-value" into the value (kind "state-on" or "state-off").
    void ReadStateValue(const XmlTools::Node* node, const XmlTools::Node* style, const std::string& name,
                        DeclarativeUI::SShared& shared, const std::string& kind, float& value);

    ButtonTimerReset mResetTimer{this, 0};
    bool mHasColourOverride = false;
    juce::Colour mColourOverride{0x00FFFFFFu};
    // Set by each write or announcement: a click announces its state once, even when the
    // parameter does not take it ("midi-only").
    bool mStateSentInClick = false;
};

// The MIDI-learn and mapping overlay of a bound button, in the shape of its image.
void PaintBoundButtonOverlay(Button& button, MidiAssignable& assignable, juce::Graphics& graphics,
                             const juce::Image& image);
// A learn or mapping mode that takes a click on the widget.
bool TakesClickForAssignment(const MidiAssignable& assignable);
// The controller of a bound widget's parameter; null when unbound or the id is unknown.
IParameterController* BoundParamController(DeclarativeUI::IViewControlled& view);
// A bound widget whose clicks go to the learn or mapping code.
bool BoundClickGoesToAssignment(const DeclarativeUI::IViewControlled& view);
// The press on a bound widget selects its parameter for MIDI learn; true when the press ends
// there: the widget was deleted meanwhile, or a learn or mapping mode takes the click.
bool PressEndsInAssignment(juce::Component& widget, DeclarativeUI::IViewControlled& view,
                           const juce::MouseEvent& event);
} // namespace JuceKelvoraLib
