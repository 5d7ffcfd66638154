// The stage view following the loaded row, stepping through presets and songs, its clicks,
// its scrolling and its concert menu.

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLivePanel.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveComponent.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

// The call may run after the panel has been deleted, so the task holds a SafePointer, which turns
// null with the component, and then does nothing. The name is captured as a bare pointer, so it
// must be a string literal or live as long as the task.
template <class Call>
void PlaylistLivePanel::Post(const char* where, Call call)
{
    juce::Component::SafePointer<PlaylistLivePanel> self(this);
    juce::MessageManager::callAsync([self, where, call]() mutable {
        if (self != nullptr)
            GuardGui(*self, where, [&] { call(*self); });
    });
}

bool PlaylistLivePanel::IsValidRow(int32_t row) const
{
    return row >= 0 && static_cast<size_t>(row) < mPlaylistController.mRows.size();
}

int32_t PlaylistLivePanel::SongOfRow(int32_t row) const
{
    return mPlaylistController.GetPlaylistOfRow(row);
}

// Each song takes one header row and one row per preset; last is the final row of the song before.
// With songs of 2 and 3 presets, song 0 has rows 0 to 2 and song 1 rows 3 to 6. Row 3 gives 3 - 2
// - 2 = -1, the header, and row 4 gives position 0. Row 9 gives song 1, position 0. Without songs
// the result is song -1, so callers check the song before they index with it.
PlaylistLivePanel::SSongPosition PlaylistLivePanel::CountRow(int32_t row) const
{
    const std::vector<SPlaylist>& playlists = mPlaylistController.mPlaylists;
    int64_t last = -1;
    for (size_t song = 0; song < playlists.size(); ++song)
    {
        const int64_t end = last + static_cast<int64_t>(playlists[song].mPresets.size()) + 1;
        if (end >= row)
            return {static_cast<int32_t>(song), static_cast<int32_t>(row - last - 2)};
        last = end;
    }
    return {static_cast<int32_t>(playlists.size()) - 1, 0};
}

// The argument is ignored in favour of the controller's current row, which lets Rebuild call this
// to mark freshly built items. A preset is switched on, and its name and comment sent, only when
// the loaded row belongs to the song shown; otherwise both texts are empty.
void PlaylistLivePanel::OnCurrentRowChanged(int32_t /*row*/)
{
    const int32_t current = mPlaylistController.mCurrentRow;
    int32_t song = -1;
    int32_t position = -1;
    if (IsValidRow(current))
    {
        song = SongOfRow(current);
        position = mPlaylistController.GetPresetPositionOfRow(current);
    }
    std::string presetName;
    if (mLiveComponent != nullptr)
    {
        // All items are switched off first, so at most one is on afterwards.
        for (size_t i = 0; i < mLiveComponent->GetItemCount(); ++i)
            if (mLiveComponent->GetItem(i)->GetToggleState())
                mLiveComponent->GetItem(i)->SetToggleState(false);
        std::string comment;
        if (position >= 0 && song == mCurrentSong)
        {
            if (PresetLiveComponent* item = mLiveComponent->GetItem(static_cast<size_t>(position)))
                item->SetToggleState(true);
            presetName = mPlaylistController.GetCurrentPreset().mName;
            comment = mPresetManager.GetEditedPreset().mPreset.mId.mComment;
        }
        // A signal's slot may free the panel, so a false result must end the method before another
        // member is read. Without a live component this signal is not sent, while the two below
        // still are.
        if (!mPresetCommentsChanged.Emit(*this, comment))
            return;
    }
    if (!mPresetNameChanged.Emit(*this, presetName))
        return;
    const std::vector<SPlaylist>& playlists = mPlaylistController.mPlaylists;
    const std::string songName = mCurrentSong >= 0 && static_cast<size_t>(mCurrentSong) < playlists.size()
                                     ? playlists[static_cast<size_t>(mCurrentSong)].mName
                                     : std::string();
    // For a song "Intro" without a loaded preset this sends "Intro : ". Nothing follows that
    // touches the panel, so the result needs no check.
    mSongPresetNameChanged.Emit(*this, songName + " : " + presetName);
}

