// The feedback tracer: what the trace holds after updates of each kind, the cut to the history,
// the repaints a flat trace saves, its pixels, its slots and the layouts it refuses.
#include "../controls/ButtonTestSupport.h"
#include "../DisplayWidgetTestSupport.h"
#include "tests/support/RepaintCounter.h"

#include "jucekelvoralib/src/widgets/displays/FeedbackTracer.h"

#include <cstring>
#include <numeric>

using DisplayTest::DisplayFixture;
using JuceKelvoraLib::FeedbackTracer;

namespace
{
// The tests notify the tracer by this id, while the markup refers to the same parameter by the
// name given in SetUp.
constexpr uint32_t kTracedId = 7;

class FeedbackTracerTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // The name must be set before a tracer is built, because the markup's param="Trace" is
        // resolved by it.
        Param(kTracedId).mName = "Trace";
    }
    std::unique_ptr<FeedbackTracer> Tracer(const std::string& attributes, int width = 200, int height = 100)
    {
        return Make<FeedbackTracer>(R"(<feedbacktracer param="Trace" )" + attributes + "/>", &FeedbackTracer::Create,
                                    width, height);
    }
    // The notification carries only the id, so the samples have to be in the parameter before the
    // call.
    void FeedFloats(FeedbackTracer& tracer, const std::vector<float>& samples)
    {
        SetFloatData(samples);
        tracer.OnParamValueChanged(kTracedId);
    }
    // Turns the parameter into a data parameter holding the raw bytes of the floats. It stays one
    // for the rest of the test. The copy is skipped for an empty vector, whose data pointer may be
    // null.
    void SetFloatData(const std::vector<float>& samples)
    {
        auto& param = Param(kTracedId);
        param.mIsData = true;
        param.mBytes.resize(samples.size() * sizeof(float));
        if (!samples.empty())
            std::memcpy(param.mBytes.data(), samples.data(), param.mBytes.size());
    }
    // Each point's run is the number of samples since the point before it, and the first point has
    // run 0. The sum is therefore the number of samples the trace spans, however many of them were
    // merged.
    static float RunSum(const FeedbackTracer& tracer)
    {
        float sum = 0.0f;
        for (const auto& point : tracer.GetTrace())
            sum += point.mRun;
        return sum;
    }
    static std::string Refusal(const std::function<void()>& make)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>(make));
    }
};
} // namespace

TEST_F(FeedbackTracerTest, TheFirstPlainValueGivesTheAnchorAndOnePoint)
{
    auto tracer = Tracer(R"(feedback-history-size="100")");
    Param(kTracedId).mValue = 0.3f;
    tracer->OnParamValueChanged(kTracedId);
    // One sample needs two points: an anchor with run 0 and the sample itself, both at 0.3, so
    // there is a segment to draw. The sample count leaves the anchor out.
    ASSERT_EQ(tracer->GetTrace().size(), 2u);
    EXPECT_FLOAT_EQ(tracer->GetTrace()[0].mRun, 0.0f);
    EXPECT_FLOAT_EQ(tracer->GetTrace()[0].mValue, 0.3f);
    EXPECT_FLOAT_EQ(tracer->GetTrace()[1].mRun, 1.0f);
    EXPECT_FLOAT_EQ(tracer->GetTrace()[1].mValue, 0.3f);
    EXPECT_EQ(tracer->GetSampleCount(), 1u);
    EXPECT_FLOAT_EQ(RunSum(*tracer), 1.0f);
}

