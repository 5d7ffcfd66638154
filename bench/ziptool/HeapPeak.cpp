/*
 * Counts the heap bytes handed out by the replaced global new and delete. Allocations raise a live
 * count and push up a peak, and frees lower the live count alone. Reset makes the live count both
 * base and peak; PeakSinceReset returns their difference.
 */
#include "HeapPeak.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};
std::atomic<std::size_t> gBase{0};

void* Allocate(std::size_t size)
{
    // malloc(0) may return null, which would be taken for a failure below.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    // The usable size, not the requested one, because Release can ask the block for the same
    // number again.
    const std::size_t live = gLive.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
                             malloc_usable_size(block);
    std::size_t peak = gPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
    // one.
    while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed))
    {
    }
    return block;
}

void Release(void* block) noexcept
{
    if (block == nullptr)
        return;
    gLive.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}
} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}

namespace HeapPeak
{
void Reset()
{
    const std::size_t live = gLive.load(std::memory_order_relaxed);
    gBase.store(live, std::memory_order_relaxed);
    gPeak.store(live, std::memory_order_relaxed);
}

std::size_t PeakSinceReset()
{
    return gPeak.load(std::memory_order_relaxed) - gBase.load(std::memory_order_relaxed);
}
} // namespace HeapPeak
