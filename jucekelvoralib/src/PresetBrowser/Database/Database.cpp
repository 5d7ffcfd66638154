// Opening, checking and resetting the preset database's connection.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace JuceKelvoraLib
{
namespace
{
bool IsDamageCode(int code)
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// The files this process checked whole, with the count of checking connections still open
// on each. While one is open the file stays in this process's use, so a further instance
// need not walk every page again; once the last closes, the next open checks anew.
std::mutex& CheckedFilesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, int>& CheckedFiles()
{
    static std::map<std::string, int> files;
    return files;
}

// The files whose log copies are taken, with the count of takers of each.
std::mutex& LogCopiesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, int>& LogCopiesTakers()
{
    static std::map<std::string, int> files;
    return files;
}

std::atomic<Database::CallObserver>& Observer()
{
    static std::atomic<Database::CallObserver> observer{nullptr};
    return observer;
}

// A database file there whose folder refuses this process a new file (a read-only presets
// folder, a read-only mount): WAL cannot make its "-shm" beside it, and every statement of a
// read-write connection would fail.
bool IsInRefusingFolder(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK, AT_EACCESS) == 0)
        return false;
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

// The file as an SQLite URI opened immutable: read as it stands, without locks or log.
std::string ImmutableUri(const std::string& path)
{
    std::string uri = "file:";
    for (const char c : path)
    {
        if (c == '%' || c == '?' || c == '#')
        {
            static const char kDigits[] = "0123456789ABCDEF";
            uri += '%';
            uri += kDigits[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += kDigits[static_cast<unsigned char>(c) & 0xF];
        }
        else
            uri += c;
    }
    return uri + "?immutable=1";
}

bool IsCheckedAndOpen(const std::string& path)
{
    std::lock_guard<std::mutex> lock(CheckedFilesMutex());
    const auto found = CheckedFiles().find(path);
    return found != CheckedFiles().end() && found->second > 0;
}
} // namespace

Database::Database(const std::string& path) : Database(path, SDatabaseOptions()) {}

void Database::SetCallObserver(CallObserver observer)
{
    Observer().store(observer);
}

void Database::Lend()
{
    {
        std::lock_guard<std::mutex> lock(mLoanMutex);
        mBorrower = std::thread::id();
    }
    mLender = std::this_thread::get_id();
    mLent.store(true, std::memory_order_release);
}

void Database::Borrow()
{
    std::lock_guard<std::mutex> lock(mLoanMutex);
    mBorrower = std::this_thread::get_id();
}

bool Database::IsBorrower() const
{
    std::lock_guard<std::mutex> lock(mLoanMutex);
    return mBorrower == std::this_thread::get_id();
}

bool Database::Reachable() const
{
    const bool lent = mLent.load(std::memory_order_acquire);
    // Only the borrower's thread: the connection is no thread's but one's at a time.
    if (lent && IsBorrower())
        return true;
    if (mRefusing.load(std::memory_order_acquire))
        return false;
    if (!lent)
        return true;
    std::unique_lock<std::mutex> lock(mLoanMutex);
    // Until the loan ends, a refusal begins, or the limit passes; then as if nothing were
    // loaded unless the loan ended.
    mLoanWaiters.fetch_add(1, std::memory_order_acq_rel);
    mLoanEnded.wait_for(lock, kLongestLoanWait, [this] {
        return !mLent.load(std::memory_order_acquire) || mRefusing.load(std::memory_order_acquire);
    });
    mLoanWaiters.fetch_sub(1, std::memory_order_acq_rel);
    return !mLent.load(std::memory_order_acquire);
}

void Database::EndLoan()
{
    {
        // Under the mutex: a waiter between its check and its sleep would miss the wake.
        std::lock_guard<std::mutex> lock(mLoanMutex);
        mLent.store(false, std::memory_order_release);
    }
    mLoanEnded.notify_all();
}

void Database::SetRefusing(bool refusing)
{
    {
        std::lock_guard<std::mutex> lock(mLoanMutex);
        mRefusing.store(refusing, std::memory_order_release);
    }
    mLoanEnded.notify_all();
}

void Database::TellObserver(const std::string& what)
{
    if (const CallObserver observer = Observer().load(std::memory_order_relaxed))
        observer(what);
}

Database::Database(const std::string& path, SDatabaseOptions options)
    : mPath(path), mBusyTimeout(options.mBusyTimeoutMs), mOptions(std::move(options))
{
    if (mOptions.mOpenOnFirstUse)
    {
        mOpenPending = true;
        return;
    }
    BindLibrary(mOptions.mLibraryCandidates);
    if (mLoaded)
        Open();
}

void Database::OpenPending()
{
    // Cleared first: the open and the hook use the connection themselves.
    mOpenPending = false;
    try
    {
        BindLibrary(mOptions.mLibraryCandidates);
        if (mLoaded)
            Open();
    }
    catch (const std::exception& error)
    {
        // No caller of a statement expects the open's exception: the connection is not loaded.
        LogDatabase(CLog::kError, "The database could not be opened: ", error.what());
        FinalizeKeptStatements();
        if (mLoaded && mHandle != nullptr)
            mApi.mClose(mHandle);
        mHandle = nullptr;
        mLoaded = false;
        ForgetCheckedFile();
        return;
    }
    if (!mLoaded || !mOpenedHook)
        return;
    const std::function<void(Database&)> hook = std::move(mOpenedHook);
    mOpenedHook = nullptr;
    try
    {
        hook(*this);
    }
    catch (const std::exception& error)
    {
        LogDatabase(CLog::kError, "The database's set-up after its open failed: ", error.what());
    }
}

Database::~Database()
{
    ForgetCheckedFile();
    // sqlite3_close leaves the connection open while a statement is not finalised.
    FinalizeKeptStatements();
    if (mLoaded && mHandle != nullptr)
        mApi.mClose(mHandle);
    mHandle = nullptr;
}

void Database::Open()
{
    // The check reads every page once and is as fast with a small page cache. With the
    // connection's own, each page the cache takes grows the thread's heap by a page, each
    // growth takes the process's memory map for writing, and the page faults of an editor
    // opening meanwhile on the message thread wait for it (hundreds of times a frame at
    // 100 000 presets). The cache grows to its size later, by the statements that use it.
    const bool checks = mOptions.mCheckIntegrity && !IsCheckedAndOpen(mPath);
    openDatabase(mPath, mBusyTimeout, checks ? kCheckPageCacheKiB : kPageCacheKiB);
    if (!mOptions.mCheckIntegrity)
        return;
    if (!checks)
    {
        // Damage the connection's set-up met still resets the file.
        if (!mOpenReportedDamage || ReCreateDatabase())
            RememberCheckedFile();
        return;
    }
    std::string answer;
    const int result = ExecuteText("PRAGMA integrity_check", &answer);
    SetPageCache(kPageCacheKiB);
    // A check that could not run (the file is busy or locked by another writer) says
    // nothing about the file: only reported damage resets it.
    const bool damaged = mOpenReportedDamage || IsDamageCode(result) || (result == SQLITE_OK && answer != "ok");
    if (damaged)
    {
        if (ReCreateDatabase())
            RememberCheckedFile();
    }
    else if (result == SQLITE_OK)
        RememberCheckedFile();
}

void Database::RememberCheckedFile()
{
    if (!mCheckedPath.empty())
        return;
    mCheckedPath = mPath;
    std::lock_guard<std::mutex> lock(CheckedFilesMutex());
    ++CheckedFiles()[mCheckedPath];
}

void Database::ForgetCheckedFile()
{
    if (mCheckedPath.empty())
        return;
    std::lock_guard<std::mutex> lock(CheckedFilesMutex());
    const auto found = CheckedFiles().find(mCheckedPath);
    if (found != CheckedFiles().end() && --found->second <= 0)
        CheckedFiles().erase(found);
    mCheckedPath.clear();
}

void Database::openDatabase(const std::string& path, unsigned busyTimeoutMs, int pageCacheKiB)
{
    if (!mLoaded)
        return;
    LogDatabase(CLog::kNotice, "openDatabase");
    TellObserver("open " + path);
    FinalizeKeptStatements();
    mPath = path;
    // One thread uses a connection at a time (the update task opens its own), so the
    // connection needs no mutex of its own: in serialized mode every column read of every
    // row takes and releases it. sqlite3_open's flags otherwise.
    mReadOnly = mApi.mOpenV2 != nullptr && IsInRefusingFolder(path);
    if (mReadOnly)
        LogDatabase(CLog::kWarning, "The folder of ", path, " is read-only: the database is opened read-only");
    const int result =
        mReadOnly ? mApi.mOpenV2(ImmutableUri(path).c_str(), &mHandle,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
        : mApi.mOpenV2 != nullptr
            ? mApi.mOpenV2(path.c_str(), &mHandle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr)
            : mApi.mOpen(path.c_str(), &mHandle);
    if (result != SQLITE_OK)
    {
        const std::string message = mHandle != nullptr ? mApi.mErrmsg(mHandle) : "out of memory";
        throw DatabaseError("Failed to open/create database : " + path + " : " + message, result);
    }
    SetBusyTimeout(busyTimeoutMs);
    SetUpConnection(pageCacheKiB);
}

void Database::SetPageCache(int kib)
{
    execute("PRAGMA cache_size=-" + std::to_string(kib), nullptr, nullptr);
}

void Database::SetUpConnection(int pageCacheKiB)
{
    std::string mode;
    const int result = ExecuteText("PRAGMA journal_mode", &mode);
    mOpenReportedDamage = IsDamageCode(result);
    if (result == SQLITE_OK && mode != "wal" && mode != "WAL" && !mReadOnly)
        execute("PRAGMA journal_mode=WAL", nullptr, nullptr);
    SetPageCache(pageCacheKiB);
    // With WAL a commit then writes the log without syncing it; the log and the file are
    // synced at each checkpoint. The file stays consistent after a crash or a power cut, which
    // may lose only the last commits: an index of the preset files, scanned again at the next
    // start. A sync per commit made the message thread's writes wait on the disk.
    execute("PRAGMA synchronous=NORMAL", nullptr, nullptr);
    mWalPages = -1;
    if (mApi.mWalHook != nullptr)
        mApi.mWalHook(mHandle, &Database::OnWalCommit, this);
}

int Database::OnWalCommit(void* self, sqlite3* handle, const char* name, int pages)
{
    // Called inside the commit, on the connection's thread.
    Database& database = *static_cast<Database*>(self);
    database.mWalPages = pages;
    if (pages >= kAutoCheckpointPages && !AreLogCopiesTaken(database.mPath))
        database.mApi.mWalCheckpointV2(handle, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

Database::LogCopiesTaken::LogCopiesTaken(std::string path) : mPath(std::move(path))
{
    std::lock_guard<std::mutex> lock(LogCopiesMutex());
    ++LogCopiesTakers()[mPath];
}

Database::LogCopiesTaken::~LogCopiesTaken()
{
    std::lock_guard<std::mutex> lock(LogCopiesMutex());
    const auto found = LogCopiesTakers().find(mPath);
    if (found != LogCopiesTakers().end() && --found->second <= 0)
        LogCopiesTakers().erase(found);
}

bool Database::AreLogCopiesTaken(const std::string& path)
{
    std::lock_guard<std::mutex> lock(LogCopiesMutex());
    return LogCopiesTakers().count(path) != 0;
}

bool Database::ReCreateDatabase()
{
    if (!Ready())
        return false;
    LogDatabase(CLog::kNotice, "ReCreateDatabase");
    if (mReadOnly)
    {
        // What cannot be written stays as it is: a damaged file is no worse read than gone.
        LogDatabase(CLog::kError, "ReCreateDatabase: the database is read-only; it is left as it is");
        return false;
    }
    if (mHandle == nullptr)
        openDatabase(mPath, mBusyTimeout);
    // The reset wants no statement on the connection; its tables go anyway.
    FinalizeKeptStatements();
    // Emptied in place rather than removed: other connections (the playlist's, other
    // instances) keep writing into this very file, and its "-wal" and "-shm" stay valid.
    int result = mApi.mDbConfig(mHandle, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
    std::string error;
    if (result == SQLITE_OK)
    {
        result = execute("VACUUM", nullptr, nullptr);
        if (result != SQLITE_OK)
            error = mApi.mErrmsg(mHandle);
    }
    else
        error = mApi.mErrstr(result);
    mApi.mDbConfig(mHandle, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    if (result != SQLITE_OK)
    {
        LogDatabase(CLog::kError, "ReCreateDatabase: ", error);
        return false;
    }
    SetUpConnection();
    return true;
}

void Database::SetBusyTimeout(unsigned milliseconds)
{
    if (!Ready())
        return;
    mBusyTimeout = milliseconds;
    if (mApi.mBusyHandler != nullptr)
        mApi.mBusyHandler(mHandle, &Database::OnBusy, this);
    else
        mApi.mBusyTimeout(mHandle, static_cast<int>(milliseconds));
}

int Database::OnBusy(void* self, int count)
{
    // Retried every millisecond up to the timeout: SQLite's own waits grow to 10 and 20 ms, so
    // a write that found the scan's batch ending waited up to 18 ms for a lock free after 3.
    Database& database = *static_cast<Database*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        database.mBusySince = now;
    if (now - database.mBusySince >= std::chrono::milliseconds(database.mBusyTimeout))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

void Database::CheckpointWal(int mode)
{
    if (!Ready())
        return;
    TellObserver("checkpoint");
    mApi.mWalCheckpointV2(mHandle, nullptr, mode, nullptr, nullptr);
}

int Database::GetBoundValueLimit() const
{
    if (!Ready() || mHandle == nullptr)
        return 0;
    return mApi.mLimit(mHandle, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
}

void Database::SetBoundValueLimit(int limit)
{
    if (Ready() && mHandle != nullptr)
        mApi.mLimit(mHandle, SQLITE_LIMIT_VARIABLE_NUMBER, limit);
}

int Database::CountOpenStatements() const
{
    if (!Ready() || mHandle == nullptr)
        return 0;
    int count = 0;
    for (sqlite3_stmt* statement = mApi.mNextStmt(mHandle, nullptr); statement != nullptr;
         statement = mApi.mNextStmt(mHandle, statement))
        ++count;
    return count - static_cast<int>(mKeptStatements.size());
}

void Database::Sleep(std::chrono::milliseconds delay)
{
    if (mOptions.mSleep)
        mOptions.mSleep(delay);
    else
        std::this_thread::sleep_for(delay);
}

int Database::ExecBlob(const std::string& sql, PlatformSqlite::ExecBlobCallback callback, void* param,
                       std::string* errorMessage)
{
    if (!Ready())
        return kNotLoaded;
    TellObserver(sql);
    char* error = nullptr;
    const int result = PlatformSqlite::ExecBlob(mApi, mHandle, sql.c_str(), callback, param, &error);
    if (error != nullptr)
    {
        if (errorMessage != nullptr)
            *errorMessage = error;
        mApi.mFree(error);
    }
    return result;
}
} // namespace JuceKelvoraLib
