// The playlist controller of this browser, its folders and its project module, and whether
// its live view is the one being played from.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserTexts.h"

#include "basictools/Log.h"
#include "basictools/PathTools.h"

#include <filesystem>

namespace JuceKelvoraLib
{
void PresetBrowserController::CreatePlaylistController()
{
    namespace fs = std::filesystem;
    const std::string base = PathTools::GetParentPath(GetUserDataFolder());
    const fs::path folder = fs::path(base) / kPlaylistUserFolder / kPlaylistRootFolder;
    auto playlists = std::make_unique<PlaylistController>(this, mPresetManager, mDatabaseFilePath, folder.string(),
                                                          (folder / kConcertFileName).string());
    if (!base.empty() && fs::path(base).is_absolute())
    {
        // One level each, as the file system reports them missing; errors propagate.
        for (const fs::path& level : {fs::path(base) / kPlaylistUserFolder, folder})
            if (!fs::exists(level))
                fs::create_directory(level);
    }
    else
    {
        // Relative to the working folder they would land anywhere.
        CSingleton<CLog>::Instance()->Log("init", CLog::kError,
                                          "The shared-data folder is not an absolute path; no playlist folder created: ",
                                          base);
    }
    mPlaylistController = std::move(playlists);
    mProjectController.GetModules().push_back(
        std::make_unique<PlaylistProjectModule>(kPlaylistRootFolder, mPlaylistController.get()));
    // The demo project starts on its first preset.
    mProjectController.SetDemoPresetSelector([this] {
        if (PlaylistController* playlists = GetPlaylistControllerObject())
            playlists->SelectPreset(1, false, false);
    });
}

bool PresetBrowserController::IsPlaylistLiveViewActive() const
{
    return mPlaylistController != nullptr && mPlaylistController->mCurrentRow != -1 &&
           mPlaylistComponent != nullptr && mPlaylistComponent->IsLiveViewVisible();
}
} // namespace JuceKelvoraLib
