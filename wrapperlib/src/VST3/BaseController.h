#pragma once

// The one object per plug-in instance: the VST3 edit controller, component and audio
// processor at once, and the controller every other subsystem hangs off. Construction only
// builds the parts with their defaults and locates the description files; everything else
// happens in initialize.

#include "VST3/IBaseController.h"
#include "VST3/ParametersModifierData.h"

#include "GUI/IStandaloneHostListener.h"
#include "GUI/StandaloneHostNotifier.h"
#include "KelvoraProcessor/IParametersModifier.h"
#include "KelvoraProcessor/MidiRpn.h"
#include "Macros/ParamMappingMgr.h"
#include "Midi/MidiConfigManager.h"
#include "Midi/OutputHWDisplay.h"
#include "Midi/OutputMidiManager.h"
#include "Params/IParamListener.h"
#include "Params/ParamInterface.h"
#include "Params/Preferences.h"
#include "Preset/IPresetManager.h"
#include "Undo/UndoSystem.h"
#include "actions/ActionDescription.h"

#include "vst3/SingleComponentEffect.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace WrapperLib
{
class BaseControllerMessageListener;
class JucedUIBuilder;
class PlugInsManager;
class PlugInsMixer;
class ProcessDataManager;
class RemoteController;

// Holds JUCE's GUI runtime for as long as the controller lives (the runtime's own holder
// cannot be derived from).
class JuceGuiRuntimeHolder
{
protected:
    JuceGuiRuntimeHolder() = default;
    ~JuceGuiRuntimeHolder() = default;

private:
    juce::ScopedJuceInitialiser_GUI mGuiRuntime;
};

class BaseController : public Steinberg::Vst::SingleComponentEffect,
                       public Steinberg::Vst::IMidiMapping,
                       public IBaseController,
                       public JuceKelvoraLib::MidiConfigManager,
                       public IParamListener,
                       public IParametersModifier,
                       protected ParametersModifierData,
                       private JuceGuiRuntimeHolder,
                       public StandaloneHostNotifier,
                       public IStandaloneHostListener,
                       public JuceKelvoraLib::IPresetManager::IListener
{
public:
    static constexpr uint32_t kSlotCount = 3;

    // The per-slot state; the slot index is also the part number.
    struct SControllerSlot
    {
        // 0: no instrument in the slot.
        uint32_t mInstrumentIndex = 0;
        std::vector<std::unique_ptr<ParamInterface>> mInternalParameters;
        ActionDescription::SSlotActions mActions;
        Preferences mPreferences;
        // Not owned; set while the slot's editor exists.
        JucedUIBuilder* mUIBuilder = nullptr;
        bool mRefreshPending = false;
        bool mChanged = false;
        int32_t mRefreshReason = 0;
        int32_t mRefreshCount = 0;
    };

    // Logs the entry trace, takes the logging bootstrap and locates the description files
    // named after the running plug-in file.
    BaseController();
    // Checks that the editor view was released, releases the process-wide services when
    // this is the last controller, then destroys the parts in reverse order.
    ~BaseController() override;
    BaseController(const BaseController&) = delete;
    BaseController& operator=(const BaseController&) = delete;

    void LocateDescriptionFiles(const std::string& name) override;
    // The plug-in file's name that names the description files: the part of the binary's
    // path after its last "/", without a leading "lib".
    static std::string PluginFileName(const std::string& binaryPath);

    const std::string& GetParamXML() const { return mParamXML; }
    const std::string& GetActionsXML() const { return mActionsXML; }
    const std::string& GetControllersXML() const { return mControllersXML; }
    const std::string& GetGUIXML() const { return mGUIXML; }

    // FUnknown: IMidiMapping beside what the single-component effect answers.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return SingleComponentEffect::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return SingleComponentEffect::release(); }

    // The transport fields the processors' blocks are built from.
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;

    // IMidiMapping: no controller is mapped to a parameter until MIDI learn assigns one.
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) override;

    // IParamManager. Before initialisation has created the parameters every lookup fails as
    // the interface says.
    JuceKelvoraLib::IMidiAssignmentManager& GetMidiAssignmentManager() override { return *this; }
    void SetLastSelectedParameterId(uint32_t paramId, bool unselect, bool flag,
                                    JuceKelvoraLib::DeclarativeUI::SmartComponent* component) override;
    void ClearSelectedParamIdForMidiAssignment() override;
    uint32_t MIDICCAssignmentParamChanged() override;
    void BeginParamEdit(int32_t source, uint32_t paramId) override;
    void EndParamEdit(int32_t source, uint32_t paramId) override;
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override;
    void NotifyGuiValueChanged(uint32_t paramId, JuceKelvoraLib::DeclarativeUI::SmartComponent* component) override;
    void NotifyGuiBeginEdit(uint32_t paramId, JuceKelvoraLib::DeclarativeUI::SmartComponent* component) override;
    void NotifyGuiEndEdit(uint32_t paramId, JuceKelvoraLib::DeclarativeUI::SmartComponent* component) override;
    int32_t RegisterController(uint32_t paramId, IParamListener* listener) override;
    void UnregisterController(uint32_t paramId, IParamListener* listener) override;
    void ChangeRegisteredController(IParamListener* listener, uint32_t oldParamId, uint32_t newParamId) override;
    ParamInterface* GetParamInterface(uint32_t paramId) override;
    ParamInterface* GetInternalParam(int32_t index, int32_t slot) override;
    ParamInterface* GetReservedInternalParam(int32_t index, int32_t slot) override;
    bool IsPresetLoading() const override { return mPresetLoadingValue != 0; }
    bool IsRestoringState() const override { return mRestoringState; }

    // IBaseController.
    InstrumentParamDescProxy& GetDescProxy() override { return mDescProxy; }
    UndoSystem* GetUndoSystem() override { return &mUndoSystem; }
    void ExecuteSpecialCommand(int32_t source, uint32_t paramId, const ParamValue& value, int32_t force) override;
    float GetParamValue(uint32_t paramId) override;
    void GetParamData(uint32_t paramId, uint64_t& size, const void*& data, bool& modified) override;
    bool IsPresetManagerLoading() const override;
    bool IsBuildingInterface(uint32_t slot) const override;
    void SetParamName(uint32_t paramId, const std::string& name) override;
    void SetParamDefaultValue(uint32_t paramId, float value) override;
    void SetParamMapping(uint32_t paramId, const MappingTools::PotardMapping& mapping) override;
    void SetParamUnit(uint32_t paramId, const std::string& unit) override;
    ParamIdFromName GetFunParamNameToId(uint32_t slot) override;
    void BuildActionsNode(uint32_t slot, const XmlTools::Node* node,
                          JuceKelvoraLib::DeclarativeUI::SShared& shared) override;
    void CreateParamAction(std::unique_ptr<IParamAction>& out, uint32_t slot, const XmlTools::Node* node,
                           JuceKelvoraLib::DeclarativeUI::SShared& shared,
                           const ParamIdFromName& paramIdFromName) override;
    std::unique_ptr<JuceKelvoraLib::ISamplesManager> CreateSamplesManager(const XmlTools::Node* node,
                                                                          const std::string& name,
                                                                          const ParamIdFromName& paramIdFromName,
                                                                          int32_t instrumentIndex,
                                                                          bool flag) override;
    JuceKelvoraLib::ISampleMissingPopup* GetSampleMissingPopup() override { return nullptr; }

    // IMidiAssignmentManager: "MIDI Assign" does not exist before initialisation.
    bool IsMidiAssignModeOn() override;

    // IParamListener: the controller's own reserved parameters; none is subscribed before
    // initialisation.
    void ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source) override;

    // IParametersModifier.
    InstrumentParamDesc* GetSlotParamDesc(uint32_t slot) override;
    float GetParamValue(uint32_t paramId, bool* changed) override;
    void GetParamData(uint32_t paramId, uint32_t& size, const void*& data, bool* changed) override;

    OBJ_METHODS(BaseController, SingleComponentEffect)

