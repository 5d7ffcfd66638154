#pragma once

// Real SQLite on files in a temporary folder: a fixture with the "database" log category at
// notice, a recorded sleeper, and a raw second connection for locking the file.

#include "CoreTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace DatabaseTest
{
using JuceKelvoraLib::Database;
using JuceKelvoraLib::SDatabaseOptions;

// Another connection on the same file, opened through the entry points of a loaded Database
// but without the product's set-up (no WAL switch, no check), for statements the product
// never sends: exclusive locks, journal modes, files made in a given state.
class RawConnection
{
public:
    static SDatabaseOptions Options()
    {
        SDatabaseOptions options;
        options.mCheckIntegrity = false;
        options.mBusyTimeoutMs = 10;
        return options;
    }

    explicit RawConnection(const std::string& path) : mLoader(path + ".loader", Options())
    {
        mApi = mLoader.GetApi();
        if (mApi == nullptr || mApi->mOpen(path.c_str(), &mDb) != 0)
            throw std::runtime_error("cannot open " + path);
        mApi->mBusyTimeout(mDb, 10);
    }
    ~RawConnection()
    {
        if (mDb != nullptr)
            mApi->mClose(mDb);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // sqlite3_exec itself; answers its code.
    int Exec(const std::string& sql) { return mApi->mExec(mDb, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    Database mLoader;
    const PlatformSqlite::SSqliteApi* mApi = nullptr;
    sqlite3* mDb = nullptr;
};

// The text of the last row of a one-column query.
inline std::string QueryText(Database& database, const std::string& sql)
{
    std::string text;
    database.ExecuteText(sql, &text);
    return text;
}

// Makes a file with these statements, then closes it.
inline void MakeFile(const std::string& path, const std::vector<std::string>& statements)
{
    RawConnection connection(path);
    for (const std::string& sql : statements)
        ASSERT_EQ(connection.Exec(sql), 0) << sql;
}

class DatabaseFixture : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\ndatabase notice\n");
    }

    std::string DbPath(const std::string& name = "db.db3") const { return mDir.File(name); }

    SDatabaseOptions Options()
    {
        SDatabaseOptions options;
        options.mSleep = [this](std::chrono::milliseconds delay) { mSleeps.push_back(delay.count()); };
        return options;
    }
    // A connection that gives up on a file another connection holds after 10 ms.
    SDatabaseOptions ShortBusyOptions()
    {
        SDatabaseOptions options = Options();
        options.mBusyTimeoutMs = 10;
        return options;
    }

    // The texts of the sink's lines that contain `part`.
    std::vector<std::string> Lines(const std::string& part) const
    {
        std::vector<std::string> found;
        for (const std::string& line : SinkLines())
            if (line.find(part) != std::string::npos)
                found.push_back(line);
        return found;
    }
    size_t Count(const std::string& part) const { return Lines(part).size(); }

    std::vector<long> mSleeps;
};
} // namespace DatabaseTest
