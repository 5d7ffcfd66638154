#pragma once

// The peak readout: the highest of its level parameters in decibels ("-12.3 dB"), "-inf" for
// silence and "CLIP" at exactly full scale. A reset-mode parameter chooses whether it refreshes
// a hold time after a change, or holds until full scale or a double-click.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class VuMeterPeakDisplay : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::IViewControlled,
                           public juce::Timer
{
public:
    static constexpr float kFullScale = 0.999f;

    VuMeterPeakDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<uint32_t>& levelIds, uint32_t resetModeId);
    ~VuMeterPeakDisplay() override;

    static VuMeterPeakDisplay* Create(const XmlTools::Node* node, const std::string& name,
                                      DeclarativeUI::SShared& shared);

    // The text of a linear value: "-inf", "CLIP" or the decibels with one decimal.
    static std::string TextOf(float value, bool withUnit);

    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;
    void UpdateText();

    float GetShownValue() const { return mShownValue; }
    bool IsAutoReset() const { return mAutoReset; }
    int GetHoldTime() const { return mHoldTime; }
    uint32_t GetResetModeId() const { return mResetModeId; }
    const std::vector<uint32_t>& GetLevelIds() const { return mLevelIds; }

private:
    // The highest level now, at least 0.
    void Refresh();

    std::vector<uint32_t> mLevelIds;
    uint32_t mResetModeId;
    bool mAutoReset = false;
    int mHoldTime = 1500;
    float mShownValue = 0;
    bool mDisplayDb = true;
};
} // namespace JuceKelvoraLib
