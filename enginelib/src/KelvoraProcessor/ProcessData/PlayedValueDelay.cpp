/*
 * Keeps one process-wide delay, clamped when stored so that readers never see more than the
 * maximum; relaxed order is enough because no other data depends on it.
 */
#include "enginelib/src/KelvoraProcessor/ProcessData/PlayedValueDelay.h"

#include <algorithm>
#include <atomic>

namespace WrapperLib
{
namespace
{
std::atomic<uint32_t> gPlayedValueDelayUs{0};
} // namespace

void SetPlayedValueDelayUs(uint32_t microseconds)
{
    gPlayedValueDelayUs.store(std::min(microseconds, kMaxPlayedValueDelayUs), std::memory_order_relaxed);
}

uint32_t PlayedValueDelayUs()
{
    return gPlayedValueDelayUs.load(std::memory_order_relaxed);
}
} // namespace WrapperLib
