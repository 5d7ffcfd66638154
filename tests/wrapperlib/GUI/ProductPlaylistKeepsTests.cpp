// The product's playlists lose nothing a user put in them: a save after the loaded entry went
// writes no other entry and marks none; a project's playlists stay apart across a restart and
// a project's load; renaming an entry never overwrites or removes a file; a second drag adds
// its own preset, never the one an earlier drag held over a project; and a full playlist says
// why it takes nothing, from the preset menu, from a drop and from a drop on its project's row.

#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "tests/support/RecordingMenuPresenter.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include <boost/any.hpp>
#include <boost/signals2.hpp>

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::PlaylistComponent;
using JuceKelvoraLib::PlaylistController;
using JuceKelvoraLib::PresetData;

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string("<missing>");
}

// The factory presets the bundle ships, in a steady order.
std::vector<std::string> ShippedPresetFiles()
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(VEXO_RESOURCES_DIR) / "presets"))
        if (entry.is_regular_file() && entry.path().extension() != ".xml")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

class ProductPlaylistKeepsTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        WaitForTheStart();
    }

    // The library scanned and the playlists imported, as a user finds them.
    void WaitForTheStart()
    {
        ASSERT_TRUE(TestWaits::PumpUntil([&] {
            return !Browser().UpdateTask().IsWaitingForUpdate() && !Browser().UpdateTask().HasUpdateTask() &&
                   Browser().GetPlaylistControllerObject() != nullptr &&
                   Browser().GetPlaylistControllerObject()->GetImportCount() > 0;
        })) << LoggedText();
        mShipped = ShippedPresetFiles();
        ASSERT_GE(mShipped.size(), 4u);
    }

    // The session ends and the next one opens the editor on the same home.
    void Restart()
    {
        ASSERT_NO_FATAL_FAILURE(ClosePlugIn());
        ASSERT_NO_FATAL_FAILURE(StartPlugIn());
        ASSERT_NO_FATAL_FAILURE(OpenView());
        WaitForTheStart();
    }

    PlaylistController& Playlists() { return *Browser().GetPlaylistControllerObject(); }
    JuceKelvoraLib::ProjectController& Projects() { return Browser().GetProjectController(); }
    PlaylistComponent& View()
    {
        auto* column = dynamic_cast<JuceKelvoraLib::ZoomableComponent*>(Find("Playlists Zoomable"));
        auto* view = column != nullptr ? dynamic_cast<PlaylistComponent*>(column->GetAttachedComponent()) : nullptr;
        EXPECT_NE(view, nullptr);
        return *view;
    }
    JuceKelvoraLib::BrowserToolbarPreset& Toolbar()
    {
        auto* toolbar = dynamic_cast<JuceKelvoraLib::BrowserToolbarPreset*>(Find("PresetToolbar"));
        EXPECT_NE(toolbar, nullptr);
        return *toolbar;
    }
    JuceKelvoraLib::MessagePopup& Popup()
    {
        JuceKelvoraLib::MessagePopup* popup = View().GetMessagePopup();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    JuceKelvoraLib::PresetBrowserResultList& ResultList()
    {
        auto* box = dynamic_cast<JuceKelvoraLib::ZoomableComponent*>(Find("PRL Viewport"));
        auto* list = box != nullptr ? dynamic_cast<JuceKelvoraLib::PresetBrowserResultList*>(box->GetAttachedComponent())
                                    : nullptr;
        EXPECT_NE(list, nullptr);
        return *list;
    }

    // Playlists made anew, each holding copies of the shipped presets named by index.
    void MakePlaylists(const std::vector<std::pair<std::string, std::vector<size_t>>>& playlists)
    {
        Playlists().DeleteAllPlaylists();
        for (const auto& [name, presets] : playlists)
        {
            ASSERT_TRUE(Playlists().CreatePlaylist(name, -1, false)) << name;
            std::vector<std::string> files;
            for (size_t index : presets)
                files.push_back(mShipped.at(index));
            const int32_t index = Playlists().GetPlaylistCount() - 1;
            Playlists().DropInConcert(files, index, -1);
            ASSERT_EQ(Playlists().GetPlaylist(index).mPresets.size(), presets.size()) << name;
        }
    }

    // One playlist of that name holding as many entries as a playlist can.
    void MakeFullPlaylist(const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(MakePlaylists({{name, {}}}));
        std::vector<std::string> files;
        for (int i = 0; i < PlaylistController::kMaxPresetsPerPlaylist; ++i)
            files.push_back(mShipped.at(static_cast<size_t>(i) % mShipped.size()));
        Playlists().DropInConcert(files, 0, -1);
        ASSERT_EQ(Playlists().GetPlaylist(0).mPresets.size(), 128u);
    }

    // Every entry's file and its bytes.
    std::map<std::string, std::string> EntryFiles()
    {
        std::map<std::string, std::string> files;
        for (const JuceKelvoraLib::SPlaylist& playlist : Playlists().mPlaylists)
            for (const JuceKelvoraLib::SPlaylistPreset& preset : playlist.mPresets)
                files[preset.mFilePath] = FileBytes(preset.mFilePath);
        return files;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const JuceKelvoraLib::SPlaylist& playlist : Playlists().mPlaylists)
        {
            names.push_back(playlist.mName + ":");
            for (const JuceKelvoraLib::SPlaylistPreset& preset : playlist.mPresets)
                names.back() += " " + preset.mName;
        }
        return names;
    }
    // The view's header rows, as the column shows them.
    std::vector<std::string> ShownHeaders()
    {
        std::vector<std::string> headers;
        for (int row = 0; row < View().GetItemCount(); ++row)
            if (View().IsHeaderItem(row))
                headers.push_back(View().GetItem(row)->GetText());
        return headers;
    }
    // The preset rows the view marks as the loaded one.
    std::vector<int> MarkedRows()
    {
        std::vector<int> marked;
        EXPECT_NE(View().GetActiveTextColour(), View().GetItemTextColour());
        for (int row = 0; row < View().GetItemCount(); ++row)
            if (!View().IsHeaderItem(row) && View().GetItem(row)->GetEnabledTextColour() == View().GetActiveTextColour())
                marked.push_back(row);
        return marked;
    }

    // A click on the row loads its entry.
    void Load(int row)
    {
        View().OnItemActivated(row);
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
        ASSERT_EQ(Playlists().mCurrentRow, row);
        ASSERT_EQ(MarkedRows(), std::vector<int>{row});
    }
    // The row selected, Delete, and the popup's "Ok".
    void DeleteRow(int row)
    {
        View().SetSelectedRow(row);
        View().DeleteCurrentSelection();
        ASSERT_TRUE(Popup().isVisible());
        ASSERT_NE(Popup().GetButton(0), nullptr);
        Click(*Popup().GetButton(0));
        ASSERT_TRUE(TestWaits::PumpQueued());
    }
    void TurnCutoff()
    {
        const uint32_t cutoff = IdOf("Cutoff");
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, cutoff,
                                   WrapperLib::ParamValue(mController->GetParamValue(cutoff) > 0.5f ? 0.2f : 0.8f));
        ASSERT_TRUE(TestWaits::PumpQueued());
    }

    // A preset file of this instrument at path, named name, told apart by its comment.
    void WritePresetAt(const std::string& path, const std::string& name, const std::string& comment)
    {
        PresetData preset;
        ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(mShipped.at(0), preset, true, false, true));
        preset.mId.mName = name;
        preset.mId.mFactory = false;
        preset.mId.mPack = "User";
        preset.mId.mComment = comment;
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(JuceKelvoraLib::WritePresetFile(path, preset)) << path;
    }

    // The list's row pressed and moved past the drag distance: its drag starts; the release
    // that ends it.
    juce::MouseEvent DragRow(int row, int dragged = 1)
    {
        JuceKelvoraLib::PresetBrowserResultList& list = ResultList();
        const juce::Point<float> down(20.0f, static_cast<float>(list.GetRowY(row) + list.GetRowHeight() / 2));
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::MouseEvent press(juce::Desktop::getInstance().getMainMouseSource(), down,
                                     juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, &list, &list, now, down, now, 1, false);
        const juce::MouseEvent moved(juce::Desktop::getInstance().getMainMouseSource(), down.translated(12.0f, 2.0f),
                                       juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                                       0.0f, 0.0f, &list, &list, now, down, now, 1, true);
        list.mouseDown(press);
        list.mouseDrag(moved);
        EXPECT_EQ(list.GetDraggedPresetCount(), dragged) << "the drag started";
        return moved;
    }
    // The list's drag dropped on the playlist view's row.
    void DropOnPlaylistRow(int row)
    {
        JuceKelvoraLib::EditableButton* item = View().GetItem(row);
        ASSERT_NE(item, nullptr);
        View().itemDropped({juce::var("ROW_PRESET_DRAG"), &ResultList(), item->getBounds().getCentre()});
    }

    std::vector<std::string> mShipped;
};

