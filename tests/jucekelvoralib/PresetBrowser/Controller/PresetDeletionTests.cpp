// Deleting presets on a real database and real files: an ordinary preset with every row that
// names it, a path without a row, and playlist copies removed through the playlist
// controller, whose folder removal stays inside the copy layout.

#include "SelectionTestSupport.h"
#include "UnremovableFolder.h"

namespace
{
using namespace SelectionTest;
namespace fs = std::filesystem;

class PresetDeletionTest : public SelectionFixture
{
protected:
    // The base set-up comes first because it provides mController. Playlist key 1 is the one
    // AddCopy and Indices have built in, and its name, Live, is also the folder in the default
    // copy paths.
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
        // Key 100 gives Live/copy100/User/Pack/p100 under the playlist folder. The copy's own
        // folder is thus three levels above the file, which the folder checks in the tests below
        // count on.
        if (path.empty())
            path = Playlists().GetFolder() + "/Live/copy" + std::to_string(key) + "/User/Pack/p" + std::to_string(key);
        fs::create_directories(fs::path(path).parent_path());
        CoreTest::WriteFile(path, "preset");
        Run("INSERT INTO Preset_Id (key_id, name, instrument_key, sound_designer, pack, file_path, time_last_save) "
            "VALUES (?, ?, 51, 1, 1, ?, '0')",
            {key, "p" + std::to_string(key), path});
        // The position is taken as given, so a test that wants a playlist without gaps has to pass
        // consecutive values itself.
        Run("INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES (?, 1, ?)", {key, idx});
        // Gives each copy a dependent row, so that a deletion which only cleared Preset_Id would
        // show.
        Run("INSERT INTO Preset_Tags (preset_key, tag_key) VALUES (?, 1)", {key});
        return path;
    }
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
    // The key lookup has to wait for this library update, which gives the written file its row.
    // The qualified name calls the base class version directly, without virtual dispatch.
    mController->PresetBrowserController::Initialize(true, false, false);
    const int64_t key = mController->RowWriter().GetPresetKeyForPath(Db(), path);
    ASSERT_GT(key, 0);
    // Metadata and Featured rows are inserted by hand, so that the loop below can notice if the
    // deletion skips either table.
    Run("INSERT INTO Preset_Metadata (preset_key, name, value) VALUES (?, 'k', 'v')", {key});
    Run("INSERT INTO Featured (featured_idx, instrument_key, preset_key) VALUES (1, 51, ?)", {key});
    mController->DeletePresetAtPath(path);
    EXPECT_FALSE(fs::exists(path));
    // These four tables name the preset by preset_key, whereas Preset_Id has it as key_id and is
    // therefore checked separately.
    for (const char* table : {"Preset_Characteristics", "Preset_Tags", "Preset_Metadata", "Featured"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE preset_key = ?", {key}), 0u) << table;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE key_id = ?", {key}), 0u);
}

// A folder that does not let the file go: nothing changes, neither the file nor a row that
// names the preset, and the caller is told.
TEST_F(PresetDeletionTest, AFileThatCannotGoKeepsEveryRow)
{
    SPresetFields fields;
    fields.mTags = {"Warm"};
    const std::string path = WritePreset("Pack", "a", fields);
    mController->PresetBrowserController::Initialize(true, false, false);
    const int64_t key = mController->RowWriter().GetPresetKeyForPath(Db(), path);
    ASSERT_GT(key, 0);
    const std::string bytes = CoreTest::ReadFile(path);
    // Counts the preset's row and its tags anew at each call, giving "1 1" while both exist, so
    // one string comparison before and after covers the two tables.
    const auto rows = [&] {
        return std::to_string(Count("SELECT COUNT(*) FROM Preset_Id WHERE key_id = ?", {key})) + " " +
               std::to_string(Count("SELECT COUNT(*) FROM Preset_Tags WHERE preset_key = ?", {key}));
    };
    const std::string before = rows();
    ASSERT_EQ(before, "1 1") << "its row and its tag";
    // Made only after the preset is written and scanned, since writing needs the folder open. It
    // is a named local, so it lives until the end of the test and still holds during the deletion.
    CoreTest::UnremovableFolder readOnly(fs::path(path).parent_path().string());
    // Where the folder can't be locked the deletion would simply succeed, so the test is skipped
    // instead of reporting a failure.
    if (!readOnly.IsSet())
        GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
    EXPECT_FALSE(mController->DeletePresetAtPath(path));
    EXPECT_EQ(CoreTest::ReadFile(path), bytes);
    EXPECT_EQ(rows(), before);
    size_t entries = 0;
    // Counts whatever isn't the preset itself. A file left under a set-aside name such as
    // .a.deleting would make this 1.
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        entries += entry.path().filename() == "a" ? 0 : 1;
    EXPECT_EQ(entries, 0u) << "nothing left beside it";
}

