#pragma once

// The plug-in's preset manager: the generic manager connected to one plug-in instance. Its
// load coordinates the processor slots with the audio thread; it keeps its state in the
// controller's reserved parameters, the sound-design switch in its marker file, and counts
// usage statistics. Message thread only.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Presets/PresetLoader.h"
#include "wrapperlib/src/Undo/IUndoController.h"
#include "wrapperlib/src/Undo/PresetChangeRecorder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace WrapperLib
{
class BaseController;

class PresetManager : public JuceKelvoraLib::IPresetManager, private IUndoController
{
public:
    using PresetData = JuceKelvoraLib::PresetData;

    // The statistics: section -> property -> value.
    using StatisticsTable = std::map<std::string, std::map<std::string, std::string>>;

    // The controller may be null: every operation then does nothing (Load answers true).
    explicit PresetManager(BaseController* controller);
    ~PresetManager() override;
    PresetManager(const PresetManager&) = delete;
    PresetManager& operator=(const PresetManager&) = delete;

    void IncrementStatistic(const std::string& section, const std::string& property) override;
    bool GetSoundDesignMode() const override { return mSoundDesignMode; }
    bool SetSoundDesignMode(bool on) override;
    bool IsSoundDesignModeAvailable() const override { return mSoundDesignMarkerPresent; }
    bool IsMidiLearnModeOn() const override;
    void SetHardwareFilterMode(float value) override;
    void SetHardwareFilterDisplay(float index) override;
    void ShowOnHardwareDisplay(const std::string& text) override;
    void SetMapControllerTab(float value) override;
    float GetMapControllerTab() override;
    bool IsRestoringState() const override;
    bool IsPresetLoading() const override;
    void SetPresetLoading(bool loading, unsigned slot) override;
    void UpdateMultiModeParameter(unsigned slot) override;
    void SetEditedPreset(const PresetData& preset, unsigned slot) override;
    // Answers false, with every slot unlocked and the loading state ended, when the load
    // fails by an exception.
    bool Load(PresetData& preset, unsigned slot) override;
    bool Save(const PresetData& info, unsigned slot, bool makeEdited) override;
    bool ConvertSingleToMultiOnSlot1() override;
    bool RemoveSlotToSingle(int32_t slot) override;
    bool AreMasterParametersModified() override;
    void SetCurrentSlot(int32_t slot) override;
    bool ResetMacros(int32_t slot) override;
    bool ApplyStateFromPresetData(const PresetData& preset) override;
    // The mapping manager follows the edited part (mapping mode ends on the main part).
    void SetEditedPart(int32_t part) override;
    PresetData GetCurrentPresetData() override;
    void ConvertCurrentEditedPresetFromSingleToMulti(bool copyFirstSingle) override;
    void ImportSysExFile(const std::string& file, std::vector<PresetData>& presets, const std::string& bank) override;
    bool HasSysExDecoder() const override { return false; }
    bool GetPreferenceInt(const std::string& key, int& value) override;
    bool GetPreferenceFloat(const std::string& key, float& value) override;
    void SetPreferenceFloat(const std::string& key, float value, bool save) override;
    bool GetPreferenceString(const std::string& key, std::string& value) override;
    void SetPreferenceString(const std::string& key, const std::string& value, bool save) override;
    bool GetInternalBoolParam(unsigned id) override;
    bool IsReducedViewEnabled() const override;
    int32_t GetReducedViewIndex() const override;
    std::string GetParameterNameFromDisplayName(const std::string& displayName) override;
    void ExportPresetFiles(PresetData& preset, std::vector<JuceKelvoraLib::FileToExport>& files,
                           bool flag) override;
    std::string ImportPresetFiles(PresetData& preset, std::vector<JuceKelvoraLib::FileToImport>& files,
                                  bool flag) override;
    // The user's data folder of the product + "/Samples"; "" before initialisation.
    std::string GetUserSamplesFolder() const override;
    IUndoSystem* GetUndoSystem() override;
    void BeginPresetChange(int32_t reason) override;
    void EndPresetChange() override;
    void CancelPresetChange() override;
    void RestoreUndoRecording() override;
    JuceKelvoraLib::PresetLoader* GetPresetLoader() override { return &mPresetLoader; }
    // The controller: it relays the plug-in's events to the stand-alone host; null without one.
    JuceKelvoraLib::StandaloneHostNotifier* GetStandaloneHostNotifier() override;

    void SetStatistic(const std::string& section, const std::string& property, const std::string& value);
    // Empties a slot of the edited preset when it is given a new instrument.
    bool RemoveSlotOfEditedPreset(unsigned slot);
    int32_t PresetManagerHook(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

    const StatisticsTable& GetStatistics() const { return mStatistics; }
    // The preset change recorded around loads, for the controller's undo steps.
    PresetChangeRecorder* GetPresetChangeRecorder() { return mPresetChanges.get(); }
    // "<ProgramData>/Kelvora/sounddesignmode.txt".
    static std::string GetSoundDesignMarkerPath();

private:
    // Writes the preferences of every slot that holds an instrument and has a file.
    void SaveEverySlotPreferences();
    // IUndoController, for the preset change recording.
    IParamManager& GetParamManager() override;
    const InstrumentParamDescProxy& GetParamDescriptors() const override;
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return this; }
    bool IsInitialized() const override;

    // The steps of Load around the base load.
    void WaitForAudioSide(unsigned slot);
    void LockSlots(bool lock, unsigned slot);
    void PreloadInstruments(const PresetData& preset, unsigned slot);
    bool CheckBindingsAndResetNotes(unsigned slot);
    void PublishPresetName();
    // Ends a load that failed: the loading state ends without recording a preset change.
    void AbandonLoad(unsigned slot);
    void WriteLoadingParameter(bool loading);

    // Reserved parameters: -1 when the slot has none. Writes are programmatic changes.
    int32_t MandatoryParamId(uint32_t entry, uint32_t slot) const;
    int32_t ControllerParamId(uint32_t entry) const;
    void WriteFloat(int32_t id, float value);
    // The 4-byte value of an internal parameter (the normalized value of a host one);
    // false when it holds anything else.
    bool ReadFloat(int32_t id, float& value) const;

    BaseController* mController;
    bool mSoundDesignMarkerPresent = false;
    bool mSoundDesignMode = false;
    StatisticsTable mStatistics;
    JuceKelvoraLib::PresetLoader mPresetLoader{*this};
    std::unique_ptr<PresetChangeRecorder> mPresetChanges;
};
} // namespace WrapperLib
