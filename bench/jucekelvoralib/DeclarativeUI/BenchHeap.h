#pragma once

// Allocations of the benchmark program, counted by its replaced global operator new: their
// number, and the most bytes live at once since a reset.

#include <cstddef>
#include <cstdint>

namespace BenchHeap
{
void Reset();
uint64_t AllocationsSinceReset();
size_t PeakBytesSinceReset();
// Bytes live now beyond those live at the reset (negative when more were freed).
int64_t LiveBytesSinceReset();
} // namespace BenchHeap
