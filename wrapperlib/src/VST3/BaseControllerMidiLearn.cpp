// MIDI learn's services that only the controller can give: the learn switch and the selected
// parameter (reserved internal parameters, so that the editor follows them as it follows any
// parameter), the announcement of a changed assignment to the editor and the host, and the
// learning of an incoming controller.

#include "wrapperlib/src/VST3/BaseController.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/MidiControllerSpace.h"
#include "enginelib/src/Params/ParamId.h"

#include "basictools/Log.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
// Holds the learn switch and the selected parameter in reserved internal parameters of slot 0 and
// keeps the controller assignments in step with them. A click arrives in
// SetLastSelectedParameterId, which selects a parameter while learning is on. The next controller
// to move reaches LearnController, which frees the old assignments and makes the new one through
// SetMIDICCAssigned. That method changes the configuration in MidiConfigManager first and then
// publishes a record of the change, so listeners find the new state already in place.
constexpr int32_t kMidiAssignIndex = 2;
constexpr int32_t kSelectedIndex = 3;
constexpr int32_t kAssignmentChangedIndex = 4;
constexpr uint32_t kMapAssignModeOnEntry = 13;
// "No selection" as the selection parameter holds it: 0xFFFFFFFF read as a float.
constexpr float kNoSelection = 4294967296.0f;
// Bit 5 of the VST3 restart flags, which asks the host to query its controller assignments again.
constexpr int32_t kMidiCCAssignmentChanged = 32;

// NaN, values below 0 and from 2^32 up are "none": converting them to an id is undefined.
uint32_t SelectionFromFloat(float value)
{
    // Written as a negated comparison because each comparison with NaN is false: NaN, -1 and
    // 4294967296 all end as kInvalidParamId, while 7.0 gives id 7.
    if (!(value >= 0.0f) || value >= kNoSelection)
        return kInvalidParamId;
    return static_cast<uint32_t>(value);
}
} // namespace

// Both sizes must match, because helper ids are computed as channel * kControllersPerChannel +
// controller.
bool BaseController::CheckAssignmentConfig(unsigned channelCount, unsigned controllersPerChannel)
{
    return channelCount == kMidiChannels && controllersPerChannel == kControllersPerChannel;
}

// Without the reserved parameter learning counts as off; with it, a value above 0 means on.
bool BaseController::IsMidiAssignOn()
{
    if (!HasReservedInternalParam(kMidiAssignIndex, 0))
        return false;
    return GetReservedInternalParam(kMidiAssignIndex, 0)->GetValue().GetFloat() > 0.0f;
}

// Needs the reserved parameter to exist; SetLastSelectedParameterId tests for it before it comes
// here.
void BaseController::SetMidiAssignOn(bool on)
{
    SetParamValue(kSourceProgrammatic, GetReservedInternalParam(kMidiAssignIndex, 0)->GetId(), on ? 1.0f : 0.0f);
}

uint32_t BaseController::GetParamIdSelectedForMidiCCAssignment()
{
    if (!HasReservedInternalParam(kSelectedIndex, 0))
        return kInvalidParamId;
    const ParamValue& value = GetReservedInternalParam(kSelectedIndex, 0)->GetValue();
    return SelectionFromFloat(value.GetFloat());
}

void BaseController::SetParamIdSelectedForMidiCCAssignment(uint32_t paramId)
{
    // The id travels as a float, which holds whole numbers exactly up to 16777216; a larger id may
    // come back as a neighbour.
    const float stored = paramId == kInvalidParamId ? kNoSelection : static_cast<float>(paramId);
    SetParamValue(kSourceProgrammatic, GetReservedInternalParam(kSelectedIndex, 0)->GetId(), stored);
    // Comes after the store, so that whoever is told of the selection can already read it from the
    // parameter.
    NotifyParamSelected(paramId);
}

uint32_t BaseController::GetMidiAssignParamId() { return GetReservedInternalParam(kMidiAssignIndex, 0)->GetId(); }

uint32_t BaseController::GetMidiAssignmentChangedParamId()
{
    return GetReservedInternalParam(kAssignmentChangedIndex, 0)->GetId();
}

std::string BaseController::GetParamName(uint32_t paramId) { return GetParamDescriptor(paramId).mName; }

void BaseController::DeleteConfig(const std::string& name)
{
    // Clears the selection before the configuration goes: with nothing selected, LearnController
    // returns at once and cannot write an assignment for the old choice.
    SetParamIdSelectedForMidiCCAssignment(kInvalidParamId);
    MidiConfigManager::DeleteConfig(name);
}

// Adds the modified mark to the base class's change. Calling the base method directly would alter
// the configuration without marking it.
void BaseController::SetAssignmentRelative(bool relative, int32_t controller, int32_t channel, bool controllerFlag)
{
    MarkCurrentConfigModified(controllerFlag);
    MidiConfigManager::SetAssignmentRelative(relative, controller, channel, controllerFlag);
}