TEST_F(FeedbackTracerTest, BytesScaleToTheUnitRangeAndFloatsIgnoreTrailingBytes)
{
    auto bytes = Tracer(R"(feedback-history-size="10" feedback-data-type="byte")");
    Param(kTracedId).mIsData = true;
    Param(kTracedId).mBytes = {0, 255};
    bytes->OnParamValueChanged(kTracedId);
    EXPECT_EQ(bytes->GetSampleCount(), 2u);
    // Index 1 is the first sample, as index 0 is the anchor. Byte 0 maps to 0.0 and byte 255 to
    // 1.0.
    EXPECT_FLOAT_EQ(bytes->GetTrace()[1].mValue, 0.0f);
    EXPECT_NEAR(bytes->GetTrace().back().mValue, 1.0f, 1e-6);

    auto floats = Tracer(R"(feedback-history-size="10")");
    // Ten bytes hold two whole floats of four bytes, and the last two bytes are dropped. The
    // parameter is still a data parameter from the first half.
    Param(kTracedId).mBytes.assign(10, 0);
    floats->OnParamValueChanged(kTracedId);
    EXPECT_EQ(floats->GetSampleCount(), 2u);
}

TEST_F(FeedbackTracerTest, ACutInsideASegmentMovesTheFirstPointOntoIt)
{
    // The segment climbs from 0 to 1 over a run of 4. Cutting 2 lands halfway, so the new first
    // point takes the value 0 + 1 x 2/4 = 0.5 with run 0, and the point after it keeps the
    // remaining run of 2.
    FeedbackTracer::Trace trace{{0.0f, 0.0f}, {4.0f, 1.0f}};
    FeedbackTracer::CutFromLeft(trace, 2.0f);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_FLOAT_EQ(trace[0].mRun, 0.0f);
    EXPECT_FLOAT_EQ(trace[0].mValue, 0.5f);
    EXPECT_FLOAT_EQ(trace[1].mRun, 2.0f);
    EXPECT_FLOAT_EQ(trace[1].mValue, 1.0f);
}

TEST_F(FeedbackTracerTest, AnUpdateLargerThanTheHistoryKeepsItsNewestSamples)
{
    auto tracer = Tracer(R"(feedback-history-size="10")");
    // Alternating values: no two samples merge, so every point is one sample.
    std::vector<float> samples(25);
    // The small term in i makes every value unique, so the comparison below shows exactly which
    // samples were kept.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i % 2 == 0 ? 0.1f : 0.9f) + 0.001f * static_cast<float>(i);
    // The first pass meets an empty trace and the second a full one. Both must end the same: the
    // first 15 of the 25 samples are dropped and the last 10 stay.
    for (int update = 0; update < 2; ++update)
    {
        FeedFloats(*tracer, samples);
        EXPECT_EQ(tracer->GetSampleCount(), 10u);
        EXPECT_FLOAT_EQ(RunSum(*tracer), 10.0f);
        const auto& trace = tracer->GetTrace();
        // Ten samples plus the anchor.
        ASSERT_EQ(trace.size(), 11u);
        for (size_t i = 0; i < 10; ++i)
            EXPECT_FLOAT_EQ(trace[i + 1].mValue, samples[15 + i]) << update << " " << i;
    }
    // A later small update slides the window by its size.
    FeedFloats(*tracer, {0.5f, 0.2f, 0.7f});
    // Three samples come in and the three oldest go out, so seven of the earlier ones remain.
    EXPECT_EQ(tracer->GetSampleCount(), 10u);
    EXPECT_FLOAT_EQ(RunSum(*tracer), 10.0f);
    EXPECT_FLOAT_EQ(tracer->GetTrace().back().mValue, 0.7f);
}

TEST_F(FeedbackTracerTest, ASteadySlopeMergesIntoRunsOfAtMostEight)
{
    auto tracer = Tracer(R"(feedback-history-size="1000")");
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.005f * static_cast<float>(i);
    FeedFloats(*tracer, ramp);
    EXPECT_FLOAT_EQ(RunSum(*tracer), 100.0f);
    // Runs of eight need at least 13 points for 100 samples, plus the anchor, so the limit of 20
    // leaves a little room and still fails when merging stops working.
    EXPECT_LT(tracer->GetTrace().size(), 20u);
    for (const auto& point : tracer->GetTrace())
        EXPECT_LE(point.mRun, 8.0f);
    // Merging must not lose the newest value: the last point sits on the last sample, even when
    // its run is shorter than eight.
    EXPECT_FLOAT_EQ(tracer->GetTrace().back().mValue, ramp.back());
}

