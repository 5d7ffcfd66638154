#pragma once

// The clip light: a toggle button that lights when its level reaches full scale and goes out
// a reset time after the level left it, on a press, or never by itself, as its reset-mode
// parameter says. Clicks never light it.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class VuMeterClip : public Button, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    // Values at or above it are full scale.
    static constexpr float kFullScale = 0.999f;

    VuMeterClip(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                const std::vector<uint32_t>& paramIds, uint32_t peakId, uint32_t resetModeId);
    ~VuMeterClip() override;

    static VuMeterClip* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;

    bool IsClipped() const { return mClipped; }
    bool IsAutoReset() const { return mAutoReset; }
    int GetResetTime() const { return mResetTime; }
    int GetResetMode() const { return mResetMode; }
    uint32_t GetPeakId() const { return mPeakId; }
    uint32_t GetResetModeId() const { return mResetModeId; }

private:
    void ApplyResetMode();
    void ApplyLevel();
    void GoOut();

    uint32_t mPeakId;
    uint32_t mResetModeId;
    int mResetMode = 0;
    int mResetTime = 0;
    bool mClipped = false;
    bool mAutoReset = false;
    float mVerticalGlowMargin = 0;
    float mHorizontalGlowMargin = 0;
};
} // namespace JuceKelvoraLib
