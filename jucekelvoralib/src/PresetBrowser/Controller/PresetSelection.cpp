// The road from the user's choice of a preset to the preset manager: loading an entry of the
// results or a preset file, keeping the current preset in step with the manager, the three
// result modes, the quick types, the playlists' program selection and the toolbar's switches.

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Presets/PresetLoader.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"

#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Singleton.h"

#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

// Whether the path, made absolute and normal without following links, lies inside folder.
bool LiesUnderAsWritten(const std::string& path, const std::string& folder)
{
    // An empty folder name contains nothing and must not be made absolute.
    if (folder.empty())
        return false;
    const fs::path inner = fs::absolute(fs::path(path)).lexically_normal();
    const fs::path outer = fs::absolute(fs::path(folder)).lexically_normal();
    // Comparing path components avoids false matches on a shared prefix. Against /a/b, the path
    // /a/b/x gives "x" and is inside, while /a/bc/x gives "../bc/x" and is not. The folder itself
    // gives "." and counts as inside; paths with different roots give an empty result.
    const fs::path relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}

// The same, as written or with the links of both resolved: the scan stores canonical paths,
// and a folder may be reached through a link.
bool LiesUnder(const std::string& path, const std::string& folder)
{
    if (LiesUnderAsWritten(path, folder))
        return true;
    if (folder.empty())
        return false;
    std::error_code error;
    const fs::path outer = fs::weakly_canonical(fs::path(folder), error);
    if (error)
        return false;
    // weakly_canonical also accepts a path whose last parts do not exist yet. Any error while
    // resolving counts as not inside.
    const fs::path inner = fs::weakly_canonical(fs::path(path), error);
    return !error && LiesUnderAsWritten(inner.string(), outer.string());
}

// The order is the numbering used by SelectQuickType: number 1 is the first name and 9 the last.
// The names are used as values of the types filter.
const char* const kQuickTypes[] = {"Keys", "Electric Piano", "Organ", "Pad", "Bass",
                                   "Synth Lead", "Sequence", "Strings", "Drums"};
} // namespace

// Null without a preset manager, so callers check the result before they load. A loader that is
// not null also proves that mPresetManager is set.
PresetLoader* PresetBrowserController::Loader() const
{
    return mPresetManager != nullptr ? mPresetManager->GetPresetLoader() : nullptr;
}

// Loads a row of the result list into slot 0. The model takes over the entry's id, path and index
// first, then the view marks the row, and the loader gets the path from the model.
bool PresetBrowserController::LoadEntry(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= mModel.mEntries.size())
        return false;
    const PresetBrowserEntry entry = mModel.mEntries.Entry(static_cast<size_t>(index));
    // An entry without a readable identity would load the current preset again, over the
    // user's unsaved edits.
    if (entry.filePath.empty() || entry.id.mInstrumentIndex == 0)
        return false;
    mModel.mCurrentPresetId = entry.id;
    mModel.mCurrentPresetPath = entry.filePath;
    mModel.mSelectedIndex = index;
    mModel.mPendingIndex = -1;
    PresetLoader* loader = Loader();
    if (loader == nullptr)
        return false;
    mPresetManager->BeginPresetChange(0);
    if (mViews.mBrowserView != nullptr)
        mViews.mBrowserView->SelectSingleIndex(index, true);
    const int result = loader->InitPresetToLoad(0, mModel.mCurrentPresetPath, true);
    if (mViews.mToolbar != nullptr)
        mViews.mToolbar->ShowLoadResult(result);
    // LoadPendingPreset completes what InitPresetToLoad prepared, so it follows only on kPrepared.
    // The toolbar has been given the result in either case.
    if (result == PresetLoader::kPrepared)
        loader->LoadPendingPreset();
    // A preset picked from the results is no playlist program, so the playlist is given -1 as its
    // selection.
    if (mPlaylistController != nullptr)
        mPlaylistController->SelectPreset(-1, false, false);
    return true;
}

