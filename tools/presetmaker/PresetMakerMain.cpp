// vexo_preset_maker: writes the product's factory presets into a folder (resources/presets/)
// from the description beside that folder, or with --check tells whether the files there are
// still what it writes; with --user-copy it writes a user's preset made from a preset file,
// as the product saves one, for tests of a user's library.

#include "FactoryPresets.h"

#include "jucekelvoralib/src/Preset/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/PresetFile.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <unistd.h>

namespace
{
constexpr int kExitDiffers = 1;
constexpr int kExitUsage = 2;

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}
} // namespace

namespace
{
// A copy of the source under another bank and name, a user's preset; false when the source
// cannot be read or the target written.
bool WriteUserCopy(const std::string& source, const std::string& target, const std::string& bank,
                   const std::string& name, const std::string* comment)
{
    JuceKelvoraLib::PresetData preset;
    if (!JuceKelvoraLib::ReadPresetFile(source, preset, true, false, true))
        return false;
    preset.mId.mFactory = false;
    preset.mId.mPack = bank;
    preset.mId.mName = name;
    if (comment != nullptr)
        preset.mId.mComment = *comment;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    return JuceKelvoraLib::WritePresetFile(target, preset);
}
} // namespace

int main(int argc, char* argv[])
{
    if ((argc == 6 || argc == 7) && std::string(argv[1]) == "--user-copy")
    {
        const std::string comment = argc == 7 ? argv[6] : "";
        return WriteUserCopy(argv[2], argv[3], argv[4], argv[5], argc == 7 ? &comment : nullptr) ? 0 : kExitDiffers;
    }
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check)
    {
        std::cerr << "usage: vexo_preset_maker [--check] <resources/presets folder>\n"
                     "       vexo_preset_maker --user-copy <preset file> <target file> <bank> <name> [comment]\n";
        return kExitUsage;
    }
    const std::filesystem::path presets = std::filesystem::absolute(argv[argc - 1]);
    // The product's description beside the presets folder.
    const std::string description =
        (presets.parent_path() /
         (JuceKelvoraLib::GetInstrumentFullName(JuceKelvoraLib::kThisInstrumentId) + ".xml"))
            .string();
    const std::filesystem::path folder = presets /
                                         JuceKelvoraLib::GetInstrumentFullName(JuceKelvoraLib::kThisInstrumentId) /
                                         "Factory";
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("vexo_preset_maker_" + std::to_string(::getpid()));
    int status = 0;
    try
    {
        for (PresetMaker::SFactoryPreset& each : PresetMaker::MakeFactoryPresets(description))
        {
            const std::filesystem::path target = folder / each.mRelativePath;
            const std::filesystem::path written = check ? scratch / each.mRelativePath : target;
            std::filesystem::create_directories(written.parent_path());
            if (!JuceKelvoraLib::WritePresetFile(written.string(), each.mPreset))
            {
                std::cerr << "vexo_preset_maker: cannot write " << written << std::endl;
                status = kExitDiffers;
                continue;
            }
            if (check && ReadBytes(written) != ReadBytes(target))
            {
                std::cerr << target << " is not what the maker writes: run the vexo_presets target" << std::endl;
                status = kExitDiffers;
            }
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "vexo_preset_maker: " << error.what() << std::endl;
        status = kExitDiffers;
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}
