// Step-wise browsing: the browse tree built from the categories, its walk and a rebuild in
// the middle of one, the result cursor with its wrap and its deferred load, the playlist's
// arrow keys, the live playlist's group steps and jumps, and the hardware display's texts.

#include "PlaylistTestSupport.h"
#include "SelectionTestSupport.h"

namespace
{
using namespace SelectionTest;

// Walks the controller through its stepping commands over three cursors: the current node of the
// browse tree, the pending index in the results, and the rows of a playlist. The fixture fills the
// filter categories by hand and has the tree built from them, so each test starts with a known
// tree and no current node. Moving a cursor and acting on it are separate steps, and the tests
// check the loader's log to keep them apart. The derived playlist fixture turns on the live view,
// which sends the same commands to the playlist instead of the tree.
class StepBrowsingTest : public SelectionFixture
{
protected:
    // The base set-up comes first, as the controller's filters are used right after it. The tree
    // is built from the values present at that moment, so RebuildBrowseTree has to come last.
    void SetUp() override
    {
        SelectionFixture::SetUp();
        auto filters = mController->Categories().GetFilterControllers();
        Variations().mEnabled = true;
        Variations().mValues = {"Vexo V"};
        Types().mValues = {"Bass", "Pad"};
        // The subtypes by type are a member of the derived controller only, and the cast relies on
        // index 2 of the filter list being the subtypes filter.
        auto& subtypes = static_cast<FilterSubtypesController&>(*filters[2]);
        subtypes.mSubtypesByType = {{"Bass", {"Sub Bass", "Acid"}}, {"Pad", {"Warm"}}};
        filters[0]->mValues = {"Factory", "Mine"};
        mController->RebuildBrowseTree();
    }
    SmartFilledController& Variations() { return *mController->Categories().GetFilterControllers()[3]; }
    SmartFilledController& Types() { return *mController->Categories().GetFilterControllers()[1]; }
    SmartFilledController& Banks() { return *mController->Categories().GetFilterControllers()[0]; }
    // Gives the node's name and the index of its highlighted child, such as "Types at 1" for Pad,
    // or "(none)" when no walk is under way.
    std::string Current() const
    {
        const BrowseNode* node = mController->GetCurrentBrowseNode();
        return node == nullptr ? "(none)" : node->name + " at " + std::to_string(node->currentIndex);
    }
    bool TimerRunning() { return mController->isTimerRunning(PresetBrowserController::kPendingEntryTimer); }
    int TimerInterval() { return mController->getTimerInterval(PresetBrowserController::kPendingEntryTimer); }
};

// Flattens the tree into lines of name and kind, indented by two spaces per level, so that one
// comparison covers names, kinds, order and nesting. The node is taken by reference because the
// parent check compares addresses, which a copy would not share.
std::vector<std::string> Describe(const BrowseNode& node)
{
    std::vector<std::string> lines;
    for (const BrowseNode& child : node.children)
    {
        lines.push_back(child.name + " " + std::to_string(child.kind));
        EXPECT_EQ(child.parent, &node) << child.name;
        for (const std::string& line : Describe(child))
            lines.push_back("  " + line);
    }
    return lines;
}

TEST_F(StepBrowsingTest, TheTreeListsTheCategoriesAndTheLibrary)
{
    // Subtypes hang below their own type: Bass leads to Sub Bass and Acid, Pad to Warm. The
    // library sits between the types and the banks.
    EXPECT_EQ(Describe(mController->GetBrowseTreeRoot()),
              (std::vector<std::string>{"Instruments 0", "  Vexo V 4", "Types 1", "  Bass 2", "    Sub Bass 4",
                                        "    Acid 4", "  Pad 2", "    Warm 4", "My Library 5", "  Recently Played 7",
                                        "  Liked Sounds 8", "  My Presets 6", "My Banks 3", "  Factory 4",
                                        "  Mine 4"}));
    // A disabled category loses its whole group, values included, while the library does not
    // depend on a filter and remains. The tree changes only with the rebuild that follows.
    for (SmartFilledController* disabled : {&Variations(), &Types(), &Banks()})
        disabled->mEnabled = false;
    mController->RebuildBrowseTree();
    EXPECT_EQ(Describe(mController->GetBrowseTreeRoot()),
              (std::vector<std::string>{"My Library 5", "  Recently Played 7", "  Liked Sounds 8", "  My Presets 6"}));
}

TEST_F(StepBrowsingTest, SteppingBackFromTheFirstTypeEndsTheWalk)
{
    // With no current node the first step starts the walk at the types, on their first value.
    mController->StepBrowseNode(1);
    EXPECT_EQ(Current(), "Types at 0");
    mController->StepBrowseNode(1);
    EXPECT_EQ(Current(), "Types at 1");
    // There are two types, so five further than index 1 is out of range; the step is dropped and
    // neither clamps nor wraps visibly.
    mController->StepBrowseNode(5);
    EXPECT_EQ(Current(), "Types at 1");
    // The first step back goes from 1 to 0, the second leaves the group, which ends the walk.
    mController->StepBrowseNode(-1);
    mController->StepBrowseNode(-1);
    EXPECT_EQ(Current(), "(none)");
}

TEST_F(StepBrowsingTest, EnteringACategorySelectsTheHighlightedValue)
{
    mController->StepBrowseNode(1);
    // Entering does two things: it selects the highlighted value in the category's filter and
    // makes that value's node current, so the next step moves among the subtypes of Bass.
    mController->EnterBrowseNode();
    EXPECT_EQ(Types().mSelectedValues, (std::set<std::string>{"Bass"}));
    EXPECT_EQ(Current(), "Bass at 0");
    mController->StepBrowseNode(1);
    mController->EnterBrowseNode();
    // Index 1 below Bass is Acid. It is selected in the subtypes filter, and as a node without
    // children it stays current at index 0.
    EXPECT_EQ(mController->Categories().GetFilterControllers()[2]->mSelectedValues, (std::set<std::string>{"Acid"}));
    EXPECT_EQ(Current(), "Acid at 0");
}

TEST_F(StepBrowsingTest, SteppingBackFromTheLibrarysFirstChildReentersTheRoot)
{
    mController->BeginFilterBrowsing();
    EXPECT_TRUE(mController->IsBrowsingKeysActive());
    EXPECT_EQ(Current(), "Instruments at 0");
    // The next group: the parent steps on and enters the library.
    mController->BrowseNext(false);
    // The first call went from the instruments to the types, this one goes on to the library.
    mController->BrowseNext(false);
    EXPECT_EQ(Current(), "My Library at 0");
    // Stepping back from the library's first child goes to the root's first group, whereas the
    // same step from the first type ended the walk in the test above.
    mController->StepBrowseNode(-1);
    EXPECT_EQ(Current(), "Instruments at 0");
}

TEST_F(StepBrowsingTest, TheLibrarysChildrenSwitchTheResultModes)
{
    mController->BeginFilterBrowsing();
    mController->BrowseNext(false);
    mController->BrowseNext(false);
    // Moves the highlight from Recently Played at index 0 to Liked Sounds at index 1.
    mController->StepBrowseNode(1);
    mController->EnterBrowseNode();
    // No view is attached here, so the controller switches the result mode itself.
    EXPECT_TRUE(mController->Query().IsFavoritesOnly());
    EXPECT_EQ(Current(), "Liked Sounds at 0");
}

TEST_F(StepBrowsingTest, ARebuildDuringAWalkEndsIt)
{
    mController->StepBrowseNode(1);
    mController->StepBrowseNode(1);
    ASSERT_NE(mController->GetCurrentBrowseNode(), nullptr);
    // Five values in place of two give the types node a different set of children, so the old
    // nodes cannot simply be reused.
    Types().mValues = {"Bass", "Pad", "Keys", "Organ", "Strings"};
    mController->setBrowserComponent(&mView);
    // Attaching the view is enough to end the walk; the test does not call RebuildBrowseTree. The
    // current node points into the tree and must not outlive a rebuild.
    EXPECT_EQ(mController->GetCurrentBrowseNode(), nullptr);
    // Would walk freed nodes (caught by AddressSanitizer).
    mController->StepBrowseNode(1);
    mController->StepBrowseNode(1);
    // Counted from a fresh start: the first step enters the types at 0, the second moves to 1.
    EXPECT_EQ(Current(), "Types at 1");
}

// Keeps the highlight state and the number of clicks. A click changes nothing else, so any effect
// beyond the count would have to come from the controller.
class RecordingNodeView : public IBrowseNodeView
{
public:
    void Highlight(bool on) override { mHighlighted = on; }
    void Click() override { ++mClicks; }
    bool IsSwitchedOn() const override { return mOn; }
    bool mHighlighted = false;
    bool mOn = false;
    int mClicks = 0;
};

class NodeViewsView : public RecordingView
{
public:
    // Hands out a pointer into the map, which stays valid because std::map does not move its
    // elements. Names without an entry give null, and in this view that applies to the nodes other
    // than the two listed.
    IBrowseNodeView* FindBrowseNodeView(const std::string& name) override
    {
        const auto view = mNodeViews.find(name);
        return view != mNodeViews.end() ? &view->second : nullptr;
    }
    std::map<std::string, RecordingNodeView> mNodeViews{{"Liked Sounds", {}}, {"My Presets", {}}};
};

TEST_F(StepBrowsingTest, NodeViewsAreHighlightedAndClickedUnlessSwitchedOn)
{
    NodeViewsView view;
    // Marks this view as already on, so that entering its node must not click it; a click could
    // switch it off again.
    view.mNodeViews["My Presets"].mOn = true;
    mController->setBrowserComponent(&view);
    mController->BeginFilterBrowsing();
    mController->BrowseNext(false);
    mController->BrowseNext(false);
    mController->StepBrowseNode(1);
    // The step alone highlights the node's view; the click comes only with EnterBrowseNode.
    EXPECT_TRUE(view.mNodeViews["Liked Sounds"].mHighlighted);
    mController->EnterBrowseNode();
    EXPECT_EQ(view.mNodeViews["Liked Sounds"].mClicks, 1);
    // The view's own click does the rest.
    EXPECT_FALSE(mController->Query().IsFavoritesOnly());
    mController->BrowseNext(false);
    // Moving on takes the highlight away again, so a node left behind does not stay marked.
    EXPECT_FALSE(view.mNodeViews["Liked Sounds"].mHighlighted);
    mController->StepBrowseNode(1);
    mController->EnterBrowseNode();
    EXPECT_EQ(view.mNodeViews["My Presets"].mClicks, 0);
    // The view is a local of this test, so it is detached before it goes out of scope.
    mController->SetViewsAttached(false);
}

TEST_F(StepBrowsingTest, TheResultCursorWrapsAndSkipsUnlistedInstruments)
{
    // The middle entry carries another instrument, which this browser does not list, so the cursor
    // has to pass over it.
    SetEntries({Entry("A", "/a"), Entry("Other", "/o", 62), Entry("C", "/c")});
    // Stepping back from the start wraps to the last entry, C at index 2. The next step forward
    // wraps to A, and the one after passes index 1.
    EXPECT_EQ(mController->StepSelection(-1).second, "C");
    EXPECT_EQ(Model().mPendingIndex, 2);
    EXPECT_EQ(mController->StepSelection(1).second, "A");
    EXPECT_EQ(mController->StepSelection(1).second, "C");
    // The pair holds the instrument's name first and the preset's second.
    EXPECT_EQ(mController->StepSelection(1), std::make_pair(GetInstrumentName(kThisInstrumentId), std::string("A")));
    // Neither entry is of a listed instrument. The search ends with the first entry, index 0, and
    // leaves the instrument's name empty.
    SetEntries({Entry("X", "/x", 62), Entry("Y", "/y", 70)});
    Model().mPendingIndex = -1;
    EXPECT_EQ(mController->StepSelection(1), std::make_pair(std::string(), std::string("X")));
    EXPECT_EQ(Model().mPendingIndex, 0);
    // Moving the cursor loads nothing; that is left to the deferred variant.
    EXPECT_TRUE(LoaderCalls().empty());
}

TEST_F(StepBrowsingTest, ASecondDeferredStepCancelsTheWaitingLoad)
{
    SetEntries({Entry("A", "/a"), Entry("B", "/b"), Entry("C", "/c")});
    mController->StepSelectionDeferred(1, false);
    EXPECT_TRUE(TimerRunning());
    // Timer intervals are in milliseconds, so the load waits a second for the cursor to settle.
    EXPECT_EQ(TimerInterval(), 1000);
    mController->StepSelectionDeferred(1, false);
    // The second step moves the cursor on to C but stops the timer without starting it again, so
    // nothing is waiting at this point.
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(Model().mPendingIndex, 2);
    // Wraps from C at index 2 to A. With the second argument true the wait is 10 ms instead of
    // 1000.
    mController->StepSelectionDeferred(1, true);
    EXPECT_EQ(TimerInterval(), 10);
    // Called by hand, so the test does not wait for the timer. The callback stops the timer before
    // the check below, making it a single shot, and loads the entry the cursor is on, A.
    mController->timerCallback(PresetBrowserController::kPendingEntryTimer);
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(LoaderCalls(), (std::vector<std::string>{"init 0 /a check", "apply"}));
}

TEST_F(StepBrowsingTest, ArrowKeysInThePlaylist)
{
    mController->CreatePlaylistController();
    PlaylistController& playlists = *mController->GetPlaylistControllerObject();
    // With no playlist filled in yet the key is reported as not handled.
    EXPECT_FALSE(mController->OnPlaylistKeyPressed(PresetBrowserController::EPlaylistKey::kDown));
    const std::string preset = WritePreset("Pack", "a");
    PlaylistTest::FillPlaylists(playlists, {{"One", {preset}}, {"Two", {preset}}});
    // Rows are header "One", its preset, header "Two", its preset, so down from row 1 has to pass
    // the header in row 2 and arrive at 3.
    playlists.mCurrentRow = 1;
    EXPECT_TRUE(mController->OnPlaylistKeyPressed(PresetBrowserController::EPlaylistKey::kDown));
    EXPECT_EQ(playlists.mCurrentRow, 3);
    EXPECT_EQ(LoaderCalls().size(), 2u);
    // The last preset of the last playlist: nothing further is selected.
    EXPECT_TRUE(mController->OnPlaylistKeyPressed(PresetBrowserController::EPlaylistKey::kDown));
    EXPECT_EQ(playlists.mCurrentRow, 3);
    EXPECT_EQ(LoaderCalls().size(), 2u);
    EXPECT_FALSE(mController->OnPlaylistKeyPressed(PresetBrowserController::EPlaylistKey::kOther));
    EXPECT_TRUE(mController->OnPlaylistKeyPressed(PresetBrowserController::EPlaylistKey::kUp));
    EXPECT_EQ(playlists.mCurrentRow, 1);
}

// Hears the browse row's steps only.
class RecordingBrowseView : public PlaylistTest::RecordingPlaylistView
{
public:
    // Left empty, like the next one, so that changes of the lists or of the current row leave no
    // trace in the log the cursor tests compare.
    void OnPlaylistsChanged() override {}
    void OnCurrentRowChanged(int32_t) override {}
    void AutoScrollToIndex(int32_t row) override { mCalls.push_back("item " + std::to_string(row)); }
    void SetSelectedRow(int32_t row) override { mCalls.push_back("moved " + std::to_string(row)); }
};

// Rows: 0 "One" (1 a, 2 b), 3 "Empty", 4 "Two" (5 c), 6 "Three" (7 d); the live view shows.
class PlaylistBrowsingTest : public StepBrowsingTest
{
protected:
    // Builds on the tree fixture, so a tree exists that the commands could walk by mistake; tests
    // can then check that no node became current.
    void SetUp() override
    {
        StepBrowsingTest::SetUp();
        mController->CreatePlaylistController();
        PlaylistTest::FillPlaylists(Playlists(), {{"One", {WritePreset("Pack", "a"), WritePreset("Pack", "b")}},
                                                  {"Empty", {}},
                                                  {"Two", {WritePreset("Pack", "c")}},
                                                  {"Three", {WritePreset("Pack", "d")}}});
        // Preset "a" is the current row. The browse cursor is a separate field, which tests place
        // themselves.
        Playlists().mCurrentRow = 1;
        Playlists().AddView(&mListener);
        mController->mLiveView = true;
    }
    PlaylistController& Playlists() { return *mController->GetPlaylistControllerObject(); }
    // Writes the field directly, so the listeners do not hear of it.
    void MoveCursor(int32_t row)
    {
        Playlists().mBrowseRow = row;
    }
    // The file names the loader was given, in order.
    std::vector<std::string> Loaded()
    {
        // A load is logged like "init 0 /b check". Cutting at the last space leaves "init 0 /b",
        // whose file name part is "b". Entries such as "apply" are skipped, so each load counts
        // once.
        std::vector<std::string> names;
        for (const std::string& call : LoaderCalls())
            if (call.rfind("init ", 0) == 0)
                names.push_back(std::filesystem::path(call.substr(0, call.rfind(' '))).filename().string());
        return names;
    }

