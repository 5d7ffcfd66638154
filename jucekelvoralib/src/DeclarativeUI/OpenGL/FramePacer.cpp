/*
 * Limits how often frames are triggered by running one decision, Schedule, from both new requests
 * and the timer. Schedule either retries later because no frame is wanted, waits out the rest of
 * the interval, or triggers. Any number of requests made while waiting collapse into one pending
 * flag.
 */
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/FramePacer.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace JuceKelvoraLib::DeclarativeUI
{
FramePacer::FramePacer(std::function<bool()> shouldRender, std::function<void()> trigger)
    : mShouldRender(std::move(shouldRender)), mTrigger(std::move(trigger))
{
}

FramePacer::~FramePacer()
{
    stopTimer();
}

void FramePacer::SetFrameInterval(int milliseconds)
{
    mIntervalMs = std::max(0, milliseconds);
}

void FramePacer::RequestFrame()
{
    mPending = true;
    // During an interval wait the running timer will serve the request, but a retry wait is cut
    // short by asking again now.
    if (!isTimerRunning() || mRetrying)
        Schedule();
}

void FramePacer::Cancel()
{
    mPending = false;
    mRetrying = false;
    stopTimer();
}

void FramePacer::Schedule()
{
    mRetrying = false;
    if (!mPending)
    {
        stopTimer();
        return;
    }
    if (mShouldRender && !mShouldRender())
    {
        mRetrying = true;
        // Requests that ask at once keep the retries' own period.
        if (!isTimerRunning() || getTimerInterval() != kRetryMs)
            startTimer(kRetryMs);
        return;
    }
    const double now = juce::Time::getMillisecondCounterHiRes();
    const double wait = mLastTriggerMs + mIntervalMs - now;
    if (wait > 0)
    {
        // Rounded up so the timer does not aim short of the interval: with the last trigger at
        // 100.0, an interval of 2 and now at 100.4, 1.6 becomes 2 ms.
        startTimer(std::max(1, static_cast<int>(std::ceil(wait))));
        return;
    }
    stopTimer();
    // Cleared before the trigger runs, so a request made from inside it survives as the next
    // frame.
    mPending = false;
    mLastTriggerMs = now;
    ++mTriggerCount;
    if (mTrigger)
        mTrigger();
}

void FramePacer::timerCallback()
{
    try
    {
        Schedule();
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Frame pacer: ", error.what());
        Cancel();
    }
}
} // namespace JuceKelvoraLib::DeclarativeUI
