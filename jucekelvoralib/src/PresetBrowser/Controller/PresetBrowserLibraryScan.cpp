// The browser's side of its library scanner (LibraryScanner.h): the hooks it asks for, and the
// scan steps the update, the views, the sound-design mode and the tests reach through the
// browser.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace JuceKelvoraLib
{
struct PresetBrowserController::ScanHooks final : ILibraryScanHooks
{
    explicit ScanHooks(PresetBrowserController& owner) : mOwner(owner) {}

    void WriteScanBatch(Database& database, const ScanEntry* entries, size_t count, bool hideInBrowser,
                        std::vector<int64_t>& keys) override
    {
        mOwner.WriteScanBatch(database, entries, count, hideInBrowser, keys);
    }
    void PostScanHook() override { mOwner.PostScanHook(); }
    void AnnouncePresetRowsChanged() override { mOwner.AnnouncePresetRowsChanged(); }
    void RunVariationsPass(Database& database) override { mOwner.RunVariationsPass(database); }
    void InsertLookupValues(Database& database, const ScanLookupValues& values) override
    {
        mOwner.InsertLookupValues(database, values);
    }
    std::string GetInstrumentCondition(const std::vector<std::string>& keys, bool withExclusion) const override
    {
        return mOwner.GetInstrumentCondition(keys, withExclusion);
    }

    PresetBrowserController& mOwner;
};

std::unique_ptr<ILibraryScanHooks> PresetBrowserController::NewScanHooks(PresetBrowserController& owner)
{
    return std::make_unique<ScanHooks>(owner);
}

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

bool PresetBrowserController::ScanLibrary(Database& database, bool synchronous)
{
    return mScanner.ScanLibrary(database, synchronous);
}

void PresetBrowserController::processPresetsFiles(Database& database, const std::string& instrumentFolder,
                                                  bool skipWait, KnownPresetFiles& known,
                                                  const std::string& folderFilter, bool useTransactions,
                                                  bool hideInBrowser)
{
    mScanner.processPresetsFiles(database, instrumentFolder, skipWait, known, folderFilter, useTransactions,
                                 hideInBrowser);
}

void PresetBrowserController::WriteScanBatch(Database& database, const ScanEntry* entries, size_t count,
                                             bool hideInBrowser, std::vector<int64_t>& keys)
{
    mScanner.WriteScanBatch(database, entries, count, hideInBrowser, keys);
}

void PresetBrowserController::updatePresetFromFile(Database& database, const PresetDataId& id,
                                                   const std::string& key, int64_t time, bool hideInBrowser)
{
    mScanner.updatePresetFromFile(database, id, key, time, hideInBrowser);
}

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
