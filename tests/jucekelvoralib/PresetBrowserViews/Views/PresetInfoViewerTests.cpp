// The preset info viewer over real SQLite: user banks "Mine" ("Lead", "Keys A") and "Drafts"
// ("Idea"), factory bank "Basics" ("Sub Bass"); a browser view whose selected rows the test
// scripts, a real message popup, and the viewer's children built as the layout builds them.

#include "InfoViewerTestSupport.h"
#include "Waits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace
{
using namespace InfoTest;

// A viewer is built again and again with one mandatory child left out. The whole text is compared,
// because the name in it is what tells a layout's maker which child is missing.
TEST_F(InfoViewerFixture, EachMissingMandatoryChildFailsTheBuildWithItsName)
{
    Attach();
    const std::pair<const char*, const char*> cases[] = {
        {"Preset Name Editor", "Mandatory component Preset Name Editor not found"},
        {"Preset Comments Editor", "Mandatory component Preset Comments Editor not found"},
        {"Preset Pack Selector", "Mandatory component Preset Pack Selector not found"},
        {"preset_viewer_characteristics",
         "Mandatory component preset_viewer_characteristics for the characteristics not found"},
        {"Preset Favorite Selector", "Mandatory component Preset Favorite Selector for the favorite button not found"},
        {"Characteristics Set Genres", "Mandatory component Characteristics Set Genres for the characteristics not found"},
        {"MessagePopup", "Mandatory component MessagePopup not found"},
    };
    for (const auto& [missing, text] : cases)
    {
        // Pointers kept from the round before are dropped, so that nothing uses a child of an
        // earlier viewer.
        mPacks = mTypes = nullptr;
        try
        {
            BuildViewer({missing});
            // ADD_FAILURE records the failure without leaving the test, so the remaining names are
            // still tried.
            ADD_FAILURE() << missing << ": no exception";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ(std::string(error.what()), text);
        }
    }
}

TEST_F(InfoViewerFixture, AMissingTagsViewIsNoticedAndItsOperationsSkipIt)
{
    // Unlike the children in the test above, the tags view is optional: its absence is logged once
    // and the build goes on.
    Start({"preset_viewer_tags"});
    EXPECT_EQ(Count("Component preset_viewer_tags not found. Tags will not be displayed."), 1u);
    EXPECT_EQ(mViewer->GetTagsView(), nullptr);
    Edit("Mine", "Lead");
    // These three calls run with no tags view to write to. They pass by getting through without a
    // crash, and the tags set must still be there afterwards.
    mViewer->UpdateInfo();
    mViewer->AddOrRemoveTagsView("Analog", 1);
    mViewer->AddOrRemoveTagsSet("Analog", 1);
    ASSERT_NE(mViewer->GetTagsSet(), nullptr);
    EXPECT_EQ(mViewer->GetTagsSet()->GetItemNameMaxLength(), 16);
    for (const auto& [label, set] : mViewer->GetCharacteristicsSets())
        EXPECT_EQ(set->GetItemNameCharacters(), PresetInfoViewer::kAllowedNameCharacters) << label;
}

TEST_F(InfoViewerFixture, WithoutBrowserControllerNoViewerIsBuilt)
{
    // The viewer takes its browser controller from the manager in its constructor, so the pointer
    // is cleared before one is made.
    mManager.mBrowser = nullptr;
    EXPECT_THROW(PresetInfoViewer("Preset Info", mManager), std::runtime_error);
}

TEST_F(InfoViewerFixture, AMultipleSelectionMergesTheRowsInOrder)
{
    Start();
    struct SCase
    {
        std::vector<std::string> rows;
        std::string what;
    };
    // "Lead" is in "Mine" and "Idea" in "Drafts". Values that differ are shown as empty, and a bit
    // in differs marks them; bit 6 goes with the pack name.
    Select({"Lead", "Idea"});
    EXPECT_EQ(mViewer->GetShownInfos().packName, "");
    EXPECT_TRUE(mViewer->GetShownInfos().differs.test(6));
    EXPECT_EQ(mPacks->GetBoxText(), "");
    EXPECT_EQ(mViewer->GetShownInfos().name, "");
    EXPECT_EQ(mViewer->GetShownInfos().presetKeys.size(), 2u);

    // The rows merge in the order the database answers them: by key.
    const auto keyOf = [&](const std::string& name) { return std::stoll(Column("key_id", name)); };
    std::string before;
    std::string after;
    // Picks one preset whose key is below that of "Keys A" and one whose key is above it, whatever
    // keys the database gave out. Without both, the two merges below could not be told apart,
    // hence the assertion.
    for (const char* name : {"Lead", "Idea", "Sub Bass"})
        (keyOf(name) < keyOf("Keys A") ? before : after) = name;
    ASSERT_FALSE(before.empty() || after.empty());
    // "Keys A" is named first here, but the other row has the lower key and is merged first, so
    // its empty comment meets "x" second and takes it over.
    Select({"Keys A", before});
    EXPECT_EQ(mViewer->GetShownInfos().comment, "x") << "an empty comment first takes the later one";
    // Now "x" is merged first and the empty comment second. The result is empty again, with bit 11
    // saying that the rows differ.
    Select({after, "Keys A"});
    EXPECT_EQ(mViewer->GetShownInfos().comment, "");
    EXPECT_TRUE(mViewer->GetShownInfos().differs.test(11)) << "a comment first, then none, is mixed";
    // Both rows are in "Mine", so the bank is shown even though the selection has several presets.
    Select({"Keys A", "Lead"});
    EXPECT_EQ(mPacks->GetBoxText(), "Mine");
    EXPECT_FALSE(mViewer->GetFavoriteButton()->GetToggleState()) << "favourites differ";
    EXPECT_FALSE(mViewer->GetShownInfos().viewerFlagA);

    // One factory preset is enough to set the flag, which two user presets left off.
    Select({"Lead", "Sub Bass"});
    EXPECT_TRUE(mViewer->GetShownInfos().viewerFlagA) << "one factory bank among them";
}

// A controller that refuses the refresh leaves what the viewer shows.
TEST_F(InfoViewerFixture, TheControllerMayHoldTheViewerBack)
{
    Start();
    // Two rows first and one row later: the number of keys alone then tells whether a refresh went
    // through.
    Select({"Lead", "Idea"});
    ASSERT_EQ(mViewer->GetShownInfos().presetKeys.size(), 2u);
    mController->mAllowsInfoViewerUpdate = false;
    Select({"Keys A"});
    EXPECT_EQ(mViewer->GetShownInfos().presetKeys.size(), 2u);
    mController->mAllowsInfoViewerUpdate = true;
    // The same selection is made again, because the refused one was not caught up when the
    // controller allowed updates.
    Select({"Keys A"});
    EXPECT_EQ(mViewer->GetShownInfos().presetKeys.size(), 1u);
}

TEST_F(InfoViewerFixture, OneOrNoSelectedRowShowsTheEditedPreset)
{
    Start();
    // The comment is set on the edited preset and not written to the database, so seeing it proves
    // where the viewer's text comes from.
    Edit("Mine", "Lead").mComment = "own comment";
    // One selected row counts as none: with "Keys A" selected, the name, the bank and the key are
    // still those of "Lead".
    for (const std::vector<std::string>& rows : {std::vector<std::string>{}, std::vector<std::string>{"Keys A"}})
    {
        Select(rows);
        EXPECT_EQ(Text(mViewer->GetNameEditor()), "Lead");
        EXPECT_EQ(Text(mViewer->GetCommentEditor()), "own comment");
        EXPECT_EQ(mPacks->GetBoxText(), "Mine");
        EXPECT_EQ(mTypes->GetBoxText(), "Mono Lead");
        ASSERT_EQ(mViewer->GetShownInfos().presetKeys.size(), 1u);
        EXPECT_EQ(mViewer->GetShownInfos().presetKeys[0], Column("key_id", "Lead"));
    }
}

TEST_F(InfoViewerFixture, AHostMultiThatIsNotAMultiIsLookedUpWithItsFirstPartsInstrument)
{
    Start();
    // Edit returns a reference, so the changes below go into the manager's edited preset itself.
    PresetDataId& id = Edit("Mine", "Lead");
    id.mInstrumentIndex = 60;
    id.mMode = 0;
    PresetDataId part;
    part.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    // The first slot carries the instrument that "Lead" is stored under and the second is left at
    // its defaults. The preset is found only if the lookup takes slot 0's instrument instead of
    // the 60 set above.
    mManager.EditedPreset().mPreset.mSlotIds = {part, PresetDataId()};
    Select({});
    EXPECT_EQ(mViewer->GetShownInfos().instrumentKey, std::to_string(kThisInstrumentId));
    EXPECT_EQ(mViewer->GetShownInfos().presetKeys[0], Column("key_id", "Lead"));
}

TEST_F(InfoViewerFixture, APlaylistEntryOfTheSameNameGivesItsPath)
{
    Start();
    JuceKelvoraLib::PlaylistController* playlists = Playlists();
    ASSERT_NE(playlists, nullptr);
    JuceKelvoraLib::SPlaylistRow header;
    header.mIsPlaylist = true;
    header.mPlaylist.mName = "Gig";
    JuceKelvoraLib::SPlaylistRow row;
    row.mPreset = {0, mPaths["Lead"], "Lead"};
    // The entry is listed twice, in the playlist's own presets and as a row below its header, so
    // that both agree.
    header.mPlaylist.mPresets = {row.mPreset};
    playlists->mRows = {header, row};
    // Row 0 is the playlist's header, so the current entry is row 1.
    playlists->mCurrentRow = 1;
    Edit("Mine", "Lead");
    Select({});
    EXPECT_EQ(mViewer->GetShownInfos().filePath, mPaths["Lead"]);
    EXPECT_EQ(mViewer->GetShownInfos().presetKeys[0], Column("key_id", "Lead"));
}

TEST_F(InfoViewerFixture, APresetOutsideTheDatabaseKeepsOneEmptyKeyAndItsOwnCharacteristics)
{
    Start();
    // No preset of this name is stored, so the characteristics shown can come from the edited
    // preset alone.
    Edit("Mine", "Unsaved").mCharacteristics = {{"Genres", {"Dark"}}};
    Select({});
    // The list holds one empty string rather than nothing, so reading the first key stays valid.
    EXPECT_EQ(mViewer->GetShownInfos().presetKeys, std::vector<std::string>{""});
    EXPECT_EQ(mViewer->GetCharacteristicsView()->GetItemNames(), std::vector<std::string>{"Dark"});
    EXPECT_TRUE(mViewer->GetTagsView()->GetItemNames().empty());
}

TEST_F(InfoViewerFixture, WhatIsEditableFollowsTheShownAndTheEditedPresets)
{
    // With no rows the edited preset decides, and with two rows the selection does. The last field
    // is the number of DisableEdit signals expected in that case alone.
    struct SCase
    {
        const char* what;
        std::string pack;
        std::string name;
        bool factory;
        int hidden;
        std::vector<std::string> rows;
        bool editable;
        bool nameEnabled;
        size_t disableEdits;
    };
    // The cases run on one viewer, so their order is part of the test. The mixed selection gives
    // two signals because the case before it left editing open, and the case after it gives one
    // because editing is closed by then. The last case hides a database row for good and therefore
    // has to stay last.
    const SCase cases[] = {
        {"factory, one", "Basics", "Sub Bass", true, 0, {}, false, false, 1},
        {"user, one", "Mine", "Lead", false, 0, {}, true, true, 0},
        {"user, two", "Mine", "Lead", false, 0, {"Lead", "Keys A"}, true, false, 0},
        // Closed from open: once on closing and once more.
        {"two, one of them factory", "Mine", "Lead", false, 0, {"Lead", "Sub Bass"}, false, false, 2},
        // A playlist's copy that has no row: no edit could be written.
        {"factory but hidden, no row", "Basics", "Sub Bass", true, 1, {}, false, false, 1},
        {"factory but hidden", "Basics", "Sub Bass", true, 1, {}, true, true, 0},
    };
    Start();
    std::vector<std::string> events;
    SignalRecorder recorder(events);
    ASSERT_TRUE(recorder.Listen(*mViewer, "DisableEdit"));
    for (const SCase& c : cases)
    {
        // Cleared for each case, or the signals of earlier cases would be counted again.
        events.clear();
        // The copy's row, as a playlist registers it: hidden from the browser.
        if (std::string(c.what) == "factory but hidden")
            ASSERT_EQ(mController->GetModel().mDatabase.execute(
                          "UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'Sub Bass'", nullptr, nullptr),
                      0);
        // The edited preset is set before the selection, because the refresh that Select brings
        // about reads it.
        Edit(c.pack, c.name, c.factory).mHideInBrowser = c.hidden;
        Select(c.rows);
        EXPECT_EQ(mViewer->IsEditing(), c.editable) << c.what;
        EXPECT_EQ(mViewer->GetNameEditor()->isEnabled(), c.nameEnabled) << c.what;
        EXPECT_EQ(mViewer->GetCommentEditor()->isEnabled(), c.editable) << c.what;
        EXPECT_EQ(std::count(events.begin(), events.end(), "DisableEdit"), static_cast<long>(c.disableEdits))
            << c.what;
        // A hidden preset may have its other fields open, as in the last case, but its bank stays
        // locked.
        if (c.hidden != 0)
            EXPECT_FALSE(mPacks->isEnabled()) << c.what;
    }
}

TEST_F(InfoViewerFixture, AConvertedMultiClosesTheEditorsAndHidesTheFavourite)
{
    Start();
    std::vector<std::string> events;
    SignalRecorder recorder(events);
    ASSERT_TRUE(recorder.Listen(*mViewer, "ShowHideFavorite"));
    // This flag closes the editors even though "Lead" is a user preset, which would otherwise be
    // open.
    Edit("Mine", "Lead").mTransientFlag2 = true;
    Select({});
    EXPECT_FALSE(mViewer->GetCommentEditor()->isEnabled());
    // The last signal is checked, since it is the one that decides what the layout shows.
    EXPECT_EQ(events.back(), "ShowHideFavorite 0");
    EXPECT_FALSE(mCommentArea->isVisible()) << "no comment";
    // The comment is written straight into the edited preset, which keeps the flag set above. With
    // a text to read, the comment area comes back.
    mManager.EditedPreset().mPreset.mId.mComment = "said";
    Select({});
    EXPECT_TRUE(mCommentArea->isVisible());
}

TEST_F(InfoViewerFixture, TheNameEditorTakesOneMoreCharacterAndTheStarAfterAPresetChange)
{
    Start();
    Edit("Mine", "Lead");
    Select({});
    TextBox* name = mViewer->GetNameEditor();
    const auto typed = [&] {
        // The text is put in at the caret, because that way it passes the editor's input filter,
        // which setText goes around.
        name->mEditor.setText("");
        name->mEditor.insertTextAtCaret(std::string(32, 'a') + "*");
        return Text(name);
    };
    // The 32 letters fill the limit, so the star, the 33rd character, is dropped.
    EXPECT_EQ(typed(), std::string(32, 'a'));
    // After a preset change the limit is 33 and the star is let in, so the same input stays whole.
    mViewer->OnSlotPresetSelected(PresetDataId(), 0, -1);
    EXPECT_EQ(typed(), std::string(32, 'a') + "*");
}

TEST_F(InfoViewerFixture, DeletionAsksWithTheCountAndDeletesWhatItAskedAbout)
{
    Start();
    Edit("Mine", "Lead");
    Select({"Lead", "Keys A", "Idea"});
    // The question takes its count, and the presets it is about, from what is shown at this
    // moment.
    mViewer->DeletePresets(1);
    EXPECT_EQ(mMessage->GetTitleText(), "Delete Presets");
    EXPECT_EQ(mMessage->GetMessageText(), "Are you sure you want to delete 3 presets ?");
    // A refresh while the question is open changes what is shown, not what was asked.
    Select({"Sub Bass", "Lead"});
    // Answer 0 confirms. "Lead" is in both selections, "Sub Bass" just in the later one, so the
    // survivor tells which of the two was used.
    Answer(0);
    for (const char* name : {"Lead", "Keys A", "Idea"})
        EXPECT_FALSE(std::filesystem::exists(mPaths[name])) << name;
    EXPECT_TRUE(std::filesystem::exists(mPaths["Sub Bass"]));
    // The list is refreshed, and nothing loads in the deleted presets' place: the sound stays.
    ASSERT_FALSE(mController->mCalls.empty());
    // The refresh has to be the last call. In the loop below, rfind with position 0 finds "load"
    // just at the start of a call, so a result of 0 would mean that a preset was loaded.
    EXPECT_EQ(mController->mCalls.back(), "refilter rebuild select");
    for (const std::string& call : mController->mCalls)
        EXPECT_NE(call.rfind("load", 0), 0u) << call;
}

TEST_F(InfoViewerFixture, DeletionOfOneOrNoneOrWhenNotAllowed)
{
    Start();
    Edit("Mine", "Lead");
    Select({});
    mViewer->DeletePresets(1);
    EXPECT_EQ(mMessage->GetMessageText(), "Are you sure you want to delete 1 preset ?");
    // Answer 1 is the cancel button, so the file must still be there.
    Answer(1);
    EXPECT_TRUE(std::filesystem::exists(mPaths["Lead"])) << "cancelled";

    Edit("Basics", "Sub Bass", true);
    Select({});
    mViewer->DeletePresets(1);
    EXPECT_EQ(mMessage->GetMessageText(), "You are not allowed to delete the selected presets");
    ASSERT_NE(mMessage->GetButton(0), nullptr);
    // The refusal leaves nothing to choose: a second button may be absent or hidden, and either is
    // accepted.
    EXPECT_TRUE(mMessage->GetButton(1) == nullptr || !mMessage->GetButton(1)->isVisible());
    EXPECT_TRUE(std::filesystem::exists(mPaths["Sub Bass"]));

    mViewer->DeletePresets(0);
    mController->SetViewsAttached(false);
    // The marker text is set after the views are detached. A question opened by the last call
    // would overwrite it.
    mMessage->SetMessageText("untouched");
    mViewer->DeletePresets(1);
    EXPECT_EQ(mMessage->GetMessageText(), "untouched");
}

TEST_F(InfoViewerFixture, ThePlayingEntryIsTakenFromThePlaylistsAndBrowserRowsAreStillDeleted)
{
    Start();
    JuceKelvoraLib::PlaylistController* playlists = Playlists();
    ASSERT_NE(playlists, nullptr);
    JuceKelvoraLib::SPlaylistRow header;
    header.mIsPlaylist = true;
    JuceKelvoraLib::SPlaylistRow row;
    row.mPreset = {0, mPaths["Lead"], "Lead"};
    // The header takes row 0 and the entry row 1, which is made the current one below.
    playlists->mRows = {header, row};
    playlists->mCurrentRow = 1;
    Edit("Mine", "Lead");
    Select({});
    // With no browser rows selected, the request concerns the playing entry. It leaves the
    // playlist, the preset's file stays on disk, and the browser gets no call.
    mViewer->DeletePresets(1);
    Answer(0);
    EXPECT_TRUE(std::filesystem::exists(mPaths["Lead"])) << "the playlist entry: no file deleted";
    EXPECT_TRUE(mController->mCalls.empty());

    // Three browser rows while the entry plays: the three asked about go.
    Select({"Lead", "Keys A", "Idea"});
    // With several browser rows selected, the question is about them, and the playing entry does
    // not turn the deletion into a playlist matter.
    mViewer->DeletePresets(1);
    EXPECT_EQ(mMessage->GetMessageText(), "Are you sure you want to delete 3 presets ?");
    Answer(0);
    for (const char* name : {"Lead", "Keys A", "Idea"})
        EXPECT_FALSE(std::filesystem::exists(mPaths[name])) << name;
}

TEST_F(InfoViewerFixture, TheFavouriteOfOnePresetReachesTheEditedPresetAndTheListeners)
{
    Start();
    // Two listeners show that the news reaches more than the first one registered, and reaches
    // each of them once.
    CountingListener first;
    CountingListener second;
    mManager.AddListener(&first);
    mManager.AddListener(&second);
    Edit("Mine", "Lead");
    Select({});
    mViewer->SetPresetFavorite(1);
    // The value is read back from the database, while the next line checks the copy in memory.
    // Both have to follow the click.
    EXPECT_EQ(Column("favorite", "Lead"), "1");
    EXPECT_TRUE(mManager.GetEditedPreset().mPreset.mId.mFavorite);
    EXPECT_EQ(first.mEditedChanged, 1);
    EXPECT_EQ(second.mEditedChanged, 1);

    Select({"Idea", "Sub Bass"});
    // Set to false first, so that a wrong write to the edited preset would be seen. With two rows
    // selected, the database rows change while the edited preset and the listeners are left alone.
    mManager.EditedPreset().mPreset.mId.mFavorite = false;
    mViewer->SetPresetFavorite(1);
    EXPECT_EQ(Column("favorite", "Idea"), "1");
    EXPECT_EQ(Column("favorite", "Sub Bass"), "1");
    EXPECT_FALSE(mManager.GetEditedPreset().mPreset.mId.mFavorite);
    EXPECT_EQ(first.mEditedChanged, 1);
    // The listeners are locals and the manager belongs to the fixture, so they are taken off
    // before they go out of scope.
    mManager.RemoveListener(&first);
    mManager.RemoveListener(&second);
}

TEST_F(InfoViewerFixture, SavingAndTheKeysOfSoundDesignMode)
{
    Start();
    std::vector<std::string> events;
    SignalRecorder recorder(events);
    ASSERT_TRUE(recorder.Listen(*mViewer, "Save"));
    Edit("Mine", "Lead");
    Select({});
    // With editing off there is nothing to write first, and the signal goes out at once.
    mViewer->SetEditing(false);
    mViewer->SavePreset(1);
    EXPECT_EQ(events, std::vector<std::string>{"Save"});
    mViewer->SetEditing(true);
    // "Keys A" is already taken in the bank "Mine", so renaming "Lead" to it is refused and no
    // second signal goes out.
    mViewer->GetNameEditor()->SetText("Keys A");
    mViewer->SavePreset(1);
    EXPECT_EQ(events.size(), 1u) << "the edit was refused";
    mViewer->SavePreset(1);
    EXPECT_EQ(events.size(), 2u) << "the refusal showed the stored name again, which is written";

    mViewer->SaveAndLoadNextPreset();
    EXPECT_TRUE(mController->isTimerRunning(JuceKelvoraLib::PresetBrowserController::kPendingEntryTimer));
    // A second call while the timer runs stops it again, so the command works as a switch. It also
    // leaves the timer off for the check of key d below.
    mViewer->SaveAndLoadNextPreset();
    EXPECT_FALSE(mController->isTimerRunning(JuceKelvoraLib::PresetBrowserController::kPendingEntryTimer));

    // The character is given both as key code and as text, as a real key press would carry it.
    const auto key = [](char c) { return juce::KeyPress(c, juce::ModifierKeys(), static_cast<juce::juce_wchar>(c)); };
    EXPECT_FALSE(mViewer->keyPressed(key('d'))) << "outside sound-design mode";
    mManager.mSoundDesign = true;
    // Sound-design mode is on by now, so being hidden is the one reason left for refusing the key.
    mViewer->setVisible(false);
    EXPECT_FALSE(mViewer->keyPressed(key('q'))) << "hidden";
    mViewer->setVisible(true);
    // In this mode z closes editing, q opens it, and d starts the pending-entry timer, as
    // SaveAndLoadNextPreset does, with 1000 milliseconds to wait.
    EXPECT_TRUE(mViewer->keyPressed(key('z')));
    EXPECT_FALSE(mViewer->IsEditing());
    EXPECT_FALSE(mViewer->GetCommentEditor()->isEnabled());
    EXPECT_TRUE(mViewer->keyPressed(key('q')));
    EXPECT_TRUE(mViewer->IsEditing());
    EXPECT_TRUE(mViewer->GetCommentEditor()->isEnabled());
    EXPECT_TRUE(mViewer->keyPressed(key('d')));
    EXPECT_TRUE(mController->isTimerRunning(JuceKelvoraLib::PresetBrowserController::kPendingEntryTimer));
    EXPECT_EQ(mController->getTimerInterval(JuceKelvoraLib::PresetBrowserController::kPendingEntryTimer), 1000);
    // A key without a meaning here is reported as unhandled, so that others can take it.
    EXPECT_FALSE(mViewer->keyPressed(key('x')));
}

TEST_F(InfoViewerFixture, KeyQLeavesTheBankBoxInactive)
{
    Start();
    Edit("Mine", "Lead");
    Select({});
    mManager.mSoundDesign = true;
    mViewer->setVisible(true);
    mViewer->SetEditing(false);
    JuceKelvoraLib::TextBox* bank = mViewer->GetBankSelector()->GetTextBox();
    ASSERT_NE(bank, nullptr);
    // Both earlier states are tried, because with editing already on, q has no mode to change and
    // must still leave the bank box.
    for (bool editingBefore : {false, true})
    {
        // The user had clicked into the bank box.
        bank->SetEditingState(true);
        mViewer->SetEditing(editingBefore);
        EXPECT_TRUE(mViewer->keyPressed(juce::KeyPress('q', juce::ModifierKeys(), 'q')));
        EXPECT_FALSE(bank->IsEditing()) << editingBefore;
        // The argument true counts focus held by a child of the editor as well.
        EXPECT_FALSE(bank->mEditor.hasKeyboardFocus(true)) << editingBefore;
    }
}

TEST_F(InfoViewerFixture, ViewsAndSetsShowTheShownCharacteristics)
{
    Start();
    Edit("Mine", "Lead");
    // Two rows are selected, so the view shows their merged characteristics, and the single name
    // left, "Warm", is both listed and selected.
    Select({"Lead", "Keys A"});
    EXPECT_EQ(mViewer->GetCharacteristicsView()->GetItemNames(), std::vector<std::string>{"Warm"});
    EXPECT_EQ(mViewer->GetCharacteristicsView()->GetSelectedNames(), std::vector<std::string>{"Warm"});
    const auto& sets = mViewer->GetCharacteristicsSets();
    // The sets are taken by position from here on: index 0 holds the styles, and the next test
    // takes the genres from index 1.
    ASSERT_EQ(sets.size(), 3u);
    SmartFilledComponent* styles = sets[0].second;
    const std::vector<std::string> styleNames = styles->GetNames();
    ASSERT_FALSE(styleNames.empty());
    EXPECT_TRUE(styles->IsSelected("Warm"));
    // The " + " entry comes after the names and is there while the characteristics can be edited.
    EXPECT_EQ(styleNames.back(), " + ") << "editable characteristics";
    const std::vector<std::string> tags = mViewer->GetTagsSet()->GetNames();
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags.back(), " + ");
    EXPECT_TRUE(mViewer->GetTagsSet()->IsSelected("Analog"));
}

