// Processor output data: copied out of the block (into the slot's pool, or a heap block),
// applied by the next drain as data values and given back; the block's message packets
// return to the message thread to be freed.

#include "ProcessDataOutputTestSupport.h"

#include "enginelib/src/Params/IParamManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <numeric>

namespace
{
using namespace OutputTest;

class ProcessDataOutputDataTest : public ProcessorOutputTest
{
protected:
    void SetUp() override
    {
        ProcessorOutputTest::SetUp();
        mController.Declare(HostId(0, 3), "Wave", 3);
        mController.Declare(HostId(0, 4), "Scope", 0).mCanLoseMessageFromProcessor = true;
    }

    static std::vector<uint8_t> Counting(std::size_t size, uint8_t first)
    {
        std::vector<uint8_t> bytes(size);
        std::iota(bytes.begin(), bytes.end(), first);
        return bytes;
    }

    // Every pool block taken has been given back.
    void ExpectPoolEmpty(uint32_t slot)
    {
        const DataPool& pool = mManager.GetSlotQueues().mDataPools[slot];
        EXPECT_EQ(pool.GetFreeMark(), pool.GetWriteOffset());
        EXPECT_EQ(mManager.GetSlotQueues().mMessageOutputQueue[slot].read_available(), 0u);
    }
};

TEST_F(ProcessDataOutputDataTest, SixteenBytesArriveInlineAndLongerDataAsAHeapCopy)
{
    struct SCase
    {
        std::size_t mSize;
        ParamValue::Kind mKind;
        uint64_t mPoolBytes; // the pool's write offset after the block
    };
    const std::vector<SCase> cases = {
        {16, ParamValue::kInlineData, 16},
        {17, ParamValue::kHeapData, 17},
        {3072, ParamValue::kHeapData, 3072},
        {3073, ParamValue::kHeapData, 0}, // too large for the pool: a malloc block
    };
    for (const SCase& c : cases)
    {
        const uint64_t before = mManager.GetSlotQueues().mDataPools[0].GetWriteOffset();
        const std::vector<uint8_t> expected = Counting(c.mSize, 7);
        OutputData(0, {{3, expected}});
        TearDownBlock(0);
        EXPECT_EQ(mBlocks[0].mOutputDataNumber, 0u);
        EXPECT_EQ(mManager.GetSlotQueues().mDataPools[0].GetWriteOffset() - before, c.mPoolBytes) << c.mSize;
        // The processor may reuse its buffer once the block is over.
        std::fill(mOutputBytes[0][0].begin(), mOutputBytes[0][0].end(), 0);

        mManager.timerCallback();
        const std::vector<ProcessDataTest::SChange> changes = TakeChanges();
        ASSERT_EQ(changes.size(), 1u) << c.mSize;
        EXPECT_EQ(changes[0].mSource, kSourceProcessor);
        EXPECT_EQ(changes[0].mParamId, HostId(0, 3));
        EXPECT_EQ(changes[0].mValue.GetKind(), c.mKind) << c.mSize;
        EXPECT_EQ(Bytes(changes[0].mValue), expected) << c.mSize;
        ExpectPoolEmpty(0);
    }
}

TEST_F(ProcessDataOutputDataTest, ALosableMessageThatDoesNotFitThePoolIsDropped)
{
    OutputData(0,
               {{0, Counting(4000, 1)}, {3, Counting(4000, 2)}, {0, Counting(8, 3)}, {42, Counting(8, 4)}});
    TearDownBlock(0);
    EXPECT_EQ(CountLogged("Audio Engine parameter not found on processor (ProcessorParamId =42)"), 1u);

    mManager.timerCallback();
    const std::vector<ProcessDataTest::SChange> changes = TakeChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].mParamId, HostId(0, 3));
    EXPECT_EQ(Bytes(changes[0].mValue), Counting(4000, 2));
    EXPECT_EQ(changes[1].mParamId, HostId(0, 4));
    EXPECT_EQ(Bytes(changes[1].mValue), Counting(8, 3));
    ExpectPoolEmpty(0);
}

