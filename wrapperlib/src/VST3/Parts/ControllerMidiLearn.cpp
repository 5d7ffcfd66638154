// MIDI learn of one controller: the learn switch and the selected parameter (reserved internal
// parameters, so that the editor follows them as it follows any parameter), the announcement
// of a changed assignment to the editor and the host, the learning of an incoming controller,
// the host's MIDI controllers as they arrive through the helper parameters (bank select,
// RPN/NRPN sequences and every other controller, applied with range, relative, legacy and
// takeover rules) and the host's question which parameter stands for a controller.

#include "wrapperlib/src/VST3/Parts/ControllerMidiLearn.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/MidiControllerSpace.h"
#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "enginelib/src/Params/VstParam.h"
#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
// These index the reserved internal parameters. The learn switch's index also serves
// mControllerInternalParamIds, where GetMidiControllerAssignment reads the switch by its id.
constexpr int32_t kMidiAssignIndex = 2;
constexpr int32_t kSelectedIndex = 3;
constexpr int32_t kAssignmentChangedIndex = 4;
constexpr uint32_t kMapAssignModeOnEntry = 13;
// "No selection" as the selection parameter holds it: 0xFFFFFFFF read as a float.
constexpr float kNoSelection = 4294967296.0f;
// The VST 3 restart flag that asks the host to query the controller assignments again.
constexpr int32_t kMidiCCAssignmentChanged = 32;

// NaN, values below 0 and from 2^32 up are "none": converting them to an id is undefined.
uint32_t SelectionFromFloat(float value)
{
    // The negated comparison is what catches NaN, for which value >= 0.0f is false; testing value
    // < 0.0f would let it through to the cast. A stored 1234.0 gives id 1234, while -1.0 and
    // 4294967296.0 both give kInvalidParamId.
    if (!(value >= 0.0f) || value >= kNoSelection)
        return kInvalidParamId;
    return static_cast<uint32_t>(value);
}
} // namespace

// Helper parameter ids are worked out below as channel * kControllersPerChannel + controller, so a
// configuration of other dimensions would not line up with them.
bool ControllerMidiLearn::CheckAssignmentConfig(unsigned channelCount, unsigned controllersPerChannel)
{
    return channelCount == kMidiChannels && controllersPerChannel == kControllersPerChannel;
}

// Reads as off while the switch parameter does not exist, so it may be asked before the parameters
// are there.
bool ControllerMidiLearn::IsMidiAssignOn()
{
    if (!mHooks.HasReservedInternalParam(kMidiAssignIndex, 0))
        return false;
    return mHooks.GetReservedInternalParam(kMidiAssignIndex, 0)->GetValue().GetFloat() > 0.0f;
}

// The switch parameter must exist: unlike IsMidiAssignOn, this does not ask for it first.
void ControllerMidiLearn::SetMidiAssignOn(bool on)
{
    mHooks.SetParamValue(kSourceProgrammatic, mHooks.GetReservedInternalParam(kMidiAssignIndex, 0)->GetId(), on ? 1.0f : 0.0f);
}

uint32_t ControllerMidiLearn::GetParamIdSelectedForMidiCCAssignment()
{
    if (!mHooks.HasReservedInternalParam(kSelectedIndex, 0))
        return kInvalidParamId;
    const ParamValue& value = mHooks.GetReservedInternalParam(kSelectedIndex, 0)->GetValue();
    return SelectionFromFloat(value.GetFloat());
}

void ControllerMidiLearn::SetParamIdSelectedForMidiCCAssignment(uint32_t paramId)
{
    // The id travels as a float, which holds whole numbers exactly only up to 2^24 (16777216);
    // larger ids would come back rounded. The value is stored before NotifyParamSelected, so
    // whoever is notified and asks for the selection gets the new one.
    const float stored = paramId == kInvalidParamId ? kNoSelection : static_cast<float>(paramId);
    mHooks.SetParamValue(kSourceProgrammatic, mHooks.GetReservedInternalParam(kSelectedIndex, 0)->GetId(), stored);
    NotifyParamSelected(paramId);
}

uint32_t ControllerMidiLearn::GetMidiAssignParamId() { return mHooks.GetReservedInternalParam(kMidiAssignIndex, 0)->GetId(); }

uint32_t ControllerMidiLearn::GetMidiAssignmentChangedParamId()
{
    return mHooks.GetReservedInternalParam(kAssignmentChangedIndex, 0)->GetId();
}

std::string ControllerMidiLearn::GetParamName(uint32_t paramId) { return mHooks.GetParamDescriptor(paramId).mName; }

// The selection goes first, so that a controller arriving after the deletion is not learned for a
// parameter picked before it.
void ControllerMidiLearn::DeleteConfig(const std::string& name)
{
    SetParamIdSelectedForMidiCCAssignment(kInvalidParamId);
    MidiConfigManager::DeleteConfig(name);
}

