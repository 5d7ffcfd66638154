// The piano roll's layout checks, how it follows its parameters, what it publishes of the
// edited note, its slots and the blocks it writes back.
#include "PianoRollTestSupport.h"

#include "tests/support/RepaintCounter.h"

#include <functional>

namespace PianoRollTest
{
using UITest::MessageOf;
using UITest::ThrownText;

namespace
{
class PianoRollTests : public Fixture
{
protected:
    // kType must be the slot's exact type, or the cast throws. The assertion on a missing name
    // leaves this helper but not the test that called it.
    template <UI::FunctionType kType, class... Args>
    void CallSlot(PianoRoll& roll, const std::string& name, Args... args)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(roll.GetSlot(name, entry)) << name;
        boost::any_cast<UI::SlotOf<kType>>(entry.object)(args...);
    }
    // Sends no hover first, so the press has to find its cell by itself.
    void Click(PianoRoll& roll, juce::Point<float> at, int mods = kLeft)
    {
        roll.mouseDown(Event(roll, at, mods));
        roll.mouseUp(Event(roll, at, mods));
    }
};
} // namespace

TEST_F(PianoRollTests, ALayoutItCannotShowIsRefusedWithItsText)
{
    const std::string grid = R"(rows-count="4" steps-count="16")";
    // Each case pairs one broken layout with the exact text of its exception. Sizes follow from 4
    // rows by 16 steps: a grid is 4 x 16 floats of 4 bytes, 256 in all, and a per-row block is 4
    // floats, 16 bytes. The first case leaves out just the state role, yet its text names all four
    // mandatory ones.
    const struct
    {
        std::string mAttributes;
        std::string mRoles;
        // Runs after the blocks have been given their right sizes, so it holds just the one
        // deviation of its case.
        std::function<void()> mSetUp;
        std::string mText;
    } cases[] = {
        {grid, Role("Running", "IsRunning") + Role("Current", "PositionPointerCurrentStep") +
                   Role("InStep", "PositionPointerInStep") + kValueRoles,
         [] {},
         "Piano Roll : unable to find mandatory parameter(s) : IsRunning, PositionPointerCurrentStep, "
         "PositionPointerInStep, SequencerState"},
        {grid, kRequiredRoles, [&] { Data(kStateId, 255); }, "Piano Roll : Parameter SequencerState expected size is 256"},
        {grid, kRequiredRoles + kValueRoles, [&] { Data(kParam1Id, 200); },
         "Piano Roll : Parameter SequencerParam1State expected size is 256"},
        {grid, kRequiredRoles + Role("Poly", "SequencerPolyrhythm"), [] {},
         "Piano Roll Polyrhythm : Parameter TrackLength mandatory"},
        {grid, kRequiredRoles + kPolyRoles, [&] { Data(kTrackId, 8); },
         "Piano Roll : Parameter TrackLength expected size is 16"},
        {grid, kRequiredRoles + kPolyRoles, [&] { Data(kCurrentId, 4); },
         "Piano Roll : Parameter PositionPointerCurrentStep expected size is 16"},
        {grid, kRequiredRoles + kPolyRoles, [&] { Param(kInStepId).mIsData = false; },
         "Piano Roll : Parameter PositionPointerInStep expected size is 16"},
        {R"(rows-count="300" steps-count="16")", kRequiredRoles, [] {},
         "roll: attribute rows-count too big: 300 (max 128)"},
        {R"(rows-count="4" steps-count="0")", kRequiredRoles, [] {}, "roll: attribute steps-count too small: 0 (min 1)"},
        {R"(rows-count="4" steps-count="257")", kRequiredRoles, [] {},
         "roll: attribute steps-count too big: 257 (max 256)"},
        // 65536 x 65536 x 4 is 0 in 32 bits: the count is refused before any size is computed.
        {R"(rows-count="65536" steps-count="65536")", kRequiredRoles, [&] { Data(kStateId, 0); },
         "roll: attribute rows-count too big: 65536 (max 128)"},
        {grid, kRequiredRoles + Role("OnOff", "Power"), [] {}, "roll : unsupported parameter Power"},
    };
    for (const auto& each : cases)
    {
        // Restored for every case, because the parameters outlive each roll. Data also turns a
        // parameter back into a data one after the case that clears mIsData.
        for (uint32_t id : {kStateId, kParam1Id, kParam2Id})
            Data(id, 256);
        for (uint32_t id : {kTrackId, kCurrentId, kInStepId})
            Data(id, 16);
        each.mSetUp();
        // The layout is printed on a failure, since the loop alone would not tell which case it
        // was.
        EXPECT_EQ(MessageOf(ThrownText<CException>([&] { Make(each.mAttributes, each.mRoles); })), each.mText)
            << each.mAttributes << each.mRoles;
    }
}

