// Deleting presets on a real database and real files: an ordinary preset with every row that
// names it, a path without a row, and playlist copies removed through the playlist
// controller, whose folder removal stays inside the copy layout.

#include "SelectionTestSupport.h"

namespace
{
using namespace SelectionTest;
namespace fs = std::filesystem;

// Rows and files are set up separately, so a test can create a row, a file or a copy in an unusual
// place and see what deletion does to each. Playlist 1, "Live", is the one that all copies made by
// AddCopy belong to.
class PresetDeletionTest : public SelectionFixture
{
protected:
    void SetUp() override
    {
        SelectionFixture::SetUp();
        mController->CreatePlaylistController();
        Run("INSERT INTO Playlists (key_id, name, idx, instrument_id) VALUES (1, 'Live', 0, 51)");
    }
    Database& Db() { return Model().mDatabase; }
    void Run(const std::string& sql, const SqlValues& values = {}) { Db().executeValues(sql, values, nullptr, nullptr); }
    uint64_t Count(const std::string& sql, const SqlValues& values = {}) { return Db().ExecuteCount(sql, values); }
    PlaylistController& Playlists() { return *mController->GetPlaylistControllerObject(); }

    // A copy file in the playlist layout (or at the path given) with its rows at idx.
    std::string AddCopy(int64_t key, int64_t idx, std::string path = "")
    {
        // The usual layout, for key 102: Live/copy102/User/Pack/p102 below the playlist folder.
        // The copy's own folder is thus three levels above the file, which is what the folder
        // checks in the tests build on.
        if (path.empty())
            path = Playlists().GetFolder() + "/Live/copy" + std::to_string(key) + "/User/Pack/p" + std::to_string(key);
        fs::create_directories(fs::path(path).parent_path());
        CoreTest::WriteFile(path, "preset");
        Run("INSERT INTO Preset_Id (key_id, name, instrument_key, sound_designer, pack, file_path, time_last_save) "
            "VALUES (?, ?, 51, 1, 1, ?, '0')",
            {key, "p" + std::to_string(key), path});
        Run("INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES (?, 1, ?)", {key, idx});
        Run("INSERT INTO Preset_Tags (preset_key, tag_key) VALUES (?, 1)", {key});
        return path;
    }
    // Returned in order, so a gap or a duplicate left by a removal shows at once.
    std::vector<std::string> Indices()
    {
        std::vector<std::string> values;
        Db().ExecuteList("SELECT idx FROM Preset_Playlists WHERE playlist_key = 1 ORDER BY idx", &values);
        return values;
    }
};

TEST_F(PresetDeletionTest, APresetGoesWithEveryRowThatNamesIt)
{
    SPresetFields fields;
    fields.mTags = {"Warm"};
    fields.mCharacteristics = {{"Styles", {"Ambient"}}};
    const std::string path = WritePreset("Pack", "a", fields);
    // The qualified name calls the base class's version directly, without virtual dispatch. It has
    // to come after WritePreset, as the lookup below expects a row for that file.
    mController->PresetBrowserController::Initialize(true, false, false);
    const int64_t key = mController->GetPresetKeyForPath(Db(), path);
    ASSERT_GT(key, 0);
    // These two rows are added by hand so that the counts below have something to lose in
    // Preset_Metadata and Featured.
    Run("INSERT INTO Preset_Metadata (preset_key, name, value) VALUES (?, 'k', 'v')", {key});
    Run("INSERT INTO Featured (featured_idx, instrument_key, preset_key) VALUES (1, 51, ?)", {key});
    mController->DeletePresetAtPath(path);
    EXPECT_FALSE(fs::exists(path));
    for (const char* table : {"Preset_Characteristics", "Preset_Tags", "Preset_Metadata", "Featured"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE preset_key = ?", {key}), 0u) << table;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE key_id = ?", {key}), 0u);
}

TEST_F(PresetDeletionTest, APathWithoutARowRemovesTheFileAlone)
{
    const std::string kept = WritePreset("Pack", "kept");
    mController->PresetBrowserController::Initialize(true, false, false);
    // Written after Initialize, so the file exists without a row in the database.
    const std::string loose = OwnFolder() + "/User/Pack/loose";
    CoreTest::WriteFile(loose, "x");
    const uint64_t rows = Count("SELECT COUNT(*) FROM Preset_Id");
    mController->DeletePresetAtPath(loose);
    EXPECT_FALSE(fs::exists(loose));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id"), rows);
}

TEST_F(PresetDeletionTest, APlaylistCopyLeavesItsPlaylistWithoutAGap)
{
    std::vector<std::string> paths;
    // Keys 100 to 104 at idx 0 to 4. Removing 102 leaves 0, 1, 3 and 4, which have to be
    // renumbered to 0, 1, 2 and 3.
    for (int64_t i = 0; i < 5; ++i)
        paths.push_back(AddCopy(100 + i, i));
    mController->DeletePreset("102", paths[2]);
    EXPECT_EQ(Indices(), (std::vector<std::string>{"0", "1", "2", "3"}));
    // Three steps up from p102 pass Pack and User and reach copy102, the folder made for this copy
    // alone.
    EXPECT_FALSE(fs::exists(fs::path(paths[2]).parent_path().parent_path().parent_path()));
    EXPECT_TRUE(fs::exists(paths[3]));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE key_id = 102"), 0u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Tags WHERE preset_key = 102"), 0u);
}

