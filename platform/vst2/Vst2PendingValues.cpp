/*
 * Hands parameter values from many threads to one taker through an atomic 64-bit word per index.
 * Set packs an order number and the float's bits into the word, then raises mAny; ApplyAll lowers
 * mAny, has Collect list the waiting words, and clears a slot only if its word is still the one
 * applied. Resize replaces the slots without synchronisation, so it has to come before they are
 * shared.
 */
#include "platform/vst2/Vst2PendingValues.h"

#include <algorithm>
#include <cstring>

namespace Steinberg
{
namespace Vst
{
void Vst2PendingValues::Resize(int32_t count)
{
    mCount = std::max<int32_t>(0, count);
    mSlots = std::make_unique<std::atomic<uint64_t>[]>(static_cast<size_t>(mCount));
    for (int32_t index = 0; index < mCount; ++index)
        mSlots[static_cast<size_t>(index)].store(0, std::memory_order_relaxed);
    mOrder.clear();
    mOrder.reserve(static_cast<size_t>(mCount));
    mAny.store(false);
}

bool Vst2PendingValues::Set(int32_t index, float value, bool marked)
{
    if (index < 0 || index >= mCount)
        return false;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    // 0 means nothing waits: a wrapped counter skips it. The top bit is the mark's.
    uint32_t order = (mNextOrder.fetch_add(1, std::memory_order_relaxed) + 1) & 0x7FFFFFFFu;
    if (order == 0)
        order = (mNextOrder.fetch_add(1, std::memory_order_relaxed) + 1) & 0x7FFFFFFFu;
    // A nonzero order keeps the word nonzero even for the value 0.0, whose bits are all zero:
    // order 1 gives 0x0000000100000000.
    const uint64_t word = (static_cast<uint64_t>(order) << 32) | bits | (marked ? kMarked : 0);
    mSlots[static_cast<size_t>(index)].store(word, std::memory_order_release);
    // The slot is written before the flag, so a taker that sees the flag finds the value.
    return !mAny.exchange(true, std::memory_order_acq_rel);
}

bool Vst2PendingValues::Get(int32_t index, float& value) const
{
    if (index < 0 || index >= mCount)
        return false;
    const uint64_t word = mSlots[static_cast<size_t>(index)].load(std::memory_order_acquire);
    if (word == 0)
        return false;
    value = ValueOf(word);
    return true;
}

void Vst2PendingValues::DropValue(int32_t index, float value)
{
    DropMatching([index, value](int32_t at, float waiting) { return at == index && waiting == value; });
}

void Vst2PendingValues::DropAll()
{
    // The flag falls first: a Set running between the two steps may then cost an empty pass,
    // whereas clearing it last could leave a value waiting that ApplyAll skips.
    mAny.store(false, std::memory_order_release);
    for (int32_t index = 0; index < mCount; ++index)
        mSlots[static_cast<size_t>(index)].store(0, std::memory_order_release);
}

float Vst2PendingValues::ValueOf(uint64_t word)
{
    const auto bits = static_cast<uint32_t>(word & 0xFFFFFFFFu);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// The order number sits in the high half, so comparing words compares ages. The mark is masked
// out, or marked values would sort after all others.
void Vst2PendingValues::Collect()
{
    mOrder.clear();
    for (int32_t index = 0; index < mCount; ++index)
    {
        const uint64_t word = mSlots[static_cast<size_t>(index)].load(std::memory_order_acquire);
        if (word != 0)
            mOrder.push_back({index, word});
    }
    // Oldest first: a macro the host moved before its target must not move the target after it.
    std::sort(mOrder.begin(), mOrder.end(),
              [](const SWaiting& a, const SWaiting& b) { return (a.mWord & ~kMarked) < (b.mWord & ~kMarked); });
}
} // namespace Vst
} // namespace Steinberg
