#pragma once

// The stage view's column of the presets of the song shown: one toggle button per entry
// that has a name and a file, stacked top to bottom, the component as high as its items.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveItemAttributes.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveItems.h"

#include "basictools/XmlTools.h"

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ZoomableComponent;

class PlaylistLiveComponent : public DeclarativeUI::SmartComponent, public PlaylistLiveItemAttributes
{
public:
    static constexpr const char* kContentViewportName = "Playlist Content Viewport";

    explicit PlaylistLiveComponent(const std::string& name) : SmartComponent(name) {}
    ~PlaylistLiveComponent() override;

    // Throws what reading the element throws; nothing is left behind then.
    static PlaylistLiveComponent* Create(const XmlTools::Node* node, const std::string& name,
                                         DeclarativeUI::SShared& shared);

    // Throws CException when the layout has no zoomable "Playlist Content Viewport".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void LayoutChildren() override;

    // Replaces the items by those of the entries (playlistIndex is the song they belong to).
    void SetPlaylist(const std::string& name, int32_t playlistIndex, const std::vector<SPlaylistPreset>& presets);

    const std::string& GetPlaylistName() const { return mPlaylistName; }
    const std::vector<SPlaylistPreset>& GetPresets() const { return mPresets; }
    size_t GetItemCount() const { return mItems.size(); }
    PresetLiveComponent* GetItem(size_t position) const
    {
        return position < mItems.size() ? mItems[position].get() : nullptr;
    }
    ZoomableComponent* GetContentViewport() const { return mContentViewport; }

private:
    // As high as the items, shown; or hidden, one pixel high, when there are none.
    void FitHeight();
    void DestroyItems();

    std::string mPlaylistName;
    std::vector<SPlaylistPreset> mPresets;
    std::vector<std::unique_ptr<PresetLiveComponent>> mItems;
    ZoomableComponent* mContentViewport = nullptr;
};
} // namespace JuceKelvoraLib
