/*
 * Checks a value that holds either a float or a block of bytes, the bytes stored inside the object
 * up to 16 and on the heap above that. The helpers build data from a seeded byte pattern and read
 * it back through GetDataPointer, so a test can compare both the contents and the address of the
 * storage. Comparing addresses is how the tests tell a reused or handed-over heap block from a new
 * one. The last test also captures the log, because reading data as a float is reported there.
 */
#include "enginelib/src/Params/ParamValue.h"

#include "DescriptorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using WrapperLib::ParamValue;

// The bytes step by 7 from the seed and wrap at 256, so Pattern(3, 1) is 1, 8, 15. Neighbouring
// bytes differ, which makes a shifted or truncated copy show up.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// The source vector dies on return, so the result is usable only because the value keeps its own
// copy of the bytes.
ParamValue DataOf(size_t size, uint8_t seed)
{
    const std::vector<uint8_t> bytes = Pattern(size, seed);
    return ParamValue(bytes.data(), bytes.size());
}

std::vector<uint8_t> BytesOf(const ParamValue& value)
{
    const void* pointer = nullptr;
    uint64_t size = 0;
    value.GetDataPointer(pointer, size);
    const auto* bytes = static_cast<const uint8_t*>(pointer);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// The address is good only until the value is changed or destroyed. For inline data it points into
// the value object itself.
const void* PointerOf(const ParamValue& value)
{
    const void* pointer = nullptr;
    uint64_t size = 0;
    value.GetDataPointer(pointer, size);
    return pointer;
}

TEST(ParamValueTest, DefaultAndFloatValues)
{
    const ParamValue none;
    EXPECT_TRUE(none.IsFloat());
    EXPECT_EQ(none.GetSize(), 4u);
    EXPECT_EQ(none.GetFloat(), 0.0f);

    const ParamValue half(0.5f);
    EXPECT_EQ(half.GetKind(), ParamValue::kFloat);
    EXPECT_EQ(half.GetFloat(), 0.5f);
    EXPECT_EQ(half.GetHeapCapacity(), 0u);
}

// The copy algorithm's reuse rule: a block of capacity c takes n bytes when n <= c <= 2n.
TEST(ParamValueTest, CopyReusesHeapBlockOnlyBetweenHalfAndFullCapacity)
{
    struct SCase
    {
        size_t mCapacity;
        size_t mNewSize;
        ParamValue::Kind mKind;
        uint64_t mCapacityAfter;
        bool mSameBlock;
    };
    const std::vector<SCase> cases = {
        {40, 30, ParamValue::kHeapData, 40, true},    // 30 <= 40 <= 60
        {40, 20, ParamValue::kHeapData, 40, true},    // exactly half
        {40, 40, ParamValue::kHeapData, 40, true},    // exactly full
        {40, 16, ParamValue::kInlineData, 0, false},  // small data goes inline
        {40, 100, ParamValue::kHeapData, 100, false}, // larger: a new block
        {40, 41, ParamValue::kHeapData, 41, false},
        {100, 40, ParamValue::kHeapData, 40, false},  // 100 > 80: replaced by a tight block
        {40, 19, ParamValue::kHeapData, 19, false},
    };
    for (const SCase& c : cases)
    {
        ParamValue target = DataOf(c.mCapacity, 1);
        // A fresh block is allocated at exactly the requested size. The cases depend on it, as the
        // reuse rule is worked out from this capacity.
        ASSERT_EQ(target.GetHeapCapacity(), c.mCapacity);
        const void* blockBefore = PointerOf(target);
        // A different seed from the target's, so bytes left over from the old contents cannot pass
        // for the new ones.
        const ParamValue source = DataOf(c.mNewSize, 50);

        target = source;

        const std::string label = std::to_string(c.mCapacity) + " <- " + std::to_string(c.mNewSize);
        EXPECT_EQ(target.GetKind(), c.mKind) << label;
        EXPECT_EQ(target.GetSize(), c.mNewSize) << label;
        EXPECT_EQ(target.GetHeapCapacity(), c.mCapacityAfter) << label;
        // The old address is only compared, never read, since the block may be gone. A replacement
        // is sure to have another address only if it is allocated while the old block is still
        // held.
        EXPECT_EQ(PointerOf(target) == blockBefore, c.mSameBlock) << label;
        EXPECT_EQ(BytesOf(target), Pattern(c.mNewSize, 50)) << label;
        EXPECT_TRUE(target == source) << label;
    }
}

TEST(ParamValueTest, SixteenBytesStayInline)
{
    const ParamValue sixteen = DataOf(16, 3);
    EXPECT_EQ(sixteen.GetKind(), ParamValue::kInlineData);
    EXPECT_EQ(sixteen.GetHeapCapacity(), 0u);
    // Inline data lives inside the value itself.
    const auto* self = reinterpret_cast<const uint8_t*>(&sixteen);
    const auto* data = static_cast<const uint8_t*>(PointerOf(sixteen));
    EXPECT_TRUE(data >= self && data < self + sizeof(ParamValue));
    EXPECT_EQ(BytesOf(sixteen), Pattern(16, 3));

    // One byte more than the inline room moves the data to the heap.
    EXPECT_EQ(DataOf(17, 3).GetKind(), ParamValue::kHeapData);
}

TEST(ParamValueTest, CopyOfFloatFreesBlockAndCopyIsIndependent)
{
    ParamValue value = DataOf(64, 9);
    const ParamValue copy(value);
    // The copy must own a separate block; otherwise assigning the float below would free the bytes
    // the copy still refers to.
    EXPECT_NE(PointerOf(copy), PointerOf(value));

    value = ParamValue(0.25f);
    EXPECT_TRUE(value.IsFloat());
    EXPECT_EQ(value.GetHeapCapacity(), 0u);
    EXPECT_EQ(value.GetFloat(), 0.25f);
    EXPECT_EQ(BytesOf(copy), Pattern(64, 9));
}

TEST(ParamValueTest, MoveHandsOverTheBlockAndLeavesFloatZero)
{
    ParamValue source = DataOf(64, 5);
    const void* block = PointerOf(source);

    ParamValue moved(std::move(source));
    EXPECT_EQ(PointerOf(moved), block);
    EXPECT_TRUE(source.IsFloat()); // NOLINT(bugprone-use-after-move): the rule under test
    EXPECT_EQ(source.GetFloat(), 0.0f);

    // The target starts with a 30-byte heap block of its own, so the move assignment has to give
    // that up and take over the 64-byte one.
    ParamValue assigned = DataOf(30, 1);
    assigned = std::move(moved);
    EXPECT_EQ(PointerOf(assigned), block);
    EXPECT_EQ(BytesOf(assigned), Pattern(64, 5));
    EXPECT_TRUE(moved == 0.0f); // NOLINT(bugprone-use-after-move)
}

TEST(ParamValueTest, SetDataMakesDataEvenForFourBytesAndZeroFillsWithoutSource)
{
    ParamValue value(1.0f);
    const float f = 1.0f;
    // The bytes are those of the float 1, yet the value becomes data: the kind follows the call
    // used, not the size or the contents.
    value.SetData(&f, sizeof f);
    EXPECT_TRUE(value.IsData());
    EXPECT_FALSE(value == 1.0f);

    value.SetData(nullptr, 24);
    EXPECT_EQ(value.GetKind(), ParamValue::kHeapData);
    EXPECT_EQ(BytesOf(value), std::vector<uint8_t>(24, 0));

    // Zero bytes are still data, held inline with size 0, and do not turn the value back into a
    // float.
    value.SetData(nullptr, 0);
    EXPECT_EQ(value.GetKind(), ParamValue::kInlineData);
    EXPECT_EQ(value.GetSize(), 0u);
}

TEST(ParamValueTest, SetDataFromItsOwnBlock)
{
    ParamValue value = DataOf(40, 2);
    const auto* bytes = static_cast<const uint8_t*>(PointerOf(value));
    value.SetData(bytes + 8, 8); // goes inline: the block is freed after the copy
    const std::vector<uint8_t> all = Pattern(40, 2);
    EXPECT_EQ(BytesOf(value), std::vector<uint8_t>(all.begin() + 8, all.begin() + 16));

    // The earlier pointer is dangling once its block is freed, so the value is built again and the
    // address fetched anew. Bytes 4 to 33 are now the source; if the 40-byte block is kept, source
    // and destination overlap, which a plain memcpy must not be given.
    value = DataOf(40, 2);
    value.SetData(static_cast<const uint8_t*>(PointerOf(value)) + 4, 30);
    EXPECT_EQ(BytesOf(value), std::vector<uint8_t>(all.begin() + 4, all.begin() + 34));
}

TEST(ParamValueTest, GetDataCopiesAtMostMaxSizeButAlwaysAWholeFloat)
{
    const ParamValue data = DataOf(20, 4);
    std::vector<uint8_t> out(20, 0xEE);
    data.GetData(out.data(), 6);
    const std::vector<uint8_t> pattern = Pattern(20, 4);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 6),
              std::vector<uint8_t>(pattern.begin(), pattern.begin() + 6));
    // The byte after the sixth keeps its 0xEE filler, so nothing was written past the limit.
    EXPECT_EQ(out[6], 0xEE);

    float f = 0.0f;
    // A limit of 1 still writes all four bytes of the float, so the caller's buffer needs room for
    // a float whatever limit it passes.
    ParamValue(0.75f).GetData(&f, 1);
    EXPECT_EQ(f, 0.75f);
}

