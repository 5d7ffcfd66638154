// The browser's side of its library update task (LibraryUpdateTask.h): the update's body, the
// hooks the task asks for, and the timers, whose ticks go to the task or to the pending entry.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserTexts.h"

namespace JuceKelvoraLib
{
// Lets the library update task call back into the browser controller without knowing its class.
// Each hook passes its call to the owner, and as a nested type it can reach the owner's private
// members. The update's body runs on the connection the task hands in, while list state is
// captured, read into first lists and handed back through separate hooks. It holds a plain
// reference, so the controller must outlive it.
struct PresetBrowserController::UpdateHooks final : ILibraryUpdateHooks
{
    explicit UpdateHooks(PresetBrowserController& owner) : mOwner(owner) {}

    void UpdateFeaturedAndDescriptions(Database& database, bool synchronous) override
    {
        mOwner.UpdateFeaturedAndDescriptions(database, synchronous);
    }
    void UpdatePresetVariation(Database& database, const std::string& path) override
    {
        mOwner.UpdatePresetVariation(database, path);
    }
    void RunVariationsPass(Database& database) override { mOwner.RunVariationsPass(database); }
    SListState CaptureListState() override { return mOwner.CaptureListState(); }
    // Reads from the captured state passed in. The const covers this object only: mOwner is a
    // reference, so it can still reach the controller's non-const methods.
    std::unique_ptr<SFirstLists> ReadFirstLists(const SListState& state) const override
    {
        return mOwner.ReadFirstLists(state);
    }
    // The move hands the lists on to the controller, whose answer is returned unchanged.
    bool TakeFirstLists(std::unique_ptr<SFirstLists> lists) override { return mOwner.TakeFirstLists(std::move(lists)); }
    void MakeInitialLists() override { mOwner.MakeInitialLists(); }
    // Reads for every filter controller and leaves mDescriptionsPending as it is.
    void ReadDescriptions() override
    {
        for (SmartFilledController* controller : mOwner.GetFilterControllers())
            controller->ReadDescriptions();
    }
    void UpdateSmartFilledControllers(bool refilter) override { mOwner.UpdateSmartFilledControllers(refilter); }
    void Refilter(bool rebuild, bool selectCurrent) override { mOwner.Refilter(rebuild, selectCurrent); }
    void RunStepsKeptUntilListed() override { mOwner.RunStepsKeptUntilListed(); }
    // Imports at once: unlike the timer's path, it neither asks MayImportPlaylists nor stops the
    // import timer, so the right moment is the caller's choice.
    void ImportPlaylists() override
    {
        if (mOwner.mPlaylistController != nullptr)
            PlaylistController::ImportPlaylistLegacy(mOwner);
    }
    int64_t Now() const override { return mOwner.Now(); }

    PresetBrowserController& mOwner;
};

// The caller owns the returned hooks and has to drop them before the owner goes.
std::unique_ptr<ILibraryUpdateHooks> PresetBrowserController::NewUpdateHooks(PresetBrowserController& owner)
{
    return std::make_unique<UpdateHooks>(owner);
}

void PresetBrowserController::UpdateFeaturedAndDescriptions(Database& database, bool synchronous)
{
    std::exception_ptr error;
    try
    {
        // The stop flag is tested first, so a stop requested earlier means that no scan begins at
        // all.
        if (!mStopRequested && ScanLibrary(database, synchronous))
        {
            UpdateFeatured(database);
            OnFeaturedPresetsUpdated();
            mScanner.RederiveVariations(database);
            UpdateDescriptions(database);
            // Announced a second time because the descriptions have changed since the first
            // announcement.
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
    // Only now is the failure passed on, with the update already closed.
    if (error)
        std::rethrow_exception(error);
}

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
            stopTimer(kPlaylistImportTimer);
            // The timer is already stopped, so without a playlist controller this import is
            // skipped for good unless the timer is started again.
            if (mPlaylistController != nullptr)
                PlaylistController::ImportPlaylistLegacy(*this);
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

void PresetBrowserController::LoadPendingEntry()
{
    // A guard object rather than a call at the end, because the method has several returns and
    // LoadEntry may throw.
    struct SStopTimer
    {
        PresetBrowserController& mController;
        ~SStopTimer() { mController.stopTimer(kPendingEntryTimer); }
    } stopAtEnd{*this};
    const int32_t pending = mModel.mPendingIndex;
    if (pending == -1)
    {
        // Nothing is pending, so the selection decides; if that is -1 too, no load takes place.
        const int32_t selected = mModel.mSelectedIndex;
        mModel.mPendingIndex = -1;
        if (selected != -1)
            LoadEntry(selected);
        return;
    }
    if (pending >= 0 && static_cast<size_t>(pending) < mModel.mEntries.size())
    {
        // Taken as a copy, so the values used below do not depend on the list staying unchanged.
        const PresetBrowserEntry entry = mModel.mEntries.Entry(static_cast<size_t>(pending));
        if (entry.id.mInstrumentIndex != 0 && !entry.filePath.empty())
        {
            mModel.mCurrentPresetId = entry.id;
            mModel.mCurrentPresetPath = entry.filePath;
            mModel.mSelectedIndex = pending;
        }
        mModel.mPendingIndex = -1;
        LoadEntry(pending);
        return;
    }
    // Reached when the index no longer fits the list, such as 7 after the list shrank to 3
    // entries.
    mModel.mPendingIndex = -1;
}
} // namespace JuceKelvoraLib
