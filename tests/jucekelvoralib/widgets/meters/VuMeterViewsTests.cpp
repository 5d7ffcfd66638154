// The level meters: the scale, the ballistics in ticks, the drawn meter's bands, cursor and
// colours, the picture meter's frames and files, and the layouts they refuse.
#include "../DisplayWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/meters/VuMeterViews.h"

#include "basictools/math/mapping/VuMeterMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

using DisplayTest::DisplayFixture;
using JuceKelvoraLib::ImageVuMeter;
using JuceKelvoraLib::SoftVuMeter;

namespace
{
constexpr uint32_t kViewsLevelId = 7;
const juce::Colour kViewsGreen(0xFF00FF00u);
const juce::Colour kViewsYellow(0xFFFFFF00u);
const juce::Colour kViewsTrack(0xFF202020u);
const juce::Colour kViewsRed(0xFFFF0000u);

juce::Colour ViewsFrameColour(int k)
{
    // Valid for k from 1 to 12, where both channels stay within a byte: k = 1 gives (20, 40, 230)
    // and k = 10 gives (200, 40, 50). Ten or fewer frames are used here, no two alike.
    return juce::Colour(static_cast<juce::uint8>(20 * k), 40, static_cast<juce::uint8>(250 - 20 * k));
}

class VuMeterViewsTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        Param(kViewsLevelId).mName = "Level";
    }
    std::unique_ptr<SoftVuMeter> Soft(const std::string& attributes, const std::string& children = "", int w = 20,
                                      int h = 100)
    {
        // The children string carries the threshold elements, which sit inside the meter's
        // element. The default size of 20 by 100 makes one row equal 0.01 of the scale, which the
        // row counts in the tests rely on.
        return Make<SoftVuMeter>("<softvumeter param=\"Level\" " + attributes + ">" + children + "</softvumeter>",
                                 &SoftVuMeter::Create, w, h);
    }
    std::unique_ptr<ImageVuMeter> Image(const std::string& attributes, int w = 20, int h = 100)
    {
        return Make<ImageVuMeter>("<imagevumeter param=\"Level\" " + attributes + "/>", &ImageVuMeter::Create, w, h);
    }
    // The meter's parameter takes the value and the meter hears of it.
    template <class Meter>
    void Feed(Meter& meter, float value)
    {
        // Stored before the call so that the meter reads the new value. Whether the level moves
        // within the call or at the next tick depends on whether the timer is already running.
        Param(kViewsLevelId).mValue = value;
        meter.OnParamValueChanged(kViewsLevelId);
    }
    template <class Make>
    std::string Refusal(Make make)
    {
        // The callable builds a meter and drops it; what counts is whether it throws. The text is
        // cut at its last parenthesis, so one inside the message, as in "(max 1024)", is kept.
        try
        {
            make();
        }
        catch (const CException& e)
        {
            const std::string what = e.what();
            return what.substr(0, what.rfind('('));
        }
        return "built";
    }
    // The colour of each row of the middle column.
    static std::vector<uint32_t> Rows(const juce::Image& image, int x = -1)
    {
        // An x of -1 stands for the middle column. Pixels are kept as ARGB numbers, alpha
        // included, so a whole column compares in one EXPECT_EQ.
        std::vector<uint32_t> rows;
        for (int y = 0; y < image.getHeight(); ++y)
            rows.push_back(image.getPixelAt(x < 0 ? image.getWidth() / 2 : x, y).getARGB());
        return rows;
    }
    static std::vector<uint32_t> Bands(std::initializer_list<std::pair<int, juce::Colour>> bands)
    {
        // Run lengths are expanded from top to bottom, so the counts must add up to the height of
        // the image: 10 + 4 + 1 + 85 = 100.
        std::vector<uint32_t> rows;
        for (const auto& [count, colour] : bands)
            rows.insert(rows.end(), static_cast<size_t>(count), colour.getARGB());
        return rows;
    }
    // The trailing space lets a test append more attributes directly after this text.
    const std::string kGreenMeter = R"(fg-color="FF00FF00" bg-color="FF202020" )";
    const std::string kYellowAbove6 = R"(<optionnalcolor threshold="-6" color="FFFFFF00"/>)";
};
} // namespace

