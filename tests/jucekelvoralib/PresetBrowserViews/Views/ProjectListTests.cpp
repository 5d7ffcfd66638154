// The project list over a real store: its rows as painted, the mark of the current project,
// clicks, the row menu, the deletion question, presets dragged onto rows, and the list's
// going away while the store stays.

#include "ProjectListTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include <gtest/gtest.h>

namespace ProjectListTest
{
namespace
{
// Starts with an empty, uninitialised store, unlike the drag suite below, so each test decides
// when projects appear and when the store becomes ready.
class ProjectListTest : public ProjectListFixture
{
};

// Notes, when the list asks to close the view, whether project B is still stored.
class CloseProbe : public UI::Slots
{
public:
    // Both arguments are kept as references and must outlive the probe. Sharing the fixture's
    // event vector puts the probe's note and the recorded signals in one sequence.
    CloseProbe(ListStore& store, std::vector<std::string>& events) : mStore(store), mEvents(events)
    {
        RegisterSlot("probe", UI::e_void_void, UI::SlotOf<UI::e_void_void>([this] {
                         // The listing is taken while the signal is being delivered, so it shows
                         // the store at that moment and not after the deletion has finished.
                         const std::vector<std::string> names = mStore.ListProjects();
                         const bool stored = std::find(names.begin(), names.end(), "B") != names.end();
                         mEvents.push_back(std::string("close, B ") + (stored ? "stored" : "gone"));
                     }));
    }
    ListStore& mStore;
    std::vector<std::string>& mEvents;
};

TEST_F(ProjectListTest, RowsAreEightyPixelsHighOneUnderTheOther)
{
    MakeProjects({"A", "B", "C"});
    ASSERT_TRUE(Build()) << mError;
    ASSERT_NE(mList, nullptr);
    EXPECT_TRUE(mList->isVisible());
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A", "B", "C"}));
    // The layout gives the list a height of 400; the list replaces it with its row count times the
    // row height.
    EXPECT_EQ(mList->getHeight(), 3 * ProjectList::kRowHeight);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Row(i).getY(), static_cast<int>(i) * ProjectList::kRowHeight) << i;
        EXPECT_EQ(Row(i).getHeight(), ProjectList::kRowHeight) << i;
        EXPECT_EQ(Row(i).getName(), juce::String("Project_") + Row(i).GetProjectName()) << i;
    }
    // No current project: no row marked.
    EXPECT_EQ(RowCentres(), (std::vector<uint32_t>{kBg, kBg, kBg}));
}

TEST_F(ProjectListTest, WithoutProjectsTheListIsEmptyAndAsksToCloseTheViewOnceTheStoreIsReady)
{
    // Built on purpose without MakeProjects, so the list exists before the store is initialised
    // and has to wait for it.
    ASSERT_TRUE(Build()) << mError;
    mList->SelectProject("");
    EXPECT_TRUE(mEvents.empty()) << "the store is not ready yet";
    EXPECT_FALSE(mList->isVisible());
    // Becoming ready is what shows the list and sends the one close signal. The earlier
    // SelectProject call must not add a second.
    Store().Initialize();
    EXPECT_TRUE(mList->isVisible());
    EXPECT_EQ(mList->GetItemCount(), 0u);
    EXPECT_EQ(mList->getHeight(), 0);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"ShouldClosePlaylistView"}));
}

