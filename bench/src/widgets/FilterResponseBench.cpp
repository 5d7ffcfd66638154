// The multimode response for 1 600 samples (a 800-pixel screen), four samples at a time
// against the plain formulas one at a time; their time ratio is the figure to compare.

#include "src/widgets/FilterResponses.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
using JuceKelvoraLib::Vexo::SMultiModeResponse;

// A multiple of four: 400 full groups, with no remainder for the four-wide version.
constexpr size_t kSamples = 1600;

std::vector<float> Frequencies()
{
    std::vector<float> table(kSamples);
    // Evenly spaced on a logarithmic axis over three decades from 20 Hz: sample 800 is at about
    // 632 Hz and the last just under 20 kHz.
    for (size_t i = 0; i < kSamples; ++i)
        table[i] = std::pow(10.0f, 1.30103f + 3.0f * static_cast<float>(i) / static_cast<float>(kSamples));
    return table;
}

SMultiModeResponse LowPassTwice()
{
    SMultiModeResponse filter;
    filter.mType = 2;
    filter.mFamily = 0;
    filter.mSlope = 1;
    filter.mCutoff = 1000.0f;
    filter.mQ = 0.707f;
    return filter;
}

// The function is a template argument, so both versions run through the same loop with the same
// filter and frequencies, and only the computation differs.
template <void (*Compute)(const SMultiModeResponse&, const float*, float*, size_t)>
void Response(benchmark::State& state)
{
    const std::vector<float> frequencies = Frequencies();
    std::vector<float> decibels(kSamples);
    const SMultiModeResponse filter = LowPassTwice();
    for (auto _ : state)
    {
        Compute(filter, frequencies.data(), decibels.data(), kSamples);
        benchmark::DoNotOptimize(decibels.data());
        // Together with the escaped pointer this makes the compiler treat the results as read, so
        // it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSamples));
}

void BM_MultiModeResponseFourWide(benchmark::State& state)
{
    Response<JuceKelvoraLib::Vexo::ComputeMultiModeResponse>(state);
}
void BM_MultiModeResponseScalar(benchmark::State& state)
{
    Response<JuceKelvoraLib::Vexo::ComputeMultiModeResponseScalar>(state);
}
BENCHMARK(BM_MultiModeResponseFourWide);
BENCHMARK(BM_MultiModeResponseScalar);
} // namespace
