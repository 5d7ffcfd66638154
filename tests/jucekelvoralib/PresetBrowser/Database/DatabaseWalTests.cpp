// The log's length at each commit, and its copy into the file once a commit leaves it at a
// thousand pages (SQLite's own default, kept by the connection's commit hook), unless the
// copies of that file are taken by a long series of commits.

#include "DatabaseTestSupport.h"

namespace
{
using namespace DatabaseTest;

class DatabaseWalTest : public DatabaseFixture
{
protected:
    // About fifty pages a commit; the log's length after each.
    static std::vector<int> CommitFiftyPages(Database& database, int commits)
    {
        std::vector<int> lengths;
        for (int i = 0; i < commits; ++i)
        {
            EXPECT_EQ(database.execute("INSERT INTO t SELECT randomblob(4000) FROM (WITH RECURSIVE c(x) AS "
                                       "(SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 50) SELECT x FROM c)",
                                       nullptr, nullptr),
                      0);
            lengths.push_back(database.GetWalPagesAtLastCommit());
        }
        return lengths;
    }
};

TEST_F(DatabaseWalTest, TheLogIsCopiedIntoTheFileOnceACommitLeavesItAtAThousandPages)
{
    Database database(DbPath(), Options());
    ASSERT_TRUE(database.IsLoaded());
    if (database.GetApi()->mWalHook == nullptr)
        GTEST_SKIP() << "the loaded library has no sqlite3_wal_hook";
    EXPECT_EQ(database.GetWalPagesAtLastCommit(), -1);
    ASSERT_EQ(database.execute("CREATE TABLE t (a BLOB)", nullptr, nullptr), 0);

    // About fifty pages a commit: the log grows, passes a thousand pages once, and starts
    // again from its beginning at the next commit, the file holding what it held.
    std::vector<int> lengths;
    for (int i = 0; i < 30; ++i)
    {
        ASSERT_EQ(database.execute("INSERT INTO t SELECT randomblob(4000) FROM (WITH RECURSIVE c(x) AS "
                                   "(SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 50) SELECT x FROM c)",
                                   nullptr, nullptr),
                  0);
        lengths.push_back(database.GetWalPagesAtLastCommit());
    }
    size_t longest = 0;
    for (size_t i = 1; i < lengths.size(); ++i)
        if (lengths[i] > lengths[longest])
            longest = i;
    ASSERT_GE(lengths[longest], Database::kAutoCheckpointPages) << ::testing::PrintToString(lengths);
    ASSERT_LT(longest + 1, lengths.size());
    EXPECT_LT(lengths[longest + 1], 200) << ::testing::PrintToString(lengths);
    EXPECT_EQ(database.ExecuteCount("SELECT COUNT(*) FROM t"), 1500u);
}
TEST_F(DatabaseWalTest, WhileTheCopiesAreTakenNoCommitCopiesTheLogAndAfterwardsTheNextOneDoes)
{
    Database database(DbPath(), Options());
    ASSERT_TRUE(database.IsLoaded());
    if (database.GetApi()->mWalHook == nullptr)
        GTEST_SKIP() << "the loaded library has no sqlite3_wal_hook";
    ASSERT_EQ(database.execute("CREATE TABLE t (a BLOB)", nullptr, nullptr), 0);
    std::vector<int> lengths;
    {
        const Database::LogCopiesTaken taken(DbPath());
        EXPECT_TRUE(Database::AreLogCopiesTaken(DbPath()));
        lengths = CommitFiftyPages(database, 30);
    }
    EXPECT_FALSE(Database::AreLogCopiesTaken(DbPath()));
    // Past a thousand pages the log went on growing: nobody copied it.
    for (size_t i = 1; i < lengths.size(); ++i)
        EXPECT_GT(lengths[i], lengths[i - 1]) << ::testing::PrintToString(lengths);
    ASSERT_GE(lengths.back(), 1400);
    // The first commit afterwards copies it, and the next one starts it again.
    const std::vector<int> after = CommitFiftyPages(database, 2);
    EXPECT_GT(after[0], lengths.back());
    EXPECT_LT(after[1], 200) << ::testing::PrintToString(after);
    EXPECT_EQ(database.ExecuteCount("SELECT COUNT(*) FROM t"), 1600u);
}
} // namespace
