#pragma once

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
// The playlist controller as the undo of preset loads sees it: which entry is current, and
// selecting an entry without loading it.
class IPlaylistController
{
public:
    // The current row when it is a preset entry; an empty record (index -1) otherwise.
    struct SPlaylistEntry
    {
        int32_t mIndex = -1;
        std::string mName;
        std::string mFilePath;
        // A playlist's header row (mPlaylist is its index in the playlist list) or a preset.
        bool mHeader = false;
        int32_t mPlaylist = -1;
        // The row's leading text; only a row without one holds a preset to select.
        std::string mLeadingText;
        // A preset row's number in its playlist.
        int32_t mPosition = -1;
    };

    virtual ~IPlaylistController() = default;

    virtual SPlaylistEntry GetCurrentPlaylist() const = 0;
    // The row whose entry name equals name; -1 when name is empty or absent.
    virtual int32_t FindPlaylistIndexByName(const std::string& name) const = 0;
    // Makes row index current (-1 for none). With both flags set the previously selected
    // preset is not saved and the entry is not loaded: only the selection moves and the
    // playlist listeners hear of it.
    virtual void SelectPreset(int32_t index, bool keepPrevious, bool selectionOnly) = 0;

    // MIDI program change and bank select: neutral until the playlists exist.
    virtual int32_t GetRowCount() const { return 0; }
    // Selects preset number index of the current bank.
    virtual void SelectPresetInCurrentBank(int32_t /*index*/) {}
    virtual int32_t GetBankCount() const { return 0; }
    virtual void SetCurrentBank(int32_t /*bank*/) {}
};
} // namespace JuceKelvoraLib
