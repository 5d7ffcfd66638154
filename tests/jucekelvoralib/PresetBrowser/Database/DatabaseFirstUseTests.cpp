// A connection opened at its first use: nothing touches the file before, the first statement
// finds the connection set up and its owner's set-up done once, and a file that cannot be
// opened leaves a connection that answers "not loaded" instead of throwing.

#include "DatabaseTestSupport.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace DatabaseTest;

class DatabaseFirstUseTest : public DatabaseFixture
{
protected:
    SDatabaseOptions FirstUse()
    {
        SDatabaseOptions options = Options();
        options.mOpenOnFirstUse = true;
        return options;
    }
};

TEST_F(DatabaseFirstUseTest, TheFirstStatementOpensTheFileAndRunsTheSetUpOnce)
{
    Database database(DbPath(), FirstUse());
    int setUps = 0;
    database.SetOpenedHook([&setUps](Database& opened) {
        ++setUps;
        // The set-up itself uses the connection it was called for.
        ASSERT_EQ(opened.execute("CREATE TABLE t (a)", nullptr, nullptr), 0);
    });
    EXPECT_TRUE(database.IsOpenPending());
    EXPECT_FALSE(std::filesystem::exists(DbPath()));
    EXPECT_EQ(Count("openDatabase"), 0u);

    EXPECT_EQ(database.executeValues("INSERT INTO t VALUES (?)", {int64_t{7}}, nullptr, nullptr), 0);
    EXPECT_FALSE(database.IsOpenPending());
    EXPECT_TRUE(std::filesystem::exists(DbPath()));
    EXPECT_EQ(database.ExecuteCount("SELECT a FROM t"), 7u);
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(QueryText(database, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Count("openDatabase"), 1u);
}

TEST_F(DatabaseFirstUseTest, EveryEntryPointOpensAPendingConnection)
{
    // What callers ask before any statement: each must see the connection as an eager one.
    struct SCase
    {
        const char* mName;
        bool (*mAsk)(Database&);
    };
    const SCase cases[] = {
        {"IsLoaded", [](Database& d) { return d.IsLoaded(); }},
        {"GetHandle", [](Database& d) { return d.GetHandle() != nullptr; }},
        {"GetApi", [](Database& d) { return d.GetApi() != nullptr; }},
        {"GetBoundValueLimit", [](Database& d) { return d.GetBoundValueLimit() > 0; }},
        {"Transaction", [](Database& d) {
             Database::Transaction transaction(d);
             return transaction.IsOpen() && transaction.Commit() == 0;
         }},
    };
    for (const SCase& entry : cases)
    {
        const std::string path = DbPath(std::string(entry.mName) + ".db3");
        Database database(path, FirstUse());
        int setUps = 0;
        database.SetOpenedHook([&setUps](Database&) { ++setUps; });
        EXPECT_TRUE(entry.mAsk(database)) << entry.mName;
        EXPECT_FALSE(database.IsOpenPending()) << entry.mName;
        EXPECT_EQ(setUps, 1) << entry.mName;
        EXPECT_TRUE(std::filesystem::exists(path)) << entry.mName;
    }
}

TEST_F(DatabaseFirstUseTest, AFileThatCannotBeOpenedLeavesTheConnectionNotLoaded)
{
    // Its folder does not exist: SQLite cannot create the file.
    Database database(DbPath("missing/db.db3"), FirstUse());
    bool setUp = false;
    database.SetOpenedHook([&setUp](Database&) { setUp = true; });
    EXPECT_EQ(database.execute("SELECT 1", nullptr, nullptr), Database::kNotLoaded);
    EXPECT_FALSE(database.IsLoaded());
    EXPECT_EQ(database.GetHandle(), nullptr);
    EXPECT_FALSE(setUp);
    EXPECT_EQ(Count("The database could not be opened"), 1u);
}

TEST_F(DatabaseFirstUseTest, ALentConnectionServesItsLenderOnceTheLoanEnds)
{
    // The borrower opens the file and writes; the lender's read waits for the loan's end and
    // then finds the row; while it refuses, a lent connection answers "not loaded".
    Database database(DbPath(), FirstUse());
    database.Lend();
    std::thread borrower([&database] {
        database.Borrow();
        database.execute("CREATE TABLE t (a)", nullptr, nullptr);
        database.executeValues("INSERT INTO t VALUES (?)", {int64_t{5}}, nullptr, nullptr);
        database.EndLoan();
    });
    EXPECT_EQ(database.ExecuteCount("SELECT a FROM t"), 5u);
    borrower.join();
    EXPECT_FALSE(database.IsLent());

    database.Lend();
    std::thread refuser([&database] { database.SetRefusing(true); });
    refuser.join();
    EXPECT_EQ(database.execute("SELECT 1", nullptr, nullptr), Database::kNotLoaded);
    database.SetRefusing(false);
    database.EndLoan();
    EXPECT_EQ(database.ExecuteCount("SELECT a FROM t"), 5u);
}

// The connection is the borrower's alone while lent: a third thread's statement waits for the
// loan's end like the lender's, and then finds what the borrower wrote.
TEST_F(DatabaseFirstUseTest, DuringTheLoanAThirdThreadsStatementRunsAfterTheLoanEnds)
{
    Database database(DbPath(), FirstUse());
    std::mutex mutex;
    std::vector<std::string> order;
    const auto note = [&](const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(what);
    };
    std::atomic<bool> thirdDone{false};
    uint64_t thirdRead = 0;
    database.Lend();
    std::thread third;
    std::thread borrower([&] {
        database.Borrow();
        database.execute("CREATE TABLE t (a)", nullptr, nullptr);
        third = std::thread([&] {
            thirdRead = database.ExecuteCount("SELECT COUNT(*) FROM t");
            note("third thread's statement");
            thirdDone = true;
        });
        // Until the third thread waits for the loan, or has run (as a connection that trusts
        // any thread lets it).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (database.CountLoanWaiters() == 0 && !thirdDone && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        database.executeValues("INSERT INTO t VALUES (?)", {int64_t{1}}, nullptr, nullptr);
        note("loan ends");
        database.EndLoan();
    });
    borrower.join();
    third.join();
    EXPECT_EQ(order, (std::vector<std::string>{"loan ends", "third thread's statement"}));
    EXPECT_EQ(thirdRead, 1u);
}
} // namespace
