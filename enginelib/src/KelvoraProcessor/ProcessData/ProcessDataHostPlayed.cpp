// What the host played reaches the controller's parameters: some hosts tell the controller of
// their automation late or never, and a state saved right after would hold the old value.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataHostPlayed.h"

#include "basictools/Log.h"

namespace WrapperLib
{
void ProcessDataManager::DrainHostPlayedValues()
{
    if (mTakingOverHostPlayed)
        return;
    const juce::ScopedValueSetter<bool> takingOver(mTakingOverHostPlayed, true);
    HostPlayedRing& ring = mSlotQueues->mHostPlayedValues;
    // What is there now, no more: an audio thread that plays faster than the message thread
    // applies would otherwise keep the message thread in this loop. FIFO, so what comes later
    // still follows what it came after.
    std::size_t left = ring.read_available();
    if (left == 0)
        return;
    mController->ApplyHostPlayedBatch([&] {
        SHostPlayedEntry entry;
        while (left-- > 0 && mSetUp.load() && ring.pop(entry))
        {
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
    });
}
} // namespace WrapperLib
