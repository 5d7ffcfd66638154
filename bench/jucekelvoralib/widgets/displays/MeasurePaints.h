#pragma once

// Times a paint into an image of that size and counts its heap allocations per paint.

#include "../../../wrapperlib/BenchAllocationCounter.h"

#include <benchmark/benchmark.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace BenchSupport
{
template <class Paint>
void MeasurePaints(benchmark::State& state, int width, int height, const Paint& paint)
{
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        juce::Graphics g(image);
        const AllocationScope scope;
        paint(g);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
} // namespace BenchSupport