// The loaded entry goes (removed, its playlist deleted, or a new project): the save that
// follows writes no entry's file and the view marks none; another entry took its old row.
TEST_F(ProductPlaylistKeepsTest, ASaveAfterTheLoadedEntryWentWritesNoEntryAndMarksNone)
{
    for (const std::string road : {"entry removed", "playlist deleted", "new project"})
    {
        SCOPED_TRACE(road);
        MakePlaylists({{"First", {0, 1}}, {"Second", {2}}});
        // Rows: 0 First, 1 and 2 its entries, 3 Second, 4 its entry.
        Load(1);
        TurnCutoff();
        if (road == "entry removed")
            DeleteRow(1);
        else if (road == "playlist deleted")
            DeleteRow(0);
        else
        {
            ASSERT_TRUE(Projects().CreateNewProject("Fresh Start", true, true));
            ASSERT_TRUE(TestWaits::PumpQueued());
            ASSERT_EQ(Playlists().GetPlaylistCount(), 1);
            Playlists().DropInConcert({mShipped.at(3)}, 0, -1);
            ASSERT_EQ(Playlists().GetPlaylist(0).mPresets.size(), 1u);
        }
        const std::map<std::string, std::string> before = EntryFiles();
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(Playlists().mCurrentRow, -1);
        EXPECT_TRUE(MarkedRows().empty());

        Toolbar().SavePreset(false, 0);
        ASSERT_TRUE(TestWaits::PumpQueued());
        EXPECT_EQ(EntryFiles(), before) << "no entry's file written";
        EXPECT_EQ(Playlists().mCurrentRow, -1);
        EXPECT_TRUE(MarkedRows().empty());
        Toolbar().PopupSaveClosed();
        if (Popup().isVisible())
            Popup().CloseComponent(std::string());
    }
}