// Only colours the items: it loads nothing and changes no toggle state. Each background is first
// reset to match its toggle state, which clears the previous selection. The selected item then
// gets the hover colour, unless it is on and keeps its active colour.
void PlaylistLivePanel::SetSelectedRow(int32_t row)
{
    const SSongPosition at = CountRow(row);
    if (mLiveComponent == nullptr)
        return;
    for (size_t i = 0; i < mLiveComponent->GetItemCount(); ++i)
    {
        PresetLiveComponent& item = *mLiveComponent->GetItem(i);
        item.SetBgColour(item.GetToggleState() ? item.GetBackgroundColourActive() : item.GetBackgroundColourInactive());
        item.repaint();
    }
    // A header row has position -1 and marks no preset, and neither does a row of a song that is
    // not shown.
    if (at.mPosition >= 0 && at.mSong == mCurrentSong)
        if (PresetLiveComponent* item = mLiveComponent->GetItem(static_cast<size_t>(at.mPosition)))
        {
            item->SetBgColour(item->GetToggleState() ? item->GetBackgroundColourActive() : item->GetHoverColour());
            item->repaint();
        }
}

void PlaylistLivePanel::AutoScrollToIndex(int32_t row)
{
    if (mLiveViewport == nullptr || mPlaylistController.mPlaylists.empty())
        return;
    const SSongPosition at = CountRow(row);
    // Only the two numbers go into the task, not the item, because a rebuild may replace the items
    // before it runs.
    if (at.mSong >= 0 && static_cast<size_t>(at.mSong) < mSongItems.size())
        Post("AutoScrollToIndex", [at](PlaylistLivePanel& panel) { panel.ScrollTo(at.mSong, at.mPosition); });
}

void PlaylistLivePanel::ScrollTo(int32_t song, int32_t position)
{
    // The song is set before the rebuild so that the preset column is built for it. The items are
    // looked up only afterwards, since the rebuild frees the old ones.
    mCurrentSong = song;
    OnPlaylistsChanged();
    // The songs may have become fewer since the task was posted.
    if (song < 0 || static_cast<size_t>(song) >= mSongItems.size() || mLiveViewport == nullptr)
        return;
    const auto scroll = [](ZoomableComponent& view, juce::Component& item) {
        // The item's rectangle is converted into the coordinates of the viewed content, which is
        // what the view scrolls, as the item need not be its direct child.
        juce::Component* content = view.GetViewport().getViewedComponent();
        if (content != nullptr)
            view.ScrollItemIntoView(content->getLocalArea(&item, item.getLocalBounds()));
    };
    scroll(*mLiveViewport, *mSongItems[static_cast<size_t>(song)]);
    // The first preset of a song sits at the top: only later ones scroll the preset list.
    if (position >= 1 && mLiveComponent != nullptr && mLiveComponent->GetContentViewport() != nullptr)
        if (PresetLiveComponent* item = mLiveComponent->GetItem(static_cast<size_t>(position)))
            scroll(*mLiveComponent->GetContentViewport(), *item);
}

// Shows the song in every case, but loads only when another song is loaded and this one has
// presets. The first preset lies directly below the header: with the header in row 3, row 4 is
// loaded. An empty song is shown while the loaded preset stays.
void PlaylistLivePanel::SelectSong(int32_t index)
{
    mCurrentSong = index;
    const int32_t loadedSong = SongOfRow(mPlaylistController.mCurrentRow);
    const std::vector<SPlaylist>& playlists = mPlaylistController.mPlaylists;
    if (index >= 0 && index != loadedSong && static_cast<size_t>(index) < playlists.size())
    {
        const int32_t header = mPlaylistController.FindHeaderRow(index);
        if (header >= 0 && !playlists[static_cast<size_t>(index)].mPresets.empty())
            mPlaylistController.SelectPreset(header + 1, false, false);
    }
    OnPlaylistsChanged();
}

void PlaylistLivePanel::SelectPreviousPreset()
{
    PlaylistController& playlists = mPlaylistController;
    const int32_t rows = static_cast<int32_t>(playlists.mRows.size());
    const int32_t from = playlists.mCurrentRow;
    if (from <= 0)
        return;
    // Headers passed over become the current row on the way, without a notification.
    for (int32_t row = std::min(from, rows) - 1; row >= 0; --row)
    {
        if (!playlists.mRows[static_cast<size_t>(row)].mIsPlaylist)
        {
            playlists.SelectPreset(row, false, false);
            return;
        }
        playlists.mCurrentRow = row;
    }
}

void PlaylistLivePanel::SelectNextPreset()
{
    PlaylistController& playlists = mPlaylistController;
    const int32_t last = static_cast<int32_t>(playlists.mRows.size()) - 1;
    const int32_t from = playlists.mCurrentRow;
    if (from >= last)
        return;
    // With no current row (-1) the search starts at row 0, passes the first header and loads the
    // first preset it meets. If only headers remain, nothing is loaded and the last of them ends
    // up as the current row.
    for (int32_t row = std::max(from + 1, 0); row <= last; ++row)
    {
        if (!playlists.mRows[static_cast<size_t>(row)].mIsPlaylist)
        {
            playlists.SelectPreset(row, false, false);
            return;
        }
        playlists.mCurrentRow = row;
    }
}

