// The block pool: blocks that do not overlap and keep the heap's alignment across slabs, a freed
// block handed out again, the slabs gone once nothing is in use, and threads that share it.

#include "basictools/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace
{
constexpr size_t kOddSize = 37;

TEST(BlockPoolTest, BlocksAcrossSlabsAreAlignedAndDoNotOverlap)
{
    BlockPool pool(kOddSize, 4);
    EXPECT_EQ(pool.GetBlockSize() % alignof(std::max_align_t), 0u);
    EXPECT_GE(pool.GetBlockSize(), kOddSize);
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 10; ++i)
    {
        auto* block = static_cast<unsigned char*>(pool.Allocate());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << i;
        std::memset(block, i, kOddSize);
        blocks.push_back(block);
    }
    EXPECT_EQ(pool.CountSlabs(), 3u);
    // Each block still holds what was written into it: none overlaps another.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(std::all_of(blocks[i], blocks[i] + kOddSize, [i](unsigned char c) { return c == i; })) << i;
    for (unsigned char* block : blocks)
        pool.Release(block);
}

TEST(BlockPoolTest, AFreedBlockComesBackAndTheSlabsGoWhenNothingIsInUse)
{
    BlockPool pool(kOddSize, 8);
    void* kept = pool.Allocate();
    void* freed = pool.Allocate();
    pool.Release(freed);
    EXPECT_EQ(pool.Allocate(), freed);
    pool.Release(freed);
    pool.Release(nullptr);
    EXPECT_EQ(pool.CountSlabs(), 1u);
    pool.Release(kept);
    EXPECT_EQ(pool.CountSlabs(), 0u);
    // And it serves again afterwards.
    void* again = pool.Allocate();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(pool.CountSlabs(), 1u);
    pool.Release(again);
}

TEST(BlockPoolTest, ThreadsSharingThePoolNeverGetTheSameBlock)
{
    BlockPool pool(sizeof(uint64_t), 16);
    // One block stays in use, so the slabs stay while the threads come and go.
    void* anchor = pool.Allocate();
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    std::vector<char> clean(kThreads, 1);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&pool, &clean, t] {
            std::vector<uint64_t*> mine;
            for (int round = 0; round < kRounds; ++round)
            {
                auto* block = static_cast<uint64_t*>(pool.Allocate());
                *block = static_cast<uint64_t>(t) << 32 | static_cast<uint64_t>(round);
                mine.push_back(block);
                if (round % 3 == 2)
                {
                    // A block another thread also held would have been overwritten by it.
                    for (uint64_t* held : mine)
                        if (*held >> 32 != static_cast<uint64_t>(t))
                            clean[static_cast<size_t>(t)] = 0;
                    pool.Release(mine.front());
                    mine.erase(mine.begin());
                }
            }
            for (uint64_t* held : mine)
                pool.Release(held);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_TRUE(clean[static_cast<size_t>(t)]) << t;
    pool.Release(anchor);
    EXPECT_EQ(pool.CountSlabs(), 0u);
}
} // namespace
