// Writes the playlist the demo host's program-change check plays: in the playlist folder
// given, one playlist "Demo" of two preset copies, "Loud" at Volume 0.8 and "Soft" at 0.2,
// in the copy layout, and the playlist file naming them. The folder's old content goes.
//
//   vexo_playlist_seed <playlist folder>

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace
{
namespace fs = std::filesystem;

constexpr int32_t kInstrument = 51;

bool WriteCopy(const fs::path& folder, const std::string& relative, const std::string& name, float volume)
{
    JuceKelvoraLib::PresetData preset;
    preset.mId.mName = name;
    preset.mId.mPack = "Mine";
    preset.mId.mInstrumentIndex = kInstrument;
    preset.mId.mPlaylistPreset = 1;
    preset.mValues = {{"Volume", volume}};
    const fs::path path = folder / "Demo" / relative;
    fs::create_directories(path.parent_path());
    return JuceKelvoraLib::WritePresetFile(path.string(), preset);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vexo_playlist_seed <playlist folder>\n";
        return 2;
    }
    try
    {
        const fs::path folder(argv[1]);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string loud = "0000000001/User/Mine/Loud";
        const std::string soft = "0000000002/User/Mine/Soft";
        if (!WriteCopy(folder, loud, "Loud", 0.8f) || !WriteCopy(folder, soft, "Soft", 0.2f))
        {
            std::cerr << "the preset copies could not be written below " << folder << "\n";
            return 1;
        }
        std::ofstream((folder / "plugin.concert.xml").string())
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n\t<playlist name=\"Demo\" notes=\"\">\n"
            << "\t\t<preset name=\"Loud\" path=\"" << loud << "\"/>\n\t\t<preset name=\"Soft\" path=\"" << soft
            << "\"/>\n\t</playlist>\n</rootnode>\n";
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "the playlist could not be written: " << error.what() << "\n";
        return 1;
    }
}
