#pragma once

// One feedback stream of a slot: the samples a processor reports, carried from the thread
// processing the slot (the only producer) to the readers that draw them (the consumers,
// one at a time under the stream's lock). A reader that found nothing new may rest until the
// producer pushes again instead of polling an empty ring.

#include <boost/lockfree/spsc_queue.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace WrapperLib
{
class MessageThreadWaker;

class FeedbackRingBuffer
{
public:
    FeedbackRingBuffer();
    ~FeedbackRingBuffer();
    // Streams live in a vector that is only resized while no block is processed. Resting
    // readers stay with the object they rest on.
    FeedbackRingBuffer(FeedbackRingBuffer&& other) noexcept;
    FeedbackRingBuffer& operator=(FeedbackRingBuffer&& other) noexcept;
    FeedbackRingBuffer(const FeedbackRingBuffer&) = delete;
    FeedbackRingBuffer& operator=(const FeedbackRingBuffer&) = delete;

    // A rate other than the stored one replaces the ring by an empty one holding 0.2 s of
    // samples (floor(rate * 0.2) + 1 places); a rate of 0 leaves no ring (readers see what one
    // empty place would give: nothing to read, pushes dropped). NaN, infinite and negative
    // rates change nothing. The rate is a double: the usual rates give the same counts as in
    // float. The new ring is made before the lock and the old one freed after it; readers
    // wait for the lock by spinning, since it is held for one read only. Only while no
    // block is processed. The swap happens under the readers' lock and moves the generation
    // on, so a reader learns that what it read before belongs to the old ring.
    void SetSampleRate(double rate);
    // Any thread: changes with every replacement of the ring.
    uint32_t GetGeneration() const { return mGeneration.load(std::memory_order_acquire); }
    double GetSampleRate() const { return mSampleRate; }
    bool HasRing() const { return mRing != nullptr; }
    // Samples the ring can hold; 0 without a ring.
    std::size_t GetCapacity() const;

    // Producer: as many of the samples as there is room for; the count pushed. A push of any
    // sample ends the readers' rest (one wake of the message thread, no lock, no allocation).
    std::size_t Push(const float* samples, std::size_t count);
    // Consumer, under the lock: up to maxCount samples; the count taken.
    std::size_t Pop(float* out, std::size_t maxCount);
    std::size_t GetReadAvailable() const;

    // Message thread: a reader that read all there was rests until the next push; `arrival` is
    // then called once on the message thread, unless it expired first (the reader went). False,
    // with nothing to be called, when samples came meanwhile (the reader reads on) or when the
    // message thread cannot be woken (the reader polls as before).
    bool AwaitSamples(std::weak_ptr<const std::function<void()>> arrival);
    // Any thread: a reader rests and no push has ended its rest yet.
    bool IsAwaited() const { return mAwaited.load(std::memory_order_acquire); }

    // The readers' spin lock.
    void Lock();
    bool TryLock();
    void Unlock();

private:
    using Ring = boost::lockfree::spsc_queue<float>;

    // Message thread: calls the readers whose rest a push ended.
    void OnPushAfterRest();

    std::atomic<int> mLock{0};
    std::atomic<uint32_t> mGeneration{0};
    std::unique_ptr<Ring> mRing;
    std::size_t mCapacity = 0;
    double mSampleRate = 0.0;
    // Set by a resting reader, taken by the push that ends the rest.
    std::atomic<bool> mAwaited{false};
    // Made on the message thread by the first reader that rests, before it sets mAwaited; the
    // producer reaches it only through mAwaited, and it lives as long as the ring.
    std::unique_ptr<MessageThreadWaker> mWaker;
    // Message thread only.
    std::vector<std::weak_ptr<const std::function<void()>>> mArrivals;
};
} // namespace WrapperLib
