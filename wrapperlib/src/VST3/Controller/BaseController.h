#pragma once

// The one object per plug-in instance: the VST3 edit controller, component and audio
// processor at once, and the controller every other subsystem hangs off. Construction only
// builds the parts with their defaults and locates the description files; everything else
// happens in initialize.

#include "wrapperlib/src/VST3/Plugin/HostApplication.h"
#include "wrapperlib/src/actions/IBaseController.h"
#include "wrapperlib/src/VST3/Parts/ControllerHardware.h"
#include "wrapperlib/src/VST3/HostState/ControllerHostState.h"
#include "wrapperlib/src/VST3/Parts/ControllerMidiLearn.h"
#include "wrapperlib/src/VST3/Parts/ControllerEditor.h"
#include "wrapperlib/src/VST3/Parts/ControllerHostReports.h"
#include "wrapperlib/src/VST3/Parts/ControllerSlotPreferences.h"
#include "wrapperlib/src/VST3/Parts/ControllerMessaging.h"
#include "wrapperlib/src/VST3/Parts/ControllerParamLinks.h"
#include "wrapperlib/src/VST3/Parts/ControllerUndoCapture.h"
#include "wrapperlib/src/VST3/Parts/ControllerUndoAccess.h"
#include "wrapperlib/src/VST3/Controller/ControllerSlot.h"
#include "wrapperlib/src/VST3/Controller/JuceGuiRuntimeHolder.h"
#include "wrapperlib/src/VST3/Controller/ParametersModifierData.h"
#include "wrapperlib/src/VST3/Parts/PartControllerTargets.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/KelvoraProcessor/Hosting/IParametersModifier.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataNeighbours.h"
#include "wrapperlib/src/Macros/IMappingUndoCapture.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Macros/SlotTransferLinks.h"
#include "enginelib/src/Params/IParamListener.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "enginelib/src/Params/VstParam.h"
#include "enginelib/src/Params/Preferences.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "wrapperlib/src/Undo/UndoSystem.h"
#include "wrapperlib/src/actions/ActionDescription.h"
#include "wrapperlib/src/actions/SampleExportHelper.h"

#include "platform/vst3/SingleComponentEffect.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <array>
#include <atomic>
#include <functional>
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
struct SampleExportInfo;
struct SBrowserControllerOptions;
namespace DeclarativeUI
{
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib

namespace Vexo
{
class IStandaloneHostBridge;
}

namespace WrapperLib
{
class PlugInHandler;
class PlugInsManager;
class PlugInsMixer;
class ProcessDataManager;

class BaseController : public Steinberg::Vst::SingleComponentEffect,
                       public Steinberg::Vst::IMidiMapping,
                       public IBaseController,
                       public IParamListener,
                       public IParametersModifier,
                       public IProcessDataController,
                       protected ParametersModifierData,
                       public Vst2::IVst2AwareController,
                       private JuceGuiRuntimeHolder,
                       public JuceKelvoraLib::IPresetManager::IListener
{
public:
    static constexpr uint32_t kSlotCount = 3;

    // The per-slot state (ControllerSlot.h); the slot index is also the part number.
    using SControllerSlot = ::WrapperLib::SControllerSlot;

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
    const std::string& GetGUIXML() const override { return mGUIXML; }

    // FUnknown: IMidiMapping beside what the single-component effect answers.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return SingleComponentEffect::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return SingleComponentEffect::release(); }

    // The transport fields the processors' blocks are built from.
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;

    // IMidiMapping: no controller is mapped to a parameter until MIDI learn assigns one.
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) override
    {
        return mMidiLearn.GetMidiControllerAssignment(busIndex, channel, midiControllerNumber, id);
    }

