#pragma once

// A scrolling trace of the last seconds of one or more feedback streams: audio streams as a
// filled band of the per-column peaks, value streams as a line through the per-column mean of
// the extremes. The ticks move whole columns of new samples (the slowest stream decides) into
// per-stream histories; a frame scrolls the columns already computed and computes only the new
// ones at the right edge. Unipolar (0 to 1 from the bottom) or bipolar (-1 to 1 around the
// middle). Drawn in the editor's OpenGL pass.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/displays/FeedbackStreamReader.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <boost/circular_buffer.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
using TracerHistory = boost::circular_buffer<float>;

struct STracerColumnsShape
{
    bool mAudio = true;
    bool mBipolar = false;
    std::size_t mWidth = 0;
    float mHeight = 0.0f;
    float mAmplitude = 0.0f;
    float mScale = 1.0f;
};

// Scrolls the points by `pending` columns (all recomputed when pending >= width) and computes
// the new columns at the right from the history: for an audio stream 2W points (the upper edge
// at 0..W-1, the lower edge of column u at 2W-1-u), for a value stream W points. y grows
// upward.
void UpdateTracerColumns(const TracerHistory& history, const STracerColumnsShape& shape, std::size_t pending,
                         GLUtils::PointList& points);

class StreamFeedbackTracer : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::IViewControlledWithParamList,
                             public juce::Timer
{
public:
    static constexpr int kWaitIntervalMs = 100;
    static constexpr int kTickIntervalMs = 20;
    static constexpr std::size_t kMaxStreams = 16;
    static constexpr float kMaxSeconds = 60.0f;
    // The histories of all streams together.
    static constexpr std::size_t kMaxTotalSamples = std::size_t{1} << 24;

    StreamFeedbackTracer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         const ParamAttributesWithExpectedNames& parameters, std::size_t audioStreams,
                         std::size_t valueStreams, float seconds);
    ~StreamFeedbackTracer() override;

    static StreamFeedbackTracer* Create(const XmlTools::Node* node, const std::string& name,
                                        DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void RenderOpenGLWithinParentContext() override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;
    void visibilityChanged() override;
    void paint(juce::Graphics& graphics) override;

    // Moves whole columns of new samples into the histories.
    void Intake();
    // What a frame computes before drawing: the columns and the vertex lists.
    void UpdateGeometry();

    std::size_t GetStreamCount() const { return mHistories.size(); }
    bool IsAudioStream(std::size_t k) const { return k < mAudioStreams; }
    const TracerHistory& GetHistory(std::size_t k) const { return mHistories[k]; }
    const GLUtils::PointList& GetColumnPoints(std::size_t k) const { return mColumnPoints[k]; }
    const GLUtils::VertexList& GetVertices(std::size_t k) const { return mVertices[k]; }
    std::size_t GetPendingColumns() const { return mPendingColumns; }
    std::size_t GetSamplesPerColumn() const;
    std::size_t GetHistorySize() const;
    float GetSampleRate() const { return mSampleRate; }
    float GetSecondsShown() const { return mSeconds; }
    bool IsBipolar() const { return mBipolar; }
    juce::Colour GetStreamColour(std::size_t k) const { return mColours[k]; }

private:
    void Bind(std::size_t k);
    void ResizeHistories();
    void ScheduleTicks();
    bool AllBound() const;
    void DrawOpenGL();

    std::vector<TracerHistory> mHistories;
    std::vector<FeedbackStreamReader> mStreams;
    std::size_t mAudioStreams;
    std::size_t mValueStreams;
    std::size_t mPendingColumns = 0;
    float mSampleRate = 0.0f;
    bool mBipolar = false;
    float mSeconds;
    std::vector<juce::Colour> mColours;
    std::vector<GLUtils::VertexList> mVertices;
    std::vector<GLUtils::PointList> mColumnPoints;
    float mAmplitude = 0.0f;
    std::vector<float> mReadBuffer;
    bool mLoaded = false;
};
} // namespace JuceKelvoraLib
