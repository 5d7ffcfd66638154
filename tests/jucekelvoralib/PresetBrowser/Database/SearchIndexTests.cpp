// The search through the full-text index against the scan it replaces, on the same database:
// the same presets in the same order, an old file gaining the index once, and the index
// following saves, renames and deletions.

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Database/SearchIndex.h"

#include <filesystem>

namespace
{
using namespace BrowserTest;

// Fills a small library, searches it through BuildFilterQuery and compares the entries with those
// of the same search made with mSearchIndexReady off. With the index in use, the keys found are
// put into temp.search_found and the filter query joins that table. This statement start and the
// next one are counted in the log to tell whether the keys came from a trigram match or from a
// LIKE over the texts the index keeps. Other tests drop, replace, pause or soil the index, then
// start a new controller on the same file and check that index and presets agree again.
const std::string kThroughIndex =
    "INSERT INTO temp.search_found (key_id, rank) SELECT * FROM (SELECT rowid AS key_id, 1 AS rank FROM "
    "Preset_Name_Search WHERE Preset_Name_Search MATCH ?1";
// The pass over the texts the indexes keep, for patterns the trigrams cannot narrow.
const std::string kThroughKeptTexts =
    "INSERT INTO temp.search_found (key_id, rank) SELECT * FROM (SELECT id AS key_id, 1 AS rank FROM "
    "Preset_Name_Search_content WHERE c0 LIKE ?1";

// The presets differ in where a word stands, in name, comment, tag or designer, so that a search
// which missed one of these places would give other rows than the scan.
class SearchIndexTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        SPresetFields pad;
        pad.mType = "Pad";
        pad.mComment = "a soft pad";
        pad.mTags = {"Dark", "Warm"};
        WritePreset("Pack", "Warm Pad 1", pad);
        WritePreset("Pack", "PAD warm", pad);
        SPresetFields comment;
        // The double space matters: texts are compared with their blanks removed, so this one
        // reads padwarmandwide and holds padwarm.
        comment.mComment = "pad warm  and wide";
        comment.mSoundDesigner = "Bo Kay";
        WritePreset("Other", "Commented", comment);
        SPresetFields tagged;
        tagged.mTags = {"Pad", "Pad Warm"};
        tagged.mSoundDesigner = "Bo Kay";
        WritePreset("Other", "Tagged", tagged);
        WritePreset("Pack", "Pod's", {});
        // The name holds both LIKE wildcards as plain characters.
        WritePreset("Pack", "100% Bass_1", {});
        // The literal is split because c is a hex digit and would otherwise be read as part of the
        // escape before it.
        WritePreset("Pack", "\xC3\xA9" "clair", {});
        // LIKE tells a capital beyond ASCII from its small letter.
        WritePreset("Pack", "\xC3\x89" "cume", {});
        SPresetFields kay;
        // The same words as the designer of two other presets, here in the comment.
        kay.mComment = "made by Bo Kay";
        WritePreset("Other", "Kay's lead", kay);
        // Made after the files are written, so that its first scan registers them.
        mController = Make();
        mController->Initialize(true, false, false);
    }

    // Answers the paths in the order of the entries, so comparing two results compares their order
    // as well as their presets.
    std::vector<std::string> Search(const std::string& text, int32_t sort = 1, int32_t secondary = 3)
    {
        mController->Query().BuildFilterQuery(text, false, false, false, false, false, sort, false, secondary, false);
        std::vector<std::string> keys;
        for (const PresetBrowserEntry& entry : mController->GetModel().mEntries)
            keys.push_back(entry.filePath);
        return keys;
    }
    // The same search through the scan the index replaces.
    std::vector<std::string> ScanSearch(const std::string& text, int32_t sort = 1, int32_t secondary = 3)
    {
        // The flag alone chooses the way, so both searches see the same rows. It is set to true
        // afterwards whatever it was before, so call this only where the index is ready.
        mController->GetModel().mSearchIndexReady = false;
        std::vector<std::string> keys = Search(text, sort, secondary);
        mController->GetModel().mSearchIndexReady = true;
        return keys;
    }
    // Those without a comment have no row in the comments' index.
    size_t CommentedPresets()
    {
        // A comment of blanks alone counts as none, because the blanks are removed before a text
        // is indexed.
        return static_cast<size_t>(
            Db().ExecuteCount("SELECT COUNT(*) FROM Preset_Id WHERE REPLACE(comment, ' ', '') != ''"));
    }
    bool LastQueryJoinedTheFoundKeys() const
    {
        // Looks at the latest filter query only, so call it straight after the search in question.
        return mController->Query().GetLastFilterQuery().mText.find(kSearchFoundTable) != std::string::npos;
    }
    // Runs a search of its own, which replaces the entries and the last filter query.
    std::vector<std::string> Names(const std::string& text)
    {
        Search(text);
        std::vector<std::string> names;
        for (const PresetBrowserEntry& entry : mController->GetModel().mEntries)
            names.push_back(entry.id.mName);
        return names;
    }

    std::unique_ptr<TestController> mController;
};

