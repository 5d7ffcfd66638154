// The library scanner on a bare database, the preset files themselves and fake views of the
// browser: what it hands the hooks (the batches, the news, the lookup values) and what it
// leaves in the rows after a first scan, a rescan, a removal and a stop.

#include "DatabaseTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/LibraryScanner.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace DatabaseTest;
using namespace JuceKelvoraLib;
namespace fs = std::filesystem;

// A LibraryScanner runs here without a controller, on real preset files and a real database, with
// fakes in place of the browser. The scanner hands each batch to the scan hooks, which note its
// size and pass it back to the scanner's own writer, and the row writer asks the row hooks for
// keys and the time. The fixture ties these together in SetUp and must set the hooks' scanner
// pointer before a scan writes. Hook counts add up over all the scans of a test, so a second scan
// is judged by whether they moved.
class ScannerFakeRowHooks : public IPresetRowHooks
{
public:
    // A fixed time keeps the rows independent of the clock.
    int64_t Now() const override { return 1234; }
    // The same key for each preset, so no test here can depend on variations.
    int GetVariationKey(Database&, int32_t, uint32_t, bool) override { return 1; }
    std::string GetTypeKey(Database&, const std::string&) override { return ""; }
    std::string GetCharacteristicsTypeKey(Database&, const std::string&) override { return ""; }
    void InsertCharacteristicsTypes(Database&, const std::map<std::string, std::vector<std::string>>&) override {}
};

// The browser's side: the batches go to the scanner's own writer, everything else is counted.
class ScannerFakeHooks : public ILibraryScanHooks
{
public:
    // The batch goes straight back to the scanner, which fills the keys. Were it only counted, no
    // preset rows would be written and the checks on the tables would fail.
    void WriteScanBatch(Database& database, const ScanEntry* entries, size_t count, bool hideInBrowser,
                        std::vector<int64_t>& keys) override
    {
        mBatchSizes.push_back(count);
        mScanner->WriteScanBatch(database, entries, count, hideInBrowser, keys);
    }
    void PostScanHook() override { ++mPostScans; }
    void AnnouncePresetRowsChanged() override { ++mAnnounced; }
    void RunVariationsPass(Database&) override { ++mVariationPasses; }
    // Notes the pack names and writes nothing to the database. Lookup rows that a test finds were
    // therefore not put there by this hook.
    void InsertLookupValues(Database&, const ScanLookupValues& values) override
    {
        for (const auto& pack : values.mPacks)
            mPacks.push_back(pack.first);
    }
    std::string GetInstrumentCondition(const std::vector<std::string>&, bool) const override { return ""; }

    // Not owned, and null until SetUp has built the scanner, so no batch may be written before
    // then.
    LibraryScanner* mScanner = nullptr;
    std::vector<size_t> mBatchSizes;
    std::vector<std::string> mPacks;
    int mPostScans = 0;
    int mAnnounced = 0;
    int mVariationPasses = 0;
};

// The order of the members matters: the row hooks come before the writer that is built on them,
// and the scanner comes last, so it is destroyed first, while everything it was given still
// exists.
class LibraryScannerAloneTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        mModel = std::make_unique<PresetBrowserModel>(DbPath(), Options());
        // The scanner expects its tables to be there, and no controller start creates them here.
        mModel->CreateTables();
        // The atomic flags cannot be copied, so the scanner works on the fixture's own. A test can
        // therefore set mStop after this point and read mRefresh after a scan.
        mScanner = std::make_unique<LibraryScanner>(
            SLibraryScanSources{*mModel,
                                {mSleep, mReader, mScanReaders, mFileStatus, mDatabaseOptions},
                                mInstrumentKey,
                                mStop,
                                mRefresh,
                                mClaimHeld,
                                mWriter},
            mRowHooks, mHooks);
        // The scanner needs the hooks to be built, and the hooks need the scanner to pass batches
        // back. The circle is closed here, once both exist.
        mHooks.mScanner = mScanner.get();
    }

    std::string WritePreset(const std::string& pack, const std::string& name, const std::vector<std::string>& tags)
    {
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = pack;
        preset.mId.mInstrumentIndex = static_cast<int32_t>(mInstrumentKey);
        preset.mId.mType = "Bass";
        preset.mId.mTags = tags;
        // The pack lies in the User folder of the instrument's own folder, the depth at which the
        // scanner looks for presets. The instrument written into the preset is the same one.
        const std::string folder = mDir.File(GetInstrumentFullName(mInstrumentKey) + "/User/" + pack);
        fs::create_directories(folder);
        const std::string path = folder + "/" + name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        SavePresetDataToStream(file, preset);
        EXPECT_TRUE(file.good()) << path;
        return path;
    }
    std::string Rows(const std::string& sql) { return QueryText(mModel->mDatabase, sql); }
    std::string Names()
    {
        // The names are sorted in the inner query, so the result does not depend on the order in
        // which the files were read and given keys.
        return Rows("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id ORDER BY name)");
    }

    // Waits requested by the scanner return at once, so the tests spend no time on them.
    std::function<void(std::chrono::milliseconds)> mSleep = [](std::chrono::milliseconds) {};
    std::shared_ptr<IPresetFileReader> mReader = std::make_shared<PresetFileReader>();
    // With two readers the order in which packs arrive is not fixed, which is why the tests sort
    // batch sizes and pack names before comparing them.
    unsigned mScanReaders = 2;
    // The real file status, so a file deleted by a test is reported as truly gone.
    std::function<fs::file_status(const std::string&, std::error_code&)> mFileStatus =
        [](const std::string& path, std::error_code& error) { return fs::status(path, error); };
    SDatabaseOptions mDatabaseOptions;
    uint32_t mInstrumentKey = 51;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mRefresh{false};
    std::atomic<bool> mClaimHeld{false};
    std::unique_ptr<PresetBrowserModel> mModel;
    ScannerFakeRowHooks mRowHooks;
    PresetRowWriter mWriter{mRowHooks};
    ScannerFakeHooks mHooks;
    std::unique_ptr<LibraryScanner> mScanner;
};