    // IParamManager. Before initialisation has created the parameters every lookup fails as
    // the interface says.
    JuceKelvoraLib::IMidiAssignmentManager& GetMidiAssignmentManager() override { return mMidiLearn; }
    void SetLastSelectedParameterId(uint32_t paramId, bool unselect, bool flag,
                                    JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override
    {
        mMidiLearn.SetLastSelectedParameterId(paramId, unselect, flag, view);
    }
    void ClearSelectedParamIdForMidiAssignment() override { mMidiLearn.ClearSelectedParamIdForMidiAssignment(); }
    uint32_t MIDICCAssignmentParamChanged() override { return mMidiLearn.MIDICCAssignmentParamChanged(); }
    void BeginParamEdit(int32_t source, uint32_t paramId) override;
    void EndParamEdit(int32_t source, uint32_t paramId) override;
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override;
    void NotifyGuiValueChanged(uint32_t paramId, JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override;
    void NotifyGuiBeginEdit(uint32_t paramId, JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override;
    void NotifyGuiEndEdit(uint32_t paramId, JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override;
    int32_t RegisterController(uint32_t paramId, IParamListener* listener) override;
    int32_t NewSourceId() override;
    void UnregisterController(uint32_t paramId, IParamListener* listener) override;
    void ChangeRegisteredController(IParamListener* listener, uint32_t oldParamId, uint32_t newParamId) override;
    ParamInterface* GetParamInterface(uint32_t paramId) override;
    ParamInterface* GetInternalParam(int32_t index, int32_t slot) override;
    ParamInterface* GetReservedInternalParam(int32_t index, int32_t slot) override;
    ParamInterface* GetMandatoryParam(int32_t index, int32_t slot) override;
    ParamInterface* GetReservedVstParam(int32_t index, int32_t slot) override;
    bool HasReservedInternalParam(int32_t index, int32_t slot) const override;
    bool HasReservedVstParam(int32_t index, int32_t slot) const override;
    FeedbackRingBuffer* GetFeedbackStream(uint32_t slot, int32_t index) override;
    bool IsPresetLoading() const override { return mPresetLoading; }
    bool IsRestoringState() const override { return mRestoringState; }
    // The host's reports (the part's: callers ask it).
    ControllerHostReports& GetHostReports() { return mHostReports; }

    // IBaseController.
    InstrumentParamDescProxy& GetDescProxy() override { return mDescProxy; }
    UndoSystem* GetUndoSystem() override { return &mUndoSystem; }
    void ExecuteSpecialCommand(int32_t source, uint32_t paramId, const ParamValue& value, int32_t force) override;
    int32_t SetParamValueForUser(uint32_t paramId, const ParamValue& value) override;
    bool IsWritingForUser() const { return mUserWrites > 0; }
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
    // The main editor's popup, while it is built.
    JuceKelvoraLib::ISampleMissingPopup* GetSampleMissingPopup() override { return mEditor.GetSampleMissingPopup(); }

    // IUIHost: what the slot's built editor asks of the controller.
    uint32_t GetParamIdFromName(uint32_t slot, const std::string& name) override;
    // A GUI parameter controller on the id's descriptor, this instance's view of the
    // descriptor tables and the mapping manager; null for an id without parameter.
    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t paramId, JuceKelvoraLib::DeclarativeUI::SmartComponent* owner,
        JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override;

    // IParamListener: the controller's own reserved parameters; none is subscribed before
    // initialisation.
    void ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source) override;

    // The host's change of a host parameter: the change road with the host's source. A value
    // outside 0..1 is refused (-1 and NaN are accepted and ignored), as is any change while a
    // preset loads.
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                     Steinberg::Vst::ParamValue value) override;
    // The host's read of a host parameter: 0 for an internal id (after a soft assertion) or
    // an id without parameter.
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
    // The main slot's host parameters as the host and the SDK's conversions find them: read
    // by position from the controller's own list, without the SDK container's id map.
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                   Steinberg::Vst::ParameterInfo& info) override;
    Steinberg::Vst::Parameter* getParameterObject(Steinberg::Vst::ParamID tag) override;
    // A host parameter's creation flags (low byte), list item count and name; false for an
    // internal id or an id without host parameter.
    bool GetVstParamInfo(uint32_t paramId, uint8_t& flags, int32_t& itemCount, std::string& name);
    // Writes "<desktop>/<instrument>_ParamNames.txt": a "[VST] " line per host parameter of
    // the slot, then an "[Internal] " line per internal one. False for a slot above 2.
    bool DumpParamNames(uint32_t slot);

    // IParametersModifier.
    InstrumentParamDesc* GetSlotParamDesc(uint32_t slot) override;
    float GetParamValue(uint32_t paramId, bool* changed) override;
    void GetParamData(uint32_t paramId, uint32_t& size, const void*& data, bool* changed) override;

    // --- Initialisation, processing set-up and termination (the host's calls).
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    // Starts or stops the mixer's worker for the second part.
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
    // Only a stereo pair as the first input and the first output; nothing is stored.
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                               Steinberg::int32 busIndex, Steinberg::int32 channel,
                                               Steinberg::Vst::UnitID& unitId) override;

    // --- The host state: the current preset as a preset text archive, the same for the
    // component and the controller calls.
    static constexpr const char* kStateModifiedKey = ControllerHostState::kModifiedKey;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
    // The pending state, the applying flag and the state calls' counter.
    ControllerHostState& GetHostState() { return mHostState; }
    const ControllerHostState& GetHostState() const { return mHostState; }
    // The host application from the executable path of the process (0: unrecognised).
    static HostApplication DetectHostApplication(const ExecutablePathProvider& executablePath =
                                                     PathTools::GetHostExecutablePath);

