#pragma once

// The plug-in's preset manager until presets are loaded and saved through it: it keeps the
// listener set, the presets folder and the browser controller the controller gives it, and
// loads nothing.

#include "Preset/IPresetManager.h"
#include "PresetBrowser/IPresetBrowserController.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace JuceKelvoraLib
{
class PresetManager : public IPresetManager
{
public:
    explicit PresetManager(void* controller) : mController(controller) {}

    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }
    const std::set<IListener*>& GetListeners() const { return mListeners; }

    void SetPresetsFolder(std::string folder) { mPresetsFolder = std::move(folder); }
    const std::string& GetPresetsFolder() const { return mPresetsFolder; }

    // Replaces (and deletes) a previous browser controller.
    void SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> browser)
    {
        mBrowser = std::move(browser);
    }

    // Sets "Hardware TastroTwo Filter Display" to its first item once the hardware displays exist.
    void ResetHardwareFilterDisplay(int32_t /*value*/) {}

    IUndoSystem* GetUndoSystem() override { return nullptr; }
    bool Load(PresetData& /*preset*/, unsigned /*slot*/) override { return false; }
    PresetData CapturePresetData(IPresetParamWrapper& /*wrapper*/, unsigned /*slot*/) override
    {
        return mEditedPreset.mPreset;
    }
    IPresetParamWrapper* GetPresetParamWrapper() override { return nullptr; }
    const SPresetState& GetEditedPreset() const override { return mEditedPreset; }
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override
    {
        if (mBrowser == nullptr)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        return *mBrowser;
    }
    void AnnounceEditedPresetForSlot(int32_t /*slot*/) override { mEditedPreset.mModified = true; }

private:
    void* mController;
    std::set<IListener*> mListeners;
    std::string mPresetsFolder;
    std::unique_ptr<IPresetBrowserController> mBrowser;
    SPresetState mEditedPreset;
};
} // namespace JuceKelvoraLib
