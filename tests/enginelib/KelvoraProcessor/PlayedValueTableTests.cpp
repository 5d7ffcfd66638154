// The table of each parameter's latest played value: its stamps keep their order however many
// values were written (none of them counts as older after 2^31 writes), and a macro's move of a
// target keeps the base the host played it at for the take that brings the move.

#include "enginelib/src/KelvoraProcessor/ProcessData/PlayedValueTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using WrapperLib::PlayedValueTable;
using WrapperLib::SHostPlayedEntry;

constexpr uint32_t kP = 7;
constexpr uint32_t kQ = 60011;
constexpr uint64_t k2To31 = uint64_t{1} << 31;
constexpr uint64_t k2To32 = uint64_t{1} << 32;

SHostPlayedEntry Played(uint32_t id, float value)
{
    SHostPlayedEntry entry;
    entry.mParamId = id;
    entry.mValue = value;
    return entry;
}

SHostPlayedEntry PlayedTarget(uint32_t id, float total, float base, uint32_t sequence)
{
    SHostPlayedEntry entry = Played(id, total);
    entry.mKind = SHostPlayedEntry::kPlayedMapped;
    entry.mHasBase = true;
    entry.mBase = base;
    entry.mSequence = sequence;
    return entry;
}

SHostPlayedEntry Moved(uint32_t id, float total)
{
    SHostPlayedEntry entry = Played(id, total);
    entry.mKind = SHostPlayedEntry::kMoved;
    return entry;
}

std::vector<SHostPlayedEntry> Take(PlayedValueTable& table)
{
    std::vector<SHostPlayedEntry> newer;
    table.TakeNewer(newer);
    return newer;
}

std::vector<uint32_t> Ids(const std::vector<SHostPlayedEntry>& entries)
{
    std::vector<uint32_t> ids;
    for (const SHostPlayedEntry& entry : entries)
        ids.push_back(entry.mParamId);
    return ids;
}

// Where 32-bit stamps compared by signed difference went wrong: P's next value written 2^31 + 1
// stamps after the one taken, started where 32 bits wrap.
class PlayedValueTableFarStampTest : public ::testing::Test
{
protected:
    PlayedValueTableFarStampTest() : mTable(k2To32 - 3)
    {
        SHostPlayedEntry first = Played(kP, 0.25f);
        EXPECT_TRUE(mTable.Write(first));
        EXPECT_EQ(Ids(Take(mTable)), std::vector<uint32_t>{kP});
        // 2^31 + 1 writes of Q: all but the last leave no mark but their stamps.
        mTable.SkipStamps(k2To31);
        SHostPlayedEntry q = Played(kQ, 0.5f);
        EXPECT_TRUE(mTable.Write(q));
        mNext = Played(kP, 0.75f);
        EXPECT_TRUE(mTable.Write(mNext));
    }

    PlayedValueTable mTable;
    SHostPlayedEntry mNext;
};

TEST_F(PlayedValueTableFarStampTest, ATakeGivesTheValueWrittenMoreThanTwoToThe31StampsAfterTheLastTaken)
{
    const std::vector<SHostPlayedEntry> newer = Take(mTable);
    EXPECT_EQ(Ids(newer), (std::vector<uint32_t>{kQ, kP}));
    ASSERT_EQ(newer.size(), 2u);
    EXPECT_EQ(newer[1].mValue, 0.75f);
}

TEST_F(PlayedValueTableFarStampTest, TheRingsEntryOfThatValueIsApplied)
{
    EXPECT_FALSE(mTable.Passes(mNext));
    // Applied once: the same entry again is passed over.
    EXPECT_TRUE(mTable.Passes(mNext));
}