TEST_F(SearchIndexTest, TheIndexFindsWhatTheScanFindsInTheSameOrder)
{
    // Were the index not ready, both sides of the comparison below would be scans and would agree
    // without proving anything.
    ASSERT_TRUE(mController->GetModel().mSearchIndexReady);
    // Besides plain words: texts too short for a trigram, wildcards typed by the user, quotes that
    // mean something to SQL or to a MATCH expression, letters of two bytes, a very long text, an
    // empty one and one found nowhere.
    const std::vector<std::string> texts = {"pad", "Pad warm", "Bo Kay", "'", "d's", std::string(200, 'a'),
                                            "%", "_", "", "s_1", "warm pad 1", "\xC3\xA9" "c", "zzz",
                                            "pad%warm", "100%bass", "a_ma", "\xC3\xA9" "cu", "\xC3\x89" "cu",
                                            "\"pad"};
    for (const auto& [sort, secondary] : {std::pair<int32_t, int32_t>{1, 3}, {3, 1}, {5, 0}, {1, 0}})
        for (const std::string& text : texts)
        {
            const std::vector<std::string> scanned = ScanSearch(text, sort, secondary);
            EXPECT_EQ(Search(text, sort, secondary), scanned) << "'" << text << "' sort " << sort << "/" << secondary;
        }
    // Every search took the found keys; those with a run of three characters the trigrams
    // narrow went through the index, the others through the texts it keeps.
    for (const auto& [text, throughIndex] :
         {std::pair<std::string, bool>{"pad", true}, {"Pad warm", true}, {"Bo Kay", true}, {"%", false},
          {"_", false}, {"'", false}, {"\xC3\xA9" "c", false}, {"pad%warm", true}, {"\xC3\x89" "cu", true}})
    {
        // The log also holds the searches made above, so only the growth of the two counts tells
        // about this one.
        const size_t before = ExecutedStarting(kThroughIndex).size();
        const size_t keptBefore = ExecutedStarting(kThroughKeptTexts).size();
        // Each of these texts has a match, so a way that silently found nothing would be noticed.
        EXPECT_FALSE(Search(text).empty()) << text;
        EXPECT_TRUE(LastQueryJoinedTheFoundKeys()) << text;
        // Exactly one of the two statements runs for a search, and it runs once.
        EXPECT_EQ(ExecutedStarting(kThroughIndex).size() - before, throughIndex ? 1u : 0u) << text;
        EXPECT_EQ(ExecutedStarting(kThroughKeptTexts).size() - keptBefore, throughIndex ? 0u : 1u) << text;
    }
    // A run of two characters in three bytes: the trigram index would miss it.
    EXPECT_EQ(Names("\xC3\xA9" "c"), (std::vector<std::string>{"\xC3\xA9" "clair"}));
    // Without blanks and in small letters these hold padwarm in the name, the comment and a tag.
    // Warm Pad 1 becomes warmpad1 and is left out.
    EXPECT_EQ(Names("Pad warm"), (std::vector<std::string>{"PAD warm", "Commented", "Tagged"}));
    // Lowering changes ASCII letters only, so the capital in the stored name stays and does not
    // match the small letter searched for.
    EXPECT_TRUE(Names("\xC3\xA9" "cu").empty());
    // The percent sign works as a wildcard. Warm Pad 1 holds both pad and warm, so the trigrams
    // alone would let it through; LIKE refuses it because warm comes first.
    EXPECT_EQ(Names("pad%warm"), (std::vector<std::string>{"PAD warm", "Commented", "Tagged"}));
}

