#pragma once

// The remote console's name lookups over the browser's rows: presets by exact name for loading,
// and the completion of preset, pack and instrument names. A part the browser owns and hands to
// the console; the names' existence and the load it asks of the browser.

#include "jucekelvoralib/src/PresetBrowser/Controller/IRemoteConsoleLookups.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserConditions.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class RemoteConsoleLookups : public IRemoteConsoleLookups
{
public:
    // The browser's model, conditions and interface, which may still be in the making: they are only kept.
    RemoteConsoleLookups(PresetBrowserModel& model, const PresetBrowserConditions& conditions,
                         IPresetBrowserController& browser)
        : mConsoleModel(model), mConditions(conditions), mBrowser(browser)
    {
    }
    RemoteConsoleLookups(const RemoteConsoleLookups&) = delete;
    RemoteConsoleLookups& operator=(const RemoteConsoleLookups&) = delete;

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
    // The browser's answers.
    bool PackNameExists(const std::string& name) override { return mBrowser.PackExists(name); }
    bool PresetNameExists(const std::string& name) const override { return mBrowser.PresetNameExists(name); }
    bool LoadPresetFile(int32_t slot, const std::string& path, bool readOption) override
    {
        return mBrowser.LoadPresetFile(slot, path, readOption);
    }

private:
    PresetBrowserModel& mConsoleModel;
    const PresetBrowserConditions& mConditions;
    IPresetBrowserController& mBrowser;
};
} // namespace JuceKelvoraLib
