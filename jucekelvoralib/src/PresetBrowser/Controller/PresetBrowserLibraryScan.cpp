// The browser's side of its library scanner (LibraryScanner.h): its sources (its hooks are
// BrowserHooks.h's), and the scan steps the update, the views, the sound-design mode and the
// tests reach through the browser.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace JuceKelvoraLib
{
// The values are matched by position, so their order here must follow the order in which
// SLibraryScanSources takes them; the inner braces group five option members into one nested
// value.
SLibraryScanSources PresetBrowserController::ScanSources()
{
    // The three flags in a row all come from mUpdate, in the order stop, refresh, claim held.
    return {mModel,
            {mOptions.mSleep, mOptions.mReader, mOptions.mScanReaders, mOptions.mFileStatus, mOptions.mDatabase},
            mInstrumentKey,
            mUpdate.StopFlag(),
            mUpdate.RefreshFlag(),
            mUpdate.ClaimHeldFlag(),
            mRowWriter};
}

bool PresetBrowserController::ScanLibrary(Database& database, bool synchronous)
{
    return mScanner.ScanLibrary(database, synchronous);
}

// The scanner gets the caller's own known object, not a copy, so whatever it changes there is seen
// by the next call given the same object. The last two flags are neighbouring bools: swapping them
// still compiles.
void PresetBrowserController::processPresetsFiles(Database& database, const std::string& instrumentFolder,
                                                  bool skipWait, KnownPresetFiles& known,
                                                  const std::string& folderFilter, bool useTransactions,
                                                  bool hideInBrowser)
{
    mScanner.processPresetsFiles(database, instrumentFolder, skipWait, known, folderFilter, useTransactions,
                                 hideInBrowser);
}

// The length travels apart from the pointer and is not checked here: with a count of 3, entries[0]
// to entries[2] must exist. The keys vector is passed on without being cleared first.
void PresetBrowserController::WriteScanBatch(Database& database, const ScanEntry* entries, size_t count,
                                             bool hideInBrowser, std::vector<int64_t>& keys)
{
    mScanner.WriteScanBatch(database, entries, count, hideInBrowser, keys);
}

// The time is signed here, while addPresetFromFile takes an unsigned one, so a negative value
// reaches the scanner still negative.
void PresetBrowserController::updatePresetFromFile(Database& database, const PresetDataId& id,
                                                   const std::string& key, int64_t time, bool hideInBrowser)
{
    mScanner.updatePresetFromFile(database, id, key, time, hideInBrowser);
}

// No transaction is opened at this level, whatever ownTransaction says; the flag and the scanner's
// int result pass through unchanged.
int PresetBrowserController::CleanOrphanRows(Database& database, bool ownTransaction)
{
    return mScanner.CleanOrphanRows(database, ownTransaction);
}

void PresetBrowserController::IncrementUpdateCounter(Database& database)
{
    mScanner.IncrementUpdateCounter(database);
}

void PresetBrowserController::UpdatePresetVariation(Database& database, const std::string& path)
{
    mScanner.UpdatePresetVariation(database, path);
}

void PresetBrowserController::RepairIncompleteRows(Database& database)
{
    mScanner.RepairIncompleteRows(database);
}
} // namespace JuceKelvoraLib