TEST_F(PianoRollTests, TheGridTakesTheLayoutsSizeAndStartsEmpty)
{
    // Three rows need 3 x 4 = 12 bytes, where the other tests have 16 for four rows.
    for (uint32_t id : {kTrackId, kCurrentId, kInStepId})
        Data(id, 12);
    auto roll = MakeGrid(R"(param1-default-val="0.25")", kValueRoles + kPolyRoles + Role("OnOff", "OnOff"), 3, 5);
    EXPECT_EQ(roll->GetRowCount(), 3u);
    EXPECT_EQ(roll->GetStepCount(), 5u);
    EXPECT_EQ(roll->GetNotes().mValues, std::vector<float>(15, 0.0f));
    EXPECT_EQ(roll->GetParam2().mValues.size(), 15u);
    // A new roll plays whole rows of 5 steps although the track block holds zeros, so the lengths
    // start from the step count and not from the block.
    EXPECT_EQ(roll->GetTrackLengths(), std::vector<float>(3, 5.0f));
    // -1 means that a row has no current step yet.
    EXPECT_EQ(roll->GetCurrentSteps(), std::vector<float>(3, -1.0f));
    EXPECT_FLOAT_EQ(roll->mAttributes.mParam1Default, 0.25f);
    EXPECT_TRUE(roll->mAttributes.mEnableStepEdit);

    // Without its role a value grid stays empty with 0 rows, even though MakeGrid has sized the
    // parameter's block.
    auto unbound = MakeGrid("", "");
    EXPECT_TRUE(unbound->GetParam1().mValues.empty());
    EXPECT_EQ(unbound->GetParam1().mRows, 0u);
}

TEST_F(PianoRollTests, NumbersReadTheSameUnderADecimalComma)
{
    // Has to be in force before the roll is made, as the attributes are parsed then. A parser that
    // followed the locale would stop at the point and read "0.004" as 0.
    UiTest::ScopedCommaLocale comma(mDir.Path());
    auto roll = MakeGrid(R"(param1-sensitivity="0.004" param2-default-val="0.75" param1-default-val="x")");
    EXPECT_FLOAT_EQ(roll->mAttributes.mParam1Sensitivity, 0.004f);
    EXPECT_FLOAT_EQ(roll->mAttributes.mParam2Default, 0.75f);
    EXPECT_FLOAT_EQ(roll->mAttributes.mParam1Default, 0.0f) << "no number reads as 0";
}

TEST_F(PianoRollTests, AScalarPlayheadMovesEveryRowOnceAndAnEqualValueChangesNothing)
{
    // 17 steps make 0.5 fall on a whole step: 0.5 x 16 = 8.
    auto roll = MakeGrid("", "", 4, 17);
    SignalRecorder signals(*roll);
    RepaintCounting::RepaintCounter repaints(*roll);
    // Drops what was emitted so far, so that the next Take holds just the effect of the report
    // below.
    signals.Take();

    ReportValue(*roll, kCurrentId, 0.5f);
    EXPECT_EQ(roll->GetCurrentSteps(), std::vector<float>(4, 8.0f));
    // All four rows move, but the step is published once.
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"Step 8"});
    EXPECT_GT(repaints.Take(), 0);

    // Hosts may repeat a value, and a repeat must cost neither a signal nor a repaint.
    ReportValue(*roll, kCurrentId, 0.5f);
    EXPECT_TRUE(signals.Take().empty());
    EXPECT_EQ(repaints.Take(), 0);

    ReportValue(*roll, kInStepId, 0.25f);
    // The position inside the step is taken as it is and copied to each row, with no scaling.
    EXPECT_EQ(roll->GetPositionsInStep(), std::vector<float>(4, 0.25f));
    EXPECT_GT(repaints.Take(), 0);
    ReportValue(*roll, kInStepId, 0.25f);
    EXPECT_EQ(repaints.Take(), 0);
}

