// A MIDI configuration file of the user ("tmp/plugin.prefmidi.xml" in the user's data folder,
// or one the user imports).

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"

#include <cstdlib>
#include <string>

namespace VexoFuzz
{
int MidiConfig(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    const std::string path =
        WriteScratchFile("midi/plugin.prefmidi.xml", std::string(reinterpret_cast<const char*>(data), size));
    JuceKelvoraLib::MidiConfigManager manager;
    manager.ImportMIDIConfigFromFile(path);
    if (!manager.LoadPluginConfigs(path))
        return 0;
    // What was read is written at the end of the session: it must read back the same.
    const std::string saved = ScratchFolder() + "midi/saved.prefmidi.xml";
    if (!manager.SaveMIDIConfigs(saved))
        return 0;
    JuceKelvoraLib::MidiConfigManager again;
    if (!again.LoadPluginConfigs(saved) || again.GetConfigNames() != manager.GetConfigNames())
        std::abort();
    const auto assigned = [](const JuceKelvoraLib::MidiConfig& config) {
        size_t count = 0;
        for (const auto& entry : config.mCCAssignments)
            count += entry.second.mParamId != 0xFFFFFFFFu ? 1 : 0;
        return count;
    };
    for (const std::string& name : manager.GetConfigNames())
        if (assigned(again.GetConfig(name)) != assigned(manager.GetConfig(name)))
            std::abort();
    return 0;
}
} // namespace VexoFuzz
