#pragma once

// The user's playlists of this instrument: kept in the preset database (Playlists,
// Preset_Playlists and a Preset_Id row per copy), mirrored by a folder per playlist that
// holds the files of its preset copies, flattened into rows for the views. It tracks the
// row that is loaded and tells its views of every change. Message thread only, except the
// removal of a renamed copy's old file, which runs as a task of its own.

#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Database;
class IPresetManager;
class ProjectController;
class IPlaylistHooks;
struct PresetData;
struct SPlaylistImportPlan;
struct SPlaylistImportRead;

class PlaylistController : public IPlaylistController
{
public:
    // A view that follows the playlists. It registers once and leaves in its destructor.
    class IView
    {
    public:
        // mPlaylists and mRows were rebuilt.
        virtual void OnPlaylistsChanged() = 0;
        // At the end of every selection, with mCurrentRow (-1 for none).
        virtual void OnCurrentRowChanged(int32_t row) = 0;
        // Brings the row into sight.
        virtual void AutoScrollToIndex(int32_t row) = 0;
        // The step-by-step navigation's row (-1 for none) becomes the view's selection.
        virtual void SetSelectedRow(int32_t row) = 0;
        // A name is being typed into one of its rows: a rebuild now would drop it.
        virtual bool IsEditingARow() const { return false; }

    protected:
        ~IView() = default;
    };

    static constexpr int32_t kMaxPresetsPerPlaylist = 128;
    // The local time a backup is named after.
    using Clock = std::function<std::time_t()>;
    // Draws of a unique folder name, and targets tried for a moved folder, before giving up.
    static constexpr int kMaxUniqueTries = 64;
    static constexpr int kRenameRemovalAttempts = 10;

    // Throws std::runtime_error without the browser controller's hooks. The folders are made by
    // the browser controller, which computes them.
    PlaylistController(IPlaylistHooks* browser, IPresetManager* presetManager,
                       const std::string& databasePath, std::string folder, std::string filePath);
    // Waits for the pending rename task.
    ~PlaylistController() override;
    PlaylistController(const PlaylistController&) = delete;
    PlaylistController& operator=(const PlaylistController&) = delete;

    // The playlist view's deletion words itself as a reset, and calls the two resets, only
    // when this answers true.
    virtual bool IsResetInsteadOfDelete() const { return false; }
    virtual void ResetEntriesToDefault(const std::vector<int32_t>& /*sortedPositions*/) {}
    virtual void ResetPresetsToDefault(const std::vector<std::string>& /*presets*/) {}
    // -1: no limit.
    virtual int32_t GetMaxPlaylists() const { return -1; }
    virtual int32_t GetMaxPresetsPerPlaylist() const { return kMaxPresetsPerPlaylist; }
    virtual std::string GetPlaylistNoun(bool plural) const { return plural ? "Songs" : "Song"; }
    virtual bool CreateNewPlaylist() { return CreateUntitledPlaylist(); }

    void AddView(IView* view);
    void RemoveView(IView* view);
    const std::vector<IView*>& GetViews() const { return mViews; }