TEST_F(PianoRollTests, DataPlayheadsMovePerRowAndAnEqualBlockChangesNothing)
{
    // Makes the playhead a data parameter, so the roll takes step numbers per row instead of one
    // value between 0 and 1. This works without the polyrhythm roles.
    Data(kCurrentId, 16);
    auto roll = MakeGrid("", "");
    SignalRecorder signals(*roll);
    RepaintCounting::RepaintCounter repaints(*roll);
    signals.Take();

    Report(*roll, kCurrentId, {3.0f, 5.0f, 7.0f, 9.0f});
    EXPECT_EQ(roll->GetCurrentSteps(), (std::vector<float>{3.0f, 5.0f, 7.0f, 9.0f}));
    // Just the first row's step is published, 3 here; the other rows move without a signal.
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"Step 3"});
    EXPECT_GT(repaints.Take(), 0);

    Report(*roll, kCurrentId, {3.0f, 5.0f, 7.0f, 9.0f});
    EXPECT_TRUE(signals.Take().empty());
    EXPECT_EQ(repaints.Take(), 0);
}

TEST_F(PianoRollTests, BlocksFromAPresetStayInsideTheGrid)
{
    for (uint32_t id : {kTrackId, kCurrentId, kInStepId})
        Data(id, 16);
    auto roll = MakeGrid("", kPolyRoles);
    // Lengths are held between 0 and the 16 steps: 1e9 becomes 16, -5 becomes 0, and a NaN, which
    // no comparison would catch as too big or too small, becomes 0.
    Report(*roll, kTrackId, {1e9f, -5.0f, std::nanf(""), 8.0f});
    EXPECT_EQ(roll->GetTrackLengths(), (std::vector<float>{16.0f, 0.0f, 0.0f, 8.0f}));
    // Steps are held between -1, for none, and 15, the last index: 100 becomes 15 and -7 becomes
    // -1.
    Report(*roll, kCurrentId, {100.0f, -7.0f, 3.0f, 2.0f});
    EXPECT_EQ(roll->GetCurrentSteps(), (std::vector<float>{15.0f, -1.0f, 3.0f, 2.0f}));
    // A shorter block leaves the rest; a longer one stops at the rows.
    Report(*roll, kTrackId, {3.0f, 4.0f});
    // Two floats came, so rows 2 and 3 keep the 0 and 8 of the earlier report.
    EXPECT_EQ(roll->GetTrackLengths(), (std::vector<float>{3.0f, 4.0f, 0.0f, 8.0f}));
    // 100 values for 4 x 16 = 64 cells: the last 36 must not be stored.
    Report(*roll, kStateId, std::vector<float>(100, 2.0f));
    EXPECT_EQ(roll->GetNotes().mValues, std::vector<float>(64, 2.0f));
    std::vector<float> broken(64, 2.0f);
    // Index 5 is row 0, step 5. A NaN there reads as an empty cell, so it cannot reach the drawing
    // or the lengths of notes.
    broken[5] = std::nanf("");
    Report(*roll, kStateId, broken);
    EXPECT_EQ(roll->GetNotes().mValues[5], 0.0f) << "no note";
}

