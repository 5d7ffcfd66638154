/*
 * Builds the identity of one preset decoded from a SysEx bank out of its decoded name, its place
 * in the bank and the bank's file.
 */
#include "jucekelvoralib/src/Preset/Conversions/SysExPresetNaming.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <filesystem>

namespace JuceKelvoraLib
{
PresetDataId MakeSysExPresetId(const std::string& decodedName, std::size_t index, std::size_t count,
                               const std::string& bank, const std::string& file)
{
    std::string prefix;
    // index counts from 0: index 8 gives "09 " and index 9 gives "10 ".
    if (count != 1)
        prefix = (index < 9 ? "0" : "") + std::to_string(index + 1) + " ";
    std::string name;
    for (char c : decodedName)
        if (std::string("\\/:*?\"<>|").find(c) == std::string::npos)
            name += c;
    if (name.empty())
        name = std::filesystem::path(file).stem().string();
    PresetDataId id(bank + "_Sysex", prefix + name, "Keys", "SysEx", 0);
    id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    return id;
}
} // namespace JuceKelvoraLib
