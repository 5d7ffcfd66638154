// The preset library loses nothing of what the user gave it, on the product's editor: a
// shipped preset's heart outlives a new database, a heart lands on the clicked one of two rows
// of the same name, an info edit or a deletion the library cannot commit, or a deletion from a
// read-only folder, leaves the file, the row and the list as they were and says so in a popup,
// a move to a bank named like a factory bank takes the row along with the file, presets
// behind links load with Next, join a playlist by a drag and take the saves made in their bank,
// a damaged shipped preset comes back whole, a preset that does not read keeps its row, and a
// read-only presets folder is listed and says why a change is not stored.
// Files, rows and list are checked after each and after a restart.

#include "ProductLibraryFixture.h"
#include "UnremovableFolder.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetInfoFile.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowser.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using namespace ProductLibrary;

TEST_F(ProductLibraryKeepsTest, AShippedPresetsHeartOutlivesANewDatabase)
{
    const int row = RowOf("Basics", "Sub Bass");
    ASSERT_GE(row, 0);
    ASSERT_FALSE(Heart(row));
    ClickHeart(row);
    EXPECT_EQ(RowText("SELECT favorite FROM Preset_Id WHERE name = 'Sub Bass'", {}), "1");
    // The shipped file stays as shipped; the flag is in its side file.
    EXPECT_TRUE(fs::is_regular_file(JuceKelvoraLib::GetFactoryModifiedInfoPath(fs::canonical(Shipped("Basics", "Sub Bass")))));

    const std::string database = Browser().GetModel().mDatabasePath;
    ASSERT_NO_FATAL_FAILURE(Restart([&] {
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(database + suffix);
    }));
    EXPECT_TRUE(Heart(RowOf("Basics", "Sub Bass"))) << "the heart after the library was made anew";
    EXPECT_EQ(RowText("SELECT favorite FROM Preset_Id WHERE name = 'Sub Bass'", {}), "1");
}

TEST_F(ProductLibraryKeepsTest, TheHeartLandsOnTheClickedOneOfTwoRowsOfTheSameName)
{
    const std::string mine = WriteUserPreset("Mine", "Warm");
    const std::string drafts = WriteUserPreset("Drafts", "Warm");
    ASSERT_NO_FATAL_FAILURE(Restart());
    // Shuffled, the list is not read again after a heart's click.
    auto* view = dynamic_cast<JuceKelvoraLib::PresetBrowser*>(Find("Preset Browser"));
    ASSERT_NE(view, nullptr);
    view->SetRandomPresetMode(1);
    const int a = RowOf("Mine", "Warm");
    const int b = RowOf("Drafts", "Warm");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // The later of the two in the list: the first of the name is the one a name finds.
    const int clicked = std::max(a, b);
    const int other = std::min(a, b);
    const std::string clickedBank = clicked == a ? "Mine" : "Drafts";
    const std::string otherBank = clicked == a ? "Drafts" : "Mine";
    ClickHeart(clicked);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_TRUE(Heart(clicked));
    EXPECT_FALSE(Heart(other)) << "the other " << otherBank << "/Warm";

    const auto fileFavourite = [](const std::string& path) {
        PresetData preset;
        EXPECT_TRUE(JuceKelvoraLib::ReadPresetFile(path, preset, true, false, true)) << path;
        return preset.mId.mFavorite;
    };
    const std::string clickedFile = clicked == a ? mine : drafts;
    const std::string otherFile = clicked == a ? drafts : mine;
    EXPECT_TRUE(fileFavourite(clickedFile));
    EXPECT_FALSE(fileFavourite(otherFile));
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_TRUE(Heart(RowOf(clickedBank, "Warm")));
    EXPECT_FALSE(Heart(RowOf(otherBank, "Warm")));
}

