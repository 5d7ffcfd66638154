// Statements through the bound road: values, refused texts, insert-or-update, value lists
// and transactions.

#include "DatabaseTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetDatabaseSchema.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"

#include <atomic>

namespace
{
using namespace DatabaseTest;
using namespace JuceKelvoraLib;

// Sends statements through a Database that belongs to a model with its tables created, then checks
// the result code, the stored rows and often the exact log line. The texts listed here hold
// quotes, wildcards, a NUL byte and whole statements, and must come back as plain data. Other
// tests cover the refusals made before anything runs, the splitting of long value lists, typed row
// readers, and the transaction guard when it commits, is left early, finds the file locked or
// fails to commit. The last one checks that a switched-off log category receives nothing.
const std::vector<std::string> kHostileTexts = {
    "a'b", "'; DROP TABLE Preset_Id; --", "%", "_", std::string("nul\0inside", 10), std::string(4096, 'k'),
    "\xc3\xa9", "two'; INSERT INTO Packs (name) VALUES ('x"};

class DatabaseExecuteTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        mModel.CreateTables();
    }

    // The schema table has one row per table, so a DROP or CREATE smuggled in through a text would
    // change this number.
    size_t TableCount() { return mModel.mDatabase.ExecuteCount("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"); }

    // Declared before mDatabase because members are initialised in order and the reference binds
    // to a part of this model.
    PresetBrowserModel mModel{DbPath(), Options()};
    Database& mDatabase = mModel.mDatabase;
};

TEST_F(DatabaseExecuteTest, EscapeSqlStringDoublesQuotesOnly)
{
    EXPECT_EQ(EscapeSqlString("it's"), "it''s");
    EXPECT_EQ(EscapeSqlString("''"), "''''");
    EXPECT_EQ(EscapeSqlString("plain \"text\""), "plain \"text\"");
}

TEST_F(DatabaseExecuteTest, InsertOrUpdateUpdatesAMatchingRowAndInsertsOtherwise)
{
    // No row has this name yet, so the call inserts, with the key column placed before the others.
    EXPECT_EQ(mDatabase.InsertOrUpdate("Status", {{"name", std::string("DBUpdate")}},
                                       {{"value", std::string("1")}, {"timestamp", std::string("t1")}}),
              0);
    EXPECT_EQ(Count("[execute] INSERT OR REPLACE INTO `Status` (name,value, timestamp) VALUES (?, ?, ?)"), 1u);
    // The same key now finds its row, so the values are set in place and the table still holds one
    // row afterwards.
    EXPECT_EQ(mDatabase.InsertOrUpdate("Status", {{"name", std::string("DBUpdate")}},
                                       {{"value", std::string("0")}, {"timestamp", std::string("t2")}}),
              0);
    EXPECT_EQ(Count("[execute] UPDATE `Status` SET value=?, timestamp=? WHERE name=?"), 1u);
    Database::Rows rows;
    EXPECT_EQ(mDatabase.ExecuteRows("SELECT name, value, timestamp FROM Status", {}, rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "0");
    EXPECT_EQ(rows[0][2], "t2");
}

TEST_F(DatabaseExecuteTest, HostileTextsComeBackUnchangedAndLeaveEveryTable)
{
    const size_t tables = TableCount();
    // Pinning the number keeps the comparison at the end from being met by a schema that was never
    // created.
    ASSERT_EQ(tables, 21u);
    for (const std::string& text : kHostileTexts)
    {
        // The texts all differ, so none matches an earlier row by name and each call inserts.
        ASSERT_EQ(mDatabase.InsertOrUpdate("Tags", {{"name", text}}, {{"key_id", nullptr}}), 0);
        ASSERT_EQ(mDatabase.executeValues("INSERT INTO Packs (name, factory) VALUES (?, ?)", {text, int64_t{1}},
                                          nullptr, nullptr),
                  0);
        mModel.AddInstruments({text}, false);
    }
    for (const char* table : {"Tags", "Packs"})
    {
        Database::Rows rows;
        ASSERT_EQ(mDatabase.ExecuteRows(std::string("SELECT name FROM ") + table + " ORDER BY key_id", {}, rows), 0);
        ASSERT_EQ(rows.size(), kHostileTexts.size()) << table;
        // Comparing by position relies on the ORDER BY above giving the rows in the order they
        // were inserted.
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i][0], kHostileTexts[i]) << table << " " << i;
    }
    // Found by equality, not by pattern: "%" and "_" match only themselves.
    EXPECT_EQ(mDatabase.ExecuteCount("SELECT COUNT(*) FROM Tags WHERE name = ?", {std::string("%")}), 1u);
    // Unknown instrument names are skipped, whatever they hold.
    EXPECT_EQ(mDatabase.ExecuteCount("SELECT COUNT(*) FROM Instruments"), 0u);
    EXPECT_EQ(TableCount(), tables);
}

