// Writing helpers of the preset database: insert-or-update, transactions, literal escaping.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlValueGroups.h"

#include <atomic>

namespace JuceKelvoraLib
{
namespace
{
// Shared by every Database in the process, so the count is not tied to one connection or file.
std::atomic<int> gWaitingWriters{0};

std::string JoinNames(const std::vector<SqlColumnValue>& pairs)
{
    std::string text;
    for (const auto& pair : pairs)
        text += (text.empty() ? "" : ", ") + pair.first;
    return text;
}

std::vector<std::pair<std::string, std::string>> AsPlaceholders(const std::vector<SqlColumnValue>& pairs)
{
    std::vector<std::pair<std::string, std::string>> assignments;
    for (const auto& pair : pairs)
        assignments.emplace_back(pair.first, "?");
    return assignments;
}

// Appends without clearing, so the order of calls must match the order of the statement's
// placeholders.
void AppendValues(SqlValues& values, const std::vector<SqlColumnValue>& pairs)
{
    for (const auto& pair : pairs)
        values.push_back(pair.second);
}
} // namespace

// Doubles each single quote, so O'Neil becomes O''Neil; the enclosing quotes are left to the
// caller.
std::string EscapeSqlString(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
    {
        escaped += c;
        if (c == '\'')
            escaped += '\'';
    }
    return escaped;
}

// With " AND " and the pairs (a, ?) and (b, ?) this gives "a=? AND b=?"; nothing is quoted or
// escaped here.
std::string JoinAssignments(const std::string& separator, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string text;
    for (size_t i = 0; i < pairs.size(); ++i)
        text += (i == 0 ? "" : separator) + pairs[i].first + "=" + pairs[i].second;
    return text;
}

// Counts the rows matching all keys, then updates them or inserts a new one. Neither list may be
// empty, since a bare WHERE, SET or comma is a syntax error.
int Database::InsertOrUpdate(const std::string& table, const std::vector<SqlColumnValue>& keys,
                             const std::vector<SqlColumnValue>& values)
{
    const std::string quotedTable = "`" + table + "`";
    const std::string condition = JoinAssignments(" AND ", AsPlaceholders(keys));
    SqlValues keyValues;
    AppendValues(keyValues, keys);
    if (ExecuteCount("SELECT COUNT(*) FROM " + quotedTable + " WHERE " + condition, keyValues) != 0)
    {
        // SET comes before WHERE in the text, so the values are bound ahead of the keys.
        SqlValues bound;
        AppendValues(bound, values);
        AppendValues(bound, keys);
        return executeValues("UPDATE " + quotedTable + " SET " + JoinAssignments(", ", AsPlaceholders(values)) +
                                 " WHERE " + condition,
                             bound, nullptr, nullptr);
    }
    SqlValues bound = keyValues;
    AppendValues(bound, values);
    return executeValues("INSERT OR REPLACE INTO " + quotedTable + " (" + JoinNames(keys) + "," + JoinNames(values) +
                             ") VALUES (" + Placeholders(keys.size()) + ", " + Placeholders(values.size()) + ")",
                         bound, nullptr, nullptr);
}

Database::Transaction::Transaction(Database& database)
    : mDatabase(database),
      // IMMEDIATE takes the write lock now: a deferred transaction that read first would
      // fail at once, without the busy wait, once another connection had committed.
      mBeginResult(Begin(database)),
      mOpen(mBeginResult == SQLITE_OK)
{
}

// Counts the caller as waiting for as long as BEGIN IMMEDIATE runs, whether it succeeds or not.
int Database::Transaction::Begin(Database& database)
{
    ++gWaitingWriters;
    const int result = database.Run("BEGIN IMMEDIATE", nullptr, 0, nullptr, nullptr, nullptr, true);
    --gWaitingWriters;
    return result;
}

int Database::CountWaitingWriters()
{
    return gWaitingWriters.load();
}

// Leaving the scope without a successful Commit undoes the writes; after a failed BEGIN there is
// nothing to undo.
Database::Transaction::~Transaction()
{
    if (mOpen)
    {
        // LeanRowCache compares this count in its stamp, so rows it read before the rollback are
        // no longer served.
        ++mDatabase.mRollbacks;
        mDatabase.Run("ROLLBACK", nullptr, 0, nullptr, nullptr, nullptr, true);
    }
}

int Database::Transaction::Commit()
{
    // A failed BEGIN reports its own code here, while a second Commit answers SQLITE_MISUSE.
    if (!mOpen)
        return mBeginResult == SQLITE_OK ? SQLITE_MISUSE : mBeginResult;
    const int result = mDatabase.Run("COMMIT", nullptr, 0, nullptr, nullptr, nullptr, true);
    if (result == SQLITE_OK)
    {
        mOpen = false;
        return SQLITE_OK;
    }
    // A COMMIT that fails, for example with SQLITE_BUSY, can leave the transaction open, and the
    // connection's next BEGIN would then fail. Clearing mOpen keeps the destructor from rolling
    // back again.
    ++mDatabase.mRollbacks;
    mDatabase.Run("ROLLBACK", nullptr, 0, nullptr, nullptr, nullptr, true);
    mOpen = false;
    LogDatabase(CLog::kError, "[Transaction] COMMIT failed with error code ", result, ": rolled back");
    return result;
}
} // namespace JuceKelvoraLib
