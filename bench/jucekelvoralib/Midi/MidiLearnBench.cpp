// MIDI learn's audio road per helper point: the published table's look-up with takeover and
// range, against the same work through the configuration's hash map (the form the audio side
// no longer reads); and the cost of republishing the table after one learn edit.
// "allocs_per_call" counts global operator new calls per iteration.

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<size_t> gAllocations{0};

[[gnu::noinline]] void ReleaseMemory(void* memory) noexcept
{
    std::free(memory);
}
} // namespace

void* operator new(size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    ReleaseMemory(memory);
}

void operator delete(void* memory, size_t) noexcept
{
    ::operator delete(memory);
}

namespace
{
using namespace JuceKelvoraLib;
constexpr int32_t kKeys = MidiAssignmentConfig::kNbAssignableControllers;

class Manager : public MidiConfigManager
{
public:
    Manager()
    {
        MidiConfig config("Bench");
        for (int32_t key = 0; key < kKeys; ++key)
        {
            config.AssignCC(key % 130, key / 130, static_cast<uint32_t>(key + 1));
            config.SetAssignmentRange(key % 130, key / 130, 0.25f, 0.75f);
        }
        AddConfig("Bench", config, false);
        SelectConfig("Bench");
    }
    using MidiConfigManager::PublishAssignments;
};

template <class Body>
void CountAllocations(benchmark::State& state, int64_t pointsPerIteration, Body body)
{
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        body();
    const size_t allocations = gAllocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * pointsPerIteration);
}

// Every helper once per iteration, as a block with all 2080 controllers moving would.
void BM_AudioRoadPublishedTable(benchmark::State& state)
{
    Manager manager;
    MidiLearnAudioFace& face = manager.GetAudioFace();
    float input = 0.5f;
    CountAllocations(state, kKeys, [&] {
        float sum = 0.0f;
        for (int32_t key = 0; key < kKeys; ++key)
        {
            const WrapperLib::SMidiLearnAssignment a = face.GetAssignmentForCC(key % 130, key / 130);
            if (a.mParamId == -1)
                continue;
            float value = 0.5f;
            face.ApplyTakeover(key % 130, key / 130, a.mTakeoverMode, value, a.mLow + (a.mHigh - a.mLow) * input);
            sum += value;
        }
        input = input > 0.9f ? 0.1f : input + 0.01f;
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_AudioRoadPublishedTable);

// The same look-ups in the configuration's hash map, with the same takeover arithmetic.
void BM_AudioRoadHashMap(benchmark::State& state)
{
    Manager manager;
    const MidiConfig& config = manager.GetCurrentConfig(false);
    std::vector<TakeoverState> states(kKeys);
    float input = 0.5f;
    CountAllocations(state, kKeys, [&] {
        float sum = 0.0f;
        for (int32_t key = 0; key < kKeys; ++key)
        {
            const auto found = config.mCCAssignments.find(key);
            if (found == config.mCCAssignments.end())
                continue;
            const float low = static_cast<float>(found->second.mMin) / 127.0f;
            const float high = static_cast<float>(found->second.mMax) / 127.0f;
            float value = 0.5f;
            ApplyTakeoverRule(states[static_cast<size_t>(key)], found->second.mTakeoverMode, value,
                              low + (high - low) * input);
            sum += value;
        }
        input = input > 0.9f ? 0.1f : input + 0.01f;
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_AudioRoadHashMap);

// One learn edit (moving a controller between two parameters) with its republication.
void BM_LearnEditAndRepublish(benchmark::State& state)
{
    Manager manager;
    int32_t round = 0;
    CountAllocations(state, 1, [&] {
        manager.SetMIDICCAssigned(static_cast<uint32_t>(5000 + (round & 1)), 7, 3, false, false);
        ++round;
    });
}
BENCHMARK(BM_LearnEditAndRepublish);

// The republication alone: one table of 2080 entries, one allocation.
void BM_Republish(benchmark::State& state)
{
    Manager manager;
    CountAllocations(state, 1, [&] { manager.PublishAssignments(); });
}
BENCHMARK(BM_Republish);
} // namespace