TEST_F(VuMeterViewsTest, ThePpmScaleAndTheParametersOwnMappingPlaceTheValue)
{
    struct SCase
    {
        const char* mKind;
        float mInput;
        float mPosition;
    };
    // Full scale is position 1 and 0.1, or -20 dB, is 0.5, which makes 0.025 per dB. An amplitude
    // of 2 is +6.0206 dB, so 1 + 6.0206 x 0.025 = 1.150515: the scale is not clamped at the top.
    // At the bottom -70 dB, zero and negative values all give 0.
    const SCase cases[] = {{"ppm", 1.0f, 1.0f},
                           {"ppm", 0.1f, 0.5f},
                           {"ppm", 2.0f, 1.150515f},
                           {"ppm", std::pow(10.0f, -0.3f), 0.85f},
                           {"ppm", 0.031622775f, 0.3f},
                           {"ppm", 0.00031622776f, 0.0f},
                           {"ppm", 0.0f, 0.0f},
                           {"ppm", -1.0f, 0.0f},
                           {"param", 0.5f, 0.501001f}};
    Param(kViewsLevelId).mMapping = MappingTools::PotardMapping(1, -1, 20.0f, 20000.0f, 1.0f, 0.5f);
    for (const SCase& c : cases)
    {
        auto meter = Soft(std::string("vu-mapping=\"") + c.mKind + "\"");
        EXPECT_NEAR(meter->MapLevel(c.mInput), c.mPosition, 1e-5) << c.mKind << " " << c.mInput;
    }
    auto forward = Soft(R"(vu-mapping="param")");
    // Read before the mapping is flipped, because both meters are bound to the same parameter and
    // the flip changes that shared mapping.
    const float forwardAt75 = forward->MapLevel(0.75f);
    Param(kViewsLevelId).mMapping.flipped = true;
    auto reversed = Soft(R"(vu-mapping="param")");
    EXPECT_FLOAT_EQ(reversed->MapLevel(0.25f), forwardAt75);

    // The same pieces, read the other way by the curve of the knobs.
    const MappingTools::VuMeterMapping curve;
    const std::pair<float, float> inverse[] = {{0.0f, 0.0f}, {1.0f / 3.0f, 0.5f}, {1.0f, 0.95f}, {2.0f, 1.0f}};
    for (const auto& [y, x] : inverse)
        EXPECT_NEAR(curve.InverseMap(y), x, 1e-5) << y;

    // The kind is matched with its case: "ppm" is accepted above and "PPM" is refused.
    EXPECT_EQ(Refusal([&] { Soft(R"(vu-mapping="PPM")"); }),
              "vu-mappingargument for component mis not a valid vu-meter mapping.");
}