TEST_F(ProjectListTest, TheCurrentRowTakesTheActiveBackgroundOrElseTheCurrentTextColour)
{
    // With bg-active-color the current row is painted in that colour. Without it the background
    // falls back to 0xFFFF0000, the colour the row's text takes in both cases.
    const struct
    {
        const char* extra;
        uint32_t current;
    } cases[] = {{"bg-active-color=\"0xFF0000FF\"", kBgActive}, {"", kTextHover}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.extra);
        // The list of the previous pass goes first, so that it does not react to the change of
        // current project below.
        mRoot.reset();
        // The store outlives the rebuilt layout, so A, B and C are created in the first pass only
        // and found again in the second.
        if (Store().ListProjects().empty())
            MakeProjects({"A", "B", "C"});
        Store().SetCurrentProjectName("B");
        ASSERT_TRUE(Build(c.extra)) << mError;
        EXPECT_EQ(RowCentres(), (std::vector<uint32_t>{kBg, kBg, kBg})) << "display-activeness is off";
        SetDisplayActiveness(1);
        EXPECT_EQ(RowCentres(), (std::vector<uint32_t>{kBg, c.current, kBg}));
        EXPECT_EQ(Row(1).GetTextColour().getARGB(), kTextHover);
    }
}

TEST_F(ProjectListTest, TheSelectionIconStandsBesideTheCurrentRowOnlyWhileActivenessIsOn)
{
    MakeProjects({"A", "B", "C"});
    Store().SetCurrentProjectName("B");
    ASSERT_TRUE(Build()) << mError;
    ASSERT_NE(mIcon, nullptr);
    EXPECT_FALSE(mIcon->isVisible());
    SetDisplayActiveness(1);
    EXPECT_TRUE(mIcon->isVisible());
    // The icon moves only vertically: x stays at 170 + 20 / 2 = 180, while y is one full row for A
    // plus half a row to the middle of B.
    EXPECT_EQ(mIcon->getBounds().getCentre(),
              juce::Point<int>(kIconX + kIconSide / 2, ProjectList::kRowHeight + ProjectList::kRowHeight / 2));
    SetDisplayActiveness(0);
    EXPECT_FALSE(mIcon->isVisible());
    EXPECT_EQ(RowCentres(), (std::vector<uint32_t>{kBg, kBg, kBg}));
}

TEST_F(ProjectListTest, OnlyTheExactNameIsMarked)
{
    // The names are set as a listing instead of being created, since folders that differ only in
    // case cannot coexist on every file system.
    Store().mListed = std::vector<std::string>{"live", "Live"};
    // MakeProjects is not used here, so the store has to be made ready by hand.
    Store().Initialize();
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(Build("bg-active-color=\"0xFF0000FF\"")) << mError;
    SetDisplayActiveness(1);
    EXPECT_EQ(RowCentres(), (std::vector<uint32_t>{kBg, kBgActive}));
}

TEST_F(ProjectListTest, ThePopupMenuClickOffersExportAndDeleteAndExportsToTheChosenFile)
{
    MakeProjects({"A", "B"});
    ASSERT_TRUE(Build()) << mError;
    // A right click and a left click with ctrl held must lead to the same menu.
    for (const juce::ModifierKeys mods : {juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier),
                                          juce::ModifierKeys(juce::ModifierKeys::ctrlModifier |
                                                             juce::ModifierKeys::leftButtonModifier)})
    {
        // Reset in each pass, so a count of 1 proves that this click opened the menu.
        mPresenter->mShowCount = 0;
        Click(1, mods);
        EXPECT_EQ(mPresenter->mShowCount, 1);
        EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"1 Export Playlist", "2 Delete Playlist"}));
        EXPECT_TRUE(mPresenter->mOptions.mAtMousePosition);
    }
    mPresenter->Choose(ProjectList::kExportItem);
    EXPECT_EQ(mChooser->mRequest.mTitle, "Export Playlist to");
    EXPECT_EQ(mChooser->mRequest.mWildcard, "*.kplst");
    // Only the file name is compared; the suggested name comes from the clicked row, B, although
    // no project is current.
    EXPECT_EQ(fs::path(mChooser->mRequest.mInitialLocation).filename().string(), "B.kplst");
    EXPECT_NE(mChooser->mRequest.mFlags & juce::FileBrowserComponent::saveMode, 0);
    EXPECT_NE(mChooser->mRequest.mFlags & juce::FileBrowserComponent::warnAboutOverwriting, 0);
    const std::string target = mDir.File("out/B copy.kplst");
    fs::create_directories(mDir.File("out"));
    mChooser->Choose(target);
    EXPECT_TRUE(fs::is_regular_file(target));

    // Cancelled: nothing written.
    Click(1, juce::ModifierKeys::rightButtonModifier);
    mPresenter->Choose(ProjectList::kExportItem);
    // The callback is taken out of the chooser and called with an empty answer, which stands for a
    // dialog closed without a choice.
    auto cancel = std::move(mChooser->mCallback);
    ASSERT_TRUE(cancel);
    cancel({});
    // The one entry is the file of the first export, so the cancelled one added nothing. The empty
    // call list after it shows that exporting never loads the project.
    EXPECT_EQ(std::distance(fs::directory_iterator(mDir.File("out")), fs::directory_iterator()), 1);
    EXPECT_TRUE(Store().mCalls.empty());
}

