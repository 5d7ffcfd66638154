// The VST2 host's values waiting for the thread that takes them: oldest first, readable until
// applied, a value set again while the first is applied waits on, and a host thread's last value
// is the one that stays.
#include "platform/vst2/Vst2PendingValues.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Steinberg::Vst::Vst2PendingValues;

// One call of the apply callback, kept so that a whole pass can be compared as a list, order
// included.
struct SApplied
{
    int32_t mIndex;
    float mValue;
    bool mMarked;
    // Exact float comparison is right here, since the table hands values on without computing with
    // them.
    bool operator==(const SApplied& other) const
    {
        return mIndex == other.mIndex && mValue == other.mValue && mMarked == other.mMarked;
    }
};

// Runs one pass and returns what it delivered, oldest first. The pass also empties the table, so a
// second call shows only what was set since.
std::vector<SApplied> ApplyAll(Vst2PendingValues& values)
{
    std::vector<SApplied> applied;
    values.ApplyAll([&applied](int32_t index, float value, bool marked) { applied.push_back({index, value, marked}); });
    return applied;
}

TEST(Vst2PendingValuesTest, ValuesComeOutOldestFirstAndAreReadableUntilApplied)
{
    Vst2PendingValues values;
    values.Resize(4);
    // Set returns true only when nothing was waiting before. The next two calls store their values
    // too but return false, because the table is no longer empty.
    EXPECT_TRUE(values.Set(3, 0.25f)) << "the first value of an empty table";
    EXPECT_FALSE(values.Set(1, 0.5f, true));
    EXPECT_FALSE(values.Set(3, 0.75f)); // set again: it is the newest now
    // The table has indices 0 to 3. This value is refused, and the list expected below shows that
    // it was not stored.
    EXPECT_FALSE(values.Set(7, 1.0f)) << "outside the table";
    float read = 0.0f;
    ASSERT_TRUE(values.Get(3, read));
    EXPECT_EQ(read, 0.75f);
    EXPECT_FALSE(values.Get(0, read));

    // Index 3 was set first but moves behind index 1 because it was set again, and it appears once
    // with its newest value. A value set without the third argument is unmarked.
    const std::vector<SApplied> expected = {{1, 0.5f, true}, {3, 0.75f, false}};
    EXPECT_EQ(ApplyAll(values), expected);
    EXPECT_FALSE(values.Any());
    EXPECT_FALSE(values.Get(3, read));
    EXPECT_TRUE(ApplyAll(values).empty());
}

TEST(Vst2PendingValuesTest, AValueSetWhileTheFirstIsAppliedWaitsOn)
{
    Vst2PendingValues values;
    values.Resize(2);
    values.Set(0, 0.1f);
    std::vector<SApplied> inner;
    // The value under application has already been taken out, so the Set inside starts a new wait
    // instead of changing the argument, which still reads 0.1.
    values.ApplyAll([&](int32_t index, float value, bool) {
        // The host's other thread sets it again meanwhile; a call from inside finds nothing.
        values.Set(index, 0.9f);
        inner = ApplyAll(values);
        EXPECT_EQ(value, 0.1f);
    });
    EXPECT_TRUE(inner.empty());
    // The new value is not picked up by the pass that was running. It is delivered once, by the
    // next one.
    const std::vector<SApplied> expected = {{0, 0.9f, false}};
    EXPECT_EQ(ApplyAll(values), expected);
}

TEST(Vst2PendingValuesTest, DroppingLeavesOnlyWhatDoesNotMatch)
{
    Vst2PendingValues values;
    values.Resize(3);
    values.Set(0, 0.1f);
    values.Set(1, 0.2f);
    values.Set(2, 0.3f);
    // DropValue removes an entry only if the value given equals the one waiting: 0.25 is not 0.2,
    // so index 1 stays, while index 2 matches and goes.
    values.DropValue(1, 0.25f); // another value waits there
    values.DropValue(2, 0.3f);
    const std::vector<SApplied> expected = {{0, 0.1f, false}, {1, 0.2f, false}};
    EXPECT_EQ(ApplyAll(values), expected);
    values.Set(0, 0.4f);
    values.DropAll();
    EXPECT_FALSE(values.Any());
    EXPECT_TRUE(ApplyAll(values).empty());
}

TEST(Vst2PendingValuesTest, TheLastValueAHostThreadSetsIsTheOneThatStays)
{
    Vst2PendingValues values;
    constexpr int32_t kCount = 8;
    constexpr int kRounds = 20000;
    values.Resize(kCount);
    // Written by the callback, which runs on the test's thread, so it needs no lock. The rounds
    // start at 1, so -1 marks an index that was never delivered.
    std::vector<float> taken(kCount, -1.0f);
    std::atomic<bool> setting{true};
    std::thread host([&] {
        for (int round = 1; round <= kRounds; ++round)
            values.Set(round % kCount, static_cast<float>(round));
        setting = false;
    });
    // Passes run while the other thread sets values, so a Set can fall before, during or after any
    // of them.
    while (setting.load())
        values.ApplyAll([&](int32_t index, float value, bool) { taken[static_cast<size_t>(index)] = value; });
    host.join();
    // Picks up what was set after the last pass in the loop. It must follow the join, when no
    // further value can arrive.
    values.ApplyAll([&](int32_t index, float value, bool) { taken[static_cast<size_t>(index)] = value; });
    // The last round that wrote an index is the largest one up to 20000 with that remainder by 8.
    // For index 3, (20000 - 3) % 8 is 5, so the value is 19995. Whole numbers of this size are
    // exact in a float.
    for (int32_t index = 0; index < kCount; ++index)
        EXPECT_EQ(taken[static_cast<size_t>(index)], static_cast<float>(kRounds - (kRounds - index) % kCount)) << index;
}
} // namespace
