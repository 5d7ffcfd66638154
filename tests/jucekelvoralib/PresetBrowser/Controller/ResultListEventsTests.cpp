// The result list's and its header's events: loads and usage counters of row clicks, the
// sort state's transitions and preferences, the featured ordering against column sorts,
// stepping to the next or previous preset in the results or a running playlist, and the
// filter panels shown or hidden.

#include "PlaylistTestSupport.h"
#include "SelectionTestSupport.h"

namespace
{
using namespace SelectionTest;

class ResultListEventsTest : public SelectionFixture
{
protected:
    // The playlist controller has to be created before it can be fetched and filled. The current
    // row is written into the field directly, so positioning is no selection and adds nothing to
    // the loader's log. Rows count the playlists' headers too: with two playlists of one preset
    // each, rows 1 and 3 are presets.
    void Playlist(const std::vector<PlaylistTest::SPlaylistFill>& fills, int32_t current)
    {
        mController->CreatePlaylistController();
        PlaylistController& playlists = *mController->GetPlaylistControllerObject();
        PlaylistTest::FillPlaylists(playlists, fills);
        playlists.mCurrentRow = current;
    }
    // Dereferences the playlist controller, so call Playlist() first.
    int32_t PlaylistIndex() { return mController->GetPlaylistControllerObject()->mCurrentRow; }
};

TEST_F(ResultListEventsTest, SingleAndDoubleClicksLoadAlikeAndAreCounted)
{
    SetEntries({Entry("A", "/a"), Entry("B", "/b")});
    for (const bool doubleClick : {false, true})
    {
        // Both logs are emptied for each pass, so the second pass must produce the full sequence
        // again and not merely leave the first one standing.
        mManager.mCalls.clear();
        LoaderCalls().clear();
        mController->OnRowClicked(1, doubleClick);
        EXPECT_EQ(LoaderCalls(), (std::vector<std::string>{"init 0 /b check", "apply"}));
        // The click is counted twice, once under a general counter and once under one that carries
        // the preset's display string. Both follow "begin 0".
        EXPECT_EQ(mManager.mCalls,
                  (std::vector<std::string>{"begin 0", "statistic Preset / Clicked",
                                            "statistic Preset / [Clicked] " + Entry("B", "/b").id.ToDisplayString()}));
    }
}

TEST_F(ResultListEventsTest, SelectionChangesReachTheViewOnlyWhenAttached)
{
    // With no view attached the change must pass without a call, which is why three notifications
    // leave two entries in the log.
    mController->OnSelectionChanged({1});
    mController->setBrowserComponent(&mView);
    mController->OnSelectionChanged({1});
    mController->NotifySelectionChanged();
    EXPECT_EQ(mView.mCalls, (std::vector<std::string>{"selection info", "selection info"}));
}

// Each row sets a complete sort state, runs one event and names the state expected after it. The
// third argument of OnSortColumnChanged is the ascending flag, the inverse of the stored one: true
// gives descending false.
TEST_F(ResultListEventsTest, SortTransitions)
{
    struct SCase
    {
        const char* mEvent;
        int32_t mOrder;
        bool mDescending;
        int32_t mSecondary;
        bool mSecondaryDescending;
        std::function<void(PresetBrowserController&)> mRun;
        int32_t mNewOrder;
        bool mNewDescending;
        int32_t mNewSecondary;
        bool mNewSecondaryDescending;
    };
    // The old primary order moves to second place along with its direction: 5 descending, then a
    // click on the name, gives 1 ascending then 5 descending. Featured (6) is not carried over, so
    // the secondary stays 3, and with subtype (2) as the old order a click on the third column
    // leaves the secondary at 1. A type change instead replaces the order in whichever place held
    // the third column and keeps its direction. Type 1 maps to order 5, type 2 to order 4, and 7
    // to 0.
    const SCase cases[] = {
        {"name clicked, pack sorted", 5, true, 3, false, [](auto& c) { c.OnSortColumnChanged(0, 0, true); }, 1, false,
         5, true},
        {"name clicked, featured sorted", 6, false, 3, false, [](auto& c) { c.OnSortColumnChanged(0, 0, false); }, 1,
         true, 3, false},
        {"subtype clicked, name sorted", 1, true, 3, false, [](auto& c) { c.OnSortColumnChanged(1, 0, true); }, 2,
         false, 1, true},
        {"third column clicked, subtype sorted", 2, false, 1, false,
         [](auto& c) { c.OnSortColumnChanged(2, 2, true); }, 4, false, 1, false},
        {"third column's type changed, designer sorted", 3, true, 1, false,
         [](auto& c) { c.OnColumnTypeChanged(2, 1, true); }, 5, true, 1, false},
        {"third column's type changed, secondary designer", 1, false, 3, true,
         [](auto& c) { c.OnColumnTypeChanged(2, 2, true); }, 1, false, 4, true},
        {"type beyond the three, designer sorted", 3, false, 1, false,
         [](auto& c) { c.OnColumnTypeChanged(2, 7, true); }, 0, false, 1, false},
    };
    for (const SCase& item : cases)
    {
        // Setting all four values again makes the rows independent of each other and of their
        // order in the table.
        mController->SetSortState(item.mOrder, item.mDescending, item.mSecondary, item.mSecondaryDescending);
        item.mRun(*mController);
        EXPECT_EQ(mController->Query().GetSortOrder(), item.mNewOrder) << item.mEvent;
        EXPECT_EQ(mController->Query().IsSortDescending(), item.mNewDescending) << item.mEvent;
        EXPECT_EQ(mController->Query().GetSecondarySortOrder(), item.mNewSecondary) << item.mEvent;
        EXPECT_EQ(mController->Query().IsSecondarySortDescending(), item.mNewSecondaryDescending) << item.mEvent;
    }
}

TEST_F(ResultListEventsTest, TheThirdColumnSortsByItsTypeAndFollowsATypeChange)
{
    // Column 2 is the third one, counted from 0, and its type 1 sorts by order 5.
    mController->OnSortColumnChanged(2, 1, true);
    EXPECT_EQ(mController->Query().GetSortOrder(), 5);
    mController->OnColumnTypeChanged(2, 2, false);
    EXPECT_EQ(mController->Query().GetSortOrder(), 4);
    // The click rebuilds while the type change asks for "keep". The secondary order stays at 1 in
    // both, since order 4 replaces 5 in place and does not push it down.
    EXPECT_EQ(mController->mRefilters,
              (std::vector<std::string>{"rebuild order 5 asc then 1 asc", "keep order 4 asc then 1 asc"}));
    // The sort is kept as its key's value, the third column's new type's once it follows it.
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"pref Pref_presetbrowserresultlist_sort 5 save",
                                                         "pref Pref_presetbrowserresultlist_column2_type 2 save",
                                                         "pref Pref_presetbrowserresultlist_sort 4 save"}));
    // Another column's type changes nothing.
    mController->OnColumnTypeChanged(1, 0, true);
    // Column 1 is not the one whose type decides the sort, so no third refilter may appear.
    EXPECT_EQ(mController->mRefilters.size(), 2u);
}