TEST(ParamValueTest, Equality)
{
    struct SCase
    {
        ParamValue mA;
        ParamValue mB;
        bool mEqual;
    };
    const float one = 1.0f;
    // The 30 and 29 byte patterns share a seed and thus their first 29 bytes, so only the size
    // tells them apart. Two empty values are equal although there are no bytes to compare.
    const std::vector<SCase> cases = {
        {ParamValue(1.0f), ParamValue(1.0f), true},
        {ParamValue(1.0f), ParamValue(2.0f), false},
        {ParamValue(1.0f), ParamValue(&one, 4), false}, // same bytes, but one is a float
        {DataOf(30, 1), DataOf(30, 1), true},
        {DataOf(30, 1), DataOf(30, 2), false},
        {DataOf(30, 1), DataOf(29, 1), false},
        {DataOf(3, 1), DataOf(3, 1), true},
        {ParamValue(nullptr, 0), ParamValue(nullptr, 0), true},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        // Both operators are checked for each pair, so that they cannot drift apart.
        EXPECT_EQ(cases[i].mA == cases[i].mB, cases[i].mEqual) << "case " << i;
        EXPECT_EQ(cases[i].mA != cases[i].mB, !cases[i].mEqual) << "case " << i;
    }
    EXPECT_TRUE(ParamValue(0.5f) == 0.5f);
    EXPECT_TRUE(ParamValue(0.5f) != 0.25f);
    EXPECT_TRUE(DataOf(4, 0) != 0.0f);
}

// An alias of the descriptor fixture, needed for its captured log; the other tests run without a
// fixture.
class ParamValueLogTest : public DescTest::DescriptorTest
{
};

TEST_F(ParamValueLogTest, GetFloatOnDataLogsOncePerCallAndGivesZero)
{
    const ParamValue data = DataOf(8, 1);
    EXPECT_EQ(data.GetFloat(), 0.0f);
    EXPECT_EQ(data.GetFloat(), 0.0f);
    const std::vector<DescTest::SLogLine> lines = Logged();
    ASSERT_EQ(lines.size(), 2u);
    for (const DescTest::SLogLine& line : lines)
    {
        EXPECT_EQ(line.mCategory, "internal");
        EXPECT_EQ(line.mLevel, "error");
        EXPECT_EQ(line.mMessage, "GetFloat called on a ParamValue containing data.");
    }

    // A real float adds no line, so the count stays at the two from the calls on data.
    EXPECT_EQ(ParamValue(0.5f).GetFloat(), 0.5f);
    EXPECT_EQ(Logged().size(), 2u);
}
} // namespace