TEST_F(ProductLibraryKeepsTest, ARenameTheLibraryCannotStoreLeavesFileRowAndListAndSaysSo)
{
    const std::string lead = WriteUserPreset("Mine", "Lead");
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(LoadRow("Mine", "Lead"));
    const std::string bytes = CoreTest::ReadFile(lead);
    const std::string row = StoredRow("Lead");
    ASSERT_FALSE(row.empty());
    // Another instance writes: the write lock is its own until it commits.
    Db().SetBusyTimeout(20);
    {
        JuceKelvoraLib::SDatabaseOptions options;
        options.mCheckIntegrity = false;
        Database other(Browser().GetModel().mDatabasePath, options);
        Database::Transaction held(other);
        ASSERT_TRUE(held.IsOpen());
        ASSERT_NO_FATAL_FAILURE(TypeIntoInfo("Preset Name Editor", "Lead Renamed"));
        EXPECT_TRUE(PopupSays("The preset \"Lead\" could not be changed")) << Popup().GetMessageText();
    }
    Db().SetBusyTimeout(1000);
    const auto unchanged = [&] {
        EXPECT_EQ(CoreTest::ReadFile(lead), bytes);
        EXPECT_FALSE(fs::exists(UserFile("Mine", "Lead Renamed")));
        EXPECT_EQ(StoredRow("Lead"), row);
        EXPECT_EQ(StoredRow("Lead Renamed"), "");
        EXPECT_GE(RowOf("Mine", "Lead"), 0);
        EXPECT_LT(RowOf("Mine", "Lead Renamed"), 0);
    };
    unchanged();
    ASSERT_NO_FATAL_FAILURE(Restart());
    unchanged();
    ASSERT_NO_FATAL_FAILURE(LoadRow("Mine", "Lead"));
}

TEST_F(ProductLibraryKeepsTest, AMoveToABankNamedLikeAFactoryBankTakesTheRowWithTheFile)
{
    const std::vector<std::string> banks = {"Textures", "Basics", "Stage"};
    for (const std::string& bank : banks)
        WriteUserPreset("Mine", "Mine " + bank);
    ASSERT_NO_FATAL_FAILURE(Restart());
    const auto moved = [&](const std::string& bank) {
        SCOPED_TRACE(bank);
        const std::string name = "Mine " + bank;
        EXPECT_FALSE(fs::exists(UserFile("Mine", name)));
        EXPECT_TRUE(fs::exists(UserFile(bank, name)));
        EXPECT_EQ(StoredRow(name), bank + "|0|" + fs::canonical(UserFile(bank, name)).string());
        const int row = RowOf(bank, name);
        ASSERT_GE(row, 0) << "listed in the user's bank";
        EXPECT_FALSE(Browser().GetModel().mEntries.Entry(static_cast<size_t>(row)).id.mFactory);
        // The shipped bank keeps its presets.
        EXPECT_EQ(RowText("SELECT COUNT(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE p.name = ? "
                          "AND p.factory = 1",
                          {bank}),
                  std::to_string(std::distance(fs::directory_iterator(Shipped(bank, "")), fs::directory_iterator())));
    };
    for (const std::string& bank : banks)
    {
        ASSERT_NO_FATAL_FAILURE(LoadRow("Mine", "Mine " + bank));
        ASSERT_NO_FATAL_FAILURE(TypeIntoInfo("Preset Pack Selector text", bank));
        moved(bank);
    }
    ASSERT_NO_FATAL_FAILURE(Restart());
    for (const std::string& bank : banks)
    {
        moved(bank);
        ASSERT_NO_FATAL_FAILURE(LoadRow(bank, "Mine " + bank));
    }
}