protected:
    // The special commands' state and that of initialisation.
    struct SSpecialCommandState
    {
        int32_t mCommand = -1;
        bool mRunning = false;
        bool mPending = false;
        std::map<std::string, std::string> mValues;
        std::string mText;
    };

    std::string mParamXML;
    std::string mActionsXML;
    std::string mControllersXML;
    std::string mGUIXML;
    bool mInitialized = false;
    bool mTerminating = false;
    // The parameter whose change SetParamValue is reporting to the host, -1 otherwise.
    int32_t mReportedParamId = -1;
    // Not owned: the open editor view; terminate resets it.
    Steinberg::IPlugView* mPlugView = nullptr;
    // Handed out and advanced by the controller's id-giving operations.
    uint32_t mSequenceNumber = 10;
    std::array<SControllerSlot, kSlotCount> mSlots;
    std::unique_ptr<JuceKelvoraLib::IPresetManager> mPresetManager;
    std::unique_ptr<BaseControllerMessageListener> mMessageListener;
    ParamMappingMgr mMappingManager;
    OutputMidiManager mOutputMidiManager{this};
    OutputHWDisplay mHardwareDisplay{this};
    MidiRPN mMidiRpn;
    std::string mHostName;
    UndoSystem mUndoSystem;
    SSpecialCommandState mSpecialCommand;
    std::unique_ptr<RemoteController> mRemoteController;
    // Created by the processing set-up; destroyed mixer first, then the data manager, then
    // the slot manager with the processor libraries.
    std::unique_ptr<PlugInsManager> mPlugInsManager;
    std::unique_ptr<ProcessDataManager> mProcessDataManager;
    std::unique_ptr<PlugInsMixer> mPlugInsMixer;
    // Set by initialisation, read by the product layer.
    bool mProductOption = true;
    // Stored by the preset manager while a preset loads.
    int32_t mPresetLoadingValue = 0;
    bool mRestoringState = false;
    bool mSampleRateWarningNotNeeded = true;
};
} // namespace WrapperLib