    // --- Playlists.
    // Rebuilds mPlaylists and mRows, tells the views and re-selects the current preset by
    // its path (without loading it again).
    virtual void LoadPlaylists();
    // Another instance changed the playlists: they are read again and shown, the current
    // entry kept by its path; nothing is written. False when they cannot be read now (a
    // selection or a file's load under way): the next notice tries again.
    bool FollowOtherInstances();
    // The playlist, or an empty one (logged) for an index out of range.
    const SPlaylist& GetPlaylist(int32_t index) const;
    SPlaylistPreset GetCurrentPreset() const override;
    int32_t FindPresetRowByPath(const std::string& path) const override;
    bool SelectPreset(int32_t row, bool noAutosave, bool noLoad) override;
    // SelectPreset on the first row with this file; false when there is none.
    bool SelectPresetByPath(const std::string& path, bool noAutosave, bool noLoad);
    // Saves the edited preset through the toolbar when it is a modified playlist copy and
    // the current row is a preset row.
    void SaveCurrentPresetIfModified();
    // Inserts a playlist at index (out of range: last); with makeUnique a taken name gets
    // the next free " (n)". False, nothing changed, for a refused or taken name, a reached
    // limit or a failed statement or folder.
    bool CreatePlaylist(const std::string& name, int32_t index, bool makeUnique);
    bool CreateUntitledPlaylist();
    // Renames the playlist and its folder, and points its copies' stored paths into the new
    // folder. False, nothing changed, for an index out of range, a refused, unchanged or taken
    // name, a folder of that name already on disk, or a failed folder rename or statement;
    // refusal (when given) then tells the user why (empty for an unchanged name).
    bool RenamePlaylist(int32_t idx, const std::string& name, std::string* refusal = nullptr);
    // Deletes the playlists, their copies and their folders, all or nothing (indices are
    // sorted in place); false, told in the popup, when the database refused the change or a
    // folder could not be set aside.
    bool DeletePlaylists(std::vector<int32_t>& indices);
    bool DeleteAllPlaylists();
    void SetPlaylistNotes(int32_t index, const std::string& notes);
    // Removes the instrument's playlists from the database before the playlist file is
    // loaded again; the copies that keep names (paths relative to their playlist's folder)
    // keep their preset rows.
    bool ClearPlaylistsInDatabase(const std::vector<SPlaylist>& keep);
    // Selects the program-th preset counted from the first preset of the program-change
    // playlist, running on into the following playlists. The current preset is loaded again:
    // a program change brings back the stored sound.
    bool SelectPresetByProgram(int32_t program);

    // --- Rows and playlists, as every view reads them.
    // The idx of the playlist of the nearest header row at or above the row; -1 for a row
    // out of range.
    int32_t GetPlaylistOfRow(int32_t row) const;
    // The first header row of the playlist with this idx; -1 when none.
    int32_t FindHeaderRow(int32_t playlist) const;
    // The idx of a preset row's preset in its playlist; -1 for a header or a row out of range.
    int32_t GetPresetPositionOfRow(int32_t row) const;

    int32_t GetRowCount() const override { return static_cast<int32_t>(mRows.size()); }
    void SelectPresetInCurrentBank(int32_t index) override { SelectPresetByProgram(index); }
    int32_t GetBankCount() const override { return static_cast<int32_t>(mPlaylists.size()); }
    void SetCurrentBank(int32_t bank) override;

    // --- Presets of playlists. Each added preset becomes a copy of its own.
    // playlist < 0: the last one; position < 0 or beyond the end: appended. All or none
    // within the limit; a preset that cannot be written or registered is skipped. True when
    // every preset was added.
    bool AddPresetsToPlaylist(const std::vector<PresetData>& presets, int32_t playlist, int32_t position);
    // What the user is told when presets would overflow the playlist (< 0: the last one).
    std::string MakeFullPlaylistText(int32_t playlist) const;
    // The preset as a playlist keeps its copy: a user preset of the playlist that remembers the
    // factory preset it came from.
    static PresetData MakeCopyOf(const PresetData& preset);
    // Reads the files and adds the readable ones; true when every file was added.
    bool DropInConcert(const std::vector<std::string>& paths, int32_t playlist, int32_t position);
    // toIndex out of range: the end. Across playlists the copy's folder moves along. False when
    // it was not moved (a failure of the library is told in the popup).
    bool MovePreset(int32_t fromPlaylist, int32_t fromIndex, int32_t toPlaylist, int32_t toIndex);
    // Renames a copy: new file, identity and row; the old file goes in a task of its own.
    // A name whose file exists beside the copy, a file that cannot be read or written and a
    // library that refuses the change are refused, refusal (when given) telling the user why
    // (empty for a name that is not allowed); the copy's own file name renames the entry alone,
    // its file untouched.
    bool RenamePreset(int32_t playlist, int32_t index, const std::string& newName, std::string* refusal = nullptr);
    // Renames the entry alone, its file having been renamed beside it; false when it is missing.
    bool RenameEntry(int32_t playlist, int32_t position, const std::string& newName);
    // The playlist and position of the entry whose copy is the file; false when none is.
    bool FindEntryOfFile(const std::string& path, int32_t& playlist, int32_t& position) const;
    // The pattern with every "%" replaced by a random lower-case hexadecimal digit.
    std::string MakeUniqueId(const std::string& pattern) const;
    // Waits for the pending rename task (the destructor and the next rename do as well).
    void WaitForRenameTask();

