// The browse cursor's steps over the live playlist's rows (BrowseCursor.h).

#include "jucekelvoralib/src/PresetBrowser/Controller/BrowseCursor.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
using Rows = std::vector<SPlaylistRow>;

// Any index is accepted, so callers may pass -1 or the row after the last one without checking
// first; both count as no preset row.
bool IsPresetRow(const Rows& rows, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < rows.size() && !rows[static_cast<size_t>(index)].mIsPlaylist;
}

// Null for an index outside the list. SelectFirstFilledPlaylist relies on this to end its walk in
// either direction.
const SPlaylist* PlaylistAt(const PlaylistController& playlists, int32_t index)
{
    const auto& lists = playlists.mPlaylists;
    return index >= 0 && static_cast<size_t>(index) < lists.size() ? &lists[static_cast<size_t>(index)] : nullptr;
}

// An index without a playlist gives an empty name, which lets callers pass on the -1 of
// PlaylistOfRow as it is.
std::string PlaylistName(const PlaylistController& playlists, int32_t index)
{
    const SPlaylist* playlist = PlaylistAt(playlists, index);
    return playlist != nullptr ? playlist->mName : std::string();
}

// The playlist whose header comes last at or before the row; -1 when none.
int32_t PlaylistOfRow(const PlaylistController& playlists, int32_t row)
{
    const Rows& rows = playlists.mRows;
    // A row past the end is searched from the last row, and a negative one skips the loop. With
    // rows header A, preset, preset, header B, preset, row 2 yields A's index and row 3 already
    // yields B's.
    for (int32_t i = std::min<int32_t>(row, static_cast<int32_t>(rows.size()) - 1); i >= 0; --i)
        if (rows[static_cast<size_t>(i)].mIsPlaylist)
            return rows[static_cast<size_t>(i)].mPlaylist.mIdx;
    return -1;
}

// A header row of another playlist than the one named, with presets to step to.
bool IsOtherFilledHeader(const PlaylistController& playlists, int32_t row, const std::string& currentName)
{
    const Rows& rows = playlists.mRows;
    if (row < 0 || static_cast<size_t>(row) >= rows.size() || !rows[static_cast<size_t>(row)].mIsPlaylist)
        return false;
    // Playlists are told apart by name, so a neighbour that shares the current name is passed over
    // like the current one. One without presets is passed over too.
    const SPlaylist& playlist = rows[static_cast<size_t>(row)].mPlaylist;
    return playlist.mName != currentName && !playlist.mPresets.empty();
}

// The browse row moves: every view selects it, then brings it into sight.
void MoveBrowseRow(PlaylistController& playlists, int32_t row)
{
    // The row is stored before the views are told, so a view that reads it back sees the new
    // value. A row of -1 still reaches SetSelectedRow and clears the browse position, but there is
    // nothing to scroll to.
    playlists.mBrowseRow = row;
    for (PlaylistController::IView* view : playlists.GetViews())
        view->SetSelectedRow(row);
    if (row >= 0 && static_cast<size_t>(row) < playlists.mRows.size())
        for (PlaylistController::IView* view : playlists.GetViews())
            view->AutoScrollToIndex(row);
}

// Selects (and loads) the row after the header of the first playlist with presets that
// next() yields; nothing when there is none.
template <typename Next>
void SelectFirstFilledPlaylist(PlaylistController& playlists, int32_t from, Next next)
{
    // The index is tested before each use and the walk ends once it leaves the list; the caller
    // picks a start that is already wrapped.
    for (int32_t playlist = from; PlaylistAt(playlists, playlist) != nullptr; playlist = next(playlist))
    {
        if (PlaylistAt(playlists, playlist)->mPresets.empty())
            continue;
        // The list of playlists and the list of rows are indexed differently, so the header has to
        // be looked up before the row after it can be selected.
        const int32_t header = playlists.FindHeaderRow(playlist);
        if (header != -1 && header + 1 < static_cast<int32_t>(playlists.mRows.size()))
            playlists.SelectPreset(header + 1, false, false);
        // The first playlist with presets settles the search, even when its header has no row to
        // select.
        return;
    }
}
} // namespace