void ControllerMidiLearn::SetAssignmentRelative(bool relative, int32_t controller, int32_t channel, bool controllerFlag)
{
    // Compared before the base class writes the new value; afterwards there would be no difference
    // left to see. Setting the value it already has therefore does not mark the configuration
    // modified.
    if (ChangesRelative(controller, channel, relative))
        MarkCurrentConfigModified(controllerFlag);
    MidiConfigManager::SetAssignmentRelative(relative, controller, channel, controllerFlag);
}

void ControllerMidiLearn::SetAssignmentRange(int32_t controller, int32_t channel, bool controllerFlag, float min,
                                        float max)
{
    if (ChangesRange(controller, channel, min, max))
        MarkCurrentConfigModified(controllerFlag);
    MidiConfigManager::SetAssignmentRange(controller, channel, controllerFlag, min, max);
}

// Assigns a controller to paramId, or with controller -1 removes the one it holds. The base class
// changes the configuration; this adds the modified mark, the record that announces the change
// through the assignment-changed parameter, and the host's restart. A caller with several changes
// in a row passes notifyHost only with the last, as LearnController does.
bool ControllerMidiLearn::SetMIDICCAssigned(uint32_t paramId, int32_t controller, int32_t channel, bool controllerFlag,
                                       bool notifyHost)
{
    // A refused assignment (a pending row, nothing to remove) leaves the configuration as it was.
    if (!MidiConfigManager::SetMIDICCAssigned(paramId, controller, channel, controllerFlag, notifyHost))
        return false;
    MarkCurrentConfigModified(controllerFlag);
    JuceKelvoraLib::SMidiAssignmentData record;
    record.mControllerFlag = controllerFlag ? 1 : 0;
    // A removal is announced by parameter, with controller and channel left at the record's
    // defaults. An assignment is announced by controller, and the rest is read back from the
    // configuration, so the record carries the range and mode really stored.
    if (controller == -1)
        record.mParamId = paramId;
    else
    {
        record.mController = controller;
        record.mChannel = channel;
        const JuceKelvoraLib::MidiCCAssignment* entry = GetCurrentConfig(controllerFlag).FindCC(
            JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(controller, channel));
        if (entry != nullptr)
        {
            record.mParamId = entry->mParamId;
            // The configuration keeps the range in MIDI steps, the record as fractions: a stored
            // 32 to 96 is announced as about 0.252 to 0.756.
            record.mMin = static_cast<float>(entry->mMin) / 127.0f;
            record.mMax = static_cast<float>(entry->mMax) / 127.0f;
            record.mRelative = entry->mRelative == 1 ? 1 : 0;
        }
    }
    mHooks.SetParamValue(kSourceProgrammatic, GetMidiAssignmentChangedParamId(), ParamValue(&record, sizeof(record)));
    // Comes last: the host may ask GetMidiControllerAssignment again from within this call, and
    // the configuration has to be complete by then.
    if (notifyHost)
        mHooks.RestartHost(kMidiCCAssignmentChanged);
    return true;
}

// Binds an arriving controller to the selected parameter and keeps both sides single: the
// controller's former parameter and the selected parameter's former controller are released first.
// If CC 7 drives A and the selected B holds CC 10, then A loses CC 7, B loses CC 10 and B gets CC
// 7; only this last step restarts the host.
void ControllerMidiLearn::LearnController(int32_t controller, int32_t channel)
{
    const uint32_t selected = GetParamIdSelectedForMidiCCAssignment();
    if (selected == kInvalidParamId || !IsMidiAssignOn() || !mHooks.CanLearnController(controller, channel))
        return;
    int32_t heldController = -1;
    int32_t heldChannel = -1;
    // A turning knob sends the same controller many times. Without this return each message after
    // the first would mark the configuration modified and restart the host again.
    if (mCurrentConfig.FindControllerForParam(selected, heldController, heldChannel) && heldController == controller &&
        heldChannel == channel)
        return;
    // The entry belongs to the configuration that the removal changes. Its parameter id is passed
    // by value and the pointer is not used after the call; keep it so.
    if (const JuceKelvoraLib::MidiCCAssignment* entry =
            mCurrentConfig.FindCC(JuceKelvoraLib::MidiAssignmentConfig::GetCCKey(controller, channel)))
        if (entry->mParamId != selected)
            SetMIDICCAssigned(entry->mParamId, -1, -1, false, false);
    if (heldController != -1)
        SetMIDICCAssigned(selected, -1, -1, false, false);
    SetMIDICCAssigned(selected, controller, channel, false, true);
}

void ControllerMidiLearn::SetGlobalTakeoverModeFromParam(const ParamValue& value)
{
    if (!value.IsFloat())
        return;
    constexpr uint32_t kMidiTakeOverModeEntry = 20;
    const int32_t id = mMandatoryParamIds[0][kMidiTakeOverModeEntry];
    if (id == -1)
        return;
    const int32_t count =
        static_cast<int32_t>(mHooks.GetParamDescriptor(static_cast<uint32_t>(id)).GetItemTexts().size());
    if (count < 1)
        return;
    // The normalised value picks a list item by truncation: with 4 items, 0.5 gives 2 and 1.0
    // gives 4, which the next line brings back to 3.
    int32_t index = static_cast<int32_t>(value.GetFloat() * static_cast<float>(count));
    index = index < 0 ? 0 : (index > count - 1 ? count - 1 : index);
    // An item past e_scale leaves the global mode as it was.
    if (index <= JuceKelvoraLib::e_scale)
        SetGlobalTakeoverMode(index);
}