TEST_F(VuMeterViewsTest, AFallingLevelStepsDownEachTickAndNeverBelowItsTarget)
{
    auto meter = Soft(R"(release-time="400")");
    // A release of 400 ms at the 40 ms timer interval makes 10 steps, so a falling level loses 0.1
    // at a time.
    EXPECT_EQ(meter->GetReleaseSteps(), 10);
    Feed(*meter, 1.0f);
    EXPECT_EQ(meter->GetLevel(), 1.0f) << "a rise from rest shows at once";
    EXPECT_FALSE(meter->isTimerRunning()) << "nothing moves after the rise";

    // The change that wakes the meter is the fall's first step; each tick takes one more.
    Feed(*meter, 0.0f);
    EXPECT_NEAR(meter->GetLevel(), 0.9f, 1e-5);
    ASSERT_TRUE(meter->isTimerRunning());
    EXPECT_EQ(meter->getTimerInterval(), 40);
    for (int k = 8; k >= 0; --k)
    {
        meter->timerCallback();
        EXPECT_NEAR(meter->GetLevel(), 0.1f * k, 1e-5) << k;
    }
    EXPECT_FALSE(meter->isTimerRunning()) << "at rest the meter stops ticking";

    Feed(*meter, 1.0f);
    // An amplitude of 10^-1.375 is -27.5 dB. Below -20 dB the scale loses 0.02 per dB, so the
    // position is 0.5 - 7.5 x 0.02 = 0.35, which is not a whole number of steps from 1.
    Feed(*meter, std::pow(10.0f, -1.375f)); // position 0.35
    std::vector<float> seen = {meter->GetLevel()};
    for (int k = 0; k < 7; ++k)
    {
        meter->timerCallback();
        seen.push_back(meter->GetLevel());
    }
    // The first entry is the step taken by the change, the others come from ticks. From 0.4 a full
    // step would reach 0.3, so the last one is cut short at the target 0.35 and the level stays
    // there.
    const std::vector<float> expected = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.35f, 0.35f};
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(seen[k], expected[k], 1e-4) << k;

    // While the meter ticks, a change waits for the next tick.
    Feed(*meter, 0.0f);
    ASSERT_TRUE(meter->isTimerRunning());
    // The timer is running, so the call leaves the level at the 0.25 of the fall's first step, and
    // the tick below performs the rise.
    Feed(*meter, 1.0f);
    EXPECT_NEAR(meter->GetLevel(), 0.25f, 1e-4);
    meter->timerCallback();
    EXPECT_EQ(meter->GetLevel(), 1.0f);
    // With the timer stopped, the next change is handled inside the call again instead of waiting
    // for a tick.
    meter->stopTimer();

    // Beyond full scale the fall starts from the top of the meter.
    Feed(*meter, std::pow(10.0f, 1.0f)); // position 1.5
    EXPECT_NEAR(meter->GetLevel(), 1.5f, 1e-5);
    Feed(*meter, 0.0f);
    // The fall's first update brings 1.5 to 1.0 and not to 1.4, so no ticks are spent on a part of
    // the scale that lies beyond the meter.
    EXPECT_EQ(meter->GetLevel(), 1.0f);
}

TEST_F(VuMeterViewsTest, ThePeakHoldsItsTicksThenFallsAtTheReleaseRate)
{
    // All three attributes matter: the release gives the rate of the peak's fall, the hold its 10
    // steps at the top, and without a cursor size the meter keeps no peak.
    auto meter = Soft(R"(release-time="400" peak-hold-time="400" peak-cursor-size="4")");
    ASSERT_TRUE(meter->IsPeakShown());
    Feed(*meter, 1.0f);
    EXPECT_EQ(meter->GetPeak(), 1.0f) << "at once";
    // The change is the hold's first step, the ticks its nine others.
    Feed(*meter, 0.0f);
    EXPECT_EQ(meter->GetPeak(), 1.0f) << "held at the change";
    for (int k = 0; k < 9; ++k)
    {
        meter->timerCallback();
        EXPECT_EQ(meter->GetPeak(), 1.0f) << "held, tick " << k;
    }
    // The tenth tick is the eleventh step since the maximum, one past the hold, so the peak gives
    // up its first 0.1 here.
    meter->timerCallback();
    EXPECT_NEAR(meter->GetPeak(), 0.9f, 1e-5);
    meter->timerCallback();
    EXPECT_NEAR(meter->GetPeak(), 0.8f, 1e-5);
}