    bool IsInitialized() const override { return mInitialized.load(); }
    const std::string& GetHostName() const override { return mHostName; }
    bool IsAAXWrapper() const { return mHostName == "Kelvora AAX Wrapper"; }
    // The folder that holds the user's files of this installation ("tmp" below it), "" before
    // initialisation found the description.
    const std::string& GetDataFolder() const override { return mDataFolder; }
    PlugInsManager* GetPlugInsManager() { return mPlugInsManager.get(); }
    ProcessDataManager* GetProcessDataManager() { return mProcessDataManager.get(); }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return mPresetManager.get(); }
    // The preset manager the controller works with (initialisation creates the plug-in's own).
    void SetPresetManager(std::unique_ptr<JuceKelvoraLib::IPresetManager> manager)
    {
        mPresetManager = std::move(manager);
    }
    // The hardware side (the part's: callers ask it).
    ControllerHardware& GetHardware() { return mHardware; }
    const ControllerHardware& GetHardware() const { return mHardware; }
    // Slot 0's "MultiCore" as the audio side reads it.
    bool IsMultiCore() const { return mMultiCore.load(); }
    // Per slot: 1 while a preset load waits for the audio side to finish a block, else 0.
    // The load sets it; the audio side clears it after each block.
    std::atomic<int32_t>& GetSlotLoadState(uint32_t slot) { return mSlotLoadStates[slot]; }
    // Written by the preset manager for the duration of a load.
    void SetPresetLoadingFlag(bool loading) { mPresetLoading = loading; }
    ParamMappingMgr& GetParamMappingMgr() { return mMappingManager; }
    // The calling thread may touch the parameter objects (the message thread, or any thread
    // before a GUI runtime exists).
    static bool IsOnMessageThread();
    // Per slot: 1 while the slot warms up after its processors were reloaded, 2 once 50 ms
    // of audio went through it; the load road sets 1 and waits for 2.
    std::atomic<int32_t>& GetSlotWarmUpState(uint32_t slot) { return mWarmUpStates[slot]; }

    // --- Linked parameters (the part's: callers ask it): a change of a parameter is repeated
    // on each enabled link's target, when its condition parameter (if any) is not 0.
    ControllerParamLinks& GetParamLinks() { return mParamLinks; }
    // The processor queue of the parameter's slot (internal values and part parameters).
    void SendParamToProcessor(uint32_t paramId, const ParamValue& value);

    // --- Parameters of the slots.
    // Builds the slot's parameters from its descriptor table; instrumentId only for parts
    // (0: none).
    bool CreateAndAddAllParameters(uint32_t slot, uint32_t instrumentId);
    // Never throws; logs when the id has no parameter.
    ParamInterface* FindParam(uint32_t paramId);
    // The same without the diagnostic; reads the containers only, so the audio side may ask.
    ParamInterface* LookUpParam(uint32_t paramId) const;
    // The host parameter of that id; null for an internal id or none.
    VstParam* LookUpVstParam(uint32_t paramId) const;
    bool GetReservedHostParamId(uint32_t entry, uint32_t slot, int32_t& outId) const;
    bool GetControllerParamId(uint32_t entry, uint32_t slot, int32_t& outId) const;
    const ParamDescriptor& GetParamDescriptor(uint32_t paramId) const;
    // The three slots' parameters, actions, preferences and refresh state.
    std::array<SControllerSlot, kSlotCount>& GetSlots() { return mSlots; }
    // Publishes whether part slot n holds an instrument.
    void SetSlotActive(uint32_t part, uint32_t instrumentIndex);
    bool IsAnySlotBusy() const;

    // --- Slot preferences. The part (callers ask it for the main slot's named settings);
    // with a slot, that slot's preferences file.
    ControllerSlotPreferences& GetSlotPreferences() { return mSlotPreferences; }
    Preferences& GetSlotPreferences(uint32_t slot) { return mSlots[slot].mPreferences; }
    // The part's save, for a slot that exists: false for any other. A file that cannot be
    // written is told (TellWriteFailure).
    bool SavePreferences(uint32_t slot, int32_t paramId);
    // A file of the user's settings that could not be written: the open editor's message popup
    // names it once per instance, the change holding in memory until close. Message thread.
    void TellWriteFailure(const std::string& path);

    // --- Parameter actions of the description and the processor binding.
    // Reads the slot's actions description (base name + "_actions.xml"; the product's own
    // when baseName is empty) and builds its actions. A parse error leaves by exception.
    void CreateAndAddAllParamActions(uint32_t slot, const std::string& baseName);
    bool CheckBindingAndInitCaches(uint32_t slot);
    // Pulses all-notes-off and all-sounds-off (1 then 0) to the processors the binding check of
    // that slot covers, straight to their handlers: a load's values are in place by then.
    void PulseNotesOff(uint32_t slot);
    // The processor side of one pulse step; the tests record it.
    virtual bool SendToSlotProcessor(uint32_t slot, const std::string& processorName, float value);