// The loaded entry goes, then the user's Save As names a preset of their own: the sound is
// that preset now (the toolbar names it, the list shows it), as after any Save As; no entry is
// written or marked, and the preset is there after a restart.
TEST_F(ProductPlaylistKeepsTest, ASaveAsAfterTheLoadedEntryWentLoadsTheSavedPreset)
{
    const std::string road[] = {"entry removed", "playlist deleted", "new project"};
    for (size_t i = 0; i < std::size(road); ++i)
    {
        SCOPED_TRACE(road[i]);
        const std::string name = "Kept Sound " + std::to_string(i);
        MakePlaylists({{"First", {0, 1}}, {"Second", {2}}});
        // Rows: 0 First, 1 and 2 its entries, 3 Second, 4 its entry.
        Load(1);
        TurnCutoff();
        if (i == 0)
            DeleteRow(1);
        else if (i == 1)
            DeleteRow(0);
        else
        {
            ASSERT_TRUE(Projects().CreateNewProject("Fresh Start " + std::to_string(i), true, true));
            ASSERT_TRUE(TestWaits::PumpQueued());
        }
        const std::map<std::string, std::string> before = EntryFiles();
        const float cutoff = static_cast<float>(mController->GetParamValue(IdOf("Cutoff")));

        // Save finds no entry: the save popup opens, and its OK hands over the name typed.
        Toolbar().SavePreset(false, 0);
        ASSERT_TRUE(TestWaits::PumpQueued());
        const auto edited = [&]() -> const JuceKelvoraLib::PresetDataId& {
            return mController->GetPresetManager()->GetEditedPreset().mPreset.mId;
        };
        JuceKelvoraLib::PresetDataId id = edited();
        id.mName = name;
        id.mPack = "Mine";
        id.mFactory = false;
        id.mPlaylistPreset = 0;
        Toolbar().PopupSaveOk(id);
        Toolbar().PopupSaveClosed();
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask(); }));
        ASSERT_TRUE(TestWaits::PumpQueued());

        ASSERT_NE(Toolbar().GetPresetButton(), nullptr);
        EXPECT_EQ(Toolbar().GetPresetButton()->GetText(), name);
        EXPECT_EQ(edited().mName, name);
        EXPECT_EQ(edited().mPack, "Mine");
        EXPECT_EQ(edited().mPlaylistPreset, 0) << "no entry's copy";
        EXPECT_EQ(EntryFiles(), before) << "no entry's file written";
        EXPECT_EQ(Playlists().mCurrentRow, -1);
        EXPECT_TRUE(MarkedRows().empty());
        const std::string file = mController->GetPresetManager()->GetRootFolder() + "/Vexo V/User/Mine/" + name;
        const auto saved = [&] {
            PresetData data;
            ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(file, data, true, false, true)) << file;
            EXPECT_NEAR(data.mValues["Cutoff"], cutoff, 1e-4f);
            const JuceKelvoraLib::ResultEntries& entries = Browser().GetModel().mEntries;
            bool listed = false;
            for (size_t row = 0; row < entries.size(); ++row)
                listed = listed || (entries.Entry(row).id.mName == name && entries.Entry(row).id.mPack == "Mine");
            EXPECT_TRUE(listed) << "the list shows " << name;
        };
        saved();
        if (i + 1 == std::size(road))
        {
            Restart();
            if (HasFatalFailure())
                return;
            saved();
        }
    }
}

