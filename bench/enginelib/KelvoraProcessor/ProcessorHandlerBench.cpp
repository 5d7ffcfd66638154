// The handler's cost per host block of 512 samples: a processor driven directly against one
// of block size 256 driven through the rebufferizer. Besides the time, "allocations" counts
// the heap allocations that 1000 blocks made outside the timed loop (must stay 0; -1 when the
// counter could not see allocations).

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "ProcessorBenchAllocations.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <vector>

using namespace WrapperLib;

namespace
{
// Twice the processor's block size of 256, so one host block holds two processor blocks.
constexpr int32_t kHostBlock = 512;

// A processor that renders a ramp and takes parameter values, as cheaply as a real one could.
class BenchProcessor final : public Processor::IProcessor_V4
{
public:
    // The version is the only thing that differs between the two benchmarks; parameter count,
    // outputs and block size stay the same, which keeps their times comparable.
    explicit BenchProcessor(uint32_t version)
    {
        mInfo = Processor::ProcessorInfo{};
        mInfo.mParameterNumber = 4;
        mInfo.mOutputNumber = 2;
        mInfo.mVersion = version;
        mInfo.mBlockSize = 256;
    }
    const Processor::ProcessorInfo& GetInfo() override { return mInfo; }
    // This and both ProcessBlock overloads end in Render, so the work per sample is the same
    // whichever entry the handler calls.
    bool Process(Processor::KelvoraProcessData* block) override { return Render(*block); }
    bool SetUp(const Processor::SProcessSetUp&) override { return true; }
    bool Initialize(Processor::IProcessorHandler* handler) override
    {
        mProcessorHandler = handler;
        return true;
    }
    bool Terminate() override { return true; }
    bool GetParameterValue(uint32_t index, float* value) override
    {
        *value = mValues[index % 4];
        return true;
    }
    // The modulo keeps any index inside the four values. Writing index 0 changes the slope of the
    // ramp that Render draws.
    bool SetParameterValue(uint32_t index, float value) override
    {
        mValues[index % 4] = value;
        return true;
    }
    bool GetParameterData(uint32_t, void*, uint32_t*) override { return false; }
    bool SetParameterData(uint32_t, const void*, uint32_t*) override { return false; }
    // Position 2 gets the name "c" and index 2; the four parameters run from "a" to "d".
    bool GetParameterInfo(uint32_t position, int32_t* index, Processor::ProcessorParamInfo* info) override
    {
        info->mName[0] = static_cast<char>('a' + position);
        *index = static_cast<int32_t>(position);
        return true;
    }
    // The processor frees itself here. Its destructor is private, so it has to be created with
    // new, as the factory does, and cannot be deleted from outside.
    void Release() override { delete this; }
    void ProcessEvent(const Processor::KelvoraMIDIPacket&) override {}
    void BeginParameterChanges() override {}
    void EndParameterChanges() override {}
    bool GetOutputParameters(Processor::ParameterPacket**, uint32_t*) override { return false; }
    bool GetOutputData(Processor::MessagePacket**, uint32_t*) override { return false; }
    bool GetOutputEvents(Processor::KelvoraMIDIPacket**, uint32_t*) override { return false; }
    uint32_t GetBlockSize(float) override { return 256; }
    bool ProcessBlock(Processor::KelvoraProcessData* block) override { return Render(*block); }
    bool ProcessBlock(Processor::KelvoraProcessData& block) override { return Render(block); }
    uint32_t GetProcessingBlockSize() override { return 256; }

private:
    ~BenchProcessor() override = default;

    // Sample s is parameter 0 times s: with the initial 0.5, sample 4 is 2.0. The ramp restarts at
    // zero on every call. The block's parameter packets are not read here, so a new value takes
    // effect only through SetParameterValue.
    bool Render(Processor::KelvoraProcessData& block)
    {
        for (int32_t c = 0; c < block.mOutputNumber; ++c)
            for (int32_t s = 0; s < block.mSampleNumber; ++s)
                block.mOutputs[c][s] = mValues[0] * static_cast<float>(s);
        return true;
    }

    Processor::ProcessorInfo mInfo;
    float mValues[4] = {0.5f, 0.0f, 0.0f, 0.0f};
};

class BenchFactory final : public Processor::IProcessorFactory
{
public:
    explicit BenchFactory(uint32_t version) : mVersion(version) {}
    Processor::IProcessor* CreateProcessor() override { return new BenchProcessor(mVersion); }

private:
    uint32_t mVersion;
};

// The block points at arrays inside this object, so a copy would still refer to the original's
// members; keep it in place. The two vectors are declared before mOutputs because its initialiser
// takes their data pointers.
struct SHostBlock
{
    std::vector<float> mLeft = std::vector<float>(kHostBlock);
    std::vector<float> mRight = std::vector<float>(kHostBlock);
    float* mOutputs[2] = {mLeft.data(), mRight.data()};
    // Two changes of parameter 0, at samples 0 and 300. The second falls in the second half of the
    // host block, 300 - 256 = 44 samples into it, so a split into blocks of 256 has a change to
    // place in each.
    Processor::ParameterPacket mPackets[2] = {{0, 0, 0.25f}, {0, 300, 0.75f}};
    Processor::KelvoraProcessData mBlock{};

    SHostBlock()
    {
        mBlock.mTransport = {0, 48000.0f, 120.0f, 1};
        mBlock.mTransportV3 = mBlock.mTransport;
        mBlock.mOutputs = mOutputs;
        mBlock.mOutputNumber = 2;
        mBlock.mSampleNumber = kHostBlock;
        mBlock.mParamPackets = mPackets;
        mBlock.mParamPacketNumber = 2;
    }
};

// The factory is declared before the handler, which is given its address, so it is destroyed after
// it.
void RunHandler(benchmark::State& state, uint32_t version)
{
    BenchFactory factory(version);
    PlugInHandler handler("bench", &factory);
    if (!handler.Initialize(0, false) || !handler.SetUpProcessing({48000.0f}))
    {
        state.SkipWithError("the handler did not start");
        return;
    }
    SHostBlock host;
    for (auto _ : state)
    {
        // The same block goes in on every pass, so both parameter changes recur each time.
        // DoNotOptimize and ClobberMemory keep the compiler from dropping the result or the writes
        // to the output buffers.
        benchmark::DoNotOptimize(handler.Process(&host.mBlock));
        benchmark::ClobberMemory();
    }
    // Counted after the timed loop, on a handler that has already processed blocks, so the number
    // shows the steady state and not the first call.
    state.counters["allocations"] = static_cast<double>(ProcessorBench::CountAllocations([&] {
        for (int i = 0; i < 1000; ++i)
            handler.Process(&host.mBlock);
    }));
    // Items are samples: 48 million per second would be 1000 times real time at 48 kHz.
    state.SetItemsProcessed(state.iterations() * kHostBlock);
}

void BM_HandlerDirect(benchmark::State& state)
{
    RunHandler(state, 2);
}

void BM_HandlerRebufferized256(benchmark::State& state)
{
    RunHandler(state, 4);
}
} // namespace

BENCHMARK(BM_HandlerDirect);
BENCHMARK(BM_HandlerRebufferized256);
