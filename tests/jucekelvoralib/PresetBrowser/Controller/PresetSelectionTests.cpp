// Loading an entry of the results or a preset file through a scripted loader, the current
// preset kept in step with the manager, the result modes, the quick types, the views'
// farewell, the toolbar's switches and the playlists' program selection.

#include "PlaylistTestSupport.h"
#include "SelectionTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"

namespace
{
using namespace SelectionTest;

class PresetSelectionTest : public SelectionFixture
{
};

TEST_F(PresetSelectionTest, AnIndexOutsideTheEntriesLoadsNothing)
{
    // With an empty list even index 0 lies outside.
    EXPECT_FALSE(mController->LoadEntry(0));
    SetEntries({Entry("A", "/a"), Entry("B", "/b")});
    // The two entries have the indexes 0 and 1; these are the nearest values on either side.
    for (const int32_t index : {-1, 2})
        EXPECT_FALSE(mController->LoadEntry(index)) << index;
    EXPECT_TRUE(mManager.mCalls.empty());
    EXPECT_TRUE(LoaderCalls().empty());
    EXPECT_EQ(Model().mSelectedIndex, -1);
}

TEST_F(PresetSelectionTest, AnEntryWithoutPathOrReadableIdentityLoadsNothing)
{
    // Set beforehand so that a fallback to the current preset would be noticed in the loader's
    // calls.
    Model().mCurrentPresetPath = "/current";
    // The first entry lacks a path. The second has one, but the 0 leaves it without a readable
    // identity.
    SetEntries({Entry("A", ""), Entry("Broken", "/broken", 0)});
    EXPECT_FALSE(mController->LoadEntry(0));
    // The current preset is not loaded again over the user's edits.
    EXPECT_FALSE(mController->LoadEntry(1));
    EXPECT_TRUE(mManager.mCalls.empty());
    EXPECT_TRUE(LoaderCalls().empty());
    EXPECT_EQ(Model().mCurrentPresetPath, "/current");
}

TEST_F(PresetSelectionTest, APreparedEntryIsAppliedAndClearsThePlaylistSelection)
{
    mController->CreatePlaylistController();
    PlaylistController& playlists = *mController->GetPlaylistControllerObject();
    PlaylistTest::FillPlaylists(playlists, {{"Live", {WritePreset("Pack", "p")}}});
    // Row 0 is the playlist's own line and row 1 its first preset, so a playlist preset is
    // selected before the load.
    playlists.mCurrentRow = 1;
    mController->setToolbarComponent(&mToolbar);
    mController->setBrowserComponent(&mView);
    SetEntries({Entry("A", "/a"), Entry("B", "/b")});
    // A selection still waiting for entry 0 must not take over after entry 1 was loaded; the load
    // resets it to -1.
    Model().mPendingIndex = 0;
    EXPECT_TRUE(mController->LoadEntry(1));
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"begin 0"}));
    EXPECT_EQ(mView.mCalls, (std::vector<std::string>{"select 1"}));
    // The log gives the slot, the path and whether the check was asked for. Preparing comes first,
    // and "apply" follows only when it succeeded.
    EXPECT_EQ(LoaderCalls(), (std::vector<std::string>{"init 0 /b check", "apply"}));
    EXPECT_EQ(mToolbar.mCalls, (std::vector<std::string>{"result 0"}));
    // Loading from the results takes the selection away from the playlist, so that the two lists
    // do not both claim the current preset.
    EXPECT_EQ(playlists.mCurrentRow, -1);
    EXPECT_EQ(Model().mSelectedIndex, 1);
    EXPECT_EQ(Model().mPendingIndex, -1);
    EXPECT_EQ(Model().mCurrentPresetId.mName, "B");
}

TEST_F(PresetSelectionTest, ARefusedEntryIsShownAsFailureAndNotApplied)
{
    mController->setToolbarComponent(&mToolbar);
    SetEntries({Entry("A", "/a")});
    // The scripted answer is used for the next preparation.
    mManager.mLoader.mAnswers = {PresetLoader::kRefused};
    // True says that the entry was handed to the loader, not that it was loaded; the refusal
    // reaches the user through the toolbar's result 2.
    EXPECT_TRUE(mController->LoadEntry(0));
    EXPECT_EQ(LoaderCalls(), (std::vector<std::string>{"init 0 /a check"}));
    EXPECT_EQ(mToolbar.mCalls, (std::vector<std::string>{"result 2"}));
}

