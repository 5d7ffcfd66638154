#pragma once

// What the sound-design window's controller and its running job share. Both hold it, so a job
// that outlives a closed window reports into it alone and touches nothing of the window: the
// close marks it closed, asks the job to stop and lets go a wait for the message thread, and a
// step that needs the message thread runs only while the window is open.

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
class SoundDesignTaskState
{
public:
    explicit SoundDesignTaskState(std::function<void(std::function<void()>)> post) : mPost(std::move(post)) {}

    // --- The status line (any thread).
    void SetStatus(const std::string& text, int kind);
    // The text and kind set last, read together.
    std::pair<std::string, int> Status() const;

    // Hands the call to the message thread; what the poster or the call throws is logged.
    void Post(std::function<void()> call) const;

    // The window has closed, or the task was asked to stop.
    bool IsClosed() const { return mClosed.load(); }
    // Message thread, at the window's close: closed, and a job waiting for the message thread
    // gives up at once.
    void Close();
    // Runs the step with the message thread held; false, with the step not run, once the window
    // has closed (before or during the wait).
    bool WithMessageThreadLock(const std::function<void()>& step);

    std::atomic<int> mTaskState{0};
    std::atomic<double> mProgress{0.0};
    // Written by the worker before the finished state, taken on the message thread after it.
    std::function<void()> mPendingCommit;
    std::optional<std::string> mPendingFailure;

private:
    const std::function<void(std::function<void()>)> mPost;
    std::atomic<bool> mClosed{false};
    mutable std::mutex mStatusLock;
    std::string mStatusText;
    int mStatusKind = 0;
    // The worker's wait for the message thread, if it is in one.
    std::mutex mWaitLock;
    const juce::MessageManager::Lock* mWaiting = nullptr;
};

// One "common" error line naming the task's failure.
void LogTaskFailure(const std::string& text);

// Counts the workers alive in the process, so that what unloads the code they run waits for
// them to end (they have been asked to stop).
class SoundDesignWorkers
{
public:
    static void Started();
    static void Ended();
    // True when none is alive within the limit.
    static bool WaitForAll(std::chrono::milliseconds limit);
};
} // namespace JuceKelvoraLib::SoundDesignManager