TEST_F(ProductLibraryKeepsTest, ADeletionWhoseCommitFailsKeepsFileAndRowAndSaysSo)
{
    const std::string lead = WriteUserPreset("Mine", "Lead");
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(AskToDelete("Mine", "Lead"));
    const std::string row = StoredRow("Lead");
    {
        FailingNextCommit failing(Db());
        ASSERT_TRUE(failing.IsSet());
        Click(*Find("MessagePopup Buttons 1"));
        ASSERT_TRUE(TestWaits::PumpQueued());
        EXPECT_TRUE(failing.HasFired());
    }
    EXPECT_TRUE(PopupSays("The preset \"Lead\" could not be deleted")) << Popup().GetMessageText();
    const auto kept = [&] {
        EXPECT_TRUE(fs::is_regular_file(lead));
        EXPECT_EQ(StoredRow("Lead"), row);
        EXPECT_GE(RowOf("Mine", "Lead"), 0);
    };
    kept();
    ASSERT_NO_FATAL_FAILURE(Restart());
    kept();
}

// A preset in a folder that does not let its file go: the deletion says it could not be done
// and the file, its row and its place in the list stay, also after a restart's scan. Once the
// folder lets it go, the preset goes whole, and stays gone after a restart.
TEST_F(ProductLibraryKeepsTest, APresetInAReadOnlyFolderIsNotDeletedAndSaysSo)
{
    const std::string lead = WriteUserPreset("Mine", "Lead");
    WriteUserPreset("Mine", "Pad");
    const std::string folder = Library() + "/User/Mine";
    const std::string bytes = CoreTest::ReadFile(lead);
    ASSERT_NO_FATAL_FAILURE(Restart());
    const std::string row = StoredRow("Lead");
    ASSERT_FALSE(row.empty());
    const std::string key = RowText("SELECT key_id FROM Preset_Id WHERE name = 'Lead'", {});
    {
        CoreTest::UnremovableFolder readOnly(folder);
        if (!readOnly.IsSet())
            GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
        ASSERT_NO_FATAL_FAILURE(AskToDelete("Mine", "Lead"));
        Click(*Find("MessagePopup Buttons 1"));
        ASSERT_TRUE(TestWaits::PumpQueued());
        EXPECT_TRUE(PopupSays("The preset \"Lead\" could not be deleted")) << Popup().GetMessageText();
        EXPECT_TRUE(PopupSays("It is left as it was.")) << Popup().GetMessageText();
        const auto kept = [&](const std::string& when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"Lead", "Pad"}));
            EXPECT_EQ(CoreTest::ReadFile(lead), bytes);
            EXPECT_EQ(StoredRow("Lead"), row);
            EXPECT_EQ(RowText("SELECT group_concat(key_id) FROM Preset_Id WHERE name = 'Lead'", {}), key)
                << "the same row, with what hangs on its key";
            EXPECT_GE(RowOf("Mine", "Lead"), 0);
        };
        kept("after the deletion");
        ASSERT_NO_FATAL_FAILURE(Restart());
        kept("after a restart");
    }

    ASSERT_NO_FATAL_FAILURE(AskToDelete("Mine", "Lead"));
    Click(*Find("MessagePopup Buttons 1"));
    ASSERT_TRUE(TestWaits::PumpQueued());
    const auto gone = [&](const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"Pad"});
        EXPECT_EQ(StoredRow("Lead"), "");
        EXPECT_EQ(RowOf("Mine", "Lead"), -1);
        EXPECT_GE(RowOf("Mine", "Pad"), 0);
    };
    gone("after the deletion");
    ASSERT_NO_FATAL_FAILURE(Restart());
    gone("after a restart");
}

