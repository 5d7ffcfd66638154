#pragma once

// A preview of one period of an oscillator's shape, computed from its "WaveForm" and "Phase"
// parameters: the axes, the wave as a glowing line and a translucent area under it.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class WaveformDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum EShape : int32_t
    {
        kSine = 0,
        kTriangle = 1,
        kRisingSaw = 2,
        kFallingSaw = 3,
        kSquare = 4
    };

    WaveformDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<uint32_t>& ids, const std::vector<std::string>& names);

    static WaveformDisplay* Create(const XmlTools::Node* node, const std::string& name,
                                   DeclarativeUI::SShared& shared);

    // Sample i of count across one period; false for a shape outside the five.
    static bool SampleShape(int32_t shape, float phase, bool centered, int count, std::vector<float>& samples);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;

    int32_t GetShape() const { return mShape; }
    float GetPhase() const { return mPhase; }
    // Height now over the height at load; 1 while that was 0.
    float GetLineScale() const;

private:
    std::map<uint32_t, std::string> mParamNames;
    float mPhase = 0.0f;
    int32_t mShape = kSine;
    juce::Colour mAxisColour{0xFF000000u};
    juce::Colour mWaveColour{0xFF7F0000u};
    bool mCentered = true;
    int mReferenceHeight = 0;
    // Reused by every paint.
    std::vector<float> mSamples;
    juce::Path mPath;
};
} // namespace JuceKelvoraLib
