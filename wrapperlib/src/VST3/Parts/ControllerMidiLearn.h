#pragma once

// MIDI learn of one plug-in instance: the configuration manager with the operations only a
// controller can answer (its reserved parameters and names), the learning of incoming
// controllers, the host's MIDI controllers on their helper parameters and the host's question
// which parameter stands for a controller. Message thread; the object knows of the controller
// only what its hooks below offer, its descriptor view, its reserved-id tables and its preset
// manager.

#include "wrapperlib/src/VST3/Controller/ParametersModifierData.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/MidiRpn.h"
#include "enginelib/src/Params/ParamValue.h"
#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class IPlaylistController;
class IPresetManager;
namespace DeclarativeUI
{
class IViewControlled;
}
} // namespace JuceKelvoraLib

namespace WrapperLib
{
class InstrumentParamDescProxy;
class ParamInterface;
class VstParam;
struct ParamDescriptor;

// What MIDI learn needs of its controller.
class IMidiLearnHooks
{
public:
    // The reserved internal parameters by reserved index; the getter throws std::out_of_range
    // for one that does not exist.
    virtual bool HasReservedInternalParam(int32_t index, int32_t slot) const = 0;
    virtual ParamInterface* GetReservedInternalParam(int32_t index, int32_t slot) = 0;
    // The change road.
    virtual int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) = 0;
    virtual const ParamDescriptor& GetParamDescriptor(uint32_t paramId) const = 0;
    // Null for an id without parameter (a host one for the second).
    virtual ParamInterface* LookUpParam(uint32_t paramId) const = 0;
    virtual VstParam* LookUpVstParam(uint32_t paramId) const = 0;
    // Asks the host to restart with these flags, by the controller's one road to the host's
    // handler: never inside one of the host's own calls (a learn comes inside its parameter call).
    virtual void RestartHost(Steinberg::int32 flags) = 0;
    // A product may refuse to learn some controllers.
    virtual bool CanLearnController(int32_t controller, int32_t channel) = 0;
    // The macro mappings, which a click takes while a mapping is in progress.
    virtual bool IsMappingInProgress() const = 0;
    virtual bool WillAssignToMacro() = 0;
    virtual void AssignParamToMacro(uint32_t paramId) = 0;
    virtual void MapSelectedMappable(uint32_t paramId) = 0;
    virtual void SetMappingModeParam(bool on) = 0;
    // A hardware control moved a learned parameter: the hover tooltip gives way, and a
    // hardware that shows values shows it.
    virtual void ReleaseTooltipForHardwareControl() = 0;
    virtual void ShowLearnedChangeOnHardware(uint32_t target, float value) = 0;

protected:
    ~IMidiLearnHooks() = default;
};

class ControllerMidiLearn : public JuceKelvoraLib::IMidiAssignmentManager
{
public:
    template <uint32_t Count>
    using IdTable = ParametersModifierData::SlotIdTable<Count>;

    // The tables and the preset manager's holder are the controller's and outlive the object.
    ControllerMidiLearn(IMidiLearnHooks& hooks, InstrumentParamDescProxy& descriptors,
                        const std::unique_ptr<JuceKelvoraLib::IPresetManager>& presetManager,
                        const IdTable<ParametersModifierData::kMandatoryCount>& mandatoryIds,
                        const IdTable<ParametersModifierData::kMidiAndBrowseCount>& midiAndBrowseIds,
                        const IdTable<ParametersModifierData::kControllerInternalCount>& controllerInternalIds)
        : mHooks(hooks), mDescProxy(descriptors), mPresetManager(presetManager), mMandatoryParamIds(mandatoryIds),
          mMidiAndBrowseParamIds(midiAndBrowseIds), mControllerInternalParamIds(controllerInternalIds)
    {
    }