TEST_F(VuMeterViewsTest, WithoutReleaseOrPeakNoTimerRunsAndAChangeShowsAtOnce)
{
    // A release of 0 leaves nothing to animate, so the change is shown within the call and no
    // timer starts. The peak stays at 0 because it is not tracked without a cursor.
    auto meter = Soft(R"(release-time="0" peak-hold-time="400")");
    EXPECT_FALSE(meter->IsPeakShown()) << "no cursor size, no peak";
    Feed(*meter, 0.1f);
    EXPECT_FALSE(meter->isTimerRunning());
    EXPECT_NEAR(meter->GetLevel(), 0.5f, 1e-6);
    EXPECT_EQ(meter->GetPeak(), 0.0f);
}

TEST_F(VuMeterViewsTest, AControllerThatThrowsIsLoggedAndTheMeterStays)
{
    auto meter = Soft(R"(release-time="400")");
    // The failure happens inside the notification. It must end there as one error line under the
    // meter's name, since an exception leaving the call would fail this test.
    Param(kViewsLevelId).mThrows = true;
    meter->OnParamValueChanged(kViewsLevelId);
    EXPECT_EQ(CountLogged("gui", "error", "m OnParamValueChanged: the controller failed"), 1);
}

TEST_F(VuMeterViewsTest, TheBarIsDrawnInBandsWithGapsAtTheThresholds)
{
    const float level = 0.630957f; // position 0.9
    struct SCase
    {
        const char* mName;
        std::string mAttributes;
        std::vector<uint32_t> mRows;
    };
    // Position 0.9 leaves the top 10 rows as track, and the threshold at 0.85 lies 15 rows from
    // the top. The one-row gap comes out of the yellow part, so 5 rows become 4 yellow and 1 track
    // above 85 green. Inverted, the same bands run in the opposite order.
    const SCase cases[] = {
        {"plain", R"(release-time="0")", Bands({{10, kViewsTrack}, {4, kViewsYellow}, {1, kViewsTrack}, {85, kViewsGreen}})},
        // The threshold lies a hair below 15 rows from the top.
        {"no gap", R"(release-time="0" separation-thickness="0")",
         Bands({{10, kViewsTrack}, {4, kViewsYellow}, {86, kViewsGreen}})},
        {"inverted", R"(release-time="0" invert="1")",
         Bands({{85, kViewsGreen}, {1, kViewsTrack}, {4, kViewsYellow}, {10, kViewsTrack}})},
    };
    for (const SCase& c : cases)
    {
        auto meter = Soft(kGreenMeter + c.mAttributes, kYellowAbove6);
        ASSERT_EQ(meter->GetThresholds().size(), 1u);
        // The threshold is given in decibels and stored as a position: -6 dB is 1 - 6 x 0.025 =
        // 0.85.
        EXPECT_NEAR(meter->GetThresholds()[0].mPosition, 0.85f, 1e-5);
        Feed(*meter, level);
        EXPECT_EQ(Rows(Snapshot(*meter)), c.mRows) << c.mName;
    }
}

TEST_F(VuMeterViewsTest, TheBacklightLightensTheMiddleOfEachSegment)
{
    auto meter = Soft(kGreenMeter + R"(release-time="0" backlight="1")");
    Feed(*meter, 0.630957f);
    // Row 80 is well inside the lit green segment and column 10 is its middle. There the green is
    // blended about halfway to white, so red and blue come near 127 while green stays at 255. The
    // tolerance allows for the gradient.
    const juce::Colour middle = Snapshot(*meter).getPixelAt(10, 80);
    EXPECT_NEAR(middle.getRed(), 127, 8);
    EXPECT_EQ(middle.getGreen(), 255);
    EXPECT_NEAR(middle.getBlue(), 127, 8);
    EXPECT_LT(Snapshot(*meter).getPixelAt(0, 80).getRed(), 40) << "the edge keeps nearly its colour";
}

