#pragma once

// The remote console's name lookups over the browser's rows: presets by exact name for loading,
// and the completion of preset, pack and instrument names. A base of the browser, which answers
// the rest of the console's interface (the names' existence and the load).

#include "jucekelvoralib/src/PresetBrowser/Controller/IRemoteConsoleLookups.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserConditions.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class RemoteConsoleLookups : public IRemoteConsoleLookups
{
public:
    // The browser's model and conditions, which may still be in the making: they are only kept.
    RemoteConsoleLookups(PresetBrowserModel& model, const PresetBrowserConditions& conditions)
        : mConsoleModel(model), mConditions(conditions)
    {
    }

    // Key 0: any of the browser's instruments; a key that is not one of them answers nothing.
    // Names are compared exactly, prefixes by LIKE.
    void FindPresetForRemoteLoad(std::vector<RemotePresetMatch>& matches, const std::string& presetName,
                                 const std::string& packName, int32_t instrumentKey) override;
    void ListPresetNames(std::vector<std::string>& names, const std::string& prefix, const std::string& packName,
                         int32_t instrumentKey) override;
    void ListPackNames(std::vector<std::string>& names, const std::string& prefix, const std::string& presetName,
                       int32_t instrumentKey) override;
    void ListInstrumentNames(std::vector<std::string>& names, const std::string& prefix,
                             const std::string& presetName, const std::string& packName) override;

private:
    PresetBrowserModel& mConsoleModel;
    const PresetBrowserConditions& mConditions;
};
} // namespace JuceKelvoraLib