TEST_F(ProjectListTest, APlainClickOnTheCurrentRowOpensItsViewAndLoadsNothing)
{
    MakeProjects({"A", "B"});
    Store().SetCurrentProjectName("A");
    ASSERT_TRUE(Build()) << mError;
    Click(0);
    // Queued work runs before the checks, so a load that was wrongly posted would show up in
    // mCalls.
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(mEvents, (std::vector<std::string>{"ShouldOpenPlaylistView"}));
    EXPECT_TRUE(Store().mCalls.empty());
}

TEST_F(ProjectListTest, AClickOnAnotherRowSelectsItAtOnceAndLoadsItAfterThePostedCall)
{
    MakeProjects({"A", "B"});
    Store().SetCurrentProjectName("A");
    ASSERT_TRUE(Build()) << mError;
    Click(1);
    // The selection changes inside the click handler, but the load is only posted. The empty call
    // list on the next line pins this order, and the pump then lets the load run.
    EXPECT_EQ(mList->GetLastActiveIndex(), 1);
    EXPECT_TRUE(Store().mCalls.empty());
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(Store().mCalls, (std::vector<std::string>{"load B 001"}));
    EXPECT_EQ(Store().GetCurrentProjectName(), "B");
    // The load refreshed the rows and opened the view.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(mEvents, (std::vector<std::string>{"ShouldOpenPlaylistView"}));
}

TEST_F(ProjectListTest, DeleteAsksFirstAndDeletesOnItsFirstButton)
{
    MakeProjects({"A", "B"});
    Store().SetCurrentProjectName("A");
    ASSERT_TRUE(Build()) << mError;
    ASSERT_NE(mPopup, nullptr);
    Click(1, juce::ModifierKeys::rightButtonModifier);
    mPresenter->Choose(ProjectList::kDeleteItem);
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetTitleText(), "Warning");
    EXPECT_EQ(mPopup->GetMessageText(), "Are you sure you want to delete Playlist \"B\" ? This will delete any presets "
                                        "it contains. This process cannot be undone.");
    EXPECT_EQ(mPopup->GetButton(0)->GetText(), "Delete");
    EXPECT_EQ(mPopup->GetButton(1)->GetText(), "Cancel");
    EXPECT_TRUE(mPopup->GetButton(1)->isVisible());
    // Cancel comes first and must keep both rows; the question is then asked again from the menu
    // for the real deletion.
    AnswerPopup(1);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A", "B"}));

    Click(1, juce::ModifierKeys::rightButtonModifier);
    mPresenter->Choose(ProjectList::kDeleteItem);
    AnswerPopup(0);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(mPopup->isVisible());
    // From the row menu the view stays.
    EXPECT_TRUE(mEvents.empty());
}

