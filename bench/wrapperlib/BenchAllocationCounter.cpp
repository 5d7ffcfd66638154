/*
 * Replaces the global operator new and delete, sending the plain, array, nothrow and sized forms
 * through CountedAllocation and CountedFree on top of malloc and free. These keep three atomic
 * totals that AllocationStats and LiveBytes read. The count and the bytes asked for only grow, so
 * callers compare two readings, while the live total falls again as blocks are freed.
 */
#include "BenchAllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace
{
std::atomic<uint64_t> gAllocationCount{0};
std::atomic<uint64_t> gAllocatedBytes{0};
std::atomic<int64_t> gLiveBytes{0};

void* CountedAllocation(std::size_t size)
{
    gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
    // malloc(0) may return null, which would read as failure here, so an empty request takes one
    // byte.
    if (void* block = std::malloc(size == 0 ? 1 : size))
    {
        gLiveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
        return block;
    }
    throw std::bad_alloc();
}

void CountedFree(void* block) noexcept
{
    if (block == nullptr)
        return;
    // Must precede free, after which the block can't be measured; it subtracts the same measure
    // that was added.
    gLiveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}
} // namespace

namespace BenchSupport
{
SAllocationStats AllocationStats()
{
    return {gAllocationCount.load(std::memory_order_relaxed),
            gAllocatedBytes.load(std::memory_order_relaxed)};
}

int64_t LiveBytes()
{
    return gLiveBytes.load(std::memory_order_relaxed);
}
} // namespace BenchSupport

void* operator new(std::size_t size)
{
    return CountedAllocation(size);
}

void* operator new[](std::size_t size)
{
    return CountedAllocation(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The function is noexcept, so a bad_alloc leaving it would end the program.
    try
    {
        return CountedAllocation(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return CountedAllocation(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void operator delete(void* block) noexcept
{
    CountedFree(block);
}

void operator delete[](void* block) noexcept
{
    CountedFree(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    CountedFree(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    CountedFree(block);
}
