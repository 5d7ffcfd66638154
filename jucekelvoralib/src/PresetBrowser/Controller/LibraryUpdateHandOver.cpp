// The library update task's hand-over: the hold of the message thread's database work until an
// opening editor's first frame, and the first lists that the opening task or a reading of their
// own make off the message thread, kept under a lock until the message thread takes them.

#include "jucekelvoralib/src/PresetBrowser/Controller/LibraryUpdateTask.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"

namespace JuceKelvoraLib
{
void LibraryUpdateTask::HoldHandOverForEditorFrame()
{
    // Only the first opening: later ones find the lists made.
    if (!mInitialListsPending)
        return;
    mFrameHoldStart = std::chrono::steady_clock::now();
    mFrameHold = true;
    mEditorAwaitsLists = true;
    PublishListState();
    mModel.mDatabase.SetRefusing(true);
}

void LibraryUpdateTask::OnEditorFrameShown()
{
    // The views have set what they restore (the result list's header) by their first frame.
    if (mFrameHold && mInitialListsPending)
        PublishListState();
    mFrameHold = false;
    mModel.mDatabase.SetRefusing(false);
}

bool LibraryUpdateTask::MayHandOver()
{
    if (!mFrameHold)
        return true;
    if (std::chrono::steady_clock::now() - mFrameHoldStart < kLongestFrameHold)
        return false;
    OnEditorFrameShown();
    return true;
}

bool LibraryUpdateTask::EndOpeningTask(bool& fromTask)
{
    // Not claimed, or another instance's update runs: the idle poll follows as after a claim
    // on the message thread.
    mOpeningTaskRan = false;
    mTaskMakesLists = false;
    if (!mReaderWaitsForLists)
        return false;
    mReaderWaitsForLists = false;
    fromTask = TakeTaskLists();
    if (fromTask || !mInitialListsPending)
        return true;
    if (mEditorAwaitsLists)
    {
        // Read for a state the views have left: read again, the message thread waits.
        mReaderWaitsForLists = true;
        StartListsReading();
        return false;
    }
    mHooks.MakeInitialLists();
    return true;
}

void LibraryUpdateTask::PublishListState()
{
    SListState state = mHooks.CaptureListState();
    const std::lock_guard<std::mutex> lock(mTaskListsMutex);
    mPublishedState = std::move(state);
}

void LibraryUpdateTask::StoreTaskLists()
{
    try
    {
        SListState state;
        {
            const std::lock_guard<std::mutex> lock(mTaskListsMutex);
            if (!mPublishedState)
                return;
            state = *mPublishedState;
        }
        std::unique_ptr<SFirstLists> lists = mHooks.ReadFirstLists(state);
        const std::lock_guard<std::mutex> lock(mTaskListsMutex);
        mTaskLists = std::move(lists);
    }
    catch (const std::exception& error)
    {
        // The message thread makes them then, as before.
        LogDatabase(CLog::kError, "The browser's first lists could not be read on the update task: ", error.what());
    }
}

bool LibraryUpdateTask::HasTaskLists()
{
    const std::lock_guard<std::mutex> lock(mTaskListsMutex);
    return mTaskLists != nullptr;
}

void LibraryUpdateTask::DropTaskLists()
{
    const std::lock_guard<std::mutex> lock(mTaskListsMutex);
    mTaskLists.reset();
}

bool LibraryUpdateTask::TakeTaskLists()
{
    std::unique_ptr<SFirstLists> lists;
    {
        const std::lock_guard<std::mutex> lock(mTaskListsMutex);
        lists = std::move(mTaskLists);
    }
    return mHooks.TakeFirstLists(std::move(lists));
}

void LibraryUpdateTask::StartListsReading()
{
    const SListState state = mHooks.CaptureListState();
    mListsReading = std::async(std::launch::async, [this, state] { return mHooks.ReadFirstLists(state); });
    if (!isTimerRunning(kUpdateTimer) || getTimerInterval(kUpdateTimer) > kBusyPollMs)
        startTimer(kUpdateTimer, kBusyPollMs);
}

void LibraryUpdateTask::FinishListsReading()
{
    // A state changed while its lists were read is read again; the third time the message
    // thread reads them.
    constexpr int kLongestRereads = 3;
    std::unique_ptr<SFirstLists> lists;
    try
    {
        lists = mListsReading.get();
    }
    catch (const std::exception& error)
    {
        LogDatabase(CLog::kError, "The browser's first lists could not be read: ", error.what());
    }
    if (mHooks.TakeFirstLists(std::move(lists)))
    {
        mListsRereads = 0;
        mReaderWaitsForLists = false;
    }
    else if (mInitialListsPending && lists == nullptr)
        mHooks.MakeInitialLists();
    else if (mInitialListsPending && ++mListsRereads < kLongestRereads)
        StartListsReading();
    else
        mHooks.MakeInitialLists();
    if (!mListsReading.valid() && !mUpdateTask.valid())
    {
        StartIdlePoll();
        mHooks.RunStepsKeptUntilListed();
    }
}
} // namespace JuceKelvoraLib
