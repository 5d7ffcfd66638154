// A playlist entry renamed after its copy's file and row were: the entry follows the file,
// in the playlists and in the rows shown from them.

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include <filesystem>

namespace JuceKelvoraLib
{
bool PlaylistController::RenameEntry(int32_t playlist, int32_t position, const std::string& newName)
{
    if (playlist < 0 || position < 0 || static_cast<size_t>(playlist) >= mPlaylists.size())
        return false;
    SPlaylist& list = mPlaylists[static_cast<size_t>(playlist)];
    if (static_cast<size_t>(position) >= list.mPresets.size())
        return false;
    SPlaylistPreset& entry = list.mPresets[static_cast<size_t>(position)];
    const SPlaylistPreset before = entry;
    entry.mName = newName;
    entry.mFilePath = (std::filesystem::path(before.mFilePath).parent_path() / newName).string();
    const int32_t header = FindHeaderRow(list.mIdx);
    if (header != -1)
    {
        mRows[static_cast<size_t>(header)].mPlaylist = list;
        const size_t row = static_cast<size_t>(header) + 1 + static_cast<size_t>(position);
        if (row < mRows.size() && !mRows[row].mIsPlaylist && mRows[row].mPreset.mFilePath == before.mFilePath)
            mRows[row].mPreset = entry;
    }
    return true;
}
} // namespace JuceKelvoraLib