void BaseController::SetAssignmentRange(int32_t controller, int32_t channel, bool controllerFlag, float min,
                                        float max)
{
    MarkCurrentConfigModified(controllerFlag);
    MidiConfigManager::SetAssignmentRange(controller, channel, controllerFlag, min, max);
}

// A controller of -1 removes the assignment of paramId; otherwise the controller on that channel
// is assigned to it. When the base class refuses, false is returned and neither the editor nor the
// host hears of a change.
bool BaseController::SetMIDICCAssigned(uint32_t paramId, int32_t controller, int32_t channel, bool controllerFlag,
                                       bool notifyHost)
{
    MarkCurrentConfigModified(controllerFlag);
    if (!MidiConfigManager::SetMIDICCAssigned(paramId, controller, channel, controllerFlag, notifyHost))
        return false;
    JuceKelvoraLib::SMidiAssignmentData record;
    record.mControllerFlag = controllerFlag ? 1 : 0;
    // A removal is described by the parameter alone; the controller and channel of the record keep
    // their defaults.
    if (controller == -1)
        record.mParamId = paramId;
    else
    {
        record.mController = controller;
        record.mChannel = channel;
        // The entry is read back after the change, so the record carries the range and mode that
        // were really stored rather than the arguments.
        const JuceKelvoraLib::MidiCCAssignment* entry = GetCurrentConfig(controllerFlag).FindCC(
            JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(controller, channel));
        if (entry != nullptr)
        {
            record.mParamId = entry->mParamId;
            // Limits are stored in MIDI steps and published as 0 to 1: 127 becomes 1.0 and 64
            // about 0.504.
            record.mMin = static_cast<float>(entry->mMin) / 127.0f;
            record.mMax = static_cast<float>(entry->mMax) / 127.0f;
            record.mRelative = entry->mRelative == 1 ? 1 : 0;
        }
    }
    // The record travels as raw bytes, so it must remain a plain structure without members that
    // own memory.
    SetParamValue(kSourceProgrammatic, GetMidiAssignmentChangedParamId(), ParamValue(&record, sizeof(record)));
    // The host is told last, since it may answer by asking getMidiControllerAssignment again,
    // which reads the new assignments.
    if (notifyHost)
        if (Steinberg::Vst::IComponentHandler* handler = getComponentHandler())
            handler->restartComponent(kMidiCCAssignmentChanged);
    return true;
}

// Keeps one controller per parameter and one parameter per controller. If parameter 12 is selected
// and held by controller 20 while controller 21 drives parameter 30, moving controller 21 frees
// 30, frees 12 from controller 20 and then assigns 12 to controller 21.
void BaseController::LearnController(int32_t controller, int32_t channel)
{
    const uint32_t selected = GetParamIdSelectedForMidiCCAssignment();
    if (selected == kInvalidParamId || !IsMidiAssignOn() || !CanLearnController(controller, channel))
        return;
    int32_t heldController = -1;
    int32_t heldChannel = -1;
    // The pair is already in place: without this return, each further value of the moving control
    // would announce the same assignment and restart the host's query.
    if (mCurrentConfig.FindControllerForParam(selected, heldController, heldChannel) && heldController == controller &&
        heldChannel == channel)
        return;
    if (const JuceKelvoraLib::MidiCCAssignment* entry =
            mCurrentConfig.FindCC(JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(controller, channel)))
        if (entry->mParamId != selected)
            SetMIDICCAssigned(entry->mParamId, -1, -1, false, false);
    if (heldController != -1)
        SetMIDICCAssigned(selected, -1, -1, false, false);
    // Only this last step notifies the host; the removals above pass false, so one learned
    // movement causes one restart request.
    SetMIDICCAssigned(selected, controller, channel, false, true);
}

void BaseController::SetGlobalTakeoverModeFromParam(const ParamValue& value)
{
    if (!value.IsFloat())
        return;
    constexpr uint32_t kMidiTakeOverModeEntry = 20;
    const int32_t id = mMandatoryParamIds[0][kMidiTakeOverModeEntry];
    if (id == -1)
        return;
    const int32_t count =
        static_cast<int32_t>(GetParamDescriptor(static_cast<uint32_t>(id)).GetItemTexts().size());
    if (count < 1)
        return;
    // Picks the list item for a value of 0 to 1: with 5 items, 0.5 gives item 2, and 1.0 gives 5,
    // which the next line brings back to 4.
    int32_t index = static_cast<int32_t>(value.GetFloat() * static_cast<float>(count));
    index = index < 0 ? 0 : (index > count - 1 ? count - 1 : index);
    // The item number is used directly as the mode, so the list must keep the order of the
    // takeover modes; items after e_scale change nothing.
    if (index <= JuceKelvoraLib::e_scale)
        SetGlobalTakeoverMode(index);
}