TEST_F(ProcessDataOutputDataTest, SixHundredMessagesInOneBlockAreCutTo512)
{
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> messages;
    for (uint32_t i = 0; i < 600; ++i)
    {
        std::vector<uint8_t> bytes(sizeof i);
        std::memcpy(bytes.data(), &i, sizeof i);
        messages.emplace_back(3, bytes);
    }
    OutputData(0, messages);
    TearDownBlock(0);
    EXPECT_EQ(CountLogged("overflow too many output messages"), 1u);
    EXPECT_EQ(mManager.GetSlotQueues().mMessageOutputQueue[0].read_available(), 512u);

    mManager.timerCallback();
    const std::vector<ProcessDataTest::SChange> changes = TakeChanges();
    ASSERT_EQ(changes.size(), 512u);
    for (uint32_t i = 0; i < 512; ++i)
    {
        uint32_t index = 0;
        changes[i].mValue.GetData(&index, sizeof index);
        ASSERT_EQ(index, i);
    }
    EXPECT_EQ(CountLogged("too many messages pushed on mMessageOutputQueue"), 0u);
    ExpectPoolEmpty(0);
}

TEST_F(ProcessDataOutputDataTest, ThePoolGoesRoundWhileEveryBlockIsGivenBack)
{
    // 40 blocks of 1000 bytes pass the pool's wrap offset.
    for (uint8_t round = 0; round < 40; ++round)
    {
        OutputData(0, {{3, Counting(600, round)}, {3, Counting(400, round)}});
        TearDownBlock(0);
        mManager.timerCallback();
        const std::vector<ProcessDataTest::SChange> changes = TakeChanges();
        ASSERT_EQ(changes.size(), 2u) << int(round);
        EXPECT_EQ(Bytes(changes[0].mValue), Counting(600, round));
        EXPECT_EQ(Bytes(changes[1].mValue), Counting(400, round));
        ExpectPoolEmpty(0);
    }
    EXPECT_LT(mManager.GetSlotQueues().mDataPools[0].GetWriteOffset(), 32768u);
    EXPECT_EQ(CountLogged("quit unexpectedly"), 0u);
}

TEST_F(ProcessDataOutputDataTest, TheBlocksMessagePacketsAreFreedByTheNextTick)
{
    Processor::MessagePacket* packets = mBlocks[1].mMessagePackets;
    for (uint32_t i = 0; i < 3; ++i)
    {
        // Data parameters arrive in malloc blocks from the message thread.
        packets[i] = Processor::MessagePacket{static_cast<int32_t>(i), {}, 32, std::malloc(32)};
    }
    mBlocks[1].mMessagePacketNumber = 3;
    TearDownBlock(1);
    EXPECT_EQ(mBlocks[1].mMessagePacketNumber, 0u);
    EXPECT_EQ(mBlocks[1].mMessagePackets, nullptr);
    ReleaseRing& ring = mManager.GetSlotQueues().mReleaseQueue[1];
    EXPECT_EQ(ring.read_available(), 3u);

    // The sanitizer builds see the blocks freed here.
    mManager.timerCallback();
    EXPECT_EQ(ring.read_available(), 0u);
}

TEST_F(ProcessDataOutputDataTest, PacketsThatFindTheReleaseRingFullAreFreedAtOnce)
{
    ReleaseRing& ring = mManager.GetSlotQueues().mReleaseQueue[1];
    while (ring.push(Processor::MessagePacket{0, {}, 0, nullptr}))
    {
    }
    Processor::MessagePacket* packets = mBlocks[1].mMessagePackets;
    packets[0] = Processor::MessagePacket{0, {}, 64, std::malloc(64)};
    mBlocks[1].mMessagePacketNumber = 1;
    TearDownBlock(1);
    // Nothing waits for the message thread: the sanitizer builds would report the block lost.
    EXPECT_EQ(ring.read_available(), kMessagePacketCapacity);
    EXPECT_EQ(mBlocks[1].mMessagePacketNumber, 0u);
}
} // namespace