// Each notification appends the listener's own address to a shared vector, which shows both how
// often and in which order the listeners were called. The vector is held by reference and has to
// outlive the listeners.
class CountingListener : public IPresetManager::IListener
{
public:
    explicit CountingListener(std::vector<const void*>& order) : mOrder(order) {}
    void OnEditedPresetChanged() override { mOrder.push_back(this); }
    std::vector<const void*>& mOrder;
};

TEST_F(PresetSelectionTest, APresetFileLoadsOnlyWhenTheLoaderPreparedIt)
{
    std::vector<const void*> order;
    CountingListener first(order);
    CountingListener second(order);
    mManager.AddListener(&first);
    mManager.AddListener(&second);
    const std::string path = WritePreset("Pack", "a");

    // Only one answer is scripted, so the first load fails and the second one, with the same
    // arguments, is prepared.
    mManager.mLoader.mAnswers = {PresetLoader::kCannotOpen};
    EXPECT_FALSE(mController->LoadPresetFile(0, path, false));
    // A failed load leaves the edited preset as it was, so no listener hears of a change.
    EXPECT_TRUE(order.empty());

    EXPECT_TRUE(mController->LoadPresetFile(0, path, false));
    // Both attempts reach the preparation but only the second is applied. "check" is missing
    // because the last argument is false.
    EXPECT_EQ(LoaderCalls(), (std::vector<std::string>{"init 0 " + path, "init 0 " + path, "apply"}));
    std::vector<const void*> expected;
    // The expected order is read from the manager, so the test does not assume that it equals the
    // order of registration. Each listener must be called exactly once.
    for (IPresetManager::IListener* listener : mManager.GetListeners())
        expected.push_back(listener);
    EXPECT_EQ(order, expected);
    // The listeners are locals, while the manager belongs to the fixture and lives on after them;
    // it must not keep their addresses.
    mManager.RemoveListener(&first);
    mManager.RemoveListener(&second);
}

TEST_F(PresetSelectionTest, EmptyPathsAndTheInfoEditFlag)
{
    // For slot 0 an empty path is turned away before the loader is asked.
    EXPECT_FALSE(mController->LoadPresetFile(0, "", true));
    EXPECT_TRUE(LoaderCalls().empty());
    // Another slot is emptied by the loader.
    EXPECT_TRUE(mController->LoadPresetFile(1, "", true));
    // The two spaces enclose the empty path.
    EXPECT_EQ(LoaderCalls(), (std::vector<std::string>{"init 1  check", "apply"}));

    // While the info is being edited, a load of slot 0 would replace the preset under the user's
    // changes. The call returns false, writes one log line and leaves the loader's count at 2.
    mManager.SetInfoEditActive(true);
    EXPECT_FALSE(mController->LoadPresetFile(0, WritePreset("Pack", "a"), true));
    EXPECT_EQ(LoaderCalls().size(), 2u);
    EXPECT_EQ(Lines("Do not load the preset when we changed its info through the info panel").size(), 1u);
}

TEST_F(PresetSelectionTest, ARelativePathIsJoinedToThePresetsFolderAndMustStayThere)
{
    // The leading slash does not make this an absolute path: it is appended to the presets folder.
    // No file was written there, and the loader is asked all the same.
    EXPECT_TRUE(mController->LoadPresetFile(0, "/Vexo V/User/Pack/gone", true));
    EXPECT_EQ(LoaderCalls().front(), "init 0 " + GetUserPresetsFolder() + "/Vexo V/User/Pack/gone check");

    // Emptied so that the checks below see only the calls made from here on.
    LoaderCalls().clear();
    const std::string outside = mDir.File("outside");
    // The file exists, so its refusal comes from where it lies and not from a missing file. The
    // other path tries to climb out of the folder with "..".
    CoreTest::WriteFile(outside, "x");
    for (const std::string& path : {std::string("/../../../../../../../../etc/passwd"), outside})
        EXPECT_FALSE(mController->LoadPresetFile(0, path, true)) << path;
    EXPECT_TRUE(LoaderCalls().empty());

    // A playlist copy lies under the playlist folder.
    mController->CreatePlaylistController();
    const std::string copy = mController->GetPlaylistControllerObject()->GetFolder() + "/copy/User/Pack/p";
    // The folders of the copy must exist before the file can be written.
    std::filesystem::create_directories(std::filesystem::path(copy).parent_path());
    CoreTest::WriteFile(copy, "x");
    // The path is passed on unchanged, not joined to the presets folder.
    EXPECT_TRUE(mController->LoadPresetFile(0, copy, true));
    EXPECT_EQ(LoaderCalls().front(), "init 0 " + copy + " check");
}

