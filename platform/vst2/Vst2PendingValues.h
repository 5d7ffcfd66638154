#pragma once

// The values a VST2 host set from a thread other than the message thread (its audio or
// automation thread), one per parameter index, until the message thread gives them to the
// controller. Any thread sets and reads them without a lock or an allocation; the message
// thread applies them in the order they came, or drops them when a chunk load replaces them.
// The wrapper keeps a second table of the values its processor has not heard, which the audio
// thread takes at each block.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Steinberg
{
namespace Vst
{
class Vst2PendingValues
{
public:
    // Set-up, before any host call that sets a value: room for count indexes.
    void Resize(int32_t count);
    int32_t Count() const { return mCount; }

    // Any thread. An index outside the table is ignored. True when the table held no value
    // before this one (the caller may want the message thread woken). marked travels with the
    // value to the taker.
    bool Set(int32_t index, float value, bool marked = false);
    // Any thread: the value waiting at index, if one waits.
    bool Get(int32_t index, float& value) const;
    bool Any() const { return mAny.load(std::memory_order_acquire); }

    // The one thread that takes the values: each waiting value to apply(index, value, marked),
    // oldest first. A value stays waiting (and readable) until it is applied; one set again meanwhile
    // waits on.
    template <class Apply>
    void ApplyAll(Apply&& apply)
    {
        // A call made from inside apply finds the values being applied already.
        if (mApplying || !mAny.exchange(false, std::memory_order_acq_rel))
            return;
        struct SApplying
        {
            explicit SApplying(bool& flag) : mFlag(flag) { mFlag = true; }
            ~SApplying() { mFlag = false; }
            SApplying(const SApplying&) = delete;
            SApplying& operator=(const SApplying&) = delete;
            bool& mFlag;
        } applying(mApplying);
        Collect();
        for (const SWaiting& waiting : mOrder)
        {
            apply(waiting.mIndex, ValueOf(waiting.mWord), (waiting.mWord & kMarked) != 0);
            uint64_t expected = waiting.mWord;
            if (!mSlots[static_cast<size_t>(waiting.mIndex)].compare_exchange_strong(expected, 0,
                                                                                    std::memory_order_acq_rel))
                mAny.store(true, std::memory_order_release);
        }
    }
    // Any thread: every waiting value goes (a chunk load replaces them all).
    void DropAll();
    // Any thread: the value waiting at index goes if it is this one.
    void DropValue(int32_t index, float value);
    // Any thread: each waiting value for which matches(index, value) is true goes.
    template <class Matches>
    void DropMatching(Matches&& matches)
    {
        for (int32_t index = 0; index < mCount; ++index)
        {
            uint64_t word = mSlots[static_cast<size_t>(index)].load(std::memory_order_acquire);
            if (word != 0 && matches(index, ValueOf(word)))
                mSlots[static_cast<size_t>(index)].compare_exchange_strong(word, 0, std::memory_order_acq_rel);
        }
    }

private:
    // One word per index: the order number in the high half (0: nothing waits; its top bit the
    // mark), the float's bits in the low half, so that a value and its order change together.
    static constexpr uint64_t kMarked = uint64_t{1} << 63;
    struct SWaiting
    {
        int32_t mIndex;
        uint64_t mWord;
    };
    static float ValueOf(uint64_t word);
    // The waiting values, oldest first, into the room kept for them.
    void Collect();

    std::unique_ptr<std::atomic<uint64_t>[]> mSlots;
    int32_t mCount = 0;
    std::atomic<uint32_t> mNextOrder{0};
    std::atomic<bool> mAny{false};
    // The taking thread's own.
    std::vector<SWaiting> mOrder;
    bool mApplying = false;
};
} // namespace Vst
} // namespace Steinberg
