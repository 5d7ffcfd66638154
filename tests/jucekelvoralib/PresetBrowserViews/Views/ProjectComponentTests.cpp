// The project panel over a real store: the name, mark and date it shows, the components it
// needs, its menu, the name checks of its popups, the save question, and its going away while
// the store stays.

#include "ProjectComponentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

namespace ProjectPanelTest
{
namespace
{
// The tests here drive the project panel through its fixture: a test fills the store, builds the
// panel, acts through a slot, a menu entry or the store itself, and then reads the name, date and
// popups the panel shows. The store belongs to the fixture and outlives the panel, so several
// tests change it first and build afterwards, to see what is shown at start. Others change it
// after the build, to see that the panel follows. Popup answers are given through helpers, and
// whatever was asked stays pending until then. Tests that build twice drop the old component tree
// or close its popups first.
class ProjectComponentTest : public ProjectPanelFixture
{
};

// The local time zone for one test.
class ScopedZone
{
public:
    // The member is built before this body runs, so tzset already reads the new TZ value.
    explicit ScopedZone(const char* zone) : mZone("TZ", std::string(zone)) { tzset(); }
    ~ScopedZone() { tzset(); }

private:
    CoreTest::ScopedEnv mZone;
};

TEST_F(ProjectComponentTest, TheNameIsCutPastTwentyTwoBytesNeverInsideACharacterAndMarkedWhenModified)
{
    // The longest name shown whole; one byte more and it is cut.
    const std::string twentyTwo(22, 'a');
    // 19 + 4 = 23 bytes. The cut keeps 19 and adds three dots, which makes 22 again.
    const std::string twentyThree = std::string(19, 'b') + "cdef";
    // "é" takes bytes 18 and 19: the cut goes back to byte 18.
    const std::string accented = std::string(15, 'x') + "Caf\xC3\xA9" + "bar";
    const struct
    {
        std::string mName;
        bool mModified;
        // The mark comes after the dots and is not counted in the limit: the cut name of 22 bytes
        // becomes 23 with its "*".
        std::string mShown;
    } cases[] = {
        {twentyTwo, false, twentyTwo},
        {twentyThree, true, std::string(19, 'b') + "...*"},
        {accented, false, std::string(15, 'x') + "Caf..."},
        {"", true, "*"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(ProjectComponent::ShownName(c.mName, c.mModified), c.mShown);
    }
    MakeProjects({"Live"});
    ASSERT_TRUE(BuildPanel()) << mError;
    Store().SetModified(true);
    // The name is given to the panel directly while the modified flag comes from the store, so the
    // mark shows that the panel combines the two.
    mProject->SetCurrentProjectName(twentyThree);
    EXPECT_EQ(mName->GetText(), std::string(19, 'b') + "...*");
    // Playlists edited with no current project leave nothing to save.
    mProject->SetCurrentProjectName("");
    // ShownName alone would give "*" for an empty name in a modified store. The panel puts its
    // default text there instead, without a mark.
    EXPECT_EQ(mName->GetText(), "New Concert (unsaved)");
    EXPECT_FALSE(mSaveContainer->isVisible());
}

TEST_F(ProjectComponentTest, TheDateIsTheLocalDayOfTheStoredSecondsOrNothing)
{
    // In a POSIX zone string "UTC+5" lies west of Greenwich, so second 0 is 19:00 of the day
    // before. 86400 is one full day, hence the second of January with the day written first.
    // Blanks before the number and text after it are tolerated; no digits, a number beyond 64 bits
    // and a negative one all give an empty text.
    const struct
    {
        const char* mZone;
        const char* mSeconds;
        std::string mText;
    } cases[] = {
        {"UTC", "0", "Last updated on 01/01/1970"},
        {"UTC+5", "0", "Last updated on 31/12/1969"},
        {"UTC", "  86400 seconds", "Last updated on 02/01/1970"},
        {"UTC", "x", ""},
        {"UTC", "", ""},
        {"UTC", "99999999999999999999999", ""},
        {"UTC", "-1", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.mZone) + " " + c.mSeconds);
        // Made anew in each round and before the call, because the day depends on the zone in
        // force when the text is formed.
        ScopedZone zone(c.mZone);
        EXPECT_EQ(ProjectComponent::DateText(c.mSeconds), c.mText);
    }
}

TEST_F(ProjectComponentTest, AtStartWithNothingRecordedThePanelShowsTheDefaultNameAndNoDate)
{
    Store().Initialize();
    ASSERT_TRUE(BuildPanel()) << mError;
    EXPECT_EQ(mName->GetText(), "New Concert (unsaved)");
    EXPECT_EQ(mDate->GetText(), "");
    EXPECT_FALSE(mSaveContainer->isVisible());
}

TEST_F(ProjectComponentTest, ThePanelShowsTheStoresProjectAtStartAndNoneOnceItsProjectIsDeleted)
{
    // Unsaved playlists and no project recorded: nothing to save, so neither mark nor button.
    fs::create_directories(Store().GetProjectsFolder());
    // Written before Initialize, which is where the store takes it up. The assertion on IsModified
    // below confirms the state the test needs: changes are pending, yet no project has a name.
    std::ofstream(Store().GetProjectInfoPath()) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                   "<rootnode><current name=\"\"/></rootnode>\n";
    Store().Initialize();
    ASSERT_TRUE(Store().IsModified());
    ASSERT_TRUE(BuildPanel()) << mError;
    EXPECT_EQ(mName->GetText(), "New Concert (unsaved)");
    EXPECT_FALSE(mSaveContainer->isVisible());

    ClosePopups();
    MakeProjects({"Live", "Gig"});
    // The name is set and saved before the second build, so what the panel shows comes from its
    // start and not from a later notice.
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(Store().SaveProject());
    ASSERT_TRUE(BuildPanel()) << mError;
    Store().SetModified(true);
    ASSERT_EQ(mName->GetText(), "Live*");
    // Checked so that the empty date after the deletion is a real change and not the state it had
    // all along.
    ASSERT_NE(mDate->GetText(), "");
    // The deletion goes to the store, not through the panel's menu; the panel has to learn of it
    // from the store.
    ASSERT_TRUE(Store().DeleteProject("Live"));
    EXPECT_EQ(mName->GetText(), "New Concert (unsaved)");
    EXPECT_EQ(mDate->GetText(), "");
    EXPECT_FALSE(mSaveContainer->isVisible());
    EXPECT_EQ(Store().ReadProjectDescription(), "") << "the next start does not bring it back";
}

TEST_F(ProjectComponentTest, ARecordedProjectShowsItsNameAndDateAndTheSaveContainerOnlyWhileModified)
{
    // The stored time falls on the first day of 1970 in UTC. A zone behind UTC could turn it into
    // 31/12/1969.
    ScopedZone zone("UTC");
    MakeProjects({"Live"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(Store().SaveProject());
    ASSERT_TRUE(BuildPanel()) << mError;
    EXPECT_EQ(mName->GetText(), "Live");
    EXPECT_EQ(mDate->GetText(), "Last updated on 01/01/1970");
    // The second true shows that the mark and the button come back after they were cleared once.
    for (const bool modified : {true, false, true})
    {
        SCOPED_TRACE(modified);
        Store().SetModified(modified);
        EXPECT_EQ(mName->GetText(), modified ? "Live*" : "Live");
        EXPECT_EQ(mSaveContainer->isVisible(), modified);
    }
}

TEST_F(ProjectComponentTest, TheDemoSlotsOpenTheDemoShowTheWayOutOnlyThenAndSayWhenNoneIsInstalled)
{
    MakeProjects({"Demo Playlist", "Live"});
    ASSERT_TRUE(BuildPanel()) << mError;
    // A selector that does nothing is enough, since only the name, the popup and the leave button
    // are looked at.
    Store().SetDemoPresetSelector([] {});
    UI::SmartComponent* leave = mRoot->FindOptionalChild("Leave Demo Project Button", true);
    ASSERT_NE(leave, nullptr);
    // The user's own "Demo Playlist" is no demo opened from the panel.
    ASSERT_TRUE(Store().LoadProject("Demo Playlist", false, true, false));
    EXPECT_FALSE(leave->isVisible());
    // The user's archive of the same name exists by now, and still the slot refuses: it does not
    // fall back to that one.
    Slot("LoadDemoProject");
    EXPECT_EQ(Refusal(), "Action canceled: The demo Playlist could not be opened.");
    ClosePopups();

    // What makes an archive the installed demo is its place in projects/reserved. Its contents do
    // not matter here, so a copy of "Live" serves.
    fs::create_directories(UserData() + "/projects/reserved");
    fs::copy_file(UserData() + "/projects/Live.kplst", UserData() + "/projects/reserved/Demo Playlist.kplst");
    Slot("LoadDemoProject");
    EXPECT_EQ(Refusal(), "no popup");
    EXPECT_EQ(mName->GetText(), "Demo Playlist");
    EXPECT_TRUE(leave->isVisible());
    Slot("RestoreUserDemoProject");
    EXPECT_EQ(mName->GetText(), "Demo Playlist") << "the user's own demo again";
    // Both demos carry the same name, so the hidden button is what tells that the user's own one
    // is open again.
    EXPECT_FALSE(leave->isVisible());
}

TEST_F(ProjectComponentTest, TheButtonStripStartsWhereTheNameEnds)
{
    MakeProjects({"Live"});
    ASSERT_TRUE(BuildPanel()) << mError;
    // Short, long, then middle, so that the strip has to move right and back left. The longest has
    // 21 bytes and is therefore not shortened.
    for (const char* name : {"A", "A much longer project", "Mid name"})
    {
        SCOPED_TRACE(name);
        mProject->SetCurrentProjectName(name);
        // getRight is the first column past the name. Column edge - 1 is thus the name's last one,
        // and the strip starts at edge without gap or overlap.
        const int edge = mName->getRight();
        EXPECT_EQ(mStrip->getX(), edge);
        // The positions alone would not show one component painted over the other, so the drawn
        // pixels are checked as well.
        const juce::Image image = mProject->createComponentSnapshot(mProject->getLocalBounds(), true, 1.0f);
        const int y = mName->getY() + mName->getHeight() / 2;
        EXPECT_EQ(SmartTest::Pixel(image, edge - 1, y), kNameBg);
        EXPECT_EQ(SmartTest::Pixel(image, edge + mStrip->getWidth() - 1, y), kStripBg);
    }
}

TEST_F(ProjectComponentTest, AnEmptyNameClosesTheListsPlaylistViewOnceTheStoreIsReady)
{
    ASSERT_TRUE(BuildPanel()) << mError;
    mProject->SetCurrentProjectName("");
    EXPECT_TRUE(mEvents.empty()) << "the store is not ready yet";
    Store().Initialize();
    // Initialize may send events of its own. They are dropped so that the list compared below
    // holds those of the next call alone.
    mEvents.clear();
    mProject->SetCurrentProjectName("");
    EXPECT_EQ(mEvents, (std::vector<std::string>{"ShouldClosePlaylistView"}));
}

TEST_F(ProjectComponentTest, EachMissingSharedComponentIsReportedByItsOwnText)
{
    const struct
    {
        const char* mLeftOut;
        // Compared with the log as written, including the two spaces before "in" in three of the
        // texts.
        const char* mText;
        // Left out with it: the playlist view, whose own pass (earlier by name) needs the
        // message popup and ends the build first.
        const char* mAlsoLeftOut;
    } cases[] = {
        {"ProjectSavePopup", "Mandatory component ProjectSavePopup not found, projects are disabled.", ""},
        {"MessagePopup", "Mandatory component MessagePopup not found  in BrowserToolbarPreset", "Playlists Filter"},
        {"Project List", "Mandatory component Project List not found  in BrowserToolbarPreset", ""},
        {"Playlists Filter", "Mandatory component Playlists Filter not found  in BrowserToolbarPreset", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLeftOut);
        // The tree of the previous round goes before the next one is built, so no component of it
        // can stand in for the one left out.
        mRoot.reset();
        EXPECT_FALSE(BuildPanel({c.mLeftOut, c.mAlsoLeftOut}));
        // The build fails, but the panel itself exists by then and can be asked for its name.
        ASSERT_NE(mProject, nullptr);
        EXPECT_TRUE(Logged(c.mText));
        // The step ended before the name was shown.
        EXPECT_EQ(mName->GetText(), "");
    }
}

TEST_F(ProjectComponentTest, AMissingOwnChildDisablesOnlyItsStep)
{
    ScopedZone zone("UTC");
    MakeProjects({"Live"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(Store().SaveProject());
    // Neither the date text nor the save container is needed for a successful build; the name goes
    // on following the store.
    ASSERT_TRUE(BuildPanel({"Current Concert Description", "Save Current Project Container"})) << mError;
    Store().SetModified(true);
    EXPECT_EQ(mName->GetText(), "Live*");
    // Logged a single time, although the modified flag changes again after the build.
    EXPECT_EQ(CountLogged("no component \"Save Current Project Container\""), 1u);

    mRoot.reset();
    ASSERT_TRUE(BuildPanel({"Current Concert Name Display", "Current Concert Menu Button"})) << mError;
    // The date text is present this time and the project has a date, yet it stays empty: showing
    // anything hangs on the name text.
    EXPECT_EQ(mDate->GetText(), "") << "without the name text nothing is shown";
    Slot("ShowCurrentConcertMenu");
    // Without its button the menu falls back to the panel as the place to open at.
    EXPECT_EQ(mPresenter->mTarget, mProject) << "the menu opens at the panel";
}

TEST_F(ProjectComponentTest, TheMenuOffersTheProjectEntriesAndTheAutosaveOptionWithItsUpdateEntry)
{
    MakeProjects({"Live"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    // Each row is the entry's number and its text. Number 7 is absent because no preset row is
    // selected; the next test covers it.
    const std::vector<std::string> head = {"1 Save Playlist As",       "2 Rename Playlist",
                                           "3 Revert changes on Playlist", "4 Import Preset",
                                           "5 Export Playlist",        "6 Delete Playlist",
                                           "separator"};
    // The option is ticked while the preference is on, and one that was never set counts as on.
    // Choosing it writes the opposite: ticked writes 0, unticked writes 1. Update Preset appears
    // only beside the tick.
    const struct
    {
        std::optional<float> mPreference;
        std::vector<std::string> mTail;
        const char* mWritten;
    } cases[] = {
        {std::nullopt, {"9 Revert changes when switching Preset ticked", "10 Update Preset"}, "0"},
        {1.0f, {"9 Revert changes when switching Preset ticked", "10 Update Preset"}, "0"},
        {0.0f, {"9 Revert changes when switching Preset"}, "1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWritten);
        // The choice at the end of a round writes this preference. It is erased so that a case
        // without a value really starts without one.
        mManager.mPreferences.erase("BypassPlaylistPresetAutosave");
        if (c.mPreference)
            mManager.mPreferences["BypassPlaylistPresetAutosave"] = *c.mPreference;
        // The menu is opened after the preference is set and its rows are compared whole, so an
        // extra, missing or misplaced entry fails.
        Slot("ShowCurrentConcertMenu");
        std::vector<std::string> rows = head;
        rows.insert(rows.end(), c.mTail.begin(), c.mTail.end());
        EXPECT_EQ(mPresenter->Rows(), rows);
        EXPECT_EQ(mPresenter->mTarget, mRoot->FindOptionalChild("Current Concert Menu Button", true));
        // Opening the menu may leave calls behind; cleared, the list holds just what the choice
        // caused.
        mManager.mCalls.clear();
        mPresenter->Choose(ProjectComponent::kAutosaveItem);
        EXPECT_EQ(mManager.mCalls,
                  (std::vector<std::string>{std::string("pref BypassPlaylistPresetAutosave ") + c.mWritten}));
    }
}

TEST_F(ProjectComponentTest, SavePresetAsIsOfferedAfterASeparatorOnlyWithAPresetRowSelected)
{
    MakeProjects({"Live"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    PlaylistTest::FillPlaylists(Playlists(), {{"Set", {WritePreset("Basics", "Loud")}}});
    auto* view = dynamic_cast<JuceKelvoraLib::PlaylistComponent*>(mBuilder->FindComponent("Playlists Filter"));
    ASSERT_NE(view, nullptr);
    // Rows are made from the playlists at this call, so the filling above has to come first.
    view->BuildItems();
    const auto rows = [&] {
        Slot("ShowCurrentConcertMenu");
        return mPresenter->Rows();
    };
    // Gives the row's position, or the menu's size when the row is missing. Comparing with the
    // size is therefore the test for "not offered".
    const auto at = [](const std::vector<std::string>& menu, const std::string& row) {
        return std::find(menu.begin(), menu.end(), row) - menu.begin();
    };
    std::vector<std::string> menu = rows();
    EXPECT_EQ(at(menu, "7 Save Preset As"), static_cast<long>(menu.size())) << "no preset row selected";
    // The header row is a playlist, the next one its preset.
    for (const int row : {0, 1})
    {
        SCOPED_TRACE(row);
        JuceKelvoraLib::EditableButton* item = view->GetItem(row);
        ASSERT_NE(item, nullptr);
        // The click is handed straight to the view's handler. The selection it makes is what the
        // next opened menu looks at.
        view->onSmartComponentClicked(item, ClickOn(*item, juce::ModifierKeys::leftButtonModifier));
        menu = rows();
        const auto saveAs = at(menu, "7 Save Preset As");
        if (row == 0)
            EXPECT_EQ(saveAs, static_cast<long>(menu.size()));
        else
        {
            // Asserted, not expected, since the two lines below index backwards from this
            // position.
            ASSERT_LT(saveAs, static_cast<long>(menu.size()));
            EXPECT_EQ(menu[static_cast<size_t>(saveAs - 1)], "separator");
            EXPECT_EQ(menu[static_cast<size_t>(saveAs - 2)], "6 Delete Playlist");
        }
    }
    // Messages the clicks queued are run here, while the view and the panel still exist.
    TestWaits::PumpQueued();
}

TEST_F(ProjectComponentTest, UpdatePresetSavesOnlyAModifiedPlaylistPresetOnItsRowAndMarksTheProject)
{
    MakeProjects({"Live"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    PlaylistTest::FillPlaylists(Playlists(), {{"Set", {WritePreset("Basics", "Loud")}}});
    // Declared before the toolbar that records into it, so the list outlives the toolbar.
    std::vector<std::string> toolbarCalls;
    PlaylistTest::SavingToolbar toolbar(toolbarCalls);
    mController->setToolbarComponent(&toolbar);
    // An update needs three things: a modified preset, one that belongs to a playlist, and a
    // current row other than the header row 0. Each of the first three cases lacks exactly one of
    // them; the last has them all and is saved.
    const struct
    {
        bool mModified;
        int32_t mPlaylistPreset;
        int32_t mRow;
        bool mSaved;
    } cases[] = {{false, 1, 1, false}, {true, 0, 1, false}, {true, 1, 0, false}, {true, 1, 1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mModified) + " " + std::to_string(c.mPlaylistPreset) + " " + std::to_string(c.mRow));
        toolbarCalls.clear();
        // Filling the playlists or an earlier round may have left the flag set. Cleared here, a
        // true at the end can only come from the update.
        Store().SetModified(false);
        mManager.EditedPreset().mModified = c.mModified;
        mManager.EditedPreset().mPreset.mId.mPlaylistPreset = c.mPlaylistPreset;
        Playlists().mCurrentRow = c.mRow;
        Choose(ProjectComponent::kUpdatePresetItem);
        EXPECT_EQ(toolbarCalls, c.mSaved ? std::vector<std::string>{"save"} : std::vector<std::string>{});
        EXPECT_EQ(Store().IsModified(), c.mSaved);
    }
}

TEST_F(ProjectComponentTest, RevertReloadsUnaskedAndExportWritesTheChosenFile)
{
    MakeProjects({"Live"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    Store().mCalls.clear();
    Choose(ProjectComponent::kRevertItem);
    // The whole list is compared, so any further recorded call would fail the test as well as a
    // missing load.
    EXPECT_EQ(Store().mCalls, (std::vector<std::string>{"load Live 111"}));
    EXPECT_EQ(Refusal(), "no popup");

    Choose(ProjectComponent::kExportItem);
    EXPECT_EQ(mChooser->mRequest.mTitle, "Export Playlist to");
    EXPECT_EQ(fs::path(mChooser->mRequest.mInitialLocation).filename().string(), "Live.kplst");
    EXPECT_EQ(mChooser->mRequest.mWildcard, "*.kplst");
    // The flags are a set of bits: each one is tested by itself and others may be present.
    EXPECT_NE(mChooser->mRequest.mFlags & juce::FileBrowserComponent::saveMode, 0);
    EXPECT_NE(mChooser->mRequest.mFlags & juce::FileBrowserComponent::warnAboutOverwriting, 0);
    // The chosen file name differs from the project's name; the export writes to the path it was
    // given.
    const std::string target = mDir.File("out/Live copy.kplst");
    fs::create_directories(mDir.File("out"));
    mChooser->Choose(target);
    EXPECT_TRUE(fs::is_regular_file(target));

    // A cancelled dialog answers with no path.
    Choose(ProjectComponent::kExportItem);
    auto callback = std::move(mChooser->mCallback);
    callback({});
    // The projects folder holds what it held before: an export leaves no new archive there, and
    // neither does a cancelled one.
    EXPECT_EQ(Archives(), (std::vector<std::string>{"Live.kplst"}));
}

TEST_F(ProjectComponentTest, DeleteAsksThroughTheListAndDeletesOnlyOnYes)
{
    MakeProjects({"Live", "Gig"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    Choose(ProjectComponent::kDeleteItem);
    ASSERT_TRUE(mPopup->isVisible());
    EXPECT_NE(mPopup->GetMessageText().find("\"Live\""), std::string::npos);
    // Both archives are still there while the question is open.
    EXPECT_EQ(Archives(), (std::vector<std::string>{"Gig.kplst", "Live.kplst"}));
    AnswerPopup(0);
    EXPECT_EQ(Archives(), (std::vector<std::string>{"Gig.kplst"}));
}

TEST_F(ProjectComponentTest, RefusedNamesAreToldByEachEntry)
{
    MakeProjects({"Live", "Taken"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    const std::string exists = "Action canceled: This Playlist name already exists.";
    const std::string notAllowed = "Action canceled: This Playlist name is not allowed.";
    // Save As and rename report every refused name as already existing, while a new project tells
    // a forbidden name from a taken one. CON is a device name on Windows, and a name ending in a
    // dot is not kept as such there. Names are compared without regard to case, so "taken" meets
    // "Taken", and renaming "Live" to "live" is refused too.
    const struct
    {
        const char* mEntry;
        std::vector<std::string> mNames;
        std::string mText;
    } cases[] = {
        {"SaveProjectAs", {"", "CON", "con", "Name.", "Taken", "taken"}, exists},
        {"Rename", {"", "CON", "con", "Name.", "Taken", "live"}, exists},
        {"NewProject", {"", "CON", "con", "Name."}, notAllowed},
        {"NewProject", {"Taken", "TAKEN"}, exists},
    };
    for (const auto& c : cases)
        for (const std::string& name : c.mNames)
        {
            SCOPED_TRACE(std::string(c.mEntry) + " \"" + name + "\"");
            // Rename is reached through the menu, the other entries through their slots.
            if (std::string(c.mEntry) == "Rename")
                Choose(ProjectComponent::kRenameItem);
            else
                Slot(c.mEntry);
            // The popup's offer is replaced by the typed name.
            AnswerName(name);
            EXPECT_EQ(Refusal(), c.mText);
            ClosePopups();
        }
    // Called without the popup, the method checks the name itself and returns false. Its text has
    // no full stop at the end, unlike the ones above.
    EXPECT_FALSE(mProject->SendSaveProjectAs(""));
    EXPECT_EQ(Refusal(), "Action canceled: This Playlist name is not allowed");
    // After all the refusals neither the archives nor the current project have changed.
    EXPECT_EQ(Archives(), (std::vector<std::string>{"Live.kplst", "Taken.kplst"}));
    EXPECT_EQ(Store().GetCurrentProjectName(), "Live");
}

TEST_F(ProjectComponentTest, SaveAsOffersACopyOfTheCurrentNameAndSavesUnderTheTypedOne)
{
    MakeProjects({"Live"});
    // The offer is the current name followed by " Copy". With no current project that leaves the
    // suffix alone, its leading blank included.
    const struct
    {
        const char* mCurrent;
        const char* mOffered;
    } cases[] = {{"Live", "Live Copy"}, {"", " Copy"}};
    ASSERT_TRUE(BuildPanel()) << mError;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mCurrent);
        Store().SetCurrentProjectName(c.mCurrent);
        Slot("SaveProjectAs");
        ASSERT_TRUE(mSavePopup->isVisible());
        EXPECT_EQ(mSavePopup->GetNameEditor()->GetText(), c.mOffered);
        EXPECT_EQ(mSavePopup->GetTitle()->GetText(), "Save As");
        // Closed without a name, so the next round opens the popup afresh with its own offer.
        CancelName();
    }
    Store().SetCurrentProjectName("Live");
    Slot("SaveProjectAs");
    AnswerName("Live 2");
    EXPECT_EQ(Store().GetCurrentProjectName(), "Live 2");
    EXPECT_EQ(mName->GetText(), "Live 2");
    // The old archive stays beside the new one, which is the difference from a rename.
    EXPECT_EQ(Archives(), (std::vector<std::string>{"Live 2.kplst", "Live.kplst"}));
}

TEST_F(ProjectComponentTest, RenameLeavesOnlyTheNewArchiveCurrentAndSelected)
{
    MakeProjects({"Live"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    SetDisplayActiveness(1);
    Choose(ProjectComponent::kRenameItem);
    EXPECT_EQ(mSavePopup->GetNameEditor()->GetText(), "Live");
    EXPECT_EQ(mSavePopup->GetTitle()->GetText(), "Rename Playlist");
    AnswerName("Gig");
    EXPECT_EQ(Archives(), (std::vector<std::string>{"Gig.kplst"}));
    EXPECT_EQ(Store().GetCurrentProjectName(), "Gig");
    EXPECT_EQ(mName->GetText(), "Gig");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Gig"}));
    EXPECT_TRUE(Row(0).IsSelected());
}

TEST_F(ProjectComponentTest, NewProjectCountsEachOpeningAndMakesTheProjectCurrent)
{
    Store().Initialize();
    ASSERT_TRUE(BuildPanel()) << mError;
    // The build makes calls too. They are dropped before the opening is counted.
    mManager.mCalls.clear();
    Slot("NewProject");
    EXPECT_EQ(mSavePopup->GetTitle()->GetText(), "New Playlist");
    EXPECT_EQ(mSavePopup->GetNameEditor()->GetText(), "");
    AnswerName("Live");
    // Counted after the name was answered: opening and saving together add one entry, not two.
    const auto counted = std::count(mManager.mCalls.begin(), mManager.mCalls.end(), "statistic Concert / New");
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(Archives(), (std::vector<std::string>{"Live.kplst"}));
    EXPECT_EQ(mName->GetText(), "Live");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Live"}));
}

TEST_F(ProjectComponentTest, TheSaveQuestionRunsTheActionAfterTheSaveOrAlone)
{
    MakeProjects({"Live"});
    ASSERT_TRUE(BuildPanel()) << mError;
    std::vector<std::string> runs;
    // Records the state at the moment it runs. "Live saved" proves that the save was finished
    // before the action began; a check after the fact could not show that order.
    const auto action = [&] {
        runs.push_back(Store().GetCurrentProjectName() + (Store().IsModified() ? " modified" : " saved"));
        return false;
    };
    // Button 0 saves first, so the action sees a clean store. Button 1 skips the save, and the
    // action finds the changes still pending.
    const struct
    {
        const char* mCurrent;
        size_t mButton;
        std::vector<std::string> mRuns;
    } cases[] = {{"Live", 0, {"Live saved"}}, {"Live", 1, {"Live modified"}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mButton);
        runs.clear();
        Store().SetCurrentProjectName(c.mCurrent);
        // Set again in each round, because the save of the first one clears it.
        Store().SetModified(true);
        mProject->PromptSaveBeforeAction("Save first?", action);
        EXPECT_EQ(mPopup->GetTitleText(), "Warning");
        EXPECT_EQ(mPopup->GetMessageText(), "Save first?");
        EXPECT_TRUE(runs.empty()) << "the action waits for the answer";
        AnswerPopup(c.mButton);
        EXPECT_EQ(runs, c.mRuns);
    }
}

TEST_F(ProjectComponentTest, WithNoRecordedProjectYesRunsTheActionOnlyAfterTheNameIsSaved)
{
    Store().Initialize();
    ASSERT_TRUE(BuildPanel()) << mError;
    int runs = 0;
    const auto action = [&] {
        ++runs;
        return true;
    };
    mProject->PromptSaveBeforeAction("Save first?", action);
    AnswerPopup(0);
    // There is no name to save under, so the first answer leads on to the name popup and the
    // action has to wait for a second one.
    ASSERT_TRUE(mSavePopup->isVisible());
    EXPECT_EQ(runs, 0);
    CancelName();
    EXPECT_EQ(runs, 0) << "a cancelled name abandons the action";

    // The whole way is walked again from the question, as the cancelled attempt left nothing to
    // resume.
    mProject->PromptSaveBeforeAction("Save first?", action);
    AnswerPopup(0);
    AnswerName("Fresh");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Archives(), (std::vector<std::string>{"Fresh.kplst"}));
    EXPECT_TRUE(Logged("Trying to save a new project. Redirecting to SaveAs."));
}

TEST_F(ProjectComponentTest, WithoutTheMessagePopupNothingIsAskedAndNothingRun)
{
    MakeProjects({"Live"});
    // The result is not asserted because a build without this popup may end early. All the test
    // needs is that the panel exists.
    BuildPanel({"MessagePopup"});
    ASSERT_NE(mProject, nullptr);
    int runs = 0;
    mProject->PromptSaveBeforeAction("Save first?", [&] { return ++runs > 0; });
    EXPECT_EQ(runs, 0);
}

TEST_F(ProjectComponentTest, AGoneInterfaceLeavesTheStoreWorkingAndAFailedSlotIsLogged)
{
    MakeProjects({"Live", "Gig"});
    Store().SetCurrentProjectName("Live");
    ASSERT_TRUE(BuildPanel()) << mError;
    // A slot whose controller call fails: logged, and the next call is served.
    mManager.mBrowser = nullptr;
    Slot("ShowCurrentConcertMenu");
    EXPECT_TRUE(Logged("The preset Browser Controller hasn't been created yet"));
    mManager.mBrowser = mController.get();
    Slot("ShowCurrentConcertMenu");
    // One showing for two calls: the failed slot stopped before it reached the presenter.
    EXPECT_EQ(mPresenter->mShowCount, 1);

    // Destroys the panel with its tree. The store must have dropped its pointer by then, or the
    // two calls below would reach a dead component.
    mRoot.reset();
    EXPECT_EQ(Store().GetProjectComponent(), nullptr);
    Store().SetModified(true);
    EXPECT_TRUE(Store().LoadProject("Gig", true, true, false));
}
} // namespace
} // namespace ProjectPanelTest
