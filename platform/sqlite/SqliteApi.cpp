/*
 * Fills the SSqliteApi table from a loaded library by looking up each function under its exported
 * name. Required entries pass Resolve the list that gathers missing names, optional ones pass a
 * null pointer instead. The stored pointers lead into the library, so it must stay loaded for as
 * long as the table is used.
 */
#include "platform/sqlite/SqliteApi.h"

#include "basictools/DynamicLibrary.h"

namespace PlatformSqlite
{
namespace
{
// Function is deduced from the field, so the cast takes on whatever type the header declares.
// Nothing checks that the function found has that type: each name must be paired with its own
// field.
template <class Function>
void Resolve(DynamicLibrary& library, Function& entry, const char* name, std::vector<std::string>* missing)
{
    // Written even when the lookup fails, so a table that is filled again keeps no pointer from an
    // earlier library.
    entry = reinterpret_cast<Function>(library.GetFunction(name));
    if (entry == nullptr && missing != nullptr)
        missing->emplace_back(name);
}
} // namespace

std::vector<std::string> ResolveSqliteApi(DynamicLibrary& library, SSqliteApi& api)
{
    // A missing name does not end the run: the result lists all missing required names in the
    // order of the calls below.
    std::vector<std::string> missing;
    Resolve(library, api.mClose, "sqlite3_close", &missing);
    Resolve(library, api.mOpen, "sqlite3_open", &missing);
    Resolve(library, api.mBusyTimeout, "sqlite3_busy_timeout", &missing);
    Resolve(library, api.mExec, "sqlite3_exec", &missing);
    // Not part of standard SQLite, hence optional.
    Resolve(library, api.mExecBlob, "sqlite3_exec_blob", nullptr);
    Resolve(library, api.mFree, "sqlite3_free", &missing);
    Resolve(library, api.mWalCheckpointV2, "sqlite3_wal_checkpoint_v2", &missing);
    Resolve(library, api.mErrmsg, "sqlite3_errmsg", &missing);
    Resolve(library, api.mPrepare, "sqlite3_prepare", &missing);
    Resolve(library, api.mPrepareV2, "sqlite3_prepare_v2", &missing);
    Resolve(library, api.mBindBlob, "sqlite3_bind_blob", &missing);
    Resolve(library, api.mStep, "sqlite3_step", &missing);
    Resolve(library, api.mFinalize, "sqlite3_finalize", &missing);
    Resolve(library, api.mColumnBytes, "sqlite3_column_bytes", &missing);
    Resolve(library, api.mColumnBlob, "sqlite3_column_blob", &missing);

    Resolve(library, api.mBindText, "sqlite3_bind_text", &missing);
    Resolve(library, api.mBindInt64, "sqlite3_bind_int64", &missing);
    Resolve(library, api.mBindDouble, "sqlite3_bind_double", &missing);
    Resolve(library, api.mBindNull, "sqlite3_bind_null", &missing);
    Resolve(library, api.mBindParameterCount, "sqlite3_bind_parameter_count", &missing);
    Resolve(library, api.mColumnCount, "sqlite3_column_count", &missing);
    Resolve(library, api.mColumnText, "sqlite3_column_text", &missing);
    Resolve(library, api.mColumnName, "sqlite3_column_name", &missing);
    Resolve(library, api.mColumnType, "sqlite3_column_type", &missing);
    Resolve(library, api.mColumnInt64, "sqlite3_column_int64", &missing);
    Resolve(library, api.mColumnDouble, "sqlite3_column_double", &missing);
    Resolve(library, api.mColumnValue, "sqlite3_column_value", &missing);
    Resolve(library, api.mValueType, "sqlite3_value_type", &missing);
    Resolve(library, api.mValueInt64, "sqlite3_value_int64", &missing);
    Resolve(library, api.mValueDouble, "sqlite3_value_double", &missing);
    Resolve(library, api.mValueText, "sqlite3_value_text", &missing);
    Resolve(library, api.mValueBlob, "sqlite3_value_blob", &missing);
    Resolve(library, api.mValueBytes, "sqlite3_value_bytes", &missing);
    Resolve(library, api.mReset, "sqlite3_reset", &missing);
    Resolve(library, api.mNextStmt, "sqlite3_next_stmt", &missing);
    Resolve(library, api.mDbConfig, "sqlite3_db_config", &missing);
    Resolve(library, api.mThreadsafe, "sqlite3_threadsafe", &missing);
    Resolve(library, api.mLimit, "sqlite3_limit", &missing);
    Resolve(library, api.mErrstr, "sqlite3_errstr", &missing);
    Resolve(library, api.mMalloc, "sqlite3_malloc", &missing);
    // These three may stay null without a report, so test them before a call.
    Resolve(library, api.mWalHook, "sqlite3_wal_hook", nullptr);
    Resolve(library, api.mBusyHandler, "sqlite3_busy_handler", nullptr);
    Resolve(library, api.mOpenV2, "sqlite3_open_v2", nullptr);
    // The entries that were found are set even when this list is not empty. A library lacking
    // sqlite3_limit and sqlite3_wal_hook gives a list with sqlite3_limit alone.
    return missing;
}
} // namespace PlatformSqlite