TEST_F(PianoRollTests, PolyrhythmOffGivesEveryRowTheLongestTrackAndWritesThemOnce)
{
    for (uint32_t id : {kTrackId, kCurrentId, kInStepId})
        Data(id, 16);
    auto roll = MakeGrid("", kValueRoles + kPolyRoles);
    ReportValue(*roll, kPolyId, 1.0f);
    EXPECT_TRUE(roll->IsPolyrhythm());
    Report(*roll, kTrackId, {8.0f, 12.0f, 5.0f, 16.0f});
    // Clears the count, so the check below sees just the writes made by switching off.
    TakeDataWrites(kTrackId);

    ReportValue(*roll, kPolyId, 0.0f);
    // The longest of 8, 12, 5 and 16 goes to every row. The new lengths are also written back, in
    // a single write of the whole block and not one per row.
    EXPECT_EQ(roll->GetTrackLengths(), std::vector<float>(4, 16.0f));
    EXPECT_EQ(TakeDataWrites(kTrackId), 1u);
    EXPECT_EQ(Floats(kTrackId), std::vector<float>(4, 16.0f));
    EXPECT_EQ(TakeDataWrites(kStateId), 0u) << "an unchanged grid is not written";
    EXPECT_EQ(TakeDataWrites(kParam1Id), 0u);
}

TEST_F(PianoRollTests, ADiscreteTrackLengthSetsEveryRow)
{
    // Sixteen items make the length a discrete parameter instead of a block, and they are set
    // before the roll is built on it.
    Param(kTrackId).mItems = std::vector<std::string>(16, "x");
    auto roll = MakeGrid("", Role("Track", "TrackLength"));
    // 7.5/16 is the middle of the eighth of sixteen equal parts, item 7 counted from 0, which
    // stands for a length of 8. Aiming at the middle keeps rounding from picking a neighbour.
    ReportValue(*roll, kTrackId, 7.5f / 16.0f);
    EXPECT_EQ(roll->GetTrackLengths(), std::vector<float>(4, 8.0f));
}

TEST_F(PianoRollTests, ANewPatternClearsTheEditedNoteAndTheSwitchesFollowTheirValues)
{
    auto roll = MakeGrid("", kValueRoles + Role("OnOff", "OnOff"));
    Report(*roll, kStateId, Grid({{1, 2, 3.0f}}));
    // x = 35 is step 3, inside the note that starts at step 2. The press resolves to the note's
    // first cell, so the edited cell is {1, 2} and the length 3.
    roll->mouseDown(Event(*roll, {35.0f, 15.0f}));
    EXPECT_EQ(roll->GetEditedCell(), (PianoRoll::SCell{1, 2}));
    EXPECT_FLOAT_EQ(roll->GetCurrentLength(), 3.0f);

    // Arrives while the button is still down. The edited note is gone from the new pattern, so the
    // cell and its length must be forgotten, or later edits would refer to a note that no longer
    // exists.
    Report(*roll, kStateId, Grid({{0, 0, 1.0f}}));
    EXPECT_EQ(roll->GetEditedCell(), PianoRoll::SCell{});
    EXPECT_FLOAT_EQ(roll->GetCurrentLength(), 0.0f);

    // The switches turn a number into on or off: 0.5 already counts as on, 0.4 as off.
    ReportValue(*roll, kRunningId, 0.5f);
    EXPECT_TRUE(roll->IsRunning());
    ReportValue(*roll, kOnOffId, 0.4f);
    EXPECT_FALSE(roll->IsActive());
}

TEST_F(PianoRollTests, AClickReportsTheNoteUnderItInOrder)
{
    auto roll = MakeGrid();
    Report(*roll, kStateId, Grid({{1, 2, 3.0f}}));
    Report(*roll, kParam1Id, Grid({{1, 2, 0.25f}}));
    Report(*roll, kParam2Id, Grid({{1, 2, 0.75f}}));
    SignalRecorder signals(*roll);
    Click(*roll, {35.0f, 15.0f});
    // The length is published as a share of the row, 3/16 = 0.1875, while the values go out as
    // stored. The press and the release together report the note just once.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"Info [1,2]", "NoteOn 1", "Length 0.1875", "Param1 0.25",
                                                        "Param2 0.75"}));

    // With editing off a click on an empty cell adds no note. It still publishes the cell, but no
    // length or values, as there is no note to take them from.
    auto viewer = MakeGrid(R"(enable-step-edit="0")");
    SignalRecorder empty(*viewer);
    Click(*viewer, {55.0f, 5.0f});
    EXPECT_EQ(empty.Take(), (std::vector<std::string>{"Info [0,5]", "NoteOn 0"}));

    viewer->setVisible(false);
    empty.Take();
    // Showing the roll again publishes the last clicked cell once more, so that listeners can
    // catch up.
    viewer->Show();
    EXPECT_EQ(empty.Take(), (std::vector<std::string>{"Info [0,5]", "NoteOn 0"}));
}