TEST_F(VuMeterViewsTest, TheClippingColourTakesTheWholeBarOnceThePeakReachesIt)
{
    const std::string peak = R"(release-time="400" peak-hold-time="400" peak-cursor-size="2" )";
    auto clipping = Soft(kGreenMeter + peak, kYellowAbove6 + R"(<optionnalclippingcolor threshold="0" color="FFFF0000"/>)");
    Feed(*clipping, 1.0f);
    clipping->timerCallback();
    // The level now falls to 0.9, under the clipping threshold at 0 dB or position 1. At most five
    // updates pass since the maximum, fewer than the ten of the hold, so the peak still stands at
    // 1 and is what turns the bar red.
    Feed(*clipping, 0.630957f);
    clipping->timerCallback();
    clipping->timerCallback();
    clipping->timerCallback();
    const std::vector<uint32_t> rows = Rows(Snapshot(*clipping));
    EXPECT_EQ(rows[50], kViewsRed.getARGB()) << "the first segment";
    EXPECT_EQ(rows[20], kViewsRed.getARGB()) << "the segment above the threshold";

    // A fully transparent clipping colour counts as none given, so the bar keeps its own green
    // even with the peak at full scale.
    auto none = Soft(kGreenMeter + peak, R"(<optionnalclippingcolor threshold="0" color="00FFFFFF"/>)");
    Feed(*none, 1.0f);
    none->timerCallback();
    EXPECT_EQ(Rows(Snapshot(*none))[50], kViewsGreen.getARGB()) << "transparent white is no clipping colour";
}

TEST_F(VuMeterViewsTest, ThePeakCursorIsCentredOnThePeakInTheColourBelowIt)
{
    auto meter = Soft(kGreenMeter + R"(release-time="400" peak-hold-time="400" peak-cursor-size="4")",
                      kYellowAbove6);
    Feed(*meter, 1.0f);
    Feed(*meter, 0.0f);
    for (int k = 0; k < 11; ++k)
        meter->timerCallback();
    // Held at 1 for the change and nine ticks, then 0.9 and 0.8; the level has fallen to 0.
    ASSERT_NEAR(meter->GetPeak(), 0.8f, 1e-5);
    const std::vector<uint32_t> rows = Rows(Snapshot(*meter));
    // The peak at row 20 from the top, the cursor 4 rows from 18 to 21.
    EXPECT_EQ(Bands({{18, kViewsTrack}, {4, kViewsGreen}, {78, kViewsTrack}}), rows);

    for (int k = 0; k < 3; ++k)
        meter->timerCallback();
    Feed(*meter, 0.0f);
    // A peak above the threshold takes the threshold's colour.
    auto above = Soft(kGreenMeter + R"(release-time="400" peak-hold-time="400" peak-cursor-size="4")",
                      kYellowAbove6);
    Feed(*above, 1.0f);
    Feed(*above, 0.0f);
    for (int k = 0; k < 10; ++k)
        above->timerCallback();
    // By now the level has reached 0, so the pixel at row 10 can come from the cursor alone. The
    // peak of 0.9 lies above the threshold at 0.85, hence yellow.
    EXPECT_EQ(Rows(Snapshot(*above))[10], kViewsYellow.getARGB()) << "the peak at 0.9";
}

TEST_F(VuMeterViewsTest, OnlyAChangeOfAWholePixelOrAFallToZeroRepaints)
{
    auto meter = Soft("");
    // On 100 rows, 0.501 and 0.505 both fall in row 50, while 0.52 falls in row 52. The next case,
    // 0.001 to 0, stays within one row but must still repaint, or the last trace of the bar would
    // remain.
    EXPECT_FALSE(meter->NeedsRepaint(0, 0.501f, 0.505f));
    EXPECT_TRUE(meter->NeedsRepaint(0, 0.501f, 0.52f));
    EXPECT_TRUE(meter->NeedsRepaint(0, 0.001f, 0.0f));
    EXPECT_TRUE(meter->NeedsRepaint(0, 0.7f, 0.0f));
    // Converting a float to an integer type that cannot hold it is undefined in C++, so values
    // this far out must be told apart without relying on such a conversion.
    EXPECT_TRUE(meter->NeedsRepaint(0, 1e30f, std::numeric_limits<float>::infinity())) << "far off the meter";
}

