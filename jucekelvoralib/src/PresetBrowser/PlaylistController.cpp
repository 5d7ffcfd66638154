/*
 * Keeps a flat list of rows, playlist headers mixed with presets, and turns a row index or a
 * program position into a preset load through the browser controller. Selection, cursor and
 * program playlist are separate indices, so moving the cursor selects nothing. The playlists
 * themselves are read from the database, over a connection opened at first use.
 */
#include "jucekelvoralib/src/PresetBrowser/PlaylistController.h"

#include "jucekelvoralib/src/PresetBrowser/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"

#include <algorithm>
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

// Throws within the constructor's initialiser list, so no controller exists without a browser and
// the methods use mBrowser unchecked.
PresetBrowserController* RequireBrowser(PresetBrowserController* browser)
{
    if (browser == nullptr)
        throw std::runtime_error("Creating a PlaylistController without a PresetBrowserController is not allowed !");
    return browser;
}
} // namespace

PlaylistController::PlaylistController(PresetBrowserController* browser, IPresetManager* presetManager,
                                       const std::string& databasePath, std::string folder, std::string filePath)
    : mPresetManager(presetManager), mBrowser(RequireBrowser(browser)),
      mDatabasePath(databasePath), mFolder(std::move(folder)),
      mFilePath(std::move(filePath))
{
}

PlaylistController::~PlaylistController() = default;

Database& PlaylistController::GetDatabase()
{
    // If opening throws, mDatabase stays null and the next call tries again.
    if (mDatabase == nullptr)
        mDatabase = std::make_unique<Database>(mDatabasePath, PlaylistDatabaseOptions());
    return *mDatabase;
}

IPlaylistController::SPlaylistEntry PlaylistController::GetCurrentPlaylist() const
{
    if (mCurrentIndex < 0 || static_cast<size_t>(mCurrentIndex) >= mItems.size())
        return SPlaylistEntry();
    return mItems[static_cast<size_t>(mCurrentIndex)];
}

// Compares header and preset rows alike; the first of equal names wins.
int32_t PlaylistController::FindPlaylistIndexByName(const std::string& name) const
{
    if (name.empty())
        return -1;
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].mName == name)
            return static_cast<int32_t>(i);
    return -1;
}

void PlaylistController::SelectPreset(int32_t index, bool keepPrevious, bool selectionOnly)
{
    // While a load runs, a selection that comes back from it is ignored. Index -1 passes and
    // clears the selection.
    if (mSelecting || index < -1 || index >= static_cast<int32_t>(mItems.size()))
        return;
    mCurrentIndex = index;
    // The current index has changed by now; only both flags together suppress the load.
    if (index == -1 || (keepPrevious && selectionOnly))
        return;
    const SPlaylistEntry& item = mItems[static_cast<size_t>(index)];
    if (item.mHeader || item.mFilePath.empty())
        return;
    mSelecting = true;
    try
    {
        mBrowser->LoadPresetFile(0, item.mFilePath, true);
    }
    catch (...)
    {
        // Left set, the flag would make each later selection return at once.
        mSelecting = false;
        throw;
    }
    mSelecting = false;
}

void PlaylistController::MoveCursor(int32_t cursor)
{
    mCursorIndex = cursor;
    for (ICursorListener* listener : mCursorListeners)
    {
        listener->OnCursorMoved(cursor);
        // Listeners hear of each move, but of an item only when the cursor is on an existing row;
        // -1 reports the move alone.
        if (cursor >= 0 && static_cast<size_t>(cursor) < mItems.size())
            listener->OnCursorItem(cursor);
    }
}

int32_t PlaylistController::FindPlaylistOfRow(int32_t row) const
{
    // Walks upwards to the nearest header; a row past the end starts at the last one, a negative
    // row gives -1.
    for (int32_t i = std::min<int32_t>(row, static_cast<int32_t>(mItems.size()) - 1); i >= 0; --i)
        if (mItems[static_cast<size_t>(i)].mHeader)
            return mItems[static_cast<size_t>(i)].mPlaylist;
    return -1;
}

bool PlaylistController::SelectPresetAtPosition(int32_t position)
{
    const int32_t playlistCount = static_cast<int32_t>(mPlaylists.size());
    if (position < 0 || mProgramPlaylistIndex >= playlistCount)
        return false;
    // The choice of the first playlist is kept for later calls.
    if (mProgramPlaylistIndex == -1)
        mProgramPlaylistIndex = 0;
    const auto headerOf = [this](int32_t playlist) {
        for (size_t i = 0; i < mItems.size(); ++i)
            if (mItems[i].mHeader && mItems[i].mPlaylist == playlist)
                return static_cast<int32_t>(i);
        return -1;
    };
    const int32_t count = static_cast<int32_t>(mItems.size());
    const int32_t header = mProgramPlaylistIndex < 0 ? -1 : headerOf(mProgramPlaylistIndex);
    if (header == -1)
        return position - 1 < count;
    // Positions count presets only, so each header from the start up to the target pushes it one
    // row on. With rows H0 a b H1 c and playlist 0, position 2 starts at 2, H0 makes it 3, H1
    // makes it 4, which is c. This needs the headers to stand in playlist order.
    int32_t flat = position + header;
    for (int32_t playlist = 0; playlist < playlistCount; ++playlist)
    {
        const int32_t at = headerOf(playlist);
        if (at != -1 && header <= at && at <= flat)
            ++flat;
    }
    if (flat >= count)
        return false;
    SelectPreset(flat, false, false);
    return true;
}

void PlaylistController::ImportPlaylistFile()
{
    // While an update is awaited the import is dropped, not queued.
    if (mBrowser->IsWaitingForUpdate())
        return;
    ++mImportCount;
    LoadPlaylists();
}

void PlaylistController::LoadPlaylists()
{
    Database::Rows rows;
    GetDatabase().ExecuteRows("SELECT key_id, name FROM Playlists WHERE instrument_id = ? ORDER BY idx",
                           {std::string(mInstrumentId)}, rows);
    // The old list is cleared only after the query has run; rows with a NULL key or name are left
    // out.
    mPlaylists.clear();
    for (const auto& row : rows)
        if (row.size() == 2 && row[0] && row[1])
            mPlaylists.push_back({std::atoll(row[0]->c_str()), *row[1], {}});
}
} // namespace JuceKelvoraLib
