#pragma once

// A part's value cache made anew on the message thread while the main slot plays on, and
// taken over by the audio side at the start of a block that holds the part: the audio side
// swaps the new tables into its own (no allocation) and hands its old storage back, which the
// message thread frees. One exchange each way: neither side waits, and the audio side never
// reads storage the message thread writes or frees.

#include <array>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace WrapperLib
{
class SlotCacheHandOver
{
public:
    // The host parameters' values ([0]) and the internal ones' ([1]), by index in the slot.
    using Tables = std::array<std::vector<float>, 2>;

    SlotCacheHandOver() = default;
    SlotCacheHandOver(const SlotCacheHandOver&) = delete;
    SlotCacheHandOver& operator=(const SlotCacheHandOver&) = delete;
    // The audio side must have stopped.
    ~SlotCacheHandOver()
    {
        delete mPending.load();
        delete mReturned.load();
    }

    // --- Message thread.
    // The tables the audio side takes at its next block holding the slot; tables published
    // before and not taken yet are dropped.
    void Publish(Tables tables)
    {
        Reclaim();
        auto next = std::make_unique<Tables>(std::move(tables));
        delete mPending.exchange(next.release(), std::memory_order_acq_rel);
    }
    // While the message thread holds the slot itself (it then writes the live tables): nothing
    // published earlier may replace what it writes.
    void Drop()
    {
        delete mPending.exchange(nullptr, std::memory_order_acq_rel);
        Reclaim();
    }
    // Frees the storage the audio side handed back.
    void Reclaim() { delete mReturned.exchange(nullptr, std::memory_order_acq_rel); }
    bool IsPending() const { return mPending.load(std::memory_order_acquire) != nullptr; }

    // --- Audio side, holding the slot.
    // Swaps the published tables into live; false when none waits, or while the storage
    // handed back last time is not freed yet (the next block tries again).
    bool Adopt(Tables& live) noexcept
    {
        if (mPending.load(std::memory_order_relaxed) == nullptr ||
            mReturned.load(std::memory_order_acquire) != nullptr)
            return false;
        Tables* next = mPending.exchange(nullptr, std::memory_order_acq_rel);
        if (next == nullptr)
            return false;
        std::swap(live, *next);
        // Only the audio side fills this and only once it found it empty: the message thread
        // only ever empties it.
        mReturned.store(next, std::memory_order_release);
        return true;
    }

private:
    std::atomic<Tables*> mPending{nullptr};
    std::atomic<Tables*> mReturned{nullptr};
};
} // namespace WrapperLib