// Decides whether a path may be loaded and in which form. An existing path is returned as given if
// it lies under a known folder or its canonical form is stored in the database; a path that does
// not exist is tried below base. Empty means refused, but an empty path also comes back empty, so
// callers have to test their argument as well.
std::string PresetBrowserController::ResolvePresetFilePath(const std::string& path)
{
    // Relative paths count from the database file's folder when the manager has a browser
    // controller, otherwise from the user presets folder.
    const std::string base = mPresetManager != nullptr && mPresetManager->HasPresetBrowserController()
                                 ? PathTools::GetParentPath(mDatabaseFilePath)
                                 : GetUserPresetsFolder();
    if (path.empty())
        return path;
    if (!PathTools::PathExists(path))
    {
        // Stored relative paths begin with "/": joined without a separator.
        const std::string joined = base + path;
        // Joining can still lead out through "..": with base /lib, "/Bank/a" becomes /lib/Bank/a
        // and passes, while "/../a" becomes /lib/../a and is refused.
        return LiesUnder(joined, base) ? joined : std::string();
    }
    // Without a playlist controller the last entry is empty, and LiesUnder matches nothing against
    // it.
    for (const std::string& folder :
         {base, GetDatabaseFolder(), GetUserPresetsFolder(),
          mPlaylistController != nullptr ? mPlaylistController->GetFolder() : std::string()})
        if (LiesUnder(path, folder))
            return path;
    // A linked pack folder's files lie canonically elsewhere: the scan met them in the library
    // and stored them so.
    std::error_code error;
    // With an error code, canonical reports failure instead of throwing, and the database is then
    // not asked.
    const std::string canonical = fs::canonical(fs::path(path), error).string();
    if (!error && mModel.mDatabase.ExecuteCount("SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {canonical}) > 0)
        return path;
    return {};
}

// Loads a file into the given slot and returns true only if the loader prepared it. An empty path
// is refused for slot 0 but handed on to the loader for other slots.
bool PresetBrowserController::LoadPresetFile(int32_t slot, const std::string& path, bool readOption)
{
    if (slot == 0 && path.empty())
        return false;
    // Loading now would replace the preset whose info is being edited, so the request is turned
    // down and logged.
    if (mPresetManager != nullptr && mPresetManager->IsInfoEditActive())
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kWarning, LOG_SOURCE,
                                          "Do not load the preset when we changed its info through the info panel");
        return false;
    }
    if (slot == 0 && mPlaylistController != nullptr)
        mPlaylistController->SelectPreset(-1, false, false);
    const std::string resolved = ResolvePresetFilePath(path);
    // Only a path that was given and came back empty is a refusal; the empty path of another slot
    // passes on.
    if (!path.empty() && resolved.empty())
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kWarning, LOG_SOURCE,
                                          "Preset path outside the preset and playlist folders refused: ", path);
        return false;
    }
    PresetLoader* loader = Loader();
    if (loader == nullptr)
        return false;
    const int result = loader->InitPresetToLoad(static_cast<unsigned>(slot), resolved, readOption);
    if (mViews.mToolbar != nullptr)
        mViews.mToolbar->ShowLoadResult(result);
    // A failed load must not be reported as success to the playlist or the console.
    if (result != PresetLoader::kPrepared)
        return false;
    loader->LoadPendingPreset();
    // The loop runs over a copy of the set, so a listener that registers or leaves during its call
    // does not invalidate the iteration.
    const std::set<IPresetManager::IListener*> listeners = mPresetManager->GetListeners();
    for (IPresetManager::IListener* listener : listeners)
        listener->OnEditedPresetChanged();
    return true;
}

PresetDataId PresetBrowserController::GetCurrentPresetId()
{
    return mPresetManager != nullptr ? mPresetManager->GetEditedPreset().mPreset.mId : PresetDataId();
}

std::string PresetBrowserController::GetInstrumentName(const PresetDataId& id)
{
    // The range is checked before the cast to the enumeration; an index outside it gives an empty
    // name.
    if (id.mInstrumentIndex < 0 || id.mInstrumentIndex >= static_cast<int32_t>(kAllInstruments))
        return {};
    return JuceKelvoraLib::GetInstrumentName(static_cast<InstrumentId>(id.mInstrumentIndex));
}

void PresetBrowserController::SelectEntryOfCurrentPreset(int32_t slot)
{
    // While the first lists are pending there are no entries to search, so the wish is only noted
    // in mSelectCurrentWhenPrepared. Otherwise the note is cleared and the selection is made at
    // once.
    if (slot == 0 && mFirstLists.mInitialListsPending)
    {
        mFirstLists.mSelectCurrentWhenPrepared = true;
    }
    else if (slot == 0)
    {
        mFirstLists.mSelectCurrentWhenPrepared = false;
        const PresetDataId id = GetCurrentPresetId();
        const std::string path = FindPresetFilePath(id, true);
        int32_t position = mModel.mEntries.FindFilePath(path);
        // A current preset that has no instrument or no stored file leaves the model's selection
        // as it was. The toolbar is refreshed in every case, for other slots too.
        if (id.mInstrumentIndex != 0 && !path.empty())
        {
            mModel.mCurrentPresetId = id;
            mModel.mCurrentPresetPath = path;
            mModel.mSelectedIndex = position;
            mModel.mPendingIndex = -1;
        }
    }
    if (mViews.mToolbar != nullptr)
        mViews.mToolbar->RefreshCurrentPreset();
}

void PresetBrowserController::ShowMyPresets()
{
    // The header selections are cleared only when the mode is switched on; a repeated call just
    // scrolls up and filters again. Filters and the other two modes stay set, unlike in
    // ShowResultMode.
    if (!mList.mUserPresetsOnly)
    {
        mList.mUserPresetsOnly = true;
        if (mViews.mBrowserView != nullptr)
            mViews.mBrowserView->ClearHeaderSelections(1);
    }
    if (mViews.mBrowserView != nullptr)
        mViews.mBrowserView->ScrollResultListToTop();
    Refilter(true, true);
}