// Each mode is run with and without the index and must give the same rows in the same order,
// favourite marks included.
TEST_F(SearchIndexTest, EveryResultModeGivesTheRowsOfTheQueryBefore)
{
    struct SMode
    {
        // The flags stand in the order in which BuildFilterQuery takes them, and at most one is
        // set in a mode.
        const char* mName;
        bool mFavoritesOnly, mFavoritesFirst, mFeaturedFirst, mRecentOnly, mUserOnly;
    };
    const SMode modes[] = {{"plain", false, false, false, false, false},  {"favourites", true, false, false, false, false},
                           {"favourites first", false, true, false, false, false},
                           {"featured first", false, false, true, false, false},
                           {"recent", false, false, false, true, false}, {"user", false, false, false, false, true}};
    // LIKE ignores the case of ASCII letters, so PAD warm becomes a favourite too, while Commented
    // and Pod's do not. The favourite modes thus have presets on both sides.
    Db().execute("UPDATE Preset_Id SET favorite = 1 WHERE name LIKE '%a%'", nullptr, nullptr);
    // Gives each preset its own opening time, so that the recent mode has rows to show and no two
    // share a time.
    Db().execute("UPDATE Preset_Id SET time_last_open = key_id", nullptr, nullptr);
    // Sets the flag for this one query and puts it back to true, as the tests after it expect.
    const auto rows = [&](const SMode& mode, const std::string& text, bool index) {
        mController->GetModel().mSearchIndexReady = index;
        mController->Query().BuildFilterQuery(text, mode.mFavoritesOnly, mode.mFavoritesFirst, mode.mFeaturedFirst,
                                      mode.mRecentOnly, mode.mUserOnly, 1, false, 3, false);
        mController->GetModel().mSearchIndexReady = true;
        std::vector<std::string> found;
        // The star makes a wrong favourite flag visible even where paths and order agree.
        for (const PresetBrowserEntry& entry : mController->GetModel().mEntries)
            found.push_back(entry.filePath + (entry.id.mFavorite ? " *" : ""));
        return found;
    };
    // The empty text filters nothing, pad goes through the trigrams, and a single a is too short
    // for them.
    for (const SMode& mode : modes)
        for (const std::string text : {"", "pad", "a"})
        {
            const std::vector<std::string> before = rows(mode, text, false);
            EXPECT_EQ(rows(mode, text, true), before) << mode.mName << " '" << text << "'";
        }
}

// The pass over the kept texts names their columns itself, so a renamed column makes that
// statement fail. The search must then answer from Preset_Id, not come back empty or short.
TEST_F(SearchIndexTest, KeptTextsThatCannotBeReadLeaveTheSearchToThePresetsOwnColumns)
{
    // As a library whose FTS5 keeps its texts under other names would have them.
    ASSERT_EQ(Db().execute("ALTER TABLE Preset_Comment_Search_content RENAME COLUMN c0 TO text0", nullptr, nullptr),
              0);
    // None of these has three characters in a row once blanks are removed, so each would take the
    // pass over the kept texts.
    for (const std::string text : {"%", "d a", "'", "\xC3\xA9" "c"})
    {
        const std::vector<std::string> scanned = ScanSearch(text);
        // Two empty results would be equal as well, so the expected one must hold something.
        EXPECT_FALSE(scanned.empty()) << text;
        EXPECT_EQ(Search(text), scanned) << text;
    }
}

