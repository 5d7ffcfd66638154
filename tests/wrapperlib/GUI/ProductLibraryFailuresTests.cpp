// What the preset library cannot store is told and changes nothing, on the product's editor:
// a heart under another instance's lock or in a folder that cannot be written stays as it was
// with its row and its files; a bank move out of a folder that does not let the old file go
// is refused; a deletion through the popup keeps the sound; a renamed playlist entry's preset
// is found again after a restart. Files, rows and list are checked after each and after a
// restart.

#include "ProductLibraryFixture.h"
#include "UnremovableFolder.h"

#include "jucekelvoralib/src/Preset/Files/PresetInfoFile.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include <optional>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using namespace ProductLibrary;

using ProductLibraryFailuresTest = ProductLibraryKeepsTest;

TEST_F(ProductLibraryFailuresTest, AHeartTheLibraryCannotKeepStaysAsItWasAndSaysSo)
{
    struct SCase
    {
        const char* mWhat;
        bool mShipped;
        bool mLocked;
    };
    const SCase cases[] = {
        {"a user's preset under another instance's lock", false, true},
        {"a shipped preset under another instance's lock", true, true},
        {"a user's preset in a folder that cannot be written", false, false},
        {"a shipped preset whose side file's folder cannot be written", true, false},
    };
    const std::string lead = fs::canonical(WriteUserPreset("Mine", "Lead")).string();
    ASSERT_NO_FATAL_FAILURE(Restart());
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        const std::string bank = test.mShipped ? "Basics" : "Mine";
        const std::string name = test.mShipped ? "Sub Bass" : "Lead";
        const std::string file = test.mShipped ? fs::canonical(Shipped(bank, name)).string() : lead;
        const fs::path side = JuceKelvoraLib::GetFactoryModifiedInfoPath(file);
        const std::string bytes = CoreTest::ReadFile(file);
        const std::string row = RowText("SELECT key_id || '|' || favorite FROM Preset_Id WHERE file_path = ?", {file});
        ASSERT_NE(row, "");
        ASSERT_FALSE(Heart(RowOf(bank, name)));
        {
            std::optional<Database> other;
            std::optional<Database::Transaction> held;
            std::optional<CoreTest::UnremovableFolder> readOnly;
            if (test.mLocked)
            {
                Db().SetBusyTimeout(20);
                JuceKelvoraLib::SDatabaseOptions options;
                options.mCheckIntegrity = false;
                other.emplace(Browser().GetModel().mDatabasePath, options);
                held.emplace(*other);
                ASSERT_TRUE(held->IsOpen());
            }
            else
            {
                const fs::path folder = test.mShipped ? side.parent_path() : fs::path(file).parent_path();
                fs::create_directories(folder);
                readOnly.emplace(folder.string());
                if (!readOnly->IsSet())
                    GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
            }
            PressHeart(RowOf(bank, name));
            ASSERT_TRUE(TestWaits::PumpUntil([&] { return PopupSays("could not be liked"); }))
                << Popup().GetMessageText();
            EXPECT_TRUE(PopupSays("The preset \"" + name + "\"")) << Popup().GetMessageText();
        }
        Db().SetBusyTimeout(1000);
        const auto unchanged = [&](const std::string& when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(CoreTest::ReadFile(file), bytes);
            EXPECT_FALSE(fs::exists(side)) << "no side file";
            EXPECT_EQ(RowText("SELECT key_id || '|' || favorite FROM Preset_Id WHERE file_path = ?", {file}), row);
            EXPECT_FALSE(Heart(RowOf(bank, name)));
        };
        unchanged("at once");
        ASSERT_NO_FATAL_FAILURE(Restart());
        unchanged("after a restart");
    }
}