TEST_F(ProductLibraryKeepsTest, PresetsOfALinkedBankLoadWithNextAndJoinAPlaylistByADrag)
{
    const std::string elsewhere = mDir.File("elsewhere/Linked");
    for (const char* name : {"Linked 1", "Linked 2"})
        WriteUserPreset("Linked", name, elsewhere);
    fs::create_directories(Library() + "/User");
    fs::create_directory_symlink(elsewhere, Library() + "/User/Linked");
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_EQ(RowOf("Linked", "Linked 2"), RowOf("Linked", "Linked 1") + 1) << "side by side in the list";
    ASSERT_NO_FATAL_FAILURE(LoadRow("Linked", "Linked 1"));
    Click(*Find("Toolbar_Preset_Next"));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return EditedName() == "Linked 2"; })) << EditedName();

    // Dragged onto a playlist.
    JuceKelvoraLib::PlaylistController* playlists = Browser().GetPlaylistControllerObject();
    ASSERT_NE(playlists, nullptr);
    ASSERT_TRUE(playlists->CreatePlaylist("Evening", -1, false));
    const int row = RowOf("Linked", "Linked 1");
    List().SetSelectedRows({row}, false);
    List().mouseDrag(ListEvent(RowPoint(row, 40.0f), RowPoint(row, 10.0f)));
    const std::vector<PresetData> dragged = List().GetDraggedPresets();
    List().mouseUp(ListEvent(RowPoint(row, 40.0f), RowPoint(row, 10.0f)));
    ASSERT_EQ(dragged.size(), 1u);
    playlists->AddPresetsToPlaylist(dragged, 0, -1);
    ASSERT_EQ(playlists->GetPlaylist(0).mPresets.size(), 1u);
    EXPECT_EQ(playlists->GetPlaylist(0).mPresets[0].mName, "Linked 1");
}

// A bank that is a link to a folder elsewhere keeps what the user saves in it: Save rewrites
// the file behind the link, Save As puts a new preset beside it, each under one row, both
// listed and loaded, and both there after a restart.
TEST_F(ProductLibraryKeepsTest, SavesInALinkedBankGoThroughTheLink)
{
    const std::string elsewhere = mDir.File("elsewhere/Linked");
    const std::string first = WriteUserPreset("Linked", "Linked 1", elsewhere);
    fs::create_directories(Library() + "/User");
    fs::create_directory_symlink(elsewhere, Library() + "/User/Linked");
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(LoadRow("Linked", "Linked 1"));
    auto* toolbar = dynamic_cast<JuceKelvoraLib::BrowserToolbarPreset*>(Find("PresetToolbar"));
    ASSERT_NE(toolbar, nullptr);
    const uint32_t cutoff = IdOf("Cutoff");
    const auto turn = [&](float value) {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, cutoff, WrapperLib::ParamValue(value));
        ASSERT_TRUE(TestWaits::PumpQueued());
    };
    const auto stored = [](const std::string& path) {
        PresetData preset;
        return JuceKelvoraLib::ReadPresetFile(path, preset, true, false, true) ? preset.mValues["Cutoff"] : -1.0f;
    };

    turn(0.25f);
    toolbar->SavePreset(false, 0);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_FALSE(toolbar->IsPopupShowing()) << "saved without asking";
    EXPECT_NEAR(stored(first), 0.25f, 1e-4f);

    turn(0.75f);
    toolbar->SavePreset(true, 0);
    ASSERT_TRUE(TestWaits::PumpQueued());
    JuceKelvoraLib::PresetDataId id = mController->GetPresetManager()->GetEditedPreset().mPreset.mId;
    id.mName = "Linked 2";
    toolbar->PopupSaveOk(id);
    toolbar->PopupSaveClosed();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask(); }));
    const std::string second = elsewhere + "/Linked 2";
    EXPECT_NEAR(stored(second), 0.75f, 1e-4f);
    EXPECT_EQ(EditedName(), "Linked 2");

    const auto kept = [&] {
        EXPECT_NEAR(stored(first), 0.25f, 1e-4f);
        EXPECT_NEAR(stored(second), 0.75f, 1e-4f);
        EXPECT_EQ(StoredRow("Linked 1"), "Linked|0|" + fs::canonical(first).string());
        EXPECT_EQ(StoredRow("Linked 2"), "Linked|0|" + fs::weakly_canonical(second).string());
        EXPECT_GE(RowOf("Linked", "Linked 1"), 0);
        EXPECT_GE(RowOf("Linked", "Linked 2"), 0);
    };
    kept();
    ASSERT_NO_FATAL_FAILURE(Restart());
    kept();
    ASSERT_NO_FATAL_FAILURE(LoadRow("Linked", "Linked 2"));
    EXPECT_NEAR(mController->GetParamValue(cutoff), 0.75f, 1e-4f);
}

