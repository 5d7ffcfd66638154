/*
 * Drives a ResultList through hand-made mouse, key and timer calls and checks its selection,
 * listener events, scrolling, painting, dragging and text scrolling. The shared fixture holds a
 * list of ten 20-pixel rows and a listener that records events as text, so a test compares
 * strings. A delayed click takes two steps: a release stores it, and the click timer's callback
 * then reports it, so most click tests call ReleaseOn and then Tick. Between separate clicks a
 * test advances the list's clock, or the second release would join the first as a double click.
 * Tests that need other settings build a list of their own.
 */
#include "ResultListTestSupport.h"

#include "../../DeclarativeUI/DeclarativeUITestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ResultListTest;

namespace
{
const juce::ModifierKeys kListLeft(juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys kListCtrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kListShift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys kListRight(juce::ModifierKeys::rightButtonModifier);

class ResultListFixture : public ::testing::Test
{
protected:
    // At 400 wide a row is 20 pixels high, which the pixel positions in the tests rely on. The
    // listener is added last, so nothing the filling might report ends up in its events.
    ResultListFixture() : mList(Infos())
    {
        mList.Place(400, 400);
        mList.Fill(10);
        mList.AddListener(&mListener);
    }
    static SResultListInfos Infos()
    {
        SResultListInfos infos;
        infos.mRowHeight = 20.0f;
        return infos;
    }
    // Sends just the mouse-up, 5 pixels below the row's top: row 2 is hit at y = 2 * 20 + 5 = 45.
    // Row 10 is the blank row under the ten filled ones.
    void ReleaseOn(int row, juce::ModifierKeys mods = kListLeft)
    {
        const juce::Point<float> at(10.0f, static_cast<float>(row * mList.GetRowHeight() + 5));
        mList.mouseUp(MouseAt(mList, at, mods));
    }
    // The 400 ms click timer reporting.
    void Tick() { mList.timerCallback(ResultList::kClickTimer); }

    // Declared first, so that JUCE is up before the list is built and goes down after the list is
    // destroyed.
    juce::ScopedJuceInitialiser_GUI mJuce;
    TestList mList;
    RecordingListener mListener;
};
} // namespace

TEST_F(ResultListFixture, RowsScaleWithTheWidthAndIndicesStayInRange)
{
    EXPECT_EQ(mList.GetRowHeight(), 20);
    // A negative row gives the top of the list, not a negative position.
    EXPECT_EQ(mList.GetRowY(-1), 0);
    EXPECT_EQ(mList.GetRowY(3), 60);
    // The pairs sit on the borders: y 19 is the last pixel of row 0 and y 20 the first of row 1.
    // The blank row answers with index 10, equal to the row count, so a caller must still check
    // it. y 220 is past 11 * 20 and gives -1.
    struct SCase
    {
        float mY;
        int mRow;
    };
    // Ten rows and one blank row.
    for (const SCase& c : {SCase{0, 0}, SCase{19, 0}, SCase{20, 1}, SCase{200, 10}, SCase{220, -1}, SCase{-1, -1}})
        EXPECT_EQ(mList.GetRowAt(c.mY), c.mRow) << c.mY;
    // Twice the width gives twice the row height, and the list's own height follows with its ten
    // rows and the blank one: 11 * 40 = 440.
    mList.Place(800, 400);
    EXPECT_EQ(mList.GetRowHeight(), 40);
    EXPECT_EQ(mList.getHeight(), 11 * 40);
    // The width ratio gives 20 * 4 / 400 = 0.2 pixels. The row height is held at 1, so y 5 still
    // maps to a row, row 5.
    mList.Place(4, 400);
    EXPECT_EQ(mList.GetRowHeight(), 1) << "a narrow list keeps rows one pixel high";
    EXPECT_EQ(mList.GetRowAt(5.0f), 5);
}

TEST_F(ResultListFixture, AnEmptyListIsOneRowHighAndLeavesTheArrowKeys)
{
    // Without entries the blank row remains, 20 pixels high. Returning false from keyPressed lets
    // JUCE offer the key to the parent component.
    mList.Fill(0);
    EXPECT_EQ(mList.getHeight(), 20);
    EXPECT_FALSE(mList.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_FALSE(mList.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
}

TEST(ResultListInfos, ARowHeightOfZeroOrTooBigIsRefused)
{
    JuceKelvoraLib::DeclarativeUI::SShared shared;
    for (const char* xml : {R"(<list title="Presets" row-height="0"/>)", R"(<list title="Presets" row-height="-3"/>)"})
    {
        const UITest::Xml element(xml);
        try
        {
            SResultListInfos::Read(element.Root(), shared);
            // ADD_FAILURE does not end the test, so the second snippet is still tried when the
            // first one is accepted.
            ADD_FAILURE() << xml;
        }
        catch (const CException& error)
        {
            // rfind with position 0 can match only at the start, so this checks the beginning of
            // the message and leaves the rest open.
            EXPECT_EQ(std::string(error.what()).rfind("ResultList Presets: row-height must be above 0", 0), 0u) << error.what();
        }
    }
    // Too large a height throws as well; this value shows that a limit exists, not where it lies.
    const UITest::Xml big(R"(<list title="Presets" row-height="1001"/>)");
    EXPECT_THROW(SResultListInfos::Read(big.Root(), shared), CException);
    // The colour text is alpha first: FF0000FF is opaque blue. No title font is given, so the
    // title takes the one named by "font".
    const UITest::Xml good(R"(<list title="Presets" row-height="24" bg-active-color="FF0000FF" font="DejaVuSans.ttf"/>)");
    const SResultListInfos infos = SResultListInfos::Read(good.Root(), shared);
    EXPECT_EQ(infos.mRowHeight, 24.0f);
    EXPECT_EQ(infos.mSelectedRowColour, juce::Colour(0xFF0000FFu));
    EXPECT_EQ(infos.mTitleFont, "DejaVuSans.ttf") << "the title font defaults to the font";
}

TEST_F(ResultListFixture, ClickSequencesReportAsTheUserMeantThem)
{
    // One click: nothing before the tick, then the selection and a single click.
    ReleaseOn(2);
    // The release alone reports nothing, since a second click could still turn it into a double
    // click.
    EXPECT_TRUE(mListener.mEvents.empty());
    Tick();
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<int>{2});
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"selection 2", "clicked 2 single"}));

    // Two clicks 150 ms apart: one double click on the first click's row.
    int doubles = 0;
    // The signal has to be registered before GetSignal can find it. The entry holds a pointer to
    // the signal, and any_cast throws unless the type matches exactly.
    mList.RegisterSignalImpl("ListDoubleClicked");
    JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(mList.GetSignal("ListDoubleClicked", entry));
    auto* signal = boost::any_cast<JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_void>*>(
        entry.object);
    signal->connect([&] { ++doubles; });
    mListener.mEvents.clear();
    // Moves the clock well past the first click, so the release on row 4 begins a new sequence.
    mList.Advance(1000);
    ReleaseOn(4);
    mList.Advance(150);
    // The second release lands on another row on purpose: the double click still names row 4, and
    // row 5 is neither selected nor reported.
    ReleaseOn(5);
    Tick();
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"selection 4", "clicked 4 double"}));
    EXPECT_EQ(doubles, 1);

    // A release on the blank row or outside the rows: nothing.
    mListener.mEvents.clear();
    mList.Advance(1000);
    // Row 10 is the blank row, a valid position without an entry; y 5000 below is far past the 220
    // pixels of rows.
    ReleaseOn(10);
    mList.Advance(1000);
    mList.mouseUp(MouseAt(mList, {10.0f, 5000.0f}));
    Tick();
    EXPECT_TRUE(mListener.mEvents.empty());

    // A right click is a popup click: nothing in the base.
    mList.Advance(1000);
    // The popup click also leaves the selection alone: row 4 is still selected from the double
    // click.
    ReleaseOn(7, kListRight);
    Tick();
    EXPECT_TRUE(mListener.mEvents.empty());
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<int>{4});
}

