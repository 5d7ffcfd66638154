// The folders of deleted playlists. Before a deletion commits, each folder is renamed beside
// itself to ".<name>.deleting": a folder that cannot go refuses the deletion whole, and the
// name is free at once for a new playlist or a rename. After the commit the set-aside folder is
// removed; what cannot be removed then, or what a host that died before the commit left, is
// settled at the next start.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistLog.h"

#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include <filesystem>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

const std::string kSetAsideSuffix = ".deleting";

// The playlist name a set-aside folder's name holds; "" for any other name.
std::string PlaylistOfSetAside(const std::string& name)
{
    if (name.size() <= kSetAsideSuffix.size() + 1 || name[0] != '.' ||
        name.compare(name.size() - kSetAsideSuffix.size(), kSetAsideSuffix.size(), kSetAsideSuffix) != 0)
        return {};
    return name.substr(1, name.size() - kSetAsideSuffix.size() - 1);
}

bool IsRealFolder(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return !error && fs::is_directory(status);
}
} // namespace

bool PlaylistController::SetFolderAside(const std::string& playlistName, std::vector<SSetAsideFolder>& aside) const
{
    const std::string folder = JoinPresetPath(mPlaylistFolder, {playlistName});
    const std::string target = JoinPresetPath(mPlaylistFolder, {"." + playlistName + kSetAsideSuffix});
    // A link or a file at the playlist's name is not the playlist's to remove.
    if (folder.empty() || target.empty() || !IsRealFolder(folder))
        return true;
    std::error_code error;
    // An older deletion's leftover of that name goes first.
    if (IsRealFolder(target))
        fs::remove_all(target, error);
    if (!error)
        fs::rename(folder, target, error);
    if (error)
    {
        LogPlaylistProblem("Playlist folder " + folder + " could not be set aside: " + error.message(), CLog::kWarning);
        return false;
    }
    aside.push_back({folder, target});
    return true;
}

void PlaylistController::PutFoldersBack(const std::vector<SSetAsideFolder>& aside) const
{
    for (auto it = aside.rbegin(); it != aside.rend(); ++it)
    {
        std::error_code error;
        fs::rename(it->mAside, it->mFolder, error);
        if (error)
            LogPlaylistProblem("Playlist folder " + it->mAside + " could not be put back to " + it->mFolder + ": " +
                                   error.message() + "; the next start puts it back",
                               CLog::kWarning);
    }
}

void PlaylistController::RemoveSetAsideFolders(const std::vector<SSetAsideFolder>& aside) const
{
    for (const SSetAsideFolder& folder : aside)
    {
        std::error_code error;
        fs::remove_all(folder.mAside, error);
        if (error)
            LogPlaylistProblem("Playlist folder " + folder.mAside + " could not be removed: " + error.message() +
                                   "; the next start removes it",
                               CLog::kWarning);
    }
}

void PlaylistController::SettleSetAsideFolders()
{
    if (mSetAsideSettled)
        return;
    mSetAsideSettled = true;
    try
    {
        std::vector<std::pair<std::string, std::string>> found;
        std::error_code error;
        for (fs::directory_iterator it(mPlaylistFolder, error), end; !error && it != end; it.increment(error))
        {
            const std::string playlist = PlaylistOfSetAside(it->path().filename().string());
            if (!playlist.empty() && IsRealFolder(it->path().string()))
                found.emplace_back(playlist, it->path().string());
        }
        for (const auto& [playlist, aside] : found)
        {
            const std::string folder = JoinPresetPath(mPlaylistFolder, {playlist});
            std::string count;
            // Unknown while the library cannot be read: left for a later start.
            if (folder.empty() ||
                GetDatabase().ExecuteText("SELECT COUNT(key_id) FROM Playlists WHERE name = ?", &count, {playlist}) != 0)
                continue;
            std::error_code step;
            const bool stillListed = count != "0" && !fs::exists(fs::symlink_status(folder, step));
            if (stillListed)
                fs::rename(aside, folder, step);
            else
                fs::remove_all(aside, step);
            LogPlaylistProblem("Playlist folder " + aside + (stillListed ? " put back" : " removed") +
                                   (step ? " failed: " + step.message() : std::string()),
                               step ? CLog::kWarning : CLog::kNotice);
        }
    }
    catch (const std::exception& error)
    {
        LogPlaylistProblem(std::string("Set-aside playlist folders not settled: ") + error.what());
    }
}
} // namespace JuceKelvoraLib