TEST_F(PresetDeletionTest, AnUnknownPathStopsTheRemovalBeforeIt)
{
    const std::string first = AddCopy(100, 0);
    const std::string third = AddCopy(101, 1);
    // What the playlists hold in memory shows whether they were reloaded.
    Playlists().mPlaylists = {SPlaylist{7, "In memory", "", {}}};
    // The unknown path stands between two good ones: the first is already removed when it is met,
    // and the third is never reached.
    Playlists().RemovePresetFromPlaylists({first, Playlists().GetFolder() + "/nowhere", third});
    ASSERT_EQ(Playlists().GetPlaylists().size(), 1u);
    EXPECT_EQ(Playlists().GetPlaylists()[0].mName, "In memory");
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(third));
    EXPECT_EQ(Lines("Failed remove preset " + Playlists().GetFolder() +
                    "/nowhere from playlists : preset key id not found in database.")
                  .size(),
              1u);
    // The third copy had idx 1 and now has 0, so the gap left by the first was closed although the
    // call stopped early.
    EXPECT_EQ(Indices(), (std::vector<std::string>{"0"}));
    // Once every path was placed, they are.
    Playlists().RemovePresetFromPlaylists({third});
    // The entry set in memory has given way to the row from the database. "Live" is still listed
    // although its last copy is gone.
    ASSERT_EQ(Playlists().GetPlaylists().size(), 1u);
    EXPECT_EQ(Playlists().GetPlaylists()[0].mName, "Live");
}

TEST_F(PresetDeletionTest, ACopyOutsideTheCopyLayoutRemovesNoFolder)
{
    // An inherited playlist row on a preset of the instrument's own folder.
    const std::string sibling = WritePreset("Pack", "sibling");
    const std::string inherited = OwnFolder() + "/User/Pack/inherited";
    // Three steps up from this file lead to OwnFolder() itself, so a removal that climbed without
    // checking the layout would take the sibling and everything else of the instrument.
    AddCopy(100, 0, inherited);
    mController->DeletePreset("100", inherited);
    EXPECT_TRUE(fs::exists(sibling));
    EXPECT_TRUE(fs::is_directory(OwnFolder() + "/User/Pack"));
    // Under the playlist folder but one level short: the file and the folders it empties,
    // up to the playlist's own folder.
    const std::string shallow = Playlists().GetFolder() + "/Live/copy/User/p101";
    AddCopy(101, 0, shallow);
    mController->DeletePreset("101", shallow);
    EXPECT_FALSE(fs::exists(shallow));
    EXPECT_FALSE(fs::exists(Playlists().GetFolder() + "/Live/copy"));
    EXPECT_TRUE(fs::is_directory(Playlists().GetFolder() + "/Live"));
}

TEST_F(PresetDeletionTest, ACopyFolderThatLinksElsewhereRemovesTheFileAlone)
{
    const std::string elsewhere = mDir.File("elsewhere");
    fs::create_directories(elsewhere + "/User/Pack");
    CoreTest::WriteFile(elsewhere + "/keep", "x");
    // The link stands where three steps up from the file end. Removing that folder with its
    // content could reach the linked one, so the file keep serves as a witness there.
    fs::create_directory_symlink(elsewhere, Playlists().GetFolder() + "/linked");
    const std::string path = Playlists().GetFolder() + "/linked/User/Pack/p100";
    AddCopy(100, 0, path);
    mController->DeletePreset("100", path);
    // Checked through the real folder, since AddCopy wrote the file there by way of the link.
    EXPECT_FALSE(fs::exists(elsewhere + "/User/Pack/p100"));
    // Neither the linked folder nor the folders the file leaves empty there go.
    EXPECT_TRUE(fs::is_directory(elsewhere + "/User/Pack"));
    EXPECT_TRUE(fs::exists(elsewhere + "/keep"));
    EXPECT_TRUE(fs::is_symlink(Playlists().GetFolder() + "/linked"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE key_id = 100"), 0u);
}
} // namespace