void PlaylistLivePanel::SelectPreviousSong()
{
    // Steps from the song shown, which need not be the one loaded. At the first song nothing
    // happens.
    if (mCurrentSong > 0)
        SelectSong(mCurrentSong - 1);
}

void PlaylistLivePanel::SelectNextSong()
{
    // Compared as signed 64-bit numbers: the addition can't overflow, and a current song of -1
    // still steps to song 0, where an unsigned comparison could misjudge negative values.
    if (static_cast<int64_t>(mCurrentSong) + 1 < static_cast<int64_t>(mPlaylistController.mPlaylists.size()))
        SelectSong(mCurrentSong + 1);
}

bool PlaylistLivePanel::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false;
    const juce::ModifierKeys modifiers = key.getModifiers();
    // An arrow with a modifier is reported as not handled, which leaves it to other key handlers.
    if (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return false;
    GuardGui(*this, "keyPressed", [&] {
        if (code == juce::KeyPress::upKey)
            SelectPreviousPreset();
        else
            SelectNextPreset();
    });
    // A plain arrow counts as handled even when there was no preset to step to.
    return true;
}

void PlaylistLivePanel::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "onSmartComponentClicked", [&] {
        if (component == nullptr)
            return;
        if (component == mConcertMenuButton)
        {
            ShowConcertMenu();
            return;
        }
        if (auto* preset = dynamic_cast<PresetLiveComponent*>(component))
        {
            const std::vector<SPlaylist>& playlists = mPlaylistController.mPlaylists;
            // The indexes were stored when the item was built and the lists may have changed
            // since, so they are checked against the present ones.
            if (preset->mPlaylistIndex < 0 || preset->mPresetIdx < 0 ||
                static_cast<size_t>(preset->mPlaylistIndex) >= playlists.size())
                return;
            const int32_t header = mPlaylistController.FindHeaderRow(preset->mPlaylistIndex);
            if (header >= 0 && static_cast<size_t>(preset->mPresetIdx) <
                                   playlists[static_cast<size_t>(preset->mPlaylistIndex)].mPresets.size())
                mPlaylistController.SelectPreset(header + 1 + preset->mPresetIdx, false, false);
            return;
        }
        if (auto* song = dynamic_cast<PlaylistLiveItem*>(component))
        {
            // Found by identity, not by name, since two songs may share a name.
            const auto found = std::find_if(mSongItems.begin(), mSongItems.end(),
                                            [song](const auto& item) { return item.get() == song; });
            if (found == mSongItems.end())
                return;
            const auto index = static_cast<int32_t>(found - mSongItems.begin());
            // Out of the click: the song may be gone when the task runs.
            Post("SelectSong", [index](PlaylistLivePanel& panel) {
                if (static_cast<size_t>(index) < panel.mSongItems.size())
                    panel.SelectSong(index);
            });
        }
    });
}

void PlaylistLivePanel::ShowConcertMenu()
{
    ProjectController& projects = mBrowserController.GetProjectController();
    std::vector<std::string> names = projects.ListProjects();
    if (names.empty() || mConcertMenuButton == nullptr)
        return;
    const std::string& current = projects.GetCurrentProjectName();
    std::vector<SMenuItem> items;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // Ids start at 1 because 0 means that the menu was closed without a choice. The third
        // concert has id 3 and is read back as names[2].
        SMenuItem item(static_cast<int>(i) + 1, names[i]);
        item.mTicked = names[i] == current;
        items.push_back(std::move(item));
    }
    if (mMenuPresenter == nullptr)
        mMenuPresenter = AsyncMenuPresenter();
    juce::Component::SafePointer<PlaylistLivePanel> self(this);
    // The answer can come after the panel is gone, hence the SafePointer. The names move into the
    // callback, so the id is resolved against the list that was shown, even if the projects have
    // changed.
    mMenuPresenter->Show(*mConcertMenuButton, items, [self, names = std::move(names)](int chosen) {
        if (self == nullptr || chosen <= 0 || static_cast<size_t>(chosen) > names.size())
            return;
        GuardGui(*self, "concert menu", [&] {
            ProjectController& concerts = self->mBrowserController.GetProjectController();
            const std::string& name = names[static_cast<size_t>(chosen) - 1];
            // The current name is asked for again, as it may have changed while the menu was open.
            // Choosing the current concert loads nothing.
            if (name != concerts.GetCurrentProjectName())
                concerts.LoadProject(name, false, false, true);
        });
    });
}
} // namespace JuceKelvoraLib
