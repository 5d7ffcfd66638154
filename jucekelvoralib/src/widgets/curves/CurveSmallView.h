#pragma once

// A curve the sound engine reads, drawn from a block of floats in a data parameter, with the
// engine's reading positions around it: up to 32 positions as dots with fading trails
// (remanence), and one tracked position behind which the stroke fades (tracking). A step
// parameter turns the drawn curve into a staircase.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class CurveSmallView : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kRemanenceRows = 32;
    static constexpr int kMaxAge = 100;
    static constexpr uint32_t kNoRole = 0xFFFFFFFFu;

    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    // Each parameter takes the role its name gives: "Curve", "Remanence", "Quantization",
    // "Tracking" or "Active".
    CurveSmallView(const std::string& name, const std::vector<uint32_t>& ids, const std::vector<std::string>& names,
                   juce::Colour colour, DeclarativeUI::IParameterControllerGenerator* generator);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;

    bool IsCurveParamDataValid();
    void UpdateRemanence();
    void UpdateTracking();
    // The sample drawn at position i under the current steps.
    int QuantizedIndex(int i) const;
    // The pixel row of a sample value.
    int SampleY(float value) const;

    int GetSampleCount() const { return mSampleCount; }
    int GetHistoryLength() const { return mHistoryLength; }
    int GetQuantizationSteps() const { return mQuantizationSteps; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const std::vector<juce::Path>& GetRemanenceTrails() const { return mRemanenceTrails; }
    const juce::Path& GetRemanenceDots() const { return mRemanenceDots; }
    const std::vector<int>& GetTrackingAges() const { return mTrackingAges; }
    juce::Colour GetColour() const { return mColour; }
    juce::Colour GetLightColour() const { return mLightColour; }
    bool IsActive() const { return mActive; }

protected:
    // Steps from the step parameter's index: 0 none, then 16, 12, 8, 6, 4, 3, 2.
    void ReadQuantization();
    // The curve's samples into mSamples (n of them); false with no valid data.
    bool ReadSamples();
    // The light colour's alpha for each trail in turn: 255, then each 0.8 of the one before.
    static juce::uint8 NextTrailAlpha(juce::uint8 alpha);
    // An age's opacity as a byte.
    static juce::uint8 AgeAlpha(int age);
    void Log(int line, const char* operation, const std::string& message) const;

    juce::Path mCurvePath;
    std::vector<juce::Path> mRemanenceTrails;
    juce::Path mRemanenceDots;
    int mSampleCount = 0;
    float mHalfSpan = 0.0f;
    int mHistoryLength = 0;
    int mQuantizationSteps = 0;
    std::vector<int> mTrackingAges;
    int mTrackingDirection = 0;
    int mPreviousTrackingIndex = 0;
    int mReferenceHeight = 0;
    juce::Colour mColour{0xFFFFFFFFu};
    juce::Colour mLightColour{0xFFFFFFFFu};
    juce::ColourGradient mTrackingGradient;
    bool mActive = true;
    uint32_t mCurveId = kNoRole;
    uint32_t mRemanenceId = kNoRole;
    uint32_t mQuantizationId = kNoRole;
    uint32_t mTrackingId = kNoRole;
    uint32_t mActiveId = kNoRole;
    // Read once per update, so that a view of many samples allocates nothing per update.
    std::vector<float> mSamples;
    std::vector<float> mRemanence;
};
} // namespace JuceKelvoraLib