// SearchIndexQuery cuts a LIKE pattern at its wildcards, keeps the runs of at least three
// characters as quoted phrases and joins them with AND. Shorter runs are dropped, as a trigram
// index has no entry for them.
TEST_F(SearchIndexTest, APatternIsAskedOfTheIndexByItsRunsOfThreeCharacters)
{
    struct SCase
    {
        std::string mPattern;
        std::string mPhrases;
        // True when the phrases alone decide the match. It is false when a run was dropped, when
        // several runs must come in a given order, or when the pattern is tied to an end of the
        // text.
        bool mExact;
    };
    const SCase cases[] = {
        {"%pad%", "\"pad\"", true},
        {"%%pad%%", "\"pad\"", true},
        {"%%%", "", false},
        {"%_%", "", false},
        {"%ab%", "", false},
        {"%p_d%", "", false},
        // Two characters in three bytes, one in three: no trigram.
        {"%\xC3\xA9" "c%", "", false},
        {"%\xE2\x82\xAC%", "", false},
        {"%\xC3\xA9" "cl%", "\"\xC3\xA9" "cl\"", true},
        {"%abc_\xC3\xA9" "c%", "\"abc\"", false},
        {"%pad%warm%", "\"pad\" AND \"warm\"", false},
        {"%100%bass_1%", "\"100\" AND \"bass\"", false},
        {"%d\"s%", "\"d\"\"s\"", true},
        // Anchored at an end: LIKE tells.
        {"pad%", "\"pad\"", false},
        {"%pad", "\"pad\"", false},
    };
    for (const SCase& c : cases)
    {
        // For example %100%bass_1% has the runs 100, bass and 1. The last is too short, so the
        // phrases are "100" AND "bass", and LIKE must still check the rest.
        const SSearchIndexQuery query = SearchIndexQuery(c.mPattern);
        // With no run long enough the phrases are empty, and the search has to go another way. A
        // quote inside a phrase is doubled, as FTS5 asks.
        EXPECT_EQ(query.mPhrases, c.mPhrases) << c.mPattern;
        EXPECT_EQ(query.mExact, c.mExact) << c.mPattern;
    }
}

TEST_F(SearchIndexTest, AFileWithoutTheIndexGainsItOnceInOneTransaction)
{
    // Taken while the first index still stands, as the measure for the rebuilt one.
    const std::vector<std::string> before = Search("pad");
    // The controller goes first, so that its connection is closed before the tables are dropped.
    mController.reset();
    // The file as the previous schema left it.
    for (const char* sql : {"DROP TRIGGER Preset_Search_Insert", "DROP TRIGGER Preset_Search_Update",
                            "DROP TRIGGER Preset_Search_Delete", "DROP TABLE Preset_Name_Search",
                            "DROP TABLE Preset_Comment_Search", "DROP INDEX Preset_Tags_Tag"})
        ASSERT_EQ(Db().execute(sql, nullptr, nullptr), 0) << sql;
    // The next start opens the file afresh and reads the schema as it is now.
    mDb.reset();

    // Marks where the log stands, so that the statements of the first build are not taken for
    // those of the second.
    const size_t linesBefore = SinkLines().size();
    mController = Make();
    // No files are scanned here, so the index can be filled only from the rows already in
    // Preset_Id.
    mController->Initialize(false, false, false);
    ASSERT_TRUE(mController->GetModel().mSearchIndexReady);
    EXPECT_EQ(Search("pad"), before);
    EXPECT_TRUE(LastQueryJoinedTheFoundKeys());
    // Each preset has a name row, while the comment index leaves out presets without a comment.
    EXPECT_EQ(CountRows(kNameSearchTable), CountRows("Preset_Id"));
    EXPECT_EQ(CountRows(kCommentSearchTable), CommentedPresets());

    // Every statement of the build between one BEGIN and its COMMIT.
    std::vector<std::string> statements;
    const std::vector<std::string> lines = SinkLines();
    for (size_t i = linesBefore; i < lines.size(); ++i)
    {
        const size_t at = lines[i].find("[execute] ");
        // The ten characters of the tag and its blank are skipped, and the one character that ends
        // the line is cut off.
        if (at != std::string::npos)
            statements.push_back(lines[i].substr(at + 10, lines[i].size() - at - 11));
    }
    // The name table's creation is the fixed point; the transaction around it is looked for
    // backwards and forwards from here.
    const auto create = std::find(statements.begin(), statements.end(),
                                  "CREATE VIRTUAL TABLE Preset_Name_Search USING fts5(name, tokenize = "
                                  "'trigram case_sensitive 1', columnsize = 0)");
    ASSERT_NE(create, statements.end());
    // Searching in reverse finds the nearest BEGIN before the creation and not that of an earlier
    // transaction.
    const auto begin = std::find(std::make_reverse_iterator(create), statements.rend(), "BEGIN IMMEDIATE");
    ASSERT_NE(begin, statements.rend());
    const auto commit = std::find(create, statements.end(), "COMMIT");
    ASSERT_NE(commit, statements.end());
    // The base of the reverse iterator is the statement after that BEGIN. A COMMIT in this stretch
    // would mean the transaction had ended before the table was made.
    EXPECT_EQ(std::count(begin.base(), commit, "COMMIT"), 0);
    // The triggers belong to the same transaction, so a build that breaks off cannot leave tables
    // behind that no trigger keeps up to date.
    EXPECT_EQ(std::count_if(begin.base(), commit, [](const std::string& s) { return s.rfind("CREATE TRIGGER", 0) == 0; }),
              3);

    // A second start finds it complete and builds nothing.
    mController.reset();
    mController = Make();
    mController->Initialize(false, false, false);
    // Two tables, for names and comments, in each of two builds make four; the start just made
    // adds none.
    EXPECT_EQ(ExecutedStarting("CREATE VIRTUAL TABLE").size(), 4u);  // the first scan's and this build's
    EXPECT_EQ(Search("pad"), before);
}