TEST_F(ResultListFixture, ModifiersAreThoseOfTheClickNotOfTheReport)
{
    // Setting the selection from code is silent, which is why the expected events hold just what
    // the click caused. Row 2 also becomes the anchor for the Shift-click further down.
    mList.SetSelectedRows({2}, false);
    // Ctrl is up again long before the tick: the click still toggles.
    ReleaseOn(4, kListCtrl);
    // The timer callback carries no modifiers, so those of the release must have been kept with
    // the pending click. A click with Ctrl or Shift reports the selection but no "clicked" event.
    Tick();
    EXPECT_EQ(mList.GetSelectedRows(), (std::vector<int>{2, 4}));
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"selection 2 4"});

    mList.SetSelectedRows({2}, false);
    mListener.mEvents.clear();
    mList.Advance(1000);
    // Shift selects from the anchor, row 2, to the clicked row 5 with both ends included.
    ReleaseOn(5, kListShift);
    Tick();
    EXPECT_EQ(mList.GetSelectedRows(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"selection 2 3 4 5"});
}

TEST_F(ResultListFixture, RefreshDropsAPendingClick)
{
    ReleaseOn(3);
    // Two rows are left, so a pending click on row 3 would name a row that is gone. Refilling has
    // to drop it before the timer fires.
    mList.Fill(2);
    Tick();
    EXPECT_TRUE(mListener.mEvents.empty());
    EXPECT_TRUE(mList.GetSelectedRows().empty());
}

