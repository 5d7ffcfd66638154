// Macro parameters expanded through the mapping manager: every target of the slot receives
// every point, target by target; nothing of an earlier block is ever handed over again.

#include "BlockSetUpTestSupport.h"

namespace
{
using namespace BlockSetUpSupport;
using Packets = std::vector<Processor::ParameterPacket>;

// kFirstCcHelper + 1 is the host id that finds the learnt assignment stored under key {1, 0}.
constexpr uint32_t kFirstCcHelper = 1000;
const uint32_t kMacro = HostId(0, 1);

// The macro itself is processor parameter 0 of slot 0, so in the expected packets index 0 is its
// own value and the other indices are its targets.
class BlockSetUpMacroTest : public BlockSetUpTest
{
protected:
    void SetUp() override
    {
        BlockSetUpTest::SetUp();
        mController.mHasMapping = true;
        ParamDescriptor& macro = Declare(kMacro, "Macro 1", 0);
        // Both flags are needed for a point that comes straight from the host to expand; the
        // parameterised test below switches them one at a time.
        macro.mMappable = true;
        macro.mMapAssignable = true;
    }

    // Targets are expanded in the order they are added here, and the factor scales the macro's
    // value: 0.25 at factor 0.5 arrives as 0.125.
    void AddTarget(uint32_t id, float factor)
    {
        mController.mMapping.mTargets[kMacro].push_back({static_cast<int32_t>(id), factor});
    }

