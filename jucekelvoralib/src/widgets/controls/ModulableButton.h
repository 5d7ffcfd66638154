#pragma once

// An on/off button bound to a parameter that a modulation manager can also make the
// destination of a source: while modulated, a click switches the on/off modulation amount
// instead of the button's own parameter, and the amount shows as a coloured background. An
// optional third, four-state parameter says whether an assign source drives the button's
// parameter; the button then shows its own images, greys itself out and says so.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/widgets/sliders/ModulationManagerDest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ModulableButton : public ButtonControlled, public ModulationManagerDest
{
public:
    static constexpr uint32_t kDefaultModColour = 0xFFE88723u;

    ModulableButton(const std::string& name, bool isToggle, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<uint32_t>& paramIds);
    ~ModulableButton() override;

    static ModulableButton* Create(const XmlTools::Node* node, const std::string& name,
                                   IMidiAssignmentManager* midiAssignments, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void GetParamInfos(std::vector<DeclarativeUI::SParamInfo>& infos) override;

    // ---- Modulation destination ----
    int32_t GetModAmountParamIdx() const override { return 1; }
    int32_t GetModActivatedParamIdx() const override { return -1; }
    int32_t GetAssignedParamIdx() const override { return -1; }
    void SetDestIndex(uint64_t /*index*/) override {}
    float GetNeutralAmount() const override { return 0.0f; }
    void SetHasModulation(bool on) override;

    bool HasModulation() const { return mHasModulation; }
    bool HasFeedback() const { return mHasFeedback; }
    // 0 off, 1 off and 2 on while an assign source drives the parameter, 3 on.
    int32_t GetFeedbackState() const { return mFeedbackState; }
    juce::Colour GetModColour() const { return mModColour; }

private:
    uint32_t ModParamId() const { return mControlledParams[1].mParamId; }
    uint32_t FeedbackParamId() const { return mControlledParams[2].mParamId; }
    bool AmountIsOn();
    // Writes the other amount as one gesture; false when the button did not survive it.
    bool ToggleAmount();
    void UpdateFromParameter(uint32_t paramId);
    void ApplyEnablement();
    // False when the button did not survive the emission.
    bool EmitHasModulation(int value);

    bool mHasModulation = false;
    bool mHasFeedback = false;
    juce::Colour mModColour{kDefaultModColour};
    int32_t mFeedbackState = 0;
    DeclarativeUI::Signal<void(int)> mHasModulationSignal;
};
} // namespace JuceKelvoraLib
