#include "processors/ProcessorTiming.h"

#ifdef VEXO_SILENT_PROCESSOR
#include <atomic>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace VexoSynth
{
namespace
{
std::atomic<uint64_t> gTimedTicks{0};

// The time-stamp counter where there is one: a few cycles, where a clock call costs tens of
// nanoseconds that would land in the layer's figure.
uint64_t Ticks()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}
} // namespace

ProcessorTimer::ProcessorTimer(uint32_t& depth) : mDepth(depth), mStart(depth++ == 0 ? Ticks() : 0) {}

ProcessorTimer::~ProcessorTimer()
{
    if (--mDepth == 0)
        gTimedTicks.fetch_add(Ticks() - mStart, std::memory_order_relaxed);
}
} // namespace VexoSynth

// The ticks (time-stamp counter, else steady-clock units) spent inside timed calls so far, by
// every processor of this library.
extern "C" __attribute__((visibility("default"))) uint64_t VexoProcessorTimedTicks()
{
    return VexoSynth::gTimedTicks.load(std::memory_order_relaxed);
}
#endif
