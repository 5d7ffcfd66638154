// The two descriptor lookups the audio thread makes for every parameter change, and the
// cost of filling one instrument's tables as the loader does.

#include "BenchAllocationCounter.h"

#include "basictools/Log.h"
#include "enginelib/src/Params/ParameterDescriptors.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace WrapperLib;

// Counts the log lines written while a benchmark runs; every category is enabled, so a
// lookup that logged would show here.
class CountingOutput : public CLog::Output
{
public:
    // The text is dropped and only the call counted. The counter is atomic so that lines from
    // several threads add up.
    void WriteLine(const std::string&) override { mLines.fetch_add(1, std::memory_order_relaxed); }
    uint64_t Lines() const { return mLines.load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> mLines{0};
};

// The first call configures the log and installs the counter; later calls only return it. The
// output is the earlier static, so it exists by the time its address is handed to the log.
CountingOutput& LogCounter()
{
    static CountingOutput output;
    static const bool configured = [] {
        const std::string path = "/tmp/vexo-desc-bench-" + std::to_string(getpid()) + ".conf";
        // The unnamed stream closes at the end of this statement, so the whole text is written
        // before Configure gets the path. The process id in the name keeps parallel runs apart.
        std::ofstream(path) << "LogInRelease 1\nDebugAllFlag 1\ninternal debug\nparameters debug\n"
                               "midi debug\n";
        CSingleton<CLog>::Instance()->Configure(path, false, false);
        std::remove(path.c_str());
        CSingleton<CLog>::Instance()->SetOutput(&output);
        return true;
    }();
    (void)configured;
    return output;
}

constexpr uint32_t kOwnVstCount = 140;
constexpr uint32_t kInternalCount = 80;
// 140 host + 2080 helpers + 80 internal = 2300 descriptors.
constexpr uint32_t kDescriptorCount =
    kOwnVstCount + InstrumentParamDesc::kMidiCCHelperCount + kInternalCount;

ParamDescriptor MakeDescriptor(const std::string& name)
{
    ParamDescriptor descriptor;
    descriptor.mName = name;
    descriptor.mDisplayName = name;
    descriptor.mProcessorParamName = name;
    return descriptor;
}

void FillTable(InstrumentParamDesc& table)
{
    // The helpers count towards the host list because they are added through the same call, with a
    // flag. That makes 140 + 2080 = 2220 host entries and 80 internal ones.
    table.Reserve(kOwnVstCount + InstrumentParamDesc::kMidiCCHelperCount, kInternalCount);
    for (uint32_t i = 0; i < kOwnVstCount; ++i)
        table.AddVstParamDescriptor(MakeDescriptor("Host parameter " + std::to_string(i)));
    // 16 channels of 130 controllers make 2080 helpers, which has to agree with kMidiCCHelperCount
    // for the reservation and kDescriptorCount to hold. They follow the 140 host parameters, so
    // the low host indices bound in PrepareTables are not helpers.
    for (int channel = 0; channel < 16; ++channel)
        for (int controller = 0; controller < 130; ++controller)
            table.AddVstParamDescriptor(MakeDescriptor("MIDI CC helper " + std::to_string(controller) +
                                                       " [" + std::to_string(channel + 1) + "]"),
                                        true);
    for (uint32_t i = 0; i < kInternalCount; ++i)
        table.AddInternalParamDescriptor(MakeDescriptor("Internal parameter " + std::to_string(i)));
}

// Instruments 0 and 1 filled, their first 100 host and 40 internal parameters bound to
// processor indices.
void PrepareTables()
{
    // Google Benchmark may call a benchmark function several times while it settles on an
    // iteration count; the static keeps the tables from being filled again on each call.
    static const bool prepared = [] {
        InstrumentParamDescArray* array = InstrumentParamDescArray::Instance();
        array->EnsureCount(2);
        for (uint32_t instrument = 0; instrument < 2; ++instrument)
        {
            InstrumentParamDesc& table = array->At(instrument);
            FillTable(table);
            // Host parameters 0 to 99 take processor indices 0 to 99 and internal ones 0 to 39
            // take 100 to 139, so the 140 indices have no gaps. The flag in the id is what tells
            // an internal parameter from the host parameter of the same number.
            for (uint32_t i = 0; i < 100; ++i)
                table.SetDescriptorPlugInsBinding(i, static_cast<int32_t>(i));
            for (uint32_t i = 0; i < 40; ++i)
                table.SetDescriptorPlugInsBinding(i | kInternalParamIdFlag, static_cast<int32_t>(100 + i));
        }
        return true;
    }();
    (void)prepared;
}

void ReportClean(benchmark::State& state, const BenchSupport::AllocationScope& allocations,
                 uint64_t logLinesBefore)
{
    // Both totals are read before state.counters is touched, since adding a named counter
    // allocates and would be counted as the lookup's own work.
    const BenchSupport::SAllocationStats made = allocations.Elapsed();
    const uint64_t lines = LogCounter().Lines() - logLinesBefore;
    state.counters["allocations"] = static_cast<double>(made.mCount);
    state.counters["log_lines"] = static_cast<double>(lines);
    if (made.mCount != 0 || lines != 0)
        state.SkipWithError("the success path allocated or logged");
}

void BM_GetDescriptorFromParamId(benchmark::State& state)
{
    PrepareTables();
    InstrumentParamDescProxy proxy(3);
    // Slot 1 reads instrument 1, so alternating slots also alternates between two tables.
    proxy.SetInstrumentIndexForSlot(1, 1);
    // Host and internal ids of both slots, spread over the lists.
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < 512; ++i)
    {
        // Every third id is internal and the slot alternates: i = 1 gives slot 1, host index 37; i
        // = 2 gives slot 0, host index 74; i = 3 gives slot 1, internal index 33.
        const uint32_t slot = i % 2;
        const bool isVst = (i % 3) != 0;
        const uint32_t index = isVst ? (i * 37) % (kOwnVstCount + InstrumentParamDesc::kMidiCCHelperCount)
                                     : (i * 11) % kInternalCount;
        ids.push_back(BuildParamId(slot, index, isVst));
    }
    // Taken after the ids are built, so the vector's growth is not counted. The LogCounter call
    // also comes before the allocation scope, because its first use configures the log and
    // allocates.
    const uint64_t linesBefore = LogCounter().Lines();
    const BenchSupport::AllocationScope allocations;
    size_t next = 0;
    for (auto _ : state)
    {
        const ParamDescriptor& descriptor = proxy.GetDescriptorFromParamId(ids[next]);
        benchmark::DoNotOptimize(descriptor.mTransmittedToProcessor);
        // Wraps from 511 to 0 by mask, which works because the list holds 512 ids, a power of two.
        next = (next + 1) & 511;
    }
    ReportClean(state, allocations, linesBefore);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetDescriptorFromParamId);

