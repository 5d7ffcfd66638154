// The one road of every statement: prepared, its values bound, stepped, and finalised on
// every path (a statement left open would pin an old snapshot of the file).

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"

#include <algorithm>
#include <cctype>

namespace JuceKelvoraLib
{
namespace
{
// Each public call here becomes a call to Run, which turns away unloaded connections and
// transaction words, retries a busy statement and logs a failure. Run hands each try to Attempt,
// which takes a kept statement or prepares one, and RunStatement binds the values and steps
// through the rows. Rows leave by one of three roads: a typed reader, a list of exact bytes, or a
// text callback. The statement's guard gives it back to the kept list, or finalises it, before Run
// sleeps or returns. The kept list belongs to the connection and is ordered by use, newest last.
const char* const kUnknownError = "Unknown sqlite error";

bool OnlyBlanks(const char* text, const char* end)
{
    // A NUL byte inside the text hides the rest of it from SQLite: refused too.
    for (; text != end; ++text)
        if (*text == '\0' || (!std::isspace(static_cast<unsigned char>(*text)) && *text != ';'))
            return false;
    return true;
}

// Transactions are opened and closed by Database::Transaction alone.
bool IsTransactionControl(const std::string& sql)
{
    // Only the first word decides, in upper case: "  begin immediate" gives "BEGIN" and is
    // refused, while a word that merely starts the same way, such as "ENDING", does not match.
    size_t start = 0;
    while (start < sql.size() && std::isspace(static_cast<unsigned char>(sql[start])))
        ++start;
    size_t end = start;
    while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end])))
        ++end;
    std::string word = sql.substr(start, end - start);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word == "BEGIN" || word == "COMMIT" || word == "END" || word == "ROLLBACK" || word == "SAVEPOINT" ||
           word == "RELEASE";
}
} // namespace

// Holds one prepared statement for the length of one attempt: kept for its text when the
// attempt ended with an answer, finalised when a row reader threw through it.
class Database::StatementRun
{
public:
    // The text is held by reference, so it must outlive the guard, whose destructor still uses it
    // as the key of the kept statement.
    StatementRun(Database& database, const std::string& sql) : mDatabase(database), mSql(sql) {}
    ~StatementRun()
    {
        if (mStatement == nullptr)
            return;
        if (mKeep)
            mDatabase.KeepStatement(mSql, mStatement);
        else
            mDatabase.mApi.mFinalize(mStatement);
    }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    sqlite3_stmt* mStatement = nullptr;
    // False until the run has returned, so an early return or an exception leads to finalising.
    bool mKeep = false;

private:
    Database& mDatabase;
    const std::string& mSql;
};

sqlite3_stmt* Database::TakeKeptStatement(const std::string& sql)
{
    // Searched from the newest end. Taking the statement out of the list matters: a row callback
    // that runs the same text again finds none in use here and prepares its own, rather than
    // resetting the one being stepped.
    for (auto kept = mKeptStatements.rbegin(); kept != mKeptStatements.rend(); ++kept)
        if (kept->mSql == sql)
        {
            sqlite3_stmt* statement = kept->mStatement;
            // A reverse iterator's base is one element further on, hence the step. With three kept
            // and the match at index 1, base() is index 2 and std::next(kept).base() is index 1,
            // the one to erase.
            mKeptStatements.erase(std::next(kept).base());
            return statement;
        }
    return nullptr;
}

void Database::KeepStatement(const std::string& sql, sqlite3_stmt* statement)
{
    // The error of the last step comes back here once more: the attempt has reported it.
    mApi.mReset(statement);
    // Makes room before adding: with 32 kept, the front one, unused for longest, is finalised, and
    // the list ends at 32 again.
    if (mKeptStatements.size() >= kKeptStatements)
    {
        mApi.mFinalize(mKeptStatements.front().mStatement);
        mKeptStatements.erase(mKeptStatements.begin());
    }
    mKeptStatements.push_back({sql, statement});
}

void Database::FinalizeKeptStatements()
{
    for (const SKeptStatement& kept : mKeptStatements)
        mApi.mFinalize(kept.mStatement);
    // The pointers are dead after the loop; leaving them listed would let a later run step a
    // finalised statement.
    mKeptStatements.clear();
}

int Database::execute(const std::string& sql, RowCallback callback, void* param)
{
    return Run(sql, nullptr, 0, callback, param, nullptr, false);
}

int Database::execute(const std::string& sql, const std::vector<std::string>& parameters, RowCallback callback,
                      void* context)
{
    // These values are bound as text, even "5". The list lives until Run returns, which the
    // binding without a copy depends on.
    SqlValues values(parameters.begin(), parameters.end());
    return Run(sql, values.data(), values.size(), callback, context, nullptr, false);
}

int Database::executeValues(const std::string& sql, const SqlValues& values, RowCallback callback, void* param)
{
    return Run(sql, values.data(), values.size(), callback, param, nullptr, false);
}

int Database::ExecuteValueRange(const std::string& sql, const SqlValue* values, size_t count)
{
    return Run(sql, values, count, nullptr, nullptr, nullptr, false);
}

