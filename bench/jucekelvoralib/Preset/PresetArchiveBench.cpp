// Writing and reading presets of many values, and the identity-only read of a library scan.
// "peak_bytes" is the most heap memory held at once during one operation, above what was
// held before it.

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sstream>

namespace
{
// Measures the time and heap use of writing and reading presets. The replaced global operators
// keep a running total of live bytes and a high mark beside it; a PeakScope lowers the mark to the
// current total when it starts and gives the rise above it when asked. Each iteration opens one
// scope, and the largest rise goes to Report. The mark is shared by the whole process, so two
// scopes must not overlap.
std::atomic<long long> gLiveBytes{0};
std::atomic<long long> gPeakBytes{0};
} // namespace

// Both replaced together; GCC cannot see that across the TU.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    // malloc(0) may return null, which the next check would take for exhausted memory.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    // fetch_add returns the total before the addition, so the size is added once more: 100 bytes
    // held and a 24 byte block give 124. The usable size, not the requested one, is counted
    // because delete can ask for the same figure again.
    const long long live =
        gLiveBytes.fetch_add(static_cast<long long>(malloc_usable_size(block))) +
        static_cast<long long>(malloc_usable_size(block));
    // A failed exchange reloads peak, so the loop ends as soon as another thread has stored a mark
    // at least as high.
    long long peak = gPeakBytes.load(std::memory_order_relaxed);
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live))
    {
    }
    return block;
}

void operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    // The size has to be read before free, after which the block may no longer be queried.
    gLiveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)));
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

using namespace JuceKelvoraLib;

namespace
{
PresetData MakePreset(int valueCount)
{
    PresetData preset;
    preset.mId.mName = "Benchmark Preset";
    preset.mId.mPack = "User";
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mInstrumentVersion = "1.1.1.1263";
    preset.mId.mType = "Keys";
    preset.mId.mTags = {"Soft", "Warm"};
    for (int index = 0; index < valueCount; ++index)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Engine_Param_%05d", index);
        // Runs from 0 to 1 and repeats every 1000 values: index 999 gives 1.0, index 1000 gives 0
        // again.
        preset.mValues[name] = static_cast<float>(index % 1000) / 999.0f;
    }
    preset.mStringValues["SampleFile"] = "Samples/Kick.wav";
    return preset;
}

std::string Text(int valueCount)
{
    PresetData preset = MakePreset(valueCount);
    std::ostringstream stream;
    SavePresetDataToStream(stream, preset);
    return stream.str();
}

class PeakScope
{
public:
    PeakScope() : mBaseline(gLiveBytes.load()) { gPeakBytes = mBaseline; }
    long long Peak() const { return gPeakBytes.load() - mBaseline; }

private:
    long long mBaseline;
};

void Report(benchmark::State& state, long long peak, size_t bytes)
{
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_WritePreset(benchmark::State& state)
{
    PresetData preset = MakePreset(static_cast<int>(state.range(0)));
    long long peak = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        PeakScope scope;
        std::ostringstream stream;
        SavePresetDataToStream(stream, preset);
        // str() copies the text while the stream still holds its own, so the peak includes both.
        bytes = stream.str().size();
        benchmark::DoNotOptimize(bytes);
        peak = std::max(peak, scope.Peak());
    }
    Report(state, peak, bytes);
}

template <class Record, class Loader>
void MeasureRead(benchmark::State& state, Loader load)
{
    const std::string text = Text(static_cast<int>(state.range(0)));
    long long peak = 0;
    for (auto _ : state)
    {
        std::istringstream stream(text);
        // Opened after the stream has copied the text, so the peak covers the record and the
        // loader's working memory but not the input.
        PeakScope scope;
        Record record;
        load(record, stream);
        benchmark::DoNotOptimize(record.mId.mName.size());
        peak = std::max(peak, scope.Peak());
    }
    Report(state, peak, text.size());
}

void BM_ReadPreset(benchmark::State& state)
{
    MeasureRead<PresetData>(state, LoadPresetDataFromStream);
}

void BM_ReadIdentityOnly(benchmark::State& state)
{
    MeasureRead<PresetDataParseHelper>(state, LoadPresetDataParseHelperFromStream);
}
} // namespace

BENCHMARK(BM_WritePreset)->Arg(5000);
BENCHMARK(BM_ReadPreset)->Arg(5000);
// Flat in the number of values: the values are never parsed.
BENCHMARK(BM_ReadIdentityOnly)->Arg(50)->Arg(5000);