TEST_F(ResultListFixture, WithoutDelayedClicksTheReportComesAtOnce)
{
    // There is no Tick here: the report has to come from within the mouse-up itself.
    mList.SetDelayedClick(false);
    ReleaseOn(1);
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"selection 1", "clicked 1 single"}));
}

TEST_F(ResultListFixture, AnUnclickableRowIsNotSelectedByAClick)
{
    // Neither a selection nor a click may be reported, even though the release hits an existing
    // row.
    mList.mUnclickable = 3;
    ReleaseOn(3);
    Tick();
    EXPECT_TRUE(mListener.mEvents.empty());
}

TEST_F(ResultListFixture, ArrowKeysWrapAndDeleteAsks)
{
    mList.SetSelectedRows({0}, false);
    // Up from row 0 wraps to row 9. The selection changes at once, but the report goes through the
    // pending click like a mouse click and waits for the tick.
    EXPECT_TRUE(mList.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<int>{9});
    EXPECT_EQ(mList.PendingClickRow(), 9);
    Tick();
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"selection 9", "clicked 9 single"}));
    // Down from row 9 wraps back to row 0.
    EXPECT_TRUE(mList.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<int>{0});

    mListener.mEvents.clear();
    // Row 0 is selected, so the 1 in "delete 1" is not its index.
    EXPECT_TRUE(mList.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"delete 1"});
    // With the delete key switched off the list returns false, as it does for a key it has no use
    // for, and the key is free for other components.
    mList.SetDeleteKeyEnabled(false);
    EXPECT_FALSE(mList.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_FALSE(mList.keyPressed(juce::KeyPress('a')));
}

TEST_F(ResultListFixture, SelectionOperationsKeepIndicesInRange)
{
    // A range needs a row to start from. Nothing has been selected yet, so the call changes
    // nothing.
    mList.SelectRange(5);
    EXPECT_TRUE(mList.GetSelectedRows().empty()) << "no anchor";
    // Rows run from 0 to 9; an index outside them is ignored, not clamped to the nearest row.
    mList.AddRowToSelection(20);
    mList.AddRowToSelection(-1);
    EXPECT_TRUE(mList.GetSelectedRows().empty());
    // Row 8 becomes the anchor. The range runs upwards to row 6, yet the selection is kept in
    // ascending order. Toggling row 7 then leaves a hole between 6 and 8.
    mList.AddRowToSelection(8);
    mList.SelectRange(6);
    EXPECT_EQ(mList.GetSelectedRows(), (std::vector<int>{6, 7, 8}));
    mList.ToggleRowSelection(7);
    EXPECT_EQ(mList.GetSelectedRows(), (std::vector<int>{6, 8}));
    mList.ClearSelection();
    EXPECT_TRUE(mList.GetSelectedRows().empty());
}

TEST_F(ResultListFixture, TheCurrentSingleSelectionDoesNotScroll)
{
    juce::Viewport viewport;
    viewport.setBounds(0, 0, 400, 60);
    // The false keeps the viewport from owning the list, which is a member of the fixture and must
    // not be deleted twice.
    viewport.setViewedComponent(&mList, false);
    mList.Fill(100);
    // Row 50 lies at y = 1000, far below the 60 pixels shown. The view is put back to the top
    // afterwards, so any later movement comes from the next call.
    mList.SetSelectedRows({50}, false);
    viewport.setViewPosition(0, 0);
    mList.SetSelectedRows({50}, true);
    EXPECT_EQ(viewport.getViewPositionY(), 0);
    // Row 60 is a new selection, so here the request to scroll is followed.
    mList.SetSelectedRows({60}, true);
    EXPECT_GT(viewport.getViewPositionY(), 0);
    // 200 / 20 = 10 is the first row in view and (200 + 60) / 20 = 13 the end, which is exclusive.
    viewport.setViewPosition(0, 200);
    EXPECT_EQ(mList.GetFirstVisibleRow(), 9) << "row 10 at the top, one row's margin";
    EXPECT_EQ(mList.GetEndVisibleRow(), 13) << "rows 10 to 12 shown";
    // The viewport is local and is destroyed before the fixture's list, so the list is taken out
    // first.
    viewport.setViewedComponent(nullptr, false);
}