TEST_F(ProjectListTest, DeletingWithTheViewClosedClosesItBeforeTheDeletion)
{
    MakeProjects({"A", "B"});
    Store().SetCurrentProjectName("A");
    ASSERT_TRUE(Build()) << mError;
    CloseProbe probe(Store(), mEvents);
    // Build connected the recorder before this, so for one signal the recorder's entry comes first
    // and the probe's second, which is the order expected below.
    ASSERT_TRUE(UI::SignalConnector(mList, &probe).Connect("ShouldClosePlaylistView", "probe"));
    // The second argument asks for the view to be closed along with the deletion. B must still be
    // stored when the signal arrives, so that the view is not left showing a project that has
    // gone.
    mList->DeleteProject("B", true);
    AnswerPopup(0);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"ShouldClosePlaylistView", "close, B stored"}));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A"}));
}

TEST_F(ProjectListTest, AListDestroyedBeforeTheStoreIsNeitherRefreshedNorLoadedInto)
{
    MakeProjects({"A", "B"});
    ASSERT_TRUE(Build()) << mError;
    // Leaves a load of B posted but not yet run when the tree is destroyed.
    Click(1);
    mRoot.reset();
    // The root owned the list, so the fixture's pointer is cleared to keep the helpers from
    // following it.
    mList = nullptr;
    EXPECT_EQ(Store().GetProjectList(), nullptr);
    // Changing the store's projects now would reach the destroyed list if the store still held it.
    // Creations are not recorded in mCalls, so the check at the end concerns the posted load of B
    // alone.
    ASSERT_TRUE(Store().CreateNewProject("C", true, false));
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(Store().mCalls.empty());
}

TEST_F(ProjectListTest, AMissingCreateButtonBrowsePanelOrPopupIsSkippedWithOneWarning)
{
    MakeProjects({"A", "B"});
    Store().SetCurrentProjectName("A");
    ASSERT_TRUE(Build("", {"Create New Project Button", "Playlist Browse Panel", "MessagePopup"})) << mError;
    EXPECT_TRUE(mList->isVisible());
    mList->RefreshList();
    FakeDragSource source;
    // Every path that looks for a missing component runs twice, so a warning given on each lookup
    // would be counted as 2.
    for (int i = 0; i < 2; ++i)
    {
        mList->itemDragEnter(Over(source, 0));
        mList->itemDragMove(Over(source, 0));
        // Called directly, so the test takes the step that follows holding still without waiting
        // for the timer.
        mList->timerCallback();
        mList->itemDragExit(Over(source, 0));
        // Without a popup the question cannot be asked, and an unanswered question must never
        // delete. Both rows are checked at the end.
        mList->DeleteProject("B", false);
    }
    EXPECT_EQ(CountLogged("\"Create New Project Button\""), 1u);
    EXPECT_EQ(CountLogged("\"Playlist Browse Panel\""), 1u);
    EXPECT_EQ(CountLogged("\"MessagePopup\""), 1u);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A", "B"})) << "nothing deleted unasked";
}

TEST_F(ProjectListTest, AClickedProjectGoneBeforeThePostedCallIsNotLoaded)
{
    MakeProjects({"A", "B"});
    Store().SetCurrentProjectName("A");
    ASSERT_TRUE(Build()) << mError;
    Click(1);
    // The posted load still names B. The listing is replaced and the rows refreshed before the
    // queue runs, so the list has to look the project up again when the call arrives.
    Store().mListed = std::vector<std::string>{"A"};
    mList->RefreshList();
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(Store().mCalls.empty());
    EXPECT_EQ(Store().GetCurrentProjectName(), "A");
}