TEST_F(DatabaseExecuteTest, TextHoldingTwoStatementsIsRefusedAndNothingRuns)
{
    const std::string sql = "INSERT INTO Tags (name) VALUES ('a'); DROP TABLE Preset_Id";
    EXPECT_EQ(mDatabase.execute(sql, nullptr, nullptr), 1);
    EXPECT_EQ(Count("[execute] query failed with error code 1 (more than one statement): " + sql), 1u);
    // The array's size is used because a string built from the pointer would end at the NUL and
    // hold one valid statement. Refusing the full text shows that the bytes after the NUL are
    // looked at too.
    static const char kHidden[] = "INSERT INTO Tags (name) VALUES ('b')\0; DROP TABLE Tags";
    const std::string hidden(kHidden, sizeof kHidden - 1);
    EXPECT_EQ(mDatabase.execute(hidden, nullptr, nullptr), 1);
    // Zero rows means that the first, valid statement of each text did not run either.
    EXPECT_EQ(mDatabase.ExecuteCount("SELECT COUNT(*) FROM Tags"), 0u);
    EXPECT_EQ(TableCount(), 21u);
    // A trailing semicolon and blanks are one statement.
    EXPECT_EQ(mDatabase.execute("INSERT INTO Tags (name) VALUES ('c');  \n", nullptr, nullptr), 0);
}

TEST_F(DatabaseExecuteTest, ValueCountMustMatchThePlaceholders)
{
    // SQLite itself reads an unbound placeholder as NULL and would run this, so the mismatch has
    // to be caught by comparing the counts.
    EXPECT_EQ(mDatabase.executeValues("SELECT ?, ?", {int64_t{1}}, nullptr, nullptr), SQLITE_RANGE);
    EXPECT_EQ(Count("(1 values for 2 placeholders): SELECT ?, ?"), 1u);
}

TEST_F(DatabaseExecuteTest, LongValueListIsSplitWithinTheLibrarysLimit)
{
    for (int i = 1; i <= 25; ++i)
        ASSERT_EQ(mDatabase.executeValues("INSERT INTO Tags (key_id, name) VALUES (?, ?)",
                                          {int64_t{i}, "tag" + std::to_string(i)}, nullptr, nullptr),
                  0);
    // With at most 10 values per statement, the 25 keys need at least three statements.
    mDatabase.SetBoundValueLimit(10);
    ASSERT_EQ(mDatabase.GetBoundValueLimit(), 10);
    SqlValues keys;
    for (int i = 1; i <= 25; ++i)
        keys.emplace_back(int64_t{i});
    std::vector<std::string> names;
    SBoxedOutput<std::vector<std::string>> box{&names};
    // The two texts go around each statement's placeholders, and all parts hand their rows to the
    // same box, so the names add up to 25 as if one statement had run.
    EXPECT_EQ(mDatabase.ExecuteForValueList("SELECT name FROM Tags WHERE key_id IN (", keys, ")",
                                            &ReadAllColumnsToList, &box),
              0);
    EXPECT_EQ(names.size(), 25u);
    EXPECT_EQ(Count("query failed"), 0u);
    // Sent whole, the same list fails.
    std::string whole = "SELECT name FROM Tags WHERE key_id IN (?";
    // The text already holds one placeholder, so 24 more make 25, above the limit of 10.
    for (int i = 1; i < 25; ++i)
        whole += ", ?";
    EXPECT_NE(mDatabase.executeValues(whole + ")", keys, nullptr, nullptr), 0);
}

// The typed road: each row handed over as the statement, its values with their own types;
// a reader's nonzero answer stops the statement, which stays usable for its next run.
struct STypedRows
{
    std::vector<std::pair<int, std::string>> mRows;
    // Zero means that the reader takes every row.
    size_t mStopAfter = 0;
};

int ReadTypedRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement)
{
    auto& rows = *static_cast<STypedRows*>(param);
    // The type is asked of the value itself, so a number is seen as a number and not as its text
    // form.
    sqlite3_value* first = api.mColumnValue(statement, 0);
    const int type = api.mValueType(first);
    const char* text = reinterpret_cast<const char*>(api.mColumnText(statement, 1));
    // A NULL column gives a null pointer, from which no string may be built.
    rows.mRows.emplace_back(type, text != nullptr ? text : "(null)");
    // The row is stored before the stop is decided, so a limit of 2 leaves two rows and not one.
    return rows.mStopAfter != 0 && rows.mRows.size() >= rows.mStopAfter ? 1 : 0;
}

TEST_F(DatabaseExecuteTest, TypedRowsKeepTheirTypesAndAReaderCanStopThem)
{
    // The first column goes through integer, float, text and NULL in turn, and the one placeholder
    // sits in the third row's second column.
    const std::string sql = "SELECT column1, column2 FROM (VALUES (1, 'a'), (2.5, NULL), ('3', ?), (NULL, 'd'))";
    STypedRows all;
    ASSERT_EQ(mDatabase.ExecuteStatement(sql, {std::string("c'")}, &ReadTypedRow, &all), 0);
    EXPECT_EQ(all.mRows, (std::vector<std::pair<int, std::string>>{
                             {SQLITE_INTEGER, "a"}, {SQLITE_FLOAT, "(null)"}, {SQLITE_TEXT, "c'"}, {SQLITE_NULL, "d"}}));

    STypedRows stopped;
    stopped.mStopAfter = 2;
    EXPECT_EQ(mDatabase.ExecuteStatement(sql, {std::string("x")}, &ReadTypedRow, &stopped), SQLITE_ABORT);
    EXPECT_EQ(stopped.mRows.size(), 2u);
    // Stopping after two of four rows must not leave the statement half run; the same text then
    // gives all four rows again.
    EXPECT_EQ(mDatabase.CountOpenStatements(), 0);
    STypedRows again;
    EXPECT_EQ(mDatabase.ExecuteStatement(sql, {std::string("y")}, &ReadTypedRow, &again), 0);
    EXPECT_EQ(again.mRows.size(), 4u);
    EXPECT_EQ(mDatabase.ExecuteStatement(sql, {}, &ReadTypedRow, &again), SQLITE_RANGE);
}