TEST_F(VuMeterViewsTest, AMeterWithoutLengthAtLoadingTakesItsCursorAtItsFirstLayout)
{
    const UITest::Xml element(R"(<softvumeter param="Level" peak-hold-time="400" peak-cursor-size="4"/>)");
    auto meter = std::make_unique<SoftVuMeter>("m", mBuilder.get(), kViewsLevelId);
    meter->ReadAttributes(element.Root(), Shared());
    // With a height of 0, a cursor of 4 pixels has no share of the length that could be computed.
    // Loading must leave it open rather than divide by zero.
    meter->setSize(20, 0);
    meter->UpdateAfterChildrenLoading();
    EXPECT_FALSE(meter->HasCursorSize());
    // Values and ticks arrive before the meter has a length, so the peak's updates have to work
    // without a cursor size.
    Feed(*meter, 1.0f);
    meter->timerCallback();
    Feed(*meter, 0.0f);
    meter->timerCallback();
    meter->setBounds(0, 0, 20, 50);
    EXPECT_TRUE(meter->HasCursorSize());
    // The first layout with a height settles the share: 4 of 50 rows, or 0.08.
    EXPECT_FLOAT_EQ(meter->GetRelativeCursorSize(), 4.0f / 50.0f);
}

TEST_F(VuMeterViewsTest, ThePictureMeterShowsTheFrameOfTheLevelAndThePeakStep)
{
    for (int k = 1; k <= 10; ++k)
        WritePng("meter" + std::to_string(k) + ".png", 20, 100, ViewsFrameColour(k));
    auto meter = Image(R"(fg-image="meter.png" image-nb="10" release-time="0" peak-hold-time="400")");
    const std::pair<float, int> frames[] = {{0.55f, 6}, {1.0f, 10}, {0.0f, 1}};
    for (const auto& [position, frame] : frames)
    {
        // The amplitude of the position on the ppm scale.
        Feed(*meter, position == 0.0f ? 0.0f : std::pow(10.0f, (position - 1.0f) * 2.0f));
        meter->timerCallback();
        EXPECT_EQ(meter->GetLevelFrame(), frame) << position;
        EXPECT_EQ(Snapshot(*meter).getPixelAt(10, 50).getARGB(), ViewsFrameColour(frame).getARGB()) << position;
    }
    EXPECT_TRUE(meter->GetPeakFrames().empty()) << "meter10.png is one peak picture";
    Feed(*meter, std::pow(10.0f, (0.95f - 1.0f) * 2.0f));
    meter->timerCallback();
    // Ten level frames leave nine peak steps, numbered 0 to 8, so this is the topmost.
    EXPECT_EQ(meter->GetPeakFrameIndex(), 8);
    // A new meter is needed because the first may still hold a high peak. A peak at 0.05 is too
    // low for any step, which reads as -1.
    auto low = Image(R"(fg-image="meter.png" image-nb="10" release-time="0" peak-hold-time="400")");
    Feed(*low, 0.001f); // -60 dB, position 0.05
    low->timerCallback();
    EXPECT_EQ(low->GetPeakFrameIndex(), -1);
}