    // Removes the playlist copies at the paths: their rows, their places in their playlists
    // and their copy folders; stops at the first path it cannot place, then reloads. False,
    // nothing removed and the popup telling it, when the database refused the change.
    bool RemovePresetFromPlaylists(const std::vector<std::string>& paths);

    // --- The playlist file.
    // Fills playlists from the file (emptied first). True when the file was read, also
    // without any playlist; false when it is missing, has no "rootnode" or fails to parse,
    // and then a failed parse leaves a backup of the file.
    static bool ParseFromFile(std::vector<SPlaylist>& playlists, const std::string& path, const Clock& clock = {});
    // Replaces the file with mPlaylists; true when it was written. Until InitFromFile has
    // read and loaded the file it only writes a file where there is none.
    virtual bool SaveToFile();
    // Copies the file to path + ".bck_" + the local time, unless the newest backup already
    // holds the same bytes.
    static void BackupFile(const std::string& path, const Clock& clock = {});
    // Rebuilds the playlist rows of the database from the file and reloads the lists. A file
    // that cannot be read leaves the rows as they are, and is not written over. False when the
    // file's playlists were not taken in (a library that cannot be written, a file that cannot be
    // read, rows that could not be cleared); the lists then show what they showed. fileWins: the
    // file was just put in place (a project's), so a library that noted the old file behind it
    // does not write its rows over the new one.
    bool InitFromFile(bool fileWins = false);
    // The start-up of the playlists: the older storage carried over once, then the file
    // loaded. Nothing while the browser still waits for a database update; the runs are
    // counted.
    static void ImportPlaylistLegacy(IPlaylistHooks& browser);
    // The playlists of a legacy file, their items' paths as the file has them; throws when
    // the file has no "rootnode" or lacks a required attribute.
    static std::vector<SPlaylist> ReadLegacyFile(const std::string& path);
    // The first import's first step, read off the message thread with the browser's first
    // lists: false when the import is not due or begins with something else.
    bool PlanImportRead(SPlaylistImportPlan& plan) const;
    // On the calling thread, on a copy that no view, project or preset manager knows and on
    // database (opened when null; given back either way): the file read into the database and
    // the playlists read back, as InitFromFile does them. Null, nothing written, when the step
    // needs the message thread (a project to load, an unreadable file, an
    // older storage to carry over first).
    static std::unique_ptr<SPlaylistImportRead> ReadImport(IPlaylistHooks& reader,
                                                           const SPlaylistImportPlan& plan,
                                                           std::unique_ptr<Database>& database);
    // The read taken with the first lists: the first import's InitFromFile shows it in place
    // of reading, unless the playlists changed since it was planned (message thread).
    void KeepImportRead(std::unique_ptr<SPlaylistImportRead> read);

    // --- Playlist folders that travel (project export and import, playlist bundles): the
    // further files of their presets packed beside each preset, or unpacked and written out.
    void PrepareForExport(const std::string& folder);
    void PrepareForImport(const std::string& folder);

    const std::string& GetFolder() const { return mPlaylistFolder; }
    const std::string& GetFilePath() const { return mPlaylistXmlFilePath; }
    const std::string& GetInstrumentId() const { return mInstrumentId; }
    const std::vector<SPlaylist>& GetPlaylists() const { return mPlaylists; }
    int32_t GetPlaylistCount() const { return static_cast<int32_t>(mPlaylists.size()); }
    // The instruments the browser serves.
    std::vector<std::string> GetInstrumentKeys() const;
    int GetImportCount() const { return mImportCount; }
    // The playlists' own connection, opened at the first use: most instances never touch
    // their playlists, and an open costs the parse of the whole schema.
    Database& GetDatabase();
    bool HasDatabase() const { return mDatabase != nullptr; }
    // The playlists' connection opened on another thread for an import that comes next: kept
    // when none is open yet (message thread).
    void AdoptDatabase(std::unique_ptr<Database> database);
    static std::unique_ptr<Database> OpenDatabase(const std::string& path);

