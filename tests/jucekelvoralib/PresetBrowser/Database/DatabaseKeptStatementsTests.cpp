// The statements a connection keeps for the next run of their text: each run binds its own
// values, a kept statement holds no snapshot or lock, survives another connection's schema
// change, and is finalised with the connection.

#include "DatabaseTestSupport.h"

#include <filesystem>

namespace
{
using namespace DatabaseTest;
using namespace JuceKelvoraLib;

class KeptStatementsTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_EQ(mDatabase->execute("CREATE TABLE t (a, b)", nullptr, nullptr), 0);
    }
    std::vector<std::string> Column(Database& database, const std::string& sql, const SqlValues& values = {})
    {
        std::vector<std::string> out;
        EXPECT_EQ(database.ExecuteList(sql, &out, values), 0) << sql;
        return out;
    }
    std::unique_ptr<Database> mDatabase = std::make_unique<Database>(DbPath(), Options());
};

TEST_F(KeptStatementsTest, EachRunOfOneTextBindsItsOwnValues)
{
    const std::string insert = "INSERT INTO t VALUES (?, ?)";
    ASSERT_EQ(mDatabase->executeValues(insert, {std::string("first"), int64_t{1}}, nullptr, nullptr), 0);
    ASSERT_EQ(mDatabase->executeValues(insert, {nullptr, 2.5}, nullptr, nullptr), 0);
    ASSERT_EQ(mDatabase->executeValues(insert, {std::string("third"), int64_t{3}}, nullptr, nullptr), 0);
    const std::string select = "SELECT COALESCE(a, 'null') || '|' || b FROM t WHERE b >= ? ORDER BY b";
    EXPECT_EQ(Column(*mDatabase, select, {int64_t{2}}), (std::vector<std::string>{"null|2.5", "third|3"}));
    EXPECT_EQ(Column(*mDatabase, select, {int64_t{1}}), (std::vector<std::string>{"first|1", "null|2.5", "third|3"}));
    // A wrong count is refused on a kept statement as on a new one.
    EXPECT_EQ(mDatabase->executeValues(select, {}, nullptr, nullptr), SQLITE_RANGE);
    EXPECT_EQ(Column(*mDatabase, select, {int64_t{3}}), (std::vector<std::string>{"third|3"}));
    EXPECT_EQ(mDatabase->CountOpenStatements(), 0);
}

TEST_F(KeptStatementsTest, AKeptReadHoldsNoSnapshotAndAnotherConnectionsSchemaChangeIsSeen)
{
    const std::string count = "SELECT COUNT(*) FROM t";
    EXPECT_EQ(mDatabase->ExecuteCount(count), 0u);
    Database other(DbPath(), RawConnection::Options());
    ASSERT_EQ(other.execute("INSERT INTO t VALUES ('x', 1)", nullptr, nullptr), 0);
    EXPECT_EQ(mDatabase->ExecuteCount(count), 1u);
    // A full checkpoint waits for no reader: none is left open on the kept statement.
    EXPECT_EQ(Column(*mDatabase, "PRAGMA wal_checkpoint(TRUNCATE)"), (std::vector<std::string>{"0", "0", "0"}));

    const std::string columns = "SELECT * FROM t";
    EXPECT_EQ(Column(*mDatabase, columns), (std::vector<std::string>{"x", "1"}));
    ASSERT_EQ(other.execute("ALTER TABLE t ADD COLUMN c DEFAULT 'new'", nullptr, nullptr), 0);
    EXPECT_EQ(Column(*mDatabase, columns), (std::vector<std::string>{"x", "1", "new"}));
    ASSERT_EQ(other.execute("DROP TABLE t", nullptr, nullptr), 0);
    EXPECT_EQ(mDatabase->execute(columns, nullptr, nullptr), SQLITE_ERROR);
}

TEST_F(KeptStatementsTest, MoreTextsThanKeptStillRunAndTheConnectionClosesWithThem)
{
    for (size_t i = 0; i < 2 * Database::kKeptStatements; ++i)
        ASSERT_EQ(mDatabase->ExecuteCount("SELECT " + std::to_string(i) + " + COUNT(*) FROM t"), i);
    for (size_t i = 0; i < 2 * Database::kKeptStatements; ++i)
        ASSERT_EQ(mDatabase->ExecuteCount("SELECT " + std::to_string(i) + " + COUNT(*) FROM t"), i);
    EXPECT_EQ(mDatabase->CountOpenStatements(), 0);
    // The last connection's close removes the WAL file: an unfinalised statement would keep
    // the connection, and the file, open.
    const std::string wal = DbPath() + "-wal";
    ASSERT_TRUE(std::filesystem::exists(wal));
    mDatabase.reset();
    EXPECT_FALSE(std::filesystem::exists(wal));
}

TEST_F(KeptStatementsTest, TheResetOfTheFileRunsWithKeptStatements)
{
    ASSERT_EQ(mDatabase->execute("INSERT INTO t VALUES ('x', 1)", nullptr, nullptr), 0);
    EXPECT_EQ(mDatabase->ExecuteCount("SELECT COUNT(*) FROM t"), 1u);
    ASSERT_TRUE(mDatabase->ReCreateDatabase());
    EXPECT_EQ(mDatabase->ExecuteCount("SELECT COUNT(*) FROM sqlite_master"), 0u);
    EXPECT_EQ(mDatabase->execute("SELECT COUNT(*) FROM t", nullptr, nullptr), SQLITE_ERROR);
    ASSERT_EQ(mDatabase->execute("CREATE TABLE t (a, b)", nullptr, nullptr), 0);
    EXPECT_EQ(mDatabase->ExecuteCount("SELECT COUNT(*) FROM t"), 0u);
}
} // namespace
