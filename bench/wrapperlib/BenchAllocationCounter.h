#pragma once

// Counts the allocations made through the replaced global operator new of the
// wrapperlib_bench executable (one definition, in BenchAllocationCounter.cpp, for all of its
// benchmark files).

#include <cstdint>

namespace BenchSupport
{
struct SAllocationStats
{
    uint64_t mCount = 0; // calls to operator new
    uint64_t mBytes = 0; // bytes asked for
};

// Bytes of the blocks allocated and not yet freed (as the allocator sized them).
int64_t LiveBytes();

SAllocationStats AllocationStats();

// The allocations made since construction.
class AllocationScope
{
public:
    AllocationScope() : mStart(AllocationStats()) {}
    SAllocationStats Elapsed() const
    {
        const SAllocationStats now = AllocationStats();
        return {now.mCount - mStart.mCount, now.mBytes - mStart.mBytes};
    }

private:
    SAllocationStats mStart;
};
} // namespace BenchSupport
