/*
 * Runs an effect's tick from a JUCE timer and holds the message thread's Use and HostDriven
 * objects until Stop, which the destructor also calls.
 */
#include "wrapperlib/src/GUI/OwnMessageLoop.h"

#include "basictools/Log.h"

#include <exception>

namespace WrapperLib
{
OwnMessageLoop::OwnMessageLoop(std::function<void()> tick, int periodMilliseconds)
    : mTick(std::move(tick)), mUse(std::make_unique<PluginMessageThread::Use>())
{
    startTimer(periodMilliseconds);
}

OwnMessageLoop::~OwnMessageLoop()
{
    Stop();
}

void OwnMessageLoop::SetHostDriven(bool driven)
{
    // Repeated requests keep the one existing object. After Stop mUse is null, so no new one can
    // be made.
    if (!driven)
        mDriven.reset();
    else if (mDriven == nullptr && mUse != nullptr)
        mDriven = std::make_unique<PluginMessageThread::HostDriven>();
}

void OwnMessageLoop::Stop()
{
    // Called on the controller's thread, which no tick then runs on.
    stopTimer();
    mTick = nullptr;
    mDriven.reset();
    mUse.reset();
}

void OwnMessageLoop::timerCallback()
{
    if (!mTick)
        return;
    // An exception from the tick is logged here and does not reach JUCE's timer code; the next
    // tick still runs.
    try
    {
        mTick();
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("message", CLog::kError, "VST2 effect's tick failed: ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("message", CLog::kError, "VST2 effect's tick failed");
    }
}
} // namespace WrapperLib