TEST_F(LibraryScannerAloneTest, AFirstScanWritesEachPackFolderThroughTheHooksAndARescanWritesNothing)
{
    WritePreset("Pads", "Warm", {"Soft"});
    WritePreset("Pads", "Wide", {"Soft", "Airy"});
    WritePreset("Keys", "Bell", {});

    EXPECT_TRUE(mScanner->ScanLibrary(mModel->mDatabase, true));
    EXPECT_EQ(Names(), "Bell,Warm,Wide");
    std::vector<size_t> sizes = mHooks.mBatchSizes;
    std::sort(sizes.begin(), sizes.end());
    // One batch per pack folder: Keys has one preset and Pads has two.
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 2}));
    std::sort(mHooks.mPacks.begin(), mHooks.mPacks.end());
    EXPECT_EQ(mHooks.mPacks, (std::vector<std::string>{"Keys", "Pads"}));
    // Links, not tags: Warm has one and Wide has two, with Soft shared between them.
    EXPECT_EQ(Rows("SELECT count(*) FROM Preset_Tags"), "3");
    EXPECT_EQ(mHooks.mPostScans, 1);
    EXPECT_EQ(mHooks.mAnnounced, 1);
    EXPECT_TRUE(mRefresh.load());

    // The scanner sets this flag but the test must clear it, or the check after the rescan would
    // see the first scan's request.
    mRefresh = false;
    EXPECT_TRUE(mScanner->ScanLibrary(mModel->mDatabase, true));
    // Still the two batches of the first scan. The rescan handed over none, not even an empty one.
    EXPECT_EQ(mHooks.mBatchSizes.size(), 2u);
    EXPECT_EQ(mHooks.mAnnounced, 1);
    EXPECT_FALSE(mRefresh.load());
    EXPECT_EQ(Names(), "Bell,Warm,Wide");
}

TEST_F(LibraryScannerAloneTest, AFileGoneTakesItsRowAndItsLinksAndIsAnnounced)
{
    WritePreset("Pads", "Warm", {"Soft"});
    const std::string wide = WritePreset("Pads", "Wide", {"Airy"});
    ASSERT_TRUE(mScanner->ScanLibrary(mModel->mDatabase, true));
    fs::remove(wide);

    EXPECT_TRUE(mScanner->ScanLibrary(mModel->mDatabase, true));
    EXPECT_EQ(Names(), "Warm");
    // Airy was on the removed preset alone and goes with it, while Soft stays because Warm still
    // uses it.
    EXPECT_EQ(Rows("SELECT group_concat(name, ',') FROM Tags"), "Soft");
    // One announcement for the first scan and one for the removal, which counts as news although
    // no preset was written.
    EXPECT_EQ(mHooks.mAnnounced, 2);
}

