// The library scanner (LibraryScanner.h): vanished presets removed, every instrument folder
// walked, new and changed files written in batches, incomplete rows repaired. Runs on the
// connection it is given, on the update task's thread or synchronously on the caller's.

#include "jucekelvoralib/src/PresetBrowser/Scan/LibraryScanner.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanCheckpointer.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanFolderListing.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanIdentityReads.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SearchIndex.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlValueGroups.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetLogText.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include "basictools/PathTools.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <cstdlib>
#include <future>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <vector>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// A stored row the walk did not meet; a path stored meanwhile by another connection is none.
bool IsUnmet(const KnownPresetFiles& walked, const std::string& path)
{
    const auto known = walked.find(path);
    return known != walked.end() && !known->second.mMet;
}

// Whether the path lies in the canonical library folder (false when that is not known).
bool LiesInside(const std::string& path, const std::string& library)
{
    if (library.empty())
        return false;
    const fs::path relative = fs::path(path).lexically_normal().lexically_relative(library);
    return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}

// Met by the walk and unchanged: a changed file's row is shown or hidden by its write.
bool IsMetUnchanged(const KnownPresetFiles& walked, const std::string& path)
{
    const auto known = walked.find(path);
    return known != walked.end() && known->second.mMet && !known->second.mChanged;
}

void LogPreset(int level, const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("preset", level, text);
}

// Each stored row as the scan knows it, read straight into the map: the rows copied first
// would cost as much again at 100 000 presets.
int ReadKnownRow(void* known, int columns, char** texts, char**)
{
    if (columns == 3 && texts[0] != nullptr)
        (*static_cast<KnownPresetFiles*>(known))[texts[0]] = {texts[1] != nullptr ? texts[1] : "",
                                                              texts[2] != nullptr ? texts[2] : "", false};
    return 0;
}

// The lookup tables the presets' rows refer to, with the column that refers to each and the
// rows the cleaning keeps.
struct SPresetLookup
{
    const char* mTable;
    const char* mColumn;
    const char* mCondition;
};
constexpr SPresetLookup kPresetLookups[] = {{"Packs", "pack", "name != 'User'"},
                                            {"Types", "type", ""},
                                            {"Types_V2", "type_v2", ""},
                                            {"Subtypes_V2", "subtype_v2", ""},
                                            {"Sound_designers", "sound_designer", ""}};
constexpr size_t kPresetLookupCount = std::size(kPresetLookups);

// The referred keys of each lookup column; a column that holds NULL refers to every key (NOT IN
// then removes nothing), and one that holds a value that is no integer is left to its statement.
struct SReferredKeys
{
    std::array<std::unordered_set<int64_t>, kPresetLookupCount> mKeys;
    std::array<bool, kPresetLookupCount> mNull{};
    std::array<bool, kPresetLookupCount> mOther{};

    static bool ParseInteger(const char* text, int64_t& value)
    {
        const char* end = text + std::strlen(text);
        const auto [last, error] = std::from_chars(text, end, value);
        return error == std::errc() && last == end && last != text;
    }
    static int Row(void* referred, int columns, char** texts, char**)
    {
        auto& keys = *static_cast<SReferredKeys*>(referred);
        for (size_t i = 0; i < kPresetLookupCount && i < static_cast<size_t>(columns); ++i)
        {
            int64_t key = 0;
            if (texts[i] == nullptr)
                keys.mNull[i] = true;
            else if (ParseInteger(texts[i], key))
                keys.mKeys[i].insert(key);
            else
                keys.mOther[i] = true;
        }
        return 0;
    }
};

// Which of the presets' lookup tables hold a row no preset refers to, from one pass over the
// presets instead of one a table: the cleaning then runs only their statements. Every table
// counts when a statement fails.
std::array<bool, kPresetLookupCount> FindPresetLookupOrphans(Database& database)
{
    std::array<bool, kPresetLookupCount> orphans;
    orphans.fill(true);
    std::string columns;
    for (const SPresetLookup& lookup : kPresetLookups)
        columns += std::string(columns.empty() ? "" : ", ") + lookup.mColumn;
    SReferredKeys referred;
    if (database.execute("SELECT " + columns + " FROM Preset_Id", &SReferredKeys::Row, &referred) != 0)
        return orphans;
    for (size_t i = 0; i < kPresetLookupCount; ++i)
    {
        if (referred.mNull[i])
        {
            orphans[i] = false;
            continue;
        }
        if (referred.mOther[i])
            continue;
        std::vector<std::string> keys;
        const std::string condition = kPresetLookups[i].mCondition;
        if (database.ExecuteList(std::string("SELECT key_id FROM ") + kPresetLookups[i].mTable +
                                     (condition.empty() ? "" : " WHERE " + condition),
                                 &keys) != 0)
            continue;
        orphans[i] = std::any_of(keys.begin(), keys.end(), [&](const std::string& text) {
            int64_t key = 0;
            return !SReferredKeys::ParseInteger(text.c_str(), key) || referred.mKeys[i].count(key) == 0;
        });
    }
    return orphans;
}

