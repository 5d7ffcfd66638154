/*
 * Builds a PresetInfoViewer with its child widgets under one root, on top of the controller and
 * database that SaveDialogFixture provides. Attach connects the scripted view and refilters, so
 * that the model has its entries; BuildViewer then creates the widgets, and Start does both in
 * that order. A test sets the edited preset with Edit or puts row numbers into the view, and the
 * viewer takes them over when UpdateInfo runs. Row numbers are indexes into the model's entries,
 * so they should be looked up again after a refilter.
 */
#pragma once

// The preset info viewer over real SQLite: user banks "Mine" ("Lead", "Keys A") and "Drafts"
// ("Idea"), factory bank "Basics" ("Sub Bass"); a browser view whose selected rows the test
// scripts, a real message popup, and the viewer's children built as the layout builds them.

#include "../../DeclarativeUI/MessagePopupFixture.h"
#include "SaveDialogTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"

#include <filesystem>
#include <map>
#include <set>

namespace InfoTest
{
using namespace SaveTest;
using JuceKelvoraLib::IBrowserView;
using JuceKelvoraLib::IFilterPanel;
using JuceKelvoraLib::PresetInfoViewer;
using JuceKelvoraLib::SimpleFilledComponent;
using JuceKelvoraLib::SmartFilledComponent;

// Reports the rows that a test puts into mRows and counts requests for the focus instead of moving
// it. It finds no filter panel, whatever the name.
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

// Counts the notices about the edited preset and keeps slot selections as text, so slot 1 with
// single 0 is stored as "1 0".
class CountingListener : public JuceKelvoraLib::IPresetManager::IListener
{
public:
    void OnEditedPresetChanged() override { ++mEditedChanged; }
    void OnSlotPresetSelected(const PresetDataId&, int32_t slot, int32_t single) override
    {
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
        // "Idea" is written with the fields of "Lead", so the two agree in type, subtype,
        // characteristics and tags, and differ in name and bank.
        mPaths["Idea"] = WritePreset("Drafts", "Idea", lead);
        SPresetFields factory;
        factory.mFactory = true;
        mPaths["Sub Bass"] = WritePreset("Basics", "Sub Bass", factory);
    }

    void TearDown() override
    {
        // The widgets go first, while the controller and the manager they were built on still
        // exist.
        mRoot.reset();
        mController.reset();
        SaveDialogFixture::TearDown();
    }

    static SmartFilledComponent* List(const std::string& name)
    {
        // The list is returned without an owner; BuildViewer hands it straight to Add.
        auto* list = new SmartFilledComponent(name, SimpleFilledComponent::SFilledComponentData{});
        list->setBounds(0, 0, 200, 40);
        return list;
    }

    // The viewer with its children; a name in leaveOut is not built.
    void BuildViewer(const std::set<std::string>& leaveOut = {})
    {
        const auto wanted = [&](const std::string& name) { return leaveOut.count(name) == 0; };
        // Replaces the tree of an earlier build, so widget pointers taken from that tree must not
        // be used afterwards.
        mRoot = std::make_unique<Root>();
        mRoot->setBounds(0, 0, 900, 540);
        if (wanted("MessagePopup"))
        {
            mMessage = MessagePopupFixture::AddMessagePopup(*mRoot, {250, 170, 400, 200});
        }
        // These lists are children of the root and not of the viewer, which is given the root in
        // the last step below.
        for (const char* name :
             {"Characteristics Set Styles", "Characteristics Set Genres", "Characteristics Set Characteristics"})
            if (wanted(name))
                Add(*mRoot, List(name));
        mViewer = Add(*mRoot, new PresetInfoViewer("Preset Info", mManager));
        mViewer->setBounds(600, 0, 240, 500);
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
        // The combo boxes finish their loading before the viewer does, so it meets them ready for
        // use. One that was left out may be null and is skipped.
        for (BrowserCombobox* combo : {mPacks, mTypes})
            if (combo != nullptr)
                combo->UpdateAfterChildrenLoading();
        mViewer->UpdateAfterChildrenLoading();
        // This comes last because the viewer is handed the whole tree, which must be complete by
        // then.
        mViewer->InitAfterAllGUILoaded(mRoot.get());
    }

    void Attach()
    {
        // The view has to be set before the refilter, which runs as if a browser were open.
        mController->setBrowserComponent(&mView);
        mController->SetViewsAttached(true);
        mController->Refilter(true, false);
        // Drops the calls logged by the set-up, so a test sees just those it causes itself.
        mController->mCalls.clear();
    }
    void Start(const std::set<std::string>& leaveOut = {})
    {
        Attach();
        BuildViewer(leaveOut);
    }
    // Compares the name alone, so for a name found in two banks it gives the first entry. A
    // missing name records a failure and returns -1, which is no valid row.
    int32_t RowOf(const std::string& name) const
    {
        const auto& entries = mController->GetModel().mEntries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].id.mName == name)
                return static_cast<int32_t>(i);
        ADD_FAILURE() << name << " has no row";
        return -1;
    }
    // An empty list clears the selection, and the viewer then shows the edited preset.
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
        // Starts from a blank id, so nothing set by an earlier call or test step remains. Type and
        // subtype are the same for whatever name is given and can differ from the stored row:
        // "Keys A" is stored as "Keys" and "Piano". The reference leads to the manager's own
        // record, so a caller can go on to change it.
        id = PresetDataId();
        id.mPack = pack;
        id.mName = name;
        id.mFactory = factory;
        id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        id.mType = "Lead";
        id.mSubtype = "Mono Lead";
        return id;
    }
    std::string Column(const std::string& column, const std::string& name)
    {
        std::string value;
        // The column becomes part of the statement because a placeholder can stand for a value but
        // not for a column name.
        mController->GetModel().mDatabase.ExecuteText("SELECT " + column + " FROM Preset_Id WHERE name = ?", &value,
                                                      {name});
        return value;
    }
    JuceKelvoraLib::PlaylistController* Playlists()
    {
        // The playlist controller is made on first use; later calls return the same one, with its
        // playlists.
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
} // namespace InfoTest