TEST_F(DatabaseExecuteTest, TransactionCommitsOrRollsBackWhenLeft)
{
    // Setting up the tables may have logged transactions of its own, so only the difference is
    // checked.
    const size_t begins = Count("[execute] BEGIN IMMEDIATE");
    {
        Database::Transaction transaction(mDatabase);
        ASSERT_TRUE(transaction.IsOpen());
        mDatabase.execute("INSERT INTO Tags (name) VALUES ('kept')", nullptr, nullptr);
        EXPECT_EQ(transaction.Commit(), 0);
    }
    try
    {
        Database::Transaction transaction(mDatabase);
        mDatabase.execute("INSERT INTO Tags (name) VALUES ('dropped')", nullptr, nullptr);
        // Commit is never reached, so it is the guard's destructor, run while the exception
        // unwinds, that rolls the insert back.
        throw std::runtime_error("left early");
    }
    catch (const std::runtime_error&)
    {
    }
    std::vector<std::string> names;
    mDatabase.ExecuteList("SELECT name FROM Tags", &names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(Count("[execute] BEGIN IMMEDIATE") - begins, 2u);
    EXPECT_EQ(Count("[execute] ROLLBACK"), 1u);
    // Transactions open through the guard only.
    EXPECT_EQ(mDatabase.execute("BEGIN", nullptr, nullptr), 1);
    // A leading blank and lower case do not hide the keyword.
    EXPECT_EQ(mDatabase.execute(" commit", nullptr, nullptr), 1);
    EXPECT_EQ(Count("(transactions are opened by Database::Transaction only): BEGIN"), 1u);
}

TEST_F(DatabaseExecuteTest, BeginOnAFileLockedByAnotherConnectionAnswersBusyAndOpensNothing)
{
    // A short wait lets the refused BEGIN give up quickly instead of holding up the test.
    mDatabase.SetBusyTimeout(10);
    RawConnection other(DbPath());
    // BEGIN IMMEDIATE takes the write lock at once, and SQLite allows one writer per file, so the
    // guard's own BEGIN below cannot succeed.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), 0);
    const size_t ends = Count("[execute] COMMIT") + Count("[execute] ROLLBACK");
    {
        Database::Transaction transaction(mDatabase);
        EXPECT_FALSE(transaction.IsOpen());
        EXPECT_EQ(transaction.GetBeginResult(), SQLITE_BUSY);
        EXPECT_TRUE(transaction.WasRefusedAsBusy());
        // The refusal comes back from Commit too; nothing is sent to close it.
        EXPECT_EQ(transaction.Commit(), SQLITE_BUSY);
    }
    EXPECT_EQ(Count("| error  | [execute] query failed with error code 5 (database is locked): BEGIN IMMEDIATE"), 1u);
    EXPECT_EQ(Count("[execute] COMMIT") + Count("[execute] ROLLBACK"), ends);
    // The lock has to go first; the same connection can then open a transaction, which shows that
    // the refusal left nothing behind.
    ASSERT_EQ(other.Exec("ROLLBACK"), 0);
    Database::Transaction later(mDatabase);
    EXPECT_TRUE(later.IsOpen());
    EXPECT_FALSE(later.WasRefusedAsBusy());
}

TEST_F(DatabaseExecuteTest, FailedCommitIsRolledBackAndReported)
{
    // A deferred foreign-key violation makes COMMIT itself fail.
    ASSERT_EQ(mDatabase.execute("PRAGMA foreign_keys = ON", nullptr, nullptr), 0);
    ASSERT_EQ(mDatabase.execute("CREATE TABLE parent (id INTEGER PRIMARY KEY)", nullptr, nullptr), 0);
    ASSERT_EQ(mDatabase.execute("CREATE TABLE child (p REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)", nullptr,
                                nullptr),
              0);
    Database::Transaction transaction(mDatabase);
    // There is no parent 99, but the deferred key is checked only at COMMIT, so the insert itself
    // succeeds.
    ASSERT_EQ(mDatabase.execute("INSERT INTO child VALUES (99)", nullptr, nullptr), 0);
    EXPECT_EQ(transaction.Commit(), SQLITE_CONSTRAINT);
    // SQLite keeps a transaction open when COMMIT fails on a deferred key. Commit therefore rolls
    // it back before returning 19, and the row is gone.
    EXPECT_FALSE(transaction.IsOpen());
    EXPECT_EQ(Count("[Transaction] COMMIT failed with error code 19: rolled back"), 1u);
    EXPECT_EQ(mDatabase.ExecuteCount("SELECT COUNT(*) FROM child"), 0u);
}

// A sink that only counts: with the category off, no line may reach it, so no statement's
// text was formatted on the way.
class CountingOutput : public CLog::Output
{
public:
    void WriteLine(const std::string& /*line*/) override { ++mCalls; }
    std::atomic<int> mCalls{0};
};

TEST_F(DatabaseExecuteTest, NoStatementIsFormattedWhenTheDatabaseCategoryIsOff)
{
    // Dropping the fixture's logger gives a new instance, whose lines go to the counter and whose
    // settings come from the text below.
    CSingleton<CLog>::DeleteInstance();
    CountingOutput counter;
    CSingleton<CLog>::Instance()->SetOutput(&counter);
    Configure("LogInRelease 1\ndatabase off\n");
    {
        // The inner scope closes the model while the counter is still attached, so a line written
        // on closing would be counted as well.
        PresetBrowserModel model{DbPath("off.db3"), Options()};
        model.CreateTables();
        Database& database = model.mDatabase;
        {
            Database::Transaction transaction(database);
            database.executeValues("INSERT INTO Tags (name) VALUES (?)", {std::string("a'b")}, nullptr, nullptr);
            transaction.Commit();
        }
        std::vector<std::string> names;
        database.ExecuteList("SELECT name FROM Tags", &names);
        EXPECT_EQ(names, (std::vector<std::string>{"a'b"}));
        // Failures too: a syntax error, a refused transaction statement, a throwing reader.
        EXPECT_NE(database.execute("SELEC nothing", nullptr, nullptr), 0);
        EXPECT_NE(database.execute("BEGIN", nullptr, nullptr), 0);
        EXPECT_EQ(database.ExecuteCount("SELECT 'x'"), 0u);
        database.ExecuteForValueList("SELECT key_id FROM Tags WHERE key_id IN (", {int64_t{1}, int64_t{2}}, ")",
                                     nullptr, nullptr);
    }
    // The logger outlives this test but the counter is a local, so it must be detached before it
    // goes out of scope.
    CSingleton<CLog>::Instance()->SetOutput(nullptr);
    EXPECT_EQ(counter.mCalls.load(), 0);
}
} // namespace
