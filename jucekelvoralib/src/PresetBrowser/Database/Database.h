#pragma once

// The preset database's connection: the system's SQLite library loaded at run time, one
// connection to one file, and every statement run as one prepared statement with its
// values bound. The statements of the last texts run are kept, reset, and bound again when
// the same text comes back (the scan runs a few texts thousands of times; parsing and
// planning them is most of its cost). One thread uses an object at a time; a second thread
// opens its own object on the same file (WAL and SQLite's file locks order the two).

#include "jucekelvoralib/src/PresetBrowser/Database/IPresetDatabase.h"

#include "basictools/DynamicLibrary.h"
#include "platform/sqlite/SqliteApi.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace JuceKelvoraLib
{
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const std::string& message, int code) : std::runtime_error(message), mCode(code) {}
    int GetCode() const { return mCode; }

private:
    int mCode;
};

// A value bound to one "?" of a statement.
using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;
using SqlValues = std::vector<SqlValue>;
// A column name (a constant of the program) and its value.
using SqlColumnValue = std::pair<std::string, SqlValue>;

struct SDatabaseOptions
{
    // Absolute paths tried in order; the first that exists (a folder counts) is loaded and
    // no other is tried. Empty: the system's library by its soname.
    std::vector<std::string> mLibraryCandidates;
    // Only the browser model's connection checks the whole file when it opens, and only
    // the first of those open at once on a file in this process.
    bool mCheckIntegrity = true;
    unsigned mBusyTimeoutMs = 1000;
    // The library is bound and the file opened at the connection's first use rather than
    // in the constructor: an instance that never reads the database never opens it. A failed
    // open is then logged and leaves the connection not loaded.
    bool mOpenOnFirstUse = false;
    // Waits between the retries of a busy statement; the thread's sleep when empty.
    std::function<void(std::chrono::milliseconds)> mSleep;
};

class Database : public IPresetDatabase
{
public:
    static constexpr int kNotLoaded = 57005;
    static constexpr const char* kSystemLibraryName = "libsqlite3.so.0";
    static constexpr int kBusyRetries = 3;
    static constexpr std::chrono::milliseconds kBusyRetryDelay{50};
    // Prepared statements kept per connection, the least recently used given up first.
    static constexpr size_t kKeptStatements = 32;
    // The connection's page cache, and the smaller one its whole-file check at open runs with.
    static constexpr int kPageCacheKiB = 10000;
    static constexpr int kCheckPageCacheKiB = 500;

    // Binds the library and opens the file; throws DatabaseError when the open fails.
    explicit Database(const std::string& path);
    Database(const std::string& path, SDatabaseOptions options);
    ~Database() override;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens or creates the file, sets the busy timeout, WAL and the page cache. Throws
    // DatabaseError when SQLite cannot open it.
    void openDatabase(const std::string& path, unsigned busyTimeoutMs, int pageCacheKiB = kPageCacheKiB);
    // Empties the file in place under the write lock (other connections keep a valid
    // file); false, logged, when the reset failed or nothing is loaded.
    bool ReCreateDatabase();

    // Runs exactly one statement; answers 0 or the SQLite result code (57005 when nothing is
    // loaded). Failures are logged under "database"; nothing is thrown.
    int execute(const std::string& sql, RowCallback callback, void* param);
    int execute(const std::string& sql, const std::vector<std::string>& parameters, RowCallback callback,
                void* context) override;
    int executeValues(const std::string& sql, const SqlValues& values, RowCallback callback, void* param);
    // The same with `count` values read in place (a slice of a longer list, not copied).
    int ExecuteValueRange(const std::string& sql, const SqlValue* values, size_t count);
    // Every row with its exact bytes (texts holding NUL bytes, BLOBs); nullopt for NULL.
    using Rows = std::vector<std::vector<std::optional<std::string>>>;
    int ExecuteRows(const std::string& sql, const SqlValues& values, Rows& rows);
    // Each row handed to the reader as the statement itself, for typed reads of its columns
    // (no number made text and parsed back); a nonzero answer stops the statement, and
    // kReaderDone stops it as having succeeded.
    static constexpr int kReaderDone = -57005;
    using StatementReader = int (*)(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement);
    int ExecuteStatement(const std::string& sql, const SqlValues& values, StatementReader reader, void* param);
    // One statement per slice of `list`, each "head ?, ?, ... tail" with no more values than
    // the library accepts in one statement; an empty list runs "head tail" once. Answers the
    // first failure's code.
    int ExecuteForValueList(const std::string& head, const SqlValues& list, const std::string& tail,
                            RowCallback callback, void* param);

