// The level meter: the decibel scale, the fall and peak ballistics in timer steps, the bar,
// strip and image painting, the peak cursor and segments, and the layouts it refuses.
#include "../DisplayWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/meters/VuMeter.h"

#include <cmath>
#include <limits>
#include "tests/support/DisplayLock.h"

using DisplayTest::DisplayFixture;
using JuceKelvoraLib::VuMeter;

namespace
{
constexpr uint32_t kMeterLevelId = 4;
const juce::Colour kMeterRed(0xFFFF0000u);
const juce::Colour kMeterClear(0x00000000u);

// Frame k of a strip is filled with colour k.
juce::Colour MeterFrameColour(int k)
{
    // The channels fit a byte for k from 1 to 6: k = 1 gives (40, 170, 90) and k = 4 gives (160,
    // 80, 90). At k = 7 red would be 280 and green -10, and the casts would wrap both round.
    // Within that range no two frames share a colour, so a colour found in a snapshot tells which
    // frame was drawn.
    return juce::Colour(static_cast<juce::uint8>(40 * k), static_cast<juce::uint8>(200 - 30 * k), 90);
}

class VuMeterTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // MakeMeter's layouts bind with param="Level", so the parameter takes this name before a
        // test builds a meter.
        Param(kMeterLevelId).mName = "Level";
    }

    std::unique_ptr<VuMeter> MakeMeter(const std::string& attributes, int width = 100, int height = 20)
    {
        return Make<VuMeter>("<vumeter title=\"m\" param=\"Level\" " + attributes + "/>", &VuMeter::Create, width,
                             height);
    }
    // The bound amplitude changes and the meter hears of it.
    void Feed(VuMeter& meter, float amplitude)
    {
        // The value is stored first so that the update made by the call finds it. A test that
        // writes mValue alone changes the amplitude without spending an update.
        Param(kMeterLevelId).mValue = amplitude;
        meter.OnParamValueChanged(kMeterLevelId);
    }
    void WriteStrip(const std::string& stem, int frames, int width, int height)
    {
        // Files are numbered from 1, before the extension: stem "strip" with 4 frames gives
        // strip1.png to strip4.png. A layout then names the strip as strip.png and gives the count
        // in image-nb.
        for (int k = 1; k <= frames; ++k)
            WritePng(stem + std::to_string(k) + ".png", width, height, MeterFrameColour(k));
    }
    std::string BuildError(const std::string& attributes)
    {
        // A layout that is accepted yields "built", so a test expecting a refusal fails with
        // readable text. An exception that is not a CException passes through to the test
        // framework.
        try
        {
            MakeMeter(attributes);
        }
        catch (const CException& e)
        {
            return e.what();
        }
        return "built";
    }
    // The columns of the middle row in the colour.
    static std::vector<int> ColumnsOf(const juce::Image& image, juce::Colour colour)
    {
        // The comparison is exact, so a blended pixel at the end of a bar lands in no colour's
        // list and shows up as a missing column.
        std::vector<int> columns;
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, image.getHeight() / 2) == colour)
                columns.push_back(x);
        return columns;
    }
    static std::vector<int> RowsOf(const juce::Image& image, juce::Colour colour)
    {
        std::vector<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(image.getWidth() / 2, y) == colour)
                rows.push_back(y);
        return rows;
    }
    // The exception's text without its place.
    static std::string Message(const std::string& what) { return what.substr(0, what.rfind('(')); }
    static std::vector<int> Range(int first, int last)
    {
        // Both ends are included: Range(60, 63) holds four values. A last value below the first
        // gives an empty list.
        std::vector<int> values;
        for (int v = first; v <= last; ++v)
            values.push_back(v);
        return values;
    }
};
} // namespace

