// What the host played reaches the controller's parameters: some hosts tell the controller of
// their automation late or never, and a state saved right after would hold the old value. The
// ring brings the values in the order they were played; the table brings each parameter's
// latest, which the ring may have had no room for, and alone is read inside a host's call.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataHostPlayed.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/PlayedValueDelay.h"

#include "basictools/Log.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace WrapperLib
{
void ProcessDataManager::ApplyPlayedEntry(const SHostPlayedEntry& entry)
{
    if (const uint32_t delay = PlayedValueDelayUs())
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    try
    {
        if (entry.mKind == SHostPlayedEntry::kPlayed)
            mController->ApplyHostPlayedValue(entry.mParamId, entry.mValue);
        else
            mController->ApplyProcessMappedValue(entry);
    }
    catch (...)
    {
        CSingleton<CLog>::Instance()->Log("message", CLog::kError,
                                          "a value the host played could not reach its parameter");
    }
}

bool ProcessDataManager::CollectLatestPlayedValues()
{
    // Read first: what is written while the table is read counts as not seen yet.
    mSeenPlayedWrites = mSlotQueues->mHostPlayedLatest.Writes();
    mSlotQueues->mHostPlayedLatest.TakeNewer(mLatestPlayed);
    return !mLatestPlayed.empty();
}

void ProcessDataManager::ApplyLatestPlayedValues()
{
    for (const SHostPlayedEntry& entry : mLatestPlayed)
        if (mSetUp.load())
            ApplyPlayedEntry(entry);
    mLatestPlayed.clear();
}

void ProcessDataManager::TakeLatestPlayedValues()
{
    if (mTakingOverHostPlayed || !mSetUp.load() || mController == nullptr)
        return;
    const juce::ScopedValueSetter<bool> takingOver(mTakingOverHostPlayed, true);
    if (CollectLatestPlayedValues())
        mController->ApplyHostPlayedBatch([&] { ApplyLatestPlayedValues(); });
}

void ProcessDataManager::TakeForHostCall()
{
    // The table first: each parameter's latest value and base, whatever the ring holds. The
    // ring's entries it took are passed over by the drain after it.
    TakeLatestPlayedValues();
    DrainIfDue();
}

void ProcessDataManager::DrainHostPlayedValues()
{
    if (mTakingOverHostPlayed || mController == nullptr)
        return;
    const juce::ScopedValueSetter<bool> takingOver(mTakingOverHostPlayed, true);
    HostPlayedRing& ring = mSlotQueues->mHostPlayedValues;
    PlayedValueTable& table = mSlotQueues->mHostPlayedLatest;
    // What is there now, no more, and at most a tick's share: an audio thread that plays faster
    // than the message thread applies would otherwise keep the message thread in this loop.
    // FIFO, so what comes later still follows what it came after; what the share leaves, the
    // next tick takes (or the table, once the ring had no room).
    const uint32_t writes = table.Writes();
    const std::size_t queued = ring.read_available();
    std::size_t left = std::min<std::size_t>(queued, kMaxOutputEntriesPerTick);
    const bool all = left == queued;
    const bool overflowed = mPlayedRingOverflow.exchange(false, std::memory_order_acquire);
    if (left == 0 && !overflowed)
    {
        // Whatever the table holds beyond what was taken, the ring brings too.
        mSeenPlayedWrites = writes;
        return;
    }
    mController->ApplyHostPlayedBatch([&] {
        SHostPlayedEntry entry;
        while (left-- > 0 && mSetUp.load() && ring.pop(entry))
            if (!table.Passes(entry))
                ApplyPlayedEntry(entry);
        // What the ring had no room for: each parameter's latest, from the table.
        if (overflowed)
        {
            if (CollectLatestPlayedValues())
                ApplyLatestPlayedValues();
        }
        else if (all)
            mSeenPlayedWrites = writes;
    });
}
} // namespace WrapperLib
