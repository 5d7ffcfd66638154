// What the message thread queued for a slot enters the block: data messages, parameter values
// (the message thread's first, this thread's deferred ones after, within the block's room) and
// the on-screen keyboard's notes.

#include "BlockSetUpTestSupport.h"

namespace
{
using namespace BlockSetUpSupport;

// Queues are filled directly on the manager here, and the host's call stays empty, so whatever is
// in the block came from a queue.
class BlockSetUpQueuesTest : public BlockSetUpTest
{
protected:
    // The index tells the two queues apart in the block, while the offset is a running number that
    // shows whether the order was kept.
    void QueueParams(uint32_t slot, int32_t index, std::size_t count, bool delayed)
    {
        SlotQueues& queues = mManager.GetSlotQueues();
        for (std::size_t n = 0; n < count; ++n)
        {
            const Processor::ParameterPacket packet{index, static_cast<int32_t>(n), 0.5f};
            // A failed ASSERT leaves only this helper, not the calling test.
            ASSERT_TRUE(delayed ? queues.mDelayedParamQueue[slot].push(packet)
                                : queues.mParamInputQueue[slot].push(packet));
        }
    }

    std::size_t CountIndex(int32_t index) const
    {
        std::size_t count = 0;
        for (const Processor::ParameterPacket& packet : BlockParams())
            count += packet.mIndex == index ? 1 : 0;
        return count;
    }
};

// The queued values fill the block exactly, so none of the ten delayed ones may enter or get lost.
// The last packet's offset, capacity minus one, shows first in, first out.
TEST_F(BlockSetUpQueuesTest, AFullBlockOfQueuedValuesKeepsTheDelayedOnesForTheNextBlock)
{
    QueueParams(1, 1, kParamPacketCapacity, false);
    QueueParams(1, 2, 10, true);
    Vst3Fake::ProcessCall call(kBlockSize);

    Run(call, 1);
    ASSERT_EQ(mBlock.mParamPacketNumber, kParamPacketCapacity);
    EXPECT_EQ(CountIndex(1), kParamPacketCapacity);
    EXPECT_EQ(mBlock.mParamPackets[kParamPacketCapacity - 1].mSampleOffset,
              static_cast<int32_t>(kParamPacketCapacity - 1));

    // The call holds no points of its own and can be used again. The queue is now empty, so the
    // ten delayed values come through with offsets 0 to 9.
    Run(call, 1);
    ASSERT_EQ(mBlock.mParamPacketNumber, 10u);
    EXPECT_EQ(CountIndex(2), 10u);
    EXPECT_EQ(mBlock.mParamPackets[9].mSampleOffset, 9);
}

TEST_F(BlockSetUpQueuesTest, DelayedValuesFollowTheQueuedOnesWhileThereIsRoom)
{
    QueueParams(0, 1, 5, false);
    QueueParams(0, 2, 3, true);
    Vst3Fake::ProcessCall call(kBlockSize);

    Run(call);

    std::vector<int32_t> indices;
    for (const Processor::ParameterPacket& packet : BlockParams())
        indices.push_back(packet.mIndex);
    EXPECT_EQ(indices, std::vector<int32_t>({1, 1, 1, 1, 1, 2, 2, 2}));
    // The block points into the slot's own packet array instead of owning a copy, so its packets
    // are good only until that slot is set up again.
    EXPECT_EQ(mBlock.mParamPackets, mManager.GetSlotQueues().mParamPackets[0].data());
    EXPECT_TRUE(TakeDelayed(0).empty());
}

TEST_F(BlockSetUpQueuesTest, QueuedDataMessagesAreHandedOverInOrder)
{
    SlotQueues& queues = mManager.GetSlotQueues();
    // Distinct indices 4, 5 and 6 make a swapped or missing message visible.
    for (int32_t index = 4; index < 7; ++index)
        ASSERT_TRUE(queues.mMessageInputQueue[2].push(Processor::MessagePacket{index, {}, 0, nullptr}));
    Vst3Fake::ProcessCall call(kBlockSize);

    Run(call, 2);

    ASSERT_EQ(mBlock.mMessagePacketNumber, 3u);
    EXPECT_EQ(mBlock.mMessagePackets, queues.mMessagePackets[2].data());
    EXPECT_EQ(mBlock.mMessagePackets[0].mIndex, 4);
    EXPECT_EQ(mBlock.mMessagePackets[2].mIndex, 6);
    EXPECT_TRUE(queues.mMessageInputQueue[2].empty());
}

// A host note on another channel would be dropped by the part, but a keyboard note is moved to the
// part's channel instead, with its key and velocity kept.
TEST_F(BlockSetUpQueuesTest, KeyboardNotesReachTheMainSlotUnchangedAndAPartOnItsChannel)
{
    // Part 1 listens on channel 3 only (item 3 of "all", 1..16).
    ItemList channels;
    channels.mTexts.assign(17, "channel");
    const uint32_t channelId = InternalId(0, 40);
    mController.mMandatory[{0, kMandatorySlot1MidiChannel}] = static_cast<int32_t>(channelId);
    mController.mDescriptors[channelId].mItemList = &channels;
    // The middle of item 3 of 17. Item 0 is "all", so item 3 is channel 3, counted from zero as 2
    // in the status byte: 0x90 becomes 0x92.
    mController.SetFloat(channelId, 3.5f / 17.0f);
    mController.mHasInstrument[1] = true;

    Processor::KelvoraMIDIPacket note{};
    note.mStatus = 0x90;
    note.mData1 = 64;
    note.mData2 = 100;
    note.mLength = 3;
    SlotQueues& queues = mManager.GetSlotQueues();
    // Each slot has its own keyboard queue, so the same note is pushed twice and each run takes
    // only its own slot's copy.
    ASSERT_TRUE(queues.mMidiInputQueue[0].push(note));
    ASSERT_TRUE(queues.mMidiInputQueue[1].push(note));
    Vst3Fake::ProcessCall call(kBlockSize);

    Run(call, 0);
    ASSERT_EQ(mBlock.mMidiPacketNumber, 1u);
    EXPECT_EQ(mBlock.mMidiPackets[0].mStatus, 0x90);

    Run(call, 1);
    ASSERT_EQ(mBlock.mMidiPacketNumber, 1u);
    EXPECT_EQ(mBlock.mMidiPackets, queues.mMidiPackets[1].data());
    EXPECT_EQ(mBlock.mMidiPackets[0].mStatus, 0x92);
    EXPECT_EQ(mBlock.mMidiPackets[0].mData1, 64);
    EXPECT_EQ(mBlock.mMidiPackets[0].mData2, 100);
    // The output side is prepared as well: it gets the slot's own array and a count of 0.
    EXPECT_EQ(mBlock.mMidiOutPackets, queues.mMidiOutPackets[1].data());
    EXPECT_EQ(mBlock.mMidiOutPacketNumber, 0u);
}
} // namespace
