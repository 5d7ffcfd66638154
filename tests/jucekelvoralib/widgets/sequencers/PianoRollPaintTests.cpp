// The piano roll's drawing, read at computed pixels of a 160 x 40 roll of 4 x 16 cells 10
// pixels square, with a note at row 1 from step 2 over 3 steps.
#include "PianoRollTestSupport.h"

namespace PianoRollTest
{

namespace
{
class PianoRollPaintTests : public Fixture
{
protected:
    std::unique_ptr<PianoRoll> MakeWithNote(const std::string& attributes = "", const std::string& roles = kValueRoles)
    {
        auto roll = MakeGrid(attributes, roles);
        // The note arrives as a reported state block once the roll exists, and covers x 20 to 49
        // and y 10 to 19.
        Report(*roll, kStateId, Grid({{1, 2, 3}}));
        return roll;
    }
    static juce::uint32 Pixel(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getARGB(); }
};
} // namespace

TEST_F(PianoRollPaintTests, GroupsLinesAndNotesHaveTheirColours)
{
    auto roll = MakeWithNote();
    const juce::Image image = Snapshot(*roll);
    // x = 30 is also where the line of step 3 falls, so this pixel shows too that notes are drawn
    // over the lines.
    EXPECT_EQ(Pixel(image, 30, 15), 0xFF202020u) << "the note's body";
    EXPECT_EQ(Pixel(image, 48, 15), 0xFF202020u) << "the note's last step";
    EXPECT_EQ(Pixel(image, 55, 15), 0xFF545454u) << "past the note";
    // The shade alternates every four steps: x = 5 is step 0, 55 is step 5, and 85 is step 8,
    // which has the first group's colour again.
    EXPECT_EQ(Pixel(image, 5, 15), 0xFF4C4C4Cu) << "the first group";
    EXPECT_EQ(Pixel(image, 55, 5), 0xFF545454u) << "the second group";
    EXPECT_EQ(Pixel(image, 85, 5), 0xFF4C4C4Cu) << "the third group";
    EXPECT_EQ(Pixel(image, 10, 5), 0xFF404040u) << "a step line";
    EXPECT_EQ(Pixel(image, 5, 10), 0xFF404040u) << "a row line";
    // 16 steps of 10 pixels end at x = 160, one past the image, so the marker is held at column
    // 159.
    EXPECT_EQ(Pixel(image, 159, 5), 0xFFFFFFFFu) << "a full track's marker at the right edge";
}

TEST_F(PianoRollPaintTests, KeyRowsOnBlackKeysAreDarker)
{
    auto roll = MakeWithNote(R"(color-key-rows="1")");
    const juce::Image image = Snapshot(*roll);
    // Rows go down in semitones from B, and the darkening works on the group's own colour: 4C
    // becomes 3F here, 54 becomes 46 in row 3.
    EXPECT_EQ(Pixel(image, 5, 15), 0xFF3F3F3Fu) << "row 1 is A sharp";
    EXPECT_EQ(Pixel(image, 5, 5), 0xFF4C4C4Cu) << "row 0 is B";
    EXPECT_EQ(Pixel(image, 55, 35), 0xFF464646u) << "row 3 is G sharp, in a light group";
}

TEST_F(PianoRollPaintTests, ThePlayheadRunsInsideItsStep)
{
    auto roll = MakeWithNote();
    ReportValue(*roll, kRunningId, 1.0f);
    // A plain playhead value spans the first to the last step: 4/15 x 15 is step 4, and half a
    // step further puts the line at x = 40 + 5 = 45.
    ReportValue(*roll, kCurrentId, 4.0f / 15.0f);
    ReportValue(*roll, kInStepId, 0.5f);
    const juce::Image image = Snapshot(*roll);
    // At y = 15 the line lies over the note, which runs to x = 49.
    for (int y : {5, 15, 35})
        EXPECT_EQ(Pixel(image, 45, y), 0xFFFF4040u) << y;
    EXPECT_EQ(Pixel(image, 46, 5), 0xFF545454u);

    ReportValue(*roll, kRunningId, 0.0f);
    EXPECT_EQ(Pixel(Snapshot(*roll), 45, 5), 0xFF545454u) << "stopped: no playhead";
}

TEST_F(PianoRollPaintTests, APolyrhythmicRowEndsAtItsTrackLength)
{
    // One float for each of the 4 rows is 16 bytes. The blocks need that size before the roll is
    // built, since it refuses others.
    for (uint32_t id : {kTrackId, kCurrentId, kInStepId})
        Data(id, 16);
    auto roll = MakeWithNote("", kValueRoles + kPolyRoles);
    ReportValue(*roll, kPolyId, 1.0f);
    Report(*roll, kTrackId, {8, 16, 16, 16});
    const juce::Image image = Snapshot(*roll);
    // Row 0 plays 8 steps, so its marker stands at 8 x 10 = 80 and the rest of the row is covered.
    EXPECT_EQ(Pixel(image, 80, 5), 0xFFFFFFFFu);
    for (int x : {81, 120, 159})
        EXPECT_EQ(Pixel(image, x, 5), 0xFF404040u) << x;
    EXPECT_EQ(Pixel(image, 125, 15), 0xFF545454u) << "row 1 plays to the end";
}

TEST_F(PianoRollPaintTests, AnInactiveRollIsCovered)
{
    auto roll = MakeWithNote("", kValueRoles + Role("OnOff", "OnOff"));
    ReportValue(*roll, kOnOffId, 0.0f);
    const juce::Image image = Snapshot(*roll);
    EXPECT_EQ(Pixel(image, 55, 5), 0xFF404040u);
    EXPECT_EQ(Pixel(image, 30, 15), 0xFF404040u);
}

TEST_F(PianoRollPaintTests, ANoteShowingZeroIsNotDrawnAndAHugeLengthStopsAtTheRow)
{
    Param(kParam1Id).mMapping = Kelvora::MappingTools::PotardMapping(1, -1, -10.0f, 10.0f, 1.0f, 0.5f);
    auto roll = MakeGrid(R"(show-param-in-step="1")");
    Report(*roll, kStateId, Grid({{1, 2, 3}, {2, 10, 1e9f}}));
    // On the scale of -10 to 10 a value of 0.5 reads as 0 and hides the note of row 1, while 1.0
    // reads as 10 and keeps that of row 2.
    Report(*roll, kParam1Id, Grid({{1, 2, 0.5f}, {2, 10, 1.0f}}));
    const juce::Image image = Snapshot(*roll);
    EXPECT_EQ(Pixel(image, 35, 15), 0xFF4C4C4Cu) << "0 on the parameter's scale";
    EXPECT_EQ(Pixel(image, 155, 28), 0xFF202020u);
    EXPECT_EQ(Pixel(image, 5, 35), 0xFF4C4C4Cu) << "the next row is untouched";
}

TEST_F(PianoRollPaintTests, TheSecondValueSetsTheOpacityOfShownNotes)
{
    auto roll = MakeGrid(R"(show-param-in-step="1" show-param1-as-note="1" show-param2-as-velocity="1" )"
                         R"(steps-color="FF000000")");
    Report(*roll, kStateId, Grid({{1, 2, 3}}));
    // The first value stays 0, which as a note name is C-2, so the note is shown.
    Report(*roll, kParam2Id, Grid({{1, 2, 0.5f}}));
    const juce::Image image = Snapshot(*roll);
    // 0.5 x 255 cut to a whole number is 127; a red of 76 blended that far to black is about 38.
    const juce::Colour expected = juce::Colour(0xFF4C4C4Cu).interpolatedWith(juce::Colours::black, 127.0f / 255.0f);
    EXPECT_NEAR(image.getPixelAt(47, 18).getRed(), expected.getRed(), 6) << "half the way to the note's colour";
}

TEST_F(PianoRollPaintTests, TheEditedNoteIsOutlinedWhereTheDragTakesIt)
{
    auto roll = MakeWithNote(R"(edited-note-color="FF00FF00")");
    Hover(*roll, {35, 15});
    roll->mouseDown(Event(*roll, {35, 15}));
    // 20 pixels are two steps, so the note from step 2 is outlined from step 4, at x = 40.
    roll->mouseDrag(Event(*roll, {55, 15}, kLeft, juce::Point<float>{35, 15}));
    const juce::Image image = Snapshot(*roll);
    EXPECT_EQ(Pixel(image, 40, 15), 0xFF00FF00u) << "the outline's left side, two steps on";
    // No mouseUp has been sent, so the grid still holds the note at step 2.
    EXPECT_EQ(Pixel(image, 30, 15), 0xFF202020u) << "the note itself moves at the release";
}
} // namespace PianoRollTest