    // --- Messages from other threads, applied on the message thread (posted through the
    // messaging part, GetMessaging()).
    void NotifySlotParameters(uint32_t slot, int32_t reason);
    void ShowSampleRateWarning();
    // What the message listener does on the message thread for a host state, a slot refresh
    // and the mono or stereo default preset.
    void ApplyHostState();
    // The pending state and the MIDI configuration it names, the host told nothing meanwhile.
    void ApplyPendingStateQuietly();
    void RefreshSlotParameters(int32_t reason, uint32_t slot);
    void LoadMonoStereoDefaultPreset(const ParamValue& selector);
    // After a preset load: a part shown for an empty part slot moves to the part that holds one.
    static void CorrectCurrentPart(JuceKelvoraLib::IPresetManager& presets);
    // The edited preset's variation index for a mono (1.0) or stereo (0.5) default preset.
    void UpdateEditedVariationIndex(float selector);
    // The listener and the posting of requests; started by initialize.
    ControllerMessaging& GetMessaging() { return mMessaging; }
    // Applies a preset record through the preset-load road (the preset manager's).
    virtual bool setStateFromPresetData(const JuceKelvoraLib::PresetData& preset, bool fromHost);
    // Reads the named start-up preset ("" finds it) into the start-up preset record.
    bool LoadInitPreset(const std::string& name);
    // Copies the shipped presets the user's tree lacks; answers how many.
    int InstallFactoryPresets(const std::string& shippedFolder);

    // --- IProcessDataController, for the process-data manager and the mixer.
    bool IsAudioStarted() const override { return mAudioStarted.load(); }
    int32_t GetMandatoryParamId(uint32_t slot, uint32_t index) const override;
    int32_t GetMidiChannelParamId() const override;
    bool GetSlotIdFromParamId(uint32_t paramId, uint32_t& slot) const override;
    const ParamDescriptor& GetDescriptorFromParamId(uint32_t paramId) const override;
    bool GetHostDescriptors(uint32_t slot, const ParamDescriptor*& first, uint32_t& count) const override;
    bool GetParamIdFromProcessorParamIndex(uint32_t slot, int32_t processorIndex,
                                           uint32_t& outId) const override;
    uint32_t GetFirstMIDICCHelperVstIndex(uint32_t slot) const override;
    bool HasInstrument(uint32_t slot) const override;
    uint32_t GetParamCount(uint32_t slot, bool isVst) const override;
    bool GetParamBytes(uint32_t paramId, const void*& data, uint32_t& size) const override;
    bool ReadSlotParamFloats(uint32_t slot, bool isVst, std::vector<float>& values) const override;
    bool GetParamFloat(uint32_t paramId, float& out) const override;
    void ApplyHostPlayedValue(uint32_t paramId, float value) override;
    void ApplyProcessMappedValue(const SHostPlayedEntry& entry) override;
    void ApplyHostPlayedBatch(CallableRef<void()> drain) override;
    void GetLinkedParamIds(uint32_t paramId, std::vector<int32_t>& out) const override;
    bool HasLinkedParams() const override;
    IProcessMapping* GetProcessMapping() override { return mMappingManager.GetProcessMapping(); }
    IProcessMidiLearn* GetProcessMidiLearn() override { return &mMidiLearn.GetAudioFace(); }
    bool IsEditorVisible(uint32_t slot) const override { return IsSlotEditorOpen(slot); }
    // The processors' latest published answers, into the parameters (source 3); nothing
    // while a preset loads. The second list of a slot only while its editor is open.
    void ApplyProcessorOutputs() override;
    // Scales a float answer to the parameter's normalised value and sets it unless the
    // parameter already holds it.
    void ApplyProcessorOutput(const PlugInHandler& handler, uint32_t slot, uint32_t processorIndex,
                              const ParamValue& value);
    // The load road's hold on the processor slots (slot 0 takes the parts with it; a part is
    // held alone, slot 0 plays on). Unlocking slot 0 picks up "MultiCore" as the load left it.
    void LockProcessorSlots(bool lock, uint32_t slot);
    // Gives each stream parameter of the slot the address of its feedback ring (source 3).
    // Two stream parameters with one stream number throw Kelvora::CException.
    void BindStreamParameters(uint32_t slot);
    bool IsSlotEditorOpen(uint32_t slot) const override
    {
        return slot < kSlotCount && mEditorVisible[slot].load();
    }
    // Written when the editor shows or hides a slot's interface.
    void SetSlotEditorOpen(uint32_t slot, bool open)
    {
        if (slot < kSlotCount)
            mEditorVisible[slot].exchange(open);
    }

