#pragma once

// What the remote console asks of the preset browser: an interface of its own, so that the
// console's commands are tested against scripted answers and reach nothing else.

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
struct RemotePresetMatch
{
    std::string filePath;
    int32_t instrumentKey = 0;
};

class IRemoteConsoleLookups
{
public:
    virtual ~IRemoteConsoleLookups() = default;

    // Every preset named exactly presetName, in the pack packName when it is not empty, of the
    // instrument key (0: any of the browser's instruments); in database order.
    virtual void FindPresetForRemoteLoad(std::vector<RemotePresetMatch>& matches, const std::string& presetName,
                                         const std::string& packName, int32_t instrumentKey) = 0;
    virtual bool PackNameExists(const std::string& name) = 0;
    virtual bool PresetNameExists(const std::string& name) const = 0;
    // Distinct names beginning with the prefix (either case), sorted; the other names narrow
    // the search when not empty (key 0: any instrument).
    virtual void ListPresetNames(std::vector<std::string>& names, const std::string& prefix,
                                 const std::string& packName, int32_t instrumentKey) = 0;
    virtual void ListPackNames(std::vector<std::string>& names, const std::string& prefix,
                               const std::string& presetName, int32_t instrumentKey) = 0;
    virtual void ListInstrumentNames(std::vector<std::string>& names, const std::string& prefix,
                                     const std::string& presetName, const std::string& packName) = 0;
    // False when nothing was handed to the slot's loader.
    virtual bool LoadPresetFile(int32_t slot, const std::string& path, bool readOption) = 0;
};
} // namespace JuceKelvoraLib