TEST_F(ProjectListTest, HoveringARowColoursItsTextAndMovingOntoItsChildChangesNothing)
{
    MakeProjects({"A", "B"});
    Store().SetCurrentProjectName("B");
    ASSERT_TRUE(Build()) << mError;
    SetDisplayActiveness(1);
    // The listener defers its update; handleUpdateNowIfNeeded runs a pending one at once, so the
    // colour can be read without pumping messages.
    const auto enter = [](ProjectItemComponent& row, juce::Component& on) {
        row.GetGroupListener().mouseEnter(ClickOn(on, {}));
        row.GetGroupListener().handleUpdateNowIfNeeded();
    };
    const auto leave = [](ProjectItemComponent& row, juce::Component& on) {
        row.GetGroupListener().mouseExit(ClickOn(on, {}));
        row.GetGroupListener().handleUpdateNowIfNeeded();
    };
    juce::Component child("child");
    Row(0).addAndMakeVisible(child);
    enter(Row(0), Row(0));
    // The attribute names mislead: a hovered row takes text-color-active, while the current row
    // keeps text-color-hover.
    EXPECT_EQ(Row(0).GetTextColour().getARGB(), kTextActive);
    // Leaves the row without running the deferred update, as when the mouse moves straight onto a
    // child. The enter on the child follows before the update, so the two together must leave the
    // row hovered.
    Row(0).GetGroupListener().mouseExit(ClickOn(Row(0), {}));
    Row(0).mouseExit(ClickOn(Row(0), {}));
    enter(Row(0), child);
    EXPECT_EQ(Row(0).GetTextColour().getARGB(), kTextActive);
    leave(Row(0), child);
    EXPECT_EQ(Row(0).GetTextColour().getARGB(), kText);
    Row(0).removeChildComponent(&child);
    // The current row keeps its own text colour.
    enter(Row(1), Row(1));
    EXPECT_EQ(Row(1).GetTextColour().getARGB(), kTextHover);
    leave(Row(1), Row(1));
    EXPECT_EQ(Row(1).GetTextColour().getARGB(), kTextHover);
    // The background never changes on hover.
    EXPECT_EQ(Row(0).GetBgColour().getARGB(), kBg);
}

// ---- Presets dragged onto rows ----

class ProjectListDragTest : public ProjectListFixture
{
protected:
    // The projects exist and A is current before any layout is built, so in every test here row 0
    // is the current project and rows 1 and 2 need a load.
    void SetUp() override
    {
        ProjectListFixture::SetUp();
        MakeProjects({"A", "B", "C"});
        Store().SetCurrentProjectName("A");
        mSource.mPresets = Presets({"Sub Bass", "Saw Lead"});
    }
    void DropOn(size_t row)
    {
        // Enter, move and drop follow each other without a call of timerCallback, so a drop has to
        // work without the row having been held first.
        mList->itemDragEnter(Over(mSource, row));
        mList->itemDragMove(Over(mSource, row));
        mList->itemDropped(Over(mSource, row));
    }
    // Destroyed after TearDown has removed the list, so the list never outlives a drag source it
    // has dealt with.
    FakeDragSource mSource;
};

TEST_F(ProjectListDragTest, HeldStillOverARowItsProjectOpensOnceWithTheBrowsePanel)
{
    ASSERT_TRUE(Build()) << mError;
    mList->itemDragEnter(Over(mSource, 1));
    mList->itemDragMove(Over(mSource, 1));
    EXPECT_TRUE(mList->isTimerRunning());
    EXPECT_EQ(mSource.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::CopyingCursor));
    // Stands for the moment the hold time is over: it fills the source's cache and posts the load
    // that the pump below carries out.
    mList->timerCallback();
    EXPECT_TRUE(mSource.mCacheFilled);
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(Store().mCalls, (std::vector<std::string>{"load B 001"}));
    EXPECT_TRUE(mPanel->isVisible());
    // The same row again in this drag: no second opening.
    mList->itemDragMove(Over(mSource, 1));
    // Row 1 was already opened in this drag, so the move starts no new timer and the cursor goes
    // back to normal.
    EXPECT_FALSE(mList->isTimerRunning());
    EXPECT_EQ(mSource.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
    // The drag's end hides the panel again.
    mSource.DragEnded();
    // The panel is hidden by a queued call, so its state is checked only after the pump.
    ASSERT_TRUE(PumpQueued());
    EXPECT_FALSE(mPanel->isVisible());
}