// Takes the editor's click on a parameter through three stages: a click on the learn switch
// itself, macro mapping while that is in progress, then MIDI learn. Mapping does not end the call,
// so one click can map a parameter and also select it for learning when learn is on. For learning,
// unselect removes the parameter's controller, and flag lets the click turn the learn mode on or
// off as well.
void ControllerMidiLearn::SetLastSelectedParameterId(uint32_t paramId, bool unselect, bool flag,
                                                JuceKelvoraLib::DeclarativeUI::IViewControlled* /*view*/)
{
    if (!mHooks.HasReservedInternalParam(kMidiAssignIndex, 0))
        return;
    // A click on the learn switch while learn is on drops the selection, so that the switch never
    // becomes the parameter to be learned.
    if (paramId == GetMidiAssignParamId() && IsMidiAssignOn())
    {
        ClearSelectedParamIdForMidiAssignment();
        return;
    }
    if (mHooks.IsMappingInProgress())
    {
        // The parameter that switches mapping mode is left alone here, or the click on it would be
        // taken as a target to map.
        const int32_t mapModeId = mMandatoryParamIds[0][kMapAssignModeOnEntry];
        if (mapModeId != -1 && paramId == static_cast<uint32_t>(mapModeId))
            return;
        const ParamDescriptor& descriptor = mHooks.GetParamDescriptor(paramId);
        // Only host-visible, automatable parameters with at most one mapping take part; others go
        // on to the MIDI part unmapped.
        if (IsVstParamId(paramId) && (descriptor.mVstFlags & kVstCanAutomate) != 0 && descriptor.mNbMapping <= 1)
        {
            // Without a single-mapping target selected (or with one a macro drives), the click
            // goes to the current macro; otherwise the selected target is mapped onto it.
            if (mHooks.WillAssignToMacro())
                mHooks.AssignParamToMacro(paramId);
            else
            {
                // Mapping the selected target completes the action, so mapping mode is switched
                // off; assigning to a macro leaves it on for further clicks.
                mHooks.MapSelectedMappable(paramId);
                mHooks.SetMappingModeParam(false);
            }
        }
    }
    const ParamDescriptor& descriptor = mHooks.GetParamDescriptor(paramId);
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
    if (flag)
    {
        // The switch is written only when it has to change, which spares a parameter change on
        // each click.
        if (!unselect && !IsMidiAssignOn())
            SetMidiAssignOn(true);
        else if (unselect && IsMidiAssignOn())
            SetMidiAssignOn(false);
    }
    if (!IsMidiAssignOn())
        return;
    // A removal takes effect at once and restarts the host. A selection only waits: the assignment
    // is made when LearnController sees the next controller.
    if (unselect)
        SetMIDICCAssigned(paramId, -1, -1, false, true);
    else
        SetParamIdSelectedForMidiCCAssignment(paramId);
}

void ControllerMidiLearn::ClearSelectedParamIdForMidiAssignment()
{
    if (mHooks.HasReservedInternalParam(kSelectedIndex, 0))
        SetParamIdSelectedForMidiCCAssignment(kInvalidParamId);
}

// Where GetParamIdSelectedForMidiCCAssignment takes the value to be a float, this looks at its
// type first. Data of a size other than 4 is logged and counts as no selection.
uint32_t ControllerMidiLearn::MIDICCAssignmentParamChanged()
{
    if (!mHooks.HasReservedInternalParam(kSelectedIndex, 0))
        return kInvalidParamId;
    const ParamValue& value = mHooks.GetReservedInternalParam(kSelectedIndex, 0)->GetValue();
    if (value.IsFloat())
        return SelectionFromFloat(value.GetFloat());
    if (value.GetSize() == 4)
        return static_cast<uint32_t>(value.GetFloat()); // logs the data read, gives 0
    CLog::Instance()->Log("midi", CLog::kDebug,
                          "MIDICCAssignmentParamChanged - current id selected has a size which is different of 4");
    return kInvalidParamId;
}

bool ControllerMidiLearn::IsUserAssignableParam(uint32_t paramId)
{
    if (IsInternalParamId(paramId))
        return false;
    // Each slot spans 60000 ids: 59999 belongs to slot 0, 60000 to slot 1, and 180000 would be
    // slot 3, which is refused.
    const uint32_t slot = paramId / 60000;
    if (slot > 2)
        return false;
    // The parts' parameters may not exist yet: dropping them would lose them at the next save.
    if (slot != 0)
        return true;
    // The lookup comes first, so the descriptor is asked only for a parameter that exists.
    return mHooks.LookUpParam(paramId) != nullptr && (mHooks.GetParamDescriptor(paramId).mFlags & kMidiAssignable) != 0;
}