    RecordingBrowseView mListener;
};

TEST_F(PlaylistBrowsingTest, GroupStepsMoveTheCursorToAnotherPlaylistWithPresets)
{
    struct SCase
    {
        int32_t mCursor;
        int32_t mStep;
        int32_t mNewCursor;
        std::string mGroup;
        std::string mItem;
    };
    // The cursor goes to the first preset of the target playlist, not to the nearest one: back
    // from row 5 gives row 1, not row 2. Forward, the last playlist keeps the cursor; backward
    // from the first playlist's preset it becomes -1 with empty texts, while on the header in row
    // 0 it stays. The item text is the position within the playlist, counted from 0, and the name.
    const SCase cases[] = {
        {1, 1, 5, "Two", "0 - c"},    // past the empty playlist
        {2, 1, 5, "Two", "0 - c"},    {5, 1, 7, "Three", "0 - d"},
        {7, 1, 7, "Three", "0 - d"},  // already in the last playlist
        {-1, 1, 1, "One", "0 - a"},   {7, -1, 5, "Two", "0 - c"},
        {5, -1, 1, "One", "0 - a"},   {1, -1, -1, "", ""},  // no playlist before the first
        {0, -1, 0, "One", ""},        {5, 0, 5, "Two", "0 - c"},
    };
    for (const SCase& item : cases)
    {
        MoveCursor(item.mCursor);
        const PresetBrowserController::SBrowseDisplay display = mController->StepBrowseGroup(item.mStep);
        const std::string label = std::to_string(item.mCursor) + " by " + std::to_string(item.mStep);
        EXPECT_EQ(Playlists().mBrowseRow, item.mNewCursor) << label;
        EXPECT_EQ(display.group, item.mGroup) << label;
        EXPECT_EQ(display.item, item.mItem) << label;
        // False even where the cursor lands on row 1, the playlist's current row.
        EXPECT_FALSE(display.isCurrent) << label;
    }
    // Group steps move the cursor only, neither loading a preset nor touching the tree.
    EXPECT_TRUE(LoaderCalls().empty());
    EXPECT_EQ(mController->GetCurrentBrowseNode(), nullptr);
}

TEST_F(PlaylistBrowsingTest, TheListenersHearOfAGroupStepOnlyWhenTheCursorMoves)
{
    MoveCursor(5);
    mListener.mCalls.clear();
    mController->StepBrowseGroup(1);
    // The cursor is already in the last playlist, so this step leaves no entries; the log below
    // goes straight from row 7 to row 5.
    mController->StepBrowseGroup(1);
    mController->StepBrowseGroup(-1);
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"moved 7", "item 7", "moved 5", "item 5"}));
    MoveCursor(1);
    mListener.mCalls.clear();
    mController->StepBrowseGroup(-1);
    // Losing the cursor is reported, but there is no row to scroll to and so no "item" entry.
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"moved -1"}));
}

