// The log's length at each commit, and its copy into the file once a commit leaves it at a
// thousand pages (SQLite's own default, kept by the connection's commit hook).

#include "DatabaseTestSupport.h"

namespace
{
using namespace DatabaseTest;

class DatabaseWalTest : public DatabaseFixture
{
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
} // namespace
