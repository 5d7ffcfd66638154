// The preset info viewer over real SQLite: user banks "Mine" ("Lead", "Keys A") and "Drafts"
// ("Idea"), factory bank "Basics" ("Sub Bass"); a browser view whose selected rows the test
// scripts, a real message popup, and the viewer's children built as the layout builds them.

#include "SaveDialogTestSupport.h"
#include "Waits.h"

#include "jucekelvoralib/src/PresetBrowser/FilterPanels/SmartFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Views/PresetInfoViewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace
{
using namespace SaveTest;
using JuceKelvoraLib::IBrowserView;
using JuceKelvoraLib::IFilterPanel;
using JuceKelvoraLib::PresetInfoViewer;
using JuceKelvoraLib::SimpleFilledComponent;
using JuceKelvoraLib::SmartFilledComponent;

// Stands in for the browser view: the test writes mRows and the viewer reads them back as the
// user's selection. No filter panel is ever found through it, so only the result list side is in
// play.
class ScriptedView : public IBrowserView
{
public:
    IFilterPanel* FindPanel(const std::string&, EChild) override { return nullptr; }
    JuceKelvoraLib::IProjectView* FindProjectView(const std::string&) override { return &mProject; }
    ProjectPanel mProject;
    bool HasResultList() const override { return true; }
    std::vector<int32_t> GetSelectedRows() const override { return mRows; }
    void FocusResultList() override { ++mFocusGiven; }
    std::vector<int32_t> mRows;
    int mFocusGiven = 0;
};

class CountingListener : public JuceKelvoraLib::IPresetManager::IListener
{
public:
    void OnEditedPresetChanged() override { ++mEditedChanged; }
    void OnSlotPresetSelected(const PresetDataId&, int32_t slot, int32_t single) override
    {
        // Kept as "slot single", for example "0 -1"; the preset id is ignored.
        mSelected.push_back(std::to_string(slot) + " " + std::to_string(single));
    }
    int mEditedChanged = 0;
    std::vector<std::string> mSelected;
};

class InfoViewerFixture : public SaveDialogFixture
{
protected:
    void WritePresetFiles() override
    {
        mScan = true;
        // The same fields serve "Lead" and "Idea", which therefore differ only in bank and name.
        // "Keys A" is the one preset given a comment and a favourite mark, and it has no tags or
        // characteristics; the merging tests rely on these contrasts.
        SPresetFields lead;
        lead.mType = "Lead";
        lead.mSubtype = "Mono Lead";
        lead.mCharacteristics = {{"Styles", {"Warm"}}};
        lead.mTags = {"Analog"};
        mPaths["Lead"] = WritePreset("Mine", "Lead", lead);
        SPresetFields keys;
        keys.mType = "Keys";
        keys.mSubtype = "Piano";
        keys.mComment = "x";
        keys.mFavorite = true;
        mPaths["Keys A"] = WritePreset("Mine", "Keys A", keys);
        mPaths["Idea"] = WritePreset("Drafts", "Idea", lead);
        SPresetFields factory;
        factory.mFactory = true;
        mPaths["Sub Bass"] = WritePreset("Basics", "Sub Bass", factory);
    }

    void TearDown() override
    {
        // The viewer goes with the root while the controller still exists.
        mRoot.reset();
        mController.reset();
        SaveDialogFixture::TearDown();
    }

    static SmartFilledComponent* List(const std::string& name)
    {
        auto* list = new SmartFilledComponent(name, SimpleFilledComponent::SFilledComponentData{});
        list->setBounds(0, 0, 200, 40);
        return list;
    }

    // The viewer with its children; a name in leaveOut is not built.
    void BuildViewer(const std::set<std::string>& leaveOut = {})
    {
        // Lets a test drop a single child by name while the rest of the layout stays complete.
        const auto wanted = [&](const std::string& name) { return leaveOut.count(name) == 0; };
        mRoot = std::make_unique<Root>();
        mRoot->setBounds(0, 0, 900, 540);
        if (wanted("MessagePopup"))
        {
            mMessage = Add(*mRoot, new MessagePopup("MessagePopup"));
            mMessage->setBounds(250, 170, 400, 200);
            mMessage->setVisible(false);
        }
        for (const char* name :
             {"Characteristics Set Styles", "Characteristics Set Genres", "Characteristics Set Characteristics"})
            if (wanted(name))
                Add(*mRoot, List(name));
        mViewer = Add(*mRoot, new PresetInfoViewer("Preset Info", mManager));
        mViewer->setBounds(600, 0, 240, 500);
        // The comment editor sits inside this area, not directly on the viewer, so hiding the area
        // hides the editor too.
        mCommentArea = Add(*mViewer, new SmartComponent("Preset Comments Area"));
        mCommentArea->setBounds(0, 200, 240, 60);
        if (wanted("Preset Comments Editor"))
            Add(*mCommentArea, Box("Preset Comments Editor"));
        for (const char* name : {"Preset Name Editor", "Preset Sound Designer Editor"})
            if (wanted(name))
                Add(*mViewer, Box(name));
        if (wanted("Preset Type Selector"))
            mTypes = Combo(*mViewer, "Preset Type Selector", BrowserCombobox::EMode::kTypes);
        if (wanted("Preset Pack Selector"))
            mPacks = Combo(*mViewer, "Preset Pack Selector", BrowserCombobox::EMode::kPacks);
        if (wanted("Preset Favorite Selector"))
            Add(*mViewer, new Button("Preset Favorite Selector", true));
        for (const char* name : {"preset_viewer_characteristics", "preset_viewer_tags", "Tags Set"})
            if (wanted(name))
                Add(*mViewer, List(name));
        // A combo that was left out stays null, provided the caller cleared the pointers of an
        // earlier build.
        for (BrowserCombobox* combo : {mPacks, mTypes})
            if (combo != nullptr)
                combo->UpdateAfterChildrenLoading();
        // These two calls come last because a mandatory child that is absent at lookup makes the
        // build throw. The sets and the popup hang from the root, so they too must be in place by
        // now.
        mViewer->UpdateAfterChildrenLoading();
        mViewer->InitAfterAllGUILoaded(mRoot.get());
    }

    // Connects the scripted view before the refilter runs. The calls logged so far are then
    // cleared, so mCalls holds only what the test itself causes.
    void Attach()
    {
        mController->setBrowserComponent(&mView);
        mController->SetViewsAttached(true);
        mController->Refilter(true, false);
        mController->mCalls.clear();
    }
    void Start(const std::set<std::string>& leaveOut = {})
    {
        Attach();
        BuildViewer(leaveOut);
    }
    // Matches by name alone and returns the first hit, which is enough because the four presets
    // have different names. An unknown name records a failure and gives -1, but does not stop the
    // test.
    int32_t RowOf(const std::string& name) const
    {
        const auto& entries = mController->GetModel().mEntries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].id.mName == name)
                return static_cast<int32_t>(i);
        ADD_FAILURE() << name << " has no row";
        return -1;
    }
    // Replaces the selection with the rows of these names, in the given order, and refreshes the
    // viewer. An empty list means nothing is selected. The edited preset is not touched, so it has
    // to be set with Edit beforehand.
    void Select(const std::vector<std::string>& names)
    {
        mView.mRows.clear();
        for (const std::string& name : names)
            mView.mRows.push_back(RowOf(name));
        mViewer->UpdateInfo();
    }
    // The edited preset as the loader leaves it.
    PresetDataId& Edit(const std::string& pack, const std::string& name, bool factory = false)
    {
        PresetDataId& id = mManager.EditedPreset().mPreset.mId;
        // Starting from a fresh id drops flags, comment and characteristics left by an earlier
        // Edit. The returned reference is the manager's live id, so a test can go on changing it,
        // but the viewer shows nothing of it before the next UpdateInfo. Parts of the edited
        // preset outside the id, such as mSlotIds, keep their values.
        id = PresetDataId();
        id.mPack = pack;
        id.mName = name;
        id.mFactory = factory;
        // Needed for the database lookup, which goes by instrument as well as by name.
        id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        id.mType = "Lead";
        id.mSubtype = "Mono Lead";
        return id;
    }
    std::string Column(const std::string& column, const std::string& name)
    {
        std::string value;
        // A column name cannot be a bound parameter, so it is joined into the statement and must
        // be a fixed name from a test; the preset name is bound.
        mController->GetModel().mDatabase.ExecuteText("SELECT " + column + " FROM Preset_Id WHERE name = ?", &value,
                                                      {name});
        return value;
    }
    // Creates the playlist controller on first use and returns the same one afterwards. The result
    // can still be null, which is why the tests assert on it.
    JuceKelvoraLib::PlaylistController* Playlists()
    {
        if (mController->GetPlaylistControllerObject() == nullptr)
            mController->CreatePlaylistController();
        return mController->GetPlaylistControllerObject();
    }
    std::string Text(TextBox* box) const { return box->mEditor.getText().toStdString(); }

    ScriptedView mView;
    PresetInfoViewer* mViewer = nullptr;
    SmartComponent* mCommentArea = nullptr;
    std::map<std::string, std::string> mPaths;
};