// mode refers to one of the flags in mList that are cleared here, so it has to be set after the
// clearing. That order leaves exactly the requested mode on.
void PresetBrowserController::ShowResultMode(bool& mode)
{
    ResetFilters(false);
    mList.mFavoritesOnly = false;
    mList.mRecentOnly = false;
    if (mList.mUserPresetsOnly)
    {
        mList.mUserPresetsOnly = false;
        if (mViews.mBrowserView != nullptr)
            mViews.mBrowserView->ClearHeaderSelections(0);
    }
    mode = true;
    if (mViews.mBrowserView != nullptr)
        mViews.mBrowserView->ScrollResultListToTop();
    Refilter(true, true);
}

void PresetBrowserController::ShowLikedSounds()
{
    ShowResultMode(mList.mFavoritesOnly);
}

void PresetBrowserController::ShowRecentlyPlayed()
{
    ShowResultMode(mList.mRecentOnly);
}

bool PresetBrowserController::SelectQuickType(int32_t current, int32_t requested)
{
    // Choosing the current type again switches it off: current 3 and requested 3 give 0, while
    // current 3 and requested 5 give 5, which selects "Bass". With 0 the filters are reset and no
    // type is selected.
    const int32_t number = current != 0 && requested == current ? 0 : requested;
    ResetFilters(false);
    if (number >= 1 && number <= 9)
    {
        mCategories.mTypesController.mSelectedValues = {kQuickTypes[number - 1]};
        mCategories.mTypesController.UpdateComponent();
    }
    // Called for number 0 as well, so that the results follow the reset filters.
    OnFilterChanged(&mCategories.mTypesController);
    if (mPresetManager != nullptr)
        mPresetManager->OnQuickTypeSelected(static_cast<float>(number));
    return true;
}

// Attaching only sets the flag. Detaching also cuts the links between the views and the
// controllers.
void PresetBrowserController::SetViewsAttached(bool attached)
{
    mViews.mViewsAttached = attached;
    if (attached)
        return;
    // The toolbar goes with the views it was built with.
    DetachToolbar(mViews.mToolbar);
    DetachView(mViews.mBrowserView);
    for (SmartFilledController* controller : Categories().GetFilterControllers())
    {
        // Both sides of each link go, so that neither outlives the other with a stale pointer.
        for (IFilterPanel* panel : {controller->mComponent, controller->mSecondComponent})
            if (panel != nullptr)
            {
                controller->DetachPanel(panel);
                // A panel that already belongs to another controller keeps that link.
                if (panel->mFilterController == controller)
                    panel->mFilterController = nullptr;
            }
    }
    // The characteristics panels are kept by type in a map of their own, so they need a separate
    // pass. The map is cleared last, because the loop reaches the panels through it.
    for (const auto& [type, panel] : mCategories.mCharacteristicsController.mTypeComponents)
        if (panel->mFilterController == &mCategories.mCharacteristicsController)
            panel->mFilterController = nullptr;
    mCategories.mCharacteristicsController.mTypeComponents.clear();
}

void PresetBrowserController::RefreshResults()
{
    Refilter(true, true);
}

bool PresetBrowserController::SelectPlaylist(int32_t index)
{
    if (mPlaylistController == nullptr || index < 0 ||
        static_cast<size_t>(index) >= mPlaylistController->mPlaylists.size())
        return false;
    // Only notes the playlist for program changes; no preset is loaded here.
    mPlaylistController->mProgramChangePlaylist = index;
    return true;
}

bool PresetBrowserController::SelectPlaylistPreset(int32_t position)
{
    // Without rows there is no program to choose, so the position is not passed on.
    if (mPlaylistController == nullptr || mPlaylistController->mRows.empty())
        return false;
    return mPlaylistController->SelectPresetByProgram(position);
}

void PresetBrowserController::SetNavigationSwitch(int32_t kind, bool value)
{
    // The kinds do not follow the order of the switches: 0, 1 and 2 stand for entries 4, 2 and 3.
    // Any other kind is ignored.
    switch (kind)
    {
    case 0: mOptionSwitches[4] = value; break;
    case 1: mOptionSwitches[2] = value; break;
    case 2: mOptionSwitches[3] = value; break;
    default: break;
    }
}

bool PresetBrowserController::ClearResultModes(bool userPresetsToo)
{
    // Read before the flags are cleared, because the caller is told whether the user presets mode
    // was on beforehand. Without userPresetsToo that mode stays as it is.
    const bool userPresets = mList.mUserPresetsOnly;
    mList.mFavoritesOnly = false;
    mList.mRecentOnly = false;
    if (userPresetsToo)
        mList.mUserPresetsOnly = false;
    return userPresets;
}
} // namespace JuceKelvoraLib