// The old triggers carry the names of the new ones, so finding a trigger by its name does not show
// that the index is of the present form.
TEST_F(SearchIndexTest, AnIndexOfTheEarlierFormIsMadeAgainOnceAndItsTriggersReplaced)
{
    mController.reset();
    // One index of both columns that folded case, with its own triggers of the same names.
    for (const char* sql :
         {"DROP TRIGGER Preset_Search_Insert", "DROP TRIGGER Preset_Search_Update", "DROP TRIGGER Preset_Search_Delete",
          "DROP TABLE Preset_Name_Search", "DROP TABLE Preset_Comment_Search",
          "CREATE VIRTUAL TABLE Preset_Search USING fts5(name, comment, tokenize = 'trigram')",
          "INSERT INTO Preset_Search (rowid, name, comment) SELECT key_id, REPLACE(LOWER(name), ' ', ''), "
          "REPLACE(LOWER(comment), ' ', '') FROM Preset_Id",
          "CREATE TRIGGER Preset_Search_Insert AFTER INSERT ON Preset_Id BEGIN INSERT INTO Preset_Search (rowid, name, "
          "comment) VALUES (new.key_id, new.name, new.comment); END",
          "CREATE TRIGGER Preset_Search_Update AFTER UPDATE OF name ON Preset_Id BEGIN UPDATE Preset_Search SET name = "
          "new.name WHERE rowid = new.key_id; END",
          "CREATE TRIGGER Preset_Search_Delete AFTER DELETE ON Preset_Id BEGIN DELETE FROM Preset_Search WHERE rowid = "
          "old.key_id; END"})
        ASSERT_EQ(Db().execute(sql, nullptr, nullptr), 0) << sql;
    mDb.reset();

    // Counted before the start, since SetUp's own build is in the log as well.
    const size_t builds = ExecutedStarting("CREATE VIRTUAL TABLE").size();
    mController = Make();
    mController->Initialize(false, false, false);
    ASSERT_TRUE(mController->GetModel().mSearchIndexReady);
    EXPECT_EQ(ExecutedStarting("CREATE VIRTUAL TABLE").size(), builds + 2);
    // The escape makes the underscore a plain character, and the trailing wildcard also catches
    // the tables FTS5 keeps beside the old one. None may stay.
    EXPECT_EQ(Db().ExecuteCount(
                  "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'Preset!_Search%' ESCAPE '!'"),
              0u);
    EXPECT_EQ(CountRows(kNameSearchTable), CountRows("Preset_Id"));
    // The last two texts differ only in the case of an accented letter. An index that folds case
    // could not tell them apart, while the scan does.
    for (const std::string text : {"pad", "Pad warm", "\xC3\x89" "cu", "\xC3\xA9" "cu"})
        EXPECT_EQ(Search(text), ScanSearch(text)) << text;
    // The triggers are this form's: a rename reaches the index.
    ASSERT_EQ(Db().execute("UPDATE Preset_Id SET name = 'Moved Away' WHERE name = 'Commented'", nullptr, nullptr), 0);
    EXPECT_EQ(Names("movedaway"), (std::vector<std::string>{"Moved Away"}));
    EXPECT_TRUE(LastQueryJoinedTheFoundKeys());

    mController.reset();
    mController = Make();
    mController->Initialize(false, false, false);
    // The replaced index is recognised at this start and not built once more.
    EXPECT_EQ(ExecutedStarting("CREATE VIRTUAL TABLE").size(), builds + 2);
    EXPECT_EQ(Names("movedaway"), (std::vector<std::string>{"Moved Away"}));
}

