/*
 * Checks how a 32-bit parameter id packs its kind, slot and index, and how a table of per-slot
 * values is addressed by such an id. The top bit is set on ids that are not VST ones, and the low
 * 31 bits hold slot * 60000 + index. The same ids then drive the table reads and writes, so this
 * arithmetic decides which list and element are touched.
 */
#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/SlotParamValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace WrapperLib;

TEST(ParamIdTest, DecodesSlotIndexAndKind)
{
    struct SCase
    {
        uint32_t mId;
        uint32_t mSlot;
        uint32_t mIndex;
        bool mIsVst;
    };
    // 0x8000EA63 without its top bit is 60003, which is slot 1 and index 3. With all bits set the
    // low part is 2147483647 = 35791 * 60000 + 23647, so 35791 is the highest slot an id can
    // carry.
    const std::vector<SCase> cases = {
        {120005u, 2, 5, true},
        {0x8000EA63u, 1, 3, false},
        {0x80000000u, 0, 0, false},
        {60000u, 1, 0, true},
        {59999u, 0, 59999, true},
        {0xFFFFFFFFu, 35791, 23647, false},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(GetParamIdSlot(c.mId), c.mSlot) << c.mId;
        EXPECT_EQ(GetParamIdIndex(c.mId), c.mIndex) << c.mId;
        EXPECT_EQ(IsVstParamId(c.mId), c.mIsVst) << c.mId;
        const SParamIdParts parts = DecodeParamId(c.mId);
        EXPECT_EQ(parts.mSlot, c.mSlot) << c.mId;
        EXPECT_EQ(parts.mIndex, c.mIndex) << c.mId;
        EXPECT_EQ(parts.mIsVst, c.mIsVst) << c.mId;
        EXPECT_EQ(BuildParamId(c.mSlot, c.mIndex, c.mIsVst), c.mId) << c.mId;
    }
}

TEST(ParamIdTest, SlotLocalIdsKeepTheKind)
{
    EXPECT_EQ(GetSlotLocalParamId(120005u), 5u);
    EXPECT_EQ(GetSlotLocalParamId(0x8000EA63u), 0x80000003u);
    EXPECT_EQ(MakeFullParamId(1, 0x80000003u), 0x8000EA63u);
    EXPECT_EQ(MakeFullParamId(2, 5), 120005u);
}

TEST(SlotParamValuesTest, ValuesAreAddressedByParamId)
{
    SlotParamValueTable table(3);
    // Six values make index 5 the last one, so id 120006 further down points exactly one past the
    // end.
    table[2].mVstValues.assign(6, 0.0f);
    table[1].mInternalValues.assign(4, 0.0f);

    SetSlotParamValue(120005u, table, 0.5f);
    SetSlotParamValue(0x8000EA63u, table, 0.25f);
    EXPECT_EQ(table[2].mVstValues[5], 0.5f);
    EXPECT_EQ(table[1].mInternalValues[3], 0.25f);
    EXPECT_EQ(GetSlotParamValue(120005u, table), 0.5f);
    EXPECT_EQ(GetSlotParamValue(0x8000EA63u, table), 0.25f);

    // Ids outside the lists are left alone rather than written out of bounds.
    SetSlotParamValue(120006u, table, 1.0f);
    SetSlotParamValue(kInvalidParamId, table, 1.0f);
    EXPECT_EQ(GetSlotParamValue(kInvalidParamId, table), 0.0f);
}
} // namespace