TEST_F(ResultListFixture, ColourSlotsReadHexadecimalText)
{
    struct SCase
    {
        const char* mText;
        juce::uint32 mColour;
    };
    // The slot has to be registered before GetSlot can find it, and the any_cast type must match
    // the slot's signature.
    ASSERT_TRUE(mList.RegisterSlotImpl("SetBgActiveColor"));
    JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(mList.GetSlot("SetBgActiveColor", entry));
    auto slot = boost::any_cast<JuceKelvoraLib::DeclarativeUI::SlotOf<JuceKelvoraLib::DeclarativeUI::e_void_string>>(
        entry.object);
    // The text is read as alpha, red, green, blue. Six digits get no alpha added, so "00ff00"
    // becomes a fully transparent green, and text that is no number gives transparent white.
    for (const SCase& c : {SCase{"ff00ff00", 0xFF00FF00u}, SCase{"00ff00", 0x0000FF00u}, SCase{"zz", 0x00FFFFFFu}})
    {
        slot(c.mText);
        EXPECT_EQ(mList.GetInfos().mSelectedRowColour.getARGB(), c.mColour) << c.mText;
    }
}

TEST_F(ResultListFixture, AListenerLeavingWhileToldStopsOnlyItself)
{
    RecordingListener other;
    RecordingListener third;
    mList.AddListener(&other);
    mList.AddListener(&third);
    // Both listeners run the same function, so whichever is told first removes itself and the
    // other while the list is still going through its listeners. The third must not be skipped by
    // that.
    auto leave = [&] {
        mList.RemoveListener(&mListener);
        mList.RemoveListener(&other);
    };
    mListener.mOnSelection = leave;
    other.mOnSelection = leave;
    // Without the delay both reports happen inside the one mouse-up.
    mList.SetDelayedClick(false);
    ReleaseOn(1);
    EXPECT_EQ(third.mEvents, (std::vector<std::string>{"selection 1", "clicked 1 single"}));
    // Whichever of the two came first heard the selection, the other nothing.
    EXPECT_EQ(mListener.mEvents.size() + other.mEvents.size(), 1u);
}

