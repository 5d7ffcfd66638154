// Preset files and the host state are preset text archives: the whole record, its leading
// part alone (as the browser reads it) and, for what reads, a write that reads back.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

namespace VexoFuzz
{
int PresetArchive(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        JuceKelvoraLib::PresetDataParseHelper leading;
        std::istringstream input(bytes);
        try
        {
            JuceKelvoraLib::LoadPresetDataParseHelperFromStream(leading, input);
        }
        catch (const std::exception&)
        {
        }
    }
    JuceKelvoraLib::PresetData preset;
    try
    {
        std::istringstream input(bytes);
        JuceKelvoraLib::LoadPresetDataFromStream(preset, input);
    }
    catch (const std::exception&)
    {
        return 0;
    }
    // A preset that was read is saved again by the product: what it writes must read back.
    std::ostringstream output;
    JuceKelvoraLib::SavePresetDataToStream(output, preset);
    JuceKelvoraLib::PresetData again;
    std::istringstream written(output.str());
    try
    {
        JuceKelvoraLib::LoadPresetDataFromStream(again, written);
    }
    catch (const std::exception&)
    {
        std::abort();
    }
    if (again.mValues.size() != preset.mValues.size() || again.mSlotIds.size() != preset.mSlotIds.size())
        std::abort();
    return 0;
}
} // namespace VexoFuzz