TEST_F(VuMeterViewsTest, ThePeakPictureIsTheLastFrameElseItsSeriesElseTheLayoutIsRefused)
{
    // Nine level frames: meter10.png is no level frame, so the peak series decides.
    for (int k = 1; k <= 9; ++k)
        WritePng("meter" + std::to_string(k) + ".png", 20, 100, ViewsFrameColour(k));
    EXPECT_EQ(Refusal([&] { Image(R"(fg-image="meter.png" image-nb="10")"); }),
              "Can't find image meter10.png for vumeter m");
    // The series takes its stem from the missing picture: meter10 followed by 1 to 9, so
    // meter101.png to meter109.png.
    for (int k = 1; k <= 9; ++k)
        WritePng("meter10" + std::to_string(k) + ".png", 20, 10, ViewsFrameColour(k));
    auto series = Image(R"(fg-image="meter.png" image-nb="10")");
    ASSERT_EQ(series->GetPeakFrames().size(), 9u);
    // Nine frames of 10 rows, the highest at the top.
    EXPECT_FLOAT_EQ(series->GetPeakFrames()[8].mOffset, 0.0f);
    // The stack is 9 x 10 = 90 rows with the last frame on top. Frame 0 therefore starts at row
    // 80, which is 8/9, and covers 10 rows, or 1/9.
    EXPECT_FLOAT_EQ(series->GetPeakFrames()[0].mOffset, 8.0f / 9.0f);
    EXPECT_FLOAT_EQ(series->GetPeakFrames()[0].mSize, 1.0f / 9.0f);

    // The series files are still there; once meter10.png exists it wins over them.
    WritePng("meter10.png", 20, 100, kViewsRed);
    auto single = Image(R"(fg-image="meter.png" image-nb="10")");
    EXPECT_TRUE(single->GetPeakFrames().empty()) << "meter10.png itself, in nine steps";

    EXPECT_EQ(Refusal([&] { Image(R"(fg-image="none.png")"); }), "Can't find image none.png for vumeter m");
    EXPECT_EQ(Refusal([&] { Image(R"(fg-image="meter.png" image-nb="2000")"); }),
              "attribute image-nb too big: 2000 (max 1024)");
}

TEST_F(VuMeterViewsTest, APeakSeriesWithoutLengthDrawsNoPeakAndSaysSo)
{
    for (int k = 1; k <= 3; ++k)
    {
        WritePng("bar" + std::to_string(k) + ".png", 20, 100, ViewsFrameColour(k));
        WritePng("pk" + std::to_string(k) + ".png", 20, 10, kViewsRed);
    }
    // Three level frames mean two peak frames. Overlapping by 30 they come to 10 + 10 - 30 = -10
    // rows, so there is no stack to place a peak in. The meter is still built, with one warning.
    auto meter = Image(R"(fg-image="bar.png" image-nb="3" peak-image="pk.png" peak-image-overlap="30")");
    EXPECT_EQ(CountLogged("gui", "warning", "vumeter m: the peak frames have no length (overlap 30): no peak drawn"),
              1);
    Feed(*meter, 1.0f);
    Feed(*meter, 0.0f);
    const juce::Image image = Snapshot(*meter);
    for (int y = 0; y < 100; y += 5)
        EXPECT_NE(image.getPixelAt(10, y).getARGB(), kViewsRed.getARGB()) << y;
}

TEST_F(VuMeterViewsTest, ASinglePictureIsRevealedUpToTheLevel)
{
    WritePng("full.png", 20, 100, kViewsGreen);
    for (const bool invert : {false, true})
    {
        auto meter = Image(std::string(R"(fg-image="full.png" release-time="0" invert=")") + (invert ? "1" : "0") +
                           "\"");
        // An amplitude of 0.1 is position 0.5 exactly, where a rounding error could turn 50 rows
        // into 49. This one lands slightly above.
        Feed(*meter, 0.1001f); // just above half the meter
        meter->timerCallback();
        const std::vector<uint32_t> rows = Rows(Snapshot(*meter));
        const uint32_t clear = 0u;
        const std::vector<uint32_t> expected = invert ? Bands({{50, kViewsGreen}, {50, juce::Colour(clear)}})
                                                      : Bands({{50, juce::Colour(clear)}, {50, kViewsGreen}});
        EXPECT_EQ(rows, expected) << invert;
    }
}