// Three playlists of a project: after a restart, and after another project's load and back,
// the view shows three and the playlist file holds three, each with its own entries.
TEST_F(ProductPlaylistKeepsTest, AProjectsPlaylistsStayApartAcrossARestartAndAProjectLoad)
{
    MakePlaylists({{"Opening", {0}}, {"Middle", {1, 2}}, {"Encore", {3}}});
    ASSERT_TRUE(Projects().SaveProjectAs("Gig"));
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 3u);
    const std::vector<std::string> headers{"Opening", "Middle", "Encore"};
    const auto expectThree = [&](const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Names(), names);
        EXPECT_EQ(ShownHeaders().size(), 3u);
        const std::string file = FileBytes(Playlists().GetFilePath());
        for (const std::string& name : headers)
        {
            EXPECT_NE(file.find("name=\"" + name + "\""), std::string::npos) << name;
            EXPECT_TRUE(fs::is_directory(Playlists().GetFolder() + "/" + name)) << name;
        }
    };
    expectThree("saved");

    Restart();
    if (HasFatalFailure())
        return;
    expectThree("after a restart");

    ASSERT_TRUE(Projects().CreateNewProject("Rehearsal", true, true));
    ASSERT_TRUE(Projects().SaveProject());
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(Playlists().GetPlaylistCount(), 1);
    ASSERT_TRUE(Projects().LoadProject("Gig", true, true, false));
    ASSERT_TRUE(TestWaits::PumpQueued());
    expectThree("after another project and back");
}