namespace
{
constexpr uint32_t kProgramChangeEntry = 3;
constexpr uint32_t kBrowsePresetEntry = 5;
constexpr uint32_t kBrowseFilterEntry = 7;
constexpr float kRelativeCentre = 0.503937f; // 64/127

// Rounds to the nearest step, halves upward for positive values: 0.5 is 63.5 steps and gives 64,
// 1.0 gives 127.
int32_t RoundToMidi(double value) { return static_cast<int32_t>(std::lround(value * 127.0)); }
} // namespace

// Returns false when the change is not a program change for this instance, and result is then
// untouched. Once it returns true the change is dealt with, even if no preset was loaded, and
// result holds kResultOk.
bool ControllerMidiLearn::HandleProgramChange(uint32_t id, double value, int32_t channelItem, Steinberg::tresult& result)
{
    const int32_t first = mMidiAndBrowseParamIds[0][kProgramChangeEntry];
    if (first == -1 || (mHooks.GetParamDescriptor(id).mVstFlags & kVstProgramChange) == 0)
        return false;
    // The program change parameters follow one another by channel from the first one, so the
    // distance is the zero-based channel.
    const int32_t channel = static_cast<int32_t>(id) - first;
    CLog::Instance()->Log("midi", CLog::kNotice, "Program Change message catch to select a preset chan ", channel,
                          " val ", value);
    // Item 0 listens to all channels and item n to channel n - 1: with item 3 only channel 2
    // passes.
    if (channelItem != 0 && channelItem - 1 != channel)
        return false;
    result = Steinberg::kResultOk;
    // The parameter keeps the last program: a host reads every value back after a load, and
    // gives it back to the controller; read as 0 it came back as program 0 and undid the change.
    if (auto* parameter = mHooks.LookUpVstParam(id))
        parameter->setNormalized(value);
    if (mPresetManager == nullptr)
        return true;
    JuceKelvoraLib::IPlaylistController* playlist = mPresetManager->GetPresetBrowserController().GetPlaylistController();
    const int32_t program = RoundToMidi(value);
    // Tested before the statistic and the selection, so an echo neither counts as a program change
    // nor loads anything.
    if (IsEchoOfLoadedProgram(playlist, program))
        return true;
    mPresetManager->IncrementStatistic("Preset", "CC Program Change");
    if (playlist != nullptr && playlist->GetRowCount() > 0)
    {
        playlist->SelectPresetInCurrentBank(program);
        // Remembered only when a program was really sent to the playlist; IsEchoOfLoadedProgram
        // compares the next one with it.
        mLoadedProgram = program;
    }
    return true;
}

bool ControllerMidiLearn::IsEchoOfLoadedProgram(const JuceKelvoraLib::IPlaylistController* playlist,
                                                int32_t program) const
{
    // The same program again loads its preset: a user resends it to get back to the stored
    // sound. While that sound is still the program's, unchanged, it is the host's echo of the
    // values it re-read after the load, and loading again would ask for another re-read.
    if (playlist == nullptr || program != mLoadedProgram)
        return false;
    // The program number alone is not enough. If the user edited the sound, or another preset was
    // loaded by some other road, the same number has to load again; the modified flag shows the
    // first case and the differing name the second.
    const JuceKelvoraLib::IPresetManager::SPresetState& edited = mPresetManager->GetEditedPreset();
    return !edited.mModified && edited.mPreset.mId.mName == playlist->GetCurrentPreset().mName;
}

// Finds the controller that the current configuration gives to this parameter and sets that
// controller's helper parameter to -1. Without an assignment, or without helper parameters,
// nothing happens.
void ControllerMidiLearn::ReleaseLearnedHelper(uint32_t id)
{
    int32_t controller = -1;
    int32_t channel = -1;
    if (!GetCurrentConfig(false).FindControllerForParam(id, controller, channel))
        return;
    const uint32_t first = mDescProxy.GetFirstMIDICCHelperVstIndex(0);
    if (first == kInvalidParamId)
        return;
    CLog::Instance()->Log("midi", CLog::kInfo, "setParamNormalized", "[", __LINE__, "] Unassigned param id ", id,
                          " cc ", controller, " chan ", channel);
    // The helper's id follows the layout that DecodeMidiHelperChange takes apart: channel 2 and
    // controller 7 give first + 2 * kControllersPerChannel + 7. The -1 lies outside the normalised
    // range of 0 to 1, so it cannot be mistaken for a controller position.
    mHooks.SetParamValue(kSourceHost, first + static_cast<uint32_t>(channel) * kControllersPerChannel +
                                   static_cast<uint32_t>(controller),
                  -1.0f);
}

