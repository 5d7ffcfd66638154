// A 512-sample block through the process-data manager with a macro of 8 targets driven by a
// hardware control, 16 points, against the same block with the host automating the 8 targets
// directly (compare the two times of one run); and a macro turned on the message thread with
// the publication it causes.

#include "../../../tests/enginelib/KelvoraProcessor/HandlerTestSupport.h"
#include "../../../tests/enginelib/KelvoraProcessor/ProcessDataTestSupport.h"
#include "../../../tests/enginelib/KelvoraProcessor/Vst3ProcessDataFakes.h"
#include "../../../tests/wrapperlib/Macros/MappingModelSupport.h"
#include "../../hostcompare/AudioThreadCounters.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "wrapperlib/src/Macros/MappingProcessPath.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace MappingTest;

namespace
{
constexpr int kTargets = 8;
constexpr int kPoints = 16;

// Slot 0: a macro of eight mappings (amount and a three-point envelope each) onto eight
// targets, and a hardware control driving the macro.
class MacroSetUp
{
public:
    MacroSetUp()
    {
        mFolder = std::filesystem::temp_directory_path() / ("vexo-bench-mapping-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
        InstrumentParamDescArray::DeleteInstance();
        CSingleton<Resources>::Instance()->SetResourcesFolder(mFolder.string() + "/");
        Instrument main(0);
        main.Host(Mappable("Macro1", "Macro1_Mapped1", kTargets)).Host(Mappable("Hw1", "Hw1_Mapped1"));
        for (int t = 0; t < kTargets; ++t)
            main.Host(Plain("Target" + std::to_string(t)));
        main.Internal(MappingParam("Hw1_Mapped1"));
        for (int k = 0; k < kTargets; ++k)
        {
            const std::string tag = "Macro1_" + std::to_string(k);
            main.Internal(MappingParam("Macro1_Mapped" + std::to_string(k + 1)))
                .Internal(Role(tag + "Amount", kAmount, "Macro1", k));
            for (int i = 0; i < 7; ++i)
                main.Internal(Role(tag + "Env" + std::to_string(i), kEnvelope, "Macro1", k), {"p1", "p2", "p3"});
        }
        main.Reserved(1);
        InstrumentParamDescArray::Instance()->EnsureCount(3);
        mProxy = std::make_unique<InstrumentParamDescProxy>(3);
        mController.Build(*mProxy);
        mManager = std::make_unique<ParamMappingMgr>(mController, mMidi, *mProxy, mOutput);
        std::string xml = "<?xml version=\"1.0\"?>\n<rootnode>";
        for (const char* family : {"Macro1_Mapped", "Hw1_Mapped"})
            xml += std::string("<param name=\"") + family + "\" dest_slot=\"current\"><dest name=\"Target0\"/></param>";
        std::ofstream(mFolder / "mapping.pref.xml") << xml << "</rootnode>\n";
        mManager->LoadConfig(&mPresets, 51);
        mManager->InitializeSlot(0, 51);
        Store("Hw1_Mapped1", Id("Macro1"));
        for (int k = 0; k < kTargets; ++k)
        {
            const std::string tag = "Macro1_" + std::to_string(k);
            Store("Macro1_Mapped" + std::to_string(k + 1), Id("Target" + std::to_string(k)));
            Set(tag + "Amount", 0.75f);
            Set(tag + "Env0", 2.0f / 3.0f);
            const float points[6] = {0.0f, 0.5f, 1.0f, 0.1f, 0.6f, 0.9f};
            for (int i = 0; i < 6; ++i)
                Set(tag + "Env" + std::to_string(i + 1), points[i]);
            mManager->UpdateMappedBaseValue(kSourceHost, Id("Target" + std::to_string(k)), 0.2f);
        }
        mController.mWrites.clear();
    }
    ~MacroSetUp()
    {
        mManager.reset();
        mProxy.reset();
        InstrumentParamDescArray::DeleteInstance();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    uint32_t Id(const std::string& name) const
    {
        uint32_t id = 0;
        mProxy->FindSlotParamIdByName(0, name, id);
        return id;
    }
    void Set(const std::string& name, float value) { mController.SetParamValue(kSourceProgrammatic, Id(name), value); }
    void Store(const std::string& name, uint32_t target)
    {
        mController.SetParamValue(kSourceProgrammatic, Id(name), Stored(static_cast<int32_t>(target)));
    }

    std::filesystem::path mFolder;
    MappingController mController;
    TestMidiConfigManager mMidi;
    OutputMidiManager mOutput{nullptr};
    TestPresetManager mPresets;
    std::unique_ptr<InstrumentParamDescProxy> mProxy;
    std::unique_ptr<ParamMappingMgr> mManager;
};

// The process-data manager of slot 0 over the mapping manager's processing path, a processor
// of ten parameters (index = id: Macro1, Hw1, Target0 .. Target7) and a 512-sample host block.
class BlockSetUp
{
public:
    explicit BlockSetUp(MacroSetUp& mappings)
    {
        mController.mHasMapping = true;
        mController.mProcessMapping = mappings.mManager->GetProcessMapping();
        const auto declare = [this](uint32_t id, const std::string& name, bool mappable, uint32_t mappings) {
            ParamDescriptor& descriptor = mController.Declare(id, name, static_cast<int32_t>(id));
            descriptor.mProcessorId = 0;
            descriptor.mMappable = mappable;
            descriptor.mMapAssignable = mappable;
            descriptor.mNbMapping = mappings;
        };
        declare(mappings.Id("Macro1"), "Macro1", true, kTargets);
        declare(mappings.Id("Hw1"), "Hw1", true, 1);
        for (int t = 0; t < kTargets; ++t)
            declare(mappings.Id("Target" + std::to_string(t)), "Target" + std::to_string(t), false, 1);
        auto* processor = new HandlerTest::FakeProcessor("synth", HandlerTest::Params("p", 2 + kTargets), mCalls);
        HandlerTest::FakeFactory factory(processor);
        mSlots.mHandlers.push_back(std::make_unique<PlugInHandler>("synth", &factory));
        mReady = mSlots.mHandlers.back()->Initialize(0, false);
        mSlots.mProcessorIds.push_back(0);
        mData.SetUp(&mController);
        mController.mParamCounts[{0, true}] = 2 + kTargets;
        mData.InitSlotParamCache(0);
        mBlock.mOutputs = mOutputs.data();
        mBlock.mOutputNumber = 2;
    }
    // One block's set-up: the points of the host's queues into the block's packets.
    size_t Run(Vst3Fake::ProcessCall& call)
    {
        mData.SetUpKelvoraProcessData(call.mData, mBlock, 0, mSlots);
        return mBlock.mParamPacketNumber;
    }

    bool mReady = false;
    std::vector<HandlerTest::SCall> mCalls;
    ProcessDataTest::FakeController mController;
    ProcessDataTest::FakeSlots mSlots;
    ProcessDataManager mData;
    std::array<float*, 2> mOutputs{};
    Processor::KelvoraProcessData mBlock{};
};

constexpr int32_t kHostBlock = 512;

// 16 points spread over the block.
std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> Points()
{
    std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points;
    for (int point = 0; point < kPoints; ++point)
        points.emplace_back(point * kHostBlock / kPoints, static_cast<double>(point) / kPoints);
    return points;
}

// Each block is timed; after a warm-up block, the allocations and locks of the timed blocks'
// set-ups are counted on their thread ("allocations", "locks": per block, must stay 0).
void RunBlocks(benchmark::State& state, BlockSetUp& block, Vst3Fake::ProcessCall& call)
{
    if (!block.mReady)
    {
        state.SkipWithError("the processor did not start");
        return;
    }
    size_t packets = block.Run(call);
    HostCompare::SAudioThreadCounts counts;
    for (auto _ : state)
    {
        const HostCompare::SAudioThreadCounts before = HostCompare::CountsOfThisThread();
        {
            HostCompare::CountingScope counting;
            packets = block.Run(call);
        }
        const HostCompare::SAudioThreadCounts after = HostCompare::CountsOfThisThread();
        counts.mAllocations += after.mAllocations - before.mAllocations;
        counts.mLocks += after.mLocks - before.mLocks;
        benchmark::DoNotOptimize(packets);
    }
    const double blocks = static_cast<double>(state.iterations());
    state.counters["packets"] = static_cast<double>(packets);
    state.counters["allocations"] = static_cast<double>(counts.mAllocations) / blocks;
    state.counters["locks"] = static_cast<double>(counts.mLocks) / blocks;
}

// 16 points of the hardware control on the macro: each point moves the macro and its 8
// targets, through the published copy of the mappings.
void BM_BlockOfAMacroWithEightTargets(benchmark::State& state)
{
    MacroSetUp mappings;
    BlockSetUp block(mappings);
    Vst3Fake::ProcessCall call(kHostBlock);
    call.mParams.Add(mappings.Id("Hw1"), Points());
    RunBlocks(state, block, call);
}
BENCHMARK(BM_BlockOfAMacroWithEightTargets);

// The same 8 targets automated by the host itself, 16 points each: the packets the macro's
// block gives its targets.
void BM_BlockOfEightTargetsAutomatedDirectly(benchmark::State& state)
{
    MacroSetUp mappings;
    BlockSetUp block(mappings);
    Vst3Fake::ProcessCall call(kHostBlock);
    for (int t = 0; t < kTargets; ++t)
        call.mParams.Add(mappings.Id("Target" + std::to_string(t)), Points());
    RunBlocks(state, block, call);
}
BENCHMARK(BM_BlockOfEightTargetsAutomatedDirectly);

// A macro turned on the message thread: its 8 targets' totals and display values, and the
// one publication of the copy the processing path reads.
void BM_MacroTurnOnTheMessageThread(benchmark::State& state)
{
    MacroSetUp setUp;
    const uint32_t macro = setUp.Id("Macro1");
    float value = 0.0f;
    size_t writes = 0;
    for (auto _ : state)
    {
        value = value > 0.9f ? 0.0f : value + 0.01f;
        setUp.mController.mWrites.clear();
        setUp.mManager->UpdateMappedOfMappable(kFirstControllerSource, macro, value);
        writes = setUp.mController.mWrites.size();
    }
    state.counters["SetParamValue per target"] = static_cast<double>(writes) / kTargets;
}
BENCHMARK(BM_MacroTurnOnTheMessageThread);

void BM_PublicationOfTheCopy(benchmark::State& state)
{
    MacroSetUp setUp;
    for (auto _ : state)
        setUp.mManager->PublishProcessSnapshot();
}
BENCHMARK(BM_PublicationOfTheCopy);
} // namespace
