#pragma once

#include "jucekelvoralib/src/Midi/IMidiAssignmentManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// The MIDI controller configurations and their learn assignments, the base through which
// the plug-in controller serves MIDI learn. A new manager has no configuration loaded and
// every learn table unassigned.
class MidiConfigManager : public IMidiAssignmentManager
{
public:
    ~MidiConfigManager() override = default;

    // Until MIDI learn exists these keep only which files were given, so that the plug-in
    // controller's start-up and shut-down run their whole order.
    bool LoadMidiConfigFile(const std::string& path)
    {
        mLoadedFiles.push_back(path);
        return true;
    }
    void LoadControllerMidiConfigFile(const std::string& path, const std::function<void()>& /*onLoaded*/)
    {
        mLoadedFiles.push_back(path);
    }
    // Writes the user's configurations; false when nothing could be written.
    bool SaveMIDIConfigs(const std::string& /*path*/) { return true; }
    const std::vector<std::string>& GetLoadedMidiConfigFiles() const { return mLoadedFiles; }

    // The configurations that can be made current, by name; a name added twice is kept once.
    void AddConfigurationName(const std::string& name)
    {
        if (!IsKnownConfiguration(name))
            mConfigurationNames.push_back(name);
    }
    const std::vector<std::string>& GetConfigurationNames() const { return mConfigurationNames; }
    bool IsKnownConfiguration(const std::string& name) const
    {
        return std::find(mConfigurationNames.begin(), mConfigurationNames.end(), name) !=
               mConfigurationNames.end();
    }
    // Makes the named configuration current. Names also come from saved states and
    // presets, so one that is not among the known configurations is refused (false) and
    // the current one kept.
    bool SelectConfiguration(const std::string& name)
    {
        if (!IsKnownConfiguration(name))
            return false;
        mCurrentConfiguration = name;
        return true;
    }
    // Empty while none was selected.
    const std::string& GetCurrentConfiguration() const { return mCurrentConfiguration; }

private:
    std::vector<std::string> mLoadedFiles;
    std::vector<std::string> mConfigurationNames;
    std::string mCurrentConfiguration;
};
} // namespace JuceKelvoraLib
