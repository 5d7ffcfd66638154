/*
 * Carries a background job's status, posted calls and message-thread steps between the worker and
 * the window, and counts live workers. Status text and kind share one mutex; the closed flag and
 * the pending wait are coordinated by another. Closing sets the flag and aborts the wait, so a
 * step either runs with the message thread held or is reported as not run. The worker count is
 * separate, process-wide state that outlives any one window.
 */
#include "jucekelvoralib/src/sounddesign/SoundDesignTaskState.h"

#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Log.h"

#include <condition_variable>

namespace JuceKelvoraLib::SoundDesignManager
{
void LogTaskFailure(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("common", CLog::kError, LOG_SOURCE, " the sound-design task failed: ", text);
}

void SoundDesignTaskState::SetStatus(const std::string& text, int kind)
{
    const std::lock_guard<std::mutex> lock(mStatusLock);
    mStatusText = text;
    mStatusKind = kind;
}

std::pair<std::string, int> SoundDesignTaskState::Status() const
{
    const std::lock_guard<std::mutex> lock(mStatusLock);
    return {mStatusText, mStatusKind};
}

void SoundDesignTaskState::Post(std::function<void()> call) const
{
    // Two guards are needed because the call runs later: the outer one catches a poster that
    // throws here, the inner one what the call throws on the message thread.
    const std::optional<std::string> failure = FailureOf([&] {
        mPost([call = std::move(call)] {
            if (const std::optional<std::string> failure = FailureOf(call))
                LogTaskFailure(*failure);
        });
    });
    // The status bar's tick still ends the task.
    if (failure)
        LogTaskFailure(*failure);
}

void SoundDesignTaskState::Close()
{
    // Flag and pointer are handled under one lock, so a worker entering its wait either sees the
    // flag or has its pointer here to abort.
    const std::lock_guard<std::mutex> lock(mWaitLock);
    mClosed.store(true);
    if (mWaiting != nullptr)
        mWaiting->abort();
}

bool SoundDesignTaskState::WithMessageThreadLock(const std::function<void()>& step)
{
    const juce::MessageManager::Lock lock;
    {
        const std::lock_guard<std::mutex> waiting(mWaitLock);
        if (mClosed.load())
            return false;
        mWaiting = &lock;
    }
    const bool gained = lock.tryEnter();
    {
        // Cleared before the lock object leaves scope, otherwise Close could abort a destroyed
        // one.
        const std::lock_guard<std::mutex> waiting(mWaitLock);
        mWaiting = nullptr;
    }
    if (!gained)
        return false;
    // Releases the message thread on every way out, including a step that throws.
    struct SExit
    {
        const juce::MessageManager::Lock& mLock;
        ~SExit() { mLock.exit(); }
    } exit{lock};
    // The message thread is held here, so the window cannot close during the step.
    if (mClosed.load())
        return false;
    step();
    return true;
}

namespace
{
struct SWorkerCount
{
    // Code the workers run goes with the library: its unloading waits for them a while.
    ~SWorkerCount() { Wait(std::chrono::seconds(10)); }
    bool Wait(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // Returns at once when the count is already zero; at the time limit it returns whether the
        // count is zero by then.
        return mEnded.wait_for(lock, limit, [this] { return mAlive == 0; });
    }
    std::mutex mMutex;
    std::condition_variable mEnded;
    int mAlive = 0;
};

SWorkerCount& Workers()
{
    static SWorkerCount workers;
    return workers;
}
} // namespace

void SoundDesignWorkers::Started()
{
    SWorkerCount& workers = Workers();
    const std::lock_guard<std::mutex> lock(workers.mMutex);
    ++workers.mAlive;
}

void SoundDesignWorkers::Ended()
{
    SWorkerCount& workers = Workers();
    const std::lock_guard<std::mutex> lock(workers.mMutex);
    --workers.mAlive;
    // Notified with the mutex held, so a waiter cannot see zero, return and let the condition
    // variable be destroyed before this call is done.
    workers.mEnded.notify_all();
}

bool SoundDesignWorkers::WaitForAll(std::chrono::milliseconds limit)
{
    return Workers().Wait(limit);
}
} // namespace JuceKelvoraLib::SoundDesignManager
