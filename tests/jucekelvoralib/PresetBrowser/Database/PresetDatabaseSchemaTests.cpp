// The schema and the start-up rule on real files.

#include "DatabaseTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetDatabaseSchema.h"

#include <filesystem>

namespace
{
using namespace DatabaseTest;
using namespace JuceKelvoraLib;

// Names come back in SQLite's default byte order, the same order std::sort gives ExpectedTables(),
// so the two lists compare directly. The backslash makes the first underscore literal, so a name
// such as Preset_Search is left out. SQLite's own tables are not filtered: an AUTOINCREMENT column
// would add sqlite_sequence here and fail the comparison.
std::vector<std::string> Tables(Database& database)
{
    std::vector<std::string> names;
    // The search indexes' tables have tests of their own.
    database.ExecuteList("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'Preset\\_%Search%' "
                         "ESCAPE '\\' ORDER BY name",
                         &names);
    return names;
}

// The 21 tables a finished creation leaves. A table added to the schema has to be added here, and
// the success counts of 21 and 20 in the tests below move with it.
std::vector<std::string> ExpectedTables()
{
    std::vector<std::string> names = {"Status", "Characteristics_Types", "Characteristics", "Instruments", "Packs",
                                      "Preset_Characteristics", "Preset_Id", "Preset_Recommendation_Names",
                                      "Preset_Recommendation_Coords", "Sound_Designers", "Types", "Variations",
                                      "Preset_Playlists", "Playlists", "Preset_Metadata", "Tags", "Preset_Tags",
                                      "Featured", "Types_V2", "Subtypes_V2", "Descriptions"};
    std::sort(names.begin(), names.end());
    return names;
}

// Read as text from the file's header; a file whose version was never set answers "0".
std::string Version(Database& database)
{
    return QueryText(database, "PRAGMA user_version");
}

class SchemaTest : public DatabaseFixture
{
};

TEST_F(SchemaTest, EmptyFileGetsEveryTableAndVersion35)
{
    PresetBrowserModel model(DbPath(), Options());
    model.CreateTables();
    EXPECT_EQ(Tables(model.mDatabase), ExpectedTables());
    EXPECT_EQ(Version(model.mDatabase), "35");
    // One success line is logged per created table, so the number equals the length of
    // ExpectedTables().
    EXPECT_EQ(Count("-> success"), 21u);
    EXPECT_EQ(Count("| notice | Creating table Preset_Id : "), 1u);
}

// Creating twice is tolerated for 20 of the 21 tables; Preset_Tags is the one whose statement
// reports an existing table as an error, and that failure does not disturb the version.
TEST_F(SchemaTest, SecondCreationFailsForPresetTagsOnly)
{
    PresetBrowserModel model(DbPath(), Options());
    model.CreateTables();
    // The captured log keeps growing over the test, so the second run is measured as a difference:
    // 21 successes before, 41 after, 20 of its own.
    const size_t successes = Count("-> success");
    model.CreateTables();
    EXPECT_EQ(Count("-> fail"), 1u);
    EXPECT_EQ(Count("-> success") - successes, 20u);
    EXPECT_EQ(Count("table `Preset_Tags` already exists"), 1u);
    EXPECT_EQ(Version(model.mDatabase), "35");
}

// Uniqueness covers the pair (name, factory): ("A", 0) and ("A", 1) live side by side, and the
// second ("A", 1) is refused.
TEST_F(SchemaTest, PackNamesAreUniquePerFactoryFlag)
{
    PresetBrowserModel model(DbPath(), Options());
    model.CreateTables();
    const std::string insert = "INSERT INTO Packs (name, factory) VALUES (?, ?)";
    EXPECT_EQ(model.mDatabase.executeValues(insert, {std::string("A"), int64_t{0}}, nullptr, nullptr), 0);
    EXPECT_EQ(model.mDatabase.executeValues(insert, {std::string("A"), int64_t{1}}, nullptr, nullptr), 0);
    EXPECT_EQ(model.mDatabase.executeValues(insert, {std::string("A"), int64_t{1}}, nullptr, nullptr),
              SQLITE_CONSTRAINT);
}

TEST_F(SchemaTest, PresetRowWithOnlyRequiredColumnsGetsTheDefaults)
{
    PresetBrowserModel model(DbPath(), Options());
    model.CreateTables();
    ASSERT_EQ(model.mDatabase.execute("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, "
                                      "time_last_save) VALUES ('p', 51, 1, 1, '/p', '0')",
                                      nullptr, nullptr),
              0);
    Database::Rows rows;
    ASSERT_EQ(model.mDatabase.ExecuteRows("SELECT favorite, instrument_variation_key_id, featured_idx, rating, "
                                          "comment, time_last_open, typeof(rating) FROM Preset_Id",
                                          {}, rows),
              0);
    ASSERT_EQ(rows.size(), 1u);
    // The text "0.0" alone could come from a text column; typeof() at the end proves the default
    // rating is stored as a real number.
    const std::vector<std::optional<std::string>> expected = {"0", "1", "10000", "0.0", "", "0", "real"};
    EXPECT_EQ(rows[0], expected);
}

// One start on a prepared file: what the file holds before, and what must be left of it
// afterwards.
struct SVersionCase
{
    const char* label;
    int version;
    // When true, the file gets the whole schema and one row in Tags; when false, it has a version
    // number and no table.
    bool withTables;
    const char* versionAfter;
    // Whether the Tags row 'mine' is still in the database after the start.
    bool rowKept;
    // Whether a copy named after the old version, such as .v34.bak, lies beside the database.
    bool copyKept;
};

class VersionRuleTest : public SchemaTest, public testing::WithParamInterface<SVersionCase>
{
};

TEST_P(VersionRuleTest, StartUpRule)
{
    const SVersionCase& c = GetParam();
    {
        // This model lives in its own scope so that its connection is closed before the next one
        // opens the file, as between two runs of the program.
        PresetBrowserModel model(DbPath(), Options());
        if (c.withTables)
        {
            model.CreateTables();
            ASSERT_EQ(model.mDatabase.execute("INSERT INTO Tags (name) VALUES ('mine')", nullptr, nullptr), 0);
        }
        // Must follow CreateTables(), which sets the version to 35 and would overwrite the case's
        // number.
        ASSERT_EQ(model.mDatabase.execute("PRAGMA user_version = " + std::to_string(c.version), nullptr, nullptr), 0);
    }
    PresetBrowserModel model(DbPath(), Options());
    model.ApplySchemaVersionRule();
    EXPECT_EQ(Version(model.mDatabase), c.versionAfter);
    EXPECT_EQ(Tables(model.mDatabase), ExpectedTables());
    EXPECT_EQ(model.mDatabase.ExecuteCount("SELECT COUNT(*) FROM Tags"), c.rowKept ? 1u : 0u);
    const std::string copy = DbPath() + ".v" + std::to_string(c.version) + ".bak";
    EXPECT_EQ(std::filesystem::exists(copy), c.copyKept);
    if (c.copyKept)
    {
        // The copy has to hold the state from before the reset: for version 34 it still has the
        // row and says 34, while the database itself is empty and says 35.
        Database old(copy, RawConnection::Options());
        EXPECT_EQ(old.ExecuteCount("SELECT COUNT(*) FROM Tags"), 1u);
        EXPECT_EQ(Version(old), std::to_string(c.version));
    }
}

// Version 0 with tables is completed in place and keeps its row. 34 is copied aside, then rebuilt
// empty. 35 is left as it is, and 36 keeps both its number and its row. A higher number does not
// protect a file without tables: 40 becomes 35, and no copy is made because there was nothing to
// keep.
INSTANTIATE_TEST_SUITE_P(Versions, VersionRuleTest,
                         testing::Values(SVersionCase{"NewFile", 0, false, "35", false, false},
                                         SVersionCase{"ZeroWithTables", 0, true, "35", true, false},
                                         SVersionCase{"Obsolete34", 34, true, "35", false, true},
                                         SVersionCase{"Current35", 35, true, "35", true, false},
                                         SVersionCase{"Newer36", 36, true, "36", true, false},
                                         SVersionCase{"Newer40WithoutTables", 40, false, "35", false, false}),
                         [](const testing::TestParamInfo<SVersionCase>& info) { return info.param.label; });

TEST_F(SchemaTest, ResetInPlaceLosesNoWriteOfAConnectionThatStaysOpen)
{
    {
        PresetBrowserModel model(DbPath(), Options());
        model.CreateTables();
        ASSERT_EQ(model.mDatabase.execute("PRAGMA user_version = 34", nullptr, nullptr), 0);
    }
    // The playlist's connection (or another instance) is open before the reset.
    Database other(DbPath(), RawConnection::Options());
    // Makes this connection really read the file before the reset; SQLite does not touch the
    // file's content until a statement needs it.
    ASSERT_EQ(other.ExecuteCount("SELECT COUNT(*) FROM Tags"), 0u);

    PresetBrowserModel model(DbPath(), Options());
    model.ApplySchemaVersionRule();
    ASSERT_EQ(Version(model.mDatabase), "35");

    // Had the reset put a new file at the path, this connection could still be writing to the old
    // one, and the row would be missing from the two counts that follow.
    ASSERT_EQ(other.execute("INSERT INTO Tags (name) VALUES ('after reset')", nullptr, nullptr), 0);
    EXPECT_EQ(model.mDatabase.ExecuteCount("SELECT COUNT(*) FROM Tags"), 1u);
    EXPECT_FALSE(std::filesystem::exists(DbPath() + "-journal"));
    // A connection opened afterwards finds the file by its path, so it proves the row is in the
    // file that the next start will use.
    Database reopened(DbPath(), RawConnection::Options());
    EXPECT_EQ(reopened.ExecuteCount("SELECT COUNT(*) FROM Tags"), 1u);
}

TEST_F(SchemaTest, MissingTableAfterCreationLeavesVersionZeroForTheNextStart)
{
    PresetBrowserModel model(DbPath(), Options());
    // An index of that name makes the creation of Featured fail.
    ASSERT_EQ(model.mDatabase.execute("CREATE TABLE other (a)", nullptr, nullptr), 0);
    // Tables and indexes share one set of names in SQLite, so this blocks a single table and lets
    // the other 20 be created.
    ASSERT_EQ(model.mDatabase.execute("CREATE INDEX Featured ON other (a)", nullptr, nullptr), 0);
    model.CreateTables();
    EXPECT_EQ(Count("-> fail"), 1u);
    // The version is written only when no table is missing. Left at 0, the file falls under the
    // ZeroWithTables case above at the next start, which completes it without losing rows.
    EXPECT_EQ(Version(model.mDatabase), "0");
    EXPECT_EQ(Count("CreateTables: table Featured is missing"), 1u);
}

// A second connection holds the write lock, so the creation's transaction gets SQLITE_BUSY, the 5
// in the log line.
TEST_F(SchemaTest, CreationThatCannotBeginCreatesNoTableAndTheNextStartDoes)
{
    RawConnection other(DbPath());
    // The journal mode is stored in the file. Set before the lock is taken, it is already in place
    // when the model opens the file, and WAL lets that model read while the lock is held.
    ASSERT_EQ(other.Exec("PRAGMA journal_mode=WAL"), 0);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), 0);
    {
        PresetBrowserModel model(DbPath(), ShortBusyOptions());
        EXPECT_FALSE(model.CreateTables());
    }
    EXPECT_EQ(Count("| error  | CreateTables: the transaction could not begin (5), no table created"), 1u);
    EXPECT_EQ(Count("Creating table "), 0u);
    ASSERT_EQ(other.Exec("ROLLBACK"), 0);

    PresetBrowserModel next(DbPath(), Options());
    // Neither a table nor a version was left behind, so the next start treats the file as new.
    EXPECT_TRUE(Tables(next.mDatabase).empty());
    EXPECT_EQ(Version(next.mDatabase), "0");
    next.ApplySchemaVersionRule();
    EXPECT_EQ(Tables(next.mDatabase), ExpectedTables());
    EXPECT_EQ(Version(next.mDatabase), "35");
}

TEST_F(SchemaTest, UnloadedDatabaseCreatesNothing)
{
    SDatabaseOptions options = Options();
    // Replaces the whole candidate list with one absent path, so no other SQLite library can be
    // picked up.
    options.mLibraryCandidates = {mDir.File("absent.so")};
    PresetBrowserModel model(DbPath(), options);
    // Its transaction cannot begin: not one table is tried.
    EXPECT_FALSE(model.CreateTables());
    EXPECT_EQ(Count("CreateTables: the transaction could not begin (57005), no table created"), 1u);
    EXPECT_EQ(Count("Creating table "), 0u);
    // Without the library nothing could create the file, so its absence shows the failure came
    // before any access to the disk.
    EXPECT_FALSE(std::filesystem::exists(DbPath()));
}
} // namespace