TEST_F(FeedbackTracerTest, HiddenFeedbackEmptiesTheTraceAndIgnoresUpdates)
{
    auto tracer = Tracer(R"(feedback-history-size="10")");
    FeedFloats(*tracer, {0.2f, 0.4f});
    ButtonTest::CallSlot<void(int)>(*tracer, "ShowFeedback", 0);
    EXPECT_TRUE(tracer->GetTrace().empty());
    EXPECT_EQ(tracer->GetSampleCount(), 0u);
    FeedFloats(*tracer, {0.6f});
    EXPECT_TRUE(tracer->GetTrace().empty());
    // The sample sent while hidden is not caught up on. After showing again the count is 1, not 2.
    ButtonTest::CallSlot<void(int)>(*tracer, "ShowFeedback", 1);
    FeedFloats(*tracer, {0.6f});
    EXPECT_EQ(tracer->GetSampleCount(), 1u);
}

TEST_F(FeedbackTracerTest, ANewIdForTheFirstIndexRestartsTheTrace)
{
    auto tracer = Tracer(R"(feedback-history-size="10")");
    FeedFloats(*tracer, {0.2f, 0.4f, 0.9f});
    // A change at any index but the first leaves the trace alone. At index 0 the trace restarts
    // even though the id passed is the one already in use.
    tracer->OnParamIdForIndexChanged(1, kTracedId);
    EXPECT_EQ(tracer->GetSampleCount(), 3u);
    tracer->OnParamIdForIndexChanged(0, kTracedId);
    EXPECT_TRUE(tracer->GetTrace().empty());
    FeedFloats(*tracer, {0.8f});
    EXPECT_EQ(tracer->GetSampleCount(), 1u);
    // The new anchor takes the first new sample's value; nothing of the old 0.9 is left to draw
    // from.
    EXPECT_FLOAT_EQ(tracer->GetTrace().front().mValue, 0.8f);
}

TEST_F(FeedbackTracerTest, AFullFlatTraceRepaintsOnceUntilItChanges)
{
    auto tracer = Tracer(R"(feedback-history-size="16")");
    RepaintCounting::RepaintCounter repaints(*tracer);
    // Sixteen samples fill the history in one update, and that one update asks for one repaint.
    FeedFloats(*tracer, std::vector<float>(16, 0.5f));
    EXPECT_EQ(repaints.Take(), 1);
    // Equal samples sliding through a full trace leave the picture as it was, so these updates ask
    // for no repaint.
    FeedFloats(*tracer, std::vector<float>(4, 0.5f));
    FeedFloats(*tracer, std::vector<float>(4, 0.5f));
    EXPECT_EQ(repaints.Take(), 0);
    // A step of only 0.002 already ends the flat state, so the saving must not swallow small
    // changes.
    FeedFloats(*tracer, std::vector<float>(4, 0.502f));
    EXPECT_EQ(repaints.Take(), 1);
    // A trace not yet full repaints with every update.
    auto filling = Tracer(R"(feedback-history-size="64")");
    RepaintCounting::RepaintCounter fillingRepaints(*filling);
    // The samples are all equal here too, but the trace grows from 16 to 32 of 64, so its left end
    // moves and the picture changes.
    FeedFloats(*filling, std::vector<float>(16, 0.5f));
    FeedFloats(*filling, std::vector<float>(16, 0.5f));
    EXPECT_EQ(fillingRepaints.Take(), 2);
}

