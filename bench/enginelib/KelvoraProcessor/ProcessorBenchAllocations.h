#pragma once

// Counts the heap allocations of one thread while a benchmark asks for it; the executable's
// malloc is replaced once, in ProcessorBenchAllocations.cpp.

#include <cstdint>

namespace ProcessorBench
{
// Runs work with the counter on and returns the allocations it made, or -1 when the
// counter cannot see allocations at all (it proves itself on one of its own).
template <class Work>
int64_t CountAllocations(Work&& work);

void StartCounting();
int64_t StopCounting();

template <class Work>
int64_t CountAllocations(Work&& work)
{
    StartCounting();
    work();
    const int64_t made = StopCounting();
    StartCounting();
    void* probe = ::operator new(16);
    const int64_t seen = StopCounting();
    ::operator delete(probe);
    return seen >= 1 ? made : -1;
}
} // namespace ProcessorBench
