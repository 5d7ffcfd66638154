// The preset-info menu's "Add Preset To Playlist": the edited preset, with its current values,
// copied to the end of the last playlist.

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include <algorithm>

namespace JuceKelvoraLib
{
bool BrowserToolbarPreset::OffersAddToPlaylist()
{
    PresetBrowserController& controller = Controller();
    ProjectController& projects = controller.GetProjectController();
    // Without projects every playlist lives in the one playlist file: none needs to be open.
    if (projects.SupportsProjects())
    {
        const std::vector<std::string> names = projects.ListProjects();
        if (std::find(names.begin(), names.end(), projects.GetCurrentProjectName()) == names.end())
            return false;
    }
    const PlaylistController* playlists = controller.GetPlaylistControllerObject();
    return playlists != nullptr && playlists->GetPlaylistCount() > 0;
}

void BrowserToolbarPreset::AddCurrentPresetToPlaylist()
{
    PlaylistController* playlists = Controller().GetPlaylistControllerObject();
    if (playlists == nullptr)
        return;
    if (playlists->GetPlaylistCount() == 0 && !playlists->CreateUntitledPlaylist())
        return;
    playlists->AddPresetsToPlaylist({mPresetManager.GetCurrentPresetData()}, -1, -1);
    mPresetAddedToPlaylist.Emit(*this);
}
} // namespace JuceKelvoraLib