    // Each point is a pair of sample offset and normalised value. All points go into one queue of
    // one call, run on slot 0.
    void RunMacro(std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points,
                  uint32_t hostId = kMacro)
    {
        Vst3Fake::ProcessCall call(kBlockSize);
        call.mParams.Add(hostId, std::move(points));
        Run(call);
    }
};

TEST_F(BlockSetUpMacroTest, EveryTargetOfTheSlotReceivesEveryPoint)
{
    Declare(HostId(0, 2), "Cutoff", 1);
    Declare(HostId(0, 3), "Resonance", 2);
    // Known to the processor only through its inverse partner.
    ParamDescriptor& dry = Declare(HostId(0, 4), "Dry", -1);
    // Dry is not sent itself, so its points must leave under Wet's index 3 with the value
    // inverted: 0.25 becomes 0.75 and 0.75 becomes 0.25. Wet's cache therefore ends at 0.25.
    dry.mTransmittedToProcessor = false;
    dry.mReversedLinkParamId = HostId(0, 5);
    Declare(HostId(0, 5), "Wet", 3);
    // A part's target follows in the part's cache but is sent by the part's own block.
    ParamDescriptor& partTarget = Declare(HostId(1, 2), "Part Cutoff", 1);
    partTarget.mMappable = true;
    partTarget.mNbMapping = 2;
    AddTarget(HostId(0, 2), 1.0f);
    AddTarget(HostId(0, 3), 0.5f);
    AddTarget(HostId(0, 4), 1.0f);
    AddTarget(HostId(1, 2), 1.0f);
    // Ten parameters cover every index read back below; the caches have to exist before the run
    // that updates them.
    InitCaches(0, 10);
    InitCaches(1, 10);

    RunMacro({{0, 0.25}, {10, 0.75}});

    EXPECT_EQ(BlockParams(), Packets({{0, 0, 0.25f},
                                      {0, 10, 0.75f},
                                      {1, 0, 0.25f},
                                      {1, 10, 0.75f},
                                      {2, 0, 0.125f},
                                      {2, 10, 0.375f},
                                      {3, 0, 0.75f},
                                      {3, 10, 0.25f}}));
    EXPECT_FLOAT_EQ(Cached(0, 2), 0.75f);
    EXPECT_FLOAT_EQ(Cached(0, 3), 0.375f);
    EXPECT_FLOAT_EQ(Cached(0, 5), 0.25f);
    EXPECT_FLOAT_EQ(Cached(1, 2), 0.25f);
}

// A packet that can't be made must not be counted either, or the block would show whatever the
// array held at that place.
TEST_F(BlockSetUpMacroTest, ATargetThatCannotBeSentLeavesNoStalePacketBehind)
{
    Declare(HostId(0, 2), "Cutoff", 1);
    Declare(HostId(0, 6), "Lost", 42); // the processor has no parameter 42
    // Lost is added before Cutoff, so a place wrongly kept for it would lie between the macro's
    // packets and Cutoff's, where the comparison sees it.
    AddTarget(HostId(0, 6), 1.0f);
    AddTarget(HostId(0, 2), 1.0f);
    // What an earlier block left in the slot's packet array.
    mManager.GetSlotQueues().mParamPackets[0].fill(Processor::ParameterPacket{7, 99, 0.9f});

    RunMacro({{0, 0.25}, {10, 0.75}});

    EXPECT_EQ(BlockParams(), Packets({{0, 0, 0.25f}, {0, 10, 0.75f}, {1, 0, 0.25f}, {1, 10, 0.75f}}));
    // One message for each of the two points that could not be turned into a packet.
    EXPECT_EQ(CountLogged("Failed to CreateParameterPacket for param : Lost"), 2);
}

// Points of the macro itself are taken one by one while there is room, but its expansion goes in
// completely or not at all.
TEST_F(BlockSetUpMacroTest, AnExpansionThatDoesNotFitIsDroppedWhole)
{
    Declare(HostId(0, 2), "Cutoff", 1);
    AddTarget(HostId(0, 2), 1.0f);
    // Capacity minus one queued values leave a single free place. The macro's point at offset 0
    // takes it, the point at offset 10 overflows, and nothing is left for Cutoff's two packets.
    for (std::size_t n = 0; n + 1 < kParamPacketCapacity; ++n)
        ASSERT_TRUE(mManager.GetSlotQueues().mParamInputQueue[0].push(Processor::ParameterPacket{5, 0, 0.0f}));

    RunMacro({{0, 0.25}, {10, 0.75}});

    EXPECT_EQ(mBlock.mParamPacketNumber, kParamPacketCapacity);
    EXPECT_EQ(mBlock.mParamPackets[kParamPacketCapacity - 1], (Processor::ParameterPacket{0, 0, 0.25f}));
    EXPECT_TRUE(LoggedContaining("too many param messages in input, overflow, param Macro 1 ignored"));
    EXPECT_TRUE(LoggedContaining("too many param messages in input, overflow, mappable param Macro 1 ignored"));
}

// One row: the two descriptor flags, the road the point takes, and whether the target is expected
// to receive it.
struct SExpansionCase
{
    const char* mCase;
    bool mMappable;
    bool mMapAssignable;
    bool mThroughController;
    bool mExpanded;
};

class BlockSetUpExpansionTest : public BlockSetUpMacroTest, public ::testing::WithParamInterface<SExpansionCase>
{
};

TEST_P(BlockSetUpExpansionTest, OnlyAssignableMacrosOrLearntControllersExpand)
{
    const SExpansionCase& c = GetParam();
    ParamDescriptor& macro = mController.mDescriptors[kMacro];
    macro.mMappable = c.mMappable;
    macro.mMapAssignable = c.mMapAssignable;
    Declare(HostId(0, 2), "Cutoff", 1);
    AddTarget(HostId(0, 2), 1.0f);
    mController.mFirstCcHelper = kFirstCcHelper;
    mController.mHasMidiLearn = true;
    // The assignment is present in every row, so only the id passed to RunMacro decides whether
    // the point comes through the controller.
    mController.mMidiLearn.mAssignments[{1, 0}] =
        SMidiLearnAssignment{static_cast<int32_t>(kMacro), 0.0f, 1.0f, false, 0};

    RunMacro({{0, 0.5}}, c.mThroughController ? kFirstCcHelper + 1 : kMacro);

    // The macro's own packet is expected in each row, also when the point arrives under the
    // controller's id; only the target's packet depends on the expansion.
    const Packets expanded = {{0, 0, 0.5f}, {1, 0, 0.5f}};
    const Packets alone = {{0, 0, 0.5f}};
    EXPECT_EQ(BlockParams(), c.mExpanded ? expanded : alone);
}

INSTANTIATE_TEST_SUITE_P(Macros, BlockSetUpExpansionTest,
                         ::testing::Values(SExpansionCase{"AssignableFromTheHost", true, true, false, true},
                                           SExpansionCase{"NotAssignableFromTheHost", true, false, false, false},
                                           SExpansionCase{"NotAssignableThroughAController", true, false, true,
                                                          true},
                                           SExpansionCase{"NotMappable", false, true, false, false}),
                         [](const ::testing::TestParamInfo<SExpansionCase>& info) {
                             // GoogleTest appends this to the test name, so each mCase must be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param.mCase);
                         });

// The knob has no target, only a counterpart at index 7, so the counterpart's value can be seen in
// the cache alone. 0.625 is exact in binary, which keeps the comparison free of rounding.
TEST_F(BlockSetUpMacroTest, ASingleMappingParameterKeepsItsCounterpartsCacheInStep)
{
    ParamDescriptor& knob = Declare(HostId(0, 2), "Knob", 1);
    knob.mMappable = true;
    knob.mNbMapping = 1;
    mController.mMapping.mCounterparts[HostId(0, 2)] = {HostId(0, 7)};
    InitCaches(0, 10);

    RunMacro({{0, 0.625}}, HostId(0, 2));

    EXPECT_FLOAT_EQ(Cached(0, 2), 0.625f);
    EXPECT_FLOAT_EQ(Cached(0, 7), 0.625f);
}
} // namespace
