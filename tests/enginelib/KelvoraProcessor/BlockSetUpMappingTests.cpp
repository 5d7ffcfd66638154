// The block set-up over the real mapping manager's processing path: the host's points of a
// macro, or of a hardware control chained on it, become every target's packets at the
// points' offsets with the totals the mappings give, in the block they arrive in.

#include "BlockSetUpTestSupport.h"

#include "../../wrapperlib/Macros/MappingModelSupport.h"

#include "wrapperlib/src/Macros/MappingProcessPath.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "basictools/Resources.h"

#include <cmath>

namespace
{
using namespace BlockSetUpSupport;
using Packets = std::vector<Processor::ParameterPacket>;

// Slot 0, in id order: Macro1 (two mappings, amount and a three-point envelope each),
// Cutoff, Reso, a hardware control Hw1 and Drive, which nothing maps; the process-data side
// knows each by processor index.
class BlockSetUpMappingTest : public BlockSetUpTest
{
protected:
    void SetUp() override
    {
        BlockSetUpTest::SetUp();
        MappingTest::Instrument main(0);
        main.Host(MappingTest::Mappable("Macro1", "Macro1_Mapped1", 2))
            .Host(MappingTest::Plain("Cutoff"))
            .Host(MappingTest::Plain("Reso"))
            .Host(MappingTest::Mappable("Hw1", "Hw1_Mapped1"))
            .Host(MappingTest::Plain("Drive"));
        main.Internal(MappingTest::MappingParam("Hw1_Mapped1"));
        for (int32_t k = 0; k < 2; ++k)
        {
            const std::string tag = "Macro1_" + std::to_string(k);
            main.Internal(MappingTest::MappingParam("Macro1_Mapped" + std::to_string(k + 1)))
                .Internal(MappingTest::Role(tag + "Amount", MappingTest::kAmount, "Macro1", k));
            for (int32_t i = 0; i < 7; ++i)
                main.Internal(MappingTest::Role(tag + "Env" + std::to_string(i), MappingTest::kEnvelope, "Macro1", k),
                              {"p1", "p2", "p3"});
        }
        main.Reserved(1);
        // Part 1: a macro of its own, PartMacro1, and a plain PartCutoff.
        MappingTest::Instrument part(1);
        part.Host(MappingTest::Mappable("PartMacro1", "Macro1_Mapped1", 2, 1)).Host(MappingTest::Plain("PartCutoff"));
        for (int32_t k = 0; k < 2; ++k)
            part.Internal(MappingTest::MappingParam("Macro1_Mapped" + std::to_string(k + 1)))
                .Internal(MappingTest::Role("PartMacro1_" + std::to_string(k) + "Amount", MappingTest::kAmount,
                                            "PartMacro1", k));
        InstrumentParamDescArray::Instance()->EnsureCount(3);
        mProxy = std::make_unique<InstrumentParamDescProxy>(3);
        mProxy->SetInstrumentIndexForSlot(1, 1);
        mModel.Build(*mProxy);
        CSingleton<Resources>::DeleteInstance();
        CSingleton<Resources>::Instance()->SetResourcesFolder(mDir.Path());
        CoreTest::WriteFile(mDir.File("mapping.pref.xml"),
                            "<?xml version=\"1.0\"?>\n<rootnode>"
                            "<param name=\"Macro1_Mapped\" dest_slot=\"current\"><dest name=\"x\"/></param>"
                            "<param name=\"Hw1_Mapped\" dest_slot=\"current\"><dest name=\"x\"/></param></rootnode>\n");
        mMappings = std::make_unique<ParamMappingMgr>(mModel, mMidi, *mProxy, mOutput);
        ASSERT_TRUE(mMappings->LoadConfig(&mPresets, 51));
        ASSERT_TRUE(mMappings->InitializeSlot(0, 51));

        // Cutoff: full amount, base 0.2; Reso: amount 0.75 (half the travel), base 0.4; both
        // on the identity envelope.
        Store("Macro1_Mapped1", "Cutoff");
        Store("Macro1_Mapped2", "Reso");
        for (int32_t k = 0; k < 2; ++k)
        {
            const std::string tag = "Macro1_" + std::to_string(k);
            Set(tag + "Amount", k == 0 ? 1.0f : 0.75f);
            const float envelope[] = {1.0f / 3.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f};
            for (int32_t i = 0; i < 7; ++i)
                Set(tag + "Env" + std::to_string(i), envelope[i]);
        }
        mMappings->UpdateMappedBaseValue(kSourceHost, ModelId("Cutoff"), 0.2f);
        mMappings->UpdateMappedBaseValue(kSourceHost, ModelId("Reso"), 0.4f);

        mController.mHasMapping = true;
        mController.mProcessMapping = mMappings->GetProcessMapping();
        for (const char* name : {"Macro1", "Cutoff", "Reso", "Hw1", "Drive"})
        {
            ParamDescriptor& descriptor = Declare(HostId(0, ModelId(name)), name, static_cast<int32_t>(ModelId(name)));
            descriptor.mMappable = std::string(name) == "Macro1" || std::string(name) == "Hw1";
            descriptor.mMapAssignable = descriptor.mMappable;
            descriptor.mNbMapping = std::string(name) == "Macro1" ? 2 : 1;
        }
        InitCaches(0, 5);
    }
    void TearDown() override
    {
        mController.mProcessMapping = nullptr;
        mMappings.reset();
        mProxy.reset();
        CSingleton<Resources>::DeleteInstance();
        BlockSetUpTest::TearDown();
    }
    uint32_t ModelId(const std::string& name, uint32_t slot = 0) const
    {
        uint32_t id = 0;
        EXPECT_TRUE(mProxy->FindSlotParamIdByName(slot, name, id)) << name;
        return id;
    }
    void Set(const std::string& name, float value) { mModel.SetParamValue(kSourceProgrammatic, ModelId(name), value); }
    // A new target, published as the controller's change road publishes after such a change.
    void Store(const std::string& mapping, const std::string& target)
    {
        mModel.SetParamValue(kSourceProgrammatic, ModelId(mapping), MappingTest::Stored(static_cast<int32_t>(ModelId(target))));
        mMappings->PublishProcessSnapshot();
    }
    void RunPoints(const std::string& name, std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points)
    {
        Vst3Fake::ProcessCall call(kBlockSize);
        call.mParams.Add(HostId(0, ModelId(name)), std::move(points));
        Run(call);
    }
    // The block's packets of one processor index: (offset, value).
    std::vector<std::pair<int32_t, float>> PacketsOf(const std::string& name) const
    {
        std::vector<std::pair<int32_t, float>> found;
        for (const Processor::ParameterPacket& packet : BlockParams())
            if (packet.mIndex == static_cast<int32_t>(ModelId(name)))
                found.emplace_back(packet.mSampleOffset, packet.mValue);
        return found;
    }
    static void ExpectPackets(const std::vector<std::pair<int32_t, float>>& actual,
                              const std::vector<std::pair<int32_t, float>>& expected, const std::string& label)
    {
        ASSERT_EQ(actual.size(), expected.size()) << label;
        for (size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_EQ(actual[i].first, expected[i].first) << label << " packet " << i;
            EXPECT_NEAR(actual[i].second, expected[i].second, 1e-5f) << label << " packet " << i;
        }
    }

