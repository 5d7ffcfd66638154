// The piano roll's mouse editing: the mode and cursor a hover picks, what a release does to
// the grids for each mode, value drags, the track-length drag and a roll with no area.
#include "PianoRollTestSupport.h"

#include "UiTestSupport.h"

#include <cmath>

namespace PianoRollTest
{

namespace
{
using Point = juce::Point<float>;

class PianoRollMouseTests : public Fixture
{
protected:
    std::unique_ptr<PianoRoll> MakeEditable(const std::string& extra = "", const std::string& roles = kValueRoles)
    {
        // The two defaults differ from each other and from 0, so a cell shows which default was
        // written to it, or that none was.
        return MakeGrid(R"(param1-default-val="0.25" param2-default-val="0.75" )" + extra, roles);
    }
};

// One expected cell in the grid of one parameter, for the cells that an edit should fill with a
// default or leave alone.
struct SCellCheck
{
    uint32_t mId;
    int mRow, mStep;
    float mValue;
};
} // namespace

TEST_F(PianoRollMouseTests, EachEditLeavesTheGridsAsAUserExpects)
{
    // A step and a row are each 10 pixels, so {55, 5} is row 0, step 5. The note {0, 3, 4} covers
    // steps 3 to 6, x from 30 to 70: a press at 31 takes its start, at 68 its end and at 45 its
    // body. Dragging the start from 31 to 51 is two steps and leaves {0, 5, 2}; dragging it five
    // steps stops at length 1. A body drag from 45 to 155 is 11 steps, and 3 + 11 is limited to 12
    // so that four steps still fit in 16.
    const struct
    {
        const char* mWhat;
        std::string mAttributes;
        std::vector<SCellValue> mNotes;
        Point mFrom;
        // The points of the drag after the press; an empty path is a plain click.
        std::vector<Point> mPath;
        int mMods;
        std::vector<SCellValue> mNotesAfter;
        // Steps that a note gives up go back to the defaults, while steps it keeps hold their
        // value. In the start resize by 2, step 4 reads 0.25 and step 5 is still 0.
        std::vector<SCellCheck> mValuesAfter;
    } cases[] = {
        {"click on an empty cell", "", {}, {55, 5}, {}, kLeft, {{0, 5, 1}}, {{kParam1Id, 0, 5, 0.25f}, {kParam2Id, 0, 5, 0.75f}}},
        {"end resized past the row's end", "", {{0, 3, 4}}, {68, 5}, {{175, 5}}, kLeft, {{0, 3, 4}}, {}},
        {"start resized right by 2", "", {{0, 3, 4}}, {31, 5}, {{51, 5}}, kLeft, {{0, 5, 2}},
         {{kParam1Id, 0, 3, 0.25f}, {kParam1Id, 0, 4, 0.25f}, {kParam2Id, 0, 4, 0.75f}, {kParam1Id, 0, 5, 0.0f}}},
        {"start resized right by 5", "", {{0, 3, 4}}, {31, 5}, {{81, 5}}, kLeft, {{0, 6, 1}}, {}},
        {"start resized left by 2", "", {{0, 3, 4}}, {31, 5}, {{11, 5}}, kLeft, {{0, 1, 6}}, {{kParam1Id, 0, 3, 0.25f}}},
        {"end resized left by 1", "", {{0, 3, 4}}, {68, 5}, {{55, 5}}, kLeft, {{0, 3, 3}}, {{kParam1Id, 0, 4, 0.25f}}},
        {"moved one step right", "", {{0, 3, 4}}, {45, 5}, {{55, 5}}, kLeft, {{0, 4, 4}}, {}},
        {"copied one step right", "", {{0, 3, 4}}, {45, 5}, {{55, 5}}, kLeft | kAlt, {{0, 3, 4}, {0, 4, 4}}, {}},
        {"moved onto row 2", "", {{0, 3, 4}, {2, 2, 3}, {2, 5, 1}}, {45, 5}, {{45, 25}}, kLeft, {{2, 3, 4}}, {}},
        {"moved above row 0", "", {{0, 3, 4}}, {45, 5}, {{45, -15}}, kLeft, {{0, 3, 4}}, {}},
        {"moved past the row's end", "", {{0, 3, 4}}, {45, 5}, {{155, 5}}, kLeft, {{0, 12, 4}}, {}},
        {"removed with the right button", "", {{0, 3, 4}}, {45, 5}, {}, kRight, {}, {{kParam1Id, 0, 3, 0.25f}}},
        {"right drag without step editing", R"(enable-step-edit="0")", {{0, 3, 4}}, {55, 5}, {{45, 5}}, kRight,
         {{0, 3, 4}}, {{kParam1Id, 0, 3, 0.25f}, {kParam2Id, 0, 3, 0.75f}}},
        {"click without step editing", R"(enable-step-edit="0")", {}, {55, 5}, {}, kLeft, {}, {}},
    };
    for (const auto& each : cases)
    {
        auto roll = MakeEditable(each.mAttributes);
        Report(*roll, kStateId, Grid(each.mNotes));
        // Both value grids start at 0, which is neither default, so a default that the edit wrote
        // stands out.
        Report(*roll, kParam1Id, Grid({}, 0.0f));
        Report(*roll, kParam2Id, Grid({}, 0.0f));
        Gesture(*roll, each.mFrom, each.mPath, each.mMods);
        // Compares the whole grid, so a note left behind or written to a wrong cell fails as well.
        // This is how the move onto row 2 shows that both notes it overlaps are gone.
        EXPECT_EQ(Floats(kStateId), Grid(each.mNotesAfter)) << each.mWhat;
        for (const SCellCheck& check : each.mValuesAfter)
            EXPECT_FLOAT_EQ(Cell(Floats(check.mId), check.mRow, check.mStep), check.mValue)
                << each.mWhat << " " << check.mId << " " << check.mStep;
        // The release has to end the edit, or the next move of the mouse would carry it on.
        EXPECT_EQ(roll->GetMode(), PianoRoll::kModeNone) << each.mWhat;
    }
}

TEST_F(PianoRollMouseTests, APressInsideANoteEditsThatNote)
{
    auto roll = MakeEditable();
    Report(*roll, kStateId, Grid({{0, 3, 4}}));
    // x = 55 is step 5, inside the note but not its first step. The edited cell is the note's
    // start at step 3, and a click without a drag changes nothing.
    Gesture(*roll, {55, 5}, {});
    EXPECT_EQ(roll->GetEditedCell(), (PianoRoll::SCell{0, 3}));
    EXPECT_FLOAT_EQ(roll->GetCurrentLength(), 4.0f);
    EXPECT_EQ(Floats(kStateId), Grid({{0, 3, 4}}));

    auto forgetting = MakeEditable(R"(show-selected-step="0")");
    Report(*forgetting, kStateId, Grid({{0, 3, 4}}));
    Gesture(*forgetting, {55, 5}, {});
    // With show-selected-step off the edited cell falls back to the empty default after the
    // release.
    EXPECT_EQ(forgetting->GetEditedCell(), PianoRoll::SCell{});
}

TEST_F(PianoRollMouseTests, AValueDragFollowsTheSensitivityOverTheWholeNote)
{
    // The drag rises 50 pixels in all and adds 0.2, which is 0.004 for a pixel. 0.5 becomes 0.7,
    // and 0.9 stops at the upper limit of 1.
    for (const auto& [start, expected] : {std::pair{0.5f, 0.7f}, std::pair{0.9f, 1.0f}, std::pair{0.1f, 0.3f}})
    {
        auto roll = MakeEditable();
        Report(*roll, kStateId, Grid({{0, 3, 4}}));
        Report(*roll, kParam1Id, Grid({{0, 3, start}}));
        // y = 1 is the top edge of the note, where a press edits a value; y = 5 would move the
        // note. The change follows the whole distance from the press, with the stop at -20 on the
        // way adding nothing extra.
        Gesture(*roll, {45, 1}, {{45, -20}, {45, -49}});
        // The start value was given to step 3 alone, yet all four steps of the note end up with
        // the result, and step 7 beyond it stays at 0.
        for (int step = 3; step < 7; ++step)
            EXPECT_NEAR(Cell(Floats(kParam1Id), 0, step), expected, 1e-5f) << start << " " << step;
        EXPECT_FLOAT_EQ(Cell(Floats(kParam1Id), 0, 7), 0.0f);
        EXPECT_EQ(Floats(kStateId), Grid({{0, 3, 4}})) << "a value drag moves no note";
    }

    auto down = MakeEditable();
    Report(*down, kStateId, Grid({{0, 3, 4}}));
    Report(*down, kParam2Id, Grid({{0, 3, 0.1f}}));
    // Replaces the source of the modifier keys, as the test has no keyboard; with shift the drag
    // edits the second value. 50 pixels down would give 0.1 - 0.2, which stops at 0.
    down->mModifiers = [] { return juce::ModifierKeys(juce::ModifierKeys::shiftModifier); };
    Gesture(*down, {45, 1}, {{45, 51}});
    EXPECT_FLOAT_EQ(Cell(Floats(kParam2Id), 0, 5), 0.0f) << "the second value, limited at 0";
}

TEST_F(PianoRollMouseTests, UnderADecimalCommaTheSensitivityStillCounts)
{
    // The locale is switched before the roll is built, because the attribute is read during the
    // build. A reader that expected a comma would stop at the point and take 0.004 as 0, and the
    // drag would leave 0.5.
    UiTest::ScopedCommaLocale comma(mDir.Path());
    auto roll = MakeEditable(R"(param1-sensitivity="0.004")");
    Report(*roll, kStateId, Grid({{0, 3, 4}}));
    Report(*roll, kParam1Id, Grid({{0, 3, 0.5f}}));
    Gesture(*roll, {45, 1}, {{45, -49}});
    EXPECT_NEAR(Cell(Floats(kParam1Id), 0, 3), 0.7f, 1e-5f);
}

TEST_F(PianoRollMouseTests, HoverPicksTheModeAndShowsItsCursor)
{
    using Cursor = juce::MouseCursor;
    const auto shift = [] { return juce::ModifierKeys(juce::ModifierKeys::shiftModifier); };
    const auto none = [] { return juce::ModifierKeys(); };
    const std::string track = Role("Track", "TrackLength");
    // The note spans x from 30 to 70, with its edges at 31 and 68, its top at y = 1 and its body
    // at y = 5. x = 105 is an empty step, and 158 lies at the track's end, 16 steps of 10 pixels.
    // Without step editing the body edits the first value instead of moving the note. A roll that
    // has only the second value needs shift to reach it and otherwise moves.
    const struct
    {
        std::string mAttributes;
        std::string mRoles;
        Point mAt;
        bool mShift;
        int32_t mMode;
        Cursor::StandardCursorType mCursor;
    } cases[] = {
        {"", kValueRoles + track, {31, 5}, false, PianoRoll::kModeResizeStart, Cursor::LeftEdgeResizeCursor},
        {"", kValueRoles + track, {68, 5}, false, PianoRoll::kModeResizeEnd, Cursor::RightEdgeResizeCursor},
        {"", kValueRoles + track, {50, 1}, false, PianoRoll::kModeParam1, Cursor::UpDownResizeCursor},
        {"", kValueRoles + track, {50, 1}, true, PianoRoll::kModeParam2, Cursor::UpDownResizeCursor},
        {"", kValueRoles + track, {50, 5}, false, PianoRoll::kModeMove, Cursor::UpDownLeftRightResizeCursor},
        {"", kValueRoles + track, {105, 5}, false, PianoRoll::kModeNone, Cursor::NormalCursor},
        {"", kValueRoles + track, {158, 5}, false, PianoRoll::kModeTrackLength, Cursor::LeftRightResizeCursor},
        {R"(enable-step-edit="0")", kValueRoles + track, {158, 5}, false, PianoRoll::kModeTrackLength,
         Cursor::LeftRightResizeCursor},
        {R"(enable-step-edit="0")", kValueRoles + track, {50, 5}, false, PianoRoll::kModeParam1,
         Cursor::UpDownResizeCursor},
        {R"(enable-step-edit="0")", "", {50, 5}, false, PianoRoll::kModeNone, Cursor::NormalCursor},
        {"", Role("Param2", "SequencerParam2State"), {50, 1}, false, PianoRoll::kModeMove,
         Cursor::UpDownLeftRightResizeCursor},
        {"", Role("Param2", "SequencerParam2State"), {50, 1}, true, PianoRoll::kModeParam2, Cursor::UpDownResizeCursor},
        {"", "", {50, 1}, false, PianoRoll::kModeMove, Cursor::UpDownLeftRightResizeCursor},
    };
    // The track data must exist before the rolls are made; a length of 16 puts the track's end at
    // the right edge.
    Data(kTrackId, 16);
    for (const auto& each : cases)
    {
        auto roll = MakeGrid(each.mAttributes, each.mRoles);
        Report(*roll, kStateId, Grid({{0, 3, 4}}));
        // The two lambdas have different types, so one is made a std::function to give the
        // conditional a common type. It is set before the hover, which reads the keys to pick the
        // mode.
        roll->mModifiers = each.mShift ? std::function<juce::ModifierKeys()>(shift) : none;
        Hover(*roll, each.mAt);
        EXPECT_EQ(roll->GetMode(), each.mMode) << each.mAttributes << each.mRoles << " x " << each.mAt.x;
        EXPECT_TRUE(roll->getMouseCursor() == Cursor(each.mCursor)) << each.mAt.x;
    }
}

TEST_F(PianoRollMouseTests, EnteringAnotherNotePublishesTheEditedCellOnce)
{
    auto roll = MakeEditable();
    Report(*roll, kStateId, Grid({{0, 3, 4}, {2, 8, 1}}));
    SignalRecorder signals(*roll);
    Hover(*roll, {50, 5});
    Hover(*roll, {52, 5});
    Hover(*roll, {85, 25});
    // The first two hovers are in one note, so they publish once; the third enters the note at row
    // 2, step 8. Both texts name the cell [0,0] because a hover does not change the edited cell.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"Info [0,0]", "NoteOn 0", "Info [0,0]", "NoteOn 0"}))
        << "the edited cell, once per note entered";
}

TEST_F(PianoRollMouseTests, TheTrackLengthDragMovesEveryRowWithoutPolyrhythm)
{
    Data(kTrackId, 16);
    auto roll = MakeGrid("", Role("Track", "TrackLength"));
    // The drag ends at x = 80, which is 80 / 10 = 8 steps. It is made in row 0, but without
    // polyrhythm all four rows take the new length.
    Gesture(*roll, {158, 5}, {{80, 5}});
    EXPECT_EQ(roll->GetTrackLengths(), std::vector<float>(4, 8.0f));
    EXPECT_EQ(Floats(kTrackId), std::vector<float>(4, 8.0f));
    EXPECT_TRUE(LoggedUnderGui("debug", "[PianoRoll Row 0]: Moving Track Length to 8"));

    // Rows 0 to 3 and lengths 0 to 16 are accepted, both ends included. A refused call returns
    // false and changes nothing.
    EXPECT_FALSE(roll->SetTrackLength(4, 3));
    EXPECT_FALSE(roll->SetTrackLength(0, 17));
    EXPECT_FALSE(roll->SetTrackLength(-1, 3));
    EXPECT_TRUE(roll->SetTrackLength(3, 16));
    EXPECT_TRUE(roll->SetTrackLength(3, 0));
    EXPECT_EQ(roll->GetTrackLengths(), std::vector<float>(4, 0.0f));
}

TEST_F(PianoRollMouseTests, WithPolyrhythmTheDragMovesOnlyItsRow)
{
    for (uint32_t id : {kTrackId, kCurrentId, kInStepId})
        Data(id, 16);
    auto roll = MakeGrid("", kPolyRoles);
    // Having the roles is not enough: polyrhythm starts when its own parameter reports 1.
    ReportValue(*roll, kPolyId, 1.0f);
    // y = 25 is row 2 and x = 120 is step 12, so that row alone becomes 12.
    Gesture(*roll, {158, 25}, {{120, 25}});
    EXPECT_EQ(roll->GetTrackLengths(), (std::vector<float>{16, 16, 12, 16}));
}

TEST_F(PianoRollMouseTests, ARollWithNoAreaIgnoresTheMouse)
{
    auto roll = MakeEditable();
    // With no width a step has no pixels, so no position can be turned into a cell. The press must
    // be dropped before any such division, and nothing may be written.
    roll->setBounds(0, 0, 0, 40);
    Gesture(*roll, {5, 5}, {{25, 5}});
    EXPECT_EQ(roll->GetEditedCell(), PianoRoll::SCell{});
    EXPECT_EQ(TakeDataWrites(kStateId), 0u);
    // The same with no height, where the rows have no pixels.
    roll->setBounds(0, 0, 160, 0);
    Gesture(*roll, {5, 5}, {{25, 5}});
    EXPECT_EQ(roll->GetEditedCell(), PianoRoll::SCell{});
    EXPECT_EQ(Floats(kStateId), Grid({}));
}
} // namespace PianoRollTest