// Turns a change of a helper parameter back into a controller and channel and decides who gets it:
// bank select goes to the playlist, a completed RPN or NRPN to its own parameter, and the rest to
// RunControllerPath. The id has to come from the main slot's helper block, as the subtraction
// below is unsigned.
Steinberg::tresult ControllerMidiLearn::DecodeMidiHelperChange(uint32_t id, double value, int32_t channelItem)
{
    CLog& log = *CLog::Instance();
    const uint32_t first = mDescProxy.GetFirstMIDICCHelperVstIndex(0);
    const uint32_t d = id - first;
    const int32_t controller = static_cast<int32_t>(d % kControllersPerChannel);
    const int32_t channel = static_cast<int32_t>(d / kControllersPerChannel);
    // Stored before anything is decided, so the helper holds the last value also for controllers
    // that are swallowed below.
    if (auto* helper = mHooks.LookUpVstParam(id))
        helper->setNormalized(value);
    log.Log("midi", CLog::kInfo, "setParamNormalized", "[", __LINE__, "] MidiAssignment Parameter: midi cc ",
            controller, " chan ", channel, " val ", value);

    switch (controller)
    {
    // Bank select ends here on each path and never reaches LearnController, so controller 0 cannot
    // be learned.
    case 0:
    {
        log.Log("midi", CLog::kNotice, "Midi message catch to select a bank ", controller, " chan ", channel, " val ",
                value);
        if (channelItem != 0 && channelItem - 1 != channel)
            return Steinberg::kResultOk;
        if (mPresetManager == nullptr)
            return Steinberg::kResultOk;
        mPresetManager->IncrementStatistic("Preset", "CC MSB");
        JuceKelvoraLib::IPlaylistController* playlist =
            mPresetManager->GetPresetBrowserController().GetPlaylistController();
        const int32_t bank = RoundToMidi(value);
        // The rounded value is a zero-based bank index; one past the last bank leaves the current
        // bank in place.
        if (playlist != nullptr && bank >= 0 && bank < playlist->GetBankCount())
        {
            playlist->SetCurrentBank(bank);
            // Each program of the new bank is another preset.
            mLoadedProgram = -1;
        }
        return Steinberg::kResultOk;
    }
    // The low byte of bank select is accepted without effect, which also keeps it from being
    // learned.
    case 32:
        return Steinberg::kResultOk;
    // These only feed the sequence decoder and then run on as ordinary controllers, so they can
    // still be learned and assigned.
    case MidiRPN::kNrpnMsb:
    case MidiRPN::kNrpnLsb:
    case MidiRPN::kRpnMsb:
    case MidiRPN::kRpnLsb:
    case MidiRPN::kDataEntryLsb:
        mMidiRpn.ProcessController(static_cast<uint32_t>(controller), static_cast<uint32_t>(RoundToMidi(value)), channel);
        break;
    case MidiRPN::kDataEntryMsb:
    {
        // The high byte of data entry is what triggers a message. Until the decoder has a complete
        // one, the controller takes the ordinary path. A low byte sent after it cannot change the
        // value already applied here.
        if (!mMidiRpn.ProcessController(static_cast<uint32_t>(controller), static_cast<uint32_t>(RoundToMidi(value)),
                                        channel))
            break;
        RpnMessage message;
        mMidiRpn.GetMessage(message);
        uint32_t target = kInvalidParamId;
        const bool found = message.mIsNrpn ? GetParamForNRPN(message.mParamNumber, channel, target, true)
                                           : GetParamForRPN(message.mParamNumber, channel, target, true);
        // A complete message without a parameter behind it is refused here and does not go on to
        // be learned as a plain controller.
        if (!found)
            return Steinberg::kResultFalse;
        // The message value joins both bytes as MSB * 128 + LSB: 64 and 0 make 8192, out of at
        // most 16383.
        float normalised = 0.0f;
        // The instance's own mapping of the target, which a layout may have changed.
        MidiRelativeControl::DecodeDelta(message.mValue, mHooks.GetParamDescriptor(target),
                                         mDescProxy.GetParamMapping(target), normalised,
                                         MidiRelativeControl::kRange14Bit);
        log.Log("midi", CLog::kNotice, "<== MSB : ", message.mValue / 128, " LSB : ", message.mValue % 128,
                " / Param : ", message.mParamNumber, " / ValueNorm : ", normalised,
                " / Data Received : ", message.mValue);
        mMidiRpn.Reset();
        mMidiRpn.ResetValue();
        mHooks.SetParamValue(kSourceMidi, target, normalised);
        return Steinberg::kResultOk;
    }
    default:
        break;
    }
    return RunControllerPath(id, controller, channel, value);
}

