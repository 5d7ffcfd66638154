// The controller's side of the VST2 key-light hosts: what it asks of their notifier, and the
// one-shot refresh of slot 0's parameters after each editor creation there.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/Log.h"

#include <exception>

namespace WrapperLib
{
bool BaseController::CanBuildEditorHere() const
{
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->isThisTheMessageThread();
}

bool BaseController::IsNksHost() const
{
    return mKeyLightNotifier != nullptr && mKeyLightNotifier->EffectHasEditor() &&
           mKeyLightNotifier->HostHasVendorCallbacks();
}

void BaseController::NKSColorUpdaterTimer::timerCallback()
{
    stopTimer();
    try
    {
        mController.NotifySlotParameters(0, kSourceProgrammatic);
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Parameter refresh failed: ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Parameter refresh failed");
    }
}
} // namespace WrapperLib