// Copies of a loaded concert share a folder. An entry renamed to the other's file name is
// refused with a popup; one renamed to its own file's name keeps that file. Every file keeps
// its bytes, after the rename and after a restart.
TEST_F(ProductPlaylistKeepsTest, RenamingAnEntryNeverOverwritesOrRemovesAFile)
{
    Playlists().DeleteAllPlaylists();
    const std::string folder = Playlists().GetFolder() + "/Hand Made";
    const std::string warm = folder + "/0123456789/User/User/Warm";
    const std::string bass = folder + "/0123456789/User/User/Bass";
    WritePresetAt(warm, "Warm", "the warm one");
    WritePresetAt(bass, "Bass", "the bass one");
    std::ofstream(Playlists().GetFilePath())
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n\t<playlist name=\"Hand Made\" notes=\"\">\n"
           "\t\t<preset name=\"Lead\" path=\"0123456789/User/User/Warm\"/>\n"
           "\t\t<preset name=\"Bass\" path=\"0123456789/User/User/Bass\"/>\n\t</playlist>\n</rootnode>\n";
    Playlists().InitFromFile();
    // The library names the first entry apart from its file, as an earlier edit may have left it.
    ASSERT_EQ(Playlists().GetDatabase().executeValues("UPDATE Preset_Id SET name = ? WHERE file_path = ?",
                                                      {std::string("Lead"), warm}, nullptr, nullptr),
              0);
    Playlists().LoadPlaylists();
    ASSERT_EQ(Names(), std::vector<std::string>{"Hand Made: Lead Bass"});
    const std::map<std::string, std::string> files{{bass, FileBytes(bass)}, {warm, FileBytes(warm)}};

    // The second entry to the first one's file name: refused, said in a popup.
    View().PresetButtonTextValidated(0, 1, "Warm");
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Popup().isVisible(); }));
    EXPECT_NE(Popup().GetMessageText().find("\"Warm\""), std::string::npos) << Popup().GetMessageText();
    Popup().CloseComponent(std::string());
    EXPECT_EQ(Names(), std::vector<std::string>{"Hand Made: Lead Bass"});
    EXPECT_EQ(EntryFiles(), files);

    // The first entry to its own file's name: the entry follows, the file stays as it is.
    View().PresetButtonTextValidated(0, 0, "Warm");
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Names() == std::vector<std::string>{"Hand Made: Warm Bass"}; }));
    Playlists().WaitForRenameTask();
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_EQ(EntryFiles(), files);

    Restart();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Names(), std::vector<std::string>{"Hand Made: Warm Bass"});
    EXPECT_EQ(EntryFiles(), files);
}

// A drag held over a project row caches its presets and ends nowhere; the next drag, of
// another row onto a playlist, adds that row's preset.
TEST_F(ProductPlaylistKeepsTest, ASecondDragAddsItsOwnPresetNotTheOneHeldOverAProject)
{
    MakePlaylists({{"Set", {}}});
    ASSERT_TRUE(Projects().SaveProjectAs("Gig"));
    JuceKelvoraLib::PresetBrowserResultList& list = ResultList();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return list.GetRowCount() >= 2; }));
    auto* projects = dynamic_cast<JuceKelvoraLib::ProjectList*>(Find("Project List"));
    ASSERT_NE(projects, nullptr);
    projects->RefreshList();
    ASSERT_NE(projects->GetProjectRow(0), nullptr);

    const std::string first = list.GetRowText(0, 0);
    const std::string second = list.GetRowText(1, 0);
    ASSERT_NE(first, second);

    // The first drag held still over the project's row: its presets are cached, the drop
    // goes nowhere.
    const juce::MouseEvent released = DragRow(0);
    juce::Component* row = projects->GetProjectRow(0);
    const juce::DragAndDropTarget::SourceDetails over(juce::var("ROW_PRESET_DRAG"), &list, row->getBounds().getCentre());
    projects->itemDragMove(over);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return list.mCacheFilled; })) << "the hold did not cache the presets";
    projects->itemDragExit(over);
    list.mouseUp(released);
    ASSERT_TRUE(TestWaits::PumpQueued());

    // The second drag, of the other row, dropped on the playlist's header.
    Playlists().LoadPlaylists();
    ASSERT_TRUE(TestWaits::PumpQueued());
    const juce::MouseEvent secondRelease = DragRow(1);
    DropOnPlaylistRow(0);
    if (Popup().isVisible())
        Popup().CloseComponent(std::string());
    list.mouseUp(secondRelease);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(Names(), std::vector<std::string>{"Set: " + second});
}