int Database::ExecuteRows(const std::string& sql, const SqlValues& values, Rows& rows)
{
    // Rows are added behind what the list already holds; nothing on this road clears it.
    return Run(sql, values.data(), values.size(), nullptr, nullptr, &rows, false);
}

int Database::ExecuteStatement(const std::string& sql, const SqlValues& values, StatementReader reader, void* param)
{
    return Run(sql, values.data(), values.size(), nullptr, param, nullptr, false, reader);
}

int Database::Run(const std::string& sql, const SqlValue* values, size_t count, RowCallback callback, void* param,
                  Rows* rows, bool control, StatementReader reader)
{
    if (!Ready())
        return kNotLoaded;
    TellObserver(sql);
    CLog& log = *CSingleton<CLog>::Instance();
    if (log.IsEnabled(kDatabaseLogCategory, CLog::kNotice))
        log.Log(kDatabaseLogCategory, CLog::kNotice, "[execute] ", sql);

    // The answer when no attempt returns a code: a refused transaction word, or a reader that
    // throws during the first attempt.
    int result = SQLITE_ERROR;
    std::string message;
    if (!control && IsTransactionControl(sql))
        message = "transactions are opened by Database::Transaction only";
    else
    {
        try
        {
            // Attempts 0 to 3 make at most four runs with three waits of 50 ms, besides what the
            // busy handler waits. Only the plain busy code is retried; a locked answer or an
            // extended code such as 517 ends the loop at once.
            for (int attempt = 0;; ++attempt)
            {
                message.clear();
                result = Attempt(sql, values, count, callback, param, rows, message, reader);
                if (result != SQLITE_BUSY || attempt >= kBusyRetries)
                    break;
                Sleep(kBusyRetryDelay);
            }
        }
        catch (...)
        {
            // A throwing row reader: the code of the attempt before stays.
            LogDatabase(CLog::kNotice, "[execute] PREVIOUS CMD THROW");
            message.clear();
        }
    }
    if (result == SQLITE_OK)
        return SQLITE_OK;
    // Nothing of the statement is formatted, not even its message, when the level is off.
    if (log.IsEnabled(kDatabaseLogCategory, CLog::kError))
        log.Log(kDatabaseLogCategory, CLog::kError, "[execute] query failed with error code ", result, " (",
                message.empty() ? kUnknownError : message.c_str(), "): ", sql);
    return result;
}

int Database::Attempt(const std::string& sql, const SqlValue* values, size_t count, RowCallback callback,
                      void* param, Rows* rows, std::string& message, StatementReader reader)
{
    // Declared before anything can fail, so each way out of this method passes its destructor.
    StatementRun run(*this, sql);
    run.mStatement = TakeKeptStatement(sql);
    if (run.mStatement == nullptr)
    {
        const char* tail = nullptr;
        const int result =
            mApi.mPrepareV2(mHandle, sql.c_str(), static_cast<int>(sql.size() + 1), &run.mStatement, &tail);
        if (result != SQLITE_OK)
        {
            message = mApi.mErrmsg(mHandle);
            return result;
        }
        // One statement per call: a second one in the text is refused, never run.
        if (tail != nullptr && !OnlyBlanks(tail, sql.c_str() + sql.size()))
        {
            // For "SELECT 1; SELECT 2" the tail is " SELECT 2". The first statement was prepared
            // but never stepped, and is finalised because it is not marked for keeping.
            message = "more than one statement";
            return SQLITE_ERROR;
        }
        // SQLite prepares no statement from blank text or a lone comment. That counts as success,
        // unless values came with it and have no placeholder to go to.
        if (run.mStatement == nullptr)
            return count == 0 ? SQLITE_OK : SQLITE_RANGE;
    }
    const int result = RunStatement(run.mStatement, values, count, callback, param, rows, message, reader);
    // Reached after a failed run too, so a busy retry takes the statement back without preparing
    // it again. An exception skips this line.
    run.mKeep = true;
    return result;
}

