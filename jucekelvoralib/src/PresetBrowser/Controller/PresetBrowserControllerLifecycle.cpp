// Construction, Initialize and the first reader's lists, the filter controllers' set-up, the
// update's body on the connection it runs on, the timers (whose update ticks go to the library
// update task) with the pending entry's load, destruction, and the concrete browser behind a
// preset manager with the announcement of its rows' change.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/BrowserHooks.h"

#include "basictools/PathTools.h"
#include "basictools/Resources.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/ScopedViewUpdate.h"
#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include <stdexcept>
#include <thread>

namespace JuceKelvoraLib
{
namespace
{
// Handed to the entry list's reserve in the constructor, so that filling the list starts with
// room; nothing here uses it as an upper limit.
constexpr size_t kReservedEntries = 10000;

// Fills the four callables and readers that were left unset, so Now() and other users of mOptions
// can call them without a check. The folder options stay as given: their fallbacks are chosen each
// time a folder is asked for.
SBrowserControllerOptions WithDefaults(SBrowserControllerOptions options)
{
    // Whole seconds since the epoch, the fraction cut off: 1700000000.9 s gives 1700000000. This
    // is the wall clock, so it can step back when the system time is set.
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
    // The overload with an error code reports a failed lookup through it instead of throwing a
    // filesystem_error. It follows symbolic links, so a link yields the status of its target.
    if (!options.mFileStatus)
        options.mFileStatus = [](const std::string& path, std::error_code& error) {
            return std::filesystem::status(path, error);
        };
    return options;
}

// A standard library may refuse the device name by throwing, or the device may fail to open; the
// seed then comes from the steady clock. The cast keeps the low 32 bits of the tick count, so
// 4294967301 (2^32 + 5) gives the seed 5.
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

// A free function on the options, not a method on mOptions, because the constructor needs the
// folder for mProjectController while the options are still its own parameter.
std::string UserDataFolder(const SBrowserControllerOptions& options)
{
    if (options.mUserDataFolder)
        return *options.mUserDataFolder;
    // The qualified name picks the namespace's function, not the controller's method
    // GetSharedDataFolder, which has its own option and fallback.
    return JuceKelvoraLib::GetSharedDataFolder() + "/" + kMakerFolderName + "/" + GetInstrumentFullName(kThisInstrumentId);
}
} // namespace

// Members are initialised in the order the class declares them, whatever the order written here.
// mProjectController also reads the options, so it too must be declared before mOptions, which
// moves them away. The body then prepares the instruments, at once or in two halves when the
// connection is still to be opened.
PresetBrowserController::PresetBrowserController(std::string databasePath, IPresetManager* presetManager,
                                                 std::vector<std::string> instrumentNames,
                                                 SBrowserControllerOptions options)
    // mModel is made before mOptions takes the options over.
    : mHooks(std::make_unique<Hooks>(*this)), mPresetManager(presetManager),
      mModel(databasePath, options.mDatabase), mRandomEngine(RandomSeed()),
      mProjectController("Playlist", UserDataFolder(options)), mDatabaseFilePath(databasePath),
      mOptions(WithDefaults(std::move(options)))
{
    mInstrumentNames = instrumentNames;
    // The bundle's pristine demo, which the store installs for the user when it starts.
    const std::string resources = CSingleton<Kelvora::Resources>::Instance()->GetResourcesFolder();
    // With an empty folder the path would become the absolute "/projects/reserved/Demo
    // Playlist.kplst", so no demo is set then.
    if (!resources.empty())
        mProjectController.SetShippedDemoProject(resources + "/projects/reserved/Demo Playlist.kplst");
    if (mModel.mDatabase.IsOpenPending())
    {
        // The keys come from the catalogue alone; the schema and the rows wait for the
        // connection's first use.
        mModel.AddInstruments(instrumentNames, true, false);
        // The other half of the call above: it runs with the connection open, the schema rule
        // first because the rows are written into that schema. The lambda keeps its own copy of
        // the names but only a pointer to the controller, which must still exist when the hook
        // runs.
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
    mWalk.mBrowseTreeRoot.name = "Root";
    mWalk.mBrowseTreeRoot.kind = 4;
}

// The view, toolbar, playlist component and filter panel are cut loose first, so none that lives
// on keeps a pointer to a dead controller. All of this happens in the body, while the members that
// the hooks and the update task use still exist.
PresetBrowserController::~PresetBrowserController()
{
    if (mViews.mBrowserView != nullptr)
        mViews.mBrowserView->mAttachedTo = nullptr;
    DetachToolbar(mViews.mToolbar);
    SetPlaylistComponent(nullptr);
    if (mActiveFilters.mPanel != nullptr)
        mActiveFilters.mPanel->mChipsOf = nullptr;
    StopBackgroundTasks();
    // StopBackgroundTasks leaves the import timer running, so it needs its own stop here.
    stopTimer(kPlaylistImportTimer);
}

// The timers stop before the task does, so no further tick is passed to a task that is being
// stopped.
void PresetBrowserController::StopBackgroundTasks()
{
    stopTimer(kUpdateTimer);
    stopTimer(kPendingEntryTimer);
    mUpdate.Stop();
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

// The background flag has to be set before BeginUpdate, and the favorites step comes before the
// update starts. The filter controllers are set up in either case; only the filling of the lists
// can be put off.
void PresetBrowserController::Initialize(bool updateDatabase, bool inBackground, bool saveFavorites)
{
    mUpdate.SetInBackground(inBackground);
    if (saveFavorites)
        SaveFavoritesStep();
    if (updateDatabase)
        mUpdate.BeginUpdate();
    SetUpFilterControllers();
    // From here until MakeInitialLists clears the flag, Refilter returns without doing anything.
    if (mFirstLists.mDeferInitialLists)
    {
        mFirstLists.mInitialListsPending = true;
        return;
    }
    UpdateSmartFilledControllers(true);
    RebuildBrowseTree();
}

// True from the task ends the call and leaves the lists to it. Otherwise they are made here, and
// repeated calls cost little because MakeInitialLists returns once nothing is pending.
void PresetBrowserController::PrepareForReading()
{
    if (mUpdate.PrepareForReading())
        return;
    MakeInitialLists();
}

void PresetBrowserController::MakeInitialLists()
{
    if (!mFirstLists.mInitialListsPending)
        return;
    // Cleared before the work, since a Refilter reached from the steps below would otherwise
    // return at once and leave the result list unmade. It also means that a failed attempt is not
    // repeated.
    mFirstLists.mInitialListsPending = false;
    try
    {
        // Before the result list is made, which selects the current preset's entry.
        if (mFirstLists.mDescriptionsPending)
        {
            mFirstLists.mDescriptionsPending = false;
            for (SmartFilledController* controller : Categories().GetFilterControllers())
                controller->ReadDescriptions();
        }
        if (mFirstLists.mSelectCurrentWhenPrepared)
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
    // Outside the try block, so the waiting calls run after a logged failure as well.
    RunCallsWhenListsArrive();
}

void PresetBrowserController::SetUpFilterControllers()
{
    // One row per filter controller; the loop below copies it into the category that Init
    // receives. The pointers refer to members of this controller, so the table owns nothing.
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
        {&mCategories.mBanksController, "Packs", "pack", "Banks", false, false, false},
        {&mCategories.mTypesController, "Types_V2", "type_v2", "Types", true, false, false},
        {&mCategories.mSubtypesController, "Subtypes_V2", "subtype_v2", "Subtypes", true, false, false},
        {&mCategories.mVariationsController, "Variations", "instrument_variation_key_id", "Instruments", true, false, false},
        {&mCategories.mCharacteristicsController, "Characteristics", "", "Styles", true, true, false},
        {&mCategories.mTagsController, "Tags", "", "Tags", true, true, true},
        {&mCategories.mDesignersController, "Sound_Designers", "sound_designer", "Sound Designers", false, false, false},
        {&mCategories.mPacksController, "Packs", "pack", "Banks", false, false, false},
    };
    // Linked before the loop, so the types controller already knows its subtypes when Init runs.
    mCategories.mTypesController.mSubtypes = &mCategories.mSubtypesController;
    // A connection left for its first use is not opened for the descriptions either: they
    // are read with the first lists.
    mFirstLists.mDescriptionsPending = mFirstLists.mDeferInitialLists && mModel.mDatabase.IsOpenPending();
    for (const SSetUp& setUp : setUps)
    {
        FilterCategoryInfo category;
        category.table = setUp.mTable;
        category.column = setUp.mColumn;
        category.label = setUp.mLabel;
        category.sortByName = setUp.mSortByName;
        category.multipleSelection = setUp.mMultipleSelection;
        // The restriction is the instrument key as decimal text, so key 3 becomes "3";
        // mInstrumentKey must therefore have its value before this method runs.
        if (setUp.mRestrictToInstrument)
            category.restrictionValue = std::to_string(mInstrumentKey);
        setUp.mController->Init(category, &HooksAs<ICategoryHooks>(), !mFirstLists.mDescriptionsPending);
        if (setUp.mController == &mCategories.mVariationsController)
        {
            // An instrument without a known variation gives null and switches this filter off, as
            // does one that is not listed separately.
            const SInstrumentVariation* variation = FindInstrumentVariation(mInstrumentKey);
            mCategories.mVariationsController.mEnabled = variation != nullptr && variation->mListedSeparately;
        }
    }
}

// With rebuild false the existing query stays and only the view is updated. The second flag does
// not decide whether the view is called; it is passed on to UpdateView.
void PresetBrowserController::Refilter(bool rebuild, bool updateView)
{
    // Before the first reader nobody sees the result list: it is made for the reader then.
    // A refilter from within a refilter (a view reacting to its update) does nothing.
    if (mRefiltering || mFirstLists.mInitialListsPending)
        return;
    const ScopedViewUpdate guard(*this);
    if (rebuild)
        Query().BuildFilterQuery(mList.mSearchText, mList.mFavoritesOnly, mList.mFavoritesFirst, mList.mFeaturedFirst, mList.mRecentOnly, mList.mUserPresetsOnly,
                         mList.mSortOrder, mList.mSortDescending, mList.mSecondarySortOrder, mList.mSecondarySortDescending);
    if (mViews.mBrowserView != nullptr)
        mViews.mBrowserView->UpdateView(updateView);
}

void PresetBrowserController::RefreshResultListView()
{
    if (mViews.mBrowserView != nullptr)
        mViews.mBrowserView->UpdateSelectionInfo();
}

// The query is built anew from the whole filter state, so it does not matter which controller
// changed.
void PresetBrowserController::OnFilterChanged(SmartFilledController* /*controller*/)
{
    Refilter(true, true);
}

std::string PresetBrowserController::GetDatabaseFolder() const
{
    return PathTools::GetParentPath(mDatabaseFilePath);
}

// The pointer is only lent, and is null while there is no playlist controller.
IPlaylistController* PresetBrowserController::GetPlaylistController()
{
    return mPlaylistController.get();
}

// Works on the connection it is given. A requested stop or a false result from the scan skips all
// the later steps, and the stop flag is not asked again between them. An exception is kept until
// the update has been closed and then goes on to the caller.
void PresetBrowserController::UpdateFeaturedAndDescriptions(Database& database, bool synchronous)
{
    std::exception_ptr error;
    try
    {
        if (!mUpdate.IsStopRequested() && Scanner().ScanLibrary(database, synchronous))
        {
            UpdateFeatured(database);
            OnFeaturedPresetsUpdated();
            mScanner.RederiveVariations(database);
            UpdateDescriptions(database);
            OnFeaturedPresetsUpdated();
            PostScanHook();
        }
    }
    catch (...)
    {
        error = std::current_exception();
    }
    // On every path: a claim left at "1" would make every other instance wait for good.
    mUpdate.CloseUpdate(database);
    if (error)
        std::rethrow_exception(error);
}

// No exception leaves this callback, since the timer's caller could do nothing with it; failures
// end in the log.
void PresetBrowserController::timerCallback(int timerId)
{
    try
    {
        switch (timerId)
        {
        case kPlaylistImportTimer:
            // The import reads and writes the database: not before an opening editor's first
            // frame, nor before the lists the opening task reads are shown.
            if (!mUpdate.MayImportPlaylists())
                return;
            // Stopped before the import, so an import that throws is not tried again at every
            // tick.
            stopTimer(kPlaylistImportTimer);
            if (mPlaylistController != nullptr)
                PlaylistController::ImportPlaylistLegacy(HooksAs<IPlaylistHooks>());
            break;
        case kPendingEntryTimer:
            LoadPendingEntry();
            break;
        case kUpdateTimer:
            mUpdate.OnUpdateTimer();
            break;
        default:
            break;
        }
    }
    catch (const std::exception& error)
    {
        LogDatabase(CLog::kError, "Exception catched in PresetBrowserController::timerCallback: ", error.what());
    }
    catch (...)
    {
        LogDatabase(CLog::kError, "Unknown Exception catched in PresetBrowserController::timerCallback");
    }
}

// Loads the pending entry, or the selected one when the pending index is -1. An index outside the
// list is dropped without a load: with 5 entries, 4 is loaded and 5 only cleared.
void PresetBrowserController::LoadPendingEntry()
{
    // The destructor stops the timer on every return and on an exception. It runs after LoadEntry,
    // so a start of this timer made during the load is undone too.
    struct SStopTimer
    {
        PresetBrowserController& mController;
        ~SStopTimer() { mController.stopTimer(kPendingEntryTimer); }
    } stopAtEnd{*this};
    const int32_t pending = mModel.mPendingIndex;
    if (pending == -1)
    {
        const int32_t selected = mModel.mSelectedIndex;
        mModel.mPendingIndex = -1;
        if (selected != -1)
            LoadEntry(selected);
        return;
    }
    if (pending >= 0 && static_cast<size_t>(pending) < mModel.mEntries.size())
    {
        const PresetBrowserEntry entry = mModel.mEntries.Entry(static_cast<size_t>(pending));
        // Only an entry with an instrument and a file becomes the current preset; LoadEntry is
        // called for the others as well.
        if (entry.id.mInstrumentIndex != 0 && !entry.filePath.empty())
        {
            mModel.mCurrentPresetId = entry.id;
            mModel.mCurrentPresetPath = entry.filePath;
            mModel.mSelectedIndex = pending;
        }
        // Cleared before the load, so an exception from LoadEntry leaves no index behind to be
        // loaded again.
        mModel.mPendingIndex = -1;
        LoadEntry(pending);
        return;
    }
    mModel.mPendingIndex = -1;
}

// A missing controller and one of another class both end as null, the second through dynamic_cast,
// and both throw. The caller gets a usable reference or an exception.
PresetBrowserController& BrowserControllerOf(IPresetManager& manager)
{
    auto* controller = manager.HasPresetBrowserController()
                           ? dynamic_cast<PresetBrowserController*>(&manager.GetPresetBrowserController())
                           : nullptr;
    if (controller == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *controller;
}

// Without a preset manager there is nobody to tell, and the call does nothing.
void PresetBrowserController::AnnouncePresetRowsChanged()
{
    if (mPresetManager != nullptr)
        mPresetManager->PostListenerMessage(IPresetManager::kPresetManagerChanged);
}
} // namespace JuceKelvoraLib
