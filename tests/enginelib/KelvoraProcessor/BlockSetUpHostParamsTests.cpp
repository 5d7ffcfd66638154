// The host's automation turned into the block's parameter packets: routing to the slot that
// runs the parameter's processor, note and sound pulses, MIDI-learnt controllers and linked
// parameters that follow one block later.

#include "BlockSetUpTestSupport.h"

namespace
{
using namespace BlockSetUpSupport;
using Packets = std::vector<Processor::ParameterPacket>;

// Start of the ids that stand for MIDI controllers. The controller test adds 130 per channel and
// then the controller's number.
constexpr uint32_t kFirstCcHelper = 1000;

class BlockSetUpHostParamsTest : public BlockSetUpTest
{
};

TEST_F(BlockSetUpHostParamsTest, EveryPointOfANoteOrSoundResetIsAPulseAtItsOffset)
{
    for (const char* name : {"VST3_CtrlAllNotesOff", "VST3_CtrlAllSoundsOff"})
    {
        SCOPED_TRACE(name);
        // Both rounds declare the same host id, so the descriptor of the first name has to go
        // before the second is declared.
        mController.mDescriptors.clear();
        Declare(HostId(0, 5), name, 3);
        InitCaches(0, 10);
        Vst3Fake::ProcessCall call(kBlockSize);
        // The value 0.3 must not show up in the result: a point of such a parameter counts as a
        // trigger, whatever its value.
        call.mParams.Add(HostId(0, 5), {{12, 0.3}});

        Run(call);

        // A packet reads as processor index, sample offset, value. One point gives two packets at
        // offset 12, first 1 and then 0, and the cached value ends at the released state.
        EXPECT_EQ(BlockParams(), Packets({{3, 12, 1.0f}, {3, 12, 0.0f}}));
        EXPECT_FLOAT_EQ(Cached(0, 5), 0.0f);
    }
}

TEST_F(BlockSetUpHostParamsTest, PointsBecomePacketsInOrderAndTheCacheFollows)
{
    Declare(HostId(0, 2), "Cutoff", 6);
    InitCaches(0, 10);
    Vst3Fake::ProcessCall call(kBlockSize);
    Vst3Fake::ParamValueQueue& queue = call.mParams.Add(HostId(0, 2), {{0, 0.1}, {8, 0.2}, {16, 0.3}});
    // An index: the point at offset 8 cannot be read. The points before and after it still have to
    // arrive, and the cache takes the last one.
    queue.mFailingPoint = 1;
    call.mParams.Add(HostId(0, 3), {}); // no points: nothing, not even a complaint

    Run(call);

    EXPECT_EQ(BlockParams(), Packets({{6, 0, 0.1f}, {6, 16, 0.3f}}));
    EXPECT_FLOAT_EQ(Cached(0, 2), 0.3f);
    EXPECT_EQ(CountLogged("error when reading event"), 1);
    EXPECT_FALSE(LoggedContaining("error paramid unknown"));
}

// Several automated parameters of several points each, a list parameter (its items scaled to
// the processor's values) between them: each queue's points in order, at their offsets, the
// plain ones as the host sent them.
TEST_F(BlockSetUpHostParamsTest, SeveralAutomatedParametersKeepTheirPointsOffsetsAndScaling)
{
    ItemList items;
    items.mTexts = {"a", "b", "c"};
    // The processor's value for each item, in the order of the texts. It differs from the item
    // order on purpose of the check: 0.5 picks item 1, whose value 2 is sent as 2/2 = 1.0, and 0.9
    // picks item 2, whose value 1 is sent as 0.5.
    items.mProcessorValues = {0, 2, 1};
    Declare(HostId(0, 2), "Cutoff", 6);
    ParamDescriptor& list = Declare(HostId(0, 3), "Mode", 4);
    list.mHasItems = true;
    // The descriptor keeps a pointer to the local list, so the list has to live until the run is
    // over.
    list.mItemList = &items;
    Declare(HostId(0, 4), "Drive", 1);
    InitCaches(0, 10);
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mParams.Add(HostId(0, 2), {{0, 0.1}, {100, 0.4}, {511, 0.7}});
    call.mParams.Add(HostId(0, 3), {{0, 0.1}, {200, 0.5}, {300, 0.9}});
    call.mParams.Add(HostId(0, 4), {{5, 0.25}, {6, 0.75}});

    Run(call);

    // Packets are grouped by parameter, in the order in which the host's queues were added, and
    // not sorted by offset over the whole block: offset 0 of the list follows offset 511 of the
    // first parameter.
    EXPECT_EQ(BlockParams(), Packets({{6, 0, 0.1f},
                                      {6, 100, 0.4f},
                                      {6, 511, 0.7f},
                                      {4, 0, 0.0f},
                                      {4, 200, 1.0f},
                                      {4, 300, 0.5f},
                                      {1, 5, 0.25f},
                                      {1, 6, 0.75f}}));
    EXPECT_FLOAT_EQ(Cached(0, 2), 0.7f);
    // The cache holds the host's value 0.9, not the 0.5 that was sent to the processor.
    EXPECT_FLOAT_EQ(Cached(0, 3), 0.9f);
    EXPECT_FLOAT_EQ(Cached(0, 4), 0.75f);
    EXPECT_FALSE(LoggedContaining("Failed to CreateParameterPacket"));
}

// A parameter that stays away from the processor only keeps its values for the block: the last
// point's value is its block value, a point that cannot be read is logged and skipped. On the
// main slot and on a part (where the queue's last point is not read for publishing first).
TEST_F(BlockSetUpHostParamsTest, AParameterKeptAwayFromTheProcessorKeepsItsLastValue)
{
    for (const uint32_t slot : {0u, 1u})
    {
        SCOPED_TRACE("slot " + std::to_string(slot));
        mController.mDescriptors.clear();
        ParamDescriptor& shown = Declare(HostId(slot, 2), "Shown", -1);
        shown.mTransmittedToProcessor = false;
        shown.mProcessorId = 1;
        InitCaches(slot, 10);
        // The index of the point that fails: -1 for none, 2 for the last one, where the value has
        // to come from the point before it, 0.2.
        for (const int failing : {-1, 2})
        {
            ResetBlock();
            Vst3Fake::ProcessCall call(kBlockSize);
            Vst3Fake::ParamValueQueue& queue = call.mParams.Add(HostId(slot, 2), {{0, 0.1}, {8, 0.2}, {16, 0.4}});
            queue.mFailingPoint = failing;
            // The log keeps growing over the rounds, so only the difference to this count belongs
            // to the run below.
            const int before = CountLogged("error when reading event");

            Run(call, slot);

            EXPECT_TRUE(BlockParams().empty());
            EXPECT_FLOAT_EQ(Cached(slot, 2), failing == 2 ? 0.2f : 0.4f);
            EXPECT_EQ(CountLogged("error when reading event") - before, failing == -1 ? 0 : 1);
        }
    }
}

// The block's walk may take a slot's host descriptors as one array from the controller: the
// packets, block values and log lines are those of the id-by-id look-up, for plain, scaled,
// kept-away, unknown and other-processor parameters of one and of several points.
TEST_F(BlockSetUpHostParamsTest, TheSlotsDescriptorArrayRoutesAsTheIdByIdLookUp)
{
    ItemList items;
    items.mTexts = {"a", "b", "c"};
    items.mProcessorValues = {0, 2, 1};
    Declare(HostId(0, 1), "Drive", 1);
    ParamDescriptor& list = Declare(HostId(0, 3), "Mode", 4);
    list.mHasItems = true;
    list.mItemList = &items;
    ParamDescriptor& shown = Declare(HostId(0, 4), "Shown", -1);
    shown.mTransmittedToProcessor = false;
    shown.mProcessorId = 1;
    Declare(HostId(0, 6), "Cutoff", 6);
    ParamDescriptor& other = Declare(HostId(0, 7), "Elsewhere", 2);
    // A processor other than that of the slot under test: its parameter must give no packet and no
    // complaint about an unknown id.
    other.mProcessorId = 9;
    InitCaches(0, 10);
    // What one run leaves behind, gathered so that the two ways of look-up can be compared as a
    // whole.
    struct SOutcome
    {
        Packets mPackets;
        std::vector<float> mCached;
        int mUnknown = 0;
        int mScaleRefusals = 0;
    };
    // Plays the same host call with the descriptor arrays offered or not. The block is reset first
    // and the log counts are taken as differences, so that the second run is not mixed up with the
    // first.
    auto play = [this](bool arrays) {
        mController.mOfferDescriptorArrays = arrays;
        ResetBlock();
        const int unknownBefore = CountLogged("error paramid unknown");
        const int refusedBefore = CountLogged("Failed to CreateParameterPacket");
        Vst3Fake::ProcessCall call(kBlockSize);
        call.mParams.Add(HostId(0, 6), {{0, 0.1}, {100, 0.4}, {511, 0.7}});
        call.mParams.Add(HostId(0, 1), {{7, 0.25}});
        call.mParams.Add(HostId(0, 3), {{0, 0.1}, {300, 0.9}});
        call.mParams.Add(HostId(0, 4), {{0, 0.2}, {16, 0.6}});
        call.mParams.Add(HostId(0, 5), {{0, 0.5}}); // declared nowhere
        call.mParams.Add(HostId(0, 7), {{0, 0.3}});
        Run(call);
        SOutcome outcome{BlockParams(), {}, CountLogged("error paramid unknown") - unknownBefore,
                         CountLogged("Failed to CreateParameterPacket") - refusedBefore};
        // Index 5 is left out because it is declared nowhere. The position in this list is the
        // position in mCached, so mCached[2] is index 4, the parameter that is kept away from the
        // processor.
        for (const uint32_t index : {1u, 3u, 4u, 6u, 7u})
            outcome.mCached.push_back(Cached(0, index));
        return outcome;
    };

    const SOutcome byId = play(false);
    const SOutcome byArray = play(true);

    // The result of the look-up by id is checked against fixed packets first. Comparing only the
    // two runs would also pass if both were wrong in the same way.
    EXPECT_EQ(byId.mPackets,
              Packets({{6, 0, 0.1f}, {6, 100, 0.4f}, {6, 511, 0.7f}, {1, 7, 0.25f}, {4, 0, 0.0f}, {4, 300, 0.5f}}));
    EXPECT_EQ(byArray.mPackets, byId.mPackets);
    EXPECT_EQ(byArray.mCached, byId.mCached);
    EXPECT_FLOAT_EQ(byId.mCached[2], 0.6f);
    EXPECT_EQ(byId.mUnknown, 1);
    EXPECT_EQ(byArray.mUnknown, 1);
    EXPECT_EQ(byArray.mScaleRefusals, byId.mScaleRefusals);
}

// One parameter, one block and the outcome. mSlot and mParamSlot are separate because the host
// hands the same automation to the set-up of a block whose slot need not be the parameter's.
struct SRouteCase
{
    const char* mCase;
    uint32_t mSlot;           // the slot whose block is built
    uint32_t mParamSlot;      // the slot the parameter belongs to
    int32_t mProcessorId;     // of the descriptor
    int32_t mProcessorIndex;  // of the descriptor
    bool mTransmitted;
    bool mDeclared;
    Packets mExpected;
    const char* mLogged; // "" for nothing
};

class BlockSetUpRouteTest : public BlockSetUpTest, public ::testing::WithParamInterface<SRouteCase>
{
};

TEST_P(BlockSetUpRouteTest, OnlyTheSlotOfTheParametersProcessorSendsIt)
{
    const SRouteCase& c = GetParam();
    const uint32_t id = HostId(c.mParamSlot, 4);
    // Without a declaration the host still sends the id, which is the unknown parameter case.
    if (c.mDeclared)
    {
        ParamDescriptor& descriptor = mController.Declare(id, "Drive", c.mProcessorIndex);
        descriptor.mProcessorId = c.mProcessorId;
        descriptor.mTransmittedToProcessor = c.mTransmitted;
    }
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mParams.Add(id, {{5, 0.75}});

    Run(call, c.mSlot);

    EXPECT_EQ(BlockParams(), c.mExpected);
    if (std::string(c.mLogged).empty())
    {
        // Stricter than looking for one text: a row without a message allows no error at all.
        EXPECT_EQ(ErrorsLogged(), 0);
    }
    else
    {
        EXPECT_TRUE(LoggedContaining(c.mLogged));
    }
}

// The first two rows use the same parameter of processor 1. Building slot 1's block gives the
// packet {2, 5, 0.75}; building slot 0's gives nothing, and that is no error. A processor index of
// -1 is an error only for a parameter that is meant to be transmitted.
INSTANTIATE_TEST_SUITE_P(
    Routes, BlockSetUpRouteTest,
    ::testing::Values(
        SRouteCase{"OwnProcessor", 1, 1, 1, 2, true, true, {{2, 5, 0.75f}}, ""},
        SRouteCase{"OtherProcessor", 0, 1, 1, 2, true, true, {}, ""},
        SRouteCase{"NotConnected", 1, 1, 1, -1, true, true, {},
                   "can't forward parameter Drive as it was not connected to a processor param"},
        SRouteCase{"Unknown", 0, 0, 0, 2, true, false, {}, "error paramid unknown"},
        // Not transmitted and without an inverse partner: handled, nothing to send.
        SRouteCase{"NotTransmittedOnTheMainSlot", 0, 0, -1, 2, false, true, {}, ""},
        SRouteCase{"NotTransmittedWithoutProcessorOnAPart", 1, 1, -1, 2, false, true, {}, ""}),
    [](const ::testing::TestParamInfo<SRouteCase>& info) { return std::string(info.param.mCase); });

TEST_F(BlockSetUpHostParamsTest, AParameterUnknownToTheProcessorReachesItThroughItsInversePartner)
{
    ParamDescriptor& shown = Declare(HostId(0, 1), "Dry", -1);
    shown.mTransmittedToProcessor = false;
    // The link is what gets the value through: the first parameter has no processor index, so its
    // partner is sent with 1 - 0.25 = 0.75 at the same offset 3. Both cached values have to
    // follow, or the pair would no longer add up to 1.
    shown.mReversedLinkParamId = HostId(0, 2);
    Declare(HostId(0, 2), "Wet", 5);
    InitCaches(0, 4);
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mParams.Add(HostId(0, 1), {{3, 0.25}});

    Run(call);

    EXPECT_EQ(BlockParams(), Packets({{5, 3, 0.75f}}));
    EXPECT_FLOAT_EQ(Cached(0, 1), 0.25f);
    EXPECT_FLOAT_EQ(Cached(0, 2), 0.75f);
}

TEST_F(BlockSetUpHostParamsTest, TwoPartnersUnknownToTheProcessorSendNothingAndEnd)
{
    ParamDescriptor& first = Declare(HostId(0, 1), "A", -1);
    first.mTransmittedToProcessor = false;
    first.mReversedLinkParamId = HostId(0, 2);
    ParamDescriptor& second = Declare(HostId(0, 2), "B", -1);
    second.mTransmittedToProcessor = false;
    // Closes the circle: each parameter names the other as its partner and neither can be sent.
    // Following partners without a limit would never return, so reaching the check below is part
    // of the test.
    second.mReversedLinkParamId = HostId(0, 1);
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mParams.Add(HostId(0, 1), {{0, 0.5}});

    Run(call);

    EXPECT_TRUE(BlockParams().empty());
}

TEST_F(BlockSetUpHostParamsTest, AFullBlockRefusesFurtherValuesWithALogLine)
{
    Declare(HostId(0, 2), "Cutoff", 6);
    // Fills the block before the host's turn: queued values are taken first, so the host's single
    // point finds no room. The queue itself has to accept that many, hence the assertion on each
    // push.
    for (std::size_t n = 0; n < kParamPacketCapacity; ++n)
        ASSERT_TRUE(mManager.GetSlotQueues().mParamInputQueue[0].push(Processor::ParameterPacket{1, 0, 0.0f}));
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mParams.Add(HostId(0, 2), {{0, 0.5}});

    Run(call);

    // The count stops at the capacity; one more would announce a packet beyond the block's array.
    EXPECT_EQ(mBlock.mParamPacketNumber, kParamPacketCapacity);
    EXPECT_TRUE(LoggedContaining("too many param messages in input, overflow, param Cutoff ignored"));
}

TEST_F(BlockSetUpHostParamsTest, AValueTheHandlerCannotScaleIsLoggedAndNotSent)
{
    Declare(HostId(0, 2), "Ghost", 42); // the processor has parameters 0..7 only
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mParams.Add(HostId(0, 2), {{0, 0.5}});

    Run(call);

    EXPECT_TRUE(BlockParams().empty());
    EXPECT_TRUE(LoggedContaining("Failed to CreateParameterPacket for param : Ghost"));
}

// MIDI-learnt controllers: CC 7 on channel 2 is assigned to "Volume" (host index 3).
struct SCcCase
{
    const char* mCase;
    SMidiLearnAssignment mAssignment;
    float mCached;
    double mValue;
    bool mRefuseTakeover;
    bool mSent;
    float mExpected;
};

class BlockSetUpCcTest : public BlockSetUpTest, public ::testing::WithParamInterface<SCcCase>
{
};

TEST_P(BlockSetUpCcTest, AControllerMovesItsAssignedParameter)
{
    const SCcCase& c = GetParam();
    mController.mFirstCcHelper = kFirstCcHelper;
    mController.mHasMidiLearn = true;
    mController.mMidiLearn.mRefuseTakeover = c.mRefuseTakeover;
    // The key is the controller's number first, then the channel.
    mController.mMidiLearn.mAssignments[{7, 2}] = c.mAssignment;
    Declare(HostId(0, 3), "Volume", 4);
    // Set before the caches are initialised, because the relative rows start from this value.
    mController.SetFloat(HostId(0, 3), c.mCached);
    InitCaches(0, 10);
    Vst3Fake::ProcessCall call(kBlockSize);
    // 1000 + 2 * 130 + 7 = 1267 is the id for controller 7 on channel 2. The host automates this
    // id and not that of "Volume".
    call.mParams.Add(kFirstCcHelper + 2 * 130 + 7, {{9, c.mValue}});

    Run(call);

    const Packets packets = BlockParams();
    if (!c.mSent)
    {
        EXPECT_TRUE(packets.empty());
        return;
    }
    ASSERT_EQ(packets.size(), 1u);
    // The packet carries the index of the assigned parameter and keeps the offset of the
    // controller's point.
    EXPECT_EQ(packets[0].mIndex, 4);
    EXPECT_EQ(packets[0].mSampleOffset, 9);
    EXPECT_NEAR(packets[0].mValue, c.mExpected, 1e-6);
}

// Builds an assignment to "Volume", the parameter the test declares. By default it is absolute and
// without takeover.
SMidiLearnAssignment Assigned(float low, float high, bool relative = false, int32_t takeover = 0)
{
    return SMidiLearnAssignment{static_cast<int32_t>(HostId(0, 3)), low, high, relative, takeover};
}

// Absolute rows map the position onto the range: 0.2 + 0.5 * 0.4 = 0.4, and with the ends swapped
// 1 - 0.25 = 0.75. Relative rows move the cached value instead: 64/127 is the rest position and
// still sends the unchanged 0.3, while the full moves from 0.7 and 0.3 stop at the range's ends
// 0.8 and 0.1. A refused takeover and a missing assignment send nothing.
INSTANTIATE_TEST_SUITE_P(
    Controllers, BlockSetUpCcTest,
    ::testing::Values(SCcCase{"FullRange", Assigned(0.0f, 1.0f), 0.1f, 0.5, false, true, 0.5f},
                      SCcCase{"RangeLowHigh", Assigned(0.2f, 0.6f), 0.1f, 0.5, false, true, 0.4f},
                      SCcCase{"InvertedRange", Assigned(1.0f, 0.0f), 0.1f, 0.25, false, true, 0.75f},
                      SCcCase{"RelativeAtRestLeavesTheValue", Assigned(0.0f, 1.0f, true), 0.3f, 64.0 / 127.0,
                              false, true, 0.3f},
                      SCcCase{"RelativeUpIsLimitedToHigh", Assigned(0.0f, 0.8f, true), 0.7f, 1.0, false, true,
                              0.8f},
                      SCcCase{"RelativeDownIsLimitedToLow", Assigned(0.1f, 1.0f, true), 0.3f, 0.0, false, true,
                              0.1f},
                      SCcCase{"TakeoverHoldsTheValueBack", Assigned(0.0f, 1.0f, false, 1), 0.1f, 0.9, true,
                              false, 0.0f},
                      SCcCase{"Unassigned", SMidiLearnAssignment{}, 0.1f, 0.5, false, false, 0.0f}),
    [](const ::testing::TestParamInfo<SCcCase>& info) { return std::string(info.param.mCase); });

TEST_F(BlockSetUpHostParamsTest, LinkedParametersFollowInTheNextBlock)
{
    Declare(HostId(0, 1), "Osc1 Level", 1);
    Declare(HostId(0, 2), "Osc2 Level", 2);
    // The link is declared in one direction only, from the first parameter to the second.
    mController.mLinks[HostId(0, 1)] = {static_cast<int32_t>(HostId(0, 2))};
    InitCaches(0, 4);
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mParams.Add(HostId(0, 1), {{4, 0.6}, {20, 0.7}});

    Run(call);
    EXPECT_EQ(BlockParams(), Packets({{1, 4, 0.6f}, {1, 20, 0.7f}}));

    // A call without automation: what arrives now can only come from the block before. The linked
    // parameter gets both points with its own index 2 and their old offsets 4 and 20, and its
    // cached value changes as well.
    Vst3Fake::ProcessCall next(kBlockSize);
    Run(next);
    EXPECT_EQ(BlockParams(), Packets({{2, 4, 0.6f}, {2, 20, 0.7f}}));
    EXPECT_FLOAT_EQ(Cached(0, 2), 0.7f);
}

TEST_F(BlockSetUpHostParamsTest, LinkedParametersStayWhileAMappingIsBeingAssigned)
{
    Declare(HostId(0, 1), "Osc1 Level", 1);
    Declare(HostId(0, 2), "Osc2 Level", 2);
    mController.mLinks[HostId(0, 1)] = {static_cast<int32_t>(HostId(0, 2))};
    mController.mHasMapping = true;
    // One mapping in assign mode is enough to hold back the links, though the parameter that moved
    // is still sent.
    mController.mMapping.mAssignMode[2] = true;
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mParams.Add(HostId(0, 1), {{4, 0.6}});

    Run(call);

    EXPECT_EQ(BlockParams(), Packets({{1, 4, 0.6f}}));
    // Checks that the linked value was not stored at all; otherwise it would arrive in a later
    // block.
    EXPECT_TRUE(TakeDelayed(0).empty());
}

TEST_F(BlockSetUpHostParamsTest, ALinkedParameterOfAPartWaitsInThatPartsRing)
{
    Declare(HostId(0, 1), "Main Level", 1);
    Declare(HostId(1, 2), "Part Level", 2);
    // The link crosses slots: the source belongs to slot 0, the target to slot 1.
    mController.mLinks[HostId(0, 1)] = {static_cast<int32_t>(HostId(1, 2))};
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mParams.Add(HostId(0, 1), {{4, 0.6}});

    Run(call);

    EXPECT_TRUE(TakeDelayed(0).empty());
    // The stored packet is already in the target's terms, index 2 with the source's offset and
    // value, and waits for the set-up of slot 1's block. In slot 0's ring it would go to the wrong
    // processor.
    EXPECT_EQ(TakeDelayed(1), Packets({{2, 4, 0.6f}}));
}
} // namespace