TEST_F(VuMeterViewsTest, AHorizontalMeterFillsFromTheLeftAndFromTheRightWhenInverted)
{
    for (const bool invert : {false, true})
    {
        auto meter = Soft(kGreenMeter + R"(release-time="0" horizontal="1" invert=")" + (invert ? "1" : "0") + "\"",
                          kYellowAbove6, 100, 20);
        Feed(*meter, 0.630957f);
        const juce::Image image = Snapshot(*meter);
        std::vector<uint32_t> columns;
        for (int x = 0; x < image.getWidth(); ++x)
            columns.push_back(image.getPixelAt(x, 10).getARGB());
        // Listed from left to right, so the low end comes first. The numbers are those of the
        // vertical bar: 85 green, a gap of 1, 4 yellow and 10 of empty track. Inversion mirrors
        // the whole row, gap included.
        std::vector<uint32_t> expected =
            Bands({{85, kViewsGreen}, {1, kViewsTrack}, {4, kViewsYellow}, {10, kViewsTrack}});
        if (invert)
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(columns, expected) << invert;
    }
}

TEST_F(VuMeterViewsTest, TheGlowNarrowsTheTrackAndFadesOutAtTheSides)
{
    // The glow takes 0.25 of the 20 columns on either side, 5 each, which leaves columns 5 to 14
    // for the track.
    auto meter = Soft(kGreenMeter + R"(release-time="0" glow="0.25")");
    Feed(*meter, 0.630957f);
    const juce::Image image = Snapshot(*meter);
    // The track band is 10 of the 20 columns, from column 5.
    EXPECT_EQ(image.getPixelAt(5, 50).getARGB(), kViewsGreen.getARGB());
    EXPECT_EQ(image.getPixelAt(14, 50).getARGB(), kViewsGreen.getARGB());
    // Row 5 lies above the bar, whose top is at row 10, so neither a halo nor the track may colour
    // this pixel.
    EXPECT_EQ(image.getPixelAt(2, 5).getAlpha(), 0) << "no track outside the band";
    const juce::Colour glow = image.getPixelAt(3, 50);
    EXPECT_GT(glow.getAlpha(), 0);
    EXPECT_LT(glow.getAlpha(), 60) << "a faint halo beside the segment";
    EXPECT_LT(image.getPixelAt(0, 50).getAlpha(), glow.getAlpha()) << "fading towards the edge";
}

TEST_F(VuMeterViewsTest, ASinglePeakPictureShowsThePeaksStepOnlyAboveTheLevelsStep)
{
    for (int k = 1; k <= 10; ++k)
        WritePng("step" + std::to_string(k) + ".png", 20, 100, ViewsFrameColour(k));
    WritePng("peak.png", 20, 100, kViewsRed);
    auto meter =
        Image(R"(fg-image="step.png" image-nb="10" peak-image="peak.png" release-time="400" peak-hold-time="400")");
    // An empty list means peak.png is used as one picture, cut to the peak's step, and not as a
    // series.
    ASSERT_TRUE(meter->GetPeakFrames().empty());
    Feed(*meter, std::pow(10.0f, -0.1f)); // position 0.95
    // Level and peak share the top step here, so the level's frame must show without red over it.
    EXPECT_EQ(Snapshot(*meter).getPixelAt(10, 5).getARGB(), ViewsFrameColour(10).getARGB()) << "the peak at the level";
    // The change is the first step of the fall: the level goes from 0.95 to 0.85 while the peak is
    // held, which puts the peak a step above the level and makes it visible.
    Feed(*meter, 0.0f);
    // The level at 0.85 (frame 9), the peak's step 8 of 9: the top ninth, rows 0 to 11.
    const juce::Image image = Snapshot(*meter);
    EXPECT_EQ(image.getPixelAt(10, 5).getARGB(), kViewsRed.getARGB());
    EXPECT_EQ(image.getPixelAt(10, 11).getARGB(), kViewsRed.getARGB());
    EXPECT_EQ(image.getPixelAt(10, 12).getARGB(), ViewsFrameColour(9).getARGB());
}
