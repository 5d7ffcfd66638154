/*
 * Works out, for each part slot, which parameter each reserved controller should reach, and keeps
 * the answers in a table that Get reads. Build first looks for a parameter of the reserved name in
 * the slot itself. Failing that, it takes the controller number the main slot binds to that name
 * and looks it up in the part's own MIDI configuration. Build must run before Get can find
 * anything for a slot, and Forget makes its entries unavailable again.
 */
#include "wrapperlib/src/VST3/Parts/PartControllerTargets.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/BuiltInParameterNames.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include "basictools/Log.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace WrapperLib
{
namespace
{
constexpr const char* kConfigFileName = "plugin.prefmidi.xml";
// Build uses one index for both the name table and the slot's entries, so their lengths must
// agree.
static_assert(std::size(BuiltInParameterNames::kReservedControllers) == PartControllerTargets::kControllerCount);

// The controller number that the main slot binds to its parameter of that name; false when
// the main slot has no such parameter or binds no controller to it.
bool MainSlotController(const InstrumentParamDescProxy& descriptors, const char* name, int32_t& controller)
{
    if (!descriptors.HasInstrument(0))
        return false;
    const std::optional<uint32_t> mainId = descriptors.GetParamIdByName(0, name);
    if (!mainId)
        return false;
    // The call reports success as 0.
    return descriptors.GetInstrumentParamDesc(0).GetReservedControllerForParam(*mainId, controller) == 0;
}
} // namespace

std::vector<std::string> PartMidiConfigPaths(const std::string& dataRoot, const std::string& instrumentName,
                                             const std::string& hostName)
{
    // The order is the priority, because the loader stops at the first file it can open: tmp, then
    // resources, then the copy under the host's name.
    const std::vector<std::vector<std::string>> places = {
        {"Kelvora", instrumentName, "tmp", kConfigFileName},
        {"Kelvora", instrumentName, "resources", kConfigFileName},
        {"Kelvora", hostName, "resources", instrumentName, "resources", kConfigFileName},
    };
    std::vector<std::string> paths;
    for (const std::vector<std::string>& components : places)
    {
        std::string path = JuceKelvoraLib::JoinPresetPath(dataRoot, components);
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}

bool LoadFirstPartMidiConfig(const std::vector<std::string>& paths, JuceKelvoraLib::MidiConfigManager& manager)
{
    for (const std::string& path : paths)
    {
        // A file that cannot be opened is passed over, and the next place is tried.
        if (!std::ifstream(path, std::ios::binary).is_open())
            continue;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        // A file that opens but is too large, or whose size cannot be read, ends the search; later
        // places are not tried.
        if (error || size > PartControllerTargets::kMaxConfigBytes)
        {
            CSingleton<CLog>::Instance()->Log("midi", CLog::kError, "Part MIDI configuration not read: ", path);
            return false;
        }
        return manager.LoadMIDIConfigs(path, false, {});
    }
    return false;
}

void PartControllerTargets::Build(uint32_t slot, const InstrumentParamDescProxy& descriptors,
                                  const std::vector<std::string>& configPaths)
{
    // Slot 0 is the main slot, the source of the bindings, so it gets no entries here.
    if (slot == 0 || slot >= kSlotCount)
        return;
    // Lives only for this lookup: the part's file never becomes the user's configuration.
    JuceKelvoraLib::MidiConfigManager configs;
    // The result is not needed: without a file, parameters found by name below still get their
    // entries.
    LoadFirstPartMidiConfig(configPaths, configs);
    const uint32_t base = slot * kParamIdsPerSlot;
    for (uint32_t i = 0; i < kControllerCount; ++i)
    {
        SEntry& entry = mEntries[slot][i];
        // Cleared first, so a rebuild that finds nothing leaves no target from an earlier build.
        entry.mFound = false;
        const char* name = BuiltInParameterNames::kReservedControllers[i].mName;
        uint32_t own = 0;
        // This id already includes the slot, so no base is added, unlike the configured one below.
        if (descriptors.FindSlotParamIdByName(slot, name, own))
        {
            entry = {static_cast<int32_t>(own), true};
            continue;
        }
        int32_t controller = 0;
        if (!MainSlotController(descriptors, name, controller))
            continue;
        int32_t paramId = -1;
        float min = 0.0f;
        float max = 1.0f;
        bool relative = false;
        int32_t takeover = 0;
        configs.GetAssignmentForCC(controller, 0, paramId, min, max, relative, takeover, false);
        // The configured id is relative to the part, so it is checked against the slot's range
        // before the base is added.
        if (paramId == -1 || descriptors.IsIndexOutOfRange(slot, static_cast<uint32_t>(paramId), true))
            continue;
        // In slot 2, a configured id of 5 becomes 2 * kParamIdsPerSlot + 5.
        entry = {static_cast<int32_t>(static_cast<uint32_t>(paramId) + base), true};
    }
}

bool PartControllerTargets::Get(uint32_t slot, uint32_t index, uint32_t& id) const
{
    // The bounds are tested before the table is read, and id is left untouched on failure.
    if (slot >= kSlotCount || index >= kControllerCount || !mEntries[slot][index].mFound)
        return false;
    id = static_cast<uint32_t>(mEntries[slot][index].mId);
    return true;
}

void PartControllerTargets::Forget(uint32_t slot)
{
    // Clearing the flag is enough, as Get does not read an id without it.
    if (slot < kSlotCount)
        for (SEntry& entry : mEntries[slot])
            entry.mFound = false;
}
} // namespace WrapperLib