TEST_F(PresetDeletionTest, APathWithoutARowRemovesTheFileAlone)
{
    const std::string kept = WritePreset("Pack", "kept");
    mController->PresetBrowserController::Initialize(true, false, false);
    // Written after the library update, so it has no row. The preset called kept does have one,
    // which makes the unchanged row count below meaningful.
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
    // Keys 100 to 104 take positions 0 to 4. Deleting 102 leaves 0, 1, 3 and 4, and the last two
    // must move down to give 0 to 3.
    for (int64_t i = 0; i < 5; ++i)
        paths.push_back(AddCopy(100 + i, i));
    mController->DeletePreset("102", paths[2]);
    EXPECT_EQ(Indices(), (std::vector<std::string>{"0", "1", "2", "3"}));
    // Three parents up from Live/copy102/User/Pack/p102 is Live/copy102, so the whole folder of
    // the copy has to be gone, not just the file.
    EXPECT_FALSE(fs::exists(fs::path(paths[2]).parent_path().parent_path().parent_path()));
    EXPECT_TRUE(fs::exists(paths[3]));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE key_id = 102"), 0u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Tags WHERE preset_key = 102"), 0u);
}

TEST_F(PresetDeletionTest, TheRemovalFromPlaylistsIsOneTransactionAndAlwaysReloadsTheViews)
{
    // Each row: what goes wrong, what stays in the playlist and on disk, the error lines.
    struct SCase
    {
        const char* mWhat;
        // A function rather than a list, because the paths come from the copies that are made anew
        // inside the loop for each case.
        std::function<std::vector<std::string>(const std::string&, const std::string&)> mPaths;
        const char* mSql;
        std::vector<std::string> mIndices;
        bool mFirstFileKept;
        // Fragments of the expected log lines, matched in the order they are logged; their number
        // must agree as well.
        std::vector<std::string> mErrors;
    };
    const std::string unknown = Playlists().GetFolder() + "/nowhere";
    const SCase cases[] = {
        {"the second path unknown", [&](const std::string& first, const std::string&) {
             // The known path is still removed although the second one fails. Copy 101 then moves
             // from position 1 to 0, which is the single index expected.
             return std::vector<std::string>{first, unknown};
         }, "", {"0"}, false, {"Failed remove preset " + unknown + " from playlists : preset key id not found in database."}},
        {"a statement aborted", [&](const std::string& first, const std::string&) {
             // The trigger aborts the delete statement, so the transaction is rolled back: both
             // positions stay, and the file must not have been removed ahead of the rows.
             return std::vector<std::string>{first};
         }, "CREATE TRIGGER refuse BEFORE DELETE ON Preset_Playlists BEGIN SELECT RAISE(ABORT, 'refused'); END",
         {"0", "1"}, true,
         {"from playlists : the statement failed: DELETE FROM Preset_Playlists",
          "Presets not removed from their playlists: the removal was rolled back"}},
        {"the copy cannot be removed", [&](const std::string&, const std::string& stuck) {
             // Here the rows go although the path on disk stays. Copy 100 wasn't asked for and
             // keeps position 0, hence one index and a kept first file.
             return std::vector<std::string>{stuck};
         }, "", {"0"}, true, {"Failed remove preset " + Playlists().GetFolder() + "/Live/stuck from playlists : the copy could not be removed"}},
    };
    for (const SCase& c : cases)
    {
        // Has to come before the deletes: the trigger left by the previous case would abort the
        // clearing of Preset_Playlists.
        Run("DROP TRIGGER IF EXISTS refuse");
        Run("DELETE FROM Preset_Playlists");
        Run("DELETE FROM Preset_Id");
        Run("DELETE FROM Preset_Tags");
        // The sink keeps the lines of earlier cases, so only those from this index on belong to
        // the current one.
        const size_t linesBefore = SinkLines().size();
        const std::string first = AddCopy(100, 0);
        // A copy outside the copy layout whose path is a folder that is not empty.
        const std::string stuck = Playlists().GetFolder() + "/Live/stuck";
        // AddCopy creates the folder and a file in it; the update that follows points the row at
        // the folder itself. Removing a folder that isn't empty as if it were a file fails, which
        // needs no special permissions.
        AddCopy(101, 1, stuck + "/inside");
        Run("UPDATE Preset_Id SET file_path = ? WHERE key_id = 101", {stuck});
        // The rows were written with plain SQL, so the playlists in memory have to be loaded from
        // them before the removal.
        Playlists().LoadPlaylists();
        // The trigger is installed last, after the set-up has finished with the table. An empty
        // string means the case needs no SQL; the pointer itself must not be null.
        if (*c.mSql != 0)
            Run(c.mSql);
        // What the playlists hold in memory shows whether they were reloaded.
        Playlists().mPlaylists = {SPlaylist{7, "In memory", "", {}}};
        // Failures are reported through the log and not by exception, so the call has to return
        // normally in all three cases.
        EXPECT_NO_THROW(Playlists().RemovePresetFromPlaylists(c.mPaths(first, stuck))) << c.mWhat;
        // Stops the test before the index below if the list is empty. The name Live instead of "In
        // memory" proves the reload, also after a rollback.
        ASSERT_EQ(Playlists().GetPlaylists().size(), 1u) << c.mWhat;
        EXPECT_EQ(Playlists().GetPlaylists()[0].mName, "Live") << c.mWhat;
        EXPECT_EQ(Indices(), c.mIndices) << c.mWhat;
        EXPECT_EQ(fs::exists(first), c.mFirstFileKept) << c.mWhat;
        const std::string concert = CoreTest::ReadFile(Playlists().GetFolder() + "/plugin.concert.xml");
        // The concert file has to agree with the rows: it names p100 exactly when that copy is
        // still in the playlist.
        EXPECT_EQ(concert.find("p100") != std::string::npos, c.mFirstFileKept) << c.mWhat << "\n" << concert;
        std::vector<std::string> errors;
        const std::vector<std::string> lines = SinkLines();
        for (size_t i = linesBefore; i < lines.size(); ++i)
            if (lines[i].find("Failed remove preset") != std::string::npos ||
                lines[i].find("Presets not removed") != std::string::npos)
                errors.push_back(lines[i]);
        // An assertion and not an expectation, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(errors.size(), c.mErrors.size()) << c.mWhat;
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.mErrors[i]), std::string::npos) << c.mWhat << ": " << errors[i];
    }
}

