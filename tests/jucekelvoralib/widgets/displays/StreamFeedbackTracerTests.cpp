// The stream feedback tracer: the layouts it refuses, the intake of whole columns from rings fed
// by their producers, the columns computed without OpenGL, and its reference line in a real
// OpenGL context (Mesa under Xvfb).
#include "../DisplayWidgetTestSupport.h"
#include "../panels/OpenGLFrameHost.h"

#include "../../../support/DisplayLock.h"
#include "tests/support/PixelChecks.h"

#include "jucekelvoralib/src/widgets/displays/StreamFeedbackTracer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackRingBuffer.h"

#include <array>

using JuceKelvoraLib::STracerColumnsShape;
using JuceKelvoraLib::StreamFeedbackTracer;
using JuceKelvoraLib::TracerHistory;

namespace
{
// Drives the tracer through three routes. Fixture tests bind two ring buffers to stream
// parameters, build the widget from XML, push samples and call timerCallback by hand, so intake is
// checked without a running timer. TracerColumnsTest calls UpdateTracerColumns directly on a
// history it fills itself. The last test builds this subclass directly, whose Attach sets the
// inherited render state, and reads back pixels of a real frame. In the fixture tests
// UpdateGeometry runs before the tick, because it clears the pending columns that the tick then
// counts.
class AttachedTracer : public StreamFeedbackTracer
{
public:
    using StreamFeedbackTracer::StreamFeedbackTracer;
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
};

class StreamFeedbackTracerTest : public DisplayTest::DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        mWidgetName = "T";
        // Parameter ids start at 1 and rings at 0, hence id - 1: "S1" reads mRings[0] and "S2"
        // reads mRings[1]. The parameters hold plain pointers into the fixture's array.
        for (uint32_t id = 1; id <= 2; ++id)
        {
            auto& param = Param(id);
            param.mName = "S" + std::to_string(id);
            param.mIsData = true;
            param.mIsStream = true;
            param.mBytes.assign(8, 0);
            param.mStream = &mRings[id - 1];
        }
    }
    std::unique_ptr<StreamFeedbackTracer> MakeTracer(const std::string& attributes, const std::string& params,
                                                     int width = 441, int height = 100)
    {
        auto tracer = Make<StreamFeedbackTracer>("<streamfeedbacktracer " + attributes + ">" + params +
                                                     "</streamfeedbacktracer>",
                                                 &StreamFeedbackTracer::Create, width, height);
        tracer->LayoutChildren();
        return tracer;
    }
    // Builds the widget only for the exception it throws. If the layout were accepted, there would
    // be no refusal text and the comparison would fail.
    std::string Refusal(const std::string& attributes, const std::string& params)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { MakeTracer(attributes, params); }));
    }
    static constexpr const char* kTwoAudio =
        R"(<multiple_params param="S1" title="AudioStream0"/><multiple_params param="S2" title="AudioStream1"/>)";
    // A ring that takes fewer samples than offered fails here, so later column counts can rely on
    // the full push. The ASSERT leaves this helper only; the calling test carries on.
    void Push(int ring, size_t count, float value)
    {
        const std::vector<float> samples(count, value);
        ASSERT_EQ(mRings[ring].Push(samples.data(), count), count);
    }

    // Declared before the rings, so it is constructed before SetUp runs and destroyed after them.
    HostFakes::DisplayLock mLock;
    std::array<WrapperLib::FeedbackRingBuffer, 2> mRings;
};
} // namespace

TEST_F(StreamFeedbackTracerTest, LayoutsItRefusesSayWhy)
{
    EXPECT_EQ(Refusal("", ""), "T: You must specify at least one stream");
    EXPECT_EQ(Refusal(R"(nb-audio-streams="10" nb-val-streams="7")", ""),
              "attribute nb-audio-streams + nb-val-streams too big: 17 (max 16)");
    EXPECT_EQ(Refusal(R"(nb-audio-streams="1" nb-seconds-shown="61")", ""),
              "attribute nb-seconds-shown too big: 61.000000 (max 60.000000)");
    // Still marked as data but no longer as a stream, so the refusal concerns the stream flag
    // alone.
    Param(1).mName = "X";
    Param(1).mIsStream = false;
    EXPECT_EQ(Refusal(R"(nb-audio-streams="1")", R"(<multiple_params param="X" title="AudioStream0"/>)"),
              "StreamFeedbackTracer : X param must be a stream data.");
}

TEST_F(StreamFeedbackTracerTest, EachTickTakesTheWholeColumnsTheSlowestStreamAllows)
{
    for (auto& ring : mRings)
        ring.SetSampleRate(44100.0);
    auto tracer = MakeTracer(R"(nb-audio-streams="2")", kTwoAudio);
    tracer->UpdateAfterChildrenLoading();
    // 3 seconds at 44100 Hz make 132300 samples, and over 441 columns that is 300 samples each.
    EXPECT_EQ(tracer->GetHistorySize(), 132300u);
    EXPECT_EQ(tracer->GetSamplesPerColumn(), 300u);
    tracer->UpdateGeometry();
    EXPECT_EQ(tracer->GetPendingColumns(), 0u);
    Push(0, 1000, 0.5f);
    Push(1, 650, 0.25f);
    // Ring 0 could fill three columns (1000 / 300) but ring 1 only two (650 / 300), so both give
    // up 600 samples and the traces stay aligned. The remainders, 400 and 50, wait in the rings
    // for a later tick.
    tracer->timerCallback();
    EXPECT_EQ(tracer->GetPendingColumns(), 2u);
    EXPECT_EQ(mRings[0].GetReadAvailable(), 400u);
    EXPECT_EQ(mRings[1].GetReadAvailable(), 50u);
    EXPECT_EQ(tracer->GetHistory(0).back(), 0.5f);
    // The last sample before the 600 new ones is still silence, which shows that no more than two
    // columns went in.
    EXPECT_EQ(tracer->GetHistory(0)[132300 - 601], 0.0f);
    EXPECT_EQ(tracer->GetHistory(0).size(), 132300u);

    // A new rate on one stream starts every trace again from silence.
    mRings[1].SetSampleRate(48000.0);
    // Ring 0 now has 1100 samples waiting. All the values pushed are positive, so a maximum of 0
    // below proves that neither old nor waiting samples are in the histories.
    Push(0, 700, 0.5f);
    tracer->timerCallback();
    EXPECT_EQ(tracer->GetSampleRate(), 48000.0f);
    for (size_t k = 0; k < 2; ++k)
    {
        EXPECT_EQ(tracer->GetHistory(k).size(), 144000u);
        EXPECT_EQ(*std::max_element(tracer->GetHistory(k).begin(), tracer->GetHistory(k).end()), 0.0f);
    }
}

