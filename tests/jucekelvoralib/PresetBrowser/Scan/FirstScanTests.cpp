// A first scan (a library without rows): its batches cross the pack folders and share their
// transactions, and the search index, paused while it writes, is made whole at its end. The
// index then holds what the triggers keep row by row, a search finds its presets, a later scan
// that adds presets keeps it, and a first scan stopped half way leaves it to the next start.

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Database/SearchIndex.h"

namespace
{
using namespace BrowserTest;
namespace fs = std::filesystem;

class FirstScanTest : public BrowserFixture
{
protected:
    // One synchronous start, every other connection closed.
    void Update()
    {
        mDb.reset();
        auto controller = Make();
        controller->Initialize(true, false, false);
    }
    // Presets "Warm Pad <n>" (every fifth) and "Cold Pad <n>" with comments of two words, in
    // packs of packSize.
    void WritePads(const std::string& prefix, int count, int packSize)
    {
        for (int i = 0; i < count; ++i)
        {
            SPresetFields fields;
            fields.mComment = i % 3 == 0 ? "" : std::string(i % 2 == 0 ? "Evolving" : "Plucked") + " texture";
            WritePreset(prefix + " " + std::to_string(i / packSize),
                        std::string(i % 5 == 0 ? "Warm" : "Cold") + " Pad " + std::to_string(i), fields);
        }
    }
    // The index's rows against the presets' texts as the triggers write them, and FTS5's own
    // check of each index.
    void ExpectIndexOfTheRows()
    {
        EXPECT_FALSE(SearchIndexPaused(Db()));
        EXPECT_TRUE(SearchIndexKept(Db()));
        EXPECT_EQ(List("SELECT rowid || ':' || name FROM Preset_Name_Search ORDER BY rowid"),
                  List("SELECT key_id || ':' || REPLACE(LOWER(name), ' ', '') FROM Preset_Id ORDER BY key_id"));
        EXPECT_EQ(List("SELECT rowid || ':' || comment FROM Preset_Comment_Search ORDER BY rowid"),
                  List("SELECT key_id || ':' || REPLACE(LOWER(comment), ' ', '') FROM Preset_Id WHERE "
                       "REPLACE(LOWER(comment), ' ', '') != '' ORDER BY key_id"));
        for (const char* table : {kNameSearchTable, kCommentSearchTable})
            EXPECT_EQ(Db().execute(std::string("INSERT INTO ") + table + " (" + table + ") VALUES ('integrity-check')",
                                   nullptr, nullptr),
                      0)
                << table;
    }
    // The presets a search of the pattern finds, against a plain LIKE of the same texts.
    size_t Found(const std::string& pattern)
    {
        EXPECT_EQ(FillSearchFound(Db(), pattern), 0);
        const size_t found = static_cast<size_t>(Db().ExecuteCount(std::string("SELECT COUNT(*) FROM ") + kSearchFoundTable));
        EXPECT_EQ(found, static_cast<size_t>(Db().ExecuteCount(
                             "SELECT COUNT(*) FROM Preset_Id WHERE REPLACE(LOWER(name), ' ', '') LIKE ?1 OR "
                             "REPLACE(LOWER(comment), ' ', '') LIKE ?1",
                             {pattern})))
            << pattern;
        return found;
    }
    void RemoveLibrary()
    {
        mDb.reset();
        fs::remove_all(OwnFolder());
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(DatabaseFile() + suffix);
    }
};

TEST_F(FirstScanTest, TheIndexMadeAtTheEndHoldsEveryRowAndALaterScanKeepsIt)
{
    // Four packs of 300: several batches, more than one transaction takes.
    WritePads("Pack", 1200, 300);
    Update();
    EXPECT_EQ(CountRows("Preset_Id"), 1200u);
    ExpectIndexOfTheRows();
    EXPECT_EQ(Found("%warmpad%"), 240u);
    EXPECT_EQ(Found("%evolving%"), 400u);

    // A later scan keeps the index batch by batch.
    WritePads("Glassy", 150, 100);
    for (int i = 0; i < 3; ++i)
        WritePreset("Leads", "Glassy Lead " + std::to_string(i));
    Update();
    EXPECT_EQ(CountRows("Preset_Id"), 1353u);
    ExpectIndexOfTheRows();
    EXPECT_EQ(Found("%glassylead%"), 3u);
    EXPECT_EQ(Found("%warmpad%"), 270u);
}

TEST_F(FirstScanTest, SeveralPackFoldersShareATransaction)
{
    const auto beginsOfAFirstScan = [this](int packSize) {
        RemoveLibrary();
        WriteManyPresets("Pack", 300, packSize);
        const size_t before = Executed("BEGIN IMMEDIATE");
        Update();
        EXPECT_EQ(CountRows("Preset_Id"), 300u);
        return Executed("BEGIN IMMEDIATE") - before;
    };
    const size_t onePack = beginsOfAFirstScan(300);
    EXPECT_EQ(beginsOfAFirstScan(100), onePack);
    EXPECT_EQ(beginsOfAFirstScan(10), onePack);
}

// Stopped while it reads its second batch, the first scan keeps the batch it wrote and its index
// paused (a search still finds every preset written); the next start makes the index.
TEST_F(FirstScanTest, AStoppedFirstScanLeavesTheIndexToTheNextStart)
{
    WriteManyPresets("Pack", 2000, 200);
    StartAndStopAtRead(700);
    const size_t stopped = CountRows("Preset_Id");
    EXPECT_GE(stopped, 200u);
    EXPECT_LT(stopped, 2000u);
    EXPECT_TRUE(SearchIndexPaused(Db()));
    EXPECT_EQ(Found("%pack1%"), static_cast<size_t>(Db().ExecuteCount(
                                    "SELECT COUNT(*) FROM Preset_Id WHERE name LIKE 'Pack 1%'")));

    Update();
    EXPECT_EQ(CountRows("Preset_Id"), 2000u);
    ExpectIndexOfTheRows();
    EXPECT_EQ(Found("%pack12%"), 111u);
}
} // namespace
