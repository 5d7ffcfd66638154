// What the host played reaches the controller's parameters: some hosts tell the controller of
// their automation late or never, and a state saved right after would hold the old value.

#include "wrapperlib/src/KelvoraProcessor/ProcessDataHostPlayed.h"

#include "basictools/Log.h"

namespace WrapperLib
{
void ProcessDataManager::DrainHostPlayedValues()
{
    if (mTakingOverHostPlayed)
        return;
    const juce::ScopedValueSetter<bool> takingOver(mTakingOverHostPlayed, true);
    SOutputParamEntry entry;
    for (uint32_t taken = 0; taken < kMaxOutputEntriesPerTick && mSetUp.load() &&
                             mSlotQueues->mHostPlayedValues.pop(entry);
         ++taken)
    {
        try
        {
            mController->ApplyHostPlayedValue(static_cast<uint32_t>(entry.mParamId), entry.mValue);
        }
        catch (...)
        {
            CSingleton<CLog>::Instance()->Log("message", CLog::kError,
                                              "a value the host played could not reach its parameter");
        }
    }
}
} // namespace WrapperLib