TEST_F(VuMeterTest, TheLevelIsTheAmplitudeOnTheDecibelScale)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // In decibels the finite rows are 0, -20, -30, -40, -50, -60 and -80. The scale is piecewise
    // linear between them: 0.025 per dB down to -20, then 0.02 to -30, 0.015 to -40, and flatter
    // below. A negative, infinite or NaN amplitude counts as silence.
    const std::pair<float, float> table[] = {{1.0f, 1.0f},       {0.1f, 0.5f},  {0.031622775f, 0.3f},
                                             {0.01f, 0.15f},     {0.0031622776f, 0.075f}, {0.001f, 0.05f},
                                             {0.0001f, 0.0f},    {nan, 0.0f},   {-1.0f, 0.0f},
                                             {inf, 0.0f}};
    for (const auto& [amplitude, level] : table)
    {
        // A fresh meter per row keeps one level from influencing the next, and go-back-to-zero="0"
        // switches the fall off, so the level read back is the scale's own result.
        auto meter = MakeMeter(R"(go-back-to-zero="0")");
        Feed(*meter, amplitude);
        EXPECT_NEAR(meter->GetLevel(), level, 1e-5) << amplitude;
    }

    // The value 0.25 tells the two paths apart: the decibel scale would put it at about -12 dB,
    // near 0.7, while the parameter's own mapping leaves it at 0.25.
    Param(kMeterLevelId).mMapping = MappingTools::PotardMapping(0, -1, 0.0f, 100.0f, 1.0f, 0.5f);
    auto mapped = MakeMeter(R"(go-back-to-zero="0" use-param-mapping="1")");
    Feed(*mapped, 0.25f);
    EXPECT_NEAR(mapped->GetLevel(), 0.25f, 1e-5) << "the plain value over the range";
}

TEST_F(VuMeterTest, ANonFiniteAmplitudeLeavesNoTraceInTheLevelOrThePeak)
{
    auto meter = MakeMeter(R"(show-peak="1")");
    Feed(*meter, std::numeric_limits<float>::infinity());
    Feed(*meter, std::numeric_limits<float>::quiet_NaN());
    Feed(*meter, 0.1f);
    EXPECT_TRUE(std::isfinite(meter->GetLevel()));
    // The peak must be the one of the last amplitude, 0.1 or -20 dB. An infinity kept as the peak
    // would stay above 0.5, and a NaN compares false with any number, so later maxima could not
    // replace it by comparison.
    EXPECT_NEAR(meter->GetPeakLevel(), 0.5f, 1e-5);
}

TEST_F(VuMeterTest, AMaximumFallsBackToZeroInTenUpdatesThenNothingRepaints)
{
    auto meter = MakeMeter("");
    EXPECT_TRUE(meter->isTimerRunning());
    Feed(*meter, 1.0f);
    // The change itself is the first of the ten updates, so the level already stands one step of
    // 0.1 below the maximum. The loop below therefore counts from 2.
    EXPECT_NEAR(meter->GetLevel(), 0.9f, 1e-5) << "at once";
    // Written without OnParamValueChanged, since that call would be one more update and shift the
    // count: update 4 must read 0.6 and update 10 must read 0.
    Param(kMeterLevelId).mValue = 0.0f;
    for (int update = 2; update <= 10; ++update)
    {
        meter->timerCallback();
        EXPECT_NEAR(meter->GetLevel(), 1.0f - 0.1f * static_cast<float>(update), 1e-5) << "update " << update;
    }
    meter->timerCallback();
    EXPECT_EQ(meter->GetLevel(), 0.0f);
    // The counter is read once the level is at zero, so a repaint asked by one of the five idle
    // ticks would show as a difference.
    const long changes = meter->GetChangedSteps();
    for (int tick = 0; tick < 5; ++tick)
        meter->timerCallback();
    EXPECT_FALSE(meter->isTimerRunning()) << "a meter at rest runs no timer";
    EXPECT_EQ(meter->GetChangedSteps(), changes) << "a meter at rest asks no repaint";
}

TEST_F(VuMeterTest, AMeterTicksOnlyWhileItFallsOnScreenNeedsDisplay)
{
    // Its window takes its turn on the shared display: another test's window or pointer would take its events.
    HostFakes::DisplayLock displayLock;
    // The meter is declared before both windows and so outlives them. Adding it to a window does
    // not hand over ownership; the unique_ptr keeps it throughout.
    auto meter = MakeMeter("");
    juce::Component window;
    window.setSize(40, 120);
    meter->setBounds(0, 0, 20, 100);
    window.addAndMakeVisible(*meter);
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(meter->isShowing());

    Feed(*meter, 1.0f);
    EXPECT_TRUE(meter->isTimerRunning()) << "falling";
    Param(kMeterLevelId).mValue = 0.0f;
    // Ticks are given by hand, without waiting for the message loop. Ten updates are enough for
    // the fall; the bound of 20 ends the loop even if the timer were never stopped.
    for (int tick = 0; tick < 20 && meter->isTimerRunning(); ++tick)
        meter->timerCallback();
    EXPECT_EQ(meter->GetLevel(), 0.0f);
    EXPECT_FALSE(meter->isTimerRunning()) << "at rest";

    Feed(*meter, 1.0f);
    // The fall has taken one step at this point, so the meter still has work to do when it leaves
    // the window. Leaving must stop the timer without losing the fall, which resumes on return.
    window.removeChildComponent(meter.get());
    EXPECT_FALSE(meter->isTimerRunning()) << "off screen";
    window.addAndMakeVisible(*meter);
    EXPECT_TRUE(meter->isTimerRunning()) << "back on screen while its fall is under way";
    window.removeChildComponent(meter.get());

    // A level that came while the window was not on screen falls once the window shows and
    // the meter is painted, though no child was told the window appeared.
    juce::Component hidden;
    hidden.setSize(40, 120);
    hidden.addAndMakeVisible(*meter);
    Feed(*meter, 1.0f);
    EXPECT_FALSE(meter->isTimerRunning()) << "not on screen";
    hidden.addToDesktop(0);
    hidden.setVisible(true);
    ASSERT_TRUE(meter->isShowing());
    // The snapshot paints the component tree synchronously, which gives the meter its paint call
    // without a message loop. That paint is what has to start the timer here.
    hidden.createComponentSnapshot(hidden.getLocalBounds());
    EXPECT_TRUE(meter->isTimerRunning()) << "painted on screen while falling";
    hidden.removeChildComponent(meter.get());
}

