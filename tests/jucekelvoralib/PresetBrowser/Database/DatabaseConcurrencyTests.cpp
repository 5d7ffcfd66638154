// Two connections on one file, one per thread, as the message thread and the update task
// use it.

#include "DatabaseTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"

#include <atomic>
#include <set>
#include <thread>

namespace
{
using namespace DatabaseTest;
using namespace JuceKelvoraLib;

// Lets two connections write to one database file at the same time and checks that no row is lost,
// doubled or refused. A second thread inserts batches inside transactions while the test's thread
// inserts single rows and counts the table after each. Both give their rows numbered names, so
// once the thread is joined each row can be looked up by name.
class DatabaseConcurrencyTest : public DatabaseFixture
{
};

TEST_F(DatabaseConcurrencyTest, BatchesOfOneThreadAndSingleRowsOfAnotherAllArrive)
{
    constexpr int kBatches = 20;
    constexpr int kBatchSize = 31;
    constexpr int kSingles = 200;
    PresetBrowserModel model(DbPath());
    // Runs before the thread starts, since both sides insert into Tags and neither creates it.
    model.ApplySchemaVersionRule();

    std::atomic<int> taskFailures{0};
    std::thread task([&] {
        // The task's own connection for its life, without the integrity check.
        SDatabaseOptions options;
        options.mCheckIntegrity = false;
        Database database(DbPath(), options);
        for (int batch = 0; batch < kBatches; ++batch)
        {
            Database::Transaction transaction(database);
            if (!transaction.IsOpen())
            {
                // A refused batch counts once and its 31 rows are then missing from the totals.
                // Failures are added up here and checked after the join.
                ++taskFailures;
                continue;
            }
            for (int i = 0; i < kBatchSize; ++i)
                if (database.executeValues("INSERT INTO Tags (name) VALUES (?)",
                                           {"task " + std::to_string(batch * kBatchSize + i)}, nullptr, nullptr) != 0)
                    ++taskFailures;
            if (transaction.Commit() != 0)
                ++taskFailures;
        }
    });

    int mainFailures = 0;
    uint64_t lastSeen = 0;
    bool countsGrow = true;
    for (int i = 0; i < kSingles; ++i)
    {
        if (model.mDatabase.executeValues("INSERT INTO Tags (name) VALUES (?)", {"main " + std::to_string(i)}, nullptr,
                                          nullptr) != 0)
            ++mainFailures;
        const uint64_t seen = model.mDatabase.ExecuteCount("SELECT COUNT(*) FROM Tags");
        // Nothing is deleted, and the row just inserted must be visible to its own connection, so
        // the count has to rise strictly each time, by more than one when a batch was committed in
        // between.
        countsGrow = countsGrow && seen > lastSeen;
        lastSeen = seen;
    }
    // Reading the table before the join could miss the last batches.
    task.join();

    EXPECT_EQ(taskFailures.load(), 0);
    EXPECT_EQ(mainFailures, 0);
    EXPECT_TRUE(countsGrow);
    std::vector<std::string> names;
    model.mDatabase.ExecuteList("SELECT name FROM Tags", &names);
    const std::set<std::string> unique(names.begin(), names.end());
    // 20 batches of 31 plus 200 single rows make 820; the set being just as large rules out
    // duplicates.
    EXPECT_EQ(names.size(), static_cast<size_t>(kBatches * kBatchSize + kSingles));
    EXPECT_EQ(unique.size(), names.size());
    for (int i = 0; i < kBatches * kBatchSize; ++i)
        ASSERT_EQ(unique.count("task " + std::to_string(i)), 1u) << i;
    for (int i = 0; i < kSingles; ++i)
        ASSERT_EQ(unique.count("main " + std::to_string(i)), 1u) << i;
    EXPECT_EQ(Count("query failed"), 0u);
}
} // namespace
