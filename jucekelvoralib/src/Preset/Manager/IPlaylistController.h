#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// One preset of a playlist: its position there, its file and its name.
struct SPlaylistPreset
{
    int32_t mIdx = 0;
    std::string mFilePath;
    std::string mName;
};

// A playlist of this instrument, its presets in their order.
struct SPlaylist
{
    int32_t mIdx = 0;
    // Unique among the instrument's playlists in any letter case; also its folder's name.
    std::string mName;
    std::string mNotes;
    std::vector<SPlaylistPreset> mPresets;
};

// One row of the flattened list: a playlist's header row (mPlaylist filled, presets
// included), then one row per preset (mPreset filled). Rows are numbered across both kinds.
struct SPlaylistRow
{
    bool mIsPlaylist = false;
    SPlaylist mPlaylist;
    SPlaylistPreset mPreset;
};

// The playlist controller as the undo of preset loads, the preset save and the host's
// program changes see it.
class IPlaylistController
{
public:
    virtual ~IPlaylistController() = default;

    // The preset of the current row; a default record when there is none or it is a header.
    virtual SPlaylistPreset GetCurrentPreset() const = 0;
    // The first row holding the file; -1 when path is empty or absent.
    virtual int32_t FindPresetRowByPath(const std::string& path) const = 0;
    // Makes row current (-1 for none), loading its preset unless noLoad; noAutosave keeps
    // the preset being left from being saved. False for a row out of range, while a
    // selection runs, and when the load was refused.
    virtual bool SelectPreset(int32_t row, bool noAutosave, bool noLoad) = 0;

    // MIDI program change and bank select: neutral until there are playlists.
    virtual int32_t GetRowCount() const { return 0; }
    // Selects preset number index of the current bank, running on into the next banks.
    virtual void SelectPresetInCurrentBank(int32_t /*index*/) {}
    virtual int32_t GetBankCount() const { return 0; }
    virtual void SetCurrentBank(int32_t /*bank*/) {}
};
} // namespace JuceKelvoraLib