TEST_F(VuMeterTest, ThePeakHoldsTenTicksAfterTheLastMaximumThenFallsToTheLevel)
{
    // A hold of 400 at ten updates makes 40 ms an update. With go-back-to-zero="0" the level drops
    // straight to the amplitude, so the movement measured below is the peak's alone.
    auto meter = MakeMeter(R"(go-back-to-zero="0" show-peak="1" time-show-peak="400")");
    EXPECT_TRUE(meter->isTimerRunning());
    Feed(*meter, 0.1f);
    Feed(*meter, 1.0f);
    // This change is the first update after the maximum. The hold is thus this one plus the nine
    // ticks of the next loop, and the eleventh update is the first to lower the peak.
    Feed(*meter, 0.0f);
    EXPECT_EQ(meter->GetLevel(), 0.0f);
    for (int tick = 2; tick <= 10; ++tick)
    {
        meter->timerCallback();
        EXPECT_EQ(meter->GetPeakLevel(), 1.0f) << "held, update " << tick << " after the maximum";
    }
    float previous = 1.0f;
    // Ten falling updates, the length of time-to-zero, bring the peak from 1 to the level at 0.
    // The strict comparison catches a step that stalls.
    for (int tick = 11; tick <= 20; ++tick)
    {
        meter->timerCallback();
        EXPECT_LT(meter->GetPeakLevel(), previous) << "falling, update " << tick;
        previous = meter->GetPeakLevel();
    }
    EXPECT_NEAR(previous, 0.0f, 1e-5) << "at the level after time-to-zero";
}

TEST_F(VuMeterTest, WithBothFallsTheLevelStillReachesZeroInTenUpdates)
{
    // The hold is five updates here, so the peak starts to fall while the level is still falling.
    // The two falls must not disturb each other, and the peak may not drop below the level.
    auto meter = MakeMeter(R"(show-peak="1" time-show-peak="200")");
    Feed(*meter, 1.0f);
    EXPECT_EQ(meter->GetPeakLevel(), 1.0f) << "the maximum itself, before its fall";
    Param(kMeterLevelId).mValue = 0.0f;
    for (int update = 2; update <= 10; ++update)
    {
        meter->timerCallback();
        EXPECT_NEAR(meter->GetLevel(), 1.0f - 0.1f * static_cast<float>(update), 1e-5) << "update " << update;
        EXPECT_GE(meter->GetPeakLevel(), meter->GetLevel()) << "update " << update;
    }
}

