#pragma once

// The silent variant times its own work on the calls that carry a block (the block itself, the
// parameter values, data and events before it), so that a benchmark can take the processor's
// share out of the plug-in layer's per-block cost in the same run. Other variants time nothing.

#include <cstdint>

namespace VexoSynth
{
#ifdef VEXO_SILENT_PROCESSOR
// Adds the ticks of its lifetime to the library's total, unless an outer timer of the same
// processor runs (depth: the processor's own count, as one thread at a time calls a processor).
class ProcessorTimer
{
public:
    explicit ProcessorTimer(uint32_t& depth);
    ~ProcessorTimer();
    ProcessorTimer(const ProcessorTimer&) = delete;
    ProcessorTimer& operator=(const ProcessorTimer&) = delete;

private:
    uint32_t& mDepth;
    uint64_t mStart;
};
#define VEXO_TIMED_ENTRY const ::VexoSynth::ProcessorTimer vexoProcessorTimer(mTimedDepth)
#else
#define VEXO_TIMED_ENTRY (void)0
#endif
} // namespace VexoSynth