// The highest key of Preset_Id; nullopt when the answer is no number.
std::optional<int64_t> ReadHighestPresetKey(Database& database)
{
    return ReadInteger(database, "SELECT COALESCE(max(key_id), 0) FROM Preset_Id");
}

// A deletion cut short (the host ended between the set-aside and the removal) left its file
// hidden. Its row still naming the path means the deletion was not committed: the file goes
// back and is listed under its key with what hangs on it. Without a row the deletion was
// committed and the file goes; with a file at the name again, both stay.
void SettleSetAsideFiles(SListedFolder& folder, const KnownPresetFiles& known)
{
    for (const std::string& name : folder.mSetAside)
    {
        const std::string path = folder.mPath + "/" + name;
        const fs::path aside = fs::path(folder.mPath) / ("." + name + ".deleting");
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)))
            continue;
        if (known.find(path) == known.end())
        {
            if (!fs::remove(aside, error) || error)
                LogPreset(CLog::kWarning, "A deleted preset's file stays hidden at " + aside.string());
            continue;
        }
        fs::rename(aside, path, error);
        if (error)
        {
            LogPreset(CLog::kError, "The preset " + path + " a deletion left set aside could not be put back: " +
                                        error.message());
            continue;
        }
        LogPreset(CLog::kWarning, "The preset " + path + " whose deletion was cut short is back");
        SListedFile& file = folder.mFiles.emplace_back();
        file.mName = name;
        file.mPath = path;
        file.mTime = GetModificationTime(path);
    }
    folder.mSetAside.clear();
}
} // namespace

LibraryScanner::LibraryScanner(const SLibraryScanSources& sources, IPresetRowHooks& rowHooks,
                               ILibraryScanHooks& hooks)
    : SLibraryScanSources(sources), mRowHooks(rowHooks), mHooks(hooks)
{
}

int LibraryScanner::BeginBatch(std::optional<Database::Transaction>& transaction, Database& database)
{
    transaction.reset();
    mBatchRefused = false;
    // A write of this process that waits for the lock goes first: its busy wait sleeps in
    // growing steps and would miss the moment between two batches.
    for (int waited = 0; waited < kYieldToWritersMs && !mStopRequested && Database::CountWaitingWriters() > 0; ++waited)
        mOptions.mSleep(std::chrono::milliseconds(1));
    const int64_t firstTry = Now();
    bool announced = false;
    for (;;)
    {
        transaction.emplace(database);
        if (transaction->IsOpen())
            return SQLITE_OK;
        const int result = transaction->GetBeginResult();
        const bool busy = transaction->WasRefusedAsBusy();
        transaction.reset();
        // Only the update task waits, on its own connection: the message thread's (a
        // synchronous update) must not, and a wait as long as a stale claim's would let
        // another instance scan too.
        const bool onTask = &database != &mModel.mDatabase;
        if (!busy || !onTask || mStopRequested || std::llabs(Now() - firstTry) > kStaleClaimSeconds)
        {
            LogDatabase(CLog::kError, "Library scan: a batch could not begin (", result,
                        "); the scan stops, what it did not write is scanned again at the next start");
            mBatchRefused = true;
            return result;
        }
        if (!announced)
            LogDatabase(CLog::kWarning, "Library scan: another connection holds the database (", result,
                        "); the batch is begun again when it is free");
        announced = true;
        mOptions.mSleep(std::chrono::milliseconds(kBusyPollMs));
    }
}

bool LibraryScanner::CommitBatch(Database::Transaction& transaction)
{
    if (!transaction.IsOpen())
        return false;
    const int result = transaction.Commit();
    if (result == 0)
        return true;
    LogDatabase(CLog::kError, "Library scan: a batch could not be committed (", result,
                "); its presets are scanned again at the next start");
    return false;
}