TEST_F(ProjectListDragTest, DroppedOnTheCurrentProjectWithoutPlaylistsTheyGoToANewUntitledOne)
{
    ASSERT_TRUE(Build()) << mError;
    ASSERT_TRUE(Playlists().mPlaylists.empty());
    DropOn(0);
    // No pump is needed: A is already the current project, so the presets are added during the
    // drop itself and nothing is loaded.
    ASSERT_EQ(Playlists().mPlaylists.size(), 1u);
    EXPECT_EQ(Playlists().mPlaylists.back().mName, "Untitled Song");
    EXPECT_EQ(LastPlaylist(), (std::vector<std::string>{"Sub Bass", "Saw Lead"}));
    EXPECT_TRUE(Store().mCalls.empty());
}

TEST_F(ProjectListDragTest, DroppedOnAnotherProjectTheyJoinItsLastPlaylistOnceItIsLoaded)
{
    // Stands in for B's last playlist. The store's module reloads nothing into the playlist
    // controller, so "Set" is still the last one after B has been loaded.
    ASSERT_TRUE(Playlists().CreatePlaylist("Set", -1, false));
    ASSERT_TRUE(Build()) << mError;
    DropOn(1);
    EXPECT_TRUE(LastPlaylist().empty()) << "not before the load";
    // The two presets wait in the list until the load has succeeded; adding them earlier would put
    // them into the project being left.
    EXPECT_EQ(mList->GetPendingPresetCount(), 2u);
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(Store().mCalls, (std::vector<std::string>{"load B 001"}));
    EXPECT_EQ(LastPlaylist(), (std::vector<std::string>{"Sub Bass", "Saw Lead"}));
}

TEST_F(ProjectListDragTest, DroppedOnAProjectWhoseLoadIsRefusedTheyGoToNoOtherProject)
{
    ASSERT_TRUE(Playlists().CreatePlaylist("Set", -1, false));
    Store().mRefused = {"B"};
    ASSERT_TRUE(Build()) << mError;
    DropOn(1);
    ASSERT_TRUE(PumpQueued());
    // A refused load must discard the waiting presets.
    EXPECT_EQ(mList->GetPendingPresetCount(), 0u);
    // Loading C afterwards is the proof: presets still waiting for B would now land in the last
    // playlist, "Set", which has to stay empty.
    Click(2);
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(Store().mCalls, (std::vector<std::string>{"load B 001", "load C 001"}));
    EXPECT_EQ(Store().GetCurrentProjectName(), "C");
    EXPECT_TRUE(LastPlaylist().empty());
}

TEST_F(ProjectListDragTest, RowsRefreshedDuringTheDragLeaveTheDropOnTheSameProject)
{
    ASSERT_TRUE(Build()) << mError;
    mList->itemDragEnter(Over(mSource, 1));
    mList->itemDragMove(Over(mSource, 1));
    // A's project went: B is now the first row and row 1 is C.
    Store().mListed = std::vector<std::string>{"B", "C"};
    mList->RefreshList();
    // The position is worked out from the refreshed rows and so lies over C, yet B is loaded: the
    // project noted at the last move decides, not the row index or the drop position.
    mList->itemDropped(Over(mSource, 1));
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(Store().mCalls, (std::vector<std::string>{"load B 001"}));
}

TEST_F(ProjectListDragTest, DragsFromAnythingButAPresetSourceAreRefused)
{
    ASSERT_TRUE(Build()) << mError;
    // An ordinary component over the same row, so the only difference from the accepted source is
    // the missing IPresetDragSource interface.
    UI::SmartComponent other("Other");
    EXPECT_FALSE(mList->isInterestedInDragSource(Over(other, 1)));
    EXPECT_TRUE(mList->isInterestedInDragSource(Over(mSource, 1)));
}
} // namespace
} // namespace ProjectListTest