TEST_F(StreamFeedbackTracerTest, AHistoryShorterThanTheWidthIsInterpolatedOverEveryColumn)
{
    mRings[0].SetSampleRate(44100.0);
    auto tracer = MakeTracer(R"(nb-seconds-shown="0.01" nb-audio-streams="1")",
                             R"(<multiple_params param="S1" title="AudioStream0"/>)", 600);
    tracer->UpdateAfterChildrenLoading();
    EXPECT_EQ(tracer->GetHistorySize(), 441u);
    // 441 samples over 600 columns give less than one sample per column, so the whole-number
    // result is 0 and the columns must be interpolated.
    EXPECT_EQ(tracer->GetSamplesPerColumn(), 0u);
    tracer->UpdateGeometry();
    Push(0, 100, 1.0f);
    tracer->timerCallback();
    EXPECT_EQ(tracer->GetPendingColumns(), 600u);
    tracer->UpdateGeometry();
    const auto& points = tracer->GetColumnPoints(0);
    // An audio trace has two points per column. Column 590 falls near sample 434, among the 100
    // newest (341 to 440), while column 10 falls near sample 7, still silent.
    ASSERT_EQ(points.size(), 1200u);
    // The newest samples, at full scale, reach the top of the amplitude at the right edge.
    EXPECT_NEAR(points[590].y, 90.0f, 1.0f);
    EXPECT_NEAR(points[10].y, 0.0f, 1e-3f);
    for (const auto& point : points)
        ASSERT_TRUE(std::isfinite(point.y));
}

TEST(TracerColumnsTest, UnipolarPeaksBelowZeroSitOnTheBaselineAndBipolarValuesStayInside)
{
    TracerHistory history(1200, 1200, -0.5f);
    JuceKelvoraLib::GLUtils::PointList points(2 * 400);
    STracerColumnsShape audio{true, false, 400, 100.0f, 90.0f, 1.0f};
    JuceKelvoraLib::UpdateTracerColumns(history, audio, 400, points);
    // Point 7 is the upper edge of column 7. The lower edge is stored backwards from the end, so
    // its partner is point 799 - 7 = 792.
    EXPECT_EQ(points[7].y, 0.0f);
    EXPECT_EQ(points[2 * 400 - 1 - 7].y, -2.0f);

    for (size_t i = 0; i < history.size(); ++i)
        history[i] = i < 600 ? -3.0f : 3.0f;
    JuceKelvoraLib::GLUtils::PointList values(400);
    STracerColumnsShape bipolar{false, true, 400, 100.0f, 90.0f, 1.0f};
    JuceKelvoraLib::UpdateTracerColumns(history, bipolar, 400, values);
    // Values are limited to the range -1 to 1 and drawn around the middle of the height: 50 - 45 =
    // 5 and 50 + 45 = 95, where 45 is half of the amplitude 90.
    EXPECT_FLOAT_EQ(values[10].y, 5.0f);
    EXPECT_FLOAT_EQ(values[390].y, 95.0f);

    // Scrolled by 3 columns: the old columns move left, the 3 new ones are computed.
    std::fill(history.begin(), history.end(), 0.0f);
    JuceKelvoraLib::UpdateTracerColumns(history, bipolar, 3, values);
    // Column 386 takes the height that column 389 had, but its x stays 386. Recomputing it from
    // the zeroed history would have given 50.
    EXPECT_FLOAT_EQ(values[386].y, 95.0f);
    EXPECT_FLOAT_EQ(values[386].x, 386.0f);
    EXPECT_FLOAT_EQ(values[397].y, 50.0f);
    EXPECT_FLOAT_EQ(values[399].y, 50.0f);
}

TEST_F(StreamFeedbackTracerTest, TheUnipolarReferenceLineLiesOnTheBottomRowNeedsDisplay)
{
    mRings[0].SetSampleRate(44100.0);
    AttachedTracer tracer("gl", mBuilder.get(), {{"AudioStream0"}, {"AudioStream0"}, {1}}, 1, 0, 3.0f);
    tracer.SetBorderColour(juce::Colour(0xFF00FF00u));
    // Declared after the tracer it refers to, so the host is destroyed first.
    OpenGLFrameHost::GLHost host(tracer, 200, 100);
    tracer.LayoutChildren();
    tracer.UpdateAfterChildrenLoading();
    // With stencil bits, as the editor's context has them.
    host.mContext.setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
    host.mReadWholeFrame = true;
    host.Open();
    ASSERT_TRUE(host.FrameUntil([&] { return host.TakeFrame().isValid(); }));
    const juce::Image frame = host.TakeFrame();
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 99), juce::Colour(0xFF00FF00u), 8));
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 90), juce::Colours::black, 8));
}
