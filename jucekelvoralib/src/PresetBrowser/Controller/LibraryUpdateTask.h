#pragma once

// The library update task, a part the browser controller owns: the claim of the update among
// the instances that share the file, the task that runs the update on a thread and a connection
// of its own (the opening task first opens the browser's lent connection and claims there), the
// idle poll that follows other instances' updates, the hold of the message thread's database
// work until an opening editor's first frame, and the hand-over of the first lists read off
// the message thread. What it asks of the browser comes through ILibraryUpdateHooks; its
// timers are the browser's, whose timer callback hands their ticks over.

#include "jucekelvoralib/src/PresetBrowser/Controller/BrowserControllerOptions.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/FirstLists.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/LibraryUpdateHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace JuceKelvoraLib
{
// The browser's objects the task reads, under the names its steps use; they outlive it.
struct SLibraryUpdateSources
{
    PresetBrowserModel& mModel;
    const std::string& mDatabaseFilePath;
    const SBrowserControllerOptions& mOptions;
    // The browser's first lists are still awaited.
    const bool& mInitialListsPending;
    juce::MultiTimer& mTimers;
};

class LibraryUpdateTask : private SLibraryUpdateSources
{
public:
    static constexpr int kUpdateTimer = 0;
    static constexpr int kPlaylistImportTimer = 2;
    static constexpr int kBusyPollMs = 100;
    static constexpr int kIdlePollMs = 5000;
    static constexpr int kPlaylistImportDelayMs = 20;
    // A connection opened on first use claims the update at the update timer's first tick,
    // after the instance has loaded.
    static constexpr int kDeferredClaimMs = 1;
    static constexpr int64_t kStaleClaimSeconds = 120;
    // The longest an opening editor holds the hand-over back, from the end of its build, when
    // no frame comes and the editor stays (a host that keeps it unshown).
    static constexpr std::chrono::milliseconds kLongestFrameHold{30000};

    LibraryUpdateTask(const SLibraryUpdateSources& sources, ILibraryUpdateHooks& hooks);
    LibraryUpdateTask(const LibraryUpdateTask&) = delete;
    LibraryUpdateTask& operator=(const LibraryUpdateTask&) = delete;

    // Initialize's steps: whether the update runs on a task, then (when the database is to be
    // updated) the claim, now or at the update timer's first tick.
    void SetInBackground(bool inBackground);
    void BeginUpdate();
    // A reader's first look: the claim left for later made now, and the first lists waited for
    // or taken from the task; false when the browser makes them itself.
    bool PrepareForReading();
    void OnUpdateTimer();
    // Joins the task and the lists' reading; the browser's connection is the message thread's
    // again.
    void Stop();
    // The update's closing steps on the connection it ran on, on every path: the claim and the
    // counter set back, a checkpoint, the playlists' import timer.
    void CloseUpdate(Database& database);
    // A committed edit of the library's presets or playlists raises the counter the other
    // instances poll; this instance takes the value as seen unless an edit of another one
    // came first, which its next poll follows then.
    void CountOwnEdit();
    // The same for an edit that runs its own transaction: raised inside it before its commit
    // (edit and notice commit together or not at all), kept once it committed.
    struct SOwnCount
    {
        std::string mWritten;
        uint64_t mTime = 0;
        bool mSeen = false;
    };
    // 0, or the failed write's code (the edit is not committed then).
    int RaiseOwnCount(SOwnCount& count);
    void KeepOwnCount(const SOwnCount& count);

    // Called when the editor's build starts and again when it ends: the longest wait counts
    // from the last call.
    void HoldHandOverForEditorFrame();
    void OnEditorFrameShown();
    // False while an opening editor has shown no frame yet (and not for longer than
    // kLongestFrameHold): the message thread then leaves the database alone.
    bool MayHandOver();
    // The playlists' import waits for the first frame and for the lists a reader waits for.
    bool MayImportPlaylists() { return MayHandOver() && !(mReaderWaitsForLists && mInitialListsPending); }
    // Until told otherwise the lists count as shown. While they are not, the update timer's idle
    // poll rests (its waits for an update, a claim or a refresh run as ever), and a reader polls
    // first when the last poll is a poll period old.
    void SetListsShown(bool shown);

    bool IsIdlePollResting() const { return mIdlePollResting; }
    bool IsWaitingForUpdate() const { return mWaitingForUpdate.load(); }
    bool IsBusy() const { return mBusy.load(); }
    bool IsRefreshRequested() const { return mRefreshRequested.load(); }
    bool HasUpdateTask() const { return mUpdateTask.valid(); }
    // Whether the update task has ended, waiting at most `timeout`; false without a task.
    bool WaitForUpdateTask(std::chrono::milliseconds timeout) const;
    bool IsStopRequested() const { return mStopRequested.load(); }
    bool IsReadingLists() const { return mListsReading.valid(); }
    // The update that lists the library is still to come or runs, or the lists are read.
    bool IsListingAwaited() const;
    // The flags the library scan reads and sets on the task's thread.
    std::atomic<bool>& StopFlag() { return mStopRequested; }
    std::atomic<bool>& ClaimHeldFlag() { return mClaimHeld; }
    std::atomic<bool>& RefreshFlag() { return mRefreshRequested; }

private:
    void startTimer(int timerId, int milliseconds) { mTimers.startTimer(timerId, milliseconds); }
    void stopTimer(int timerId) { mTimers.stopTimer(timerId); }
    bool isTimerRunning(int timerId) const { return mTimers.isTimerRunning(timerId); }
    int getTimerInterval(int timerId) const { return mTimers.getTimerInterval(timerId); }
    int64_t Now() const { return mHooks.Now(); }

    bool ClaimUpdate(int64_t& claimTimestamp, std::string& previousValue);
    // The claim and, when this instance holds it, the update's start.
    void ClaimAndStartUpdate();
    // Posts the claim left for later to the message loop.
    void PostPendingClaim();
    void StartUpdate();
    // The update's body on a connection of its own (the update task's thread).
    void RunUpdate(const std::string& path);
    // The open, the schema, the claim and the update on the update task's thread, the
    // browser's connection lent to it for the first three.
    void StartOpeningTask();
    // Takes the connection back once the opening task is done (message thread); true when
    // the first lists were shown for a reader that waited, fromTask when they were the
    // task's.
    bool EndOpeningTask(bool& fromTask);
    // Joins the update task that has ended and takes over what it leaves (message thread).
    void FinishUpdateTask();
    bool HasTaskLists();
    // The state the opening task reads its lists for, as the message thread last published it.
    void PublishListState();
    // The update task's hand-over: its lists kept for the message thread, which takes them.
    void StoreTaskLists();
    bool TakeTaskLists();
    // The first lists read on a thread of their own for an opening editor whose lists the
    // opening task did not read, or read for an older state; the update timer takes them.
    void StartListsReading();
    void FinishListsReading();
    // Lists read before another instance changed the library are not shown.
    void DropTaskLists();
    // A reader of lists that no poll kept fresh polls first.
    void PollIfResting();
    void PollOtherInstances();
    // The update timer at the idle poll's period, or stopped while the lists are not shown.
    void StartIdlePoll();
    // Claims the update when its claim is stale, or free after this instance's own claim was
    // refused as busy, and starts it.
    void TakeOverClaim();

    ILibraryUpdateHooks& mHooks;
    bool mInBackground = false;
    std::atomic<bool> mBusy{false};
    std::future<void> mUpdateTask;
    std::atomic<bool> mRefreshRequested{false};
    std::atomic<bool> mStopRequested{false};
    std::string mLastUpdateCounter = "0";
    // When the counter took that value, once this instance wrote or followed one: an update's
    // end sets the counter back to "0", so that another instance's count may come to the value
    // seen last.
    uint64_t mLastUpdateCounterTime = 0;
    // The count after the value this instance's update end overwrote with "0" (0: none yet);
    // written on the update's thread.
    std::atomic<uint64_t> mCounterAfterReset{0};
    // The time this instance's update end wrote "0" (0: not written); the message thread
    // takes that value as seen once the update's lists are shown.
    std::atomic<uint64_t> mResetTime{0};
    std::atomic<bool> mWaitingForUpdate{false};
    // Set while this instance's update holds the claim: every batch commit renews it.
    std::atomic<bool> mClaimHeld{false};
    // This instance's claim found the file held by another connection: it claims the
    // update at its poll once nobody holds it (message thread).
    bool mClaimRefused = false;
    // Initialize left the claim for the update timer's first tick (message thread).
    bool mClaimPending = false;
    // The opening task runs (message thread).
    bool mOpeningTaskRan = false;
    // A reader came while an opening editor held the lists back: they are made at the update
    // timer's first tick after its first frame, or when the task ends (message thread).
    bool mReaderWaitsForLists = false;
    // The opening task's claim held and its update ran (written by the task, read after it).
    std::atomic<bool> mOpeningUpdateStarted{false};
    // An opening editor's first frame is awaited since mFrameHoldStart.
    std::atomic<bool> mFrameHold{false};
    std::chrono::steady_clock::time_point mFrameHoldStart;
    bool mListsShown = true;
    bool mIdlePollResting = false;
    // Seconds (the browser's clock) of the last poll for other instances' changes.
    int64_t mLastIdlePoll = 0;
    // The opening task reads the first lists and hands them over when it ends (message
    // thread); the lists it read meanwhile.
    bool mTaskMakesLists = false;
    // An editor's opening asked for the lists: they come from the task when it reads them.
    bool mEditorAwaitsLists = false;
    std::mutex mTaskListsMutex;
    std::unique_ptr<SFirstLists> mTaskLists;
    std::optional<SListState> mPublishedState;
    std::future<std::unique_ptr<SFirstLists>> mListsReading;
    int mListsRereads = 0;
    // Expires with the task: a posted claim that outlives it does nothing.
    std::shared_ptr<char> mLifetime = std::make_shared<char>(0);
};
} // namespace JuceKelvoraLib