TEST_F(PresetSelectionTest, TheCurrentPresetFollowsTheManager)
{
    mController->setToolbarComponent(&mToolbar);
    const std::string path = WritePreset("Pack", "b");
    // The row must be stored first, since the identity below is read back from the database.
    mController->PresetBrowserController::Initialize(true, false, false);
    PresetDataId id = mController->GetPresetIdByFilePath(path);
    ASSERT_EQ(id.mName, "b");
    // The manager now edits the stored preset. The controller has to work out the path and the
    // list position from this identity.
    mManager.EditedPreset().mPreset.mId = id;
    SetEntries({Entry("a", "/a"), Entry("b", path)});

    mController->SelectEntryOfCurrentPreset(0);
    EXPECT_EQ(Model().mSelectedIndex, 1);
    EXPECT_EQ(Model().mCurrentPresetPath, path);
    // Not listed: current all the same, without a selected entry.
    SetEntries({Entry("a", "/a")});
    mController->SelectEntryOfCurrentPreset(0);
    EXPECT_EQ(Model().mSelectedIndex, -1);
    EXPECT_EQ(Model().mCurrentPresetPath, path);
    // Another slot only refreshes the toolbar.
    Model().mCurrentPresetPath.clear();
    // Slot -1 is not the edited slot 0, so the path emptied just before stays empty and only the
    // toolbar is refreshed.
    mController->SelectEntryOfCurrentPreset(-1);
    EXPECT_TRUE(Model().mCurrentPresetPath.empty());
    // One refresh for each of the three calls, whether or not an entry was found.
    EXPECT_EQ(mToolbar.mCalls, (std::vector<std::string>{"refresh", "refresh", "refresh"}));
}

TEST_F(PresetSelectionTest, TheResultModesExcludeEachOther)
{
    mController->setBrowserComponent(&mView);
    // Attaching the view may have refiltered already; the count below covers only the mode
    // changes.
    mController->mRefilters.clear();
    mController->ShowMyPresets();
    mController->ShowMyPresets();
    EXPECT_TRUE(mController->Query().IsUserPresetsOnly());
    // The second call neither leaves the mode nor repeats "clear 1", but it still refilters and
    // scrolls to the top.
    EXPECT_EQ(mView.mCalls, (std::vector<std::string>{"clear 1", "top", "top"}));

    mView.mCalls.clear();
    mController->ShowLikedSounds();
    EXPECT_TRUE(mController->Query().IsFavoritesOnly());
    EXPECT_FALSE(mController->Query().IsUserPresetsOnly());
    // Leaving the user's presets sends "clear 0" once, before the list goes to the top.
    EXPECT_EQ(mView.mCalls, (std::vector<std::string>{"clear 0", "top"}));

    mView.mCalls.clear();
    mController->ShowRecentlyPlayed();
    EXPECT_TRUE(mController->Query().IsRecentOnly());
    EXPECT_FALSE(mController->Query().IsFavoritesOnly());
    // Neither the liked nor the recent sounds change the columns, so no clear is sent between
    // them.
    EXPECT_EQ(mView.mCalls, (std::vector<std::string>{"top"}));
    // Two calls for the user's presets, one for the liked and one for the recent sounds; each
    // refilters once.
    EXPECT_EQ(mController->mRefilters.size(), 4u);

    // Leaving the user's presets brings the designer column back.
    mController->ShowMyPresets();
    mView.mCalls.clear();
    mController->ShowRecentlyPlayed();
    EXPECT_FALSE(mController->Query().IsUserPresetsOnly());
    EXPECT_TRUE(mController->Query().IsRecentOnly());
    EXPECT_EQ(mView.mCalls, (std::vector<std::string>{"clear 0", "top"}));
}