// A linked bank whose drive is not there at one start, then a playlist's copy missing at
// another: the rows keep their keys, hearts and recently-played times, the playlist its entry.
TEST_F(ProductLibraryKeepsTest, PresetsAwayForOneStartKeepTheirKeysAndWhatHangsOnThem)
{
    const std::string drive = mDir.File("drive/Linked");
    WriteUserPreset("Linked", "Far Lead", drive);
    fs::create_directories(Library() + "/User");
    fs::create_directory_symlink(drive, Library() + "/User/Linked");
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(LoadRow("Linked", "Far Lead"));
    ClickHeart(RowOf("Linked", "Far Lead"));
    JuceKelvoraLib::PlaylistController* playlists = Browser().GetPlaylistControllerObject();
    ASSERT_NE(playlists, nullptr);
    ASSERT_TRUE(playlists->CreatePlaylist("Evening", -1, false));
    PresetData copy;
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(Shipped("Basics", "Sub Bass"), copy, true, false, true));
    playlists->AddPresetsToPlaylist({copy}, 0, -1);
    ASSERT_EQ(playlists->GetPlaylist(0).mPresets.size(), 1u);
    const JuceKelvoraLib::SPlaylistPreset entry = playlists->GetPlaylist(0).mPresets[0];
    const auto stored = [&](const std::string& name) {
        return RowText("SELECT key_id || '|' || favorite || '|' || time_last_open FROM Preset_Id WHERE name = ? "
                       "AND hide_in_browser = 0",
                       {name});
    };
    const std::string linked = stored("Far Lead");
    ASSERT_NE(linked.find("|1|"), std::string::npos) << linked;
    ASSERT_NE(linked.substr(linked.rfind('|') + 1), "0") << "played once";
    const std::string copyFile = RowText("SELECT pi.file_path FROM Preset_Id pi INNER JOIN Preset_Playlists pp ON "
                                         "pp.preset_key = pi.key_id",
                                         {});
    ASSERT_TRUE(fs::is_regular_file(copyFile)) << copyFile;
    const std::string copyKey = RowText("SELECT key_id FROM Preset_Id WHERE file_path = ?", {copyFile});
    const auto entryKept = [&] {
        // The playlists are read some time after the start.
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return Browser().GetPlaylistControllerObject()->GetImportCount() > 0; }));
        ASSERT_EQ(Browser().GetPlaylistControllerObject()->GetPlaylistCount(), 1);
        const JuceKelvoraLib::SPlaylist& evening = Browser().GetPlaylistControllerObject()->GetPlaylist(0);
        ASSERT_EQ(evening.mPresets.size(), 1u);
        EXPECT_EQ(evening.mPresets[0].mName, entry.mName);
        EXPECT_EQ(evening.mPresets[0].mFilePath, entry.mFilePath);
        EXPECT_EQ(RowText("SELECT preset_key FROM Preset_Playlists", {}), copyKey);
    };

    // The drive away for one start: its preset is not listed, and nothing of it is lost.
    ASSERT_NO_FATAL_FAILURE(Restart([&] { fs::rename(mDir.File("drive"), mDir.File("drive away")); }));
    EXPECT_LT(RowOf("Linked", "Far Lead"), 0);
    ASSERT_NO_FATAL_FAILURE(Restart([&] { fs::rename(mDir.File("drive away"), mDir.File("drive")); }));
    EXPECT_EQ(stored("Far Lead"), linked);
    EXPECT_TRUE(Heart(RowOf("Linked", "Far Lead")));
    ASSERT_NO_FATAL_FAILURE(entryKept());

    // The playlist's copy away for one start.
    const std::string away = mDir.File("copy away");
    ASSERT_NO_FATAL_FAILURE(Restart([&] { fs::rename(copyFile, away); }));
    ASSERT_NO_FATAL_FAILURE(entryKept());
    ASSERT_NO_FATAL_FAILURE(Restart([&] { fs::rename(away, copyFile); }));
    ASSERT_NO_FATAL_FAILURE(entryKept());
    EXPECT_EQ(RowText("SELECT key_id FROM Preset_Id WHERE file_path = ?", {copyFile}), copyKey);
    EXPECT_EQ(stored("Far Lead"), linked);
}