TEST_F(ResultListEventsTest, FeaturedOnReturnsToNameOrderAndClearsTheIndicators)
{
    mController->setBrowserComponent(&mView);
    // A descending order that is not the name order, so that the reset to ascending and the move
    // to second place both show.
    mController->SetSortState(3, true, 1, false);
    mController->OnFeaturedToggled(true, true);
    EXPECT_EQ(mController->Query().GetSortOrder(), 1);
    EXPECT_FALSE(mController->Query().IsSortDescending());
    // The former primary, 3 descending, survives as the secondary order, as it would after a click
    // on the name column.
    EXPECT_EQ(mController->Query().GetSecondarySortOrder(), 3);
    EXPECT_TRUE(mController->Query().IsSecondarySortDescending());
    EXPECT_TRUE(mController->Query().IsFeaturedFirst());
    EXPECT_EQ(mView.mCalls, (std::vector<std::string>{"clear -1", "top"}));
    // Two preferences are written, the sort key first: 1 for ascending name order, then the
    // featured flag.
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"pref Pref_presetbrowserresultlist_sort 1 save",
                                                         "pref Pref_presetbrowserresultlist_featured 1 save"}));
}

TEST_F(ResultListEventsTest, ASortClickWhileFeaturedSwitchesFeaturedOff)
{
    mController->setBrowserComponent(&mView);
    mController->OnFeaturedToggled(true, true);
    // Switching featured on has filled all three logs already; they are emptied so that the
    // comparisons below see the click alone.
    mView.mCalls.clear();
    mManager.mCalls.clear();
    mController->mRefilters.clear();
    mController->OnSortColumnChanged(1, 0, false);
    EXPECT_FALSE(mController->Query().IsFeaturedFirst());
    EXPECT_EQ(mView.mCalls, (std::vector<std::string>{"featured off"}));
    // The direction is stored in the sign of the sort key: order 2 descending becomes -2, whereas
    // order 5 ascending is stored as 5. The new order is in the query before featured goes off, so
    // both refilters below already name order 2.
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"pref Pref_presetbrowserresultlist_sort -2 save",
                                                         "pref Pref_presetbrowserresultlist_featured 0 save"}));
    // The featured switch-off refilters without a rebuild, then the new order runs.
    EXPECT_EQ(mController->mRefilters,
              (std::vector<std::string>{"keep order 2 desc then 1 asc", "rebuild order 2 desc then 1 asc"}));
}