    // --- MIDI learn (the learn part's: callers ask it). The reserved parameters do not
    // exist before initialisation: their readers answer "off" and "none" then, their writers
    // throw std::out_of_range.
    ControllerMidiLearn& GetMidiLearn() { return mMidiLearn; }
    const ControllerMidiLearn& GetMidiLearn() const { return mMidiLearn; }
    using MidiConfig = JuceKelvoraLib::MidiConfig;
    // A product may refuse to learn some controllers.
    virtual bool CanLearnController(int32_t /*controller*/, int32_t /*channel*/) { return true; }
    // --- Macros: whether every macro has a target (the default macros of a two-part preset
    // are the mapping manager's, GetParamMappingMgr()).
    // True when "Macro Edited" is missing or has no items.
    bool AreAllMacrosAssigned();
    // --- Part preload, reserved-parameter reactions, preset samples, hardware display and
    // the standalone host.
    // Prepares part 1 or 2 for a catalogue instrument (0 empties it), while the load holds the
    // part's processor slot; any other slot is left alone. A description that does not parse
    // leaves the part empty and inactive.
    void PreloadEngineParameters(uint32_t slot, int32_t instrument);
    // The instrument the part is prepared for; "" while it is empty.
    const std::string& GetSlotInstrumentName(uint32_t slot) const;
    void SetGuiVisible(bool visible);

    // --- The editor (message thread), the editor part's; these forward to it. The interface is
    // built once into the view component by slot 0's builder; each createView wraps it in a new
    // editor view, which the host owns.
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString /*name*/) override { return mEditor.createView(); }
    void editorAttached(Steinberg::Vst::EditorView* editor) override { mEditor.editorAttached(editor); }
    void editorRemoved(Steinberg::Vst::EditorView* editor) override { mEditor.editorRemoved(editor); }
    // Acts only for the current view: a stale view destroyed after a new one was made must not
    // blank the new editor.
    void editorDestroyed(Steinberg::Vst::EditorView* editor) override { mEditor.editorDestroyed(editor); }
    // The editor part: the GUI's build, its slots' interfaces and its messages.
    ControllerEditor& GetEditor() { return mEditor; }
    const ControllerEditor& GetEditor() const { return mEditor; }
    // Every slot's samples manager registered with the editor's missing-sample popup, then
    // each tells its listeners the state of its samples.
    void RegisterSamplesManagers();
    virtual void CreateViewComp() { mEditor.CreateViewComp(); }
    virtual void CreateUIBuilder(uint32_t slot, const std::string& name,
                                 JuceKelvoraLib::DeclarativeUI::SmartComponent* root);
    Steinberg::IPlugView* GetPlugView() const { return mPlugView; }
    // --- Part slots' interfaces inside the main editor (slots 1 and 2).
    virtual bool LoadSlotGui(uint32_t slot, const std::string& name, bool record)
    {
        return mEditor.LoadSlotGui(slot, name, record);
    }
    // Moves a part's transpose octave by step items and shows the result on the hardware.
    void ShiftPartOctave(uint32_t part, int32_t step);
    virtual void ShowHardwareDisplayText(const std::string& text);
    bool GetSampleExportInfo(int32_t instrument, JuceKelvoraLib::SampleExportInfo& info);
    void ExportPresetSamples(JuceKelvoraLib::PresetData& preset, std::vector<JuceKelvoraLib::FileToExport>& files,
                             bool inApp);
    // The folder below which the preset's other files go: its instrument's samples folder, or "".
    std::string ImportPresetSamples(JuceKelvoraLib::PresetData& preset,
                                    std::vector<JuceKelvoraLib::FileToImport>& files, bool ignored);
    // Lets the mapping manager's "sample_active" test read the slots' samples.
    void InstallSampleNameReader();
    // Not owned; null in a VST3 host. The VST2 wrapper hands its own.
    void SetKeyLightNotifier(Vst2::IKeyLightNotifier* notifier) override { mHardware.SetKeyLightNotifier(notifier); }
    bool CanBuildEditorHere() const override { return ControllerEditor::CanBuildEditorHere(); }
    bool IsControllerThread() const override { return IsOnMessageThread(); }
    bool ReadPublishedValue(uint32_t id, float& value) const override { return GetParamFloat(id, value); }
    void PostToControllerThread(std::function<void()> task) override;
    std::shared_ptr<Vst2::IMessageLoop> MakeMessageLoop(std::function<void()> tick) override;
    int32_t ProgramChannel() override
    {
        const int32_t item = mMidiLearn.GetMidiChannelItem();
        return item >= 1 ? item - 1 : 0;
    }
    // The standalone host: announces the current hardware controller on attach.
    void AttachHost(IStandaloneHost* host)
    {
        mHardware.AttachHost(host);
        OfferAudioSettings();
    }
    void DetachHost()
    {
        mHardware.DetachHost();
        OfferAudioSettings();
    }
    // The editor offers the stand-alone host's audio settings while one is attached.
    void OfferAudioSettings();

    // Whether a stand-alone host is attached, as the remote console sees it.
    bool IsStandaloneHostAttached() const override;
    // Set by the preset-loading road for the slot it loads; while any is set no change marks
    // the edited preset modified.
    void SetSlotLoading(uint32_t slot, bool loading)
    {
        if (slot < kSlotCount)
            mSlotLoading[slot] = loading;
    }

    OBJ_METHODS(BaseController, SingleComponentEffect)