TEST_F(PlaylistBrowsingTest, JumpsSelectTheFirstPresetOfTheNextPlaylistWithPresetsAndWrap)
{
    // Needed for BrowseNext(false) to jump by playlist; without it the same call goes to the
    // neighbouring preset, as the next test shows.
    mController->BeginFilterBrowsing();
    ASSERT_TRUE(mController->IsBrowsingKeysActive());
    std::vector<int32_t> selected;
    for (int i = 0; i < 3; ++i)
    {
        mController->BrowseNext(false);
        selected.push_back(Playlists().mCurrentRow);
    }
    for (int i = 0; i < 3; ++i)
    {
        mController->BrowsePrevious(false);
        selected.push_back(Playlists().mCurrentRow);
    }
    // Starting from row 1, forward gives 5, 7 and then wraps to 1; backward wraps to 7, then gives
    // 5 and 1. Row 2 never appears because a jump takes a playlist's first preset.
    EXPECT_EQ(selected, (std::vector<int32_t>{5, 7, 1, 7, 5, 1}));
    // Unlike the group steps, each jump loads its preset, including those reached by wrapping.
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"c", "d", "a", "d", "c", "a"}));
    // No node of the browse tree was walked.
    EXPECT_EQ(mController->GetCurrentBrowseNode(), nullptr);
}

