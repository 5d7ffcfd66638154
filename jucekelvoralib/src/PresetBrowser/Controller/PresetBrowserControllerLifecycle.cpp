// Construction, Initialize (the claim of the update among the instances that share the file),
// the filter controllers' set-up and destruction.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserTexts.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include "basictools/PathTools.h"
#include "basictools/Resources.h"

#include <thread>

namespace JuceKelvoraLib
{
namespace
{
constexpr size_t kReservedEntries = 10000;

SBrowserControllerOptions WithDefaults(SBrowserControllerOptions options)
{
    if (!options.mClock)
        options.mClock = [] {
            return static_cast<int64_t>(
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count());
        };
    if (!options.mSleep)
        options.mSleep = [](std::chrono::milliseconds delay) { std::this_thread::sleep_for(delay); };
    if (!options.mReader)
        options.mReader = std::make_shared<PresetFileReader>();
    if (!options.mFileStatus)
        options.mFileStatus = [](const std::string& path, std::error_code& error) {
            return std::filesystem::status(path, error);
        };
    return options;
}

// Ends the browser's busy state when the update task's body ends, however it ends.
struct SClearBusyAtEnd
{
    std::atomic<bool>& mBusy;
    ~SClearBusyAtEnd() { mBusy = false; }
};

uint32_t RandomSeed()
{
    try
    {
        std::random_device device("/dev/urandom");
        return device();
    }
    catch (const std::exception&)
    {
        return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

std::string ProgramDataPath()
{
    return CSingleton<Kelvora::Resources>::Instance()->GetProgramDataPath();
}

std::string UserDataFolder(const SBrowserControllerOptions& options)
{
    if (options.mUserDataFolder)
        return *options.mUserDataFolder;
    return JuceKelvoraLib::GetSharedDataFolder() + "/" + kMakerFolderName + "/" + GetInstrumentFullName(kThisInstrumentId);
}
} // namespace

PresetBrowserController::PresetBrowserController(std::string databasePath, IPresetManager* presetManager,
                                                 std::vector<std::string> instrumentNames)
    : PresetBrowserController(std::move(databasePath), presetManager, std::move(instrumentNames),
                              SBrowserControllerOptions())
{
}

PresetBrowserController::PresetBrowserController(std::string databasePath, IPresetManager* presetManager,
                                                 std::vector<std::string> instrumentNames,
                                                 SBrowserControllerOptions options)
    // mModel is made before mOptions takes the options over.
    : mPresetManager(presetManager), mModel(databasePath, options.mDatabase), mRandomEngine(RandomSeed()),
      mProjectController("Playlist", UserDataFolder(options)),
      mDatabaseFilePath(databasePath), mOptions(WithDefaults(std::move(options)))
{
    mInstrumentNames = instrumentNames;
    // The bundle's pristine demo, which the store installs for the user when it starts.
    const std::string resources = CSingleton<Kelvora::Resources>::Instance()->GetResourcesFolder();
    if (!resources.empty())
        mProjectController.SetShippedDemoProject(resources + "/projects/reserved/Demo Playlist.kplst");
    if (mModel.mDatabase.IsOpenPending())
    {
        // The keys come from the catalogue alone; the schema and the rows wait for the
        // connection's first use.
        mModel.AddInstruments(instrumentNames, true, false);
        mModel.mDatabase.SetOpenedHook([this, instrumentNames](Database&) {
            mModel.ApplySchemaVersionRule();
            mModel.AddInstruments(instrumentNames, false, true);
        });
    }
    else
    {
        mModel.ApplySchemaVersionRule();
        mModel.AddInstruments(instrumentNames, true);
    }
    mModel.mEntries.reserve(kReservedEntries);
    mBrowseTreeRoot.name = "Root";
    mBrowseTreeRoot.kind = 4;
}

PresetBrowserController::~PresetBrowserController()
{
    if (mBrowserView != nullptr)
        mBrowserView->mAttachedTo = nullptr;
    DetachToolbar(mToolbar);
    SetPlaylistComponent(nullptr);
    if (mActiveFilters.mPanel != nullptr)
        mActiveFilters.mPanel->mChipsOf = nullptr;
    StopBackgroundTasks();
    stopTimer(kPlaylistImportTimer);
}

void PresetBrowserController::StopBackgroundTasks()
{
    stopTimer(kUpdateTimer);
    stopTimer(kPendingEntryTimer);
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

int64_t PresetBrowserController::Now() const
{
    return mOptions.mClock();
}

std::string PresetBrowserController::GetSharedDataFolder() const
{
    return mOptions.mSharedDataFolder ? *mOptions.mSharedDataFolder : ProgramDataPath();
}

std::string PresetBrowserController::GetUserDataFolder() const
{
    return UserDataFolder(mOptions);
}

void PresetBrowserController::Initialize(bool updateDatabase, bool inBackground, bool saveFavorites)
{
    mBusy = inBackground;
    mInBackground = inBackground;
    if (saveFavorites)
        SaveFavoritesStep();
    if (updateDatabase)
    {
        mWaitingForUpdate = true;
        // A connection left for its first use is not opened on the loading thread for the
        // claim: the update timer claims once the instance has loaded.
        if (inBackground && mModel.mDatabase.IsOpenPending())
        {
            mClaimPending = true;
            startTimer(kUpdateTimer, kDeferredClaimMs);
            PostPendingClaim();
        }
        else
            ClaimAndStartUpdate();
    }
    SetUpFilterControllers();
    if (mDeferInitialLists)
    {
        mInitialListsPending = true;
        return;
    }
    UpdateSmartFilledControllers(true);
    RebuildBrowseTree();
}

void PresetBrowserController::PrepareForReading()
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
        return;
    }
    // An opening editor's lists come whole from the opening task or the lists' own reading.
    if (mInitialListsPending && mEditorAwaitsLists && ((mTaskMakesLists && mOpeningTaskRan) || mListsReading.valid()))
    {
        mReaderWaitsForLists = true;
        PublishListState();
        return;
    }
    if (mInitialListsPending && TakeTaskLists())
        return;
    MakeInitialLists();
}

void PresetBrowserController::MakeInitialLists()
{
    if (!mInitialListsPending)
        return;
    mInitialListsPending = false;
    try
    {
        // Before the result list is made, which selects the current preset's entry.
        if (mDescriptionsPending)
        {
            mDescriptionsPending = false;
            for (SmartFilledController* controller : GetFilterControllers())
                controller->ReadDescriptions();
        }
        if (mSelectCurrentWhenPrepared)
            SelectEntryOfCurrentPreset(0);
        UpdateSmartFilledControllers(true);
        RebuildBrowseTree();
    }
    catch (const std::exception& error)
    {
        // The reader gets the browser all the same (its lists empty), as it would have got
        // an instance whose lists failed at Initialize.
        LogDatabase(CLog::kError, "The browser's first lists failed: ", error.what());
    }
    RunCallsWhenListsArrive();
}

void PresetBrowserController::PostPendingClaim()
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

void PresetBrowserController::ClaimAndStartUpdate()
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

bool PresetBrowserController::ClaimUpdate(int64_t& claimTimestamp, std::string& previousValue)
{
    Database& database = mModel.mDatabase;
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

void PresetBrowserController::StartUpdate()
{
    mClaimHeld = true;
    mClaimRefused = false;
    if (!mInBackground)
    {
        try
        {
            UpdateFeaturedAndDescriptions(mModel.mDatabase, true);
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

void PresetBrowserController::RunUpdate(const std::string& path)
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
    UpdateFeaturedAndDescriptions(*database, false);
}

void PresetBrowserController::StartOpeningTask()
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

void PresetBrowserController::HoldHandOverForEditorFrame()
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

void PresetBrowserController::OnEditorFrameShown()
{
    // The views have set what they restore (the result list's header) by their first frame.
    if (mFrameHold && mInitialListsPending)
        PublishListState();
    mFrameHold = false;
    mModel.mDatabase.SetRefusing(false);
}

bool PresetBrowserController::MayHandOver()
{
    if (!mFrameHold)
        return true;
    if (std::chrono::steady_clock::now() - mFrameHoldStart < kLongestFrameHold)
        return false;
    OnEditorFrameShown();
    return true;
}

bool PresetBrowserController::EndOpeningTask(bool& fromTask)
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
    MakeInitialLists();
    return true;
}

void PresetBrowserController::SetUpFilterControllers()
{
    struct SSetUp
    {
        SmartFilledController* mController;
        const char* mTable;
        const char* mColumn;
        const char* mLabel;
        bool mSortByName;
        bool mMultipleSelection;
        bool mRestrictToInstrument;
    };
    const SSetUp setUps[] = {
        {&mBanksController, "Packs", "pack", "Banks", false, false, false},
        {&mTypesController, "Types_V2", "type_v2", "Types", true, false, false},
        {&mSubtypesController, "Subtypes_V2", "subtype_v2", "Subtypes", true, false, false},
        {&mVariationsController, "Variations", "instrument_variation_key_id", "Instruments", true, false, false},
        {&mCharacteristicsController, "Characteristics", "", "Styles", true, true, false},
        {&mTagsController, "Tags", "", "Tags", true, true, true},
        {&mDesignersController, "Sound_Designers", "sound_designer", "Sound Designers", false, false, false},
        {&mPacksController, "Packs", "pack", "Banks", false, false, false},
    };
    mTypesController.mSubtypes = &mSubtypesController;
    // A connection left for its first use is not opened for the descriptions either: they
    // are read with the first lists.
    mDescriptionsPending = mDeferInitialLists && mModel.mDatabase.IsOpenPending();
    for (const SSetUp& setUp : setUps)
    {
        FilterCategoryInfo category;
        category.table = setUp.mTable;
        category.column = setUp.mColumn;
        category.label = setUp.mLabel;
        category.sortByName = setUp.mSortByName;
        category.multipleSelection = setUp.mMultipleSelection;
        if (setUp.mRestrictToInstrument)
            category.restrictionValue = std::to_string(mInstrumentKey);
        setUp.mController->Init(category, this, !mDescriptionsPending);
        if (setUp.mController == &mVariationsController)
        {
            const SInstrumentVariation* variation = FindInstrumentVariation(mInstrumentKey);
            mVariationsController.mEnabled = variation != nullptr && variation->mListedSeparately;
        }
    }
}

std::array<SmartFilledController*, 8> PresetBrowserController::GetFilterControllers()
{
    return {&mBanksController,          &mTypesController, &mSubtypesController,  &mVariationsController,
            &mCharacteristicsController, &mTagsController,  &mDesignersController, &mPacksController};
}

void PresetBrowserController::RefreshUnlessResultModeActive()
{
    if (mList.mFavoritesOnly || mList.mRecentOnly || mList.mUserPresetsOnly)
        return;
    UpdateSmartFilledControllers(false);
    Refilter(true, true);
}

void PresetBrowserController::Refilter(bool rebuild, bool updateView)
{
    // Before the first reader nobody sees the result list: it is made for the reader then.
    // A refilter from within a refilter (a view reacting to its update) does nothing.
    if (mRefiltering || mInitialListsPending)
        return;
    const ScopedViewUpdate guard(*this);
    if (rebuild)
        BuildFilterQuery(mList.mSearchText, mList.mFavoritesOnly, mList.mFavoritesFirst, mList.mFeaturedFirst, mList.mRecentOnly, mList.mUserPresetsOnly,
                         mList.mSortOrder, mList.mSortDescending, mList.mSecondarySortOrder, mList.mSecondarySortDescending);
    if (mBrowserView != nullptr)
        mBrowserView->UpdateView(updateView);
}

void PresetBrowserController::RefreshResultListView()
{
    if (mBrowserView != nullptr)
        mBrowserView->UpdateSelectionInfo();
}

void PresetBrowserController::OnFilterChanged(SmartFilledController* /*controller*/)
{
    Refilter(true, true);
}

std::string PresetBrowserController::GetDatabaseFolder() const
{
    return PathTools::GetParentPath(mDatabaseFilePath);
}

IPlaylistController* PresetBrowserController::GetPlaylistController()
{
    return mPlaylistController.get();
}
} // namespace JuceKelvoraLib
