// The browser's side of its parts: the sources the library scanner and the result query read,
// the interface for each part of the one object that answers them (BrowserHooks.h), and the
// row writer's and the scanner's steps a derived browser may write its own way (the steps the
// browser offers unchanged are the *Calls.h bases').

#include "jucekelvoralib/src/PresetBrowser/Controller/BrowserHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

namespace JuceKelvoraLib
{
SLibraryScanSources PresetBrowserController::ScanSources()
{
    return {mModel,
            {mOptions.mSleep, mOptions.mReader, mOptions.mScanReaders, mOptions.mFileStatus, mOptions.mDatabase},
            mInstrumentKey,
            mUpdate.StopFlag(),
            mUpdate.RefreshFlag(),
            mUpdate.ClaimHeldFlag(),
            mRowWriter};
}

void PresetBrowserController::WriteScanBatch(Database& database, const ScanEntry* entries, size_t count,
                                             bool hideInBrowser, std::vector<int64_t>& keys)
{
    mScanner.WriteScanBatch(database, entries, count, hideInBrowser, keys);
}

SResultQuerySources PresetBrowserController::QuerySources()
{
    return {mModel,
            mCategories.mBanksController,
            mCategories.mTypesController,
            mCategories.mSubtypesController,
            mCategories.mCharacteristicsController,
            mCategories.mVariationsController,
            mCategories.mTagsController,
            mCategories.mDesignersController,
            mCategories.mPacksController,
            mInstrumentKey,
            mRandomEngine};
}

uint32_t PresetBrowserController::addPresetFromFile(Database& database, const PresetDataId& id,
                                                    const std::string& path, uint64_t time, bool ownTransaction,
                                                    bool hideInBrowser)
{
    return mRowWriter.addPresetFromFile(database, id, path, time, ownTransaction, hideInBrowser);
}

uint32_t PresetBrowserController::AddOrUpdatePresetRow(Database& database, const PresetDataId& id,
                                                       const std::string& path, uint64_t time, bool ownTransaction)
{
    return mRowWriter.AddOrUpdatePresetRow(database, id, path, time, ownTransaction);
}

template <class IHooks> IHooks& PresetBrowserController::HooksAs()
{
    return *mHooks;
}
// The parts' interfaces, instantiated here where the object is complete.
template IPresetRowHooks& PresetBrowserController::HooksAs<IPresetRowHooks>();
template IResultQueryHooks& PresetBrowserController::HooksAs<IResultQueryHooks>();
template ILibraryUpdateHooks& PresetBrowserController::HooksAs<ILibraryUpdateHooks>();
template ILibraryScanHooks& PresetBrowserController::HooksAs<ILibraryScanHooks>();
template ILookupTableHooks& PresetBrowserController::HooksAs<ILookupTableHooks>();
template ICategoryHooks& PresetBrowserController::HooksAs<ICategoryHooks>();
template IPlaylistHooks& PresetBrowserController::HooksAs<IPlaylistHooks>();
} // namespace JuceKelvoraLib