protected:
    // --- Processing set-up (part of initialize).
    bool InitProcessing();
    void RemoveUnitsAndProgramLists();
    // Creates the preset browser controller on the database for the preset manager.
    virtual void CreatePresetBrowserController(const std::string& databasePath,
                                               const std::vector<std::string>& instrumentNames);
    // The browser's options just before it is made. The product changes none: a test's
    // controller holds the library's first update here, to order it against the keyboard.
    virtual void AdjustPresetBrowserOptions(JuceKelvoraLib::SBrowserControllerOptions& /*options*/) {}
    virtual void OnPresetManagerEvent(int32_t, int32_t, int32_t, int32_t, int32_t) {}
    // Called with every state written to the host; a product may add to it.
    virtual void OnStateWritten(const JuceKelvoraLib::PresetData& /*state*/) {}

    // Steps of initialize and terminate, each in its own file.
    void SubscribeReservedParameters(bool subscribe);
    void ReadBrowserDatabaseConfig();
    void DeclareStartValuesAsDefaults();
    void LoadMidiConfigurations();
    void LoadHardwareControllers();
    // Steps of CreateAndAddAllParameters.
    void ResetPartParameters(uint32_t slot);
    void FillReservedTables(uint32_t slot);
    // SetParamValue's road to the processor of the parameter's slot.
    void SendToProcessor(uint32_t paramId, const ParamDescriptor& descriptor, const ParamValue& value);
    // Slot 0's "MultiCore" is on (false without the parameter).
    bool ReadMultiCoreParameter();
    // Steps of SetParamValue, each in the change-road files.
    bool ChangeRoad(int32_t source, uint32_t paramId, ParamValue& value);
    void MarkPresetModified(int32_t source, uint32_t paramId, const ParamDescriptor& descriptor,
                            const ParamValue& stored, const ParamValue& value);
    // False when the road ends there (a value only shown).
    bool UpdateMappings(int32_t source, uint32_t paramId, const ParamDescriptor& descriptor,
                        const ParamValue& value);
    void PulseAllSoundsOffOnMidiChannel(int32_t source, uint32_t paramId);
    void TransmitChange(int32_t source, uint32_t paramId, const ParamDescriptor& descriptor,
                        const ParamValue& value);
    // TransmitChange's step for a host parameter of the main slot.
    void TellHost(int32_t source, uint32_t paramId, const ParamDescriptor& descriptor, const ParamValue& value);
    // A parameter of the main slot the host lists (not hidden; read-only ones too): it reads
    // their values again after the plug-in set them.
    bool IsShownToHost(uint32_t paramId, const ParamDescriptor& descriptor) const;
    // Of those, the ones neither hidden nor read-only: the only ones whose gestures and values
    // the host hears.
    bool IsHeardByHost(uint32_t paramId, const ParamDescriptor& descriptor) const;
    // A debug build's fault: the editor wrote a host parameter outside any gesture of it.
    static void ReportWriteOutsideGesture(const ParamDescriptor& descriptor);
    // Called after a change entered the undo history; the product may follow it.
    virtual void OnChangeCaptured(int32_t /*source*/, uint32_t /*paramId*/, const ParamValue& /*value*/) {}
    // The audio-side block of process, and its warm-up step.
    bool ProcessBlock(Steinberg::Vst::ProcessData& data);
    void AdvanceWarmUp(const Steinberg::Vst::ProcessData& data);

    std::string mParamXML;
    std::string mActionsXML;
    std::string mControllersXML;
    std::string mGUIXML;
    // Read by the audio side.
    std::atomic<bool> mInitialized{false};
    std::atomic<bool> mTerminating{false};
    // The editor's gestures open with the host, by parameter: a value the road reports
    // outside one is a gesture of its own (begin, perform, end).
    std::map<uint32_t, int> mOpenHostEdits;
    // A host's call into the controller (BaseControllerHostCall.h).
    class HostCallScope;
    // Not owned: the open editor view; terminate resets it.
    Steinberg::IPlugView* mPlugView = nullptr;
    // Handed out and advanced by the controller's id-giving operations.
    uint32_t mSequenceNumber = 10;
    std::array<SControllerSlot, kSlotCount> mSlots;
    // The main slot's host parameters in index order, held here from their creation until
    // terminate; the SDK's container stays empty.
    std::vector<Steinberg::IPtr<VstParam>> mMainHostParams;
    std::unique_ptr<JuceKelvoraLib::IPresetManager> mPresetManager;