TEST_F(ResultListEventsTest, FavouritesFirstIsStoredAndWrittenAtOnce)
{
    mController->setBrowserComponent(&mView);
    mController->OnFavoritesToggled(true, true);
    mController->OnFavoritesToggled(false, false);
    EXPECT_FALSE(mController->Query().IsFavoritesFirst());
    // Two toggles give a single "top", yet both write their preference, so the stored value
    // follows the switch in either direction.
    EXPECT_EQ(mView.mCalls, (std::vector<std::string>{"top"}));
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"pref Pref_presetbrowserresultlist_favorites 1 save",
                                                         "pref Pref_presetbrowserresultlist_favorites 0 save"}));
}

TEST_F(ResultListEventsTest, SteppingThroughTheResults)
{
    // An empty list gives -1 in both directions.
    EXPECT_EQ(mController->SelectNextPreset(), -1);
    EXPECT_EQ(mController->SelectPreviousPreset(), -1);
    SetEntries({Entry("A", ""), Entry("B", "/b"), Entry("C", "/c")});
    // No current preset: the first entry with a path.
    EXPECT_EQ(mController->SelectNextPreset(), 0);
    // The returned number is not always the index of the preset that became current: the step
    // returned 0, but entry 0 has no path and the walk went on to B at index 1.
    EXPECT_EQ(Model().mCurrentPresetId.mName, "B");
    EXPECT_EQ(mController->SelectNextPreset(), 2);
    EXPECT_EQ(Model().mCurrentPresetPath, "/c");
    // The results do not wrap. At the end the step answers -1 and the selection stays on C.
    EXPECT_EQ(mController->SelectNextPreset(), -1);
    EXPECT_EQ(Model().mSelectedIndex, 2);
    EXPECT_EQ(mController->SelectPreviousPreset(), 1);
    // Entry 0 has no path: the backward walk finds nothing before it.
    EXPECT_EQ(mController->SelectPreviousPreset(), 1);
    // The step back returned 1 although nothing changed, so a caller cannot tell from the number
    // alone that the current preset moved.
    EXPECT_EQ(Model().mCurrentPresetId.mName, "B");
    // The current preset not listed: back to the first selectable entry.
    Model().mCurrentPresetId = Entry("Z", "/z").id;
    // Reset so that the selected index checked below can only come from the step itself.
    Model().mSelectedIndex = -1;
    EXPECT_EQ(mController->SelectNextPreset(), 0);
    EXPECT_EQ(Model().mSelectedIndex, 1);
    // Stepping through the results changes the model alone; none of the steps above reached the
    // loader.
    EXPECT_TRUE(LoaderCalls().empty());
}

TEST_F(ResultListEventsTest, PreviousOnTheFirstEntryAndAnUnreadableEntry)
{
    SetEntries({Entry("A", "/a"), Entry("Broken", "/broken", 0), Entry("C", "/c")});
    // The current preset is set by its id, and the step finds its place in the list from that,
    // without a selected index being set.
    Model().mCurrentPresetId = Entry("A", "/a").id;
    EXPECT_EQ(mController->SelectPreviousPreset(), -1);
    // The walk stops at the unreadable entry and nothing becomes current.
    mController->SelectEntryForward(1);
    EXPECT_EQ(Model().mCurrentPresetId.mName, "A");
    // Entries are matched by identity and not by path: C is stored with "/c" but is found under
    // "/x". A difference in the id's other fields makes it a different preset, hence -1.
    EXPECT_EQ(mController->FindEntryIndex(Entry("C", "/x").id, 0), 2);
    EXPECT_EQ(mController->FindEntryIndex(Entry("C", "/x", 51, "Other").id, 0), -1);
}