// The plain mapping makes the level the parameter's value, so the pixels are exact.
TEST_F(VuMeterTest, TheBarFillsFromItsEdgeOrFromTheOppositeOneInverted)
{
    // On a length of 100, level 0.5 fills 50 columns and 0.25 fills 25 rows. A vertical bar grows
    // from the bottom, so its 25 rows are 75 to 99; inverted, they are 0 to 24. The bar itself is
    // painted in bg-color.
    const struct
    {
        const char* mAttributes;
        int mWidth;
        int mHeight;
        bool mVertical;
        float mLevel;
        std::vector<int> mFilled;
    } table[] = {
        {R"(horizontal="1")", 100, 20, false, 0.5f, Range(0, 49)},
        {R"(horizontal="1" invert="1")", 100, 20, false, 0.5f, Range(50, 99)},
        {"", 20, 100, true, 0.25f, Range(75, 99)},
        {R"(invert="1")", 20, 100, true, 0.25f, Range(0, 24)},
    };
    for (const auto& c : table)
    {
        auto meter = MakeMeter(std::string(c.mAttributes) +
                                   R"( go-back-to-zero="0" use-param-mapping="1" bg-color="FFFF0000")",
                               c.mWidth, c.mHeight);
        Feed(*meter, c.mLevel);
        const juce::Image image = Snapshot(*meter);
        EXPECT_EQ(c.mVertical ? RowsOf(image, kMeterRed) : ColumnsOf(image, kMeterRed), c.mFilled) << c.mAttributes;
        // Filled and clear pixels must add up to the whole length, so a blended edge or a stray
        // colour fails the sum.
        const std::vector<int> clear = c.mVertical ? RowsOf(image, kMeterClear) : ColumnsOf(image, kMeterClear);
        EXPECT_EQ(clear.size() + c.mFilled.size(), static_cast<size_t>(c.mVertical ? c.mHeight : c.mWidth))
            << "the rest untouched: " << c.mAttributes;
    }
}

TEST_F(VuMeterTest, AStripShowsTheFrameOfTheLevelWhole)
{
    WriteStrip("strip", 4, 100, 20);
    auto meter = MakeMeter(R"(horizontal="1" go-back-to-zero="0" use-param-mapping="1" fg-image="strip.png"
                              image-nb="4")");
    Feed(*meter, 0.6f);
    // Frames count from 1: 0.6 of 4 frames is 2.4, which falls in the third. The picture then
    // covers all 100 columns rather than being cut at column 60.
    EXPECT_EQ(meter->GetCurrentImage(), 3);
    EXPECT_EQ(ColumnsOf(Snapshot(*meter), MeterFrameColour(3)), Range(0, 99));
}

TEST_F(VuMeterTest, AnImageIsRevealedByTheLevelNotSqueezed)
{
    const juce::Colour green(0xFF00C000u);
    const juce::Colour blue(0xFF0000C0u);
    // The picture changes colour at its middle. Squeezed whole into the 50 lit columns it would
    // show green in 0 to 24 and blue in 25 to 49; revealed, it shows green alone.
    WriteSplitPng("half.png", 200, 20, 100, green, blue);
    auto meter = MakeMeter(R"(horizontal="1" go-back-to-zero="0" use-param-mapping="1" fg-image="half.png")");
    Feed(*meter, 0.5f);
    const juce::Image image = Snapshot(*meter);
    EXPECT_EQ(ColumnsOf(image, green), Range(0, 49)) << "the image's left half";
    EXPECT_TRUE(ColumnsOf(image, blue).empty()) << "no part of its right half";
}

TEST_F(VuMeterTest, TheDerivedPeakImageIsNamedAfterTheStripsLastFrame)
{
    // Frame 3 is held back at first. With no peak-image given, the name comes from the strip's
    // stem and image-nb, so the refusal must name meter3.png with its full path.
    WriteStrip("meter", 2, 10, 40);
    EXPECT_EQ(Message(BuildError(R"(fg-image="meter.png" image-nb="3")")),
              "Can't find image " + ResourceFile("meter3.png") + " for vumeter m");
    WritePng("meter3.png", 10, 40, kMeterRed);
    auto meter = MakeMeter(R"(fg-image="meter.png" image-nb="3")");
    EXPECT_EQ(meter->GetImagePath("peak-image"), ResourceFile("meter3.png"));
    EXPECT_TRUE(meter->GetPeakImages().empty()) << "one peak image, no segments";
}

TEST_F(VuMeterTest, MissingImagesAreRefusedWithTheirPaths)
{
    EXPECT_EQ(Message(BuildError(R"(fg-image="none.png" image-nb="3")")),
              "Can't find image strip none.png for vumeter m");
    EXPECT_EQ(Message(BuildError(R"(fg-image="none.png")")), "Can't find image none.png for vumeter m");
}