TEST_F(PresetSelectionTest, QuickTypes)
{
    SmartFilledController& types = *mController->Categories().GetFilterControllers()[1];
    struct SCase
    {
        int32_t mCurrent;
        int32_t mRequested;
        std::set<std::string> mSelected;
        float mNotified;
    };
    // Requesting the current type again (3, 3) switches it off and reports 0. Otherwise the
    // requested number is reported: 3 selects "Organ" and 9 "Drums", while 12 has no type to
    // select and leaves the set empty.
    const SCase cases[] = {{3, 3, {}, 0.0f}, {0, 3, {"Organ"}, 3.0f}, {0, 9, {"Drums"}, 9.0f}, {2, 12, {}, 12.0f}};
    for (const SCase& item : cases)
    {
        // Every case starts from another selected type, so that a selection left standing differs
        // from an emptied or replaced one.
        types.mSelectedValues = {"Bass"};
        mController->mRefilters.clear();
        mManager.mQuickTypes.clear();
        EXPECT_TRUE(mController->SelectQuickType(item.mCurrent, item.mRequested));
        EXPECT_EQ(types.mSelectedValues, item.mSelected) << item.mRequested;
        EXPECT_EQ(mManager.mQuickTypes, std::vector<float>{item.mNotified});
        EXPECT_EQ(mController->mRefilters.size(), 1u);
    }
}

// The panel does nothing by itself; the test needs it for the links to the controllers that its
// interface carries.
class FarewellPanel : public IFilterPanel
{
public:
    void SetItems(const std::vector<std::string>&, int, bool) override {}
    int GetItemCount() const override { return 0; }
    void UpdateItem(int) override {}
    void RebuildItems() override {}
    void RemoveFromParent() override {}
};

class FarewellPlaylistView : public IPlaylistView
{
public:
    bool IsLiveViewVisible() const override { return true; }
};

// A view with a chip panel, both panels of the types and the designers, a characteristic
// type's panel and a playlist view.
class FarewellView : public RecordingView
{
public:
    // Indexing creates each panel in place. The nodes of a std::map do not move, so the pointers
    // handed out by FindPanel stay valid as long as the view.
    FarewellView()
    {
        for (const char* name : {"Active Filters", "Types Filter", "Explore Panel Types Filter", "Designers Filter",
                                 "Explore Panel Designers Filter", "Characteristics Styles Filter"})
            mPanels[name];
    }
    // A name outside the constructor's list gives null, as for a panel the view does not have.
    IFilterPanel* FindPanel(const std::string& name, EChild) override
    {
        const auto panel = mPanels.find(name);
        return panel != mPanels.end() ? &panel->second : nullptr;
    }
    IPlaylistView* FindPlaylistView(const std::string&) override { return &mPlaylist; }

    std::map<std::string, FarewellPanel> mPanels;
    FarewellPlaylistView mPlaylist;
};

TEST_F(PresetSelectionTest, TheViewsFarewellForgetsThemAndTheToolbar)
{
    FarewellView view;
    mController->setToolbarComponent(&mToolbar);
    mController->setBrowserComponent(&view);
    const auto filters = mController->Categories().GetFilterControllers();
    // The links must exist before the farewell, otherwise the null checks after it would prove
    // nothing.
    ASSERT_NE(filters[1]->mComponent, nullptr);
    ASSERT_NE(filters[1]->mSecondComponent, nullptr);
    ASSERT_EQ(mController->GetPlaylistComponent(), &view.mPlaylist);
    mController->SetViewsAttached(false);
    EXPECT_FALSE(mController->AreViewsAttached());
    EXPECT_EQ(mController->GetBrowserView(), nullptr);
    EXPECT_EQ(mController->GetPlaylistComponent(), nullptr);
    EXPECT_EQ(mController->GetActiveFilters().mPanel, nullptr);
    for (SmartFilledController* filter : filters)
    {
        EXPECT_EQ(filter->mComponent, nullptr);
        EXPECT_EQ(filter->mSecondComponent, nullptr);
    }
    // The cast is unchecked and relies on the characteristics being the fifth filter controller; a
    // change of that order has to be followed here.
    EXPECT_TRUE(static_cast<FilterCharacteristicsController&>(*filters[4]).mTypeComponents.empty());
    // The links run both ways: the panels must also let go of the filter controllers and the
    // chips' owner.
    for (const auto& [name, panel] : view.mPanels)
    {
        EXPECT_EQ(panel.mFilterController, nullptr) << name;
        EXPECT_EQ(panel.mChipsOf, nullptr) << name;
    }
    // The toolbar was built with the views: a later load must not reach it.
    EXPECT_EQ(mController->GetToolbar(), nullptr);
    EXPECT_EQ(mToolbar.mAttachedTo, nullptr);
    SetEntries({Entry("A", "/a")});
    // A load after the farewell would reach any pointer that was left behind; neither the view nor
    // the toolbar may record a call.
    mController->LoadEntry(0);
    EXPECT_TRUE(view.mCalls.empty());
    EXPECT_TRUE(mToolbar.mCalls.empty());
}