TEST_F(InfoViewerFixture, EachMissingMandatoryChildFailsTheBuildWithItsName)
{
    // Attached once for all cases; only the component tree is rebuilt in the loop.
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
        // BuildViewer assigns these only when the combo is wanted. Without the reset, the case
        // lacking "Preset Pack Selector" would keep the pointer from the build before it and
        // update a combo that is not in the new tree.
        mPacks = mTypes = nullptr;
        try
        {
            BuildViewer({missing});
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
    Start({"preset_viewer_tags"});
    EXPECT_EQ(Count("Component preset_viewer_tags not found. Tags will not be displayed."), 1u);
    EXPECT_EQ(mViewer->GetTagsView(), nullptr);
    Edit("Mine", "Lead");
    // This call and the next two have no expectation of their own; getting past them without the
    // tags view is the check.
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
    // The constructor itself has to throw, since no child has been added and no loading step has
    // run.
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
    // "Lead" is in "Mine" and "Idea" in "Drafts", so neither bank nor name is common and both are
    // shown empty, while both keys are kept.
    Select({"Lead", "Idea"});
    EXPECT_EQ(mViewer->GetShownInfos().packName, "");
    EXPECT_TRUE(mViewer->GetShownInfos().differs.test(6));
    EXPECT_EQ(mPacks->GetBoxText(), "");
    EXPECT_EQ(mViewer->GetShownInfos().name, "");
    EXPECT_EQ(mViewer->GetShownInfos().presetKeys.size(), 2u);

    // The rows merge in the order the database answers them: by key.
    const auto keyOf = [&](const std::string& name) { return std::stoll(Column("key_id", name)); };
    // The keys depend on how the files were stored, so the test finds out which presets without a
    // comment come before and after "Keys A". With keys Idea 1, Keys A 2, Lead 3 and Sub Bass 4,
    // before becomes "Idea" and after ends as "Sub Bass", the last match winning.
    std::string before;
    std::string after;
    for (const char* name : {"Lead", "Idea", "Sub Bass"})
        (keyOf(name) < keyOf("Keys A") ? before : after) = name;
    // "Keys A" needs a neighbour on both sides, or one of the two merge orders cannot be tried.
    ASSERT_FALSE(before.empty() || after.empty());
    // "Keys A" is selected first here and last in the next selection, the reverse of the key order
    // both times, so the result cannot come from the order of selection.
    Select({"Keys A", before});
    EXPECT_EQ(mViewer->GetShownInfos().comment, "x") << "an empty comment first takes the later one";
    Select({after, "Keys A"});
    EXPECT_EQ(mViewer->GetShownInfos().comment, "");
    EXPECT_TRUE(mViewer->GetShownInfos().differs.test(11)) << "a comment first, then none, is mixed";
    // Both are in "Mine", so the bank stays; only "Keys A" is a favourite, so the button is off.
    Select({"Keys A", "Lead"});
    EXPECT_EQ(mPacks->GetBoxText(), "Mine");
    EXPECT_FALSE(mViewer->GetFavoriteButton()->GetToggleState()) << "favourites differ";
    EXPECT_FALSE(mViewer->GetShownInfos().viewerFlagA);

    Select({"Lead", "Sub Bass"});
    EXPECT_TRUE(mViewer->GetShownInfos().viewerFlagA) << "one factory bank among them";
}

TEST_F(InfoViewerFixture, OneOrNoSelectedRowShowsTheEditedPreset)
{
    Start();
    Edit("Mine", "Lead").mComment = "own comment";
    // Merging starts at two rows. With "Keys A" alone selected the viewer still shows "Lead",
    // because that is the preset being edited.
    for (const std::vector<std::string>& rows : {std::vector<std::string>{}, std::vector<std::string>{"Keys A"}})
    {
        Select(rows);
        EXPECT_EQ(Text(mViewer->GetNameEditor()), "Lead");
        EXPECT_EQ(Text(mViewer->GetCommentEditor()), "own comment");
        EXPECT_EQ(mPacks->GetBoxText(), "Mine");
        EXPECT_EQ(mTypes->GetBoxText(), "Mono Lead");
        ASSERT_EQ(mViewer->GetShownInfos().presetKeys.size(), 1u);
        // Edit sets no key, so this one was looked up in the database from the edited id.
        EXPECT_EQ(mViewer->GetShownInfos().presetKeys[0], Column("key_id", "Lead"));
    }
}

TEST_F(InfoViewerFixture, AHostMultiThatIsNotAMultiIsLookedUpWithItsFirstPartsInstrument)
{
    Start();
    PresetDataId& id = Edit("Mine", "Lead");
    id.mInstrumentIndex = 60;
    id.mMode = 0;
    PresetDataId part;
    part.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    // Only the first slot carries the instrument the presets were stored under; the second is left
    // at its defaults. The lookup finds "Lead" because it takes the instrument from that first
    // slot and not the 60 in the edited id.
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
    header.mPlaylist.mPresets = {row.mPreset};
    playlists->mRows = {header, row};
    // Row 0 is the playlist's header and row 1 its entry, so the current row is the entry named
    // like the edited preset.
    playlists->mCurrentRow = 1;
    Edit("Mine", "Lead");
    Select({});
    EXPECT_EQ(mViewer->GetShownInfos().filePath, mPaths["Lead"]);
    EXPECT_EQ(mViewer->GetShownInfos().presetKeys[0], Column("key_id", "Lead"));
}

TEST_F(InfoViewerFixture, APresetOutsideTheDatabaseKeepsOneEmptyKeyAndItsOwnCharacteristics)
{
    Start();
    // "Unsaved" was never written to a file, so its characteristics can only come from the edited
    // id. The key list still holds one element, an empty string, so reading presetKeys[0] stays
    // valid.
    Edit("Mine", "Unsaved").mCharacteristics = {{"Genres", {"Dark"}}};
    Select({});
    EXPECT_EQ(mViewer->GetShownInfos().presetKeys, std::vector<std::string>{""});
    EXPECT_EQ(mViewer->GetCharacteristicsView()->GetItemNames(), std::vector<std::string>{"Dark"});
    EXPECT_TRUE(mViewer->GetTagsView()->GetItemNames().empty());
}

TEST_F(InfoViewerFixture, WhatIsEditableFollowsTheShownAndTheEditedPresets)
{
    // The first fields describe the edited preset and rows is the selection. Below two rows the
    // edited preset decides what is editable; from two rows on, the selected ones do. The name can
    // be edited for a single preset only, while the comment follows editable.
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
    const SCase cases[] = {
        {"factory, one", "Basics", "Sub Bass", true, 0, {}, false, false, 1},
        {"user, one", "Mine", "Lead", false, 0, {}, true, true, 0},
        {"user, two", "Mine", "Lead", false, 0, {"Lead", "Keys A"}, true, false, 0},
        // Closed from open: once on closing and once more.
        {"two, one of them factory", "Mine", "Lead", false, 0, {"Lead", "Sub Bass"}, false, false, 2},
        {"factory but hidden", "Basics", "Sub Bass", true, 1, {}, true, true, 0},
    };
    Start();
    std::vector<std::string> events;
    SignalRecorder recorder(events);
    ASSERT_TRUE(recorder.Listen(*mViewer, "DisableEdit"));
    // One viewer runs through all cases, so their order matters: the fourth expects two signals
    // because the third left editing open. A case inserted between them can change that count.
    for (const SCase& c : cases)
    {
        // Cleared before each case so that only its own signals are counted.
        events.clear();
        Edit(c.pack, c.name, c.factory).mHideInBrowser = c.hidden;
        Select(c.rows);
        EXPECT_EQ(mViewer->IsEditing(), c.editable) << c.what;
        EXPECT_EQ(mViewer->GetNameEditor()->isEnabled(), c.nameEnabled) << c.what;
        EXPECT_EQ(mViewer->GetCommentEditor()->isEnabled(), c.editable) << c.what;
        EXPECT_EQ(std::count(events.begin(), events.end(), "DisableEdit"), static_cast<long>(c.disableEdits))
            << c.what;
        // Being hidden makes a factory preset editable, but its bank still cannot be chosen.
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
    // This flag alone closes the editors: the same user preset without it is editable.
    Edit("Mine", "Lead").mTransientFlag2 = true;
    Select({});
    EXPECT_FALSE(mViewer->GetCommentEditor()->isEnabled());
    EXPECT_EQ(events.back(), "ShowHideFavorite 0");
    EXPECT_FALSE(mCommentArea->isVisible()) << "no comment";
    // Written straight into the live id, with no new Edit, so the flag set above stays on. With
    // editing closed, the area appears only when there is a comment to read.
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
    // insertTextAtCaret passes the text through the editor's input filter, as typing does. 33
    // characters go in, 32 letters and a star: at first the star is lost and 32 remain, and after
    // the preset change all 33 are kept.
    const auto typed = [&] {
        name->mEditor.setText("");
        name->mEditor.insertTextAtCaret(std::string(32, 'a') + "*");
        return Text(name);
    };
    EXPECT_EQ(typed(), std::string(32, 'a'));
    mViewer->OnSlotPresetSelected(PresetDataId(), 0, -1);
    EXPECT_EQ(typed(), std::string(32, 'a') + "*");
}

TEST_F(InfoViewerFixture, DeletionAsksWithTheCountAndDeletesWhatItAskedAbout)
{
    Start();
    Edit("Mine", "Lead");
    // The edited preset is "Lead", but three rows are selected, so the question counts the rows.
    Select({"Lead", "Keys A", "Idea"});
    mViewer->DeletePresets(1);
    EXPECT_EQ(mMessage->GetTitleText(), "Delete Presets");
    EXPECT_EQ(mMessage->GetMessageText(), "Are you sure you want to delete 3 presets ?");
    // A refresh while the question is open changes what is shown, not what was asked.
    Select({"Sub Bass", "Lead"});
    // Button 0 confirms. "Sub Bass" is in the new selection and must survive, while "Keys A" and
    // "Idea" are no longer selected and must still go.
    Answer(0);
    for (const char* name : {"Lead", "Keys A", "Idea"})
        EXPECT_FALSE(std::filesystem::exists(mPaths[name])) << name;
    EXPECT_TRUE(std::filesystem::exists(mPaths["Sub Bass"]));
    // Guards the size() - 2 index below, which would wrap around on a shorter list. The list is
    // refiltered first and row 0 loaded after it, so the row loaded belongs to the new list.
    ASSERT_GE(mController->mCalls.size(), 2u);
    EXPECT_EQ(mController->mCalls.back(), "load 0");
    EXPECT_EQ(mController->mCalls[mController->mCalls.size() - 2], "refilter rebuild select");
}

TEST_F(InfoViewerFixture, DeletionOfOneOrNoneOrWhenNotAllowed)
{
    Start();
    Edit("Mine", "Lead");
    Select({});
    mViewer->DeletePresets(1);
    EXPECT_EQ(mMessage->GetMessageText(), "Are you sure you want to delete 1 preset ?");
    // Button 1 is the refusal, so the file has to remain.
    Answer(1);
    EXPECT_TRUE(std::filesystem::exists(mPaths["Lead"])) << "cancelled";

    Edit("Basics", "Sub Bass", true);
    Select({});
    mViewer->DeletePresets(1);
    EXPECT_EQ(mMessage->GetMessageText(), "You are not allowed to delete the selected presets");
    ASSERT_NE(mMessage->GetButton(0), nullptr);
    // A refusal leaves nothing to confirm, so a second button may be absent or merely hidden.
    EXPECT_TRUE(mMessage->GetButton(1) == nullptr || !mMessage->GetButton(1)->isVisible());
    EXPECT_TRUE(std::filesystem::exists(mPaths["Sub Bass"]));

    mViewer->DeletePresets(0);
    mController->SetViewsAttached(false);
    // A marker text: with the views detached, DeletePresets must return without putting a question
    // or a refusal in its place.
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
    playlists->mRows = {header, row};
    playlists->mCurrentRow = 1;
    Edit("Mine", "Lead");
    // Nothing is selected, so the request falls on the playing entry. With three rows selected
    // further down, the rows take precedence although the entry is still current.
    Select({});
    mViewer->DeletePresets(1);
    Answer(0);
    EXPECT_TRUE(std::filesystem::exists(mPaths["Lead"])) << "the playlist entry: no file deleted";
    // Taking an entry out of a playlist neither refilters the browser nor loads another preset.
    EXPECT_TRUE(mController->mCalls.empty());

    // Three browser rows while the entry plays: the three asked about go.
    Select({"Lead", "Keys A", "Idea"});
    mViewer->DeletePresets(1);
    EXPECT_EQ(mMessage->GetMessageText(), "Are you sure you want to delete 3 presets ?");
    Answer(0);
    for (const char* name : {"Lead", "Keys A", "Idea"})
        EXPECT_FALSE(std::filesystem::exists(mPaths[name])) << name;
}

TEST_F(InfoViewerFixture, TheFavouriteOfOnePresetReachesTheEditedPresetAndTheListeners)
{
    Start();
    CountingListener first;
    CountingListener second;
    // Two listeners show that the change is sent to each one, not just to the first.
    mManager.AddListener(&first);
    mManager.AddListener(&second);
    Edit("Mine", "Lead");
    Select({});
    mViewer->SetPresetFavorite(1);
    EXPECT_EQ(Column("favorite", "Lead"), "1");
    EXPECT_TRUE(mManager.GetEditedPreset().mPreset.mId.mFavorite);
    EXPECT_EQ(first.mEditedChanged, 1);
    EXPECT_EQ(second.mEditedChanged, 1);

    Select({"Idea", "Sub Bass"});
    // Cleared by hand, because the single change above left it set. "Lead" is not among the two
    // selected rows, so its flag must stay off and the listeners must not be told again.
    mManager.EditedPreset().mPreset.mId.mFavorite = false;
    mViewer->SetPresetFavorite(1);
    EXPECT_EQ(Column("favorite", "Idea"), "1");
    EXPECT_EQ(Column("favorite", "Sub Bass"), "1");
    EXPECT_FALSE(mManager.GetEditedPreset().mPreset.mId.mFavorite);
    EXPECT_EQ(first.mEditedChanged, 1);
    // The listeners live on this function's stack and the manager outlives them, so they have to
    // be taken off before the test returns.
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
    // With editing closed, SavePreset sends "Save" at once. With editing open, the pending edits
    // have to be written first, and since that fails here no second signal follows.
    mViewer->SetEditing(false);
    mViewer->SavePreset(1);
    EXPECT_EQ(events, std::vector<std::string>{"Save"});
    mViewer->SetEditing(true);
    mViewer->SavePreset(1);
    EXPECT_EQ(events.size(), 1u) << "the edits could not be written";

    // Works as a switch: the first call starts the timer and the second stops it. It is therefore
    // stopped when the 'd' key is tried below, and running afterwards proves that the key started
    // it.
    mViewer->SaveAndLoadNextPreset();
    EXPECT_TRUE(mController->isTimerRunning(JuceKelvoraLib::PresetBrowserController::kPendingEntryTimer));
    mViewer->SaveAndLoadNextPreset();
    EXPECT_FALSE(mController->isTimerRunning(JuceKelvoraLib::PresetBrowserController::kPendingEntryTimer));

    const auto key = [](char c) { return juce::KeyPress(c, juce::ModifierKeys(), static_cast<juce::juce_wchar>(c)); };
    EXPECT_FALSE(mViewer->keyPressed(key('d'))) << "outside sound-design mode";
    // The keys need both this mode and a visible viewer. Then 'z' closes editing, 'q' opens it and
    // 'd' starts the timer with 1000 ms; any other key, such as 'x', is answered with false.
    mManager.mSoundDesign = true;
    mViewer->setVisible(false);
    EXPECT_FALSE(mViewer->keyPressed(key('q'))) << "hidden";
    mViewer->setVisible(true);
    EXPECT_TRUE(mViewer->keyPressed(key('z')));
    EXPECT_FALSE(mViewer->IsEditing());
    EXPECT_FALSE(mViewer->GetCommentEditor()->isEnabled());
    EXPECT_TRUE(mViewer->keyPressed(key('q')));
    EXPECT_TRUE(mViewer->IsEditing());
    EXPECT_TRUE(mViewer->GetCommentEditor()->isEnabled());
    EXPECT_TRUE(mViewer->keyPressed(key('d')));
    EXPECT_TRUE(mController->isTimerRunning(JuceKelvoraLib::PresetBrowserController::kPendingEntryTimer));
    EXPECT_EQ(mController->getTimerInterval(JuceKelvoraLib::PresetBrowserController::kPendingEntryTimer), 1000);
    EXPECT_FALSE(mViewer->keyPressed(key('x')));
}

TEST_F(InfoViewerFixture, ViewsAndSetsShowTheShownCharacteristics)
{
    Start();
    Edit("Mine", "Lead");
    // Only "Lead" has "Warm" and "Analog". The merge keeps a name that just one of the rows
    // carries, so both still show as selected.
    Select({"Lead", "Keys A"});
    EXPECT_EQ(mViewer->GetCharacteristicsView()->GetItemNames(), std::vector<std::string>{"Warm"});
    EXPECT_EQ(mViewer->GetCharacteristicsView()->GetSelectedNames(), std::vector<std::string>{"Warm"});
    const auto& sets = mViewer->GetCharacteristicsSets();
    ASSERT_EQ(sets.size(), 3u);
    // The sets come in the order Styles, Genres, Characteristics, so index 0 is Styles.
    SmartFilledComponent* styles = sets[0].second;
    const std::vector<std::string> styleNames = styles->GetNames();
    ASSERT_FALSE(styleNames.empty());
    EXPECT_TRUE(styles->IsSelected("Warm"));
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
    // None of the written presets has a genre, so the test supplies "Dark" itself, at the front so
    // that the closing " + " item stays last. Selecting it puts the set in the state the view is
    // then asked to follow.
    genreItems.insert(genreItems.begin(), "Dark");
    genres->SetItems(genreItems, 0, false);
    genres->SelectNames({"Dark"}, true);
    std::vector<std::string> events;
    SignalRecorder recorder(events);
    ASSERT_TRUE(recorder.Listen(*mViewer->GetCharacteristicsView(), "SelectedNames"));
    mViewer->AddOrRemoveCharacteristicsView("Dark", 1);
    // The new name is appended to the items, whereas the selected names come back in alphabetical
    // order.
    EXPECT_EQ(mViewer->GetCharacteristicsView()->GetItemNames(), (std::vector<std::string>{"Warm", "Dark"}));
    EXPECT_EQ(mViewer->GetCharacteristicsView()->GetSelectedNames(), (std::vector<std::string>{"Dark", "Warm"}));
    EXPECT_FALSE(events.empty());

    // Now the other way round: the view has already lost "Dark", and the set is told to follow.
    // "Warm" in the Styles set must not be affected.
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
    mViewer->onTextBoxEditingEnded(mViewer->GetNameEditor(), true);
    EXPECT_TRUE(mManager.GetEditedPreset().mModified);
    // The announcement is not made within the call above, so the message loop has to run until it
    // arrives.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !listener.mSelected.empty(); }));
    EXPECT_EQ(listener.mSelected, std::vector<std::string>{"0 -1"});
    mManager.RemoveListener(&listener);

    mViewer->onTextBoxEditingEnded(mViewer->GetNameEditor(), false);
    EXPECT_EQ(mView.mFocusGiven, 0) << "the focus is elsewhere";
}
} // namespace
