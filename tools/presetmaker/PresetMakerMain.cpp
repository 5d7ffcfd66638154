// vexo_preset_maker: writes the product's factory presets into a folder (resources/presets/)
// from the description beside that folder, with their featured list in the product's folder
// there and the browser's "descriptions.xml" beside it, or with --check tells whether the files
// there are still what it writes; with --user-copy it writes a user's preset made from a preset file,
// as the product saves one, for tests of a user's library.

#include "FactoryPresets.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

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

// Writes a text file, or with check compares it with what is there; false (told) when it
// cannot be written or differs.
bool WriteOrCheck(const std::filesystem::path& target, const std::string& text, bool check)
{
    if (check)
    {
        if (ReadBytes(target) == text)
            return true;
        std::cerr << target << " is not what the maker writes: run the vexo_presets target" << std::endl;
        return false;
    }
    std::ofstream stream(target, std::ios::binary | std::ios::trunc);
    stream << text;
    if (stream.flush())
        return true;
    std::cerr << "vexo_preset_maker: cannot write " << target << std::endl;
    return false;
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
    const std::string product = JuceKelvoraLib::GetInstrumentFullName(JuceKelvoraLib::kThisInstrumentId);
    const std::filesystem::path folder = presets / product / "Factory";
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("vexo_preset_maker_" + std::to_string(::getpid()));
    int status = 0;
    try
    {
        std::vector<PresetMaker::SFactoryPreset> made = PresetMaker::MakeFactoryPresets(description);
        for (PresetMaker::SFactoryPreset& each : made)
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
        const std::filesystem::path featured = presets / product / JuceKelvoraLib::GetFeaturedPresetsFileName();
        if (!WriteOrCheck(featured, PresetMaker::MakeFeaturedList(made, product), check) ||
            !WriteOrCheck(presets.parent_path() / "descriptions.xml", PresetMaker::MakeDescriptions(), check))
            status = kExitDiffers;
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
