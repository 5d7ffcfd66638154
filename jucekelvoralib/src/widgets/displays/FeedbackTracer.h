#pragma once

// A scrolling line graph of one feedback parameter: every change appends the samples its value
// carries (floats or bytes) and the last history-size samples span the inner width, newest at
// the right. The history is a polyline whose points absorb runs of samples on one slope.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class FeedbackTracer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // One point of the trace: the samples since the previous point, and the sample value.
    struct SPoint
    {
        float mRun = 0.0f;
        float mValue = 0.0f;
    };
    using Trace = std::deque<SPoint>;

    // A bigger history would let the trace grow without bound with every update.
    static constexpr uint64_t kMaxHistorySize = uint64_t{1} << 20;

    FeedbackTracer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   uint32_t paramId);

    static FeedbackTracer* Create(const XmlTools::Node* node, const std::string& name,
                                  DeclarativeUI::SShared& shared);

    // Removes excess samples from the left end: the first point moves onto the segment at the cut.
    static void CutFromLeft(Trace& trace, float excess);

    bool RegisterSlotImpl(const std::string& name) override;
    void UpdateAfterChildrenLoading() override;
    void resized() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void OnParamIdForIndexChanged(size_t index, uint32_t paramId) override;

    // Appends the samples (only the last history-size of them count) and repaints when needed.
    void AddSamples(const float* samples, size_t count);
    void SetShowFeedback(bool show);

    const Trace& GetTrace() const { return mTrace; }
    uint64_t GetSampleCount() const { return mSampleCount; }
    uint64_t GetHistorySize() const { return mHistorySize; }
    // The stroke in pixels at the current width; 0 until a layout with a positive width.
    float GetThickness() const;
    juce::Colour GetFeedbackColour() const { return mFeedbackColour; }
    bool IsBipolar() const { return mBipolar; }
    bool IsFeedbackShown() const { return mShowFeedback; }

private:
    void Append(const float* samples, size_t count);
    void Clear();
    void DecideRepaint();
    void TakeThicknessFraction();
    void PaintLines(juce::Graphics& graphics, float thickness) const;
    void PaintTrace(juce::Graphics& graphics, float thickness) const;

    juce::Colour mFeedbackColour{0xFFFF0000u};
    juce::Colour mCentreColour{0x00FFFFFFu};
    juce::Colour mGraduationColour{0x00FFFFFFu};
    // Pixels as read; a fraction of the width once taken.
    float mLineThickness = 1.0f;
    bool mThicknessIsFraction = false;
    bool mLoaded = false;
    int mDataType = 0;
    uint64_t mSampleCount = 0;
    Trace mTrace;
    uint64_t mHistorySize = 0;
    float mLastFlatValue = -1.0f;
    bool mPretty = true;
    bool mBipolar = false;
    bool mShowFeedback = true;
    bool mWithAlpha = false;
    bool mGraduationGradient = false;
    std::vector<float> mSamples;
};
} // namespace JuceKelvoraLib
