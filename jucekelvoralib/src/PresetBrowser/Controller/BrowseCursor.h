#pragma once

// The browse cursor, a part the browser controller owns: the steps through the live playlist's
// rows without the mouse (the hardware's and the keys'), apart from the row that plays. The
// browse row moves and every view shows it; a selected preset row loads through the playlists.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace JuceKelvoraLib
{
class PlaylistController;

class BrowseCursor
{
public:
    // The browser's playlists, made and replaced by it; every step but the descriptions wants
    // them made.
    explicit BrowseCursor(const std::unique_ptr<PlaylistController>& playlists);
    BrowseCursor(const BrowseCursor&) = delete;
    BrowseCursor& operator=(const BrowseCursor&) = delete;

    // The browse row moved to the next (or previous) preset row; nothing at the ends.
    void StepPlaylistCursor(int32_t step);
    // Steps the browse row: (the name of its playlist, DescribePlaylistItem).
    std::pair<std::string, std::string> StepCursor(int32_t step);
    // "<index> - <name>" of the browse row's preset; empty off a preset row.
    std::string DescribePlaylistItem() const;
    // The browse row's preset is selected (and loads); nothing off a preset row.
    void SelectCursorRow();
    // Walks from the playlist's selected row; the rows passed become selected, the first
    // preset row is selected and loads. False without a selected row.
    bool WalkPlaylistSelection(int32_t direction);
    // Selects the first preset of the next (or previous) playlist with presets, wrapping
    // past the ends of the playlist list.
    void JumpPlaylist(int32_t step);
    // The browse row moved to the first preset of the next (or previous) playlist of another
    // name with presets.
    void StepPlaylistGroup(int32_t step);
    // (playlist name, file name) of the selected row; "No preset" where it holds none.
    static std::pair<std::string, std::string> DescribePlaylistSelection(const PlaylistController& playlists);

private:
    const std::unique_ptr<PlaylistController>& mPlaylistController;
};
} // namespace JuceKelvoraLib
