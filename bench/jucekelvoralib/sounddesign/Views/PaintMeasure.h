#pragma once

// Repeated paints into one image of the given size, with the heap allocations per paint.

#include "BenchHeap.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace BenchSupport
{
template <class Paint>
void MeasurePaintsInto(benchmark::State& state, int width, int height, Paint&& paint)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    BenchHeap::Reset();
    for (auto _ : state)
        paint(g);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(BenchHeap::AllocationsSinceReset()), benchmark::Counter::kAvgIterations);
}
} // namespace BenchSupport
