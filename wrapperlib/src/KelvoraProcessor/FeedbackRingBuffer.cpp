/*
 * Holds a single-producer, single-consumer sample queue whose size follows the sample rate. Push
 * and Pop take no lock themselves: readers bracket their calls with Lock or TryLock and Unlock,
 * and SetSampleRate swaps the ring under that same lock.
 */
#include "wrapperlib/src/KelvoraProcessor/FeedbackRingBuffer.h"

#include <cmath>
#include <utility>

namespace WrapperLib
{
FeedbackRingBuffer::FeedbackRingBuffer(FeedbackRingBuffer&& other) noexcept
    : mGeneration(other.mGeneration.load()), mRing(std::move(other.mRing)), mCapacity(other.mCapacity),
      mSampleRate(other.mSampleRate)
{
    // The moved-from stream has lost its ring, so its capacity and rate go to zero to match.
    other.mCapacity = 0;
    other.mSampleRate = 0.0;
}

FeedbackRingBuffer& FeedbackRingBuffer::operator=(FeedbackRingBuffer&& other) noexcept
{
    if (this != &other)
    {
        mRing = std::move(other.mRing);
        // Counts on from this stream's own generation, not the other's: at 5 it becomes 6, so a
        // reader sees the change.
        mGeneration.store(mGeneration.load() + 1);
        mCapacity = other.mCapacity;
        mSampleRate = other.mSampleRate;
        other.mCapacity = 0;
        other.mSampleRate = 0.0;
    }
    return *this;
}

void FeedbackRingBuffer::SetSampleRate(double rate)
{
    if (rate == mSampleRate)
        return;
    // Built before the lock: a display waiting for it never waits for an allocation.
    std::size_t capacity = 0;
    std::unique_ptr<Ring> ring;
    if (rate > 0.0 && std::isfinite(rate))
    {
        // 48000 Hz gives 9600 samples; a rate of 4 gives 0.8, floored to 0, and so no ring.
        capacity = static_cast<std::size_t>(std::floor(rate * 0.2));
        if (capacity != 0)
            ring = std::make_unique<Ring>(capacity);
    }
    Lock();
    mSampleRate = rate;
    mRing.swap(ring);
    mCapacity = capacity;
    mGeneration.fetch_add(1, std::memory_order_acq_rel);
    Unlock();
    // The old ring is freed outside the lock.
}

std::size_t FeedbackRingBuffer::GetCapacity() const
{
    return mCapacity;
}

std::size_t FeedbackRingBuffer::Push(const float* samples, std::size_t count)
{
    if (mRing == nullptr || samples == nullptr || count == 0)
        return 0;
    return mRing->push(samples, count);
}

std::size_t FeedbackRingBuffer::Pop(float* out, std::size_t maxCount)
{
    if (mRing == nullptr || out == nullptr || maxCount == 0)
        return 0;
    return mRing->pop(out, maxCount);
}

std::size_t FeedbackRingBuffer::GetReadAvailable() const
{
    return mRing == nullptr ? 0 : mRing->read_available();
}

void FeedbackRingBuffer::Lock()
{
    while (!TryLock())
    {
    }
}

bool FeedbackRingBuffer::TryLock()
{
    int expected = 0;
    // Acquire here pairs with the release in Unlock, so a new holder sees the ring its predecessor
    // left.
    return mLock.compare_exchange_strong(expected, 1, std::memory_order_acquire);
}

void FeedbackRingBuffer::Unlock()
{
    mLock.store(0, std::memory_order_release);
}
} // namespace WrapperLib