// Follows one preset through saving, renaming and deletion with a single controller, so no new
// start can repair the index in between.
TEST_F(SearchIndexTest, ASavedRenamedOrDeletedPresetIsFoundThenUnderItsNewNameThenNoMore)
{
    SPresetFields fields;
    fields.mComment = "fresh";
    // Written after the scan in SetUp, so the preset is unknown to the database until it is saved
    // below.
    const std::string path = WritePreset("Pack", "Brand New", fields);
    PresetDataId id;
    id.mName = "Brand New";
    id.mPack = "Pack";
    id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    id.mType = "Bass";
    id.mSubtype = "Sub Bass";
    id.mSoundDesigner = "Ann";
    id.mComment = "fresh";
    ASSERT_TRUE(mController->AddOrUpdatePresetFile(id, path, 7, false));
    EXPECT_EQ(Names("brandnew"), (std::vector<std::string>{"Brand New"}));
    // Shows that the new preset came through the index and not through a scan that would find it
    // anyway.
    EXPECT_TRUE(LastQueryJoinedTheFoundKeys());

    // Read before the rename, because the lookup goes by path and the path is about to change.
    const std::string key = KeyOf(path);
    SPresetInfoEdits edits;
    edits.mName = "Renamed One";
    edits.mComment = "fresh";
    ASSERT_TRUE(mController->updatePreset(edits, key, false, false, false));
    EXPECT_TRUE(Names("brand new").empty());
    EXPECT_EQ(Names("renamed"), (std::vector<std::string>{"Renamed One"}));

    // The rename moved the file too, so the deletion needs the new path in the same folder.
    const std::string renamed = std::filesystem::path(path).parent_path().string() + "/Renamed One";
    mController->DeletePresetAtPath(renamed);
    EXPECT_TRUE(Names("renamed").empty());
    // Asked of the index tables directly: a leftover row would not show in a search, which lists
    // only presets that exist. The key is text and is bound as a number to compare with the rowid.
    for (const char* index : {kNameSearchTable, kCommentSearchTable})
        EXPECT_EQ(Db().ExecuteCount(std::string("SELECT COUNT(*) FROM ") + index + " WHERE rowid = ?",
                                    {static_cast<int64_t>(std::atoll(key.c_str()))}),
                  0u)
            << index;
    // The others stay found.
    EXPECT_EQ(Search("pad"), ScanSearch("pad"));
}