    std::unique_ptr<InstrumentParamDescProxy> mProxy;
    MappingTest::MappingController mModel;
    MappingTest::TestMidiConfigManager mMidi;
    OutputMidiManager mOutput{nullptr};
    MappingTest::TestPresetManager mPresets;
    std::unique_ptr<ParamMappingMgr> mMappings;
};

TEST_F(BlockSetUpMappingTest, AMacrosPointsReachEachTargetAtTheirOffsetsWithTheirTotals)
{
    RunPoints("Macro1", {{0, 0.2}, {20, 0.5}, {40, 0.8}});
    ExpectPackets(PacketsOf("Macro1"), {{0, 0.2f}, {20, 0.5f}, {40, 0.8f}}, "Macro1");
    ExpectPackets(PacketsOf("Cutoff"), {{0, 0.4f}, {20, 0.7f}, {40, 1.0f}}, "Cutoff");
    ExpectPackets(PacketsOf("Reso"), {{0, 0.5f}, {20, 0.65f}, {40, 0.8f}}, "Reso");
    // The processing side's values end where the block ends.
    EXPECT_NEAR(Cached(0, ModelId("Cutoff")), 1.0f, 1e-5f);
    EXPECT_NEAR(Cached(0, ModelId("Reso")), 0.8f, 1e-5f);
}

// The macro moved on the controller's side, then a block in which the host plays Drive, which
// nothing maps, and Cutoff, a target, in either order or Drive alone: Cutoff's base goes to the
// controller taken against the macro's published value, and the block leaves that value in the
// macro's cache.
TEST_F(BlockSetUpMappingTest, APlayedTargetsBaseCountsTheMacrosPublishedValueWhateverElseTheBlockPlays)
{
    Set("Macro1", 0.5f);
    mMappings->PublishProcessSnapshot();
    const std::vector<std::vector<std::string>> orders = {{"Drive"}, {"Drive", "Cutoff"}, {"Cutoff", "Drive"}};
    for (const std::vector<std::string>& order : orders)
    {
        const std::string label = order.size() == 1 ? order[0] : order[0] + " then " + order[1];
        Vst3Fake::ProcessCall call(kBlockSize);
        for (const std::string& name : order)
            call.mParams.Add(HostId(0, ModelId(name)), {{0, name == "Cutoff" ? 0.9 : 0.3}});
        Run(call);
        SHostPlayedEntry entry;
        bool based = false;
        while (mManager.GetSlotQueues().mHostPlayedValues.pop(entry))
            if (entry.mParamId == HostId(0, ModelId("Cutoff")))
            {
                ASSERT_TRUE(entry.mHasBase) << label;
                // Full amount on the identity envelope: the macro adds its value.
                EXPECT_NEAR(entry.mBase, 0.4f, 1e-5f) << label;
                based = true;
            }
        EXPECT_EQ(based, order.size() == 2) << label;
        EXPECT_NEAR(Cached(0, ModelId("Macro1")), 0.5f, 1e-5f) << label;
    }
}

// A hardware control on the macro: the macro and the macro's targets follow the control in
// the same block, though the macro's own value in the block's tables has not moved yet.
TEST_F(BlockSetUpMappingTest, AHardwareControlOnTheMacroMovesTheMacrosTargetsInItsBlock)
{
    Store("Hw1_Mapped1", "Macro1");
    RunPoints("Hw1", {{0, 0.1}, {32, 0.6}});
    // The control's own points, then its pair from the chain, which carries its value.
    ExpectPackets(PacketsOf("Hw1"), {{0, 0.1f}, {32, 0.6f}, {0, 0.1f}, {32, 0.6f}}, "Hw1");
    ExpectPackets(PacketsOf("Macro1"), {{0, 0.1f}, {32, 0.6f}}, "Macro1");
    ExpectPackets(PacketsOf("Cutoff"), {{0, 0.3f}, {32, 0.8f}}, "Cutoff");
    ExpectPackets(PacketsOf("Reso"), {{0, 0.45f}, {32, 0.7f}}, "Reso");
}

// A control linked straight to a target the macro also drives: its pair carries the
// control's value as the target's base, the target plays base plus macro.
TEST_F(BlockSetUpMappingTest, ADirectLinksPairCarriesTheBaseUnderTheMacro)
{
    Store("Hw1_Mapped1", "Reso");
    Set("Macro1", 0.5f);
    mMappings->UpdateMappedOfMappable(kFirstControllerSource, ModelId("Macro1"), 0.5f);
    // The block's tables hold the macro where the host left it.
    mController.SetFloat(HostId(0, ModelId("Macro1")), 0.5f);
    mManager.InitSlotParamCache(0);
    RunPoints("Hw1", {{8, 0.3}});
    ExpectPackets(PacketsOf("Hw1"), {{8, 0.3f}, {8, 0.3f}}, "Hw1");
    ExpectPackets(PacketsOf("Reso"), {{8, 0.55f}}, "Reso");
}

// A main macro on a part's macro: the part's macro is sent by the part's own block, so the
// main slot's block carries no packet of it, but the part's block table takes its total in
// the block the main macro's point arrives in.
TEST_F(BlockSetUpMappingTest, AMainMacroOnAPartsMacroWritesThePartsBlockTable)
{
    const uint32_t partMacro = ModelId("PartMacro1", 1);
    ASSERT_EQ(partMacro, HostId(1, partMacro % ProcessDataTest::kSlotSize));
    ParamDescriptor& descriptor = Declare(partMacro, "PartMacro1", 0);
    descriptor.mMappable = true;
    descriptor.mNbMapping = 2;
    InitCaches(1, 4);
    // The macro's first mapping goes from Cutoff to the part's macro.
    mModel.SetParamValue(kSourceProgrammatic, ModelId("Macro1_Mapped1"), MappingTest::Stored(static_cast<int32_t>(partMacro)));
    mMappings->UpdateMappedBaseValue(kSourceHost, partMacro, 0.2f);
    mMappings->PublishProcessSnapshot();

    RunPoints("Macro1", {{16, 0.5}});

    // The macro's own packet and Reso's: nothing of Cutoff any more, nothing of the part.
    EXPECT_EQ(BlockParams().size(), 2u);
    ExpectPackets(PacketsOf("Macro1"), {{16, 0.5f}}, "Macro1");
    ExpectPackets(PacketsOf("Reso"), {{16, 0.65f}}, "Reso");
    EXPECT_NEAR(Cached(1, partMacro % ProcessDataTest::kSlotSize), 0.7f, 1e-5f);
}
} // namespace
