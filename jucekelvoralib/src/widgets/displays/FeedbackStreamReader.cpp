/*
 * Hands the samples of a feedback ring to a display and refuses to read across a replacement of
 * that ring. Bind notes the ring's generation, and Read compares it again before popping, so a
 * false result sends the caller back to Bind before it reads on.
 */
#include "jucekelvoralib/src/widgets/displays/FeedbackStreamReader.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackRingBuffer.h"

#include <chrono>
#include <thread>

namespace JuceKelvoraLib
{
void FeedbackStreamReader::Bind(WrapperLib::FeedbackRingBuffer* record)
{
    mRecord = record;
    mGeneration = record == nullptr ? 0 : record->GetGeneration();
}

float FeedbackStreamReader::GetSampleRate() const
{
    return mRecord == nullptr ? 0.0f : static_cast<float>(mRecord->GetSampleRate());
}

std::size_t FeedbackStreamReader::GetCapacity() const
{
    return mRecord == nullptr ? 0 : mRecord->GetCapacity();
}

bool FeedbackStreamReader::IsStale() const
{
    return mRecord != nullptr && mRecord->GetGeneration() != mGeneration;
}

std::size_t FeedbackStreamReader::GetReadAvailable() const
{
    return mRecord == nullptr ? 0 : mRecord->GetReadAvailable();
}

bool FeedbackStreamReader::Read(float* out, std::size_t maxCount, std::size_t& taken)
{
    taken = 0;
    if (mRecord == nullptr)
        return true;
    // The lock is held by another reader or by a replacement of the ring, both short.
    while (!mRecord->TryLock())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Compared only once the lock is held: a replacement takes the same lock, so the ring cannot
    // change between this check and Pop.
    const bool same = mRecord->GetGeneration() == mGeneration;
    if (same && maxCount > 0)
        taken = mRecord->Pop(out, maxCount);
    mRecord->Unlock();
    return same;
}

bool FeedbackStreamReader::AwaitSamples(std::weak_ptr<const std::function<void()>> arrival)
{
    return mRecord != nullptr && mRecord->AwaitSamples(std::move(arrival));
}
} // namespace JuceKelvoraLib
