// The library scan against real preset files: what it opens, what it writes in which
// transactions, which files it passes over, and what survives deletions, unreadable folders
// and linked folders.

#include "BrowserControllerTestSupport.h"

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
using namespace BrowserTest;
namespace fs = std::filesystem;

// Real preset files are written into a temporary library, scanned through a controller, and judged
// by the database rows, the statements in the log and the file reads counted. Update starts a
// fresh controller for one full synchronous pass, while ScanOwnFolder runs the folder step alone
// on a controller the test already holds. The reader and the log sink belong to the fixture and
// outlive each controller, so their counts run on through a test. A test that measures one scan
// therefore takes the count before it and compares the difference.
class LibraryScanTest : public BrowserFixture
{
protected:
    // One synchronous update, as the test programs of the library run it.
    void Update(SBrowserControllerOptions options)
    {
        auto controller = Make(std::move(options));
        controller->Initialize(true, false, false);
    }
    void Update() { Update(MakeOptions()); }

    // The own folder scanned alone, on the controller's connection, as a new start sees it.
    void ScanOwnFolder(TestController& controller)
    {
        // The scan and the query for the known files use the controller's own connection, so no
        // second connection can hold a lock against the scan.
        Database& db = controller.GetModel().mDatabase;
        KnownPresetFiles known;
        Database::Rows rows;
        db.ExecuteRows("SELECT file_path, time_last_save, key_id FROM Preset_Id", {}, rows);
        // Each known file maps its path to the stored save time and key, from which the scan tells
        // an unchanged file from a new or changed one. The cells are dereferenced unchecked, so
        // each row needs a path, a time and a key.
        for (const auto& row : rows)
            known[*row[0]] = {*row[1], *row[2]};
        // Rows hold canonical paths, so the folder must be canonical too. Otherwise no file found
        // would match an entry of the known map, and each would look new.
        controller.Scanner().processPresetsFiles(db, GetCanonicalPath(OwnFolder()), true, known, "", true, false);
    }
};

TEST_F(LibraryScanTest, AnUnchangedLibraryOpensNoFileAndWritesNothingAndARemovalIsStillAnnounced)
{
    WritePreset("Pads", "Warm");
    const std::string sharp = WritePreset("Leads", "Sharp");
    Update();
    // The reader counts from the start of the test: one id read for each of the two new files. The
    // later checks compare against this number to show that nothing more was opened.
    const int reads = mReader->mIdReads;
    ASSERT_EQ(reads, 2);

    auto controller = Make();
    Database& db = controller->GetModel().mDatabase;
    // A known number is stored by hand, so that an unwanted rise shows as 6 and the wanted one can
    // be checked exactly.
    PresetBrowserModel::SetStatus(db, kStatusUpdateCounter, "5", mNow);
    // The log already holds the transactions of the first update and of this controller's start,
    // so only a rise above these counts belongs to the scan.
    const size_t begins = Executed("BEGIN IMMEDIATE");
    const size_t commits = Executed("COMMIT");
    ScanOwnFolder(*controller);
    EXPECT_EQ(Executed("BEGIN IMMEDIATE"), begins);
    EXPECT_EQ(Executed("COMMIT"), commits);
    EXPECT_FALSE(controller->UpdateTask().IsRefreshRequested());

    // The whole scan neither: the counter the other instances watch stays as it was.
    controller->Scanner().ScanLibrary(db, true);
    EXPECT_EQ(Status(kStatusUpdateCounter), "5");
    EXPECT_EQ(mReader->mIdReads, reads);
    // Still 0 since the first scan: even new presets are taken in through the id reads, without
    // the reader's other kind of read.
    EXPECT_EQ(mReader->mFileReads, 0);
    EXPECT_FALSE(controller->UpdateTask().IsRefreshRequested());

    // A preset gone is news: the counter rises once.
    fs::remove(sharp);
    controller->Scanner().ScanLibrary(db, true);
    // From 5 to exactly 6: one removal raises the counter once, and the two quiet scans before it
    // added nothing.
    EXPECT_EQ(Status(kStatusUpdateCounter), "6");
    EXPECT_TRUE(KeyOf(sharp).empty());
}