    int ExecuteText(const std::string& sql, std::string* out, const SqlValues& values = {});
    int ExecuteList(const std::string& sql, std::vector<std::string>* out, const SqlValues& values = {});
    // 0 when no row came.
    uint64_t ExecuteCount(const std::string& sql, const SqlValues& values = {});

    void SetBusyTimeout(unsigned milliseconds);
    void CheckpointWal(int mode);
    // The log's length in pages after this connection's last commit; -1 before the first
    // one, or when the library cannot say. A commit that leaves the log at
    // kAutoCheckpointPages or longer copies it into the file, as SQLite's own default does,
    // unless the copies are taken (LogCopiesTaken).
    static constexpr int kAutoCheckpointPages = 1000;
    int GetWalPagesAtLastCommit() const { return mWalPages; }
    // UPDATE of the rows matching every key, or INSERT OR REPLACE when there is none.
    int InsertOrUpdate(const std::string& table, const std::vector<SqlColumnValue>& keys,
                       const std::vector<SqlColumnValue>& values);

    // sqlite3_exec_blob on this connection (the library's, else ours).
    int ExecBlob(const std::string& sql, PlatformSqlite::ExecBlobCallback callback, void* param,
                 std::string* errorMessage);

    // The most values one statement may bind; lowering it is for tests.
    int GetBoundValueLimit() const;
    void SetBoundValueLimit(int limit);

    bool IsLoaded() const { return Ready(); }
    // Opened read-only: the file's folder refuses the files a connection writes beside it
    // (WAL's "-shm"), so the file is read as it stands (SQLite's immutable mode) and every
    // write fails. False before the open (nothing is opened for the question).
    bool IsReadOnly() const { return mReadOnly.load(std::memory_order_acquire); }
    // Opened on first use and not used yet (as the lender sees it while the connection is lent).
    bool IsOpenPending() const { return LentAway() || mOpenPending; }
    // Lends the connection to another thread (its open, the schema's set-up, the update's
    // claim run there, off the lending thread): until EndLoan a call of any thread but the
    // borrower's waits for the loan's end (at most kLongestLoanWait, then answers as if
    // nothing were loaded), or answers so at once while the connection refuses. The borrower
    // names itself with Borrow before its first call, ends the loan when it is done with the
    // connection, and never uses it after.
    void Lend();
    void Borrow();
    void EndLoan();
    bool IsLent() const { return mLent.load(std::memory_order_acquire); }
    // The calls waiting for the loan's end now (for tests that order a call after it).
    int CountLoanWaiters() const { return mLoanWaiters.load(std::memory_order_acquire); }
    static constexpr std::chrono::seconds kLongestLoanWait{10};
    // While set, every call but the borrower's answers as if nothing were loaded, touching
    // nothing of the connection (an editor that opens reads nothing of the file). May be
    // set from any thread.
    void SetRefusing(bool refusing);
    bool IsRefusing() const { return mRefusing.load(std::memory_order_acquire); }
    // Runs once, right after the first-use open (the schema's and the rows' set-up that an
    // eager connection's owner does after constructing it).
    void SetOpenedHook(std::function<void(Database&)> hook) { mOpenedHook = std::move(hook); }
    const std::string& GetPath() const { return mPath; }
    unsigned GetBusyTimeout() const { return mBusyTimeout; }
    // Statements in use on the connection: not finalised and not kept reset for the next
    // run of their text (0 between calls).
    int CountOpenStatements() const;
    // For comparisons with the library itself (benchmarks); null when not loaded.
    const PlatformSqlite::SSqliteApi* GetApi() const { return Ready() ? &mApi : nullptr; }
    sqlite3* GetHandle() const { return Ready() ? mHandle : nullptr; }
    // How many transactions of this connection were rolled back: what a reader kept of rows
    // read inside one may be gone, and no count of changes says so.
    uint64_t GetRollbackCount() const { return mRollbacks; }

    // Told, on the calling thread, of each statement any connection of the process runs and of
    // each open, checkpoint and reset (what reaches SQLite through a connection): for tests
    // that count what one thread asks of the database. Null: nobody is told (the default).
    using CallObserver = void (*)(const std::string& what);
    static void SetCallObserver(CallObserver observer);

    // The transactions of this process that are beginning (waiting for the write lock, on
    // any connection): a long series of writes lets them in between two of its own.
    static int CountWaitingWriters();

    // While one lives for a file, the commits of this process's connections to it leave the
    // log's copies into the file to its owner (a long series of commits whose log is copied
    // on a thread of its own): a commit that found the log long would otherwise copy it
    // there and wait for the copy's syncs.
    class LogCopiesTaken
    {
    public:
        explicit LogCopiesTaken(std::string path);
        ~LogCopiesTaken();
        LogCopiesTaken(const LogCopiesTaken&) = delete;
        LogCopiesTaken& operator=(const LogCopiesTaken&) = delete;