    // --- IMidiAssignmentManager. The reserved parameters do not exist before the controller's
    // initialisation: their readers answer "off" and "none" then, their writers throw
    // std::out_of_range.
    bool IsAfterTouchController(int32_t controller) override { return controller == 128; }
    bool IsPitchBendController(int32_t controller) override { return controller == 129; }
    bool CheckAssignmentConfig(unsigned channelCount, unsigned controllersPerChannel) override;
    bool IsMidiAssignOn() override;
    void SetMidiAssignOn(bool on) override;
    uint32_t GetParamIdSelectedForMidiCCAssignment() override;
    void SetParamIdSelectedForMidiCCAssignment(uint32_t paramId) override;
    uint32_t GetMidiAssignParamId() override;
    uint32_t GetMidiAssignmentChangedParamId() override;
    std::string GetParamName(uint32_t paramId) override;
    void DeleteConfig(const std::string& name) override;
    void SetAssignmentRelative(bool relative, int32_t controller, int32_t channel, bool controllerFlag) override;
    void SetAssignmentRange(int32_t controller, int32_t channel, bool controllerFlag, float min, float max) override;
    bool SetMIDICCAssigned(uint32_t paramId, int32_t controller, int32_t channel, bool controllerFlag,
                           bool notifyHost) override;

    // --- The learn steps.
    // The learn step for an incoming controller: assigns it to the selected parameter.
    void LearnController(int32_t controller, int32_t channel);
    // "MIDITakeOverMode" changed: its item 0, 1 or 2 becomes the global takeover mode.
    void SetGlobalTakeoverModeFromParam(const ParamValue& value);
    // A click on a parameter: the mapping in progress takes it, else MIDI learn selects it.
    void SetLastSelectedParameterId(uint32_t paramId, bool unselect, bool flag,
                                    JuceKelvoraLib::DeclarativeUI::IViewControlled* view);
    void ClearSelectedParamIdForMidiAssignment();
    uint32_t MIDICCAssignmentParamChanged();
    // Whether a parameter id read from the user's MIDI files may be assigned.
    bool IsUserAssignableParam(uint32_t paramId);

    // --- The host's MIDI controllers (setParamNormalized's steps).
    // The host's change of a MIDI CC helper parameter.
    Steinberg::tresult DecodeMidiHelperChange(uint32_t id, double value, int32_t channelItem);
    Steinberg::tresult RunControllerPath(uint32_t helperId, int32_t controller, int32_t channel, double value);
    // A program change on its parameter; false when the change is not one and goes on as a
    // host change.
    bool HandleProgramChange(uint32_t id, double value, int32_t channelItem, Steinberg::tresult& result);
    // The program is the one last loaded and its preset is still as loaded: the host's echo.
    bool IsEchoOfLoadedProgram(const JuceKelvoraLib::IPlaylistController* playlist, int32_t program) const;
    // A learned helper parameter given back to the host as unassigned.
    void ReleaseLearnedHelper(uint32_t id);
    // The selected item of slot 0's "MIDI Channel" (0: all channels).
    int32_t GetMidiChannelItem();
    // A parameter's value as a float, -1 when it holds data of another size or does not exist.
    float ReadParamFloat(int32_t paramId);
    // IMidiMapping's question: a named reserved controller, an MPE parameter, a part-only twin
    // or the generic helper of the controller. Never throws.
    Steinberg::tresult GetMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                   Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                   Steinberg::Vst::ParamID& id);

    // The listeners of the configurations, for tests that check a listener left.
    size_t GetListenerCount() const { return mListeners.size(); }

private:
    IMidiLearnHooks& mHooks;
    InstrumentParamDescProxy& mDescProxy;
    const std::unique_ptr<JuceKelvoraLib::IPresetManager>& mPresetManager;
    const IdTable<ParametersModifierData::kMandatoryCount>& mMandatoryParamIds;
    const IdTable<ParametersModifierData::kMidiAndBrowseCount>& mMidiAndBrowseParamIds;
    const IdTable<ParametersModifierData::kControllerInternalCount>& mControllerInternalParamIds;
    MidiRPN mMidiRpn;
    // The program number a program change last loaded in the current bank; -1 for none.
    int32_t mLoadedProgram = -1;
};
} // namespace WrapperLib