TEST_F(PresetSelectionTest, NavigationSwitchesLandInTheirPlaces)
{
    struct SCase
    {
        std::function<void()> mSet;
        size_t mSwitch;
    };
    // The setters' numbers are not the positions in the array: 0, 1 and 2 land in 4, 2 and 3, the
    // previous lock in 1 and the next lock in 0.
    const SCase cases[] = {{[this] { mController->SetNavigationSwitch(0, true); }, 4},
                           {[this] { mController->SetNavigationSwitch(1, true); }, 2},
                           {[this] { mController->SetNavigationSwitch(2, true); }, 3},
                           {[this] { mController->SetPreviousLock(true); }, 1},
                           {[this] { mController->SetNextLock(true); }, 0}};
    for (const SCase& item : cases)
    {
        // Starting from the present state means that the switches set by earlier cases must be
        // kept too.
        std::array<bool, 5> expected = mController->GetNavigationSwitches();
        expected[item.mSwitch] = true;
        item.mSet();
        EXPECT_EQ(mController->GetNavigationSwitches(), expected) << item.mSwitch;
    }
    // There is no switch 3. After the loop all five are true, so a false written to any place
    // would show.
    mController->SetNavigationSwitch(3, false);
    EXPECT_EQ(mController->GetNavigationSwitches(), (std::array<bool, 5>{true, true, true, true, true}));
}

TEST_F(PresetSelectionTest, ProgramChangesSelectInTheProgramPlaylistAndRunOn)
{
    mController->CreatePlaylistController();
    PlaylistController& playlists = *mController->GetPlaylistControllerObject();
    // Without any playlist there is nothing to select from.
    EXPECT_FALSE(mController->SelectPlaylistPreset(0));
    PlaylistTest::FillPlaylists(playlists, {{"First", {WritePreset("Pack", "a"), WritePreset("Pack", "b")}},
                                            {"Second", {WritePreset("Pack", "c")}}});
    // Two playlists have the indexes 0 and 1. The refused index is followed by a valid one, which
    // makes the first playlist the program playlist.
    EXPECT_FALSE(mController->SelectPlaylist(2));
    EXPECT_TRUE(mController->SelectPlaylist(0));

    EXPECT_TRUE(mController->SelectPlaylistPreset(0));
    // Playlist lines count as rows too: "First" is row 0, its presets a and b are 1 and 2,
    // "Second" is 3 and its preset c is 4.
    EXPECT_EQ(playlists.mCurrentRow, 1);
    // The load of the playlist's own preset keeps its selection.
    ASSERT_EQ(LoaderCalls().size(), 2u);
    EXPECT_NE(LoaderCalls()[0].find("/a"), std::string::npos);
    EXPECT_TRUE(mController->SelectPlaylistPreset(2));
    // Index 2 runs past the two presets of "First" and on to the first one of "Second", which is
    // row 4.
    EXPECT_EQ(playlists.mCurrentRow, 4);
    // There are three presets in all, so 3 is one too many. A refused index leaves the selected
    // row alone.
    EXPECT_FALSE(mController->SelectPlaylistPreset(3));
    EXPECT_FALSE(mController->SelectPlaylistPreset(-1));
    EXPECT_EQ(playlists.mCurrentRow, 4);
}
} // namespace
