/*
 * Reads the instrument's playlists from the database, flattens them into rows (a header, then its
 * presets) and moves the selection through those rows. ReadPlaylistRows rebuilds mPlaylists and
 * mRows but leaves mCurrentRow alone, so the current preset's path has to be taken before it runs;
 * ShowRows then tells the views and finds that path again. Selections by row, path or program
 * number all go through SelectRow, which holds mSelecting until it is done. Reloads do nothing
 * while that flag is set.
 */
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistImportRecords.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
SDatabaseOptions PlaylistDatabaseOptions()
{
    // The browser's connection has checked the file already.
    SDatabaseOptions options;
    options.mCheckIntegrity = false;
    return options;
}

// Runs in the constructor's initializer list, so a null browser throws before any database work,
// and the other methods can use mHooks without a check.
IPlaylistHooks* RequireBrowser(IPlaylistHooks* browser)
{
    if (browser == nullptr)
        throw std::runtime_error("Creating a PlaylistController without a PresetBrowserController is not allowed !");
    return browser;
}

// A NULL column and text that does not begin with a number both give 0.
int32_t ToInt(const std::optional<std::string>& text)
{
    return text ? std::atoi(text->c_str()) : 0;
}

// Clears the busy flag on every way out: a selection that throws must not refuse all later ones.
class BusyFlag
{
public:
    // The destructor sets false instead of restoring the former value, so two of these must not
    // nest on one flag. SelectRow keeps to this by returning early when mSelecting is already set.
    explicit BusyFlag(bool& flag) : mFlag(flag) { mFlag = true; }
    ~BusyFlag() { mFlag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& mFlag;
};
} // namespace

PlaylistController::PlaylistController(IPlaylistHooks* browser, IPresetManager* presetManager,
                                       const std::string& databasePath, std::string folder, std::string filePath)
    : mPresetManager(presetManager), mHooks(RequireBrowser(browser)),
      mDatabasePath(databasePath), mPlaylistFolder(std::move(folder)),
      mPlaylistXmlFilePath(std::move(filePath))
{
}

PlaylistController::~PlaylistController()
{
    WaitForRenameTask();
}

std::vector<std::string> PlaylistController::GetInstrumentKeys() const
{
    return mHooks->GetInstrumentKeys();
}

void PlaylistController::KeepImportRead(std::unique_ptr<SPlaylistImportRead> read)
{
    // Planned once: a later reading of the lists brings none.
    if (read != nullptr && mImportRead == nullptr)
        mImportRead = std::move(read);
}

// If opening throws, mDatabase stays null and the next call tries again. Once open, the connection
// is not replaced by AdoptDatabase, so references handed out earlier stay valid.
Database& PlaylistController::GetDatabase()
{
    if (mDatabase == nullptr)
        mDatabase = OpenDatabase(mDatabasePath);
    return *mDatabase;
}

std::unique_ptr<Database> PlaylistController::OpenDatabase(const std::string& path)
{
    return std::make_unique<Database>(path, PlaylistDatabaseOptions());
}

// A connection that is null, not loaded or late is destroyed on return; GetDatabase then opens one
// itself or keeps the one it has.
void PlaylistController::AdoptDatabase(std::unique_ptr<Database> database)
{
    if (mDatabase == nullptr && database != nullptr && database->IsLoaded())
        mDatabase = std::move(database);
}

// The pointers are not owned. A view must not register or leave from inside a callback, because
// the notifying loops iterate over mViews directly.
void PlaylistController::AddView(IView* view)
{
    if (view != nullptr && std::find(mViews.begin(), mViews.end(), view) == mViews.end())
        mViews.push_back(view);
}

void PlaylistController::RemoveView(IView* view)
{
    mViews.erase(std::remove(mViews.begin(), mViews.end(), view), mViews.end());
}

void PlaylistController::LoadPlaylists()
{
    Reload(GetCurrentPreset().mFilePath);
}

void PlaylistController::Reload(const std::string& previousPath)
{
    // SelectRow hands LoadPresetFile a reference to a path inside mRows; a rebuild in the middle
    // of that load would leave the reference dangling.
    if (mSelecting || mLoadingFromFile)
        return;
    if (mReadingCopy)
    {
        // The import's read hides the copies itself and hands the news on.
        ReadPlaylistRows();
        return;
    }
    // Copies are hidden first, but the result list is refiltered only after the new rows have been
    // read and shown.
    const bool copiesHidden = HideCopiesFromBrowser();
    ReadPlaylistRows();
    ShowPlaylists(previousPath);
    if (copiesHidden)
        mHooks->RefreshResultList(true);
}