// The old file in a folder that does not let it go: a bank move would leave it there, listed
// again in its old bank by the next scan. The move is refused and says so.
TEST_F(ProductLibraryFailuresTest, AMoveWhoseOldFileCannotGoIsRefusedAndSaysSo)
{
    const std::string lead = WriteUserPreset("Mine", "Lead");
    WriteUserPreset("Live", "Other");
    ASSERT_NO_FATAL_FAILURE(Restart());
    const std::string bytes = CoreTest::ReadFile(lead);
    const std::string row = StoredRow("Lead");
    ASSERT_FALSE(row.empty());
    {
        CoreTest::UnremovableFolder readOnly(Library() + "/User/Mine");
        if (!readOnly.IsSet())
            GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
        ASSERT_NO_FATAL_FAILURE(LoadRow("Mine", "Lead"));
        ASSERT_NO_FATAL_FAILURE(TypeIntoInfo("Preset Pack Selector text", "Live"));
        EXPECT_TRUE(PopupSays("The preset \"Lead\" could not be changed")) << Popup().GetMessageText();
    }
    const auto kept = [&](const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(FolderNames(Library() + "/User/Mine"), std::vector<std::string>{"Lead"});
        EXPECT_EQ(FolderNames(Library() + "/User/Live"), std::vector<std::string>{"Other"});
        EXPECT_EQ(CoreTest::ReadFile(lead), bytes);
        EXPECT_EQ(StoredRow("Lead"), row) << "one row, in its bank";
        EXPECT_GE(RowOf("Mine", "Lead"), 0);
        EXPECT_LT(RowOf("Live", "Lead"), 0);
    };
    kept("at once");
    ASSERT_NO_FATAL_FAILURE(Restart());
    kept("after a restart");
}

class ProductDeletionKeepsTheSoundTest : public ProductLibraryKeepsTest
{
protected:
    float Cutoff() { return mController->GetParamValue(IdOf("Cutoff")); }
    void TurnCutoff(float value)
    {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Cutoff"), WrapperLib::ParamValue(value));
        ASSERT_TRUE(TestWaits::PumpQueued());
    }
    void ConfirmDeletion()
    {
        Click(*Find("MessagePopup Buttons 1"));
        ASSERT_TRUE(TestWaits::PumpQueued());
    }
};

// The current preset deleted through the popup: its sound, name and edits stay, nothing else
// loads, and Save stores it again, as it is, under its name.
TEST_F(ProductDeletionKeepsTheSoundTest, TheCurrentPresetDeletedKeepsItsSoundUntilSaveStoresItAgain)
{
    WriteUserPreset("Mine", "Amber");
    const std::string lead = WriteUserPreset("Mine", "Lead");
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(LoadRow("Mine", "Lead"));
    ASSERT_NO_FATAL_FAILURE(TurnCutoff(0.25f));
    ASSERT_NO_FATAL_FAILURE(ChooseDeletePreset());
    ASSERT_NO_FATAL_FAILURE(ConfirmDeletion());
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask(); }));
    EXPECT_FALSE(fs::exists(lead));
    EXPECT_EQ(StoredRow("Lead"), "");
    EXPECT_EQ(EditedName(), "Lead") << "nothing loaded in its place";
    EXPECT_NEAR(Cutoff(), 0.25f, 1e-4f);
    EXPECT_EQ(Browser().GetModel().mSelectedIndex, -1) << "no current row";
    EXPECT_LT(RowOf("Mine", "Lead"), 0);

    auto* toolbar = dynamic_cast<JuceKelvoraLib::BrowserToolbarPreset*>(Find("PresetToolbar"));
    ASSERT_NE(toolbar, nullptr);
    toolbar->SavePreset(false, 0);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask(); }));
    ASSERT_TRUE(fs::is_regular_file(lead));
    PresetData stored;
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(lead, stored, true, false, true));
    EXPECT_NEAR(stored.mValues["Cutoff"], 0.25f, 1e-4f);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_GE(RowOf("Mine", "Lead"), 0);
    ASSERT_NO_FATAL_FAILURE(LoadRow("Mine", "Lead"));
    EXPECT_NEAR(Cutoff(), 0.25f, 1e-4f);
}

