// The published snapshot: readers keep the table they hold alive, the writer frees the others.
#include "basictools/PublishedSnapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Counts its own end through mDestroyed, so the counter must be declared outside the snapshot's
// scope and outlive the tables.
struct STable
{
    STable(int value, int* destroyed) : mValue(value), mDestroyed(destroyed) {}
    ~STable() { ++*mDestroyed; }
    int mValue;
    int* mDestroyed;
};

TEST(PublishedSnapshotTest, AHeldTableOutlivesItsReplacementUntilTheReaderReleasesIt)
{
    int destroyed = 0;
    {
        PublishedSnapshot<STable, 2> snapshot;
        int slot = 0;
        // Before the first Publish there is nothing to hold: the slot is set to -1 and no Release
        // is owed.
        EXPECT_EQ(snapshot.Acquire(slot), nullptr);
        EXPECT_EQ(slot, -1);
        snapshot.Publish(std::make_unique<STable>(1, &destroyed));
        const STable* held = snapshot.Acquire(slot);
        ASSERT_NE(held, nullptr);
        snapshot.Publish(std::make_unique<STable>(2, &destroyed));
        EXPECT_EQ(held->mValue, 1);
        EXPECT_EQ(destroyed, 0);
        // Reclaim returns how many replaced tables are still held: table 1 here, and none once its
        // slot is released.
        EXPECT_EQ(snapshot.Reclaim(), 1u);
        snapshot.Release(slot);
        EXPECT_EQ(snapshot.Reclaim(), 0u);
        EXPECT_EQ(destroyed, 1);
        // Unheld tables go at once.
        snapshot.Publish(std::make_unique<STable>(3, &destroyed));
        // Publish itself freed table 2, which no reader held, without a call to Reclaim.
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(snapshot.Current()->mValue, 3);
    }
    // Leaving the scope destroyed the snapshot and with it the current table 3.
    EXPECT_EQ(destroyed, 3);
}

TEST(PublishedSnapshotTest, EachReaderHoldsASlotOfItsOwnAndNoneIsLeftForAThird)
{
    PublishedSnapshot<int, 2> snapshot;
    snapshot.Publish(std::make_unique<int>(7));
    int first = -1;
    int second = -1;
    int third = -1;
    EXPECT_EQ(*snapshot.Acquire(first), 7);
    EXPECT_EQ(*snapshot.Acquire(second), 7);
    EXPECT_NE(first, second);
    // The second template argument is the number of slots: with both taken, Acquire gives null
    // although a table is published.
    EXPECT_EQ(snapshot.Acquire(third), nullptr);
    EXPECT_EQ(third, -1);
    snapshot.Release(first);
    EXPECT_EQ(*snapshot.Acquire(third), 7);
    EXPECT_EQ(third, first);
    snapshot.Release(second);
    snapshot.Release(third);
}

// Two readers against a writer that keeps replacing the table: every value a reader sees is
// one of the whole tables published, never a freed or half-written one.
TEST(PublishedSnapshotTest, ReadersSeeOnlyWholePublishedTables)
{
    struct SPair
    {
        int mA;
        int mB;
    };
    // Needs one slot for each reader thread: a guard that got none would hold null and be counted
    // as torn.
    PublishedSnapshot<SPair, 2> snapshot;
    snapshot.Publish(std::make_unique<SPair>(SPair{0, 0}));
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 2; ++reader)
        readers.emplace_back([&] {
            while (!stop.load())
            {
                PublishedSnapshot<SPair, 2>::ReadGuard guard(snapshot);
                if (guard.Get() == nullptr || guard.Get()->mB != -guard.Get()->mA)
                    ++torn;
            }
        });
    // Both members change together, so a mix of two tables such as {5, -4} fails the readers'
    // check.
    for (int i = 1; i < 20000; ++i)
        snapshot.Publish(std::make_unique<SPair>(SPair{i, -i}));
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
    // After the joins no guard is left, so no replaced table may remain.
    EXPECT_EQ(snapshot.Reclaim(), 0u);
}
} // namespace