// Applies an ordinary controller to its assigned parameter. The value is first scaled into the
// assignment's range; then a relative assignment adds a step to the current value, legacy relative
// mode uses what takeover makes of it, and the other modes let takeover accept or refuse the move.
Steinberg::tresult ControllerMidiLearn::RunControllerPath(uint32_t helperId, int32_t controller, int32_t channel,
                                                     double value)
{
    // Learning precedes the lookup, so the message that creates an assignment already moves its
    // parameter.
    LearnController(controller, channel);
    int32_t target = -1;
    float low = 0.0f;
    float high = 1.0f;
    bool relative = false;
    int32_t mode = JuceKelvoraLib::e_none;
    GetAssignmentForCC(controller, channel, target, low, high, relative, mode, true);
    if (target == -1)
    {
        CLog::Instance()->Log("midi", CLog::kInfo, " Param midi ", helperId, " not assigned");
        return Steinberg::kResultOk;
    }
    const uint32_t targetId = static_cast<uint32_t>(target);
    mHooks.ReleaseTooltipForHardwareControl();
    const int32_t browsePreset = mMidiAndBrowseParamIds[0][kBrowsePresetEntry];
    const int32_t browseFilter = mMidiAndBrowseParamIds[0][kBrowseFilterEntry];
    // An encoder's next step must be a change again.
    if (target == browsePreset || target == browseFilter)
        if (auto* helper = mHooks.LookUpVstParam(helperId))
            helper->setNormalized(0.5);

    const float v = static_cast<float>(value);
    // A range of 0.25 to 0.75 turns 0.5 into 0.5 and 1.0 into 0.75. The range may be reversed:
    // from 1 down to 0, an input of 0.25 gives 0.75.
    const float scaled = low + v * (high - low);
    float sent = scaled;
    // The result of the takeover call is not consulted in this mode. If the assignment is relative
    // too, the branch below replaces the value.
    if (mode == JuceKelvoraLib::e_legacy_relative)
        ApplyTakeover(0, controller, channel, JuceKelvoraLib::e_legacy_relative, sent, scaled);
    ParamInterface* parameter = mHooks.LookUpParam(targetId);
    if (relative)
    {
        if (parameter == nullptr || !parameter->GetValue().IsFloat())
            return Steinberg::kResultFalse;
        // Step 64 stands still and the distance from it is the movement. Over the full range, step
        // 65 adds 1/127, about 0.0079, and step 63 takes as much away; a narrower range makes the
        // steps smaller and a reversed one turns their direction.
        const float moved = parameter->GetValue().GetFloat() + (v - kRelativeCentre) * (high - low);
        // Ordering the limits with min and max keeps the clamp right for a reversed range, where
        // low is the larger.
        sent = std::min(std::max(moved, std::min(low, high)), std::max(low, high));
    }
    else if (mode != JuceKelvoraLib::e_legacy_relative)
    {
        if (parameter == nullptr || !parameter->GetValue().IsFloat())
            return Steinberg::kResultFalse;
        // Takeover starts from the parameter's present value and weighs it against the scaled
        // position of the control.
        sent = parameter->GetValue().GetFloat();
        const bool accept = ApplyTakeover(0, controller, channel, mode, sent, scaled);
        // Where the physical control stands, shown but not stored.
        mHooks.SetParamValue(kSourceShowOnly, targetId, scaled);
        // A refused move is no error: the position was shown, the parameter keeps its value and
        // the host gets kResultOk.
        if (!accept)
            return Steinberg::kResultOk;
    }
    mHooks.SetParamValue(kSourceMidi, targetId, sent);
    mHooks.ShowLearnedChangeOnHardware(targetId, sent);
    return Steinberg::kResultOk;
}

namespace
{
// These entries index mMandatoryParamIds[0], whose elements are parameter ids or -1 for none. The
// last constant, kMidiChannelIndex, belongs to mControllerInternalParamIds instead.
constexpr uint32_t kSlot1MidiChannelEntry = 31;
constexpr uint32_t kSlot2MidiChannelEntry = 36;
constexpr uint32_t kMpeEnabledEntry = 39;
constexpr uint32_t kMpeGlobalChannelEntry = 40;
constexpr uint32_t kMpeNoteChannelsEntry = 41;
constexpr uint32_t kMpeSlideCCEntry = 42;
constexpr int32_t kMidiChannelIndex = 5;

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }
} // namespace

// Answers -1 when there is no parameter or no readable float. That lies below the normalised
// range, so threshold tests such as > 0.5f take a missing parameter as off.
float ControllerMidiLearn::ReadParamFloat(int32_t paramId)
{
    if (paramId == -1)
        return -1.0f;
    ParamInterface* parameter = mHooks.LookUpParam(static_cast<uint32_t>(paramId));
    if (parameter == nullptr)
        return -1.0f;
    const ParamValue& value = parameter->GetValue();
    if (value.IsFloat())
        return value.GetFloat();
    const void* data = nullptr;
    uint64_t size = 0;
    value.GetDataPointer(data, size);
    // Four bytes of data are taken as a stored float and copied with memcpy, which needs no
    // alignment of the source.
    if (size != sizeof(float) || data == nullptr)
        return -1.0f;
    float out = 0.0f;
    std::memcpy(&out, data, sizeof(float));
    return out;
}