// The whole data folder reached through a link: what the scan stored is canonical, the folders
// the browser knows are not.
TEST_F(ProductLibraryKeepsTest, PresetsOfADataFolderReachedThroughALinkLoadWithNext)
{
    WriteUserPreset("Mine", "Linked 1");
    WriteUserPreset("Mine", "Linked 2");
    const std::string home = mDir.File("home-link");
    std::unique_ptr<CoreTest::ScopedEnv> linkedHome;
    ASSERT_NO_FATAL_FAILURE(Restart([&] {
        fs::create_directory_symlink(mDir.File("xdg"), home);
        linkedHome = std::make_unique<CoreTest::ScopedEnv>("XDG_DATA_HOME", home);
    }));
    ASSERT_EQ(Browser().GetDatabaseFolder().rfind(home, 0), 0u) << Browser().GetDatabaseFolder();
    ASSERT_EQ(RowOf("Mine", "Linked 2"), RowOf("Mine", "Linked 1") + 1) << "side by side in the list";
    ASSERT_NO_FATAL_FAILURE(LoadRow("Mine", "Linked 1"));
    Click(*Find("Toolbar_Preset_Next"));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return EditedName() == "Linked 2"; })) << EditedName();
    // The plug-in closes while the home is still the link.
    ClosePlugIn();
}

// Every file and folder under the folder, with the files' bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        contents[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? CoreTest::ReadFile(entry.path().string()) : std::string("<folder>");
    return contents;
}

// The file's time moved past the one its row stores: the next scan reads it, however fast the
// test wrote it after the last scan.
void MarkChanged(const std::string& path)
{
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
}

