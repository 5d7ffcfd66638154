// A macro's block on the processing path against the host automating its targets directly,
// and a macro turned on the message thread with the publication it causes.

#include "../../../tests/wrapperlib/Macros/MappingModelSupport.h"
#include "../BenchAllocationCounter.h"

#include "wrapperlib/src/Macros/MappingProcessPath.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>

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

// The block tables of slot 0, sized as the process-data manager sizes them.
SlotParamValueCache Tables()
{
    SlotParamValueCache tables{};
    tables[0][0].assign(64, 0.0f);
    tables[0][1].assign(512, 0.0f);
    return tables;
}

// 16 points of the hardware control: each point expands into the macro and its 8 targets.
void BM_MacroBlockThroughTheMappings(benchmark::State& state)
{
    MacroSetUp setUp;
    IProcessMapping& path = *setUp.mManager->GetProcessMapping();
    const uint32_t control = setUp.Id("Hw1");
    const SlotParamValueCache tables = Tables();
    std::vector<float> bases;
    bases.reserve(200);
    std::vector<SMappedTarget> out;
    out.reserve(100);
    std::vector<SMappedTarget> packets;
    packets.reserve(kTargets * kPoints);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        packets.clear();
        for (int point = 0; point < kPoints; ++point)
        {
            bases.clear();
            out.clear();
            path.StoreBaseValues(bases);
            path.CollectMappedTargets(control, static_cast<float>(point) / kPoints, tables, out, bases);
            for (const SMappedTarget& target : out)
                if (packets.size() < packets.capacity() && target.mParamId != static_cast<int32_t>(control) &&
                    target.mParamId != static_cast<int32_t>(setUp.Id("Macro1")))
                    packets.push_back(target);
        }
        benchmark::DoNotOptimize(packets.data());
    }
    state.counters["packets"] = static_cast<double>(packets.size());
    state.counters["allocations"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MacroBlockThroughTheMappings);

// The same 128 packets when the host automates the 8 targets itself: each point is a value.
void BM_TargetsAutomatedDirectly(benchmark::State& state)
{
    MacroSetUp setUp;
    std::vector<uint32_t> targets;
    for (int t = 0; t < kTargets; ++t)
        targets.push_back(setUp.Id("Target" + std::to_string(t)));
    std::vector<SMappedTarget> packets;
    packets.reserve(kTargets * kPoints);
    for (auto _ : state)
    {
        packets.clear();
        for (const uint32_t target : targets)
            for (int point = 0; point < kPoints; ++point)
                packets.push_back(SMappedTarget{static_cast<int32_t>(target), static_cast<float>(point) / kPoints});
        benchmark::DoNotOptimize(packets.data());
    }
    state.counters["packets"] = static_cast<double>(packets.size());
}
BENCHMARK(BM_TargetsAutomatedDirectly);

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
