// The published snapshot: readers keep the table they hold alive, the writer frees the others.
#include "basictools/PublishedSnapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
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
        EXPECT_EQ(snapshot.Acquire(0), nullptr);
        snapshot.Release(0);
        snapshot.Publish(std::make_unique<STable>(1, &destroyed));
        const STable* held = snapshot.Acquire(1);
        ASSERT_NE(held, nullptr);
        snapshot.Publish(std::make_unique<STable>(2, &destroyed));
        EXPECT_EQ(held->mValue, 1);
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(snapshot.Reclaim(), 1u);
        snapshot.Release(1);
        EXPECT_EQ(snapshot.Reclaim(), 0u);
        EXPECT_EQ(destroyed, 1);
        // Unheld tables go at once.
        snapshot.Publish(std::make_unique<STable>(3, &destroyed));
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(snapshot.Current()->mValue, 3);
    }
    EXPECT_EQ(destroyed, 3);
}

TEST(PublishedSnapshotTest, SlotsAreClaimedOneReaderAtATime)
{
    PublishedSnapshot<int, 2> snapshot;
    const int first = snapshot.ClaimSlot();
    const int second = snapshot.ClaimSlot();
    EXPECT_NE(first, second);
    EXPECT_EQ(snapshot.ClaimSlot(), -1);
    snapshot.UnclaimSlot(first);
    EXPECT_EQ(snapshot.ClaimSlot(), first);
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
    PublishedSnapshot<SPair, 2> snapshot;
    snapshot.Publish(std::make_unique<SPair>(SPair{0, 0}));
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (size_t slot = 0; slot < 2; ++slot)
        readers.emplace_back([&, slot] {
            while (!stop.load())
            {
                PublishedSnapshot<SPair, 2>::ReadGuard guard(snapshot, slot);
                if (guard.Get()->mB != -guard.Get()->mA)
                    ++torn;
            }
        });
    for (int i = 1; i < 20000; ++i)
        snapshot.Publish(std::make_unique<SPair>(SPair{i, -i}));
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(snapshot.Reclaim(), 0u);
}
} // namespace