    private:
        std::string mPath;
    };
    static bool AreLogCopiesTaken(const std::string& path);

    // Another connection holds the file (SQLite's busy and locked answers).
    static constexpr bool IsBusyAnswer(int code)
    {
        return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
    }

    // The one way to open a write transaction: BEGIN IMMEDIATE at construction, ROLLBACK
    // when left without Commit. A failed COMMIT is rolled back and reported. A BEGIN that
    // failed is logged with its code like any statement; the writer then runs none of its
    // statements (each would commit alone and could leave a preset half written) and answers
    // the failure.
    class Transaction
    {
    public:
        explicit Transaction(Database& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        bool IsOpen() const { return mOpen; }
        int GetBeginResult() const { return mBeginResult; }
        bool WasRefusedAsBusy() const { return !mOpen && IsBusyAnswer(mBeginResult); }
        // 0 when committed; otherwise the failure's code, after the rollback.
        int Commit();

    private:
        static int Begin(Database& database);

        Database& mDatabase;
        int mBeginResult;
        bool mOpen;
    };

private:
    class StatementRun;
    struct SKeptStatement
    {
        std::string mSql;
        sqlite3_stmt* mStatement;
    };

    // The kept statement of this text, taken out of the list; null when none is kept.
    sqlite3_stmt* TakeKeptStatement(const std::string& sql);
    // Resets the statement (no snapshot or lock stays held) and keeps it for its text.
    void KeepStatement(const std::string& sql, sqlite3_stmt* statement);
    void FinalizeKeptStatements();
    int RunStatement(sqlite3_stmt* statement, const SqlValue* values, size_t count, RowCallback callback,
                     void* param, Rows* rows, std::string& message, StatementReader reader);
    void BindLibrary(const std::vector<std::string>& candidates);
    void Open();
    // The connection's first use opens it when it was left for then; true when loaded.
    bool Ready() const
    {
        if (!Reachable())
            return false;
        if (mOpenPending)
            const_cast<Database*>(this)->OpenPending();
        return mLoaded;
    }
    void OpenPending();
    bool LentAway() const
    {
        return mLent.load(std::memory_order_acquire) && std::this_thread::get_id() == mLender;
    }
    // False while the connection refuses this thread, or is lent away past the wait.
    bool Reachable() const;
    bool IsBorrower() const;
    // Counts this connection among those open on a file checked whole in this process.
    void RememberCheckedFile();
    void ForgetCheckedFile();
    void SetUpConnection(int pageCacheKiB = kPageCacheKiB);
    void SetPageCache(int kib);
    static int OnWalCommit(void* self, sqlite3* handle, const char* name, int pages);
    // The busy handler: true (retry) until mBusyTimeout has passed since the first call.
    static int OnBusy(void* self, int count);
    int Run(const std::string& sql, const SqlValue* values, size_t count, RowCallback callback, void* param,
            Rows* rows, bool control, StatementReader reader = nullptr);
    int Attempt(const std::string& sql, const SqlValue* values, size_t count, RowCallback callback, void* param,
                Rows* rows, std::string& message, StatementReader reader);
    void Sleep(std::chrono::milliseconds delay);
    static void TellObserver(const std::string& what);

    PlatformSqlite::SSqliteApi mApi;
    DynamicLibrary mSharedSQLite;
    sqlite3* mHandle = nullptr;
    std::string mPath;
    unsigned mBusyTimeout = 1000;
    bool mLoaded = false;
    // Set by the open, which may run on the thread the connection is lent to.
    std::atomic<bool> mReadOnly{false};
    bool mOpenPending = false;
    std::atomic<bool> mLent{false};
    std::atomic<bool> mRefusing{false};
    // The lender's wait for the loan's end is woken by EndLoan (and by a refusal).
    mutable std::mutex mLoanMutex;
    mutable std::condition_variable mLoanEnded;
    std::thread::id mLender;
    // Under mLoanMutex.
    std::thread::id mBorrower;
    mutable std::atomic<int> mLoanWaiters{0};
    std::function<void(Database&)> mOpenedHook;
    bool mOpenReportedDamage = false;
    uint64_t mRollbacks = 0;
    // The file this connection vouches for as checked (empty: none).
    std::string mCheckedPath;
    SDatabaseOptions mOptions;
    // Most recently used last.
    std::vector<SKeptStatement> mKeptStatements;
    int mWalPages = -1;
    std::chrono::steady_clock::time_point mBusySince;
};

// Doubles every "'" of the text (for the few texts that still spell a literal).
std::string EscapeSqlString(const std::string& text);
// "name=value" for each pair, joined by the separator.
std::string JoinAssignments(const std::string& separator, const std::vector<std::pair<std::string, std::string>>& pairs);
} // namespace JuceKelvoraLib