namespace
{
// The selected item k = min(trunc(v * n), n - 1) of a list of n items; -1 without items.
int32_t SelectedItem(const InstrumentParamDescProxy& descriptors, int32_t paramId, float value)
{
    if (paramId == -1)
        return -1;
    const int32_t count = static_cast<int32_t>(
        descriptors.GetDescriptorFromParamId(static_cast<uint32_t>(paramId)).GetItemTexts().size());
    if (count < 1)
        return -1;
    // With 17 items, 0.5 gives 8.5 and so item 8, while 1.0 gives 17 and is brought back to 16.
    // The -1 of an unreadable value is clamped to item 0.
    const int32_t item = static_cast<int32_t>(std::trunc(value * static_cast<float>(count)));
    return Clamp(item, 0, count - 1);
}

// The slot-local id of the table's reserved parameter for the controller; false without one.
bool FindReservedParam(const InstrumentParamDesc* table, uint32_t controller, uint32_t& outId)
{
    if (table == nullptr)
        return false;
    const std::map<int32_t, uint32_t>& reserved = table->GetReservedParams();
    const auto found = reserved.find(static_cast<int32_t>(controller));
    if (found == reserved.end())
        return false;
    outId = found->second;
    return true;
}
} // namespace

int32_t ControllerMidiLearn::GetMidiChannelItem()
{
    const int32_t id = mControllerInternalParamIds[0][kMidiChannelIndex];
    const int32_t item = SelectedItem(mDescProxy, id, ReadParamFloat(id));
    // A missing or empty channel list counts as item 0, which listens to all channels.
    return item < 0 ? 0 : item;
}

