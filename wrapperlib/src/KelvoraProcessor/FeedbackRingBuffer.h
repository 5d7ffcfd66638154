#pragma once

// One feedback stream of a slot: the samples a processor reports, carried from the thread
// processing the slot (the only producer) to the readers that draw them (the consumers,
// one at a time under the stream's lock).

#include <boost/lockfree/spsc_queue.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace WrapperLib
{
class FeedbackRingBuffer
{
public:
    FeedbackRingBuffer() = default;
    // Streams live in a vector that is only resized while no block is processed.
    FeedbackRingBuffer(FeedbackRingBuffer&& other) noexcept;
    FeedbackRingBuffer& operator=(FeedbackRingBuffer&& other) noexcept;
    FeedbackRingBuffer(const FeedbackRingBuffer&) = delete;
    FeedbackRingBuffer& operator=(const FeedbackRingBuffer&) = delete;

    // A rate other than the stored one replaces the ring by an empty one holding 0.2 s of
    // samples (floor(rate * 0.2) + 1 places); a rate of 0 leaves no ring. Only while no
    // block is processed. The swap happens under the readers' lock and moves the generation
    // on, so a reader learns that what it read before belongs to the old ring.
    void SetSampleRate(double rate);
    // Any thread: changes with every replacement of the ring.
    uint32_t GetGeneration() const { return mGeneration.load(std::memory_order_acquire); }
    double GetSampleRate() const { return mSampleRate; }
    bool HasRing() const { return mRing != nullptr; }
    // Samples the ring can hold; 0 without a ring.
    std::size_t GetCapacity() const;

    // Producer: as many of the samples as there is room for; the count pushed.
    std::size_t Push(const float* samples, std::size_t count);
    // Consumer, under the lock: up to maxCount samples; the count taken.
    std::size_t Pop(float* out, std::size_t maxCount);
    std::size_t GetReadAvailable() const;

    // The readers' spin lock.
    void Lock();
    bool TryLock();
    void Unlock();

private:
    using Ring = boost::lockfree::spsc_queue<float>;

    std::atomic<int> mLock{0};
    std::atomic<uint32_t> mGeneration{0};
    std::unique_ptr<Ring> mRing;
    std::size_t mCapacity = 0;
    double mSampleRate = 0.0;
};
} // namespace WrapperLib
