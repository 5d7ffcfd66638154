// The preset-info menu's "Add Preset To Playlist": the edited preset, with its current values,
// copied to the end of the last playlist.

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"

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
    const SPlaylist& last = playlists->GetPlaylist(playlists->GetPlaylistCount() - 1);
    // A full playlist takes nothing: the user is told why, and nothing says it was added.
    if (static_cast<int32_t>(last.mPresets.size()) >= playlists->GetMaxPresetsPerPlaylist())
    {
        ShowPlaylistRefusal(playlists->MakeFullPlaylistText(-1));
        return;
    }
    juce::Component::SafePointer<juce::Component> self(this);
    if (!playlists->AddPresetsToPlaylist({mPresetManager.GetCurrentPresetData()}, -1, -1))
    {
        if (self != nullptr)
            ShowPlaylistRefusal("The preset could not be added to the " + playlists->GetPlaylistNoun(false) + ".");
        return;
    }
    if (self != nullptr)
        mPresetAddedToPlaylist.Emit(*this);
}

void BrowserToolbarPreset::ShowPlaylistRefusal(const std::string& message)
{
    if (mMessagePopupAlive == nullptr)
        return;
    mMessagePopup->ShowInfo();
    mMessagePopup->SetTitleText("Add Preset To Playlist");
    mMessagePopup->SetMessage(message);
    mMessagePopup->SetButton(0, "Ok", nullptr, true, true);
    mMessagePopup->OpenComponent(std::string());
}
} // namespace JuceKelvoraLib
