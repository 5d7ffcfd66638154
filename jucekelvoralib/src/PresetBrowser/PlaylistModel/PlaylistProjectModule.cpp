// The playlists' part of a project: reloaded from, emptied in and saved to the playlist
// folder, and the project folder's "Playlist" folder prepared for export and import.

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Singleton.h"

#include <filesystem>

namespace JuceKelvoraLib
{
bool PlaylistProjectModule::Reload()
{
    if (mPlaylistController == nullptr)
        return false;
    const std::string path = mPlaylistController->GetCurrentPreset().mFilePath;
    const bool taken = mPlaylistController->InitFromFile(true);
    if (taken && !path.empty())
        mPlaylistController->SelectPresetByPath(path, false, false);
    return taken;
}

bool PlaylistProjectModule::Clear(bool keepEmpty)
{
    if (mPlaylistController == nullptr)
        return false;
    // Playlists that could not go stay as they are: no new one joins them.
    if (!mPlaylistController->DeleteAllPlaylists())
        return false;
    return keepEmpty || mPlaylistController->CreateNewPlaylist();
}

bool PlaylistProjectModule::Save()
{
    if (mPlaylistController == nullptr)
        return false;
    // The edited copy belongs to the playlists the project keeps: it is saved, and the
    // project marked modified, before the file is written.
    mPlaylistController->SaveCurrentPresetIfModified();
    return mPlaylistController->SaveToFile();
}

std::string PlaylistProjectModule::GetPath() const
{
    return mPlaylistController != nullptr ? mPlaylistController->GetFolder() : std::string();
}

void PlaylistProjectModule::PrepareForExport(const std::string& projectFolder)
{
    Prepare(projectFolder, "PrepareForExport", &PlaylistController::PrepareForExport);
}

void PlaylistProjectModule::PrepareForImport(const std::string& projectFolder)
{
    Prepare(projectFolder, "PrepareForImport", &PlaylistController::PrepareForImport);
}

void PlaylistProjectModule::Prepare(const std::string& projectFolder, const char* operation,
                                    void (PlaylistController::*prepare)(const std::string&))
{
    const std::string folder = PathTools::JoinPath(projectFolder, kPlaylistRootFolder);
    std::error_code error;
    if (mPlaylistController != nullptr && std::filesystem::is_directory(folder, error))
        (mPlaylistController->*prepare)(folder);
    else
        CSingleton<CLog>::Instance()->Log("internal", CLog::kWarning, "PlaylistProjectModule::", operation,
                                          " : 'Playlist' directory not found in ", projectFolder);
}
} // namespace JuceKelvoraLib