TEST_F(ResultListEventsTest, SteppingInARunningPlaylist)
{
    SetEntries({Entry("A", "/a"), Entry("B", "/b")});
    // Rows: 0 "One", 1 p0, 2 "Two", 3 p2, 4 "Empty".
    Playlist({{"One", {WritePreset("Pack", "p0")}}, {"Two", {WritePreset("Pack", "p2")}}, {"Empty", {}}}, 1);
    // No current preset: previous takes the results, next the playlist.
    EXPECT_EQ(mController->SelectPreviousPreset(), 0);
    EXPECT_EQ(Model().mCurrentPresetId.mName, "A");
    // The previous step made A current, and next must again start from no current preset to take
    // the playlist branch.
    Model().mCurrentPresetId = PresetDataId();
    EXPECT_EQ(mController->SelectNextPreset(), -1);
    // From row 1 the step passes the header in row 2 and lands on p2 in row 3. The -1 above
    // therefore means that no result entry was chosen, not that nothing happened.
    EXPECT_EQ(PlaylistIndex(), 3);
    // One load is two calls, the init and the apply. The size is asserted because the next line
    // indexes the list, and it also shows that the earlier step in the results loaded nothing.
    ASSERT_EQ(LoaderCalls().size(), 2u);
    EXPECT_NE(LoaderCalls()[0].find("/p2"), std::string::npos);
    // Only a header row remains: nothing loads, the last row becomes current.
    EXPECT_EQ(mController->SelectNextPreset(), -1);
    EXPECT_EQ(PlaylistIndex(), 4);
    EXPECT_EQ(LoaderCalls().size(), 2u);
    // With a current preset set, previous goes to the playlist as well, from row 4 back to row 3,
    // in contrast to the first step of this test.
    Model().mCurrentPresetId = Entry("A", "/a").id;
    EXPECT_EQ(mController->SelectPreviousPreset(), -1);
    EXPECT_EQ(PlaylistIndex(), 3);
}

// Stands in for a filter panel and keeps the last value of each switch plus counts of updates and
// rebuilds. It starts visible, so a test sees a hide as a change and an untouched panel as still
// visible.
class ShownPanel : public IFilterPanel
{
public:
    void SetItems(const std::vector<std::string>& items, int, bool) override { mItems = items; }
    int GetItemCount() const override { return static_cast<int>(mItems.size()); }
    void UpdateItem(int) override { ++mItemUpdates; }
    void RebuildItems() override { ++mRebuilds; }
    void RemoveFromParent() override {}
    void SetPanelVisible(bool visible) override { mVisible = visible; }
    void SetShowOnlySelected(bool only) override { mOnlySelected = only; }
    bool IsEnabledInTree() const override { return mEnabled; }

    std::vector<std::string> mItems;
    bool mVisible = true;
    bool mOnlySelected = false;
    // Answers IsEnabledInTree; a test clears it to have the panel passed over.
    bool mEnabled = true;
    int mItemUpdates = 0;
    int mRebuilds = 0;
};

TEST_F(ResultListEventsTest, AHiddenCategoryWithASelectionShowsOnlyTheSelectedItems)
{
    SmartFilledController& types = *mController->Categories().GetFilterControllers()[1];
    SmartFilledController& designers = *mController->Categories().GetFilterControllers()[6];
    ShownPanel typesPanel;
    ShownPanel designersPanel;
    ShownPanel disabled;
    disabled.mEnabled = false;
    types.SetView(&typesPanel);
    designers.SetView(&designersPanel);
    // The designers category now has two panels, one enabled and one not, so a single call shows
    // how each is treated.
    designers.mSecondComponent = &disabled;
    types.mSelectedValues = {"Pad"};
    types.SetPanelsShown(false);
    designers.SetPanelsShown(false);
    // The selected "Pad" keeps the panel on screen, reduced to the selected items, so an active
    // filter stays visible. Designers have no selection and are hidden outright.
    EXPECT_TRUE(typesPanel.mVisible);
    EXPECT_TRUE(typesPanel.mOnlySelected);
    EXPECT_FALSE(designersPanel.mVisible);
    EXPECT_FALSE(designersPanel.mOnlySelected);
    // Still visible because it was skipped, not because it was shown: a panel disabled in the tree
    // gets neither the hide nor a rebuild.
    EXPECT_TRUE(disabled.mVisible);
    EXPECT_EQ(disabled.mRebuilds, 0);

    mController->RefreshFilterPanels();
    // A refresh rebuilds the panel but keeps it hidden. The count of 2 is the total since the
    // panel was made, not the refresh's share.
    EXPECT_FALSE(designersPanel.mVisible);
    EXPECT_EQ(designersPanel.mRebuilds, 2);
    types.SetPanelsShown(true);
    EXPECT_TRUE(typesPanel.mVisible);
    // Showing the category lifts the restriction to selected items, although "Pad" is still
    // selected.
    EXPECT_FALSE(typesPanel.mOnlySelected);
    // The disabled panel is a local of this test while the filter controller belongs to the
    // fixture's controller and outlives it, so the pointer is cleared before the panel goes.
    designers.mSecondComponent = nullptr;
}
} // namespace