void PlaylistController::ReadPlaylistRows()
{
    mRows.clear();
    mPlaylists.clear();
    Database& database = GetDatabase();
    Database::Rows playlists;
    database.ExecuteRows("SELECT key_id, idx, name, notes FROM Playlists WHERE instrument_id = ? ORDER BY idx ASC",
                         {static_cast<int64_t>(std::atoll(mInstrumentId.c_str()))}, playlists);
    for (const auto& row : playlists)
    {
        // Without a key the playlist's presets cannot be queried, so such a row is left out; notes
        // are optional and become empty text.
        if (row.size() < 3 || !row[0])
            continue;
        SPlaylist playlist;
        playlist.mIdx = ToInt(row[1]);
        playlist.mName = row[2].value_or("");
        playlist.mNotes = row.size() > 3 ? row[3].value_or("") : std::string();
        // An override may answer with a negative number; cast to size_t it would become a huge
        // size and reserve would throw, hence the floor of 0.
        playlist.mPresets.reserve(static_cast<size_t>(std::max(GetMaxPresetsPerPlaylist(), 0)));
        Database::Rows presets;
        database.ExecuteRows("SELECT Preset_Playlists.idx, Preset_Id.name, Preset_Id.file_path FROM Preset_Playlists, "
                             "Preset_Id WHERE Preset_Id.key_id = Preset_Playlists.preset_key AND "
                             "Preset_Playlists.playlist_key = ? ORDER BY Preset_Playlists.idx ASC",
                             {static_cast<int64_t>(std::atoll(row[0]->c_str()))}, presets);
        for (const auto& preset : presets)
        {
            SPlaylistPreset entry{ToInt(preset[0]), preset.size() > 2 ? preset[2].value_or("") : std::string(),
                                  preset.size() > 1 ? preset[1].value_or("") : std::string()};
            // An entry without a path or a name is left out while the others keep their stored
            // idx. With idx 0, 1 and 2 and no name on 1, the list holds two entries whose mIdx are
            // 0 and 2, so mIdx is not a position in mPresets.
            if (!entry.mFilePath.empty() && !entry.mName.empty())
                playlist.mPresets.push_back(std::move(entry));
        }
        mPlaylists.push_back(std::move(playlist));
    }
    // Two playlists with three and two presets give seven rows: header 0, presets 1 to 3, header
    // 4, presets 5 and 6.
    for (const SPlaylist& playlist : mPlaylists)
    {
        SPlaylistRow header;
        header.mIsPlaylist = true;
        header.mPlaylist = playlist;
        mRows.push_back(std::move(header));
        for (const SPlaylistPreset& preset : playlist.mPresets)
        {
            SPlaylistRow row;
            row.mPreset = preset;
            mRows.push_back(std::move(row));
        }
    }
}

void PlaylistController::ShowPlaylists(const std::string& previousPath)
{
    ++mChanges;
    KeepFileInStep(SaveToFile());
    if (mCountsEdits)
        mHooks->CountLibraryEdit();
    ShowRows(previousPath);
    mHooks->GetProjectController().SetModified(true);
}

// Does the rebuild of ShowPlaylists without its file write, edit count and project change, since
// the edit was made elsewhere.
bool PlaylistController::FollowOtherInstances()
{
    // Without an open connection the answer is true, even during a selection, so the caller is not
    // asked to try again; with one, a busy controller answers false.
    if (mSelecting || mLoadingFromFile || mReadingCopy || mDatabase == nullptr)
        return mDatabase == nullptr;
    // The user's typing in a row is not thrown away: the next notice follows.
    for (const IView* view : mViews)
        if (view->IsEditingARow())
            return false;
    const std::string current = GetCurrentPreset().mFilePath;
    ++mChanges;
    ReadPlaylistRows();
    ShowRows(current);
    return true;
}

void PlaylistController::ShowRows(const std::string& previousPath)
{
    // The views hear of the new rows first, so that the row number SelectPreset sends them next
    // refers to rows they already know.
    for (IView* view : mViews)
        view->OnPlaylistsChanged();
    // The same file is already loaded: only the row follows it.
    const int32_t row = FindPresetRowByPath(previousPath);
    // Autosave is off because mCurrentRow still holds its number from before the rebuild, which
    // may now belong to a different preset.
    if (row != -1)
        SelectPreset(row, true, true);
    else if (mCurrentRow != -1)
    {
        // The loaded entry is gone: its old number now names another entry, which a save
        // would overwrite with the loaded sound.
        mCurrentRow = -1;
        TellViewsOfRow();
    }
}