TEST_F(PianoRollTests, NotesShowTheirFirstValueAsANoteNameOrAsTheParametersNumber)
{
    auto names = MakeGrid(R"(show-param-in-step="1" show-param1-as-note="1")");
    // The number is the value x 127, rounded: 0.5 gives 63.5, hence 64, which is E3 when 60 is C3.
    // 1.7 is held at 127 and reads as G8.
    Report(*names, kParam1Id, Grid({{0, 0, 0.5f}, {0, 1, 1.0f}, {0, 2, 0.0f}, {0, 3, 60.0f / 127.0f}, {0, 4, 1.7f}}));
    std::string text;
    juce::Justification justification = juce::Justification::centred;
    const std::pair<int, const char*> expected[] = {{0, "E3"}, {1, "G8"}, {2, "C-2"}, {3, "C3"}, {4, "G8"}};
    for (const auto& [step, name] : expected)
    {
        EXPECT_TRUE(names->StepText(0, step, text, justification));
        EXPECT_EQ(text, name) << step;
        // Names go to the top left corner, the plain numbers further down to the centre.
        EXPECT_EQ(justification.getFlags(), juce::Justification::topLeft);
    }

    Param(kParam1Id).mMapping = Kelvora::MappingTools::PotardMapping(1, -1, -10.0f, 10.0f, 1.0f, 0.5f);
    auto numbers = MakeGrid(R"(show-param-in-step="1")");
    // On a scale from -10 to 10, 0.35 is -3, 0.9 is 8 and 0.5 is 0.
    Report(*numbers, kParam1Id, Grid({{0, 0, 0.5f}, {0, 1, 0.35f}, {0, 2, 0.9f}}));
    EXPECT_FALSE(numbers->StepText(0, 0, text, justification)) << "a value showing as 0 hides its note";
    EXPECT_TRUE(numbers->StepText(0, 1, text, justification));
    EXPECT_EQ(text, "-3");
    EXPECT_EQ(justification.getFlags(), juce::Justification::centred);
    EXPECT_TRUE(numbers->StepText(0, 2, text, justification));
    EXPECT_EQ(text, "8");

    // Changed under a roll that already exists: the text follows the mapping as it is when asked
    // for. Flipping twice would bring back 8.
    Param(kParam1Id).mMapping.flipped = true;
    EXPECT_TRUE(numbers->StepText(0, 2, text, justification));
    EXPECT_EQ(text, "-8") << "a flipped mapping is flipped once";
}

