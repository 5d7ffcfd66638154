// What the host played reaches the controller's parameters: some hosts tell the controller of
// their automation late or never, and a state saved right after would hold the old value. The
// ring brings the values in the order they were played; the table brings each parameter's
// latest, which the ring may have had no room for, and alone is read inside a host's call.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataHostPlayed.h"

#include "basictools/Log.h"

#include <chrono>
#include <thread>

namespace WrapperLib
{
void ProcessDataManager::ApplyPlayedEntry(const SHostPlayedEntry& entry)
{
    if (mPlayedValueDelayUs != 0)
        std::this_thread::sleep_for(std::chrono::microseconds(mPlayedValueDelayUs));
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

void ProcessDataManager::DrainHostPlayedValues()
{
    if (mTakingOverHostPlayed || mController == nullptr)
        return;
    const juce::ScopedValueSetter<bool> takingOver(mTakingOverHostPlayed, true);
    HostPlayedRing& ring = mSlotQueues->mHostPlayedValues;
    PlayedValueTable& table = mSlotQueues->mHostPlayedLatest;
    // What is there now, no more: an audio thread that plays faster than the message thread
    // applies would otherwise keep the message thread in this loop. FIFO, so what comes later
    // still follows what it came after.
    const uint32_t writes = table.Writes();
    std::size_t left = ring.read_available();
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
        if (!overflowed)
            mSeenPlayedWrites = writes;
        else if (CollectLatestPlayedValues())
            ApplyLatestPlayedValues();
    });
}
} // namespace WrapperLib
