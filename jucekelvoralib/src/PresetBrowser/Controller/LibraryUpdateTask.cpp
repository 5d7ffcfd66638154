// The library update task's claim, its start on a task or on the message thread, and its stop.
// Beside it: the update timer's ticks and the idle poll (LibraryUpdatePoll.cpp), the hand-over
// of the first lists (LibraryUpdateHandOver.cpp).

#include "jucekelvoralib/src/PresetBrowser/Controller/LibraryUpdateTask.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"

#include <cstdlib>
#include <vector>

namespace JuceKelvoraLib
{
namespace
{
// Ends the browser's busy state when the update task's body ends, however it ends.
struct SClearBusyAtEnd
{
    std::atomic<bool>& mBusy;
    ~SClearBusyAtEnd() { mBusy = false; }
};
} // namespace

LibraryUpdateTask::LibraryUpdateTask(const SLibraryUpdateSources& sources, ILibraryUpdateHooks& hooks)
    : SLibraryUpdateSources(sources), mHooks(hooks)
{
}

bool LibraryUpdateTask::WaitForUpdateTask(std::chrono::milliseconds timeout) const
{
    return mUpdateTask.valid() && mUpdateTask.wait_for(timeout) == std::future_status::ready;
}

bool LibraryUpdateTask::IsListingAwaited() const
{
    return mClaimPending || mWaitingForUpdate.load() || mUpdateTask.valid() || mListsReading.valid();
}

void LibraryUpdateTask::SetInBackground(bool inBackground)
{
    mBusy = inBackground;
    mInBackground = inBackground;
}

void LibraryUpdateTask::BeginUpdate()
{
    mWaitingForUpdate = true;
    // A connection left for its first use is not opened on the loading thread for the
    // claim: the update timer claims once the instance has loaded.
    if (mInBackground && mModel.mDatabase.IsOpenPending())
    {
        mClaimPending = true;
        startTimer(kUpdateTimer, kDeferredClaimMs);
        PostPendingClaim();
    }
    else
        ClaimAndStartUpdate();
}

bool LibraryUpdateTask::PrepareForReading()
{
    PollIfResting();
    // A reader before the update timer's first tick: the update starts for it, as it would
    // have at initialize, so that it lists what the library holds.
    if (mClaimPending)
    {
        mClaimPending = false;
        ClaimAndStartUpdate();
    }
    // An editor that opens reads nothing of the file: its views show empty lists, and the
    // first lists come at the update timer's first tick after its first frame.
    if (!MayHandOver())
    {
        mReaderWaitsForLists = mInitialListsPending;
        if (mInitialListsPending)
            PublishListState();
        return true;
    }
    // An opening editor's lists come whole from the opening task or the lists' own reading.
    if (mInitialListsPending && mEditorAwaitsLists && ((mTaskMakesLists && mOpeningTaskRan) || mListsReading.valid()))
    {
        mReaderWaitsForLists = true;
        PublishListState();
        return true;
    }
    return mInitialListsPending && TakeTaskLists();
}

void LibraryUpdateTask::Stop()
{
    // The lists' reading reads on a connection of its own: it ends by itself.
    if (mListsReading.valid())
        mListsReading.wait();
    if (!mUpdateTask.valid())
        return;
    mStopRequested = true;
    try
    {
        mUpdateTask.get();
    }
    catch (const std::exception& error)
    {
        LogDatabase(CLog::kError, "The database update ended with: ", error.what());
    }
    catch (...)
    {
        LogDatabase(CLog::kError, "The database update ended with an unknown exception");
    }
    // The opening task is joined: the connection is the message thread's again.
    mModel.mDatabase.EndLoan();
    mOpeningTaskRan = false;
}

void LibraryUpdateTask::PostPendingClaim()
{
    // Also with the first messages the host's loop delivers after the load, which may come
    // well before the timer's tick: a host that reads the library right after loading finds
    // the update as far along as one started at initialize.
    const std::weak_ptr<char> alive = mLifetime;
    juce::MessageManager::callAsync([this, alive] {
        if (alive.expired() || !mClaimPending)
            return;
        mClaimPending = false;
        try
        {
            ClaimAndStartUpdate();
        }
        catch (const std::exception& error)
        {
            LogDatabase(CLog::kError, "The library's update could not start: ", error.what());
        }
        catch (...)
        {
            LogDatabase(CLog::kError, "The library's update could not start");
        }
    });
}

void LibraryUpdateTask::ClaimAndStartUpdate()
{
    if (mModel.mDatabase.IsLent())
        return;
    if (mInBackground && mModel.mDatabase.IsOpenPending())
    {
        StartOpeningTask();
        return;
    }
    int64_t claimTimestamp = 0;
    std::string previousValue;
    const bool claimed = ClaimUpdate(claimTimestamp, previousValue);
    const int64_t now = Now();
    if (!claimed)
        StartIdlePoll();
    else if (std::llabs(now - claimTimestamp) > kStaleClaimSeconds || previousValue == "0")
        StartUpdate();
    else
        StartIdlePoll();
}

bool LibraryUpdateTask::ClaimUpdate(int64_t& claimTimestamp, std::string& previousValue)
{
    Database& database = mModel.mDatabase;
    // A library that cannot be written is read as it stands: no update, no claim.
    if (database.IsLoaded() && database.IsReadOnly())
        return false;
    if (database.IsLoaded())
        database.CheckpointWal(SQLITE_CHECKPOINT_FULL);
    bool claimed = false;
    {
        Database::Transaction transaction(database);
        mClaimRefused = transaction.WasRefusedAsBusy();
        if (transaction.IsOpen())
        {
            uint64_t timestamp = 0;
            if (PresetBrowserModel::GetStatus(database, kStatusDbUpdate, previousValue, timestamp) == 0)
            {
                claimTimestamp = static_cast<int64_t>(timestamp);
                claimed = PresetBrowserModel::SetStatus(database, kStatusDbUpdate, "1", Now()) == 0;
            }
            if (transaction.Commit() != 0)
                claimed = false;
        }
    }
    if (claimed && database.IsLoaded())
        database.CheckpointWal(SQLITE_CHECKPOINT_FULL);
    return claimed;
}

void LibraryUpdateTask::StartUpdate()
{
    mClaimHeld = true;
    mClaimRefused = false;
    if (!mInBackground)
    {
        try
        {
            mHooks.UpdateFeaturedAndDescriptions(mModel.mDatabase, true);
        }
        catch (const std::exception& error)
        {
            LogDatabase(CLog::kError, "Exception catched in PresetBrowserController::Initialize: ", error.what());
        }
        return;
    }
    mBusy = true;
    const std::string path = mDatabaseFilePath;
    mUpdateTask = std::async(std::launch::async, [this, path] {
        const SClearBusyAtEnd clearBusy{mBusy};
        RunUpdate(path);
    });
    startTimer(kUpdateTimer, kBusyPollMs);
}

void LibraryUpdateTask::RunUpdate(const std::string& path)
{
    SDatabaseOptions options = mOptions.mDatabase;
    // The browser's connection has checked the file already.
    options.mCheckIntegrity = false;
    std::unique_ptr<Database> database;
    try
    {
        database = std::make_unique<Database>(path, options);
    }
    catch (const std::exception&)
    {
        // Without a connection nothing can be written; the waiting ends all the same.
        mWaitingForUpdate = false;
        mClaimHeld = false;
        startTimer(kPlaylistImportTimer, kPlaylistImportDelayMs);
        throw;
    }
    mHooks.UpdateFeaturedAndDescriptions(*database, false);
}

void LibraryUpdateTask::StartOpeningTask()
{
    // The browser's own connection goes to the task: its open, the schema's rule and the
    // update's claim with its checkpoints run there, not on the message thread, and come
    // back when the claim is done; the update goes on on the task's own connection.
    mModel.mDatabase.Lend();
    mOpeningTaskRan = true;
    mOpeningUpdateStarted = false;
    mBusy = true;
    // The first lists, still awaited, are read by the task too, after the update that fills
    // the library, for an editor that opens meanwhile (it publishes the filters' state): an
    // instance nobody opens reads and keeps no lists.
    mTaskMakesLists = mInitialListsPending;
    const bool readLists = mTaskMakesLists;
    const std::string path = mDatabaseFilePath;
    mUpdateTask = std::async(std::launch::async, [this, path, readLists] {
        mModel.mDatabase.Borrow();
        const SClearBusyAtEnd clearBusy{mBusy};
        int64_t claimTimestamp = 0;
        std::string previousValue;
        bool claimed = false;
        {
            // The connection goes back once the claim is done, whatever ends it.
            struct SEndLoan
            {
                Database& mDatabase;
                ~SEndLoan() { mDatabase.EndLoan(); }
            } endLoan{mModel.mDatabase};
            claimed = ClaimUpdate(claimTimestamp, previousValue);
        }
        if (claimed && (std::llabs(Now() - claimTimestamp) > kStaleClaimSeconds || previousValue == "0"))
        {
            mClaimHeld = true;
            mOpeningUpdateStarted = true;
            RunUpdate(path);
        }
        if (readLists && !mStopRequested)
            StoreTaskLists();
    });
    startTimer(kUpdateTimer, kBusyPollMs);
}

void LibraryUpdateTask::CloseUpdate(Database& database)
{
    mClaimHeld = false;
    std::string counter;
    uint64_t timestamp = 0;
    if (PresetBrowserModel::GetStatus(database, kStatusUpdateCounter, counter, timestamp) == 0)
        mCounterAfterReset = std::stoull(PresetBrowserModel::NextUpdateCounter(counter));
    const int64_t resetTime = PresetBrowserModel::NextUpdateCounterTime(timestamp, Now());
    PresetBrowserModel::SetStatus(database, kStatusDbUpdate, "0", Now());
    if (PresetBrowserModel::SetStatus(database, kStatusUpdateCounter, "0", resetTime) == 0)
        mResetTime = static_cast<uint64_t>(resetTime);
    if (database.IsLoaded())
        database.CheckpointWal(SQLITE_CHECKPOINT_PASSIVE);
    mWaitingForUpdate = false;
    startTimer(kPlaylistImportTimer, kPlaylistImportDelayMs);
}
} // namespace JuceKelvoraLib