// What is kept is a reference to the owner's pointer, not to the controller behind it. A replaced
// controller is therefore picked up by itself, and the owner's pointer must outlive this cursor.
BrowseCursor::BrowseCursor(const std::unique_ptr<PlaylistController>& playlists) : mPlaylistController(playlists) {}

// Only the sign of the step counts: 3 moves one preset row just as 1 does, and 0 moves nothing.
void BrowseCursor::StepPlaylistCursor(int32_t step)
{
    const Rows& items = mPlaylistController->mRows;
    const int32_t count = static_cast<int32_t>(items.size());
    const int32_t cursor = mPlaylistController->mBrowseRow;
    if (step > 0)
    {
        // A cursor of -1 starts the search at row 0. With rows header, preset, preset, header,
        // preset, a cursor at 2 skips header 3 and lands on 4.
        for (int32_t i = std::max(cursor + 1, 0); i < count; ++i)
            if (IsPresetRow(items, i))
            {
                MoveBrowseRow(*mPlaylistController, i);
                return;
            }
    }
    else if (step < 0 && cursor > 0)
    {
        // A cursor left beyond a list that has shrunk starts at the last row: 9 in a list of 5
        // begins at 4.
        for (int32_t i = std::min(cursor, count) - 1; i >= 0; --i)
            if (IsPresetRow(items, i))
            {
                MoveBrowseRow(*mPlaylistController, i);
                return;
            }
    }
}

std::string BrowseCursor::DescribePlaylistItem() const
{
    // The description may be asked for before the playlists are made and is then empty.
    if (mPlaylistController == nullptr)
        return {};
    const Rows& rows = mPlaylistController->mRows;
    const int32_t cursor = mPlaylistController->mBrowseRow;
    if (!IsPresetRow(rows, cursor))
        return {};
    const SPlaylistPreset& preset = rows[static_cast<size_t>(cursor)].mPreset;
    return std::to_string(preset.mIdx) + " - " + preset.mName;
}

bool BrowseCursor::WalkPlaylistSelection(int32_t direction)
{
    PlaylistController* playlists = mPlaylistController.get();
    if (playlists == nullptr || playlists->mCurrentRow == -1)
        return false;
    const Rows& rows = playlists->mRows;
    const int32_t count = static_cast<int32_t>(rows.size());
    // The direction is also the stride, so 1 and -1 look at each row in turn.
    for (int32_t i = playlists->mCurrentRow + direction; i >= 0 && i < count; i += direction)
    {
        if (!rows[static_cast<size_t>(i)].mIsPlaylist)
        {
            playlists->SelectPreset(i, false, false);
            break;
        }
        // A passed header becomes the selected row without a load. If the walk runs off the list,
        // the selection stays on the last header passed, and the result is still true.
        playlists->mCurrentRow = i;
    }
    return true;
}

void BrowseCursor::JumpPlaylist(int32_t step)
{
    PlaylistController& playlists = *mPlaylistController;
    const int32_t count = static_cast<int32_t>(playlists.mPlaylists.size());
    const int32_t selected = playlists.mCurrentRow;
    const int32_t current = selected < 0 ? -1 : PlaylistOfRow(playlists, selected);
    if (step > 0)
    {
        // Without a selected playlist the search starts at the first one. After the last it wraps:
        // with 3 playlists and 2 selected, 3 becomes 0.
        int32_t from = current < 0 ? 0 : current + 1;
        if (from >= count)
            from = 0;
        SelectFirstFilledPlaylist(playlists, from, [](int32_t playlist) { return playlist + 1; });
        return;
    }
    // Before the first playlist, the last one.
    const int32_t from = (current > 0 ? current : count) - 1;
    // With 3 playlists, a selected 0 or none at all starts at 2, and a selected 2 starts at 1.
    SelectFirstFilledPlaylist(playlists, from, [](int32_t playlist) { return playlist - 1; });
}

