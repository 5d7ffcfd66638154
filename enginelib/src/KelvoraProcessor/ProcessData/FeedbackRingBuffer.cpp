#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackRingBuffer.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/MessageThreadWaker.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace WrapperLib
{
FeedbackRingBuffer::FeedbackRingBuffer() = default;

FeedbackRingBuffer::~FeedbackRingBuffer() = default;

FeedbackRingBuffer::FeedbackRingBuffer(FeedbackRingBuffer&& other) noexcept
    : mGeneration(other.mGeneration.load()), mRing(std::move(other.mRing)), mCapacity(other.mCapacity),
      mSampleRate(other.mSampleRate)
{
    other.mCapacity = 0;
    other.mSampleRate = 0.0;
}

FeedbackRingBuffer& FeedbackRingBuffer::operator=(FeedbackRingBuffer&& other) noexcept
{
    if (this != &other)
    {
        mRing = std::move(other.mRing);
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
    // A rate that is no real rate keeps what the ring holds: a NaN, stored, would never equal
    // itself again and every later call would swap the ring.
    if (rate == mSampleRate || !std::isfinite(rate) || rate < 0.0)
        return;
    // Built before the lock: a display waiting for it never waits for an allocation.
    std::size_t capacity = 0;
    std::unique_ptr<Ring> ring;
    if (rate > 0.0)
    {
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
    const std::size_t pushed = mRing->push(samples, count);
    // No fence before the test: a reader that rests just as this push is made either sees the
    // samples itself (it looks after setting the flag) or is woken by the next block's push.
    if (pushed != 0 && mAwaited.load(std::memory_order_relaxed) && mAwaited.exchange(false, std::memory_order_acq_rel))
        mWaker->Wake();
    return pushed;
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

bool FeedbackRingBuffer::AwaitSamples(std::weak_ptr<const std::function<void()>> arrival)
{
    if (mWaker == nullptr)
        mWaker = std::make_unique<MessageThreadWaker>([this] { OnPushAfterRest(); });
    if (!mWaker->IsWorking() || arrival.expired())
        return false;
    mArrivals.erase(std::remove_if(mArrivals.begin(), mArrivals.end(),
                                   [&](const auto& kept) {
                                       return kept.expired() ||
                                              (!kept.owner_before(arrival) && !arrival.owner_before(kept));
                                   }),
                    mArrivals.end());
    mArrivals.push_back(std::move(arrival));
    mAwaited.store(true, std::memory_order_seq_cst);
    // Under the lock: the ring may be being replaced.
    Lock();
    const bool pending = GetReadAvailable() != 0;
    Unlock();
    // Samples came before the flag showed: read on, unless a push took the flag first (its
    // wake is on its way and calls the readers then).
    if (pending && mAwaited.exchange(false, std::memory_order_acq_rel))
    {
        mArrivals.pop_back();
        // The flag was the other resting readers' too: they are told of the samples as well.
        if (!mArrivals.empty())
            mWaker->Wake();
        return false;
    }
    return true;
}

void FeedbackRingBuffer::OnPushAfterRest()
{
    // A reader rested again since the push took the flag: it looked at the ring after that.
    if (mAwaited.load(std::memory_order_acquire))
        return;
    // Taken first: a reader called may rest again at once.
    std::vector<std::weak_ptr<const std::function<void()>>> arrivals;
    arrivals.swap(mArrivals);
    for (const auto& arrival : arrivals)
        if (const std::shared_ptr<const std::function<void()>> call = arrival.lock(); call != nullptr && *call)
            (*call)();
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
    return mLock.compare_exchange_strong(expected, 1, std::memory_order_acquire);
}

void FeedbackRingBuffer::Unlock()
{
    mLock.store(0, std::memory_order_release);
}
} // namespace WrapperLib
