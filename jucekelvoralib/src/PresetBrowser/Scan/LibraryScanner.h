#pragma once

// The library scanner, a part the browser controller owns: vanished presets removed, every
// instrument folder walked, new and changed files written in batches (each in a transaction of
// its own that renews the update's claim), incomplete rows repaired, the orphan lookup rows
// cleaned. Every step takes the connection it runs on: the update task's or the message
// thread's. What it asks of the browser comes through the row writer's hooks and
// ILibraryScanHooks.

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetRowWriter.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/LibraryScanHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/PresetFileReader.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanRecords.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace JuceKelvoraLib
{
// The browser's options the scan reads, under their names there; they outlive the scanner.
struct SLibraryScanOptions
{
    const std::function<void(std::chrono::milliseconds)>& mSleep;
    const std::shared_ptr<IPresetFileReader>& mReader;
    const unsigned& mScanReaders;
    const std::function<std::filesystem::file_status(const std::string& path, std::error_code& error)>& mFileStatus;
    const SDatabaseOptions& mDatabase;
};

// The browser's objects the scan reads and sets, under the names its steps use.
struct SLibraryScanSources
{
    PresetBrowserModel& mModel;
    SLibraryScanOptions mOptions;
    // The product's own instrument, whose folder is scanned first.
    const uint32_t& mInstrumentKey;
    std::atomic<bool>& mStopRequested;
    // Set when a folder's changes wait for the message thread to take them up.
    std::atomic<bool>& mRefreshRequested;
    // Set while this instance's update holds the claim: every batch commit renews it.
    const std::atomic<bool>& mClaimHeld;
    PresetRowWriter& mRowWriter;
};

class LibraryScanner : private SLibraryScanSources
{
public:
    static constexpr int kBusyPollMs = 100;
    // The longest a scan batch waits for the writes of this process that wait for the lock.
    static constexpr int kYieldToWritersMs = 100;
    static constexpr int64_t kStaleClaimSeconds = 120;
    // The most presets of one scan batch, which otherwise holds one pack folder's presets (and
    // ends early for a write of this process that waits for the lock). A batch is a
    // transaction, but in a first scan.
    static constexpr int kPresetsPerBatch = 500;
    // A first scan's transaction: batches until it holds this many presets.
    static constexpr size_t kFirstScanPresetsPerTransaction = 2000;
    // The rows of one transaction of the incomplete rows' repair.
    static constexpr size_t kMinBatchPresets = 50;

    LibraryScanner(const SLibraryScanSources& sources, IPresetRowHooks& rowHooks, ILibraryScanHooks& hooks);
    LibraryScanner(const LibraryScanner&) = delete;
    LibraryScanner& operator=(const LibraryScanner&) = delete;

    // False when the database path has no folder (nothing is scanned) or when a batch could
    // not begin (the scan stops there; the rest waits for the next start).
    bool ScanLibrary(Database& database, bool synchronous);
    void processPresetsFiles(Database& database, const std::string& instrumentFolder, bool skipWait,
                             KnownPresetFiles& known, const std::string& folderFilter, bool useTransactions,
                             bool hideInBrowser);
    // The walk of one instrument folder without a statement: the files whose stored time
    // differs and the new ones, their identities left for the writes to read. Every path
    // met is marked met in `known` (a new one added); a path met before, in this walk or an
    // earlier one with the same `known` (a file reached again through a link), is passed
    // over. The files found point into `known`, which outlives their writes. False when the
    // folder is missing or a stop was asked for.
    bool CollectFolderFiles(const std::string& instrumentFolder, KnownPresetFiles& known,
                            const std::string& folderFilter, SFolderScan& scan);
    // The walk's files written in batches through the hooks' batch writer, each batch's
    // identities read on the scan's reading threads while the batch before it writes; nothing
    // (no transaction) when it found none.
    void WriteFolderFiles(Database& database, const SFolderScan& scan, bool skipWait, bool useTransactions,
                          bool hideInBrowser);
    // One batch's rows, inside the caller's transaction: the new presets and their links in
    // statements of many rows; a changed file, or a row that was there before, through the
    // upsert and the single preset's writers. `keys` gains every Preset_Id key written.
    void WriteScanBatch(Database& database, const ScanEntry* entries, size_t count, bool hideInBrowser,
                        std::vector<int64_t>& keys);
    void updatePresetFromFile(Database& database, const PresetDataId& id, const std::string& key, int64_t time,
                              bool hideInBrowser);
    // The rows of the instrument whose file is gone. With `walked` (the known files after a
    // complete walk), a row whose file the walk met is not looked at again. True when some
    // went.
    bool RemoveMissingPresets(Database& database, const KnownPresetFiles* walked = nullptr);
    // Shows the hidden presets (no playlist's copies) that the walk met again; true when one was.
    bool ShowPresetsBack(Database& database, const KnownPresetFiles& walked);
    // The canonical presets folder, empty when it cannot be told.
    std::string ReachedLibraryFolder() const;
    // Whether the file's folder is not there (not merely unreadable).
    bool IsFolderGone(const std::string& path) const;
    int CleanOrphanRows(Database& database, bool ownTransaction);
    int DeleteUnreferencedRows(Database& database, const std::string& table, const std::string& column,
                               const std::string& referencingTable, const std::string& condition);
    void IncrementUpdateCounter(Database& database);
    void RederiveVariations(Database& database);
    void UpdatePresetVariation(Database& database, const std::string& path);
    void RepairIncompleteRows(Database& database);
    // Begins a batch of the update into `transaction`; 0, or the code of the refused begin
    // (the scan then writes nothing more). On the update task a busy file is waited for and
    // the begin tried again, until a stop is asked for or the claim would look stale.
    int BeginBatch(std::optional<Database::Transaction>& transaction, Database& database);
    bool CommitBatch(Database::Transaction& transaction);
    void RenewClaim(Database& database);

private:
    bool IsGone(const std::string& path) const;
    // The search index a first scan paused, made whole from the rows in a batch of its own.
    void ResumeSearchIndexAfterScan(Database& database);
    int64_t Now() const { return mRowHooks.Now(); }
    int GetVariationKey(Database& database, int32_t index, uint32_t instrument, bool insert)
    {
        return mRowHooks.GetVariationKey(database, index, instrument, insert);
    }
    void InsertCharacteristicsTypes(Database& database,
                                    const std::map<std::string, std::vector<std::string>>& characteristics)
    {
        mRowHooks.InsertCharacteristicsTypes(database, characteristics);
    }
    void InsertTags(Database& database, const std::vector<std::string>& tags) { mRowWriter.InsertTags(database, tags); }
    void LinkPresetToMetadata(Database& database, const std::string& key,
                              const std::map<std::string, std::string>& metadata)
    {
        mRowWriter.LinkPresetToMetadata(database, key, metadata);
    }
    void PostScanHook() { mHooks.PostScanHook(); }
    void AnnouncePresetRowsChanged() { mHooks.AnnouncePresetRowsChanged(); }
    void RunVariationsPass(Database& database) { mHooks.RunVariationsPass(database); }
    void InsertLookupValues(Database& database, const ScanLookupValues& values)
    {
        mHooks.InsertLookupValues(database, values);
    }
    std::string GetInstrumentCondition(const std::vector<std::string>& keys, bool withExclusion) const
    {
        return mHooks.GetInstrumentCondition(keys, withExclusion);
    }

    IPresetRowHooks& mRowHooks;
    ILibraryScanHooks& mHooks;
    // The update's last batch could not begin: the scan writes nothing more.
    std::atomic<bool> mBatchRefused{false};
    // How many of its entries the batch being written took: it stops early when a write of
    // this process waits for the lock. A derived writer that takes them all leaves the count
    // as it is.
    size_t mBatchEntriesTaken = 0;
    // The file's data version on the scan's connection when the library scan read the stored
    // rows: a batch that finds the same one knows that no other connection has stored a path
    // since. Unset outside the scan.
    std::optional<int64_t> mStoredRowsVersion;
    // The new paths the scan's batches wrote: the stored rows read at the start do not hold
    // them.
    std::unordered_set<std::string> mScanNewPaths;
    // The scan began on a library without rows: its batches cross the pack folders, several
    // a transaction, and the search index, paused by its first transaction, is made whole at
    // its end (a scan that does not end leaves it paused: the next start makes it).
    bool mFirstScan = false;
    bool mSearchIndexPausedByScan = false;
    // The files a deletion set aside and a host's end left behind are settled once, at the
    // start's walk: later, one may be a deletion of this instance under way.
    bool mSetAsideSettled = false;
};
} // namespace JuceKelvoraLib