TEST_F(ResultListFixture, PaintsBackgroundSelectionHoverAndSeparators)
{
    mList.SetBgColour(juce::Colour(0xFF000000u));
    mList.SetTextColour(juce::Colour(0xFFFFFFFFu));
    mList.RegisterSlotImpl("SetBgActiveColor");
    SResultListInfos infos;
    // The selection and hover colours come in with the constructor, so a list separate from the
    // fixture's is needed.
    TestList list([] {
        SResultListInfos i;
        i.mSelectedRowColour = juce::Colour(0xFF0000FFu);
        i.mHoverRowColour = juce::Colour(0xFF00FF00u);
        return i;
    }());
    list.SetBgColour(juce::Colour(0xFF000000u));
    list.SetTextColour(juce::Colour(0xFFFFFFFFu));
    list.Place(400, 400);
    // Without the blank row the three rows end at y 60, and the 100-pixel height leaves plain
    // background below them.
    list.SetExtraRows(0);
    list.mRows = {{"a", "b"}, {"c", "d"}, {"e", "f"}};
    list.Refresh();
    list.setSize(400, 100);
    list.SetSelectedRows({1}, false);
    // y 45 lies in row 2 (40 to 59), next to the selected row 1, so both colours show in one
    // picture.
    list.mouseMove(MouseAt(list, {10.0f, 45.0f}));
    ASSERT_EQ(list.GetHoverRow(), 2);
    const juce::Image image = list.createComponentSnapshot(list.getLocalBounds(), true, 1.0f);
    // x 390 is far to the right of the one-letter texts, so these pixels show the row's fill. y 30
    // is in row 1, y 50 in row 2, y 10 in the plain row 0, and y 19 is row 0's last line, the
    // separator: 255 * 26 / 255 = 26 = 0x1A.
    EXPECT_EQ(image.getPixelAt(390, 30).getARGB(), 0xFF0000FFu);
    EXPECT_EQ(image.getPixelAt(390, 50).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(image.getPixelAt(390, 10).getARGB(), 0xFF000000u);
    EXPECT_EQ(image.getPixelAt(390, 19).getARGB(), 0xFF1A1A1Au) << "white at alpha 26 over black";

    // A list 0 wide paints only its background, and no font ratio turns infinite.
    list.setSize(0, 100);
    // The ratio is 0 at this width, and the row height is again held at 1.
    EXPECT_EQ(list.GetRowHeight(), 1);
}

TEST_F(ResultListFixture, AnUnclickableRowDrawsItsTextAtHalfAlpha)
{
    mList.SetBgColour(juce::Colour(0xFF000000u));
    mList.SetTextColour(juce::Colour(0xFFFFFFFFu));
    mList.mRows = {{"WWWWWWWW", ""}, {"WWWWWWWW", ""}};
    mList.mUnclickable = 1;
    // The rows were replaced directly, so the list has to be refreshed before it is painted.
    mList.Refresh();
    const juce::Image image = mList.createComponentSnapshot(mList.getLocalBounds(), true, 1.0f);
    // Takes the brightest pixel of a row's text. It stops at 19 of the 20 lines to leave the
    // separator out.
    auto brightest = [&](int row) {
        float best = 0.0f;
        for (int x = 0; x < 150; ++x)
            for (int y = row * 20; y < row * 20 + 19; ++y)
                best = std::max(best, image.getPixelAt(x, y).getBrightness());
        return best;
    };
    // White text on black reaches nearly 1 in row 0. At half alpha it reaches about 0.5 in row 1,
    // and the bounds leave room for smoothed glyph edges.
    EXPECT_GT(brightest(0), 0.9f);
    EXPECT_LT(brightest(1), 0.6f);
    EXPECT_GT(brightest(1), 0.3f);
}

namespace
{
// A component that is also JUCE's drag container, so that a search up through the list's parents
// finds one.
class DragParent : public juce::Component, public juce::DragAndDropContainer
{
};
} // namespace

TEST_F(ResultListFixture, DragsStartFromSevenPixelsWithAtMostTheMostRows)
{
    DragParent parent;
    parent.addAndMakeVisible(mList);
    mList.SetDragEnabled(true);
    mList.Fill(200);
    // Presses at y 25, in row 1, moves straight down by the distance and releases, so that the
    // next call starts a new gesture.
    auto drag = [&](float distance) {
        const juce::Point<float> down(10.0f, 25.0f);
        mList.mouseDrag(MouseAt(mList, down.translated(0.0f, distance), kListLeft, down));
        mList.mouseUp(MouseAt(mList, down.translated(0.0f, distance), kListLeft, down));
    };
    std::vector<int> rows;
    for (int row = 0; row < 129; ++row)
        rows.push_back(row);
    // One row too many: 129 rows start no drag even though 8 pixels are far enough.
    mList.SetSelectedRows(rows, false);
    drag(8.0f);
    EXPECT_EQ(mList.mDrags, 0) << "129 rows";

    // Leaves rows 0 to 127, the largest selection that may be dragged. From here on only the
    // distance decides.
    rows.pop_back();
    mList.SetSelectedRows(rows, false);
    drag(6.0f);
    EXPECT_EQ(mList.mDrags, 0) << "6 pixels";
    drag(8.0f);
    ASSERT_EQ(mList.mDrags, 1);
    EXPECT_EQ(mList.mDragged.size(), 128u);
    EXPECT_EQ(mList.mDragImage.getWidth(), 400 - 10);
    // The image shows the 128 rows stacked, 2560 pixels. The offset below is -30 downwards, which
    // is the middle of row 1 in that image (20 + 10), not the exact point pressed.
    EXPECT_EQ(mList.mDragImage.getHeight(), 128 * 20);
    // Grabbed on row 1, the second dragged row.
    EXPECT_EQ(mList.mDragOffset, juce::Point<int>(-10, 10 - 20 * 2));
    EXPECT_EQ(mList.GetSelectedRows().size(), 128u) << "the selection is kept";
    parent.removeChildComponent(&mList);
}

TEST_F(ResultListFixture, ALongTextRestsThenMovesAPixelPer20Ms)
{
    mList.SetHoverLongTexts(true);
    // A quarter of 400 gives the 100-pixel column. The layout call turns the fractions into
    // pixels.
    mList.SetColumns({SResultListColumn{0.25f, 0.0f, juce::Justification::centredLeft}});
    mList.LayoutChildren();
    // A text well beyond its 100-pixel column.
    mList.mRows[3].mName = std::string(30, 'W');
    mList.Refresh();
    // y 65 is in row 3, the row with the long text; a text scrolls while its row is hovered.
    mList.mouseMove(MouseAt(mList, {10.0f, 65.0f}));
    auto tick = [&] { mList.timerCallback(ResultList::kTextScrollTimer); };
    // Tick k reports the state at k × 30 ms.
    std::vector<int> offsets;
    // 1000 ticks are 30 seconds, long enough for a rest, the whole travel, the rest at the end and
    // a restart.
    for (int k = 0; k < 1000; ++k)
    {
        tick();
        offsets.push_back(mList.GetTextScrollOffset(0));
    }
    // Offsets are 0 or negative, so the smallest one is the fully scrolled position.
    const int overflow = *std::min_element(offsets.begin(), offsets.end());
    ASSERT_LT(overflow, -100) << "the text is far wider than its column";
    // Ticks 0 to 16 (480 ms) fall into the first rest of 500 ms. Tick 36 below is at 1080 ms, so
    // the text has moved (1080 - 500) / 20 = 29 pixels.
    for (int k = 0; k * 30 <= 500; ++k)
        EXPECT_EQ(offsets[static_cast<size_t>(k)], 0) << "resting, " << k * 30 << " ms";
    // 1,100 ms: 600 ms of travel at one pixel per 20 ms.
    EXPECT_NEAR(offsets[1100 / 30], -(1100 / 30 * 30 - 500) / 20, 1);
    // For an overflow of -200 the travel takes 4000 ms. The text arrives at 4500 ms, so end is
    // 151; 13 ticks later, at 4920 ms, it still rests. The second rest ends at 5000 ms, and tick
    // 168 (5040 ms) is back at 0. The extra ticks absorb the rounding to 30 ms.
    const int travel = -overflow * 20;
    const size_t end = static_cast<size_t>((500 + travel) / 30 + 1);
    EXPECT_EQ(offsets[end + 1], overflow) << "the end shows";
    EXPECT_EQ(offsets[end + 400 / 30], overflow) << "and rests";
    const size_t restart = static_cast<size_t>((1000 + travel) / 30 + 2);
    EXPECT_EQ(offsets[restart], 0) << "then it starts again";
    mList.mouseMove(MouseAt(mList, {10.0f, 25.0f}));
    EXPECT_EQ(mList.GetTextScrollOffset(0), 0) << "another row starts again";

    // 100 ticks are 3000 ms, far beyond the first rest, so a text that could scroll would have
    // moved by then.
    mList.SetHoverLongTexts(false);
    mList.mouseMove(MouseAt(mList, {10.0f, 65.0f}));
    for (int step = 0; step < 100; ++step)
        tick();
    EXPECT_EQ(mList.GetTextScrollOffset(0), 0) << "disabled, nothing moves";
}

TEST_F(ResultListFixture, ATallDragImageIsCutAtWholeRowsButTheDragKeepsThemAll)
{
    SResultListInfos infos;
    infos.mRowHeight = 40.0f;
    TestList list(infos);
    list.Place(400, 400);
    // The 128 rows of 40 pixels chosen below are within the row limit, so here the picture's
    // height is what gets limited.
    list.Fill(200);
    DragParent parent;
    parent.addAndMakeVisible(list);
    list.SetDragEnabled(true);
    std::vector<int> rows;
    for (int row = 0; row < 128; ++row)
        rows.push_back(row);
    list.SetSelectedRows(rows, false);
    const juce::Point<float> down(10.0f, 5.0f);
    list.mouseDrag(MouseAt(list, down.translated(0.0f, 10.0f), kListLeft, down));
    ASSERT_EQ(list.mDrags, 1);
    EXPECT_EQ(list.mDragged.size(), 128u);
    // 4096 / 40 is 102 in whole numbers, so the image ends after 102 full rows, at 4080 pixels.
    EXPECT_EQ(list.mDragImage.getHeight(), 4096 / 40 * 40) << "128 rows of 40 would be 5120 pixels";
    parent.removeChildComponent(&list);
}