TEST_F(FeedbackTracerTest, TheTraceSpansFromItsOldestSampleToTheRightEdge)
{
    auto tracer = Tracer(R"(feedback-history-size="100" line-thickness="2" pretty="0" graduation-color="FFFFFFFF")");
    ASSERT_FLOAT_EQ(tracer->GetThickness(), 2.0f);
    FeedFloats(*tracer, std::vector<float>(40, 1.0f));
    const juce::Image image = Snapshot(*tracer);
    // The limit on green tells the red trace from the white graduations, which are just as strong
    // in red.
    const auto red = [&](int x, int y) { return image.getPixelAt(x, y).getRed() > 200 && image.getPixelAt(x, y).getGreen() < 60; };
    // Starts at T + floor(0.6 x 196), along the row y = T.
    EXPECT_FALSE(red(117, 2));
    // The 40 samples fill the right 40 of 100 places. The start is 2 + floor(117.6) = 119, and the
    // right end is 2 + 196 = 198, which leaves column 199 clear.
    EXPECT_TRUE(red(120, 2));
    EXPECT_TRUE(red(196, 2));
    EXPECT_FALSE(red(199, 2));
    EXPECT_FALSE(red(160, 10));

    // Values at or below one half lie on the bottom line.
    FeedFloats(*tracer, std::vector<float>(100, 0.4f));
    const juce::Image low = Snapshot(*tracer);
    // The bottom line is centred on 2 + 96 = 98, so a line two pixels thick covers row 97 as well.
    // The 100 new samples have pushed the earlier ones out of the history.
    EXPECT_GT(low.getPixelAt(100, 97).getRed(), 200);
    EXPECT_LT(low.getPixelAt(100, 97).getGreen(), 60);
    EXPECT_EQ(low.getPixelAt(100, 60).getAlpha(), 0);
}

TEST_F(FeedbackTracerTest, HiddenFeedbackDimsTheGraduationsAndTheCentreLine)
{
    auto tracer = Tracer(R"(feedback-history-size="100" line-thickness="2" graduation-color="FFFFFFFF")");
    // No samples have been fed, so the image holds nothing but the fixed lines.
    const juce::Image shown = Snapshot(*tracer);
    // Half-thickness lines centred on T + f x Hi: f = 0.75 on row 74, the centre (f = 1) on row 98.
    EXPECT_EQ(shown.getPixelAt(100, 74).getAlpha(), 255);
    EXPECT_EQ(shown.getPixelAt(100, 98).getAlpha(), 255);
    EXPECT_EQ(shown.getPixelAt(100, 60).getAlpha(), 0);
    ButtonTest::CallSlot<void(int)>(*tracer, "ShowFeedback", 0);
    const juce::Image hidden = Snapshot(*tracer);
    // Hiding takes the graduations to a tenth of their alpha, 25.5 of 255, and the centre line to
    // a half, 127.5.
    EXPECT_NEAR(hidden.getPixelAt(100, 74).getAlpha(), 26, 1);
    EXPECT_NEAR(hidden.getPixelAt(100, 98).getAlpha(), 128, 1);
}

TEST_F(FeedbackTracerTest, AWidthOfZeroAtLoadWaitsForTheFirstLayoutWithAWidth)
{
    // Laid out inside a parent that has no width yet.
    const UITest::Xml element(R"(<feedbacktracer param="Trace" feedback-history-size="100" line-thickness="2"/>)");
    // Created by hand instead of through Tracer, because the width has to be 0 at the moment
    // UpdateAfterChildrenLoading runs.
    std::unique_ptr<FeedbackTracer> tracer(FeedbackTracer::Create(element.Root(), "m", Shared()));
    tracer->setBounds(0, 0, 0, 100);
    tracer->UpdateAfterChildrenLoading();
    EXPECT_FLOAT_EQ(tracer->GetThickness(), 0.0f);
    // An update and a paint must both get through while there is no width to scale by.
    FeedFloats(*tracer, std::vector<float>(40, 1.0f));
    (void)Snapshot(*tracer);
    // The first layout with a width becomes the reference for the line thickness: 2 at 200 wide,
    // and so 2 x 400 / 200 = 4 at 400 wide.
    tracer->setBounds(0, 0, 200, 100);
    EXPECT_FLOAT_EQ(tracer->GetThickness(), 2.0f);
    tracer->setBounds(0, 0, 400, 100);
    EXPECT_FLOAT_EQ(tracer->GetThickness(), 4.0f);
}