// Answers in order of preference: the MPE parameter of the channel, the instrument's reserved
// parameter for the controller (or its twin for one part), and last the helper parameter through
// which DecodeMidiHelperChange receives the controller. A refusal, kResultFalse, leaves the
// controller without a parameter.
Steinberg::tresult ControllerMidiLearn::GetMidiControllerAssignment(Steinberg::int32 busIndex,
                                                                          Steinberg::int16 channelNumber,
                                                                          Steinberg::Vst::CtrlNumber controllerNumber,
                                                                          Steinberg::Vst::ParamID& id)
{
    try
    {
        // The host asks for every controller in a row: the line is formatted only when wanted.
        CLog& log = *CLog::Instance();
        if (log.IsEnabled("midi", CLog::kInfo))
            log.Log("midi", CLog::kInfo, "BaseController::getMidiControllerAssignment : Move a midi controller");
        // Limits are tested unsigned: a negative number fails them all.
        const uint32_t channel = static_cast<uint16_t>(channelNumber);
        const uint32_t controller = static_cast<uint16_t>(controllerNumber);
        const int32_t* mandatory = mMandatoryParamIds[0].data();
        const bool mpe = ReadParamFloat(mandatory[kMpeEnabledEntry]) > 0.5f;
        const int32_t k = GetMidiChannelItem();
        // With item 3 chosen only channel 2 gets an answer. MPE spreads one instrument over many
        // channels, so the choice is ignored while it is on.
        if (k >= 1 && !mpe && channel != static_cast<uint32_t>(k - 1))
            return Steinberg::kResultFalse;
        // The host asks for every channel and controller in a row: the main table is found
        // once, and its reserved controllers are read directly (the proxy's question logs each
        // controller without one).
        const InstrumentParamDesc* table = mDescProxy.GetCachedTable(0);
        if (table == nullptr && mDescProxy.HasInstrument(0))
            table = &mDescProxy.GetInstrumentParamDesc(0);

        // On any other bus the question goes straight to the helper parameters.
        if (busIndex == 0)
        {
            bool ordinary = false;
            if (mpe)
            {
                const int32_t globalId = mandatory[kMpeGlobalChannelEntry];
                // The global channel sits at one end of the sixteen: 0 or 15.
                const uint32_t global = globalId != -1 && ReadParamFloat(globalId) > 0.5f ? 15 : 0;
                const int32_t slideId = mandatory[kMpeSlideCCEntry];
                // The controller that plays the slide part, 74 when it cannot be chosen. A value
                // of 0.5 gives 60, and 1.0 gives 120, which is clamped to 119.
                const uint32_t slide = slideId == -1 ? 74
                                                     : static_cast<uint32_t>(Clamp(
                                                           static_cast<int32_t>(ReadParamFloat(slideId) * 120.0f), 0, 119));
                const int32_t notesId = mandatory[kMpeNoteChannelsEntry];
                // The number of note channels, from 1 to 15: 0.5 gives 7 + 1 = 8, and 1.0 gives
                // 15, clamped to 14, plus 1.
                const uint32_t notes =
                    notesId == -1 ? 15
                                  : static_cast<uint32_t>(
                                        Clamp(static_cast<int32_t>(ReadParamFloat(notesId) * 15.0f), 0, 14) + 1);
                // The note channels lie next to the global one. With 8 of them the zone is
                // channels 0 to 8 when global is 0, and 7 to 15 when global is 15; channels
                // outside it are refused.
                if (global == 0 ? channel > notes : channel < 15 - notes)
                    return Steinberg::kResultFalse;
                // Once another controller plays the slide, 74 loses its special meaning. It then
                // skips both the MPE and the reserved parameters and gets its helper parameter.
                ordinary = controller == 74 && slide != 74;
                if (!ordinary)
                {
                    // The lookup is keyed by -1 for the global channel and by 74 for the slide,
                    // whichever controller was chosen to play it. If slide is 60, a question about
                    // 60 is looked up as 74. A result of 0 means found; otherwise the reserved
                    // parameters are tried next.
                    const int32_t keyChannel = channel == global ? -1 : static_cast<int32_t>(channel);
                    const int32_t keyController = controller == slide ? 74 : static_cast<int32_t>(controller);
                    uint32_t found = 0;
                    if (mDescProxy.GetChannelControllerParam(0, keyChannel, keyController, found) == 0)
                    {
                        id = found;
                        return Steinberg::kResultTrue;
                    }
                }
            }
            uint32_t reserved = 0;
            if (!ordinary && FindReservedParam(table, controller, reserved))
            {
                const int32_t part1 = mandatory[kSlot1MidiChannelEntry];
                const int32_t part2 = mandatory[kSlot2MidiChannelEntry];
                // Without a channel choice for both parts there is nothing to tell them apart by,
                // so they share the reserved parameter.
                if (part1 == -1 || part2 == -1)
                {
                    id = reserved;
                    return Steinberg::kResultTrue;
                }
                const auto listens = [&](int32_t partId) {
                    // Item 0, or no list at all, listens to every channel; item n listens to
                    // channel n - 1.
                    const int32_t item = SelectedItem(mDescProxy, partId, ReadParamFloat(partId));
                    return item <= 0 || static_cast<uint32_t>(item - 1) == channel;
                };
                const bool first = listens(part1);
                const bool second = listens(part2);
                if (first && second)
                {
                    id = reserved;
                    return Steinberg::kResultTrue;
                }
                if (!first && !second)
                    return Steinberg::kResultFalse;
                // Exactly one part listens here, so the answer is that part's own copy of the
                // reserved parameter, found by prefixed name. With part 1 on item 1 and part 2 on
                // item 2, channel 0 leads to the OnlySlot1_ parameter and channel 1 to the
                // OnlySlot2_ one.
                const std::string twin =
                    std::string(first ? "OnlySlot1_" : "OnlySlot2_") + mHooks.GetParamDescriptor(reserved).mName;
                uint32_t twinId = 0;
                // A controller meant for one part only must not reach a parameter that does
                // not exist.
                if (!mDescProxy.FindSlotParamIdByName(0, twin, twinId))
                    return Steinberg::kResultFalse;
                id = twinId;
                return Steinberg::kResultTrue;
            }
        }

        // Both limits guard the sum below: a larger controller number would land in the next
        // channel's helpers.
        if (controller >= kControllersPerChannel || channel > 15)
            return Steinberg::kResultFalse;
        const uint32_t first = table == nullptr ? kInvalidParamId : table->GetFirstMIDICCHelperVstIndex();
        if (first == kInvalidParamId)
            return Steinberg::kResultFalse;
        // The same layout that DecodeMidiHelperChange takes apart. The id is written before the
        // last check, so it counts only together with kResultTrue.
        id = first + channel * kControllersPerChannel + controller;
        // A multi made from a single keeps the single's controllers.
        if (mPresetManager != nullptr &&
            JuceKelvoraLib::IPresetManager::IsHostProductInstrument(
                mPresetManager->GetEditedPreset().mPreset.mId.mInstrumentIndex) &&
            !mPresetManager->GetEditedPreset().mPreset.mId.mTransientFlag2)
        {
            int32_t target = -1;
            float low = 0.0f;
            float high = 1.0f;
            bool relative = false;
            int32_t mode = 0;
            GetAssignmentForCC(static_cast<int32_t>(controller), static_cast<int32_t>(channel), target, low, high,
                               relative, mode, true);
            // While learn is on the check below is passed over, so that the controller still
            // arrives and can be learned anew.
            const bool learnOn = ReadParamFloat(mControllerInternalParamIds[0][kMidiAssignIndex]) > 0.0f;
            if (target != -1 && static_cast<uint32_t>(target) / 60000 == 0 && !learnOn)
            {
                const ParamDescriptor& descriptor = mHooks.GetParamDescriptor(static_cast<uint32_t>(target));
                // The controller is withheld when its target in the main slot is saved with the
                // preset but is not mappable.
                if (!descriptor.mMappable && (descriptor.mFlags & kSavedInPreset) != 0)
                    return Steinberg::kResultFalse;
            }
        }
        return Steinberg::kResultTrue;
    }
    catch (const std::exception& error)
    {
        // Exceptions end here and become a refusal, since they must not cross the plug-in
        // interface into the host.
        CLog::Instance()->Log("midi", CLog::kError, "getMidiControllerAssignment: ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("midi", CLog::kError, "getMidiControllerAssignment failed");
    }
    return Steinberg::kResultFalse;
}
} // namespace WrapperLib
