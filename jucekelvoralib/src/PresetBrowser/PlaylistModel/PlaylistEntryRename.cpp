// A playlist entry renamed after its copy's file and row were: the entry follows the file,
// in the playlists and in the rows shown from them. The entry of a copy is found by its file.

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

bool PlaylistController::FindEntryOfFile(const std::string& path, int32_t& playlist, int32_t& position) const
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path wanted = fs::weakly_canonical(path, error);
    if (path.empty() || error)
        return false;
    for (size_t list = 0; list < mPlaylists.size(); ++list)
        for (size_t entry = 0; entry < mPlaylists[list].mPresets.size(); ++entry)
        {
            const fs::path file = fs::weakly_canonical(mPlaylists[list].mPresets[entry].mFilePath, error);
            if (!error && file == wanted)
            {
                playlist = static_cast<int32_t>(list);
                position = static_cast<int32_t>(entry);
                return true;
            }
        }
    return false;
}
} // namespace JuceKelvoraLib