void LibraryScanner::RenewClaim(Database& database)
{
    // A long first scan must not look abandoned to the other instances.
    if (mClaimHeld)
        PresetBrowserModel::SetStatus(database, kStatusDbUpdate, "1", Now());
}

bool LibraryScanner::ScanLibrary(Database& database, bool synchronous)
{
    mBatchRefused = false;
    if (mStopRequested)
        return true;
    const std::string presetsFolder = PathTools::GetParentPath(mModel.mDatabasePath);
    if (presetsFolder.empty())
    {
        // As before: the vanished presets go even when there is no folder to walk.
        RemoveMissingPresets(database);
        return false;
    }

    // Read before the rows: a commit of another connection in between counts as one after.
    struct SVersionScope
    {
        LibraryScanner& mController;
        ~SVersionScope()
        {
            mController.mStoredRowsVersion.reset();
            mController.mScanNewPaths.clear();
            mController.mFirstScan = false;
            mController.mSearchIndexPausedByScan = false;
        }
    } versionScope{*this};
    mScanNewPaths.clear();
    mStoredRowsVersion = ReadDataVersion(database);
    KnownPresetFiles known;
    database.execute("SELECT file_path, time_last_save, key_id FROM Preset_Id", &ReadKnownRow, &known);
    mFirstScan = known.empty();

    // Every folder walked before anything is written: a file seen there needs no second
    // look to tell that it is not gone. The identities are read a batch ahead of the writes.
    const std::string ownFolder = presetsFolder + "/" + GetInstrumentFullName(mInstrumentKey);
    SFolderScan own;
    const bool hasOwn = IsFolder(ownFolder);
    if (hasOwn)
        CollectFolderFiles(GetCanonicalPath(ownFolder), known, "", own);
    std::vector<SFolderScan> others;
    std::error_code error;
    for (fs::directory_iterator it(presetsFolder, error), end; !error && it != end; it.increment(error))
    {
        if (mStopRequested)
            break;
        const std::string folder = presetsFolder + "/" + it->path().filename().string();
        if (folder != ownFolder && IsFolder(folder))
            CollectFolderFiles(GetCanonicalPath(folder), known, "", others.emplace_back());
    }
    if (mStopRequested)
        return true;
    mSetAsideSettled = true;

    // A walk that could not list the presets folder saw nothing: every row is looked at.
    RemoveMissingPresets(database, error ? nullptr : &known);
    if (mBatchRefused)
        return false;
    RunVariationsPass(database);
    if (hasOwn)
    {
        WriteFolderFiles(database, own, synchronous, true, false);
        if (mBatchRefused)
            return false;
        RederiveVariations(database);
        PostScanHook();
    }
    for (const SFolderScan& folder : others)
    {
        if (mStopRequested || mBatchRefused)
            break;
        WriteFolderFiles(database, folder, synchronous, true, false);
    }
    if (mSearchIndexPausedByScan && !mStopRequested && !mBatchRefused)
        ResumeSearchIndexAfterScan(database);
    if (!mStopRequested && !mBatchRefused)
        RepairIncompleteRows(database);
    return !mBatchRefused;
}

void LibraryScanner::processPresetsFiles(Database& database, const std::string& instrumentFolder,
                                         bool skipWait, KnownPresetFiles& known,
                                         const std::string& folderFilter, bool useTransactions,
                                         bool hideInBrowser)
{
    SFolderScan scan;
    // The files to write point into the map: the paths met go once they are written.
    if (CollectFolderFiles(instrumentFolder, known, folderFilter, scan))
        WriteFolderFiles(database, scan, skipWait, useTransactions, hideInBrowser);
    scan.mFiles.clear();
    // The caller's map loses the paths met, as it always did.
    for (auto it = known.begin(); it != known.end();)
        it = it->second.mMet ? known.erase(it) : std::next(it);
}