// Each lookup table of the presets loses the row no preset refers to, whichever others do.
TEST_F(LibraryScannerAloneTest, OrphanCleaningRemovesTheUnreferencedRowsOfEachLookupTable)
{
    // Each table starts with two rows, and one preset is moved through five cases. If a cleaning
    // statement looked at the wrong column, its table would keep the wrong row in at least one
    // case.
    Database& db = mModel->mDatabase;
    for (const char* sql : {"INSERT INTO Packs (key_id, name, factory) VALUES (1, 'A', 0), (2, 'B', 0), (3, 'User', 0)",
                            "INSERT INTO Types (key_id, name) VALUES (1, 'a'), (2, 'b')",
                            "INSERT INTO Types_V2 (key_id, name) VALUES (1, 'a'), (2, 'b')",
                            "INSERT INTO Subtypes_V2 (key_id, name, type_key) VALUES (1, 'a', 1), (2, 'b', 1)",
                            "INSERT INTO Sound_Designers (key_id, name) VALUES (1, 'a'), (2, 'b')"})
        ASSERT_EQ(db.execute(sql, nullptr, nullptr), 0) << sql;
    // The order of the entries must match the order of the columns in the INSERT below, since the
    // same index picks the key, the column and the table.
    const struct
    {
        const char* mColumn;
        const char* mTable;
    } cases[] = {{"pack", "Packs"},
                 {"type", "Types"},
                 {"type_v2", "Types_V2"},
                 {"subtype_v2", "Subtypes_V2"},
                 {"sound_designer", "Sound_Designers"}};
    // One preset refers to the second row of one table and to the first of every other.
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // For the third case the keys are 1, 1, 2, 1, 1: the preset points to row 2 of Types_V2
        // and to row 1 elsewhere.
        std::vector<int64_t> keys(std::size(cases), 1);
        keys[i] = 2;
        ASSERT_EQ(db.executeValues("INSERT INTO Preset_Id (name, pack, type, type_v2, subtype_v2, sound_designer, "
                                   "instrument_key, file_path, time_last_save) VALUES ('P', ?, ?, ?, ?, ?, 51, ?, '0')",
                                   {keys[0], keys[1], keys[2], keys[3], keys[4], "/p/" + std::to_string(i)}, nullptr,
                                   nullptr),
                  0);
        mScanner->CleanOrphanRows(db, true);
        // All the tables are checked in each case, not just the one that differs. That one keeps
        // row 2 and loses row 1, and the others do the reverse. The User pack is left out of the
        // query because it stays in each case.
        for (size_t table = 0; table < std::size(cases); ++table)
            EXPECT_EQ(Rows(std::string("SELECT group_concat(key_id, ',') FROM (SELECT key_id FROM ") +
                           cases[table].mTable + (table == 0 ? " WHERE name != 'User'" : "") + " ORDER BY key_id)"),
                      table == i ? "2" : "1")
                << cases[i].mColumn << " / " << cases[table].mTable;
        // The preset must go before the next case, or its references would keep alive rows that
        // the next case expects to be removed.
        ASSERT_EQ(db.execute("DELETE FROM Preset_Id", nullptr, nullptr), 0);
        // Put back what went, for the next case.
        ASSERT_EQ(db.execute("INSERT OR IGNORE INTO Packs (key_id, name, factory) VALUES (1, 'A', 0), (2, 'B', 0)",
                             nullptr, nullptr),
                  0);
        // Rows that survived are skipped by their key and the removed one comes back. These three
        // tables share the same columns, so one statement serves them, while Packs and Subtypes_V2
        // need their own.
        for (const char* table : {"Types", "Types_V2", "Sound_Designers"})
            ASSERT_EQ(db.execute(std::string("INSERT OR IGNORE INTO ") + table + " (key_id, name) VALUES (1, 'a'), (2, 'b')",
                                 nullptr, nullptr),
                      0);
        ASSERT_EQ(db.execute("INSERT OR IGNORE INTO Subtypes_V2 (key_id, name, type_key) VALUES (1, 'a', 1), (2, 'b', 1)",
                             nullptr, nullptr),
                  0);
    }
    // No preset ever referred to this pack and it is not among the rows put back, so it came
    // through all five cleanings by itself.
    EXPECT_EQ(Rows("SELECT name FROM Packs WHERE key_id = 3"), "User");
}

TEST_F(LibraryScannerAloneTest, AStopAskedForBeforeTheScanWritesNothing)
{
    WritePreset("Pads", "Warm", {});
    mStop = true;
    // The result is true even though the scan was stopped, so a caller cannot tell a stop from a
    // finished scan by it.
    EXPECT_TRUE(mScanner->ScanLibrary(mModel->mDatabase, true));
    EXPECT_EQ(Rows("SELECT count(*) FROM Preset_Id"), "0");
    EXPECT_TRUE(mHooks.mBatchSizes.empty());
    // A stopped scan skips the closing hook too, so the hook does not run for a library that was
    // not scanned.
    EXPECT_EQ(mHooks.mPostScans, 0);
}
} // namespace
