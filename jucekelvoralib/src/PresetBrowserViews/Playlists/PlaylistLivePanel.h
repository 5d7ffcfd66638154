#pragma once

// The stage view of the playlists: the songs of the current concert as a column of toggle
// buttons (the song shown is on), the live component beside it with that song's presets,
// the arrow keys and four slots that step through presets and songs, five signals that
// publish the song's and the preset's texts, and a menu button that switches concerts.
// It follows the playlist controller as one of its views and loads only through it.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveItemAttributes.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveItems.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ViewSignal.h"

#include "basictools/XmlTools.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class IMenuPresenter;
class IPresetManager;
class PlaylistLiveComponent;
class PresetBrowserController;
class ZoomableComponent;

class PlaylistLivePanel : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public PlaylistController::IView,
                          public PlaylistLiveItemAttributes
{
public:
    static constexpr const char* kLiveViewportName = "Playlist Live Viewport";
    static constexpr const char* kLiveComponentName = "Live Playlist Component";
    static constexpr const char* kConcertMenuButtonName = "Stage Choose Concert Menu Button";

    // A row as (song, preset position); -1 for no position (a header row).
    struct SSongPosition
    {
        int32_t mSong = -1;
        int32_t mPosition = -1;
    };

    // Throws std::runtime_error when the preset manager has no browser controller yet, and
    // what the browser throws when it has no playlist controller.
    PlaylistLivePanel(const std::string& name, IPresetManager& presetManager);
    ~PlaylistLivePanel() override;

    // Throws what reading the element throws; nothing is left behind then.
    static PlaylistLivePanel* Create(const XmlTools::Node* node, const std::string& name,
                                     IPresetManager& presetManager, DeclarativeUI::SShared& shared);

    // ---- Smart component ----
    bool keyPressed(const juce::KeyPress& key) override;
    // Throws CException at the first child missing, leaving the panel unregistered.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void LayoutChildren() override;

    // ---- Listener ----
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // ---- Playlist view ----
    void OnPlaylistsChanged() override;
    void OnCurrentRowChanged(int32_t row) override;
    void AutoScrollToIndex(int32_t row) override;
    void SetSelectedRow(int32_t row) override;

    // Shows the song and, when it is not the loaded row's song, loads its first preset.
    void SelectSong(int32_t index);
    void SelectPreviousPreset();
    void SelectNextPreset();
    void SelectPreviousSong();
    void SelectNextSong();

    // The row counted through the songs' preset counts; a row beyond the last is the last
    // song's first preset.
    SSongPosition CountRow(int32_t row) const;

    // The concert menu is shown through this (the toolkit's popup menu by default).
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }

    int32_t GetCurrentSong() const { return mCurrentSong; }
    size_t GetSongItemCount() const { return mSongItems.size(); }
    PlaylistLiveItem* GetSongItem(size_t position) const
    {
        return position < mSongItems.size() ? mSongItems[position].get() : nullptr;
    }
    PlaylistLiveComponent* GetLiveComponent() const { return mLiveComponent; }
    // How many times the song items were built (for measurements and tests).
    int GetBuildCount() const { return mBuildCount; }

private:
    // What the last build was made from: a layout pass with the same skips the rebuild.
    struct SBuildKey
    {
        std::vector<SPlaylist> mPlaylists;
        int32_t mCurrentSong = 0;
        int32_t mCurrentRow = -1;
        int mWidth = -1;
        int mLiveWidth = -1;
        float mScale = 0;
    };

    void Rebuild();
    void StopListeningToItems();
    void RecordBuild();
    bool MatchesLastBuild() const;
    void ShowConcertMenu();
    void ScrollTo(int32_t song, int32_t position);
    bool IsValidRow(int32_t row) const;
    // The header rule: the song of a valid row, -1 otherwise.
    int32_t SongOfRow(int32_t row) const;
    // Runs the call on the message loop later, and only while the panel exists.
    template <class Call>
    void Post(const char* where, Call call);

    IPresetManager& mPresetManager;
    PresetBrowserController& mBrowserController;
    PlaylistController& mPlaylistController;
    ZoomableComponent* mLiveViewport = nullptr;
    DeclarativeUI::SmartComponent* mConcertMenuButton = nullptr;
    PlaylistLiveComponent* mLiveComponent = nullptr;
    int32_t mCurrentSong = 0;
    ViewSignal<DeclarativeUI::e_void_string> mSongNameChanged;
    ViewSignal<DeclarativeUI::e_void_string> mSongNotesChanged;
    ViewSignal<DeclarativeUI::e_void_string> mPresetNameChanged;
    ViewSignal<DeclarativeUI::e_void_string> mPresetCommentsChanged;
    ViewSignal<DeclarativeUI::e_void_string> mSongPresetNameChanged;
    std::vector<std::unique_ptr<PlaylistLiveItem>> mSongItems;
    std::shared_ptr<IMenuPresenter> mMenuPresenter;
    bool mRegistered = false;
    bool mIsRebuilding = false;
    bool mRebuildPending = false;
    bool mHasBuilt = false;
    SBuildKey mLastBuild;
    int mBuildCount = 0;
};
} // namespace JuceKelvoraLib