bool LibraryScanner::CollectFolderFiles(const std::string& instrumentFolder, KnownPresetFiles& known,
                                        const std::string& folderFilter, SFolderScan& scan)
{
    if (!IsFolder(instrumentFolder))
    {
        LogPreset(CLog::kError, "processPresetsFiles: [DIR NOT FOUND] Cannot process presets " + instrumentFolder);
        return false;
    }
    if (mStopRequested)
        return false;

    std::vector<SScanFile> added;
    std::vector<SScanFile>& changed = scan.mFiles;
    // The pack folders in the order of the walk; their files are listed on several threads.
    std::vector<SListedFolder> folders;
    std::error_code error;
    for (fs::directory_iterator first(instrumentFolder, error), end; !error && first != end; first.increment(error))
    {
        std::error_code entryError;
        if (!first->is_directory(entryError))
            continue;
        const std::string firstName = first->path().filename().string();
        std::error_code secondError;
        for (fs::directory_iterator second(first->path(), secondError); !secondError && second != end;
             second.increment(secondError))
        {
            if (!second->is_directory(entryError))
                continue;
            const std::string secondName = second->path().filename().string();
            if (!folderFilter.empty() && !EqualsIgnoringCase(secondName, folderFilter))
                continue;
            folders.emplace_back().mPath = instrumentFolder + "/" + firstName + "/" + secondName;
        }
    }
    // A stop asked for while the walk runs: what was not written is new again at the next
    // start.
    if (!ListPackFolders(folders, ScanReaderCount(mOptions.mScanReaders), mStopRequested))
        return false;
    if (!mSetAsideSettled)
        for (SListedFolder& folder : folders)
            SettleSetAsideFiles(folder, known);
    size_t listed = 0;
    for (const SListedFolder& folder : folders)
        listed += folder.mFiles.size();
    added.reserve(listed);
    for (size_t folderIndex = 0; folderIndex < folders.size(); ++folderIndex)
    {
        const uint32_t folderNumber = static_cast<uint32_t>(folderIndex + 1);
        for (SListedFile& file : folders[folderIndex].mFiles)
        {
            // One preset a file: a file reached through two paths (a pack folder linked twice,
            // or beside its link, in any instrument folder) is taken where the walk met it first.
            const auto stored = known.find(file.mPath);
            if (stored != known.end())
            {
                SKnownPresetFile& row = stored->second;
                if (row.mMet)
                    continue;
                row.mMet = true;
                int64_t storedTime = 0;
                if (!ParseStoredTime(row.mTime, storedTime) || storedTime != file.mTime)
                {
                    row.mChanged = true;
                    SScanFile& entry = changed.emplace_back();
                    entry.mPath = &stored->first;
                    entry.mKey = &row.mKey;
                    entry.mTime = file.mTime;
                    entry.mFolder = folderNumber;
                }
                continue;
            }
            const auto inserted = known.emplace(std::move(file.mPath), SKnownPresetFile{std::string(), std::string(), true});
            SScanFile& entry = added.emplace_back();
            entry.mPath = &inserted.first->first;
            entry.mTime = file.mTime;
            entry.mFolder = folderNumber;
            if (entry.FileName() != file.mName)
                entry.mLinkName = std::move(file.mName);
        }
        // Each folder's listing goes once its files are taken.
        std::vector<SListedFile>().swap(folders[folderIndex].mFiles);
    }
    folders.clear();
    if (changed.empty())
        changed.swap(added);
    else
        changed.insert(changed.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    return true;
}

void LibraryScanner::WriteFolderFiles(Database& database, const SFolderScan& scan, bool skipWait,
                                      bool useTransactions, bool hideInBrowser)
{
    // Nothing new or changed: nothing is written, and the browser has nothing to refresh.
    const std::vector<SScanFile>& files = scan.mFiles;
    if (files.empty())
        return;
    if (!skipWait)
        while (mRefreshRequested && !mStopRequested)
            mOptions.mSleep(std::chrono::milliseconds(50));
    if (mStopRequested)
        return;

    const size_t total = files.size();
    // One pack folder's presets a transaction, at most kPresetsPerBatch: few commits, few
    // segments of the search index, and each batch's pages written once. A first scan's
    // batches share a transaction up to kFirstScanPresetsPerTransaction: nothing is there yet
    // that its commits would show sooner, and each commit writes the tables' and indexes'
    // pages it touched again.
    const bool firstScan = mFirstScan && useTransactions;
    const auto batchEnd = [&](size_t first) {
        const size_t most = std::min<size_t>(total - first, kPresetsPerBatch);
        size_t count = 1;
        while (count < most && files[first + count].mFolder == files[first].mFolder)
            ++count;
        return first + count;
    };
    // The identities are read a batch at a time, the next batch's while this one writes: the
    // scan holds two batches of them instead of the whole walk's, and its reads and writes
    // overlap. No file is read under the write lock.
    const unsigned readers = ScanReaderCount(mOptions.mScanReaders);
    IPresetFileReader& reader = *mOptions.mReader;
    const auto readAhead = [&](size_t first) {
        return std::async(std::launch::async, [&reader, &files, first, end = batchEnd(first), readers, this] {
            SScanBatch batch;
            const bool complete = ReadScanBatch(reader, files, first, end, readers, mStopRequested, batch);
            return std::make_pair(complete, std::move(batch));
        });
    };
    std::future<std::pair<bool, SScanBatch>> next = readAhead(0);
    SScanBatch batch;
    // The entries of `batch` still to write; a batch cut short by a waiting write keeps the
    // rest for the next transaction, its lookup values already written.
    size_t taken = 0;
    bool valuesWritten = true;
    bool written = false;
    std::vector<int64_t> keys;
    // A write of the message thread does not wait for a whole batch: the batch ends at the
    // next preset once such a write waits, and the next one begins after it.
    std::optional<ScanCheckpointer> checkpointer;
    std::optional<Database::Transaction> transaction;
    // The presets the open transaction holds.
    size_t inTransaction = 0;
    bool complete = true;
    for (size_t first = 0; first < total && !mStopRequested && !mBatchRefused;)
    {
        if (taken == batch.mEntries.size())
        {
            auto [read, entries] = next.get();
            complete = read;
            if (!complete)
                break;
            batch = std::move(entries);
            taken = 0;
            valuesWritten = false;
            const size_t following = first + batch.mEntries.size();
            if (following < total)
                next = readAhead(following);
        }
        if (useTransactions && !transaction && BeginBatch(transaction, database) != SQLITE_OK)
            return;
        if (!valuesWritten)
            InsertLookupValues(database, batch.mValues);
        valuesWritten = true;
        // Only inside a transaction: the pause must not be seen by another connection. A first
        // scan pauses the index until its end; it is then made whole, in a fraction of the
        // time the batches would take to keep it.
        if (transaction && firstScan && !mSearchIndexPausedByScan && SearchIndexKept(database) &&
            !SearchIndexPaused(database))
            mSearchIndexPausedByScan = PauseSearchIndex(database) == 0;
        const bool paused = transaction && PauseSearchIndexForBatch(database);
        // The keys above it are the batch's new rows.
        const std::optional<int64_t> highestBefore = paused ? ReadHighestPresetKey(database) : std::nullopt;
        const size_t available = batch.mEntries.size() - taken;
        size_t count = available;
        keys.clear();
        mBatchEntriesTaken = count;
        mHooks.WriteScanBatch(database, batch.mEntries.data() + taken, count, hideInBrowser, keys);
        count = std::clamp<size_t>(mBatchEntriesTaken, 1, count);
        if (paused)
            EndSearchIndexBatch(database, SqlValues(keys.begin(), keys.end()), highestBefore);
        written = true;
        first += count;
        taken += count;
        inTransaction += count;
        // A batch cut short for a waiting write ends its transaction at once.
        if (transaction && (!firstScan || count < available || inTransaction >= kFirstScanPresetsPerTransaction ||
                            first >= total))
        {
            RenewClaim(database);
            CommitBatch(*transaction);
            transaction.reset();
            inTransaction = 0;
            // The log goes to the file on a thread of its own while the next batch writes,
            // in copies of about one batch; no commit of this process copies it meanwhile,
            // this one's included. A copy completed before a transaction begins lets that
            // transaction start the log again from its beginning, and sync the log's header:
            // the scan never waits for that itself, and neither does a write of the message
            // thread that comes between two batches. After the last batch the update
            // counter's write copies the rest here.
            if (first < total && !checkpointer)
                checkpointer.emplace(database.GetPath(), mOptions.mDatabase);
            if (first < total && checkpointer->IsIdle() && !checkpointer->Request())
                database.CheckpointWal(SQLITE_CHECKPOINT_PASSIVE);
        }
    }
    // Stopped between a first scan's batches: the whole batches written are kept.
    if (transaction)
    {
        RenewClaim(database);
        CommitBatch(*transaction);
    }
    if (!complete)
        return;
    if (written)
    {
        IncrementUpdateCounter(database);
        mRefreshRequested.exchange(true);
        AnnouncePresetRowsChanged();
    }
}

void LibraryScanner::ResumeSearchIndexAfterScan(Database& database)
{
    std::optional<Database::Transaction> transaction;
    if (BeginBatch(transaction, database) != SQLITE_OK)
        return;
    if (const int result = FillPausedSearchIndex(database))
    {
        // Rolled back: the index stays paused, the search compares every preset's texts, and
        // the next start makes the index.
        LogDatabase(CLog::kError, "Library scan: the search index could not be made (", result,
                    "); it is made at the next start");
        return;
    }
    CommitBatch(*transaction);
}

void LibraryScanner::updatePresetFromFile(Database& database, const PresetDataId& id, const std::string& key,
                                          int64_t time, bool hideInBrowser)
{
    SPresetKeys keys;
    try
    {
        mRowWriter.ReadRowKeys(database, id, true, keys);
        mRowWriter.UpdatePresetRow(database, MakeRowUpdate(key, id, keys, static_cast<uint64_t>(time), hideInBrowser));
        mRowWriter.LinkPresetLookups(database, id, key);
    }
    catch (const std::exception&)
    {
        LogDatabase(CLog::kError, "Error on updatePresetFromFile ", ToLogString(id));
    }
}

bool LibraryScanner::IsGone(const std::string& path) const
{
    // Only "not found" counts: a file whose status cannot be read (permission, I/O, a
    // folder that is not there for the moment) keeps its row and what hangs on it.
    std::error_code error;
    const fs::file_status status = mOptions.mFileStatus(path, error);
    return status.type() == fs::file_type::not_found;
}

std::string LibraryScanner::ReachedLibraryFolder() const
{
    const std::string folder = PathTools::GetParentPath(mModel.mDatabasePath);
    std::error_code error;
    const fs::path canonical = folder.empty() ? fs::path() : fs::canonical(folder, error);
    return error ? std::string() : canonical.string();
}

bool LibraryScanner::IsFolderGone(const std::string& path) const
{
    std::error_code error;
    const fs::file_status folder = mOptions.mFileStatus(fs::path(path).parent_path().string(), error);
    return folder.type() == fs::file_type::not_found;
}

bool LibraryScanner::ShowPresetsBack(Database& database, const KnownPresetFiles& walked)
{
    // Few rows: the presets hidden while away, and the copies no playlist lists any more.
    Database::Rows rows;
    database.ExecuteRows("SELECT pi.key_id, pi.file_path FROM Preset_Id pi WHERE pi.hide_in_browser = 1 AND NOT "
                         "EXISTS(SELECT 1 FROM Preset_Playlists pp WHERE pp.preset_key = pi.key_id)",
                         {}, rows);
    SqlValues back;
    for (const auto& row : rows)
        if (row.size() == 2 && row[0] && row[1] && IsMetUnchanged(walked, *row[1]))
            back.emplace_back(std::atoll(row[0]->c_str()));
    if (back.empty())
        return false;
    std::optional<Database::Transaction> transaction;
    if (BeginBatch(transaction, database) != SQLITE_OK)
        return false;
    ExecuteInList(database, "UPDATE Preset_Id SET hide_in_browser = 0 WHERE key_id IN (", back, ")");
    CommitBatch(*transaction);
    return true;
}

bool LibraryScanner::RemoveMissingPresets(Database& database, const KnownPresetFiles* walked)
{
    // A walk that found every stored file: nothing can be gone, only orphans can be left, and
    // presets hidden while away shown again.
    if (walked != nullptr &&
        std::all_of(walked->begin(), walked->end(), [](const auto& known) { return known.second.mMet; }))
    {
        const bool shown = ShowPresetsBack(database, *walked);
        CleanOrphanRows(database, true);
        if (shown && !mBatchRefused)
        {
            IncrementUpdateCounter(database);
            AnnouncePresetRowsChanged();
        }
        return shown;
    }
    const std::string condition = GetInstrumentCondition(mModel.mInstrumentKeys, true);
    Database::Rows rows;
    database.ExecuteRows("SELECT pi.key_id, pi.file_path, EXISTS(SELECT 1 FROM Preset_Playlists pp WHERE "
                         "pp.preset_key = pi.key_id), pi.hide_in_browser FROM Preset_Id pi INNER JOIN Packs p ON "
                         "p.key_id = pi.pack" +
                             (condition.empty() ? std::string() : " WHERE " + condition) + " ORDER BY pi.file_path",
                         {}, rows);
    const std::string library = ReachedLibraryFolder();
    SqlValues gone;
    SqlValues away;
    for (const auto& row : rows)
    {
        if (row.size() != 4 || !row[0] || !row[1])
            continue;
        const bool hidden = row[3] && *row[3] == "1";
        const bool inside = LiesInside(*row[1], library);
        // A playlist entry's copy, outside the library, is the playlist's: no scan drops it.
        if (!inside && row[2] && *row[2] == "1")
            continue;
        if ((walked != nullptr && !IsUnmet(*walked, *row[1])) || !IsGone(*row[1]))
            continue;
        // Reached through a link whose folder is not there (a drive not mounted yet): the row
        // and what hangs on its key wait, hidden, for the folder to come back. Inside the
        // library a missing folder was removed.
        if (!inside && IsFolderGone(*row[1]))
        {
            if (!hidden)
                away.emplace_back(std::atoll(row[0]->c_str()));
            continue;
        }
        gone.emplace_back(std::atoll(row[0]->c_str()));
    }
    bool visibilityChanged = walked != nullptr && ShowPresetsBack(database, *walked);
    if (!away.empty())
    {
        std::optional<Database::Transaction> transaction;
        if (BeginBatch(transaction, database) != SQLITE_OK)
            return false;
        ExecuteInList(database, "UPDATE Preset_Id SET hide_in_browser = 1 WHERE key_id IN (", away, ")");
        CommitBatch(*transaction);
        visibilityChanged = true;
    }
    if (!gone.empty())
    {
        std::optional<Database::Transaction> transaction;
        if (BeginBatch(transaction, database) != SQLITE_OK)
            return false;
        // Every row that hangs on a removed preset goes with it: SQLite hands the highest
        // freed key to the next new preset, which would inherit them.
        static const char* const kLinks[][2] = {{"Preset_Id", "key_id"},          {"Preset_Characteristics", "preset_key"},
                                                {"Preset_Tags", "preset_key"},    {"Preset_Metadata", "preset_key"},
                                                {"Featured", "preset_key"},       {"Preset_Playlists", "preset_key"}};
        for (const auto& link : kLinks)
            ExecuteInList(database, std::string("DELETE FROM ") + link[0] + " WHERE " + link[1] + " IN (", gone, ")");
        CommitBatch(*transaction);
    }
    CleanOrphanRows(database, true);
    if (mBatchRefused)
        return false;
    // Only a removal, or a preset hidden or shown again, is news for the other instances and
    // the browser: a scan that found nothing gone writes nothing.
    if (gone.empty() && !visibilityChanged)
        return false;
    IncrementUpdateCounter(database);
    AnnouncePresetRowsChanged();
    return true;
}

int LibraryScanner::CleanOrphanRows(Database& database, bool ownTransaction)
{
    std::optional<Database::Transaction> transaction;
    if (ownTransaction)
    {
        const int begun = BeginBatch(transaction, database);
        if (begun != SQLITE_OK)
            return begun;
    }
    const std::array<bool, kPresetLookupCount> orphans = FindPresetLookupOrphans(database);
    for (size_t i = 0; i < kPresetLookupCount; ++i)
        if (orphans[i])
            DeleteUnreferencedRows(database, kPresetLookups[i].mTable, kPresetLookups[i].mColumn, "Preset_Id",
                                   kPresetLookups[i].mCondition);
    DeleteUnreferencedRows(database, "Characteristics", "characteristic_key", "Preset_Characteristics", "");
    DeleteUnreferencedRows(database, "Characteristics_Types", "type_key", "Characteristics", "");
    const int result = DeleteUnreferencedRows(database, "Tags", "tag_key", "Preset_Tags", "");
    if (transaction)
        CommitBatch(*transaction);
    return result;
}

int LibraryScanner::DeleteUnreferencedRows(Database& database, const std::string& table,
                                           const std::string& column, const std::string& referencingTable,
                                           const std::string& condition)
{
    // The callers pass the program's own table and column names, never outside input.
    std::string sql = "DELETE FROM " + table + " WHERE key_id NOT IN (SELECT DISTINCT " + column + " FROM " +
                      referencingTable + ")";
    if (!condition.empty())
        sql += " AND " + condition;
    return database.execute(sql, nullptr, nullptr);
}

void LibraryScanner::IncrementUpdateCounter(Database& database)
{
    PresetBrowserModel::RaiseUpdateCounter(database, Now());
    if (database.IsLoaded())
        database.CheckpointWal(SQLITE_CHECKPOINT_PASSIVE);
}

void LibraryScanner::RepairIncompleteRows(Database& database)
{
    Database::Rows rows;
    database.ExecuteRows(
        "SELECT pi.key_id, pi.file_path, pi.hide_in_browser FROM Preset_Id pi  WHERE (pi.type_v2=0 OR pi.subtype_v2=0)",
        {}, rows);
    struct SRepairRecord
    {
        PresetDataId mId;
        std::string mKey;
        std::string mPath;
        bool mHidden = false;
        bool mRead = false;
    };
    std::vector<SRepairRecord> records;
    for (const auto& row : rows)
        if (row.size() >= 3 && row[0] && row[1] && row[2])
            records.push_back({PresetDataId(), *row[0], *row[1], *row[2] == "1", false});
    if (records.empty())
        return;
    // A file that does not read keeps its row as it is: rewritten from an empty identity it
    // would lose its name, pack, heart and type.
    ScanLookupValues values;
    for (SRepairRecord& record : records)
    {
        record.mRead = mOptions.mReader->ReadPresetId(record.mPath, record.mId);
        if (record.mRead)
            values.Add(record.mId);
    }
    std::optional<Database::Transaction> transaction;
    if (BeginBatch(transaction, database) != SQLITE_OK)
        return;
    InsertLookupValues(database, values);
    CommitBatch(*transaction);
    if (BeginBatch(transaction, database) != SQLITE_OK)
        return;
    for (size_t i = 0; i < records.size(); ++i)
    {
        if (mStopRequested)
            break;
        const SRepairRecord& record = records[i];
        if (record.mRead)
            updatePresetFromFile(database, record.mId, record.mKey, GetModificationTime(record.mPath), record.mHidden);
        // Each row goes through the single writers: a small batch keeps the lock short.
        if ((i + 1) % kMinBatchPresets == 0)
        {
            CommitBatch(*transaction);
            if (BeginBatch(transaction, database) != SQLITE_OK)
                return;
        }
    }
    CommitBatch(*transaction);
}

void LibraryScanner::RederiveVariations(Database& database)
{
    // One pass over the presets for every instrument with variations; each instrument's
    // paths are then taken in its turn (a rewrite touches its own row only).
    SqlValues instruments;
    for (const auto& entry : kInstrumentVariations)
        instruments.emplace_back(static_cast<int64_t>(entry.first));
    if (instruments.empty())
        return;
    Database::Rows rows;
    database.ExecuteRows("SELECT instrument_key, file_path FROM Preset_Id WHERE instrument_variation_key_id = 1 AND "
                         "instrument_key IN (" +
                             Placeholders(instruments.size()) + ")",
                         instruments, rows);
    if (rows.empty())
        return;
    std::map<std::string, std::vector<std::string>> paths;
    for (const auto& row : rows)
        if (row.size() == 2 && row[0] && row[1])
            paths[*row[0]].push_back(*row[1]);
    for (const auto& entry : kInstrumentVariations)
    {
        const auto found = paths.find(std::to_string(static_cast<int64_t>(entry.first)));
        if (found != paths.end())
            for (const std::string& path : found->second)
                UpdatePresetVariation(database, path);
    }
}

void LibraryScanner::UpdatePresetVariation(Database& database, const std::string& path)
{
    PresetData preset;
    if (!mOptions.mReader->ReadPresetFile(path, preset, true, true, true))
        return;
    int32_t index = 0;
    const uint32_t instrument = static_cast<uint32_t>(preset.mId.mInstrumentIndex);
    int32_t mode = preset.mId.mMode;
    if (const SInstrumentVariation* variation = FindInstrumentVariation(instrument))
    {
        const auto value = preset.mValues.find(variation->mParamName);
        if (value != preset.mValues.end())
        {
            index = GetVariationIndex(*variation, value->second);
            if (instrument == 7)
                mode = index != 0 ? 1 : 0;
        }
    }
    else if (instrument == 7)
        mode = 0;
    const int key = GetVariationKey(database, index, instrument, false);
    database.executeValues("UPDATE Preset_Id SET instrument_variation_key_id = ? WHERE file_path = ?",
                           {static_cast<int64_t>(key), path}, nullptr, nullptr);
    if (instrument == 7)
        database.executeValues("UPDATE Preset_Id SET mode = ? WHERE file_path = ?",
                               {static_cast<int64_t>(mode != 0 ? 1 : 0), path}, nullptr, nullptr);
}
} // namespace JuceKelvoraLib