    // For tests: the wait between attempts of the rename task, and the seed of the ids.
    void SetRenameRetryDelay(std::chrono::milliseconds delay) { mRenameRetryDelay = delay; }
    void SetIdSeedSource(std::function<uint32_t()> source) { mIdSeedSource = std::move(source); }
    void SetClock(Clock clock) { mClock = std::move(clock); }
    bool IsInitializedFromFile() const { return mInitializedFromFile; }

    // Read by the views and the browser controller.
    std::vector<SPlaylist> mPlaylists;
    std::vector<SPlaylistRow> mRows;
    // The selected and loaded preset row; -1 for none. Readers check it against mRows.
    int32_t mCurrentRow = -1;
    // The row the step-by-step navigation reached but did not load; -1 for none.
    int32_t mBrowseRow = -1;
    // The playlist program changes select in; -1 until first used.
    int32_t mProgramChangePlaylist = -1;

private:
    // SelectPreset; reload loads a preset row's file even when it is the current preset's.
    bool SelectRow(int32_t row, bool noAutosave, bool noLoad, bool reload);
    // The rebuild with the current preset's path taken before the rows changed.
    void Reload(const std::string& previousPath);
    // mPlaylists and mRows from the database.
    void ReadPlaylistRows();
    // Hides from the browser's lists the copies a library registered visible; true when it
    // hid one (the result list then refilters).
    bool HideCopiesFromBrowser();
    // The rebuilt rows written to the file and shown, the row of previousPath selected.
    void ShowPlaylists(const std::string& previousPath);
    // The views told of the rows read, the row of previousPath selected.
    void ShowRows(const std::string& previousPath);
    // Reads whether the file is behind the database.
    bool IsFileBehind();
    // After a write of the file: a failed one (once the file was read) is noted for the next
    // start and told in the popup; a written one clears the note.
    void KeepFileInStep(bool written);
    // Logs the text and shows it in the browser's popup (only logged without a browser view).
    void TellFailure(const std::string& text) const;
    // InitFromFile's read of a parsed file into the database (a backup of a file read in part),
    // one transaction with the change notice: no reader ever sees the playlists half rebuilt.
    // False, nothing changed, when the library refused a statement or the commit.
    bool LoadFileIntoDatabase(std::vector<SPlaylist>& list);
    // The instrument's playlists' rows (and the copies' rows not kept), inside the caller's
    // transaction; false when a statement failed.
    bool ClearPlaylistRows(const std::vector<SPlaylist>& keep);
    // The lists in memory emptied, once the rows they showed are gone.
    void ForgetShownPlaylists();
    // InitFromFile with the read taken with the first lists; false when that read is stale.
    bool ShowImportRead();
    // The older storage's file; "" when there is none.
    std::string FindLegacyFile() const;
    void TellViewsOfRow();
    int64_t FindPlaylistKey(int32_t playlist);
    void SaveEditedPreset();
    bool RenameEntryInPlace(const SPlaylistPreset& entry, const std::string& newName);
    // The copy's folder when the path has the copy layout under the playlist folder, else the
    // file alone and the folders it leaves empty; nothing outside that folder.
    void RemoveCopyFiles(const std::string& path) const;
    // The rows of one copy, inside the caller's transaction: skipped (logged) when the copy
    // or its playlist is unknown, failed (logged) when a statement fails.
    enum class ECopyRemoval
    {
        kRemoved,
        kSkipped,
        kFailed
    };
    ECopyRemoval RemovePresetRowsOfCopy(const std::string& path);
    // Removes the folder with its content when it is a real folder depth levels below the
    // playlist folder; false otherwise.
    bool RemoveFolderBelowRoot(const std::string& folder, size_t depth) const;
    // A deleted playlist's folder and where it was set aside before the deletion's commit.
    struct SSetAsideFolder
    {
        std::string mFolder;
        std::string mAside;
    };
    // The playlist's folder renamed beside itself, out of every playlist's way; true, nothing
    // added, when it has no real folder. False when it could not be set aside.
    bool SetFolderAside(const std::string& playlistName, std::vector<SSetAsideFolder>& aside) const;
    // The set-aside folders renamed back (a deletion refused after all), or removed (the
    // deletion committed: what cannot go is left for the next start).
    void PutFoldersBack(const std::vector<SSetAsideFolder>& aside) const;
    void RemoveSetAsideFolders(const std::vector<SSetAsideFolder>& aside) const;
    // Once, at the start: each folder a deletion left set aside goes back while the library
    // still holds its playlist without a folder (the host died before the commit), else it goes.
    void SettleSetAsideFolders();
    // The new file of a copy; "" (logged) when none can be made.
    std::string MakeCopyPath(PresetData& copy, const std::string& playlistName);
    // The file's playlists into the database, inside the caller's transaction: leftOut tells a
    // playlist or preset the file names that could not be taken, madeFolders the folders made
    // for them. False when a statement failed.
    bool LoadFromFileIntoDB(const std::vector<SPlaylist>& playlists, bool& leftOut,
                            std::vector<std::string>& madeFolders);
    // One playlist's row at the index, its folder made when missing; its key, or -1 (logged)
    // when its name cannot be taken, -2 when a statement failed.
    int64_t AddPlaylistRowFromFile(const SPlaylist& playlist, int32_t index, std::vector<std::string>& madeFolders);
    // Step A of the start-up: the legacy file into playlists, then removed.
    void ImportLegacyFile();
    // Step B: one project per playlist, each left with its own playlist.
    void SplitIntoProjects(ProjectController& projects);
    // The seconds since the epoch of the file's last change; 0 when unknown.
    static uint64_t FileTime(const std::string& path);
    bool MovePresetAcross(int32_t fromPlaylist, int32_t fromIndex, int32_t toPlaylist, int64_t srcKey,
                          int64_t dstKey, int64_t linkKey, int32_t target, std::string& movedTo);

