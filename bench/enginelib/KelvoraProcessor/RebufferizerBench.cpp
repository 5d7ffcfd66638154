// The rebufferizer runs on the audio thread for every host block: besides its speed, the
// benchmark reports the heap allocations that 1000 host blocks made ("allocations", must stay
// 0), counted in a run of their own outside the timed loop. -1 means the counter could not
// be installed (another file of this executable replaces operator new).

#include "enginelib/src/KelvoraProcessor/Hosting/Rebufferizer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

using namespace WrapperLib;
using Processor::KelvoraMIDIPacket;
using Processor::KelvoraProcessData;
using Processor::ParameterPacket;

namespace
{
thread_local bool tCounting = false;
std::atomic<int64_t> gAllocations{0};
} // namespace

// Weak, so that another benchmark file's replacement wins without a link conflict.
__attribute__((weak)) void* operator new(std::size_t size)
{
    if (tCounting)
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

__attribute__((weak)) void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

namespace
{
template <class Body>
int64_t CountAllocations(Body&& body)
{
    gAllocations.store(0);
    tCounting = true;
    body();
    tCounting = false;
    return gAllocations.load();
}

bool CounterInstalled()
{
    void* (*volatile allocate)(std::size_t) = static_cast<void* (*)(std::size_t)>(&::operator new);
    void* memory = nullptr;
    const int64_t counted = CountAllocations([&] { memory = allocate(16); });
    ::operator delete(memory);
    return counted == 1;
}

constexpr uint32_t kBlockSize = 256;
constexpr uint32_t kParameters = 64;

// A host block with two input and output channels, one feedback stream, 16 parameters
// changed twice each and 8 notes.
struct SHostBlock
{
    explicit SHostBlock(int32_t samples)
        : mIn(2, std::vector<float>(samples, 0.25f))
        , mOut(2, std::vector<float>(samples, 0.0f))
        , mFeedback(1, std::vector<float>(samples, 0.0f))
        , mMidiOut(Processor::kMidiOutCapacity)
    {
        for (int32_t p = 0; p < 16; ++p)
        {
            mParams.push_back({p, samples / 8, 0.1f * static_cast<float>(p % 10)});
            mParams.push_back({p, samples - 10, 0.5f});
        }
        for (int32_t n = 0; n < 8; ++n)
            mMidi.push_back({0x90, static_cast<uint8_t>(60 + n), 100, 0, n * samples / 8, 3, 0});
        for (int c = 0; c < 2; ++c)
        {
            mInPointers[c] = mIn[c].data();
            mOutPointers[c] = mOut[c].data();
        }
        mFeedbackPointer[0] = mFeedback[0].data();

        mBlock.mTransport = {0, 48000.0f, 120.0f, 1};
        mBlock.mTransportV3 = mBlock.mTransport;
        mBlock.mInputs = mInPointers;
        mBlock.mOutputs = mOutPointers;
        mBlock.mInputNumber = 2;
        mBlock.mOutputNumber = 2;
        mBlock.mFeedbackStreams = mFeedbackPointer;
        mBlock.mFeedbackNumber = 1;
        mBlock.mSampleNumber = samples;
        mBlock.mParamPackets = mParams.data();
        mBlock.mParamPacketNumber = static_cast<uint32_t>(mParams.size());
        mBlock.mMidiPackets = mMidi.data();
        mBlock.mMidiPacketNumber = static_cast<uint32_t>(mMidi.size());
        mBlock.mMidiOutPackets = mMidiOut.data();
    }

    std::vector<std::vector<float>> mIn, mOut, mFeedback;
    std::vector<ParameterPacket> mParams;
    std::vector<KelvoraMIDIPacket> mMidi;
    std::vector<KelvoraMIDIPacket> mMidiOut;
    float* mInPointers[2] = {};
    float* mOutPointers[2] = {};
    float* mFeedbackPointer[1] = {};
    KelvoraProcessData mBlock{};
};

// Stands for the processor: takes the values and notes, copies its inputs to its outputs.
struct SEchoProcessor
{
    bool operator()(KelvoraProcessData& block)
    {
        for (uint32_t p = 0; p < block.mParamPacketNumber; ++p)
            mValues[static_cast<uint32_t>(block.mParamPackets[p].mIndex) % kParameters] =
                block.mParamPackets[p].mValue;
        mNotes += block.mMidiPacketNumber;
        for (int32_t c = 0; c < block.mOutputNumber; ++c)
            for (int32_t i = 0; i < block.mSampleNumber; ++i)
                block.mOutputs[c][i] = block.mInputs[c][i];
        for (int32_t i = 0; i < block.mSampleNumber; ++i)
            block.mFeedbackStreams[0][i] = block.mInputs[0][i];
        block.mMidiOutPacketNumber = 0;
        return true;
    }

    float mValues[kParameters] = {};
    uint64_t mNotes = 0;
};

void BM_RebufferizerHostBlock(benchmark::State& state)
{
    const int32_t samples = static_cast<int32_t>(state.range(0));
    Processor::ProcessorInfo info{};
    info.mParameterNumber = kParameters;
    info.mInputNumber = 2;
    info.mOutputNumber = 2;
    info.mFeedbackNumber = 1;
    info.mBlockSize = kBlockSize;
    info.mVersion = 4;
    Rebufferizer rebufferizer;
    rebufferizer.Init(info);
    rebufferizer.SetBufferSize(kBlockSize);
    SHostBlock host(samples);
    SEchoProcessor processor;
    auto read = [&processor](uint32_t index) { return processor.mValues[index % kParameters]; };

    auto runBlock = [&] {
        host.mBlock.mMidiOutPacketNumber = 0;
        rebufferizer.Process(host.mBlock, ParameterValueReader(read), BlockProcessor(processor));
    };
    runBlock(); // the first block fills the remembered values
    const int64_t allocations =
        CounterInstalled() ? CountAllocations([&] {
            for (int i = 0; i < 1000; ++i)
                runBlock();
        })
                           : -1;

    for (auto _ : state)
    {
        runBlock();
        benchmark::DoNotOptimize(host.mOut[0].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * samples);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_RebufferizerHostBlock)->Arg(512)->Arg(100);
} // namespace