class ProductEntryRenameTest : public ProductLibraryKeepsTest
{
protected:
    JuceKelvoraLib::PlaylistController& Playlists()
    {
        JuceKelvoraLib::PlaylistController* playlists = Browser().GetPlaylistControllerObject();
        EXPECT_NE(playlists, nullptr);
        return *playlists;
    }
    // What a click on the playlist's first entry does, and its preset loaded.
    void LoadFirstEntry(const std::string& name)
    {
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return Playlists().GetRowCount() >= 2; }));
        Playlists().SelectPreset(1, false, false);
        ASSERT_TRUE(TestWaits::PumpUntil([&] {
            const JuceKelvoraLib::PresetDataId& id = mController->GetPresetManager()->GetEditedPreset().mPreset.mId;
            return id.mPlaylistPreset != 0 && id.mName == name;
        })) << EditedName();
    }
    // The shipped "Arp Pulse" in "Gig", its entry loaded (a browser row loaded first or not),
    // renamed in the info panel: the entry loads under the new name after a restart.
    void RenameTheEntrysPreset(bool browserRowFirst)
    {
        ASSERT_TRUE(Playlists().CreatePlaylist("Gig", -1, false));
        PresetData arp;
        ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(Shipped("Basics", "Arp Pulse"), arp, true, false, true));
        Playlists().AddPresetsToPlaylist({arp}, 0, -1);
        ASSERT_EQ(Playlists().GetPlaylist(0).mPresets.size(), 1u);
        if (browserRowFirst)
            ASSERT_NO_FATAL_FAILURE(LoadRow("Basics", "Arp Pulse"));
        ASSERT_NO_FATAL_FAILURE(LoadFirstEntry("Arp Pulse"));
        ASSERT_NO_FATAL_FAILURE(TypeIntoInfo("Preset Name Editor", "Arp PulseX"));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask(); }));
        EXPECT_FALSE(Popup().isVisible()) << Popup().GetMessageText();
        const auto entry = [&](const std::string& when) {
            SCOPED_TRACE(when);
            ASSERT_EQ(Playlists().GetPlaylist(0).mPresets.size(), 1u);
            const JuceKelvoraLib::SPlaylistPreset& kept = Playlists().GetPlaylist(0).mPresets[0];
            EXPECT_EQ(kept.mName, "Arp PulseX");
            EXPECT_TRUE(fs::is_regular_file(kept.mFilePath)) << kept.mFilePath;
            EXPECT_EQ(fs::path(kept.mFilePath).filename(), "Arp PulseX");
        };
        entry("at once");
        ASSERT_NO_FATAL_FAILURE(Restart());
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return Playlists().GetImportCount() > 0; }));
        ASSERT_EQ(Playlists().GetPlaylistCount(), 1);
        entry("after a restart");
        ASSERT_NO_FATAL_FAILURE(LoadFirstEntry("Arp PulseX"));
        EXPECT_TRUE(fs::is_regular_file(Shipped("Basics", "Arp Pulse"))) << "the shipped preset stays";
    }
};

TEST_F(ProductEntryRenameTest, AnEntryLoadedFromItsRowFollowsItsPresetsRename)
{
    RenameTheEntrysPreset(false);
}

TEST_F(ProductEntryRenameTest, AnEntryLoadedAfterABrowserRowFollowsItsPresetsRename)
{
    RenameTheEntrysPreset(true);
}

// The playlists file cannot be written (its folder lets no file be replaced): the entry added
// is kept in the library, the popup says so, and the next start writes it to the file.
TEST_F(ProductEntryRenameTest, AnEntryThePlaylistsFileCannotTakeIsKeptAndSaysSo)
{
    ASSERT_TRUE(Playlists().CreatePlaylist("Gig", -1, false));
    const std::string folder = Playlists().GetFolder();
    const std::string file = Playlists().GetFilePath();
    fs::create_directories(folder + "/Gig");
    const std::string before = CoreTest::ReadFile(file);
    PresetData arp;
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(Shipped("Basics", "Arp Pulse"), arp, true, false, true));
    {
        CoreTest::UnremovableFolder readOnly(folder);
        if (!readOnly.IsSet())
            GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
        Playlists().AddPresetsToPlaylist({arp}, 0, -1);
        ASSERT_TRUE(TestWaits::PumpQueued());
        EXPECT_TRUE(PopupSays("The playlists could not be written to their file")) << Popup().GetMessageText();
        EXPECT_EQ(CoreTest::ReadFile(file), before);
    }
    ASSERT_EQ(Playlists().GetPlaylist(0).mPresets.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Playlists().GetImportCount() > 0; }));
    ASSERT_EQ(Playlists().GetPlaylistCount(), 1);
    ASSERT_EQ(Playlists().GetPlaylist(0).mPresets.size(), 1u) << "the restart keeps the entry";
    EXPECT_EQ(Playlists().GetPlaylist(0).mPresets[0].mName, "Arp Pulse");
    EXPECT_NE(CoreTest::ReadFile(file).find("Arp Pulse"), std::string::npos) << "the file is written at the start";
    ASSERT_NO_FATAL_FAILURE(LoadFirstEntry("Arp Pulse"));
}
} // namespace
#endif