int Database::RunStatement(sqlite3_stmt* statement, const SqlValue* values, size_t count, RowCallback callback,
                           void* param, Rows* rows, std::string& message, StatementReader reader)
{
    int result = SQLITE_OK;
    const int placeholders = mApi.mBindParameterCount(statement);
    // Checked before binding, since a kept statement given too few values would still hold old
    // bindings for the rest. One value for "a = ? AND b = ?" answers SQLITE_RANGE.
    if (static_cast<size_t>(placeholders) != count)
    {
        message = std::to_string(count) + " values for " + std::to_string(placeholders) + " placeholders";
        return SQLITE_RANGE;
    }
    // Every placeholder is bound again on each run: a kept statement holds no value of the last.
    for (size_t i = 0; i < count; ++i)
    {
        // SQLite numbers placeholders from 1. Text is bound as SQLITE_STATIC, so SQLite reads the
        // caller's own bytes and the values must stay unchanged until stepping ends.
        const int index = static_cast<int>(i) + 1;
        const SqlValue& value = values[i];
        if (const auto* text = std::get_if<std::string>(&value))
            result = mApi.mBindText(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        else if (const auto* integer = std::get_if<int64_t>(&value))
            result = mApi.mBindInt64(statement, index, *integer);
        else if (const auto* real = std::get_if<double>(&value))
            result = mApi.mBindDouble(statement, index, *real);
        else
            result = mApi.mBindNull(statement, index);
        if (result != SQLITE_OK)
        {
            message = mApi.mErrmsg(mHandle);
            return result;
        }
    }

    // Taken at the first row: a statement prepared before another connection changed the
    // schema is prepared again inside its first step, with other columns and names.
    int columns = -1;
    // Sized once per run: a row costs no allocation on the callback road.
    std::vector<char*> texts;
    std::vector<char*> names;
    for (;;)
    {
        result = mApi.mStep(statement);
        if (result == SQLITE_DONE)
            return SQLITE_OK;
        if (result != SQLITE_ROW)
        {
            message = mApi.mErrmsg(mHandle);
            return result;
        }
        if (reader != nullptr)
        {
            const int answer = reader(param, mApi, statement);
            if (answer == kReaderDone)
                return SQLITE_OK;
            // The reader's own number is not passed on: whatever it is, the caller sees
            // SQLITE_ABORT.
            if (answer != 0)
            {
                message = mApi.mErrstr(SQLITE_ABORT);
                return SQLITE_ABORT;
            }
            continue;
        }
        if (columns < 0)
        {
            columns = mApi.mColumnCount(statement);
            texts.resize(static_cast<size_t>(columns));
            names.resize(static_cast<size_t>(columns));
            for (int i = 0; i < columns; ++i)
                names[static_cast<size_t>(i)] = const_cast<char*>(mApi.mColumnName(statement, i));
        }
        if (rows != nullptr)
        {
            auto& row = rows->emplace_back();
            row.reserve(static_cast<size_t>(columns));
            for (int i = 0; i < columns; ++i)
            {
                if (mApi.mColumnType(statement, i) == SQLITE_NULL)
                {
                    row.emplace_back(std::nullopt);
                    continue;
                }
                // The bytes are fetched before their size, so the size belongs to that form of the
                // value. An empty BLOB comes back as a null pointer with size 0 and becomes an
                // empty string, distinct from the nullopt of NULL.
                const auto* bytes = static_cast<const char*>(mApi.mColumnBlob(statement, i));
                const int size = mApi.mColumnBytes(statement, i);
                row.emplace_back(std::string(bytes != nullptr ? bytes : "", static_cast<size_t>(size)));
            }
            continue;
        }
        if (callback == nullptr)
            continue;
        // A NULL column reaches the callback as a null pointer. The texts belong to the statement
        // and last only until the next step, so a callback must copy what it keeps.
        for (int i = 0; i < columns; ++i)
            texts[static_cast<size_t>(i)] =
                reinterpret_cast<char*>(const_cast<unsigned char*>(mApi.mColumnText(statement, i)));
        if (callback(param, columns, texts.data(), names.data()) != 0)
        {
            message = mApi.mErrstr(SQLITE_ABORT);
            return SQLITE_ABORT;
        }
    }
}

int Database::ExecuteForValueList(const std::string& head, const SqlValues& list, const std::string& tail,
                                  RowCallback callback, void* param)
{
    if (!Ready())
        return kNotLoaded;
    // At least 1: a slice of 0 values would never move forward and the loop would not end.
    const size_t limit = static_cast<size_t>(std::max(1, GetBoundValueLimit()));
    size_t first = 0;
    do
    {
        // With a limit of 3, a list of 7 runs as slices of 3, 3 and 1. The full slices share one
        // text and so can reuse one kept statement. The tail applies to each slice alone, so an
        // ORDER BY there does not sort across slices.
        const size_t slice = std::min(limit, list.size() - first);
        std::string sql = head;
        for (size_t i = 0; i < slice; ++i)
            sql += i == 0 ? "?" : ", ?";
        sql += tail;
        const int result = Run(sql, list.data() + first, slice, callback, param, nullptr, false);
        // Slices already run are not undone here; a caller that needs all or nothing holds a
        // Transaction around the call.
        if (result != SQLITE_OK)
            return result;
        first += slice;
    } while (first < list.size());
    return SQLITE_OK;
}

int Database::ExecuteText(const std::string& sql, std::string* out, const SqlValues& values)
{
    SBoxedOutput<std::string> box{out};
    return executeValues(sql, values, &ReadFirstColumnText, &box);
}

int Database::ExecuteList(const std::string& sql, std::vector<std::string>* out, const SqlValues& values)
{
    SBoxedOutput<std::vector<std::string>> box{out};
    return executeValues(sql, values, &ReadAllColumnsToList, &box);
}

uint64_t Database::ExecuteCount(const std::string& sql, const SqlValues& values)
{
    // A failed statement's code is dropped, so a 0 may also mean that the query did not run.
    uint64_t count = 0;
    SBoxedOutput<uint64_t> box{&count};
    executeValues(sql, values, &ReadFirstColumnUnsigned, &box);
    return count;
}
} // namespace JuceKelvoraLib