// The index is a position in mPlaylists, not an mIdx. The reference holds until the next rebuild,
// which clears that vector.
const SPlaylist& PlaylistController::GetPlaylist(int32_t index) const
{
    if (index >= 0 && static_cast<size_t>(index) < mPlaylists.size())
        return mPlaylists[static_cast<size_t>(index)];
    CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE,
                                      "[PlaylistController] Error : GetPlaylist() called with argument " +
                                          std::to_string(index) + " when there is only " +
                                          std::to_string(mPlaylists.size()) + " playlists.");
    return mEmptyPlaylist;
}

// A header row or a number left over from longer rows gives an empty preset, whose empty path
// FindPresetRowByPath matches to no row.
SPlaylistPreset PlaylistController::GetCurrentPreset() const
{
    if (mCurrentRow < 0 || static_cast<size_t>(mCurrentRow) >= mRows.size() ||
        mRows[static_cast<size_t>(mCurrentRow)].mIsPlaylist)
        return SPlaylistPreset();
    return mRows[static_cast<size_t>(mCurrentRow)].mPreset;
}

int32_t PlaylistController::FindPresetRowByPath(const std::string& path) const
{
    if (path.empty())
        return -1;
    for (size_t i = 0; i < mRows.size(); ++i)
        if (!mRows[i].mIsPlaylist && mRows[i].mPreset.mFilePath == path)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t PlaylistController::FindHeaderRow(int32_t playlist) const
{
    for (size_t i = 0; i < mRows.size(); ++i)
        if (mRows[i].mIsPlaylist && mRows[i].mPlaylist.mIdx == playlist)
            return static_cast<int32_t>(i);
    return -1;
}

// Walks upwards to the nearest header. With headers at rows 0 and 4, row 6 passes 5 and stops at
// 4, giving that playlist's mIdx.
int32_t PlaylistController::GetPlaylistOfRow(int32_t row) const
{
    if (row < 0 || static_cast<size_t>(row) >= mRows.size())
        return -1;
    for (int32_t i = row; i >= 0; --i)
        if (mRows[static_cast<size_t>(i)].mIsPlaylist)
            return mRows[static_cast<size_t>(i)].mPlaylist.mIdx;
    return -1;
}

int32_t PlaylistController::GetPresetPositionOfRow(int32_t row) const
{
    if (row < 0 || static_cast<size_t>(row) >= mRows.size() || mRows[static_cast<size_t>(row)].mIsPlaylist)
        return -1;
    return mRows[static_cast<size_t>(row)].mPreset.mIdx;
}

// With no current row the scrolling is skipped, but the views still get the -1 so that they can
// drop their highlight.
void PlaylistController::TellViewsOfRow()
{
    if (mCurrentRow >= 0 && static_cast<size_t>(mCurrentRow) < mRows.size())
        for (IView* view : mViews)
            view->AutoScrollToIndex(mCurrentRow);
    for (IView* view : mViews)
        view->OnCurrentRowChanged(mCurrentRow);
}

bool PlaylistController::SelectPreset(int32_t row, bool noAutosave, bool noLoad)
{
    return SelectRow(row, noAutosave, noLoad, false);
}

// True means that nothing failed, not that the row changed: a header row leaves mCurrentRow as it
// is, yet the views are told and the result is true.
bool PlaylistController::SelectRow(int32_t row, bool noAutosave, bool noLoad, bool reload)
{
    // Row -1 is valid and clears the selection. A call that arrives while another selection is
    // loading is refused.
    if (row < -1 || row >= static_cast<int32_t>(mRows.size()) || mSelecting)
        return false;
    const BusyFlag busy(mSelecting);
    bool selected = true;
    try
    {
        // Starts at 1, the value that skips the autosave, so a preference that cannot be read
        // saves nothing.
        float bypass = 1.0f;
        // The save has to come before mCurrentRow changes, because SaveEditedPreset checks that
        // the current row is a preset row. Moving to a header or to -1 also counts as leaving the
        // preset.
        if (mPresetManager != nullptr && mPresetManager->GetPreferenceFloat(kPrefBypassPlaylistPresetAutosave, bypass) &&
            bypass != 1.0f && row != mCurrentRow && mCurrentRow != -1 && !noAutosave)
            SaveCurrentPresetIfModified();
        if (row == -1)
            mCurrentRow = -1;
        else if (!mRows[static_cast<size_t>(row)].mIsPlaylist)
        {
            if (noLoad)
                mCurrentRow = row;
            else
            {
                const std::string before = GetCurrentPreset().mFilePath;
                const std::string& path = mRows[static_cast<size_t>(row)].mPreset.mFilePath;
                const int32_t previousRow = mCurrentRow;
                // Two rows may name the same file; moving between them changes only the row unless
                // reload is set.
                const bool load = reload || before != path;
                if (load && mPresetManager != nullptr)
                    mPresetManager->BeginPresetChange(0);
                // Set before the load so that GetCurrentPreset already names the new preset while
                // the file loads; a load that returns false puts the old row back.
                mCurrentRow = row;
                if (load && !mHooks->LoadPresetFile(0, path, true))
                {
                    // The preset that stays loaded keeps its row.
                    mCurrentRow = previousRow;
                    if (mPresetManager != nullptr)
                        mPresetManager->CancelPresetChange();
                    selected = false;
                }
            }
        }
        TellViewsOfRow();
        // Reports mCurrentRow instead of row, so after a header or a refused load the position is
        // still that of the row that stayed current.
        if (row != -1 && mPresetManager != nullptr)
            mPresetManager->SetPlaylistPosition(static_cast<float>(mCurrentRow));
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::Instance()->Log("internal", CLog::kError, LOG_SOURCE, "Playlist selection failed: ",
                                          error.what());
        selected = false;
    }
    return selected;
}

// True tells that a row has this file; whether the selection then succeeded is not passed on.
bool PlaylistController::SelectPresetByPath(const std::string& path, bool noAutosave, bool noLoad)
{
    const int32_t row = FindPresetRowByPath(path);
    if (row == -1)
        return false;
    SelectPreset(row, noAutosave, noLoad);
    return true;
}

void PlaylistController::SaveCurrentPresetIfModified()
{
    if (mPresetManager == nullptr)
        return;
    const IPresetManager::SPresetState& edited = mPresetManager->GetEditedPreset();
    // Unmodified presets and presets that are no playlist copy are left alone, so calling this on
    // every change of row is cheap.
    if (edited.mModified && edited.mPreset.mId.mPlaylistPreset != 0)
        SaveEditedPreset();
}

void PlaylistController::SaveEditedPreset()
{
    IBrowserToolbar* toolbar = mHooks->GetToolbar();
    if (toolbar == nullptr || mCurrentRow < 0 || static_cast<size_t>(mCurrentRow) >= mRows.size() ||
        mRows[static_cast<size_t>(mCurrentRow)].mIsPlaylist)
        return;
    toolbar->SavePreset();
    mHooks->GetProjectController().SetModified(true);
}

// Program numbers count presets only, so the headers on the way are added to reach a row. With
// headers at rows 0 and 4 and the first playlist chosen, program 2 passes one header and gives row
// 3, while program 3 gives 3 + 1 = 4, which is a header, so a second one is added and row 5 is
// selected.
bool PlaylistController::SelectPresetByProgram(int32_t program)
{
    if (program < 0 || mProgramChangePlaylist >= static_cast<int32_t>(mPlaylists.size()))
        return false;
    if (mProgramChangePlaylist == -1)
        mProgramChangePlaylist = 0;
    const int32_t header = FindHeaderRow(mProgramChangePlaylist);
    int32_t skipped = 0;
    for (const SPlaylist& playlist : mPlaylists)
    {
        const int32_t at = FindHeaderRow(playlist.mIdx);
        // The sum includes the headers skipped so far, so the playlists must be visited in row
        // order; ReadPlaylistRows builds them in that order.
        if (at != -1 && at >= header && program + header + skipped >= at)
            ++skipped;
    }
    const int32_t target = program + header + skipped;
    if (target >= static_cast<int32_t>(mRows.size()))
        return false;
    // When the target is already the current row, SelectRow skips the autosave and the reload
    // replaces unsaved edits with the stored sound. Any other target may save the edits first.
    if (header != -1)
        SelectRow(target, false, false, true);
    return true;
}

// Selects nothing by itself: the next program change uses the bank. A number out of range keeps
// the earlier one.
void PlaylistController::SetCurrentBank(int32_t bank)
{
    if (bank >= 0 && bank < static_cast<int32_t>(mPlaylists.size()))
        mProgramChangePlaylist = bank;
}

} // namespace JuceKelvoraLib
