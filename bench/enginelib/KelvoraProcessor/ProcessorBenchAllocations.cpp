#include "ProcessorBenchAllocations.h"

#include <atomic>
#include <cstddef>

namespace
{
thread_local bool tCountMallocs = false;
std::atomic<int64_t> gMallocs{0};
} // namespace

// Every allocation of the executable ends here (operator new included); counted only while
// a measured run asks for it.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size)
{
    if (tCountMallocs)
        gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace ProcessorBench
{
void StartCounting()
{
    gMallocs.store(0);
    tCountMallocs = true;
}

int64_t StopCounting()
{
    tCountMallocs = false;
    return gMallocs.load();
}
} // namespace ProcessorBench
