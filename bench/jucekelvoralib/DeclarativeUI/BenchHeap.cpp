/*
 * Counts the heap use of the whole program by replacing the global new and delete operators. The
 * forms of new shown here end in Allocate and those of delete in Free, which keep an allocation
 * count and the usable bytes of live blocks in shared atomics. Reset records the live bytes as a
 * base, and the query functions report figures against it, so call it just before the code to be
 * measured.
 */
#include "BenchHeap.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace
{
std::atomic<uint64_t> gCount{0};
std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gBase{0};
std::atomic<int64_t> gPeak{0};

void* Allocate(std::size_t size)
{
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    gCount.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the value before the addition, so the block's size is added once more to
    // get the new total.
    const int64_t live = gLive.fetch_add(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed) +
                         static_cast<int64_t>(malloc_usable_size(block));
    int64_t peak = gPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends when this total is stored or another thread
    // has stored one at least as high.
    while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed))
    {
    }
    return block;
}

void Free(void* block) noexcept
{
    if (block == nullptr)
        return;
    // The size must be read while the block is still allocated.
    gLive.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}
} // namespace

namespace BenchHeap
{
void Reset()
{
    gCount.store(0);
    gBase.store(gLive.load());
    gPeak.store(gLive.load());
}

uint64_t AllocationsSinceReset()
{
    return gCount.load();
}

size_t PeakBytesSinceReset()
{
    return static_cast<size_t>(gPeak.load() - gBase.load());
}

int64_t LiveBytesSinceReset()
{
    return gLive.load() - gBase.load();
}
} // namespace BenchHeap

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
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
        return Allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void operator delete(void* block) noexcept
{
    Free(block);
}
void operator delete[](void* block) noexcept
{
    Free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Free(block);
}