void BrowseCursor::StepPlaylistGroup(int32_t step)
{
    PlaylistController& playlists = *mPlaylistController;
    const Rows& items = playlists.mRows;
    const int32_t count = static_cast<int32_t>(items.size());
    const int32_t cursor = playlists.mBrowseRow;
    // Before the first header this name is empty, so any named playlist with presets counts as
    // another one.
    const std::string currentName = PlaylistName(playlists, PlaylistOfRow(playlists, cursor));
    if (step > 0)
    {
        const int32_t playlistCount = static_cast<int32_t>(playlists.mPlaylists.size());
        if (playlistCount == 0)
            return;
        // From the last playlist's header onwards no further playlist can follow, so the cursor
        // stays where it is.
        const int32_t lastHeader = playlists.FindHeaderRow(playlistCount - 1);
        if (lastHeader == -1 || cursor >= lastHeader)
            return;
        for (int32_t row = std::max(cursor + 1, 0); row < count; ++row)
            if (IsOtherFilledHeader(playlists, row, currentName))
            {
                // The cursor moves forward onto a preset row or not at all; a header not followed
                // by one ends the step.
                if (IsPresetRow(items, row + 1))
                    MoveBrowseRow(playlists, row + 1);
                return;
            }
        return;
    }
    if (step < 0 && cursor > 0)
    {
        for (int32_t row = std::min(cursor, count) - 1; row >= 0; --row)
            if (IsOtherFilledHeader(playlists, row, currentName))
            {
                // Going back, a header whose presets have no rows takes the cursor itself. With
                // rows A, a1, a2, B, b1, a cursor at 4 passes B, as its own playlist, and moves
                // from header 0 to row 1.
                MoveBrowseRow(playlists, IsPresetRow(items, row + 1) ? row + 1 : row);
                return;
            }
        // No other playlist lies above, so the cursor leaves the rows altogether.
        MoveBrowseRow(playlists, -1);
    }
}

std::pair<std::string, std::string> BrowseCursor::DescribePlaylistSelection(
    const PlaylistController& playlists)
{
    const int32_t selected = playlists.mCurrentRow;
    // No selection gives two empty strings, which a caller can tell apart from a selected row that
    // holds no preset.
    if (selected == -1)
        return {};
    if (selected < 0)
        return {"", "No preset"};
    const int32_t playlist = PlaylistOfRow(playlists, selected);
    if (playlist == -1)
        return {"", "No preset"};
    const std::string name = PlaylistName(playlists, playlist);
    if (!IsPresetRow(playlists.mRows, selected))
        return {name, "No preset"};
    const std::string& path = playlists.mRows[static_cast<size_t>(selected)].mPreset.mFilePath;
    const size_t slash = path.rfind('/');
    // The path is cut after its last slash, so "a/b/c" gives "c"; a path without a slash is
    // returned whole.
    return {name, slash == std::string::npos ? path : path.substr(slash + 1)};
}

std::pair<std::string, std::string> BrowseCursor::StepCursor(int32_t step)
{
    // At the ends the cursor does not move, and the pair then describes the same row again.
    StepPlaylistCursor(step);
    const int32_t playlist = PlaylistOfRow(*mPlaylistController, mPlaylistController->mBrowseRow);
    const auto& playlists = mPlaylistController->mPlaylists;
    const std::string group = playlist >= 0 && static_cast<size_t>(playlist) < playlists.size()
                                  ? playlists[static_cast<size_t>(playlist)].mName
                                  : std::string();
    return {group, DescribePlaylistItem()};
}

// Turns the browse position into the playing selection; until then the steps with the cursor load
// nothing.
void BrowseCursor::SelectCursorRow()
{
    const int32_t cursor = mPlaylistController->mBrowseRow;
    if (IsPresetRow(mPlaylistController->mRows, cursor))
        mPlaylistController->SelectPreset(cursor, false, false);
}
} // namespace JuceKelvoraLib
