#pragma once

// A playlist folder as the product keeps it, for the seed tools: one playlist of preset copies
// in the copy layout and the playlist file naming them. The folder's old content goes.

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace PlaylistSeed
{
struct SCopy
{
    // Below the playlist's folder: "0000000001/User/Mine/Loud".
    std::string mRelative;
    std::string mName;
    float mVolume = 0.5f;
};

constexpr int32_t kInstrument = 51;

inline bool WritePlaylistFolder(const std::filesystem::path& folder, const std::string& playlist,
                                const std::vector<SCopy>& copies)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string entries;
    for (const SCopy& copy : copies)
    {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mName = copy.mName;
        preset.mId.mPack = "Mine";
        preset.mId.mInstrumentIndex = kInstrument;
        preset.mId.mPlaylistPreset = 1;
        preset.mValues = {{"Volume", copy.mVolume}};
        const std::filesystem::path path = folder / playlist / copy.mRelative;
        std::filesystem::create_directories(path.parent_path());
        if (!JuceKelvoraLib::WritePresetFile(path.string(), preset))
            return false;
        entries += "\t\t<preset name=\"" + copy.mName + "\" path=\"" + copy.mRelative + "\"/>\n";
    }
    std::ofstream((folder / "plugin.concert.xml").string())
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n\t<playlist name=\"" << playlist
        << "\" notes=\"\">\n"
        << entries << "\t</playlist>\n</rootnode>\n";
    return true;
}
} // namespace PlaylistSeed