// Handles a click on a parameter for both macro mapping and MIDI learn. The mapping part does not
// end the method, so one click can map a parameter and then also select it for learning.
void BaseController::SetLastSelectedParameterId(uint32_t paramId, bool unselect, bool flag,
                                                JuceKelvoraLib::DeclarativeUI::IViewControlled* /*view*/)
{
    if (!HasReservedInternalParam(kMidiAssignIndex, 0))
        return;
    // A click on the learn switch itself while learning is on drops the selection instead of
    // selecting the switch.
    if (paramId == GetMidiAssignParamId() && IsMidiAssignOn())
    {
        ClearSelectedParamIdForMidiAssignment();
        return;
    }
    if (mMappingManager.IsMappingInProgress())
    {
        const int32_t mapModeId = mMandatoryParamIds[0][kMapAssignModeOnEntry];
        // The button that controls mapping mode must not become a mapping target itself.
        if (mapModeId != -1 && paramId == static_cast<uint32_t>(mapModeId))
            return;
        const ParamDescriptor& descriptor = GetParamDescriptor(paramId);
        // Mapping accepts host-visible, automatable parameters with at most one mapping slot.
        if (IsVstParamId(paramId) && (descriptor.mVstFlags & kVstCanAutomate) != 0 && descriptor.mNbMapping <= 1)
        {
            // Without a single-mapping target selected (or with one a macro drives), the click
            // goes to the current macro; otherwise the selected target is mapped onto it.
            if (mMappingManager.WillAssignToMacro())
                mMappingManager.AssignParamToMacro(paramId);
            else
            {
                mMappingManager.MapSelectedMappable(paramId);
                mMappingManager.SetMappingModeParam(false);
            }
        }
    }
    const ParamDescriptor& descriptor = GetParamDescriptor(paramId);
    if ((descriptor.mFlags & kMidiAssignable) == 0)
        return;
    if (IsInternalParamId(paramId))
    {
        CLog::Instance()->Log(
            "midi", CLog::kError,
            "SetLastSelectedParameterId::Framework does not allow to perform MIDI assignement on a internal parameter ",
            descriptor.mName);
        return;
    }
    // With flag set, the click also switches learning on for a selection and off for an unselect.
    // In the second case the next test returns, so an assignment is removed only by an unselect
    // without flag while learning is on.
    if (flag)
    {
        if (!unselect && !IsMidiAssignOn())
            SetMidiAssignOn(true);
        else if (unselect && IsMidiAssignOn())
            SetMidiAssignOn(false);
    }
    if (!IsMidiAssignOn())
        return;
    if (unselect)
        SetMIDICCAssigned(paramId, -1, -1, false, true);
    else
        SetParamIdSelectedForMidiCCAssignment(paramId);
}

// Does nothing when the selection parameter does not exist, where
// SetParamIdSelectedForMidiCCAssignment would need it.
void BaseController::ClearSelectedParamIdForMidiAssignment()
{
    if (HasReservedInternalParam(kSelectedIndex, 0))
        SetParamIdSelectedForMidiCCAssignment(kInvalidParamId);
}

// Reads the selection like GetParamIdSelectedForMidiCCAssignment, but looks at the type of the
// value first, since it may hold raw data instead of a float.
uint32_t BaseController::MIDICCAssignmentParamChanged()
{
    if (!HasReservedInternalParam(kSelectedIndex, 0))
        return kInvalidParamId;
    const ParamValue& value = GetReservedInternalParam(kSelectedIndex, 0)->GetValue();
    if (value.IsFloat())
        return SelectionFromFloat(value.GetFloat());
    if (value.GetSize() == 4)
        return static_cast<uint32_t>(value.GetFloat()); // logs the data read, gives 0
    CLog::Instance()->Log("midi", CLog::kDebug,
                          "MIDICCAssignmentParamChanged - current id selected has a size which is different of 4");
    return kInvalidParamId;
}

bool BaseController::IsUserAssignableParam(uint32_t paramId)
{
    if (IsInternalParamId(paramId))
        return false;
    // Each slot owns a block of 60000 ids: 1200 is in slot 0, 61200 in slot 1, and 180000 would be
    // slot 3 and is refused.
    const uint32_t slot = paramId / 60000;
    if (slot > 2)
        return false;
    // The parts' parameters may not exist yet: dropping them would lose them at the next save.
    if (slot != 0)
        return true;
    // The main slot is checked strictly: the parameter must exist and carry the assignable flag.
    return LookUpParam(paramId) != nullptr && (GetParamDescriptor(paramId).mFlags & kMidiAssignable) != 0;
}
} // namespace WrapperLib
