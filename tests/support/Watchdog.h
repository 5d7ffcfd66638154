#pragma once

// A step that should return at once but might wait for what the test holds (a job, a lock):
// should it not return within the limit, the watchdog runs its release on a thread of its own,
// so that the test fails instead of hanging.

#include "ConditionWaits.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace TestWaits
{
class Watchdog
{
public:
    Watchdog(std::chrono::milliseconds limit, std::function<void()> release)
        : mThread([this, limit, release = std::move(release)] {
              if (PollUntil([&] { return mStopped.load(); }, limit))
                  return;
              mFired = true;
              release();
          })
    {
    }
    ~Watchdog() { Stop(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // The step has returned; true when it took so long that the release ran.
    bool Stop()
    {
        mStopped = true;
        if (mThread.joinable())
            mThread.join();
        return mFired.load();
    }

private:
    std::atomic<bool> mStopped{false};
    std::atomic<bool> mFired{false};
    std::thread mThread;
};
} // namespace TestWaits