// The key has to survive a rewrite because tags, playlists and featured rows refer to a preset by
// it. A delete followed by an insert could pass the column checks but lose those links.
TEST_F(LibraryScanTest, AChangedFileKeepsKeyNameAndPathAndRewritesTheOtherColumns)
{
    SPresetFields fields;
    fields.mComment = "first";
    const std::string path = WritePreset("Pads", "Warm", fields);
    Update();
    const std::string key = KeyOf(path);

    fields.mComment = "second";
    fields.mSoundDesigner = "Bo";
    fields.mType = "Keys";
    fields.mSubtype = "Organ";
    WritePreset("Pads", "Warm", fields);
    // Set explicitly, the file's time differs from the stored one however quickly the rewrite
    // followed the first, and it gives an exact value to expect in time_last_save.
    SetTime(path, 1'650'000'000);
    Update();

    EXPECT_EQ(KeyOf(path), key);
    EXPECT_EQ(Text("SELECT name FROM Preset_Id WHERE key_id = ?", {key}), "Warm");
    EXPECT_EQ(Text("SELECT comment FROM Preset_Id WHERE key_id = ?", {key}), "second");
    EXPECT_EQ(Text("SELECT time_last_save FROM Preset_Id WHERE key_id = ?", {key}), "1650000000");
    // Designer, type and subtype are stored as keys into lookup tables. Joining back to the name
    // shows both that the new name got a lookup row and that the preset points to it.
    EXPECT_EQ(Text("SELECT sd.name FROM Preset_Id pi INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
                   "WHERE pi.key_id = ?",
                   {key}),
              "Bo");
    EXPECT_EQ(Text("SELECT t.name FROM Preset_Id pi INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 WHERE pi.key_id = ?",
                   {key}),
              "Keys");
    EXPECT_EQ(Text("SELECT st.name FROM Preset_Id pi INNER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 "
                   "WHERE pi.key_id = ?",
                   {key}),
              "Organ");
}

TEST_F(LibraryScanTest, SixtyTwoNewPresetsAreWrittenInOneTransaction)
{
    for (int i = 0; i < 62; ++i)
        WritePreset("Pads", "Preset " + std::to_string(i));
    auto controller = Make();
    // Taken after Make, so that statements run by the controller's own start are not counted as
    // the scan's.
    const size_t begins = Executed("BEGIN IMMEDIATE");
    const size_t commits = Executed("COMMIT");
    ScanOwnFolder(*controller);
    // The lookup tables and the presets together: one pack folder is one batch.
    EXPECT_EQ(Executed("BEGIN IMMEDIATE") - begins, 1u);
    // As many commits as begins: the one transaction was completed and not rolled back.
    EXPECT_EQ(Executed("COMMIT") - commits, 1u);
    EXPECT_EQ(CountRows("Preset_Id"), 62u);
    EXPECT_TRUE(controller->UpdateTask().IsRefreshRequested());
}

// One controller serves all the cases, and the library grows from one to the next. The known files
// are read again from the rows at each scan, so a case measures just the packs it adds.
TEST_F(LibraryScanTest, EachPackFolderIsOneTransactionOfAtMostFiveHundredPresets)
{
    auto controller = Make();
    struct SCase
    {
        std::vector<std::pair<std::string, int>> mPacks;
        // A alone fits in one transaction. B and C hold 200 presets together, far below the limit,
        // yet take two because they are two folders. D is one folder, but its 700 presets exceed
        // 500 and need two.
        size_t mTransactions;
    };
    // Each case adds its packs to the library scanned before: only they are new.
    const SCase cases[] = {{{{"A", 62}}, 1}, {{{"B", 120}, {"C", 80}}, 2}, {{{"D", 700}}, 2}};
    size_t presets = 0;
    for (const SCase& test : cases)
    {
        for (const auto& [prefix, count] : test.mPacks)
        {
            // With the pack size equal to the count, all the presets of one call land in a single
            // folder.
            WriteManyPresets(prefix, count, count);
            presets += static_cast<size_t>(count);
        }
        // The running total names the case in a failure message: 62, 262 or 962.
        SCOPED_TRACE(presets);
        const size_t begins = Executed("BEGIN IMMEDIATE");
        const size_t commits = Executed("COMMIT");
        ScanOwnFolder(*controller);
        EXPECT_EQ(Executed("BEGIN IMMEDIATE") - begins, test.mTransactions);
        EXPECT_EQ(Executed("COMMIT") - commits, test.mTransactions);
        // The total covers earlier cases too, so a scan that lost or doubled rows already there
        // would fail here.
        EXPECT_EQ(CountRows("Preset_Id"), presets);
    }
}

// Passes every line on to the fixture's sink, and runs a hook once on the given line.
class HookedSink : public CLog::Output
{
public:
    // The sink keeps a reference to the next one, which must outlive it. The occurrence counts
    // from 1: with 1 the hook runs on the first line that contains the text.
    HookedSink(CLog::Output& next, std::string line, int occurrence, std::function<void()> hook)
        : mNext(next), mLine(std::move(line)), mOccurrence(occurrence), mHook(std::move(hook))
    {
    }
    void WriteLine(const std::string& line) override
    {
        // The line is passed on before the hook runs, so the fixture's log holds it even while the
        // hook blocks the thread that wrote it.
        mNext.WriteLine(line);
        // The count rises on matching lines alone, as the search is tested first. Comparing for
        // equality lets the hook run once, however many matches follow.
        if (line.find(mLine) != std::string::npos && ++mSeen == mOccurrence)
            mHook();
    }

private:
    CLog::Output& mNext;
    std::string mLine;
    int mOccurrence;
    int mSeen = 0;
    std::function<void()> mHook;
};

// The scan is held inside its first batch until another connection is waiting to write. It must
// then commit what it has, let the writer in, and carry on with the rest of the pack, instead of
// keeping the lock for all 200 presets.
TEST_F(LibraryScanTest, AWriteWaitingForTheLockEndsTheBatchAtTheNextPreset)
{
    WriteManyPresets("Pack", 200, 200);
    auto controller = Make();
    // The writer: another connection of this process, which waits for the scan's lock.
    SDatabaseOptions options;
    options.mCheckIntegrity = false;
    // The writer meets a locked database by design. A long busy timeout makes it wait for the
    // scan's commit instead of failing with a busy error.
    options.mBusyTimeoutMs = 20000;
    Database writer(DatabaseFile(), options);
    ASSERT_TRUE(writer.IsLoaded());
    // Three states: -1 while the writer has not finished, 0 when one of its steps failed, 1 once
    // its transaction is committed.
    std::atomic<int> written{-1};
    std::thread writing;
    // As the batch's first preset is written the writer begins, and is seen waiting before
    // the scan goes on.
    HookedSink sink(mSink, "[execute] SELECT max(COALESCE((SELECT max(key_id) FROM Preset_Id), 0), ", 1, [&] {
        writing = std::thread([&] {
            Database::Transaction transaction(writer);
            // The steps are chained, so a transaction that did not open skips the insert, and a
            // failed insert skips the commit. Each of these ends as 0.
            written = transaction.IsOpen() &&
                              writer.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES "
                                             "('writer', '1', '0')",
                                             nullptr, nullptr) == 0 &&
                              transaction.Commit() == 0
                          ? 1
                          : 0;
        });
        // Holding the scan here until a writer is counted as waiting removes the race between the
        // two threads. The deadline keeps a writer that never arrives from hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Database::CountWaitingWriters() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    });
    // Marks where this scan's lines begin, so that the statements of the controller's start are
    // left out of the count below.
    const size_t before = SinkLines().size();
    CSingleton<CLog>::Instance()->SetOutput(&sink);
    ScanOwnFolder(*controller);
    // The thread exists only if the hook ran. It must be joined before the output is switched back
    // and before the thread object is destroyed, since destroying a joinable thread ends the
    // program.
    if (writing.joinable())
        writing.join();
    // The hooked sink is a local object, so the log must stop pointing to it before the test
    // returns.
    CSingleton<CLog>::Instance()->SetOutput(&mSink);

    EXPECT_EQ(written.load(), 1);
    EXPECT_EQ(Status("writer"), "1");
    EXPECT_EQ(CountRows("Preset_Id"), 200u);
    // The first batch ended with the preset that was being written when the writer came, and
    // the pack's other presets came in later batches.
    const std::vector<std::string> lines = SinkLines();
    // A batch is written by an INSERT with one parenthesised group of placeholders per row, so
    // counting "(?" counts rows, not statements. Counting stops at the first commit, which closes
    // the first batch.
    size_t firstBatchRows = 0;
    size_t commits = 0;
    for (size_t i = before; i < lines.size(); ++i)
    {
        if (lines[i].find("[execute] COMMIT") != std::string::npos)
            ++commits;
        else if (commits == 0 && lines[i].find("[execute] INSERT INTO Preset_Id") != std::string::npos)
            for (size_t group = lines[i].find("(?"); group != std::string::npos; group = lines[i].find("(?", group + 1))
                ++firstBatchRows;
    }
    EXPECT_EQ(firstBatchRows, 1u);
    // One commit for the batch of a single row, one for the writer, whose statements reach the
    // same log, and at least one for the other 199 presets.
    EXPECT_GE(commits, 3u);
}

// The accepted depth is User/Pads/Warm below the own folder. The copies lie too high, with no
// folder or one above them, or too deep, with three.
TEST_F(LibraryScanTest, OnlyFilesTwoFoldersDownAndNotHiddenAreScanned)
{
    const std::string scanned = WritePreset("Pads", "Warm");
    const std::string hidden = WritePreset("Pads", ".Hidden");
    // The stray files are copies of a valid preset, so it is their place and not their content
    // that keeps them out.
    fs::copy_file(scanned, OwnFolder() + "/Loose");
    fs::copy_file(scanned, OwnFolder() + "/User/Loose");
    fs::create_directories(OwnFolder() + "/User/Pads/Deeper");
    fs::copy_file(scanned, OwnFolder() + "/User/Pads/Deeper/Deep");
    Update();
    EXPECT_EQ(List("SELECT file_path FROM Preset_Id"), (std::vector<std::string>{GetCanonicalPath(scanned)}));
}

TEST_F(LibraryScanTest, TheFolderFilterIgnoresLetterCase)
{
    const std::string pads = WritePreset("Pads", "Warm");
    const std::string leads = WritePreset("Leads", "Sharp");
    auto controller = Make();
    // Left empty, the map makes both files count as new, so it is the filter alone that decides
    // which gets a row.
    KnownPresetFiles known;
    controller->Scanner().processPresetsFiles(controller->GetModel().mDatabase, GetCanonicalPath(OwnFolder()), true, known,
                                    "pADS", true, false);
    EXPECT_FALSE(KeyOf(GetCanonicalPath(pads)).empty());
    EXPECT_TRUE(KeyOf(GetCanonicalPath(leads)).empty());
}

TEST_F(LibraryScanTest, ANewPresetWithoutDesignerGetsItsFileNameAndAnUnreadableOneItsDefaults)
{
    SPresetFields fields;
    fields.mSoundDesigner.clear();
    const std::string anonymous = WritePreset("Pads", "Anonymous", fields);
    const std::string broken = OwnFolder() + "/User/Pads/Broken";
    CoreTest::WriteFile(broken, "no preset");
    // A fixed time lets the test check that an unreadable file still has its own time stored.
    SetTime(broken, 1'600'000'000);
    Update();

    EXPECT_EQ(Text("SELECT sd.name FROM Preset_Id pi INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
                   "WHERE pi.file_path = ?",
                   {anonymous}),
              "Anonymous");
    // An unreadable file still gets a row, with an empty name. The type and time checked next show
    // that the row is really there.
    EXPECT_EQ(Text("SELECT name FROM Preset_Id WHERE file_path = ?", {broken}), "");
    EXPECT_EQ(Text("SELECT t.name FROM Preset_Id pi INNER JOIN Types t ON t.key_id = pi.type WHERE pi.file_path = ?",
                   {broken}),
              "Unknown");
    // With the file's real time stored, the next scan does not take the file for a changed one.
    EXPECT_EQ(Text("SELECT time_last_save FROM Preset_Id WHERE file_path = ?", {broken}), "1600000000");

    // Left alone afterwards, apart from the repair of its missing type.
    const int reads = mReader->mIdReads;
    Update();
    // The number of id reads serves as an index into the list of opened paths, which works as long
    // as each id read adds one path. What remains is what the second update opened.
    std::vector<std::string> opened(mReader->mOpened.begin() + reads, mReader->mOpened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{broken}));
}

// The library holds no presets at all, so both packs are unreferenced: Old goes, and User stays by
// the exception for its name.
TEST_F(LibraryScanTest, OrphanCleaningKeepsTheUserPackAndBuildsItsStatements)
{
    auto controller = Make();
    Database& db = controller->GetModel().mDatabase;
    db.execute("INSERT INTO Packs (name, factory) VALUES ('User', 0), ('Old', 1)", nullptr, nullptr);
    controller->Scanner().CleanOrphanRows(db, true);
    EXPECT_EQ(List("SELECT name FROM Packs"), (std::vector<std::string>{"User"}));
    // The exact text is matched against the log, so rewording the statement breaks this test even
    // if the result is the same.
    EXPECT_EQ(Executed("DELETE FROM Tags WHERE key_id NOT IN (SELECT DISTINCT tag_key FROM Preset_Tags)"), 1u);
    EXPECT_EQ(Executed("DELETE FROM Packs WHERE key_id NOT IN (SELECT DISTINCT pack FROM Preset_Id) AND name != 'User'"),
              1u);
}

TEST_F(LibraryScanTest, ADeletedFileLosesItsRowAndEveryRowThatHangsOnIt)
{
    SPresetFields fields;
    fields.mTags = {"Dark"};
    fields.mCharacteristics = {{"Styles", {"Ambient"}}};
    const std::string gone = WritePreset("Pads", "Gone", fields);
    const std::string kept = WritePreset("Pads", "Kept");
    Update();
    const std::string key = KeyOf(gone);
    // These rows are inserted by hand because they are not part of what the preset file was given.
    // They hang on the preset by its key alone.
    Db().executeValues("INSERT INTO Featured (instrument_key, preset_key, featured_idx) VALUES (51, ?, 1)", {key},
                       nullptr, nullptr);
    Db().executeValues("INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES (?, 1, 0)", {key}, nullptr,
                       nullptr);
    Db().executeValues("INSERT INTO Preset_Metadata (preset_key, name, value) VALUES (?, 'Type', 'Bass')", {key},
                       nullptr, nullptr);
    // Checked before the removal, because a count of 0 afterwards would prove nothing if the tag
    // had never been stored.
    ASSERT_EQ(Text("SELECT COUNT(*) FROM Preset_Tags WHERE preset_key = ?", {key}), "1");

    fs::remove(gone);
    Update();
    EXPECT_TRUE(KeyOf(gone).empty());
    EXPECT_FALSE(KeyOf(kept).empty());
    for (const char* table : {"Preset_Tags", "Preset_Characteristics", "Preset_Metadata", "Featured", "Preset_Playlists"})
        EXPECT_EQ(Text(std::string("SELECT COUNT(*) FROM ") + table + " WHERE preset_key = ?", {key}), "0") << table;
    // The tag Dark was used by the removed preset alone, so the lookup row goes as well and the
    // table ends up empty.
    EXPECT_EQ(List("SELECT name FROM Tags"), std::vector<std::string>{});

    // The next new preset may take the freed key: it inherits nothing.
    const std::string next = WritePreset("Pads", "Next");
    Update();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Playlists WHERE preset_key = ?", {KeyOf(next)}), "0");
}

TEST_F(LibraryScanTest, PresetsWhoseStatusCannotBeReadAreKept)
{
    const std::string path = WritePreset("Pads", "Warm");
    Db().executeValues("UPDATE Preset_Id SET favorite = 1", {}, nullptr, nullptr);
    Update();
    // Neither value comes from the preset file. If the scan dropped the row and added it again,
    // both would be lost, so they show that the row itself survived.
    Db().executeValues("UPDATE Preset_Id SET favorite = 1, time_last_open = '1700000000'", {}, nullptr, nullptr);
    const std::string key = KeyOf(path);

    // A folder that cannot be searched, as the file system reports it.
    SBrowserControllerOptions options = MakeOptions();
    // The error differs from a plain "not found": the file may well exist. A row may be removed
    // only when the file is known to be gone, not when its status is unknown.
    options.mFileStatus = [](const std::string&, std::error_code& error) {
        error = std::make_error_code(std::errc::permission_denied);
        return fs::file_status(fs::file_type::none);
    };
    Update(options);
    EXPECT_EQ(KeyOf(path), key);
    EXPECT_EQ(Text("SELECT favorite || '/' || time_last_open FROM Preset_Id WHERE key_id = ?", {key}), "1/1700000000");
}

TEST_F(LibraryScanTest, ALinkedPackFolderKeepsItsKeysOverTwoStarts)
{
    const std::string elsewhere = mDir.File("elsewhere/Pads");
    fs::create_directories(elsewhere);
    fs::create_directories(OwnFolder() + "/User");
    // The link is made before the preset is written, so the write goes through it and the file
    // really lies in the other folder.
    fs::create_directory_symlink(elsewhere, OwnFolder() + "/User/Pads");
    const std::string path = WritePreset("Pads", "Warm");
    // And a linked file whose target lies outside the tree.
    const std::string outside = WritePreset("Pads", "Solo", {}, mDir.File("outside"));
    fs::create_symlink(outside, OwnFolder() + "/User/Pads/Solo");

    Update();
    const std::vector<std::string> first = List("SELECT key_id || ' ' || file_path FROM Preset_Id ORDER BY key_id");
    ASSERT_EQ(first.size(), 2u);
    // Stored as their canonical paths, as a save or a lookup through the links finds them.
    EXPECT_FALSE(KeyOf(GetCanonicalPath(mDir.File("elsewhere/Pads/Warm"))).empty());
    EXPECT_FALSE(KeyOf(GetCanonicalPath(outside)).empty());
    // Two further starts: if the stored path differed from the one the scan finds, the rows would
    // be dropped and added again under other keys or as duplicates.
    Update();
    Update();
    EXPECT_EQ(List("SELECT key_id || ' ' || file_path FROM Preset_Id ORDER BY key_id"), first);
    // Both reads belong to the first update. The later ones recognised the files by path and time
    // and opened neither.
    EXPECT_EQ(mReader->mIdReads, 2);
}

// A missing folder reached through a link (a drive not there) keeps its presets' rows, hidden
// from the list until they are back; a bank folder removed inside the library takes its rows.
TEST_F(LibraryScanTest, OnlyABankBehindALinkWaitsHiddenForItsFolder)
{
    const std::string drive = mDir.File("drive/Pads");
    fs::create_directories(drive);
    fs::create_directories(OwnFolder() + "/User");
    fs::create_directory_symlink(drive, OwnFolder() + "/User/Pads");
    // The canonical path is resolved while the folder is still there, as the link cannot be
    // followed to the file once the drive is away.
    const std::string far = GetCanonicalPath(WritePreset("Pads", "Far"));
    const std::string near = WritePreset("Leads", "Near");
    Update();
    const std::string farKey = KeyOf(far);
    Db().executeValues("UPDATE Preset_Id SET favorite = 1, time_last_open = '1700000000'", {}, nullptr, nullptr);
    // Joins the three columns into one text, so "1/1700000000/1" reads as favourite, last opened
    // at that time, and hidden.
    const auto row = [&](const std::string& key) {
        return Text("SELECT favorite || '/' || time_last_open || '/' || hide_in_browser FROM Preset_Id WHERE key_id = ?",
                    {key});
    };

    // The link stays in the library but now leads nowhere, while the next line removes a real pack
    // folder. Both presets are missing at their paths, and the link alone tells the cases apart.
    fs::rename(mDir.File("drive"), mDir.File("drive away"));
    fs::remove_all(fs::path(near).parent_path());
    Update();
    EXPECT_EQ(row(farKey), "1/1700000000/1");
    EXPECT_TRUE(KeyOf(near).empty());

    fs::rename(mDir.File("drive away"), mDir.File("drive"));
    Update();
    EXPECT_EQ(KeyOf(far), farKey);
    // The last digit is back to 0, and the favourite and the time are those set before, so hiding
    // changed nothing else in the row.
    EXPECT_EQ(row(farKey), "1/1700000000/0");
}

TEST_F(LibraryScanTest, TheUpdateCounterCountsOnFromNumbersOnly)
{
    struct SCase
    {
        std::optional<std::string> mStored;
        std::string mExpected;
    };
    // The number 41 counts on to 42. Text that is no number, a missing row and an empty value all
    // start again at 0, not at 1.
    const SCase cases[] = {{std::string("41"), "42"}, {std::string("abc"), "0"}, {std::nullopt, "0"},
                           {std::string(""), "0"}};
    auto controller = Make();
    Database& db = controller->GetModel().mDatabase;
    for (const SCase& c : cases)
    {
        // Emptied before each case, so that the missing value is truly missing and no case counts
        // on from the one before.
        db.execute("DELETE FROM Status", nullptr, nullptr);
        if (c.mStored)
            PresetBrowserModel::SetStatus(db, kStatusUpdateCounter, *c.mStored, mNow);
        controller->Scanner().IncrementUpdateCounter(db);
        EXPECT_EQ(Status(kStatusUpdateCounter), c.mExpected) << c.mStored.value_or("(missing)");
    }
}

TEST_F(LibraryScanTest, VariationsAreDerivedFromTheSelectingParameter)
{
    // Instrument 6 selects among three variations through "SYNTH_MODE"; 7 has no table entry.
    struct SCase
    {
        int32_t mInstrument;
        std::optional<float> mValue;
        int mIndex;
        int mMode;
    };
    // With three variations the index runs from 0 to 2: 0.5 gives the middle one and 1.0 the last.
    // A negative value and a missing parameter both give 0, as does an instrument without a table
    // entry, whatever its value.
    const SCase cases[] = {{6, 0.5f, 1, 0}, {6, 1.0f, 2, 0}, {6, -0.2f, 0, 0}, {6, std::nullopt, 0, 0}, {7, 0.9f, 0, 0}};
    auto controller = Make();
    Database& db = controller->GetModel().mDatabase;
    controller->Lookups().RunVariationsPass(db);
    int n = 0;
    for (const SCase& c : cases)
    {
        SPresetFields fields;
        fields.mInstrument = c.mInstrument;
        // Written only when the case has a value, so the case without one tests a preset that
        // lacks the parameter.
        if (c.mValue)
            fields.mValues["SYNTH_MODE"] = *c.mValue;
        // The running number gives each case its own file and row, so no case rewrites the preset
        // of an earlier one.
        const std::string path = WritePreset("Pads", "Preset " + std::to_string(n++), fields,
                                             PresetsFolder() + "/" + GetInstrumentFullName(c.mInstrument));
        const std::string canonical = GetCanonicalPath(path);
        PresetDataId id;
        ASSERT_TRUE(ReadPresetId(path, id));
        controller->addPresetFromFile(db, id, canonical, 0, true, false);
        // A mode of 1 is put in first, so that the check can tell a mode left alone from one set
        // to 0.
        db.executeValues("UPDATE Preset_Id SET mode = 1 WHERE file_path = ?", {canonical}, nullptr, nullptr);
        controller->Scanner().UpdatePresetVariation(db, canonical);
        // Index and mode are compared together. Instrument 6 at 0.5 reads "1/1", its mode
        // untouched, while instrument 7 reads "0/0" because its mode was reset.
        EXPECT_EQ(Text("SELECT v.variation_idx || '/' || pi.mode FROM Preset_Id pi INNER JOIN Variations v ON "
                       "v.key_id = pi.instrument_variation_key_id WHERE pi.file_path = ?",
                       {canonical}),
                  std::to_string(c.mIndex) + "/" + std::to_string(c.mInstrument == 7 ? c.mMode : 1))
            << c.mInstrument << " " << c.mValue.value_or(-9);
    }
}
} // namespace