TEST_F(PianoRollTests, TheSlotsEditTheSelectedNoteWithinItsRow)
{
    auto roll = MakeGrid(R"(edit="1")");
    Report(*roll, kStateId, Grid({{0, 2, 1.0f}, {1, 14, 1.0f}}));
    // Selects the note at {0, 2}; the length and value slots called below act on the selected
    // note.
    Click(*roll, {25.0f, 5.0f});
    ASSERT_EQ(roll->GetSelected(), (PianoRoll::SCell{0, 2}));
    TakeDataWrites(kStateId);

    // Lengths come in as a share of the row, the same scale as the published signal: 0.25 x 16 = 4
    // steps.
    CallSlot<UI::e_void_int_float>(*roll, "CurrentEditedLengthChanged", 0, 0.25f);
    EXPECT_FLOAT_EQ(Cell(Floats(kStateId), 0, 2), 4.0f);
    // A single entry: the click before wrote nothing, and the slot wrote once with the flag false.
    EXPECT_EQ(Param(kStateId).mDataNotified, std::vector<bool>{false});
    // 1.5 is above the range and is stored as 1.
    CallSlot<UI::e_void_int_float>(*roll, "CurrentEditedParam1Changed", 0, 1.5f);
    EXPECT_FLOAT_EQ(Cell(Floats(kParam1Id), 0, 2), 1.0f);
    CallSlot<UI::e_void_int_float>(*roll, "CurrentEditedParam2Changed", 0, 0.5f);
    EXPECT_FLOAT_EQ(Cell(Floats(kParam2Id), 0, 2), 0.5f);

    Click(*roll, {145.0f, 15.0f});
    ASSERT_EQ(roll->GetSelected(), (PianoRoll::SCell{1, 14}));
    // 1.0 asks for 16 steps, but the note starts at step 14 and just 16 - 14 = 2 are left.
    CallSlot<UI::e_void_int_float>(*roll, "CurrentEditedLengthChanged", 0, 1.0f);
    EXPECT_FLOAT_EQ(Cell(Floats(kStateId), 1, 14), 2.0f) << "the note ends at the row's end";

    // The arguments are the value, then the row. Step 7 of row 3 holds no note and still takes the
    // value, so the slot does not depend on notes or on the selection.
    CallSlot<UI::e_void_double_int>(*roll, "Param1TrackChanged", 0.5, 3);
    EXPECT_EQ(roll->GetParam1().mValues[3 * 16 + 7], 0.5f);
    // Row 4 is one past the last, so this call has no cell to change.
    CallSlot<UI::e_void_double_int>(*roll, "Param1TrackChanged", 0.5, 4);

    // Nothing selected or hovered: the slots do nothing.
    Click(*roll, {5.0f, 35.0f}, kRight);
    EXPECT_EQ(roll->GetSelected(), PianoRoll::SCell{});
    // Forgets the writes of the earlier slots, so the zero below speaks for the last call alone.
    TakeDataWrites(kStateId);
    CallSlot<UI::e_void_int_float>(*roll, "CurrentEditedLengthChanged", 0, 0.5f);
    EXPECT_EQ(TakeDataWrites(kStateId), 0u);
}

TEST_F(PianoRollTests, AReleaseWritesOnlyTheGridsItChanged)
{
    // Both defaults differ from 0 on purpose: a new note would otherwise leave the value grids
    // unchanged, and unchanged grids are not written.
    auto roll = MakeGrid(R"(param1-default-val="0.25" param2-default-val="0.75")");
    Click(*roll, {55.0f, 5.0f});
    for (uint32_t id : {kStateId, kParam1Id, kParam2Id})
    {
        // The new note changes all three grids, and each is written once with the flag false.
        EXPECT_EQ(Param(id).mDataNotified, std::vector<bool>{false}) << id;
        TakeDataWrites(id);
    }
    EXPECT_FLOAT_EQ(Cell(Floats(kStateId), 0, 5), 1.0f);

    // The same cell now holds a note. Clicking it without a drag changes nothing, so the release
    // writes no grid.
    Click(*roll, {55.0f, 5.0f});
    for (uint32_t id : {kStateId, kParam1Id, kParam2Id})
        EXPECT_EQ(TakeDataWrites(id), 0u) << id;
}

TEST_F(PianoRollTests, AFailureInAWriteIsLoggedWithTheRollsName)
{
    // One row: a numeric track length has the size of a one-row block.
    auto roll = MakeGrid("", kPolyRoles, 1, 16);
    ReportValue(*roll, kPolyId, 1.0f);
    ASSERT_TRUE(roll->SetTrackLength(0, 4));
    // Set after SetTrackLength, so the throw comes from the write that switching polyrhythm off
    // brings about.
    Param(kTrackId).mOnWrite = [](float) { throw std::runtime_error("track refused"); };
    ReportValue(*roll, kPolyId, 0.0f);
    // The exception ends inside OnParamValueChanged, which logs it with the roll's name instead of
    // passing it to the caller.
    EXPECT_TRUE(LoggedUnderGui("error", "roll OnParamValueChanged: track refused"));
    // The switch keeps its new state even though the write of the lengths failed.
    EXPECT_FALSE(roll->IsPolyrhythm());
}
} // namespace PianoRollTest