TEST_F(SearchIndexTest, AScanOfManyFilesFillsTheIndexBatchByBatchAndAPausedIndexIsNotTrusted)
{
    // More new files in one folder than one batch of the scan holds.
    WriteManyPresets("Bulk", 120, 200);
    mController.reset();
    // Taken after SetUp's build, so any growth would mean that the scan had made the index again.
    const size_t builds = ExecutedStarting("CREATE VIRTUAL TABLE").size();
    mController = Make();
    mController->Initialize(true, false, false);
    // Each batch puts its own rows into the index: nothing is rebuilt afterwards.
    EXPECT_EQ(ExecutedStarting("CREATE VIRTUAL TABLE").size(), builds);
    EXPECT_FALSE(SearchIndexPaused(mController->GetModel().mDatabase));
    EXPECT_EQ(CountRows(kNameSearchTable), CountRows("Preset_Id"));
    EXPECT_EQ(CountRows(kCommentSearchTable), CommentedPresets());
    // With blanks removed the last text is k11, which is just long enough for one trigram.
    for (const std::string text : {"bulk 1", "pad", "k 11"})
        EXPECT_EQ(Search(text), ScanSearch(text)) << text;
    EXPECT_EQ(Search("bulk 11").size(), 11u);  // 11, 110 .. 119

    // A bulk write that never ended: the search compares the presets' texts, and the next
    // start fills the index.
    Database& database = mController->GetModel().mDatabase;
    // From here writes to Preset_Id no longer reach the index, and the pause stays in the file
    // until a start ends it.
    ASSERT_EQ(PauseSearchIndex(database), 0);
    ASSERT_EQ(database.execute("UPDATE Preset_Id SET name = 'Moved Away' WHERE name = 'Bulk 7'", nullptr, nullptr), 0);
    // Both counts must stand still: while paused, neither the trigrams nor the kept texts may
    // answer, as both would miss the new name.
    const size_t throughIndex = ExecutedStarting(kThroughIndex).size();
    const size_t throughKeptTexts = ExecutedStarting(kThroughKeptTexts).size();
    EXPECT_EQ(Names("movedaway"), (std::vector<std::string>{"Moved Away"}));
    // Nor are the texts it keeps: they still hold the old name.
    const std::vector<std::string> shortRun = Names("d a");
    EXPECT_NE(std::find(shortRun.begin(), shortRun.end(), "Moved Away"), shortRun.end());
    EXPECT_EQ(ExecutedStarting(kThroughIndex).size(), throughIndex);
    EXPECT_EQ(ExecutedStarting(kThroughKeptTexts).size(), throughKeptTexts);
    // The database reference taken above belongs to this controller and must not be used after
    // this.
    mController.reset();
    mController = Make();
    mController->Initialize(false, false, false);
    EXPECT_FALSE(SearchIndexPaused(mController->GetModel().mDatabase));
    EXPECT_EQ(Names("movedaway"), (std::vector<std::string>{"Moved Away"}));
    // One more than before the pause: the search above is the first to use the index again.
    EXPECT_EQ(ExecutedStarting(kThroughIndex).size(), throughIndex + 1);
}
// An index row already standing under a new preset's key must neither make the scan fail nor stay
// beside the new text.
TEST_F(SearchIndexTest, StaleIndexRowsUnderTheKeysOfNewPresetsGiveWayToTheirWords)
{
    // Words left in both indexes under the next keys a new preset takes.
    Database& database = mController->GetModel().mDatabase;
    // The key after the highest one, which the first preset registered by the next scan will take.
    const std::string next = std::to_string(database.ExecuteCount("SELECT max(key_id) FROM Preset_Id") + 1);
    // Inserted without a rowid, so each table puts the row after its own highest one; the updates
    // below move it to the wanted key.
    for (const char* table : {kNameSearchTable, kCommentSearchTable})
        ASSERT_EQ(database.execute(std::string("INSERT INTO ") + table + " VALUES ('stalewords')", nullptr, nullptr), 0);
    ASSERT_EQ(database.execute(std::string("UPDATE ") + kNameSearchTable + " SET rowid = " + next +
                                   " WHERE rowid = (SELECT max(rowid) FROM " + kNameSearchTable + ")",
                               nullptr, nullptr),
              0);
    // The comment index has no row for presets without a comment, so its highest rowid can lie
    // below the highest key.
    ASSERT_EQ(database.execute(std::string("UPDATE ") + kCommentSearchTable + " SET rowid = " + next +
                                   " WHERE rowid = (SELECT max(rowid) FROM " + kCommentSearchTable + ")",
                               nullptr, nullptr),
              0);
    // Several presets, of which the first meets the stale rows and the others find their keys
    // free.
    WriteManyPresets("Fresh", 5, 200);
    mController.reset();
    mController = Make();
    mController->Initialize(true, false, false);

    EXPECT_EQ(Names("stalewords"), std::vector<std::string>{});
    EXPECT_EQ(Names("fresh").size(), 5u);
    // Equal counts show that the stale row was replaced and that no new preset went without its
    // own.
    EXPECT_EQ(CountRows(kNameSearchTable), CountRows("Preset_Id"));
    EXPECT_EQ(CountRows(kCommentSearchTable), CommentedPresets());
    // The middle text is the start of the stale word: the index must find as little for it as the
    // scan does.
    for (const std::string text : {"fresh 0", "stale", "pad"})
        EXPECT_EQ(Search(text), ScanSearch(text)) << text;
}
} // namespace
