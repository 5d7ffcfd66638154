// The library update task at the update timer's ticks: the task's end taken over on the message
// thread, and the idle poll that follows the updates of the other instances that share the file
// (and takes over a claim they abandoned).

#include "jucekelvoralib/src/PresetBrowser/Controller/LibraryUpdateTask.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace JuceKelvoraLib
{
void LibraryUpdateTask::OnUpdateTimer()
{
    if (mClaimPending)
    {
        mClaimPending = false;
        ClaimAndStartUpdate();
        return;
    }
    // Nothing of the database on the message thread before an opening editor's first
    // frame: the next tick tries again.
    if (!MayHandOver())
        return;
    if (mListsReading.valid())
    {
        if (mListsReading.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready)
            FinishListsReading();
        if (!mUpdateTask.valid())
            return;
    }
    // The opening task that reads the lists hands them over when it ends; an opening
    // editor's lists are read on a thread, others here.
    else if (mReaderWaitsForLists && mInitialListsPending && !(mTaskMakesLists && mOpeningTaskRan))
    {
        if (mEditorAwaitsLists)
        {
            StartListsReading();
            if (!mUpdateTask.valid())
                return;
        }
        else
        {
            mReaderWaitsForLists = false;
            mHooks.MakeInitialLists();
        }
    }
    if (mUpdateTask.valid())
    {
        if (mUpdateTask.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready)
        {
            FinishUpdateTask();
            return;
        }
        if (mRefreshRequested)
        {
            mHooks.UpdateSmartFilledControllers(false);
            mRefreshRequested = false;
            mHooks.Refilter(true, true);
        }
        return;
    }
    if (mRefreshRequested)
    {
        mHooks.UpdateSmartFilledControllers(false);
        mRefreshRequested = false;
        mHooks.Refilter(true, true);
        return;
    }
    PollOtherInstances();
    if (!mListsShown)
        StartIdlePoll();
}

void LibraryUpdateTask::FinishUpdateTask()
{
    std::future<void> task = std::move(mUpdateTask);
    std::exception_ptr error;
    try
    {
        task.get();
    }
    catch (...)
    {
        error = std::current_exception();
    }
    // The connection comes back from the opening task, with the first lists for a reader
    // that came meanwhile.
    bool fromTask = false;
    const bool listed = mOpeningTaskRan && EndOpeningTask(fromTask);
    // The task ran its closing steps on every path: poll as usual from now on, from the
    // counter its end wrote (another instance's edit after it changes value or time).
    mRefreshRequested = false;
    if (const uint64_t resetTime = mResetTime.exchange(0); resetTime != 0)
    {
        mLastUpdateCounter = "0";
        mLastUpdateCounterTime = resetTime;
    }
    StartIdlePoll();
    // The update wrote the shipped descriptions: a first start shows them now, not from the
    // next start on. The lists the task read after the update hold them already.
    const bool keptForReader = mInitialListsPending && (HasTaskLists() || mListsReading.valid());
    if (!listed && !keptForReader)
    {
        mHooks.ReadDescriptions();
        mHooks.UpdateSmartFilledControllers(false);
    }
    if (!fromTask)
        mHooks.Refilter(true, true);
    mHooks.RunStepsKeptUntilListed();
    if (error)
        std::rethrow_exception(error);
}

void LibraryUpdateTask::StartIdlePoll()
{
    // The lists' reading is taken at the busy period; the idle poll follows it.
    if (mListsReading.valid())
    {
        startTimer(kUpdateTimer, kBusyPollMs);
        return;
    }
    // Another instance's update is awaited through the poll: it runs until that one ends.
    mIdlePollResting = !mListsShown && !mWaitingForUpdate;
    if (mIdlePollResting)
        stopTimer(kUpdateTimer);
    else
    {
        // What the lists hold is as fresh as a poll now: the period starts again. A read-only
        // library has no update to await: the next tick ends the wait.
        mLastIdlePoll = Now();
        startTimer(kUpdateTimer, mWaitingForUpdate && mModel.mDatabase.IsReadOnly() ? kBusyPollMs : kIdlePollMs);
    }
}

void LibraryUpdateTask::SetListsShown(bool shown)
{
    if (shown == mListsShown)
        return;
    mListsShown = shown;
    // Only the idle poll rests: the timer's other waits keep their period. Shown again, the
    // first poll comes a period later, as after any restart (never on the opening's road).
    if (!shown && isTimerRunning(kUpdateTimer) && getTimerInterval(kUpdateTimer) == kIdlePollMs)
        StartIdlePoll();
    else if (shown && mIdlePollResting)
        StartIdlePoll();
}

void LibraryUpdateTask::PollIfResting()
{
    // A reader of lists that no poll kept fresh: as fresh as the idle poll would have kept them.
    if (!mIdlePollResting || std::llabs(Now() - mLastIdlePoll) < kIdlePollMs / 1000)
        return;
    try
    {
        PollOtherInstances();
    }
    catch (const std::exception& error)
    {
        LogDatabase(CLog::kError, "The library's poll failed: ", error.what());
    }
}

void LibraryUpdateTask::PollOtherInstances()
{
    mLastIdlePoll = Now();
    Database& database = mModel.mDatabase;
    bool changed = false;
    std::string counter;
    uint64_t timestamp = 0;
    if (PresetBrowserModel::GetStatus(database, kStatusUpdateCounter, counter, timestamp) == 0)
        changed = counter != mLastUpdateCounter || (mLastUpdateCounterTime != 0 && timestamp != mLastUpdateCounterTime);
    const bool counted = changed;

    bool finished = false;
    std::string claim;
    uint64_t claimTime = 0;
    if (mWaitingForUpdate && database.IsReadOnly())
        finished = true;
    else if (mWaitingForUpdate && PresetBrowserModel::GetStatus(database, kStatusDbUpdate, claim, claimTime) == 0)
    {
        const bool stale = std::llabs(Now() - static_cast<int64_t>(claimTime)) > kStaleClaimSeconds;
        if (claim == "0" && !mClaimRefused)
            finished = true;
        else if (claim == "0" || stale)
        {
            // The instance that claimed the update ended without finishing it, or this
            // instance's own claim found the file busy and nobody has claimed it since.
            TakeOverClaim();
            return;
        }
        else
        {
            // Another instance's update runs: its end is awaited as usual.
            mClaimRefused = false;
        }
    }

    std::vector<std::string> names;
    database.ExecuteList("SELECT DISTINCT name FROM Instruments WHERE category_id IS NULL", &names);
    if (!names.empty())
    {
        LogDatabase(CLog::kWarning, "Categories invalid, refresh instrument id on database.");
        mModel.AddInstruments(names, false);
        changed = true;
    }

    std::vector<std::string> paths;
    database.ExecuteList(
        "SELECT DISTINCT pi.file_path FROM Preset_Id pi INNER JOIN Instruments i ON i.key_id = pi.instrument_key "
        "INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id WHERE v.name == 'Undefined' OR "
        "v.name == 'Dual' OR v.name == 'Split' OR v.name == 'Multi'",
        &paths);
    for (const std::string& path : paths)
    {
        LogDatabase(CLog::kWarning, path, " with variations invalid : update on database.");
        mHooks.UpdatePresetVariation(database, path);
    }

    const std::string followedCounter = mLastUpdateCounter;
    const uint64_t followedTime = mLastUpdateCounterTime;
    if (!paths.empty() || changed || finished)
    {
        DropTaskLists();
        mLastUpdateCounter = counter;
        mLastUpdateCounterTime = timestamp;
        mHooks.RunVariationsPass(database);
        mHooks.UpdateSmartFilledControllers(false);
    }
    // Another instance's edit (or its update's end): its changes are shown here too.
    // A poll inside a refilter (a reader's) cannot follow: the value stays unseen for the next.
    if (counted && !finished && !mHooks.FollowOtherInstances())
    {
        mLastUpdateCounter = followedCounter;
        mLastUpdateCounterTime = followedTime;
    }
    if (finished)
    {
        mWaitingForUpdate = false;
        mBusy = false;
        mHooks.Refilter(true, true);
        mHooks.RunStepsKeptUntilListed();
        mHooks.ImportPlaylists();
        if (database.IsReadOnly())
            StartIdlePoll();
    }
}

void LibraryUpdateTask::CountOwnEdit()
{
    Database& database = mModel.mDatabase;
    SOwnCount count;
    {
        // Read and raised under the write lock: two instances' edits raise it twice.
        std::optional<Database::Transaction> transaction;
        if (!mBusy)
        {
            transaction.emplace(database);
            if (!transaction->IsOpen())
            {
                LogDatabase(CLog::kWarning, "The library's change counter could not be raised: the file is busy");
                return;
            }
        }
        if (RaiseOwnCount(count) != 0 || (transaction && transaction->Commit() != 0))
        {
            LogDatabase(CLog::kWarning, "The library's change counter could not be raised");
            return;
        }
    }
    KeepOwnCount(count);
}

int LibraryUpdateTask::RaiseOwnCount(SOwnCount& count)
{
    Database& database = mModel.mDatabase;
    std::string before;
    uint64_t beforeTime = 0;
    // A library without the row keeps no counter: the edit stands without its notice.
    if (PresetBrowserModel::GetStatus(database, kStatusUpdateCounter, before, beforeTime) != 0)
        return 0;
    std::string written = PresetBrowserModel::NextUpdateCounter(before);
    // After this instance's update set it back, on above what the update overwrote: an
    // instance that saw that value and not the "0" sees a new one.
    const uint64_t above = mCounterAfterReset;
    if (before == "0" && above > std::stoull(written))
        written = std::to_string(above);
    const int64_t writtenTime = PresetBrowserModel::NextUpdateCounterTime(beforeTime, Now());
    const int result = PresetBrowserModel::SetStatus(database, kStatusUpdateCounter, written, writtenTime);
    if (result != 0)
        return result;
    count.mWritten = written;
    count.mTime = static_cast<uint64_t>(writtenTime);
    count.mSeen =
        before == mLastUpdateCounter && (mLastUpdateCounterTime == 0 || beforeTime == mLastUpdateCounterTime);
    return 0;
}

void LibraryUpdateTask::KeepOwnCount(const SOwnCount& count)
{
    if (!count.mSeen || count.mWritten.empty())
        return;
    mLastUpdateCounter = count.mWritten;
    mLastUpdateCounterTime = count.mTime;
}

void LibraryUpdateTask::TakeOverClaim()
{
    Database& database = mModel.mDatabase;
    bool claimed = false;
    bool abandoned = false;
    {
        Database::Transaction transaction(database);
        if (transaction.IsOpen())
        {
            // Read again inside the write lock: another waiting instance may have been first.
            std::string value;
            uint64_t timestamp = 0;
            if (PresetBrowserModel::GetStatus(database, kStatusDbUpdate, value, timestamp) == 0)
            {
                abandoned = value != "0" && std::llabs(Now() - static_cast<int64_t>(timestamp)) > kStaleClaimSeconds;
                if (abandoned || (value == "0" && mClaimRefused))
                    claimed = PresetBrowserModel::SetStatus(database, kStatusDbUpdate, "1", Now()) == 0;
            }
            if (transaction.Commit() != 0)
                claimed = false;
        }
    }
    if (!claimed)
        return;
    if (abandoned)
        LogDatabase(CLog::kWarning, "The database update claimed by another instance was not finished: taken over");
    else
        LogDatabase(CLog::kNotice, "The database update whose claim found the file busy is claimed now");
    StartUpdate();
}
} // namespace JuceKelvoraLib
