#pragma once

// The SQLite entry points the preset database calls, each resolved by name from a library
// loaded at run time. Types come from sqlite3.h; nothing here links against SQLite.

#include <sqlite3.h>

#include <string>
#include <vector>

class DynamicLibrary;

namespace PlatformSqlite
{
// The row callback of sqlite3_exec_blob: like sqlite3_exec's, plus the byte length of each
// column value, so that BLOBs and texts holding NUL bytes arrive whole.
using ExecBlobCallback = int (*)(void* param, int columnCount, char** values, char** names, int* lengths);
using ExecBlobFunction = int (*)(sqlite3*, const char* sql, ExecBlobCallback, void* param, char** errorMessage);

struct SSqliteApi
{
    // The fifteen historical entry points, in their order; sqlite3_exec_blob is optional.
    decltype(&::sqlite3_close) mClose = nullptr;
    decltype(&::sqlite3_open) mOpen = nullptr;
    decltype(&::sqlite3_busy_timeout) mBusyTimeout = nullptr;
    decltype(&::sqlite3_exec) mExec = nullptr;
    ExecBlobFunction mExecBlob = nullptr;
    decltype(&::sqlite3_free) mFree = nullptr;
    decltype(&::sqlite3_wal_checkpoint_v2) mWalCheckpointV2 = nullptr;
    decltype(&::sqlite3_errmsg) mErrmsg = nullptr;
    decltype(&::sqlite3_prepare) mPrepare = nullptr;
    decltype(&::sqlite3_prepare_v2) mPrepareV2 = nullptr;
    decltype(&::sqlite3_bind_blob) mBindBlob = nullptr;
    decltype(&::sqlite3_step) mStep = nullptr;
    decltype(&::sqlite3_finalize) mFinalize = nullptr;
    decltype(&::sqlite3_column_bytes) mColumnBytes = nullptr;
    decltype(&::sqlite3_column_blob) mColumnBlob = nullptr;

    // What bound statements need besides them; all required.
    decltype(&::sqlite3_bind_text) mBindText = nullptr;
    decltype(&::sqlite3_bind_int64) mBindInt64 = nullptr;
    decltype(&::sqlite3_bind_double) mBindDouble = nullptr;
    decltype(&::sqlite3_bind_null) mBindNull = nullptr;
    decltype(&::sqlite3_bind_parameter_count) mBindParameterCount = nullptr;
    decltype(&::sqlite3_column_count) mColumnCount = nullptr;
    decltype(&::sqlite3_column_text) mColumnText = nullptr;
    decltype(&::sqlite3_column_name) mColumnName = nullptr;
    decltype(&::sqlite3_column_type) mColumnType = nullptr;
    decltype(&::sqlite3_column_int64) mColumnInt64 = nullptr;
    decltype(&::sqlite3_column_double) mColumnDouble = nullptr;
    // A row's value read once: the value calls take no connection lock, the column calls
    // each take it.
    decltype(&::sqlite3_column_value) mColumnValue = nullptr;
    decltype(&::sqlite3_value_type) mValueType = nullptr;
    decltype(&::sqlite3_value_int64) mValueInt64 = nullptr;
    decltype(&::sqlite3_value_double) mValueDouble = nullptr;
    decltype(&::sqlite3_value_text) mValueText = nullptr;
    decltype(&::sqlite3_value_blob) mValueBlob = nullptr;
    decltype(&::sqlite3_value_bytes) mValueBytes = nullptr;
    decltype(&::sqlite3_reset) mReset = nullptr;
    decltype(&::sqlite3_next_stmt) mNextStmt = nullptr;
    decltype(&::sqlite3_db_config) mDbConfig = nullptr;
    decltype(&::sqlite3_threadsafe) mThreadsafe = nullptr;
    decltype(&::sqlite3_limit) mLimit = nullptr;
    decltype(&::sqlite3_errstr) mErrstr = nullptr;
    decltype(&::sqlite3_malloc) mMalloc = nullptr;
    // Optional: without it the connection keeps SQLite's own checkpoints at commit.
    decltype(&::sqlite3_wal_hook) mWalHook = nullptr;
    // Optional: without it a busy connection waits through sqlite3_busy_timeout.
    decltype(&::sqlite3_busy_handler) mBusyHandler = nullptr;
    // Optional: without it a connection opens through sqlite3_open, with its own mutex.
    decltype(&::sqlite3_open_v2) mOpenV2 = nullptr;
};

// Resolves every entry point from the loaded library. Answers the names of the required
// entry points that it lacks (empty: complete); a missing sqlite3_exec_blob, sqlite3_wal_hook,
// sqlite3_busy_handler or sqlite3_open_v2 is not listed.
std::vector<std::string> ResolveSqliteApi(DynamicLibrary& library, SSqliteApi& api);

// sqlite3_exec_blob: the library's own when it has one, else ours, which runs the
// statements of the text one after another through prepare and step. A text column arrives
// as its UTF-8 bytes, a BLOB as its bytes (both followed by a NUL that the length leaves
// out), NULL as a null pointer with length 0. A non-zero callback answer stops with
// SQLITE_ABORT. An error text is allocated with sqlite3_malloc, for sqlite3_free.
int ExecBlob(const SSqliteApi& api, sqlite3* db, const char* sql, ExecBlobCallback callback, void* param,
             char** errorMessage);
} // namespace PlatformSqlite