TEST_F(VuMeterTest, PeakSegmentsShareTheMetersLengthLessTheirOverlaps)
{
    WriteStrip("bar", 3, 10, 40);
    WriteStrip("peak", 3, 10, 10);
    {
        // The number of segments is image-nb less one, whatever the number of peak files: 2 gives
        // one segment, 3 gives two.
        auto meter = MakeMeter(R"(fg-image="bar.png" image-nb="2" peak-image="peak.png")");
        ASSERT_EQ(meter->GetPeakImages().size(), 1u);
        EXPECT_EQ(meter->GetPeakImages()[0].mOffset, 0.0f);
        EXPECT_EQ(meter->GetPeakImages()[0].mSize, 1.0f) << "one segment spans the meter";
    }
    {
        // Two pictures of 10 rows sharing 2 make a stack of 10 + 10 - 2 = 18 rows. Segment 0
        // starts at row 8, so its offset is 8/18 and its size 10/18, which ends exactly at 1.
        auto meter = MakeMeter(R"(fg-image="bar.png" image-nb="3" peak-image="peak.png" peak-image-overlap="2")");
        const auto& segments = meter->GetPeakImages();
        ASSERT_EQ(segments.size(), 2u);
        EXPECT_NEAR(segments[1].mOffset, 0.0f, 1e-6) << "the highest frame at the top";
        EXPECT_NEAR(segments[0].mOffset, 8.0f / 18.0f, 1e-6);
        EXPECT_NEAR(segments[0].mSize, 10.0f / 18.0f, 1e-6);
        EXPECT_NEAR(segments[1].mSize, 10.0f / 18.0f, 1e-6);
        EXPECT_LE(segments[0].mOffset + segments[0].mSize, 1.0f + 1e-6f) << "the lowest ends at the bottom";
    }
    {
        // An overlap of 20 leaves 10 + 10 - 20 = 0 rows, and offsets divided by that length would
        // have no meaning. The meter is still built, with no segments and a log line.
        auto meter = MakeMeter(R"(fg-image="bar.png" image-nb="3" peak-image="peak.png" peak-image-overlap="20")");
        EXPECT_TRUE(meter->GetPeakImages().empty()) << "a stack of no length";
        bool logged = false;
        for (const UiTest::SLogLine& line : Logged())
            logged = logged || (line.mCategory == "gui" && line.mText.find("vumeter m") != std::string::npos);
        EXPECT_TRUE(logged);
    }
}

TEST_F(VuMeterTest, AFrameCountTheStripCannotHoldIsRefused)
{
    // Just bar1.png exists, yet a count of 500 is refused for the count and not for a missing
    // frame.
    WriteStrip("bar", 1, 40, 40);
    for (const char* count : {"0", "500"})
        EXPECT_EQ(Message(BuildError(std::string(R"(fg-image="bar.png" horizontal="1" image-nb=")") + count + "\"")),
                  std::string("vumeter m: image-nb ") + count + " does not fit the image strip bar.png");
}

TEST_F(VuMeterTest, TimesBeyondTenMinutesAreRefusedAndNegativeOnesActAsZero)
{
    // The expected text has a parenthesis of its own. Message cuts at the last one, so "(max
    // 600000)" survives and the place after it goes.
    EXPECT_EQ(Message(BuildError(R"(time-to-zero="600001")")), "attribute time-to-zero too big: 600001 (max 600000)");
    EXPECT_EQ(Message(BuildError(R"(show-peak="1" time-show-peak="1000000000000")")),
              "attribute time-show-peak too big: 1000000000000.000000 (max 600000)");
    auto meter = MakeMeter(R"(time-to-zero="-400")");
    EXPECT_EQ(meter->GetSettings().mTimeToZeroTicks, 0);
    Feed(*meter, 1.0f);
    EXPECT_EQ(meter->GetLevel(), 0.0f) << "no fall time: gone in the same update";
}

TEST_F(VuMeterTest, ThePeakCursorSitsBelowThePeakAndWaitsForALength)
{
    const UITest::Xml element(R"(<vumeter title="m" param="Level" horizontal="1" show-peak="1" go-back-to-zero="0"
                                 use-param-mapping="1" peak-cursor-size="4"/>)");
    for (const int builtWidth : {128, 0})
    {
        // As the builder makes it: sized from the layout (0 wide under a parent not yet
        // sized), then its children loaded, then laid out at its real size.
        std::unique_ptr<VuMeter> meter(VuMeter::Create(element.Root(), "m", Shared()));
        meter->SetBgColour(kMeterRed);
        meter->setBounds(0, 0, builtWidth, 20);
        meter->UpdateAfterChildrenLoading();
        meter->setBounds(0, 0, 128, 20);
        // The peak is 0.5 of 128, column 64, and the 4 columns of cursor below it are 60 to 63.
        // The drop to 0 empties the bar while the peak is still held, so the red left in the
        // snapshot is the cursor's.
        Feed(*meter, 0.5f);
        Feed(*meter, 0.0f);
        EXPECT_EQ(ColumnsOf(Snapshot(*meter), kMeterRed), Range(60, 63)) << "built " << builtWidth << " wide";
    }
}
