#pragma once

// The feature mixin of a modulation destination: while the modulation manager has a source
// selected, the slider shows that source's amount on it as a range from its value, and a drag
// edits the amount instead of the value (a modifier chooses). The amount sticks briefly at its
// centre and where the modulated range reaches the slider's ends. It shows feedback too.
// With a parameter titled "mod-base" the range starts from that parameter's value instead (a
// macro's span on its target, from the target's base), and the slider's own value stays shown.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/widgets/sliders/ModulationManagerDest.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesFeedback.h"

#include <functional>
#include <string>
#include <utility>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SParamInfo;
}

class WithModulationDisplay : public WithFeedback, public ModulationManagerDest
{
public:
    // The amount's change per pixel of drag: the whole range over 375 pixels.
    static constexpr float kAmountSensitivity = 0.0026666669f;
    static constexpr float kNeutralAmount = 0.5f;
    static constexpr uint32_t kModulationColour = 0xFFE88723u;
    static constexpr uint32_t kGreyColour = 0xFFA0A0A0u;
    static constexpr float kDefaultDeadZone = 0.075f;

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const SParameterAttribute& parameters);
    void PaintFeature(juce::Graphics& graphics);
    void OnParamValueChanged(uint32_t paramId);
    void GetTooltipLines(std::vector<DeclarativeUI::SParamInfo>& lines);
    void HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId);
    float GetDragSensitivity(const juce::MouseEvent& event, uint32_t paramId);
    std::pair<float, bool> ApplyDragDelta(uint32_t paramId, float value, float delta);
    // Before the slider goes: its table must not keep the signal this feature owns.
    void DetachFromSlider();

    // ---- What the modulation manager calls ----
    int32_t GetModAmountParamIdx() const override { return mAmountIdx; }
    int32_t GetModActivatedParamIdx() const override { return mActivatedIdx; }
    int32_t GetAssignedParamIdx() const override { return GetAssignedIdx(); }
    void SetDestIndex(uint64_t index) override;
    float GetNeutralAmount() const override { return kNeutralAmount; }
    void SetHasModulation(bool on) override;

    bool HasModulation() const { return mHasModulation; }
    bool IsAmountBipolar() const { return mBipolar; }
    juce::Colour GetModColour() const { return mColour; }
    juce::Colour GetModHoverColour() const { return mHoverColour; }
    float GetRangeMultiplier() const { return mRangeMultiplier; }
    float GetDeadZone() const { return mDeadZone; }
    int GetAmountClickModifiers() const { return mAmountClick; }
    int GetBaseClickModifiers() const { return mBaseClick; }
    int32_t GetModBaseParamIdx() const { return mBaseIdx; }
    // Who drives the range, as a user knows it (a macro's own name): the tooltip's name of the
    // amount's line. Without one, or while it names nothing, the amount parameter's name.
    void SetShareNamer(std::function<std::string()> namer);

private:
    enum class EGestureTarget
    {
        kNone,
        kAmount,
        kBase
    };

    uint32_t AmountParamId() const;
    // The signed amount: the range's length before the multiplier.
    float SignedAmount();
    bool IsActivated();
    // Where the range starts: the "mod-base" parameter's position, else the slider's own.
    float RangeStart();
    bool EditsAmount(const juce::MouseEvent& event) const;
    void EmitHasModulation();
    void UpdateDisplayState();

    juce::Colour mColour{kModulationColour};
    juce::Colour mInactiveColour{kGreyColour};
    juce::Colour mNoAmountColour{kGreyColour};
    juce::Colour mHoverColour{0x00FFFFFFu};
    int mAmountClick = 0;
    int mBaseClick = juce::ModifierKeys::shiftModifier;
    bool mModReverse = false;
    bool mShowEmptyAmount = false;
    bool mDestIndexAsOffset = false;
    float mRangeMultiplier = 1.0f;
    float mDeadZone = kDefaultDeadZone;
    int32_t mAmountIdx = -1;
    int32_t mActivatedIdx = -1;
    int32_t mBaseIdx = -1;
    bool mHasModulation = false;
    bool mBipolar = false;
    bool mAssignAlwaysOn = false;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mHasModulationSignal;
    std::function<std::string()> mShareNamer;
    // Chosen at the press and kept to the release: the gesture edits one parameter.
    EGestureTarget mGestureTarget = EGestureTarget::kNone;
};
} // namespace JuceKelvoraLib