// A hearted shipped preset in a playlist whose copy in the presets folder is damaged while the
// plug-in is closed: the next start puts the shipped bytes back and keeps the damaged ones under
// a hidden name; the preset keeps its key, heart and entry. A copy the user edited that reads
// stays as it is.
TEST_F(ProductLibraryKeepsTest, ADamagedShippedPresetComesBackWithItsKeyHeartAndEntry)
{
    const std::string path = Shipped("Basics", "Glass Bells");
    const std::string bundle = CoreTest::ReadFile(mDir.File(mResources) + "presets/Vexo V/Factory/Basics/Glass Bells");
    ASSERT_FALSE(bundle.empty());
    ASSERT_EQ(CoreTest::ReadFile(path), bundle);
    ClickHeart(RowOf("Basics", "Glass Bells"));
    JuceKelvoraLib::PlaylistController* playlists = Browser().GetPlaylistControllerObject();
    ASSERT_NE(playlists, nullptr);
    ASSERT_TRUE(playlists->CreatePlaylist("Evening", -1, false));
    PresetData glass;
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(path, glass, true, false, true));
    playlists->AddPresetsToPlaylist({glass}, 0, -1);
    ASSERT_EQ(playlists->GetPlaylist(0).mPresets.size(), 1u);
    const std::string canonical = fs::canonical(path).string();
    const auto stored = [&] {
        return RowText("SELECT key_id || '|' || favorite || '|' || hide_in_browser FROM Preset_Id WHERE file_path = ?",
                       {canonical});
    };
    const std::string row = stored();
    ASSERT_EQ(row.substr(row.find('|')), "|1|0") << row;
    const std::string links = RowText("SELECT group_concat(preset_key) FROM Preset_Playlists", {});
    ASSERT_FALSE(links.empty());

    const std::vector<std::pair<std::string, std::string>> damages = {
        {"garbage", "this is no preset at all"}, {"0 bytes", ""}, {"cut in half", bundle.substr(0, bundle.size() / 2)}};
    std::vector<std::string> kept;
    for (const auto& damage : damages)
    {
        SCOPED_TRACE(damage.first);
        const std::string& damaged = damage.second;
        ASSERT_NO_FATAL_FAILURE(Restart([&] {
            CoreTest::WriteFile(path, damaged);
            MarkChanged(path);
        }));
        EXPECT_EQ(CoreTest::ReadFile(path), bundle) << "the shipped bytes back";
        kept.push_back(".Glass Bells.damaged" + (kept.empty() ? std::string() : "-" + std::to_string(kept.size() + 1)));
        EXPECT_EQ(CoreTest::ReadFile(Shipped("Basics", kept.back())), damaged) << "the damaged bytes kept";
        EXPECT_EQ(stored(), row) << "the same key, the heart";
        EXPECT_TRUE(Heart(RowOf("Basics", "Glass Bells")));
        EXPECT_EQ(RowText("SELECT group_concat(preset_key) FROM Preset_Playlists", {}), links);
        // The playlists are read some time after the start.
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return Browser().GetPlaylistControllerObject()->GetImportCount() > 0; }));
        ASSERT_EQ(Browser().GetPlaylistControllerObject()->GetPlaylistCount(), 1);
        EXPECT_EQ(Browser().GetPlaylistControllerObject()->GetPlaylist(0).mPresets.size(), 1u);
        ASSERT_NO_FATAL_FAILURE(LoadRow("Basics", "Glass Bells"));
    }

    // The user's own edit of the shipped preset reads: it stays.
    glass.mValues["Cutoff"] = 0.125f;
    ASSERT_TRUE(JuceKelvoraLib::WritePresetFile(path, glass));
    MarkChanged(path);
    const std::string edited = CoreTest::ReadFile(path);
    ASSERT_NE(edited, bundle);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(CoreTest::ReadFile(path), edited);
    EXPECT_EQ(stored(), row);
    std::vector<std::string> hidden;
    for (const auto& [name, bytes] : FolderContents(Shipped("Basics", "")))
        if (name.rfind(".Glass Bells", 0) == 0)
            hidden.push_back(name);
    EXPECT_EQ(hidden, kept) << "no copy kept of a file that reads";
}

// A user's preset whose file changed into one that does not read keeps its row, key and heart,
// hidden from the list until the file reads again.
TEST_F(ProductLibraryKeepsTest, AChangedPresetThatDoesNotReadIsHiddenUntilItReads)
{
    const std::string lead = WriteUserPreset("Mine", "Lead");
    ASSERT_NO_FATAL_FAILURE(Restart());
    ClickHeart(RowOf("Mine", "Lead"));
    const std::string bytes = CoreTest::ReadFile(lead);
    const std::string canonical = fs::canonical(lead).string();
    const auto stored = [&] {
        return RowText("SELECT key_id || '|' || name || '|' || favorite || '|' || hide_in_browser FROM Preset_Id WHERE "
                       "file_path = ?",
                       {canonical});
    };
    const std::string row = stored();
    ASSERT_EQ(row.substr(row.find('|')), "|Lead|1|0") << row;
    const std::string key = row.substr(0, row.find('|'));

    ASSERT_NO_FATAL_FAILURE(Restart([&] {
        CoreTest::WriteFile(lead, "this is no preset at all");
        MarkChanged(lead);
    }));
    EXPECT_EQ(stored(), key + "|Lead|1|1");
    EXPECT_LT(RowOf("Mine", "Lead"), 0);
    // Read again at each start, still hidden.
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(stored(), key + "|Lead|1|1");

    ASSERT_NO_FATAL_FAILURE(Restart([&] {
        CoreTest::WriteFile(lead, bytes);
        MarkChanged(lead);
    }));
    EXPECT_EQ(stored(), row);
    EXPECT_TRUE(Heart(RowOf("Mine", "Lead")));
    ASSERT_NO_FATAL_FAILURE(LoadRow("Mine", "Lead"));
}