TEST_F(PlaylistBrowsingTest, PlainStepsAndStepsOutsideFilterBrowsingWalkToTheNeighbouringPreset)
{
    // Filter browsing has not begun, so even with false this is a plain step, from "a" to "b" in
    // the same playlist.
    mController->BrowseNext(false);
    EXPECT_EQ(Playlists().mCurrentRow, 2);
    mController->BeginFilterBrowsing();
    // The empty playlist's header and the next one's are passed on the way.
    mController->BrowseNext(true);
    EXPECT_EQ(Playlists().mCurrentRow, 5);
    mController->BrowsePrevious(true);
    // The neighbour before row 5 is "b" in row 2, where a jump would have taken "a" in row 1.
    EXPECT_EQ(Playlists().mCurrentRow, 2);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"b", "c", "b"}));
}

TEST_F(StepBrowsingTest, DisplayTexts)
{
    // The display texts are made from the edited preset's id, so its name and instrument are set
    // directly and nothing is loaded.
    mManager.EditedPreset().mPreset.mId.mName = "Warm Pad";
    mManager.EditedPreset().mPreset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    EXPECT_EQ(mController->GetCurrentPresetDisplayText(), "Preset:\n*Warm Pad");
    // The star marks the name that equals the edited preset's. The comparison is case-sensitive,
    // so "warm pad" gets a space in the star's place. The group "Pads" does not appear in the
    // text.
    EXPECT_EQ(mController->GetBrowseDisplayText("Pads", "Warm Pad"), "Preset:\n*Warm Pad");
    EXPECT_EQ(mController->GetBrowseDisplayText("Pads", "warm pad"), "Preset:\n warm pad");
}
} // namespace
