// The playlist file read into the library: the instrument's playlists cleared and made again
// from the file in one transaction, with the change notice the other instances follow. A reader
// sees the playlists before or after, never half made; a library that refuses any statement or
// the commit keeps them as they were (a rebuild cut short would lose the file's playlists once
// the library's were written back to it).

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetRowWriter.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistHooks.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistLog.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistNameGate.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistPaths.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#define LOG_PLAYLIST_REBUILD(category, operation, ...)                                                                 \
    CSingleton<CLog>::Instance()->Log(category, CLog::kError, LOG_SOURCE, " [" operation "]", __VA_ARGS__)

namespace JuceKelvoraLib
{
namespace fs = std::filesystem;

bool PlaylistController::LoadFileIntoDatabase(std::vector<SPlaylist>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const SPlaylist& a, const SPlaylist& b) { return a.mIdx < b.mIdx; });
    std::vector<std::string> madeFolders;
    bool leftOut = false;
    bool done = false;
    mLoadingFromFile = true;
    try
    {
        Database& database = GetDatabase();
        Database::Transaction transaction(database);
        const int64_t now = static_cast<int64_t>(mClock ? mClock() : std::time(nullptr));
        done = transaction.IsOpen() && ClearPlaylistRows(list) && LoadFromFileIntoDB(list, leftOut, madeFolders) &&
               // The instances beside this one read the playlists again. On this connection:
               // the start's import rebuilds them off the message thread.
               PresetBrowserModel::RaiseUpdateCounter(database, now) == 0 && transaction.Commit() == 0;
    }
    catch (const std::exception& error)
    {
        LogPlaylistProblem(std::string("Playlists not read from the file: ") + error.what());
        done = false;
    }
    mLoadingFromFile = false;
    if (!done)
    {
        std::error_code error;
        for (const std::string& folder : madeFolders)
            fs::remove(folder, error);
        LogPlaylistProblem("Playlists not read from the file: the library is busy or could not be written; the "
                           "playlists and the file are kept as they were.");
        return false;
    }
    ForgetShownPlaylists();
    mInitializedFromFile = true;
    if (leftOut)
        BackupFile(mPlaylistXmlFilePath, mClock);
    return true;
}

int64_t PlaylistController::AddPlaylistRowFromFile(const SPlaylist& playlist, int32_t index,
                                                   std::vector<std::string>& madeFolders)
{
    const auto refused = [&playlist]() -> int64_t {
        LOG_PLAYLIST_REBUILD("preset", "LoadFromFileIntoDB", "[Playlist] Playlist ", playlist.mName,
                             " could not be created.");
        return -1;
    };
    if (!IsAcceptedPlaylistName(playlist.mName) || (GetMaxPlaylists() >= 1 && index >= GetMaxPlaylists()))
        return refused();
    Database& database = GetDatabase();
    const SqlValue id = static_cast<int64_t>(std::atoll(mInstrumentId.c_str()));
    std::string taken;
    if (database.ExecuteText("SELECT COUNT(key_id) FROM Playlists WHERE lower(name) = lower(?) AND instrument_id = ?",
                             &taken, {playlist.mName, id}) != 0)
        return -2;
    const std::string folder = JoinPresetPath(mPlaylistFolder, {playlist.mName});
    if (taken != "0" || folder.empty())
        return refused();
    if (database.executeValues("INSERT INTO Playlists (name, idx, instrument_id, notes) VALUES (?, ?, ?, ?)",
                               {playlist.mName, static_cast<int64_t>(index), id, playlist.mNotes}, nullptr,
                               nullptr) != 0)
        return -2;
    // The folder before the commit, as a new playlist's: its copies are kept there.
    std::error_code error;
    if (!fs::is_directory(folder, error))
    {
        if (!fs::create_directories(folder, error) || error)
        {
            LogPlaylistProblem("Playlist folder " + folder + " could not be created: " + error.message());
            return -2;
        }
        madeFolders.push_back(folder);
    }
    const int64_t key = FindPlaylistKey(index);
    return key < 0 ? -2 : key;
}

bool PlaylistController::LoadFromFileIntoDB(const std::vector<SPlaylist>& playlists, bool& leftOut,
                                            std::vector<std::string>& madeFolders)
{
    Database& database = GetDatabase();
    int32_t n = 0;
    for (const SPlaylist& playlist : playlists)
    {
        const int64_t key = AddPlaylistRowFromFile(playlist, n, madeFolders);
        if (key == -2)
            return false;
        if (key < 0)
        {
            leftOut = true;
            continue;
        }
        ++n;
        int32_t m = 0;
        for (const SPlaylistPreset& preset : playlist.mPresets)
        {
            const std::string shown =
                PathTools::JoinPath(PathTools::JoinPath(mPlaylistFolder, playlist.mName), preset.mFilePath);
            const std::string full = ResolvePlaylistPresetPath(mPlaylistFolder, playlist.mName, preset.mFilePath);
            std::string presetKey;
            // A copy missing at this start (its folder not there for the moment) keeps its entry
            // while its row does: the entry would be lost with the next save of the file.
            if (full.empty() && IsMissingPath(shown) &&
                database.ExecuteText("SELECT key_id FROM Preset_Id WHERE file_path = ?", &presetKey, {shown}) != 0)
                return false;
            // Beyond the limit a preset is left out like one that cannot be read.
            if (m >= GetMaxPresetsPerPlaylist() || (full.empty() && presetKey.empty()))
            {
                LOG_PLAYLIST_REBUILD("internal", "LoadFromFileIntoDB", "Preset file ", shown,
                                     " not found or couldn't be read.");
                leftOut = true;
                continue;
            }
            if (presetKey.empty() &&
                database.ExecuteText("SELECT key_id FROM Preset_Id WHERE file_path = ?", &presetKey, {full}) != 0)
                return false;
            if (presetKey.empty())
            {
                PresetData data;
                if (!ReadPresetFile(full, data, true, false, true))
                {
                    LOG_PLAYLIST_REBUILD("internal", "LoadFromFileIntoDB", "Preset file ", full,
                                         " not found or couldn't be read.");
                    leftOut = true;
                    continue;
                }
                const uint32_t id = mHooks->addPresetFromFile(database, data.mId, full, FileTime(full), false, true);
                if (id == PresetRowWriter::kAddFailed)
                {
                    LOG_PLAYLIST_REBUILD("internal", "LoadFromFileIntoDB", "Adding Preset file ", full,
                                         " to db failed.");
                    return false;
                }
                presetKey = std::to_string(id);
            }
            if (database.executeValues("INSERT OR REPLACE INTO Preset_Playlists (preset_key, playlist_key, idx) "
                                       "VALUES (?, ?, ?)",
                                       {static_cast<int64_t>(std::atoll(presetKey.c_str())), key,
                                        static_cast<int64_t>(m)},
                                       nullptr, nullptr) != 0)
                return false;
            ++m;
        }
    }
    return true;
}
} // namespace JuceKelvoraLib