TEST_F(InfoViewerFixture, SwitchingANameInASetOrTheViewKeepsTheOtherInStep)
{
    Start();
    Edit("Mine", "Lead");
    Select({});
    const auto& sets = mViewer->GetCharacteristicsSets();
    SmartFilledComponent* genres = sets[1].second;
    std::vector<std::string> genreItems = genres->GetNames();
    // "Dark" is made an item of the genres set first, so that the selection two lines below has
    // something to find.
    genreItems.insert(genreItems.begin(), "Dark");
    genres->SetItems(genreItems, 0, false);
    genres->SelectNames({"Dark"}, true);
    std::vector<std::string> events;
    SignalRecorder recorder(events);
    ASSERT_TRUE(recorder.Listen(*mViewer->GetCharacteristicsView(), "SelectedNames"));
    mViewer->AddOrRemoveCharacteristicsView("Dark", 1);
    // The new name goes to the end of the view's items, after "Warm", whereas the selected names
    // come back with "Dark" first. The two orders are compared separately for that reason.
    EXPECT_EQ(mViewer->GetCharacteristicsView()->GetItemNames(), (std::vector<std::string>{"Warm", "Dark"}));
    EXPECT_EQ(mViewer->GetCharacteristicsView()->GetSelectedNames(), (std::vector<std::string>{"Dark", "Warm"}));
    EXPECT_FALSE(events.empty());

    // Now the other direction: the view has dropped "Dark", and the call with 0 has to clear it in
    // the genres set without touching "Warm" in the styles.
    mViewer->GetCharacteristicsView()->SelectNames({"Warm"}, true);
    mViewer->AddOrRemoveCharacteristicsSet("Dark", 0);
    EXPECT_FALSE(genres->IsSelected("Dark"));
    EXPECT_TRUE(sets[0].second->IsSelected("Warm"));
}

TEST_F(InfoViewerFixture, ACommittedEditOfAHiddenPresetIsAnnouncedAndAnEscapedOneGivesTheFocusBack)
{
    Start();
    CountingListener listener;
    mManager.AddListener(&listener);
    Edit("Mine", "Lead").mHideInBrowser = 1;
    Select({});
    // The second argument tells a committed edit, true, from an escaped one, false.
    mViewer->onTextBoxEditingEnded(mViewer->GetNameEditor(), true);
    EXPECT_TRUE(mManager.GetEditedPreset().mModified);
    // The announcement arrives through the message loop, so messages are pumped until the listener
    // has heard something.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !listener.mSelected.empty(); }));
    EXPECT_EQ(listener.mSelected, std::vector<std::string>{"0 -1"});
    // The listener is a local and has to leave the manager before the test ends.
    mManager.RemoveListener(&listener);

    mViewer->onTextBoxEditingEnded(mViewer->GetNameEditor(), false);
    EXPECT_EQ(mView.mFocusGiven, 0) << "the focus is elsewhere";
}
} // namespace
