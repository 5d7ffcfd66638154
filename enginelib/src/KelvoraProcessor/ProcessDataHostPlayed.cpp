// What the host played reaches the controller's parameters: some hosts tell the controller of
// their automation late or never, and a state saved right after would hold the old value.

#include "enginelib/src/KelvoraProcessor/ProcessDataHostPlayed.h"

#include "basictools/Log.h"

namespace WrapperLib
{
void ProcessDataManager::DrainHostPlayedValues()
{
    if (mTakingOverHostPlayed)
        return;
    const juce::ScopedValueSetter<bool> takingOver(mTakingOverHostPlayed, true);
    SHostPlayedEntry entry;
    // All of it: a later host change applied before an older played value would lose to it.
    while (mSetUp.load() && mSlotQueues->mHostPlayedValues.pop(entry))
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
}
} // namespace WrapperLib