private:
    // What the controller's parts ask of it, each through its narrow I...Hooks interface (beside
    // the part). Each answering object is nested, so that it keeps the controller's private
    // access, and defined in the file that implements it; HooksAs hands a part its interface.
    struct Hooks
    {
        virtual ~Hooks() = default;
    };
    template <class IHooks>
    static IHooks& HooksAs(const std::unique_ptr<Hooks>& hooks)
    {
        return dynamic_cast<IHooks&>(*hooks);
    }
    struct HostStateHooks;
    struct HostReportsHooks;
    struct SlotPreferencesHooks;
    struct MessageHooks;
    struct ParamLinksHooks;
    struct SlotTransferHooks;
    struct UndoCaptureHooks;
    struct MappingUndoHooks;
    struct MidiLearnHooks;
    struct HardwareHooks;
    struct EditorHooks;
    // The remote console's way in (IConsoleHost) and the stand-alone host's bridge, which
    // queryInterface hands out.
    struct ConsoleHostHooks;
    struct StandaloneBridgeHooks;
    static std::unique_ptr<Hooks> NewHostStateHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewHostReportsHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewSlotPreferencesHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewMessageHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewParamLinksHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewSlotTransferHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewUndoCaptureHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewMappingUndoHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewMidiLearnHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewHardwareHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewEditorHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewConsoleHostHooks(BaseController& owner);
    static std::unique_ptr<Hooks> NewStandaloneBridgeHooks(BaseController& owner);
    // Made before the parts that hold them, destroyed after them.
    std::unique_ptr<Hooks> mHostStateHooks{NewHostStateHooks(*this)};
    std::unique_ptr<Hooks> mHostReportsHooks{NewHostReportsHooks(*this)};
    std::unique_ptr<Hooks> mSlotPreferencesHooks{NewSlotPreferencesHooks(*this)};
    std::unique_ptr<Hooks> mMessageHooks{NewMessageHooks(*this)};
    std::unique_ptr<Hooks> mParamLinksHooks{NewParamLinksHooks(*this)};
    std::unique_ptr<Hooks> mSlotTransferHooks{NewSlotTransferHooks(*this)};
    std::unique_ptr<Hooks> mUndoCaptureHooks{NewUndoCaptureHooks(*this)};
    std::unique_ptr<Hooks> mMappingUndoHooks{NewMappingUndoHooks(*this)};
    std::unique_ptr<Hooks> mMidiLearnHooks{NewMidiLearnHooks(*this)};
    std::unique_ptr<Hooks> mHardwareHooks{NewHardwareHooks(*this)};
    std::unique_ptr<Hooks> mEditorHooks{NewEditorHooks(*this)};
    std::unique_ptr<Hooks> mConsoleHostHooks{NewConsoleHostHooks(*this)};
    std::unique_ptr<Hooks> mStandaloneBridgeHooks{NewStandaloneBridgeHooks(*this)};
    // What queryInterface hands the stand-alone host.
    Vexo::IStandaloneHostBridge* StandaloneBridge();
    // The mandatory "KeyboardNote1", the first of 128 keys.
    static constexpr uint32_t kKeyboardNoteEntry = 0;
    static constexpr uint32_t kKeyboardKeyCount = 128;