TEST_F(FeedbackTracerTest, TheHistoryIsCapped)
{
    // The attribute is refused above the cap of 2^20, whereas a data parameter that is too large
    // is cut to the cap without an error.
    EXPECT_EQ(Refusal([&] { Tracer(R"(feedback-history-size="2097152")"); }),
              "attribute feedback-history-size too big: 2097152 (max 1048576)");
    EXPECT_EQ(Refusal([&] { Tracer(R"(feedback-data-type="short")"); }), "m: feedback-data-type unknown: short");
    // A data parameter's size stands in for the attribute, under the same cap.
    Param(kTracedId).mIsData = true;
    Param(kTracedId).mBytes.assign(48, 0);
    // The size is taken in bytes, not in floats: 48 bytes give 48, not 12.
    EXPECT_EQ(Tracer("")->GetHistorySize(), 48u);
    Param(kTracedId).mBytes.assign((size_t{1} << 20) + 3, 0);
    EXPECT_EQ(Tracer("")->GetHistorySize(), size_t{1} << 20);
}

TEST_F(FeedbackTracerTest, TheFeedbackColourSlotReadsHexadecimal)
{
    auto tracer = Tracer("");
    // Six digits leave the alpha at 0, text that is not hexadecimal gives white with alpha 0, and
    // a leading blank or 0x is accepted.
    const std::pair<const char*, uint32_t> table[] = {
        {"FF00FF00", 0xFF00FF00u}, {"00FF00", 0x0000FF00u}, {"zz", 0x00FFFFFFu}, {" 0xFF0000FF", 0xFF0000FFu}};
    for (const auto& [text, argb] : table)
    {
        ButtonTest::CallSlot<void(const std::string&)>(*tracer, "SetFeedbackColor", std::string(text));
        EXPECT_EQ(tracer->GetFeedbackColour().getARGB(), argb) << text;
    }
    // A value other than 0 counts as on, and both slots act on the same flag from opposite sides.
    ButtonTest::CallSlot<void(int)>(*tracer, "SetBipolar", 2);
    EXPECT_TRUE(tracer->IsBipolar());
    ButtonTest::CallSlot<void(int)>(*tracer, "SetUnipolar", 1);
    EXPECT_FALSE(tracer->IsBipolar());
}

TEST_F(FeedbackTracerTest, ABipolarTraceIsFilledTowardsTheCentreLine)
{
    auto tracer = Tracer(R"(feedback-history-size="100" line-thickness="2" pretty="0" bipolar="1" with-alpha="1")");
    FeedFloats(*tracer, std::vector<float>(100, 0.75f));
    const juce::Image image = Snapshot(*tracer);
    // The line on T + 0.25 x Hi = 26, the fill from there down to the centre at 50 only.
    EXPECT_EQ(image.getPixelAt(100, 26).getARGB(), 0xFFFF0000u);
    const juce::Colour fill = image.getPixelAt(100, 40);
    EXPECT_GT(fill.getAlpha(), 0);
    // The fill has the trace's colour at a low alpha, unlike the line, which is opaque.
    EXPECT_LT(fill.getAlpha(), 76);
    EXPECT_GT(fill.getRed(), 200);
    EXPECT_EQ(image.getPixelAt(100, 60).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(100, 20).getAlpha(), 0);

    // At 0.5 the line sits on the centre, 2 + 0.5 x 96 = 50. The full history of new samples has
    // also removed the old line from row 26.
    FeedFloats(*tracer, std::vector<float>(100, 0.5f));
    const juce::Image centred = Snapshot(*tracer);
    EXPECT_EQ(centred.getPixelAt(100, 50).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(centred.getPixelAt(100, 26).getAlpha(), 0);
}