void BM_GetParamIdFromProcessorParamIndex(benchmark::State& state)
{
    PrepareTables();
    InstrumentParamDescProxy proxy(3);
    proxy.SetInstrumentIndexForSlot(1, 1);
    const uint64_t linesBefore = LogCounter().Lines();
    const BenchSupport::AllocationScope allocations;
    int32_t processorIndex = 0;
    uint32_t slot = 0;
    for (auto _ : state)
    {
        uint32_t id = 0;
        benchmark::DoNotOptimize(proxy.GetParamIdFromProcessorParamIndex(slot, processorIndex, id));
        benchmark::DoNotOptimize(id);
        // Visits 0, 7, 14 up to 133 and then 0 again. Indices from 105 up lead to internal
        // parameters, the lower ones to host parameters.
        processorIndex = (processorIndex + 7) % 140;
        slot ^= 1;
    }
    ReportClean(state, allocations, linesBefore);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetParamIdFromProcessorParamIndex);

void BM_FillInstrumentTable(benchmark::State& state)
{
    // Sets up the log ahead of the first measured pass, whose figures would otherwise include it.
    LogCounter();
    uint64_t bytes = 0;
    uint64_t count = 0;
    int64_t held = 0;
    for (auto _ : state)
    {
        // Opened anew in each pass, so the reported figures are those of the last table and not a
        // sum.
        const BenchSupport::AllocationScope allocations;
        const int64_t liveBefore = BenchSupport::LiveBytes();
        // Allocated on the heap so that the table object itself is in the counts along with its
        // contents.
        auto* table = new InstrumentParamDesc();
        FillTable(*table);
        benchmark::DoNotOptimize(table);
        // Read while the table is alive. Held bytes cover only what is still allocated, whereas
        // the bytes asked for also include temporary strings already freed.
        held = BenchSupport::LiveBytes() - liveBefore;
        const BenchSupport::SAllocationStats made = allocations.Elapsed();
        bytes = made.mBytes;
        count = made.mCount;
        // Freeing the table is kept out of the fill time.
        state.PauseTiming();
        delete table;
        state.ResumeTiming();
    }
    state.counters["descriptors"] = kDescriptorCount;
    state.counters["allocations"] = static_cast<double>(count);
    state.counters["bytes_allocated"] = static_cast<double>(bytes);
    state.counters["bytes_held"] = static_cast<double>(held);
    state.counters["bytes_per_descriptor"] = static_cast<double>(held) / kDescriptorCount;
    state.counters["sizeof_descriptor"] = sizeof(ParamDescriptor);
    state.SetItemsProcessed(state.iterations() * kDescriptorCount);
}
BENCHMARK(BM_FillInstrumentTable)->Unit(benchmark::kMicrosecond);
} // namespace