    // Copies lose their extra text (never their comment, which the user wrote).
    bool mClearCopyExtraText = true;
    bool mSelecting = false;
    // Set while the playlist file is written into the database: one reload follows.
    bool mLoadingFromFile = false;
    // Set once InitFromFile has read and loaded the file (or found none) and by every
    // written file; cleared while InitFromFile reads, so it stays clear for a file it cannot read.
    bool mInitializedFromFile = false;
    // The file could not take a change the database holds (a Status row keeps it for the next
    // start, which then writes the file from the database).
    bool mFileBehind = false;
    Clock mClock;
    IPresetManager* mPresetManager;
    IPlaylistHooks* mHooks;
    std::vector<IView*> mViews;
    std::future<void> mRenameTask;
    std::chrono::milliseconds mRenameRetryDelay{250};
    std::function<uint32_t()> mIdSeedSource;
    std::string mDatabasePath;
    std::unique_ptr<Database> mDatabase;
    std::string mPlaylistFolder;
    std::string mPlaylistXmlFilePath;
    SPlaylist mEmptyPlaylist;
    std::string mInstrumentId = "51";
    int mImportCount = 0;
    // The rebuilds on the message thread: a read made elsewhere before one is stale.
    uint64_t mChanges = 0;
    // A copy that reads for the import on another thread: its rebuilds tell nobody.
    bool mReadingCopy = false;
    // False while the start's import runs: what it shows is no edit of this instance.
    bool mCountsEdits = true;
    // Set once the folders deletions left set aside were settled.
    bool mSetAsideSettled = false;
    std::unique_ptr<SPlaylistImportRead> mImportRead;
    // Set while the first import runs with the read taken with the first lists.
    std::unique_ptr<SPlaylistImportRead>* mImportReadInUse = nullptr;
};
} // namespace JuceKelvoraLib