TEST_F(PresetDeletionTest, ACopyOutsideTheCopyLayoutRemovesNoFolder)
{
    // An inherited playlist row on a preset of the instrument's own folder.
    const std::string sibling = WritePreset("Pack", "sibling");
    const std::string inherited = OwnFolder() + "/User/Pack/inherited";
    AddCopy(100, 0, inherited);
    // Going three levels up, as for a regular copy, would reach the instrument's own folder from
    // User/Pack/inherited, and removing that would take the sibling preset along.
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
    // The path below lies under the playlist folder by its text, but the link leads out of it.
    // Three levels up from p100 is the link, so a recursive removal through it could reach the
    // file called keep.
    fs::create_directory_symlink(elsewhere, Playlists().GetFolder() + "/linked");
    const std::string path = Playlists().GetFolder() + "/linked/User/Pack/p100";
    AddCopy(100, 0, path);
    mController->DeletePreset("100", path);
    EXPECT_FALSE(fs::exists(elsewhere + "/User/Pack/p100"));
    // Neither the linked folder nor the folders the file leaves empty there go.
    EXPECT_TRUE(fs::is_directory(elsewhere + "/User/Pack"));
    EXPECT_TRUE(fs::exists(elsewhere + "/keep"));
    // Looks at the link itself without following it, so it also fails if the link was replaced by
    // a real folder.
    EXPECT_TRUE(fs::is_symlink(Playlists().GetFolder() + "/linked"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE key_id = 100"), 0u);
}
// Counts the "manager changed as a whole" events its manager delivers.
class ManagerChangeCounter : public IPresetManager::IListener
{
public:
    // Registers itself for its whole lifetime and keeps only a reference, so the manager has to
    // outlive the counter.
    explicit ManagerChangeCounter(IPresetManager& manager) : mManager(manager) { mManager.AddListener(this); }
    ~ManagerChangeCounter() override { mManager.RemoveListener(this); }
    void OnPresetManagerChanged() override { ++mCount; }
    IPresetManager& mManager;
    int mCount = 0;
};

TEST_F(PresetDeletionTest, EveryChangeOfThePresetRowsTellsTheManagersListeners)
{
    // Lists built from the rows (the preset menu's Previous/Next) are built again after each.
    const std::string a = WritePreset("Pack", "a");
    const std::string b = WritePreset("Pack", "b");
    const std::string c = WritePreset("Pack", "c");
    mController->PresetBrowserController::Initialize(true, false, false);
    // Created after the first library update, whose events therefore aren't counted.
    ManagerChangeCounter counter(mManager);
    struct SStep
    {
        const char* mWhat;
        std::function<void()> mRun;
        // The exact number of events: a change that notifies twice fails just like one that
        // doesn't notify.
        int mEvents;
    };
    // The steps share one library and run in this order. Each of the presets a, b and c is used up
    // by its own step, and the last step finds nothing new only because the one before it has
    // already dealt with the missing file.
    const SStep steps[] = {
        {"a save", [&] {
             const std::string path = WritePreset("Pack", "saved");
             PresetData saved;
             ASSERT_TRUE(ReadPresetFile(path, saved, true, false, true));
             ASSERT_TRUE(mController->AddOrUpdatePresetFile(saved.mId, path, 0, true));
         }, 1},
        {"a deletion", [&] { mController->DeletePresetAtPath(a); }, 1},
        {"a rename", [&] {
             // The key is looked up when the step runs, while the row still has the old path;
             // after the rename, b would no longer find it.
             SPresetInfoEdits edits;
             edits.mName = "renamed";
             ASSERT_TRUE(mController->updatePreset(edits, std::to_string(mController->RowWriter().GetPresetKeyForPath(Db(), b)),
                                                   false, false, false));
         }, 1},
        {"an info edit that renames nothing", [&] {
             SPresetInfoEdits edits;
             edits.mFavorite = "1";
             ASSERT_TRUE(mController->updatePreset(edits, std::to_string(mController->RowWriter().GetPresetKeyForPath(Db(), c)),
                                                   false, false, false));
         }, 0},
        {"a library update that found a file gone", [&] {
             // Removed behind the controller's back, so the update itself has to notice that the
             // row has lost its file.
             fs::remove(c);
             mController->PresetBrowserController::Initialize(true, false, false);
         }, 1},
        {"a library update that found nothing new", [&] { mController->PresetBrowserController::Initialize(true, false, false); },
         0},
    };
    for (const SStep& step : steps)
    {
        // Set back before each step, so the expected numbers are per step and not running totals.
        counter.mCount = 0;
        step.mRun();
        EXPECT_EQ(counter.mCount, step.mEvents) << step.mWhat;
    }
}
} // namespace

// A deletion cut short after its set-aside (the host ended there): the next start puts the
// file back when its row still names it, under its key with its tag and heart; a file whose
// row went is removed; a file at the name again keeps both.
TEST_F(PresetDeletionTest, AFileADeletionLeftSetAsideIsSettledAtTheNextStart)
{
    struct SCase
    {
        const char* mWhat;
        bool mRowKept;
        bool mNameTaken;
        // In sorted order; the dot comes before the letter L, so the set-aside name is listed
        // first.
        std::vector<std::string> mFolder;
        uint64_t mRows;
    };
    const SCase cases[] = {
        {"its row kept", true, false, {"Lead"}, 1},
        {"its row gone", false, false, {}, 0},
        {"its name taken", true, true, {".Lead.deleting", "Lead"}, 1},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        // Only the folder is cleared between the cases. The database stays, which is why the key
        // is read again in each of them.
        fs::remove_all(OwnFolder() + "/User/Mine");
        SPresetFields fields;
        fields.mTags = {"Warm"};
        fields.mFavorite = true;
        const std::string path = WritePreset("Mine", "Lead", fields);
        const std::string bytes = CoreTest::ReadFile(path);
        mController->PresetBrowserController::Initialize(true, false, false);
        const int64_t key = mController->RowWriter().GetPresetKeyForPath(Db(), path);
        ASSERT_GT(key, 0);
        const std::string aside = OwnFolder() + "/User/Mine/.Lead.deleting";
        // Leaves the state of an interrupted deletion: the file is under its set-aside name while
        // the rows still have the old path.
        fs::rename(path, aside);
        // Preset_Id finds the preset by key_id and the tags by preset_key, so the condition
        // depends on the table.
        if (!test.mRowKept)
            for (const char* table : {"Preset_Tags", "Preset_Id"})
                Run(std::string("DELETE FROM ") + table + (std::string(table) == "Preset_Id" ? " WHERE key_id = ?"
                                                                                              : " WHERE preset_key = ?"),
                    {key});
        if (test.mNameTaken)
            CoreTest::WriteFile(path, bytes);
        // The plug-in closed and started again.
        mController.reset();
        // The old controller is destroyed before this one is built; a plain assignment would
        // construct the new one while the old still had the same database file in use.
        mController = std::make_unique<SelectionController>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        mController->Initialize(true, false, false);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(OwnFolder() + "/User/Mine"))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, test.mFolder);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Lead'"), test.mRows);
        if (test.mRowKept)
        {
            EXPECT_EQ(CoreTest::ReadFile(path), bytes);
            // The same key shows that the old row was kept. A row deleted and inserted again could
            // look alike but would lose what refers to the key.
            EXPECT_EQ(mController->RowWriter().GetPresetKeyForPath(Db(), path), key) << "under its key";
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Tags WHERE preset_key = ?", {key}), 1u) << "its tag";
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE key_id = ? AND favorite = 1", {key}), 1u);
        }
    }
}
