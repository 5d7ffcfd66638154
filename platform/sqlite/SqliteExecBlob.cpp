// Our sqlite3_exec_blob, for libraries that have none (Debian's has none).

#include "platform/sqlite/SqliteApi.h"

#include <cstring>
#include <vector>

namespace PlatformSqlite
{
namespace
{
// A null errorMessage means the caller wants no text. Otherwise *errorMessage ends up null or
// holding a copy the caller owns, allocated with the library's mMalloc so that the library's own
// free can release it. A null text stands for the connection's current error, which must be read
// before another call on db replaces it.
void SetError(const SSqliteApi& api, sqlite3* db, char** errorMessage, const char* text)
{
    if (errorMessage == nullptr)
        return;
    *errorMessage = nullptr;
    if (text == nullptr)
        text = api.mErrmsg(db);
    const size_t length = std::strlen(text);
    // The extra byte takes the terminator: a text of 5 characters asks for 6. When the allocation
    // fails the message stays null and the result code alone reports the error.
    if (char* copy = static_cast<char*>(api.mMalloc(static_cast<int>(length + 1))))
    {
        std::memcpy(copy, text, length + 1);
        *errorMessage = copy;
    }
}

// Finalises the statement whatever way its scope is left.
class StatementScope
{
public:
    StatementScope(const SSqliteApi& api, sqlite3_stmt* statement) : mApi(api), mStatement(statement) {}
    ~StatementScope()
    {
        if (mStatement != nullptr)
            mApi.mFinalize(mStatement);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    const SSqliteApi& mApi;
    sqlite3_stmt* mStatement;
};

// Steps one prepared statement to its end. Finalising is left to the caller's StatementScope,
// which runs after SetError, so the message read here is still that of the failed step.
int RunOne(const SSqliteApi& api, sqlite3* db, sqlite3_stmt* statement, ExecBlobCallback callback, void* param,
           char** errorMessage)
{
    const int columns = api.mColumnCount(statement);
    std::vector<char*> values(static_cast<size_t>(columns));
    std::vector<char*> names(static_cast<size_t>(columns));
    std::vector<int> lengths(static_cast<size_t>(columns));
    for (;;)
    {
        const int step = api.mStep(statement);
        if (step == SQLITE_DONE)
            return SQLITE_OK;
        if (step != SQLITE_ROW)
        {
            SetError(api, db, errorMessage, nullptr);
            return step;
        }
        if (callback == nullptr)
            continue;
        for (int i = 0; i < columns; ++i)
        {
            // Read before the value, because mColumnText may convert it and leave the type
            // undefined.
            const int type = api.mColumnType(statement, i);
            const void* value = nullptr;
            if (type == SQLITE_BLOB)
                value = api.mColumnBlob(statement, i);
            else if (type != SQLITE_NULL)
                value = api.mColumnText(statement, i);
            values[static_cast<size_t>(i)] = static_cast<char*>(const_cast<void*>(value));
            // Asked after the text or blob, so that it counts the bytes of that form: the integer
            // 42 becomes "42" with length 2. The pointers hold until the next step at most, so a
            // callback must copy what it keeps.
            lengths[static_cast<size_t>(i)] = type == SQLITE_NULL ? 0 : api.mColumnBytes(statement, i);
            names[static_cast<size_t>(i)] = const_cast<char*>(api.mColumnName(statement, i));
        }
        if (callback(param, columns, values.data(), names.data(), lengths.data()) != 0)
        {
            SetError(api, db, errorMessage, api.mErrstr(SQLITE_ABORT));
            return SQLITE_ABORT;
        }
    }
}
} // namespace

int ExecBlob(const SSqliteApi& api, sqlite3* db, const char* sql, ExecBlobCallback callback, void* param,
             char** errorMessage)
{
    if (api.mExecBlob != nullptr)
        return api.mExecBlob(db, sql, callback, param, errorMessage);
    if (errorMessage != nullptr)
        *errorMessage = nullptr;
    const char* rest = sql;
    while (rest != nullptr && *rest != '\0')
    {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        const int prepared = api.mPrepareV2(db, rest, -1, &statement, &tail);
        if (prepared != SQLITE_OK)
        {
            SetError(api, db, errorMessage, nullptr);
            return prepared;
        }
        // For "A; B" the tail starts just behind the first semicolon, so the next turn prepares B.
        rest = tail;
        // Blanks and comments between statements prepare to no statement.
        if (statement == nullptr)
            continue;
        StatementScope scope(api, statement);
        const int result = RunOne(api, db, statement, callback, param, errorMessage);
        if (result != SQLITE_OK)
            return result;
    }
    return SQLITE_OK;
}
} // namespace PlatformSqlite