protected:
    ControllerMessaging mMessaging{HooksAs<IControllerMessageHooks>(mMessageHooks)};
    // What the plug-in moved and the restarts it asked for, told to the host.
    ControllerHostReports mHostReports{HooksAs<IHostReportsHooks>(mHostReportsHooks)};
    ControllerMidiLearn mMidiLearn{HooksAs<IMidiLearnHooks>(mMidiLearnHooks), mDescProxy, mPresetManager,
                                   mMandatoryParamIds, mMidiAndBrowseParamIds, mControllerInternalParamIds};
    ControllerHardware mHardware{HooksAs<IHardwareHooks>(mHardwareHooks), mPresetManager, mControllerInternalParamIds};
    ParamMappingMgr mMappingManager{*this, mMidiLearn, mDescProxy, mHardware.GetOutputMidiManager()};
    std::string mHostName;
    UndoSystem mUndoSystem;
    // Created by the processing set-up; destroyed mixer first, then the data manager, then
    // the slot manager with the processor libraries.
    std::unique_ptr<PlugInsManager> mPlugInsManager;
    std::unique_ptr<ProcessDataManager> mProcessDataManager;
    std::unique_ptr<PlugInsMixer> mPlugInsMixer;
    // Stored by the preset manager while a preset loads.
    bool mPresetLoading = false;
    bool mRestoringState = false;
    // Depth of the writes actions make on the user's behalf (SetParamValueForUser).
    uint32_t mUserWrites = 0;
    bool mSampleRateWarningNotNeeded = true;
    std::set<std::string> mToldWriteFailures;

    // --- Initialisation state.
    std::string mDataFolder;
    std::string mResourcesVersion;
    std::unique_ptr<ContentLoader> mContentLoader;
    std::vector<std::string> mHardwareControllerNames;
    // Initialisation is sending the start values to the processors.
    bool mSendingInitialValues = false;
    bool mMappingSetUp = false;
    bool mMidiConfigsLoaded = false;
    // Read by the mixer on the audio thread and by the output drain.
    std::array<std::atomic<bool>, kSlotCount> mEditorVisible{};
    std::atomic<bool> mAudioStarted{false};
    ControllerHostState mHostState{HooksAs<IHostStateHooks>(mHostStateHooks)};
    // Loaded by initialize; terminate saves only what was loaded (a failed start must not
    // overwrite the user's files with empty ones).
    ControllerSlotPreferences mSlotPreferences{HooksAs<ISlotPreferencesHooks>(mSlotPreferencesHooks)};
    std::array<std::atomic<int32_t>, kSlotCount> mSlotLoadStates{};
    std::array<std::atomic<int32_t>, kSlotCount> mWarmUpStates{};
    std::array<int32_t, kSlotCount> mWarmUpSamples{};
    // Follows "MultiCore" of slot 0; lets the mixer run a part on its worker.
    std::atomic<bool> mMultiCore{false};

    // --- Change road and undo capture state (message thread).
    ControllerParamLinks mParamLinks{HooksAs<IParamLinksHooks>(mParamLinksHooks)};
    ControllerUndoAccess mUndoAccess{*this};
    ControllerUndoCapture mUndoCapture{HooksAs<IUndoCaptureHooks>(mUndoCaptureHooks), mUndoSystem, mUndoAccess};

    // --- Part preload and reserved-parameter reactions.
    void TakePartDown(uint32_t slot);
    void EmptyPart(uint32_t slot);
    void StartPartProcessor(uint32_t slot, int32_t processorIndex, int32_t instrument);
    void PointPartPreferences(uint32_t slot, const std::string& name);
    bool ReactToReservedParameter(uint32_t paramId, const ParamValue& value, int32_t source);
    void ReactToKeyboardNote(uint32_t key, const ParamValue& value);
    // "GUI Size", "Anti-aliasing" and "FrameLimiter" set by the controller; false for others.
    bool ReactToEditorSetting(uint32_t paramId, const ParamValue& value);
    void RefreshKeyLights(uint32_t paramId, const ParamValue& value);
    int32_t ReservedId(const char* name) const;
    // The ids ReservedId found in slot 0's table, by the name asked (its text and address):
    // every notification asks for the same few.
    struct SReservedIdEntry
    {
        const char* mAddress;
        std::string mName;
        int32_t mId;
    };
    mutable const void* mReservedIdsTable = nullptr;
    mutable std::vector<SReservedIdEntry> mReservedIds;
    // A host parameter's normalised value, an internal one's 4-byte float (else -1).
    float ReadModifierValue(uint32_t paramId);
    void CountHardwareEvent(const std::string& name);
    struct SSplitState
    {
        bool mOn = false;
        uint32_t mKey = 255;
        float mVelocity = 0.0f;
    };
    std::array<std::string, kSlotCount> mSlotInstrumentNames;
    SampleExportService mOwnSampleExportService;
    SSplitState mSplit;
    float mLastMpeValue = 0.0f;
    // The reserved latency switch as last applied.
    bool mLatencyUpdatedOn = false;
    std::array<bool, kSlotCount> mSlotLoading{};

private:
    // --- Host controllers transferred to the parts (the links are read on any thread).
    void RefreshSlotTransferLinks(uint32_t slot);
    void FollowSlotTransferLinks(int32_t source, uint32_t paramId, const ParamValue& value);
    SlotTransferLinks mSlotTransferLinks{HooksAs<ISlotTransferHooks>(mSlotTransferHooks)};
    PartControllerTargets mPartControllerTargets;

protected:
    // --- The editor; last, so that it goes first: the builders before the tree they built.
    // The editor view createView makes; replaceable for tests.
    virtual Steinberg::IPlugView* CreateEditorView(bool guiLoaded) { return mEditor.CreateEditorView(guiLoaded); }
    ControllerEditor mEditor{HooksAs<IControllerEditorHooks>(mEditorHooks), mPresetManager, mMandatoryParamIds,
                             mControllerInternalParamIds, mPlugView};
};
} // namespace WrapperLib
