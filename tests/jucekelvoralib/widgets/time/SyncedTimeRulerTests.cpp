// The synced rulers: step labels, the levels that have room at a width with their grid lines,
// the division parameter, the switch between plain time and the grid, and the layouts the
// factory refuses.
#include "TimeRulerTestSupport.h"
#include "tests/support/PixelChecks.h"

#include <cmath>

// A namespace of its own: the unity batches share one anonymous namespace.
namespace SyncedRulerTests
{
using namespace RulerTest;
namespace Grid = JuceKelvoraLib::SyncedTimeGrid;
using UI::e_void_double;

// Ids of the fixture's parameters. The layouts refer to the same parameters by name, so SetUp has
// to name them "Division", "Sync" and "Other".
constexpr uint32_t kDivision = 1;
constexpr uint32_t kSync = 2;
constexpr uint32_t kOther = 3;
// Starts with a space because it is appended straight after the closing quote of another
// attribute. The colours are the ones kFgPixel and kBgPixel stand for in the snapshots.
constexpr const char* kColours = R"( fg-color="0xFFFF0000" bg-color="0xFF0000FF")";

// One factory, SyncedTimeRuler::Create, makes every ruler under test here, and the layout decides
// the class: plain attributes give a SyncedTimeRuler, a param attribute a
// SyncedTimeRulerControlled, multiple_params children a SyncableTimeRuler. Build casts to the
// class the test asks for and fails the test when the factory made another.
class SyncedRuler : public RulerFixture
{
protected:
    void SetUp() override
    {
        RulerFixture::SetUp();
        // Seven divisions, then three items that name none: the division test picks index 9, "c",
        // and expects it to count as 1/4. The parameters are set before a test builds its ruler,
        // since the layouts look them up by name.
        Param(kDivision) = {"Division", {"1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "1/4", "a", "b", "c"}};
        Param(kSync) = {"Sync", {"Off", "On"}};
        Param(kOther) = {"Other", {"A", "B"}};
    }
    SyncedTimeRuler* Synced(const std::string& element, int width, int height)
    {
        return Build<SyncedTimeRuler>(element, width, height, &SyncedTimeRuler::Create);
    }
    // The parameter at the index, told to the ruler.
    void SetIndex(uint32_t id, int index)
    {
        // The value is the middle of the item's equal share of 0 to 1, so float rounding cannot
        // tip it into a neighbour: index 6 of 10 items gives 6.5 / 10 = 0.65. The ruler must
        // already be built, as the cast's result is used unchecked.
        DisplayTest::SDisplayParam& param = Param(id);
        param.mValue = (static_cast<float>(index) + 0.5f) / static_cast<float>(param.mItems.size());
        dynamic_cast<UI::IViewControlled*>(mRuler.get())->OnParamValueChanged(id);
    }
};

TEST(SyncedTimeGridLabels, StepsReadAsBarBeatAndSubBeat)
{
    // A beat is a quarter of the bar, and the third number counts sixteenths, or triplets in the
    // divisions by three. With 32 steps a bar, step 10 is beat 1 (8 steps) plus 2 steps, one
    // sixteenth, so "1.2.2"; step 11 falls between two sixteenths and gets no text. The last case
    // needs more than 32 bits: 1e15 / 16 + 1 = 62500000000001.
    const struct
    {
        int mStepsPerBar;
        double mStep;
        const char* mText;
    } cases[] = {
        {16, 0, "1"},     {16, 5, "1.2.2"}, {16, 20, "2.2"},  {32, 10, "1.2.2"}, {32, 11, ""},   {32, 8, "1.2"},
        {24, 8, "1.2.2"}, {24, 7, ""},      {12, 4, "1.2.2"}, {8, 2, "1.2"},     {8, 3, ""},     {6, 3, ""},
        {6, 12, "3"},     {4, 5, "2.2"},    {5, 1, ""},       {16, 1e15, "62500000000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Grid::LabelOf(c.mStepsPerBar, c.mStep).View(), c.mText) << c.mStepsPerBar << " " << c.mStep;
}

TEST_F(SyncedRuler, OddStepsOfABeatStayEmptyEvenWithTheFinestLabelsOn)
{
    for (const int division : {24, 32})
    {
        // The length equals the resolution, so the ruler is a single bar. At 8000 pixels a step is
        // 250 or 333 pixels wide, which leaves room for the finest label level.
        SyncedTimeRuler* ruler = Synced(R"(<syncedtimeruler ruler_height="20" fontsize="8" length=")" +
                                            std::to_string(division) + R"(" resolution=")" +
                                            std::to_string(division) + "\"" + kColours + "/>",
                                        8000, 20);
        ASSERT_NE(ruler, nullptr);
        ASSERT_TRUE(ruler->GetLabelLevels()[4]) << division;
        const SyncedMarks marks = SyncedMarksOf(*ruler);
        // Each step reports a label, an empty one too, so the index into mLabels is the step
        // number. The end of the range is not a step: 24 steps give 24 labels.
        ASSERT_EQ(marks.mLabels.size(), static_cast<size_t>(division)) << division;
        const double stepWidth = 8000.0 / division;
        // Positions are truncated to whole pixels: with 24 steps, step 5 lies at 1666.67 and is
        // expected at 1666.
        for (int i = 1; i < division; i += 2)
            EXPECT_EQ(marks.mLabels[static_cast<size_t>(i)], (SLabel{static_cast<int>(i * stepWidth), ""})) << i;
        EXPECT_EQ(marks.mLabels[2].mText, "1.1.2") << division;
    }
}

TEST_F(SyncedRuler, OnlyTheLevelsThatHaveRoomAreLabelledAndTicked)
{
    // 64 steps at 16 a bar are 4 bars and 16 beats, so on 800 pixels a bar is 200 wide, a beat 50
    // and a sixteenth 12.5.
    SyncedTimeRuler* ruler =
        Synced(std::string(R"(<syncedtimeruler ruler_height="20" fontsize="14" length="64" resolution="16")") +
                   kColours + "/>",
               800, 60);
    ASSERT_NE(ruler, nullptr);
    // Bars need 4 hA <= 680, beats 16 hA <= 240.
    ASSERT_GT(ruler->GetBarBeatWidth(), 15);
    // The font's width varies between machines, so these bounds make sure the expected levels
    // follow from it: 4 labels of at most 170 pixels fit in 680, while 16 labels of 16 pixels or
    // more need at least 256 and miss the 240.
    ASSERT_LE(ruler->GetBarBeatWidth(), 170);
    EXPECT_EQ(ruler->GetLabelLevels(), (Grid::SLevels{true, false, false, false, false}));
    EXPECT_EQ(ruler->GetTickLevels(), (Grid::SLevels{true, true, false, false, false}));
    const SyncedMarks marks = SyncedMarksOf(*ruler);
    EXPECT_EQ(marks.mLabels, (std::vector<SLabel>{{0, "1"}, {200, "2"}, {400, "3"}, {600, "4"}}));
    std::vector<std::pair<int, int>> beats;
    for (int beat = 0; beat < 16; ++beat)
        beats.emplace_back(50 * beat, beat % 4 == 0 ? 0 : 1);
    EXPECT_EQ(marks.mTicks, beats) << "beat ticks, no sixteenths";

    // Row 2 lies in the 20 pixel band and row 40 in the grid below it, where the background is
    // transparent and a line's alpha can be read directly: 127 is half of 255, 102 is 40 percent.
    // Column 62 is where step 5, at 62.5, would be drawn.
    const juce::Image shot = Snapshot(*ruler);
    EXPECT_EQ(shot.getPixelAt(200, 2).getARGB(), kFgPixel) << "a bar's tick";
    EXPECT_NEAR(shot.getPixelAt(200, 40).getAlpha(), 127, 1) << "a bar's grid line";
    EXPECT_NEAR(shot.getPixelAt(50, 40).getAlpha(), 102, 1) << "a beat's grid line";
    EXPECT_NEAR(shot.getPixelAt(50, 40).getRed(), 255, 2);
    EXPECT_EQ(shot.getPixelAt(62, 40).getAlpha(), 0) << "no sixteenth's grid line";
    EXPECT_EQ(shot.getPixelAt(62, 2).getARGB(), kBgPixel) << "no sixteenth's tick";
}

TEST_F(SyncedRuler, WithoutRoomForBarNumbersEveryFourthBarKeepsItsNumber)
{
    // 48 steps at 4 a bar are 12 bars of 16.67 pixels. Every fourth one starts at 0, 66.67 and
    // 133.33, truncated to 0, 66 and 133.
    SyncedTimeRuler* ruler =
        Synced(std::string(R"(<syncedtimeruler ruler_height="20" fontsize="14" length="48" resolution="4")") +
                   kColours + "/>",
               200, 20);
    ASSERT_NE(ruler, nullptr);
    ASSERT_GT(ruler->GetBarBeatWidth() * 12, 170) << "twelve bar numbers do not fit in 0.85 of 200";
    EXPECT_FALSE(ruler->GetLabelLevels()[0]);
    EXPECT_EQ(SyncedMarksOf(*ruler).mLabels, (std::vector<SLabel>{{0, "1"}, {66, "5"}, {133, "9"}}));
}

TEST_F(SyncedRuler, TheDivisionParameterSetsTheStepsAndTheMaximumZoom)
{
    // With a division parameter the length counts 1/32 notes, whatever the division: 64 of them
    // are 2 bars. The maximum time is those 2 bars in steps of the current division, so 1/4 gives
    // 2 * 4 = 8 and 1/16 gives 2 * 16 = 32.
    SyncedTimeRulerControlled* ruler = Build<SyncedTimeRulerControlled>(
        R"(<syncedtimeruler param="Division" ruler_height="20" length="64" max-synced-zoom="8"/>)", 400, 20,
        &SyncedTimeRuler::Create);
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->GetStepsPerBar(), 32);
    EXPECT_FLOAT_EQ(ruler->GetMaxTime(), 64.0f) << "64 steps of 1/32";
    EXPECT_EQ(ruler->GetMaxZoom(), 8) << "the layout's maximum, at first";
    const struct
    {
        int mIndex;
        int mStepsPerBar;
        float mMaxTime;
    } cases[] = {{6, 4, 8.0f}, {2, 16, 32.0f}, {9, 4, 8.0f}, {0, 32, 64.0f}};
    // Index 0 comes last on purpose: it restores the division the ruler started with, yet the
    // maximum zoom is now 32 and no longer the layout's 8, because a parameter change replaces it.
    for (const auto& c : cases)
    {
        SetIndex(kDivision, c.mIndex);
        EXPECT_EQ(ruler->GetStepsPerBar(), c.mStepsPerBar) << c.mIndex;
        EXPECT_FLOAT_EQ(ruler->GetMaxTime(), c.mMaxTime) << c.mIndex;
        EXPECT_EQ(ruler->GetMaxZoom(), 32) << c.mIndex;
    }
    SetIndex(kDivision, 6);
    EXPECT_EQ(ruler->GetTickLevels(), Grid::TickLevels(4, 8.0, 400.0)) << "the levels follow the division";
}

TEST_F(SyncedRuler, TheSwitchTurnsPlainTimeIntoTheGrid)
{
    const std::string attributes = std::string(R"(ruler_height="20" fontsize="12")") + kColours;
    TimeRuler* plain = Build("<timeruler max_time=\"64\" " + attributes + "/>", 400, 40);
    ASSERT_NE(plain, nullptr);
    // Taken before the next Build, which destroys this ruler and leaves the pointer dangling; only
    // the image outlives it.
    const juce::Image plainShot = Snapshot(*plain);

    SyncableTimeRuler* ruler = Build<SyncableTimeRuler>(
        "<syncedtimeruler length=\"64\" resolution=\"16\" " + attributes +
            "><multiple_params param=\"Sync\"/><multiple_params param=\"Other\"/></syncedtimeruler>",
        400, 40, &SyncedTimeRuler::Create);
    ASSERT_NE(ruler, nullptr);
    EXPECT_FALSE(ruler->IsSynced());
    EXPECT_TRUE(PixelChecks::SamePixels(Snapshot(*ruler), plainShot)) << "index 0: the plain ruler of the length";

    // Index 1 is also the value that turns the grid on, so a ruler listening to the wrong
    // parameter would show it here.
    SetIndex(kOther, 1);
    EXPECT_FALSE(ruler->IsSynced()) << "only the first parameter switches";
    SetIndex(kSync, 1);
    ASSERT_TRUE(ruler->IsSynced());
    const juce::Image grid = Snapshot(*ruler);
    EXPECT_FALSE(PixelChecks::SamePixels(grid, plainShot));
    EXPECT_NEAR(grid.getPixelAt(100, 30).getAlpha(), 127, 1) << "the second bar's grid line";

    // An editor opened with the switch on shows the grid at once.
    SyncableTimeRuler* reopened = Build<SyncableTimeRuler>(
        "<syncedtimeruler length=\"64\" resolution=\"16\" " + attributes +
            "><multiple_params param=\"Sync\"/><multiple_params param=\"Other\"/></syncedtimeruler>",
        400, 40, &SyncedTimeRuler::Create);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->IsSynced());
}

TEST_F(SyncedRuler, AHugeStepCountDrawsAtMostOneTickPerColumn)
{
    SyncedTimeRuler* ruler =
        Synced(std::string(R"(<syncedtimeruler ruler_height="20" length="64" resolution="16")") + kColours + "/>",
               400, 40);
    ASSERT_NE(ruler, nullptr);
    // 1e12 steps on about 400 pixels: a paint that visited every step would practically never end.
    CallSlot<e_void_double>(*ruler, "SetMaxValue", 1e12);
    // One pixel wider than Build made it, because JUCE calls resized only when the size really
    // changes.
    ruler->setBounds(0, 0, 401, 40);
    juce::Image image(juce::Image::ARGB, 401, 40, true);
    TickCountingContext context(image);
    {
        juce::Graphics graphics(context);
        ruler->paintEntireComponent(graphics, false);
    }
    // Keeps the limit below from passing on a paint that drew hardly any ticks.
    EXPECT_GT(context.mTicksPerColumn.size(), 10u);
    // A tick and its grid line are the two rectangles of one step.
    EXPECT_LE(context.MostInOneColumn(), 2);
}

TEST_F(SyncedRuler, TheLayoutsMistakesAreNamed)
{
    // BuildError hands the element to the factory as written, without the position and size Build
    // inserts. Each element has one mistake. The one with multiple_params shows that a switchable
    // ruler needs its resolution too, though it starts as plain time.
    const struct
    {
        const char* mElement;
        const char* mError;
    } cases[] = {
        {R"(<syncedtimeruler length="64" resolution="16"/>)", "Time Ruler - undefined ruler height"},
        {R"(<syncedtimeruler ruler_height="20" resolution="16"/>)", "Synced Time Ruler - undefined length"},
        {R"(<syncedtimeruler ruler_height="20" length="64"/>)", "Synced Time Ruler - undefined resolution"},
        {R"(<syncedtimeruler ruler_height="20" length="64" resolution="2"/>)",
         "Synced Time Ruler - invalid resolution 2"},
        {R"(<syncedtimeruler ruler_height="20" length="64" resolution="20"/>)",
         "Synced Time Ruler - invalid resolution 20"},
        {R"(<syncedtimeruler ruler_height="20" length="64"><multiple_params param="Sync"/></syncedtimeruler>)",
         "Synced Time Ruler - undefined resolution"},
        {R"(<syncedtimeruler ruler_height="20" length="64" resolution="8" max-synced-zoom="many"/>)",
         "Synced Time Ruler - invalid max-synced-zoom many"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildError(c.mElement, &SyncedTimeRuler::Create), c.mError) << c.mElement;
}
} // namespace SyncedRulerTests
