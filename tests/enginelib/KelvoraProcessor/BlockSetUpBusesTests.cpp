// The host's buses bound into the processor's block: never more channels announced than the
// block's arrays point at; the slot's feedback streams; refused slots.

#include "BlockSetUpTestSupport.h"

namespace
{
using namespace BlockSetUpSupport;

// One row of the bus table. The two vectors shape the host's call, the two processor counts are
// written into the block before the run, and the last three counts are what the block has to
// announce afterwards.
struct SBusCase
{
    const char* mCase;
    // One entry per bus, its value being the channel count: {} is no bus at all, {0} is a bus
    // without channels. Both end with no outputs, but each has its own log line.
    std::vector<int32_t> mOutputs;
    std::vector<int32_t> mInputs;
    int32_t mProcessorInputs; // as the mixer set them from the processor's information
    int32_t mProcessorAux;
    int32_t mOutputNumber;
    int32_t mInputNumber;
    int32_t mAuxNumber;
    const char* mLogged; // "" when nothing about the buses is logged
};

class BlockSetUpBusesTest : public BlockSetUpTest, public ::testing::WithParamInterface<SBusCase>
{
};

class BlockSetUpSlotTest : public BlockSetUpTest
{
};

TEST_P(BlockSetUpBusesTest, BindsAtMostTwoChannelsPerBusAndAnnouncesOnlyThose)
{
    const SBusCase& c = GetParam();
    Vst3Fake::ProcessCall call(kBlockSize, c.mOutputs, c.mInputs);
    // These counts go in as what the processor takes and come out as what the block really has. In
    // MonoInWithSideChain 2 goes in, the host's main bus has one channel, and 1 comes out.
    mBlock.mInputNumber = c.mProcessorInputs;
    mBlock.mAuxInputNumber = c.mProcessorAux;

    Run(call);

    EXPECT_EQ(mBlock.mSampleNumber, kBlockSize);
    EXPECT_EQ(mBlock.mOutputNumber, c.mOutputNumber);
    EXPECT_EQ(mBlock.mInputNumber, c.mInputNumber);
    EXPECT_EQ(mBlock.mAuxInputNumber, c.mAuxNumber);
    // Addresses are compared, not samples: the block has to point into the host's own buffers.
    for (int32_t channel = 0; channel < mBlock.mOutputNumber; ++channel)
        EXPECT_EQ(mBlock.mOutputs[channel], call.mOutputs.Channel(0, static_cast<std::size_t>(channel)).data());
    for (int32_t channel = 0; channel < mBlock.mInputNumber; ++channel)
        EXPECT_EQ(mBlock.mInputs[channel], call.mInputs.Channel(0, static_cast<std::size_t>(channel)).data());
    // The side chain is the second input bus, except for a processor with aux but no main input,
    // which takes bus 0. Where no aux is announced the loop below does not run, so the index is
    // not used.
    const std::size_t auxBus = c.mProcessorInputs == 0 && c.mProcessorAux != 0 ? 0 : 1;
    for (int32_t channel = 0; channel < mBlock.mAuxInputNumber; ++channel)
        EXPECT_EQ(mBlock.mAuxInputs[channel],
                  call.mInputs.Channel(auxBus, static_cast<std::size_t>(channel)).data());
    // A count of zero goes with a null array, so no pointer to an unbound bus is left in the
    // block.
    if (mBlock.mInputNumber == 0)
    {
        EXPECT_EQ(mBlock.mInputs, nullptr);
    }
    if (mBlock.mAuxInputNumber == 0)
    {
        EXPECT_EQ(mBlock.mAuxInputs, nullptr);
    }
    if (std::string(c.mLogged).empty())
    {
        // This one fragment covers both the plain and the aux wording of the message.
        EXPECT_FALSE(LoggedContaining("not supported"));
        EXPECT_FALSE(LoggedContaining("no output bus"));
    }
    else
    {
        EXPECT_TRUE(LoggedContaining(c.mLogged));
    }
}

// Wider buses are cut to two channels and logged with the host's real count: 6, 4 and 3 all become
// 2. In NoOutputBus the stereo input is not announced either, although the host offers it and the
// processor takes it.
INSTANTIATE_TEST_SUITE_P(
    Buses, BlockSetUpBusesTest,
    ::testing::Values(SBusCase{"StereoInAndOut", {2}, {2}, 2, 0, 2, 2, 0, ""},
                      SBusCase{"MonoInWithSideChain", {2}, {1, 2}, 2, 2, 2, 1, 2, ""},
                      SBusCase{"MonoOut", {1}, {}, 0, 0, 1, 0, 0, ""},
                      SBusCase{"AuxOnlyTakesTheFirstBus", {2}, {2}, 0, 2, 2, 0, 2, ""},
                      SBusCase{"SixChannelOutput", {6}, {}, 0, 0, 2, 0, 0, "nb of channels not supported: 6"},
                      SBusCase{"FourChannelInput", {2}, {4}, 2, 0, 2, 2, 0, "nb of channels not supported: 4"},
                      SBusCase{"ThreeChannelSideChain", {2}, {2, 3}, 2, 2, 2, 2, 2,
                               "nb of aux channels not supported: 3"},
                      SBusCase{"NoOutputBus", {}, {2}, 2, 0, 0, 0, 0, "no output bus ..."},
                      SBusCase{"OutputBusWithoutChannels", {0}, {}, 0, 0, 0, 0, 0,
                               "nb of channels not supported: 0"}),
    [](const ::testing::TestParamInfo<SBusCase>& info) { return std::string(info.param.mCase); });

TEST_F(BlockSetUpSlotTest, AnInputWithoutItsFirstBufferIsNoInput)
{
    Vst3Fake::ProcessCall call(kBlockSize, {2}, {2});
    // Only the first channel loses its buffer. The second keeps its own, yet the whole input has
    // to count as absent: the announced number goes from 2 to 0, not to 1.
    call.mData.inputs[0].channelBuffers32[0] = nullptr;
    mBlock.mInputNumber = 2;

    Run(call);

    EXPECT_EQ(mBlock.mInputNumber, 0);
    EXPECT_EQ(mBlock.mInputs, nullptr);
    EXPECT_EQ(mBlock.mOutputNumber, 2);
}

TEST_F(BlockSetUpSlotTest, TheSlotsFeedbackStreamsAreHandedToItsProcessor)
{
    Vst3Fake::ProcessCall call(kBlockSize);

    Run(call, 0);
    EXPECT_EQ(mBlock.mFeedbackNumber, kFeedbackStreams);
    EXPECT_EQ(mBlock.mFeedbackStreams, mSlots.mHandlers[0]->GetFeedbackBuffers());

    // Slot 1 has no streams to hand over, so the block that was just bound to those of slot 0 has
    // to announce 0.
    Run(call, 1);
    EXPECT_EQ(mBlock.mFeedbackNumber, 0u);

    // Slot 3 has storage but no handler.
    Run(call, 3);
    EXPECT_EQ(mBlock.mFeedbackNumber, 0u);
    EXPECT_TRUE(LoggedContaining("invalid processor slot id"));
}

TEST_F(BlockSetUpSlotTest, ASlotBeyondTheStorageLeavesTheBlockAlone)
{
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mEvents.mEvents.push_back(Vst3Fake::EventList::NoteOn(0, 60, 1.0f));

    Run(call, 4);

    // The call carries one note, so a block that was filled would announce 1 MIDI packet and
    // kBlockSize samples. Counts still at 77 and a sample number of 0 show that the refusal comes
    // before the first write.
    EXPECT_EQ(mBlock.mParamPacketNumber, 77u);
    EXPECT_EQ(mBlock.mMidiPacketNumber, 77u);
    EXPECT_EQ(mBlock.mSampleNumber, 0);
    EXPECT_TRUE(LoggedContaining("This function be called from the audio thread, OR the audio thread ID is wrong"));
}

TEST_F(BlockSetUpSlotTest, BeforeSetUpTheQueuedInputAndTheNotesStillArrive)
{
    // A manager of its own, on which this test makes no set-up call; the block and the slots are
    // still the fixture's.
    ProcessDataManager manager;
    Processor::ParameterPacket queued{3, 0, 0.25f};
    ASSERT_TRUE(manager.GetSlotQueues().mParamInputQueue[0].push(queued));
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mParams.Add(HostId(0, 1), {{0, 0.5}});
    call.mEvents.mEvents.push_back(Vst3Fake::EventList::NoteOn(0, 60, 1.0f));

    manager.SetUpKelvoraProcessData(call.mData, mBlock, 0, mSlots);

    EXPECT_TRUE(LoggedContaining("you need to call setup first"));
    // The host's point for parameter 1 is missing here: without set-up its automation is dropped,
    // while the value queued beforehand and the host's note get through.
    EXPECT_EQ(BlockParams(), std::vector<Processor::ParameterPacket>({queued}));
    ASSERT_EQ(mBlock.mMidiPacketNumber, 1u);
    EXPECT_EQ(mBlock.mMidiPackets[0].mData1, 60);
}
} // namespace