// A presets folder that refuses new files (WAL's "-shm" among them) beside a built library: the
// start lists the library as it stands, a click loads, and a heart, an info edit or a save says
// in the popup that the folder is read-only; nothing in the folder changes.
TEST_F(ProductLibraryKeepsTest, AReadOnlyPresetsFolderIsListedAndLoadsAndSaysWhyAHeartIsNotStored)
{
    WriteUserPreset("Mine", "Lead");
    ASSERT_NO_FATAL_FAILURE(Restart());
    const std::string folder = Browser().GetDatabaseFolder();
    const std::string database = Browser().GetModel().mDatabasePath;
    ASSERT_NO_FATAL_FAILURE(ClosePlugIn());
    ASSERT_FALSE(fs::exists(database + "-shm")) << "the last connection removed it";
    const std::map<std::string, std::string> before = FolderContents(folder);
    {
        CoreTest::UnremovableFolder readOnly(folder);
        if (!readOnly.IsSet())
            GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
        ASSERT_NO_FATAL_FAILURE(StartPlugIn());
        ASSERT_NO_FATAL_FAILURE(OpenView());
        ASSERT_TRUE(WaitForTheLibrary()) << LoggedText();
        EXPECT_TRUE(Browser().GetModel().mDatabase.IsReadOnly());
        const int row = RowOf("Basics", "Glass Bells");
        ASSERT_GE(row, 0) << "the library listed";
        ASSERT_NO_FATAL_FAILURE(LoadRow("Basics", "Glass Bells"));

        ASSERT_FALSE(Heart(row));
        const juce::Point<float> at =
            RowPoint(row, static_cast<float>(List().GetFavoriteX() + List().GetRowHeight() / 2));
        List().mouseDown(ListEvent(at, at));
        List().mouseUp(ListEvent(at, at));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return PopupSays("is read-only"); })) << Popup().GetMessageText();
        EXPECT_TRUE(PopupSays("The heart of \"Glass Bells\" could not be stored")) << Popup().GetMessageText();
        EXPECT_FALSE(Heart(row));

        ASSERT_NO_FATAL_FAILURE(LoadRow("Mine", "Lead"));
        ASSERT_NO_FATAL_FAILURE(TypeIntoInfo("Preset Name Editor", "Lead Renamed"));
        EXPECT_TRUE(PopupSays("The preset's changes could not be stored")) << Popup().GetMessageText();
        EXPECT_GE(RowOf("Mine", "Lead"), 0);
        EXPECT_EQ(EditedName(), "Lead");

        auto* toolbar = dynamic_cast<JuceKelvoraLib::BrowserToolbarPreset*>(Find("PresetToolbar"));
        ASSERT_NE(toolbar, nullptr);
        toolbar->SavePreset(true, 0);
        ASSERT_TRUE(TestWaits::PumpQueued());
        EXPECT_TRUE(PopupSays("The preset \"Lead\" could not be stored")) << Popup().GetMessageText();
        ASSERT_NO_FATAL_FAILURE(ClosePlugIn());
        EXPECT_EQ(FolderContents(folder), before);
    }
    EXPECT_EQ(FolderContents(folder), before);
    ASSERT_NO_FATAL_FAILURE(StartPlugIn());
    ASSERT_NO_FATAL_FAILURE(OpenView());
    ASSERT_TRUE(WaitForTheLibrary()) << LoggedText();
    EXPECT_FALSE(Browser().GetModel().mDatabase.IsReadOnly());
    EXPECT_FALSE(Heart(RowOf("Basics", "Glass Bells")));
}
} // namespace
#endif