TEST(PlayedValueTableTest, AParameterFirstWrittenPastTwoToThe31WritesIsTakenAndApplied)
{
    PlayedValueTable table(k2To31 + 5);
    SHostPlayedEntry entry = Played(kP, 0.5f);
    ASSERT_TRUE(table.Write(entry));
    EXPECT_FALSE(table.Passes(entry));

    PlayedValueTable taken(k2To31 + 5);
    ASSERT_TRUE(taken.Write(entry));
    EXPECT_EQ(Ids(Take(taken)), std::vector<uint32_t>{kP});
}

// Stamps whose lower 32 bits pass through zero keep their order and are never "none".
TEST(PlayedValueTableTest, StampsThroughWhere32BitsWrapKeepTheirOrder)
{
    PlayedValueTable table(k2To32 - 2);
    std::vector<SHostPlayedEntry> written = {Played(kQ, 0.1f), Played(kP, 0.2f), Played(kQ + 1, 0.3f)};
    for (SHostPlayedEntry& entry : written)
        ASSERT_TRUE(table.Write(entry));
    EXPECT_EQ(written[1].mStamp, k2To32);
    EXPECT_EQ(Ids(Take(table)), (std::vector<uint32_t>{kQ, kP, kQ + 1}));
    // What the take gave, the ring's entries no longer bring back.
    for (const SHostPlayedEntry& entry : written)
        EXPECT_TRUE(table.Passes(entry));
}

// The host plays a macro's target (its base 0.3 under the macro), then the macro moves it: the
// take that brings the move brings the base the move stands on, once.
TEST(PlayedValueTableTest, AMoveAfterAPlayedBaseBringsThatBaseWithIt)
{
    PlayedValueTable table;
    SHostPlayedEntry played = PlayedTarget(kP, 0.6f, 0.3f, 5);
    SHostPlayedEntry moved = Moved(kP, 0.9f);
    ASSERT_TRUE(table.Write(played));
    ASSERT_TRUE(table.Write(moved));

    std::vector<SHostPlayedEntry> newer = Take(table);
    ASSERT_EQ(newer.size(), 1u);
    EXPECT_EQ(newer[0].mValue, 0.9f);
    EXPECT_TRUE(newer[0].mHasBase);
    EXPECT_EQ(newer[0].mBase, 0.3f);
    EXPECT_EQ(newer[0].mSequence, 5u);
    // The ring's entry that held the base is passed over: the take brought it.
    EXPECT_TRUE(table.Passes(played));

    SHostPlayedEntry again = Moved(kP, 0.4f);
    ASSERT_TRUE(table.Write(again));
    newer = Take(table);
    ASSERT_EQ(newer.size(), 1u);
    EXPECT_FALSE(newer[0].mHasBase);
}

// What the base goes with when the ring brought it, or the host played the parameter since.
TEST(PlayedValueTableTest, ABaseAppliedOrPlayedOverIsNotBroughtAgain)
{
    struct SCase
    {
        const char* mName;
        bool mRingAppliesTheBase;
        bool mPlayedWithoutBaseAfter;
    };
    for (const SCase& each : {SCase{"the ring applied it", true, false}, SCase{"played over", false, true}})
    {
        SCOPED_TRACE(each.mName);
        PlayedValueTable table;
        SHostPlayedEntry played = PlayedTarget(kP, 0.6f, 0.3f, 5);
        ASSERT_TRUE(table.Write(played));
        if (each.mRingAppliesTheBase)
            ASSERT_FALSE(table.Passes(played));
        if (each.mPlayedWithoutBaseAfter)
        {
            SHostPlayedEntry plain = Played(kP, 0.2f);
            ASSERT_TRUE(table.Write(plain));
        }
        SHostPlayedEntry moved = Moved(kP, 0.8f);
        ASSERT_TRUE(table.Write(moved));
        const std::vector<SHostPlayedEntry> newer = Take(table);
        ASSERT_EQ(newer.size(), 1u);
        EXPECT_EQ(newer[0].mValue, 0.8f);
        EXPECT_FALSE(newer[0].mHasBase);
    }
}
} // namespace