// A playlist of 128 entries takes no more: the preset menu's "Add Preset To Playlist" and a
// drop from the list both leave 128 rows and a popup that names the limit.
TEST_F(ProductPlaylistKeepsTest, AFullPlaylistTakesNothingAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(MakeFullPlaylist("Full"));
    ASSERT_TRUE(Projects().SaveProjectAs("Gig"));

    // The preset menu: nothing added, nothing announced.
    auto menus = std::make_shared<MenuTest::RecordingPresenter>();
    Toolbar().SetMenuPresenter(menus);
    int announced = 0;
    JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Toolbar().GetSignal("PresetAddedToPlaylist", entry));
    const boost::signals2::scoped_connection listening =
        boost::any_cast<JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_void>*>(
            entry.object)
            ->connect([&] { ++announced; });
    Toolbar().ShowPresetInfoMenu();
    menus->Choose(6);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(Playlists().GetPlaylist(0).mPresets.size(), 128u);
    EXPECT_EQ(View().GetItemCount(), 129);
    EXPECT_EQ(announced, 0);
    JuceKelvoraLib::MessagePopup* popup = Toolbar().GetMessagePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_NE(popup->GetMessageText().find("128"), std::string::npos) << popup->GetMessageText();
    popup->CloseComponent(std::string());

    // A drop from the list onto the playlist.
    JuceKelvoraLib::PresetBrowserResultList& list = ResultList();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return list.GetRowCount() >= 1; }));
    const juce::MouseEvent released = DragRow(0);
    DropOnPlaylistRow(0);
    list.mouseUp(released);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(Playlists().GetPlaylist(0).mPresets.size(), 128u);
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_NE(Popup().GetMessageText().find("128"), std::string::npos) << Popup().GetMessageText();
}

// Two presets dropped on the row of a project whose playlist is full, the current project or
// another one (added once its load ends): the popup names the limit, and the playlist's
// entries, their files and their rows stay as they were, also after a restart.
TEST_F(ProductPlaylistKeepsTest, ADropOnTheRowOfAProjectWithAFullPlaylistTakesNothingAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(MakeFullPlaylist("Full"));
    ASSERT_TRUE(Projects().SaveProjectAs("Gig"));
    const std::vector<std::string> names = Names();
    const std::map<std::string, std::string> files = EntryFiles();
    const auto unchanged = [&](const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Projects().GetCurrentProjectName(), "Gig");
        EXPECT_EQ(Names(), names);
        EXPECT_EQ(EntryFiles(), files);
        EXPECT_EQ(Browser().GetModel().mDatabase.ExecuteCount(
                      "SELECT COUNT(*) FROM Preset_Playlists p INNER JOIN Playlists l ON l.key_id = p.playlist_key "
                      "WHERE l.name = 'Full'"),
                  128u);
        EXPECT_EQ(View().GetItemCount(), 129);
    };
    const auto dropTwoOn = [&](const std::string& project) {
        auto* projects = dynamic_cast<JuceKelvoraLib::ProjectList*>(Find("Project List"));
        ASSERT_NE(projects, nullptr);
        projects->RefreshList();
        juce::Component* row = nullptr;
        for (size_t i = 0; projects->GetProjectRow(i) != nullptr; ++i)
            if (projects->GetProjectRow(i)->GetProjectName() == project)
                row = projects->GetProjectRow(i);
        ASSERT_NE(row, nullptr) << project;
        JuceKelvoraLib::PresetBrowserResultList& list = ResultList();
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return list.GetRowCount() >= 2; }));
        list.SetSelectedRows({0, 1}, false);
        const juce::MouseEvent released = DragRow(0, 2);
        const juce::DragAndDropTarget::SourceDetails over(juce::var("ROW_PRESET_DRAG"), &list,
                                                         row->getBounds().getCentre());
        projects->itemDragMove(over);
        projects->itemDropped(over);
        list.mouseUp(released);
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return Popup().isVisible() && Projects().GetCurrentProjectName() == project; }))
            << Projects().GetCurrentProjectName();
        EXPECT_EQ(Popup().GetMessageText(), "The Song \"Full\" is full: a Song holds at most 128 presets.");
        Popup().CloseComponent(std::string());
    };

    ASSERT_NO_FATAL_FAILURE(dropTwoOn("Gig"));
    unchanged("dropped on the current project");

    ASSERT_TRUE(Projects().CreateNewProject("Rehearsal", true, true));
    ASSERT_TRUE(Projects().SaveProject());
    ASSERT_TRUE(TestWaits::PumpQueued());
    ASSERT_NO_FATAL_FAILURE(dropTwoOn("Gig"));
    unchanged("dropped on another project, which loaded");

    Restart();
    if (HasFatalFailure())
        return;
    unchanged("after a restart");
}
} // namespace
#endif
