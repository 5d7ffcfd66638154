// The host's MIDI controllers as they arrive through the helper parameters: bank select,
// RPN/NRPN sequences and every other controller, learned and then applied to its parameter
// with range, relative, legacy and takeover rules.

#include "wrapperlib/src/VST3/BaseController.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/MidiControllerSpace.h"
#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/Preset/IPlaylistController.h"
#include "jucekelvoralib/src/Preset/IPresetBrowserController.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace WrapperLib
{
namespace
{
// Turns the raw value of a helper parameter into a change of the parameter it drives.
// DecodeMidiHelperChange splits the helper id into channel and controller, answers bank select and
// completed RPN/NRPN messages itself and passes the rest to RunControllerPath. There the order is
// learn, look up the assignment, scale into its range, apply the relative or takeover rule, then
// store and show the result. mMidiRpn carries a half-received sequence from one call to the next,
// so values must arrive here in the order they were played. ReleaseLearnedHelper goes the other
// way, from a parameter to its helper.
constexpr uint32_t kProgramChangeEntry = 3;
constexpr uint32_t kBrowsePresetEntry = 5;
constexpr uint32_t kBrowseFilterEntry = 7;
constexpr float kRelativeCentre = 0.503937f; // 64/127

// Rounds to the nearest step, so a value a hair below 64/127 still gives 64 where truncation would
// give 63.
int32_t RoundToMidi(double value) { return static_cast<int32_t>(std::lround(value * 127.0)); }
} // namespace

// True means the message is used up and result is set; false leaves result untouched, so the id
// still has to be handled elsewhere.
bool BaseController::HandleProgramChange(uint32_t id, double value, int32_t channelItem, Steinberg::tresult& result)
{
    const int32_t first = mMidiAndBrowseParamIds[0][kProgramChangeEntry];
    if (first == -1 || (GetParamDescriptor(id).mVstFlags & kVstProgramChange) == 0)
        return false;
    // The program change parameters of the channels have consecutive ids: with first = 500, id 503
    // is channel 3.
    const int32_t channel = static_cast<int32_t>(id) - first;
    CLog::Instance()->Log("midi", CLog::kNotice, "Program Change message catch to select a preset chan ", channel,
                          " val ", value);
    // Item 0 listens to all channels, item n to channel n - 1: with item 3, a message on channel 2
    // passes and one on channel 3 does not.
    if (channelItem != 0 && channelItem - 1 != channel)
        return false;
    result = Steinberg::kResultOk;
    // The parameter keeps the last program: a host reads every value back after a load, and
    // gives it back to the controller; read as 0 it came back as program 0 and undid the change.
    if (auto* parameter = LookUpVstParam(id))
    {
        // A program that the parameter already holds ends here: used up, but without selecting the
        // preset again.
        if (static_cast<double>(parameter->GetValue().GetFloat()) == value)
            return true;
        parameter->setNormalized(value);
    }
    if (mPresetManager == nullptr)
        return true;
    mPresetManager->IncrementStatistic("Preset", "CC Program Change");
    JuceKelvoraLib::IPlaylistController* playlist = mPresetManager->GetPresetBrowserController().GetPlaylistController();
    if (playlist != nullptr && playlist->GetRowCount() > 0)
        playlist->SelectPresetInCurrentBank(RoundToMidi(value));
    return true;
}

// Finds the controller that drives the parameter and sends its helper -1, a value outside the 0 to
// 1 range of a real controller position. Nothing happens when no controller is assigned or the
// helpers do not exist.
void BaseController::ReleaseLearnedHelper(uint32_t id)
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
    // The inverse of the split in DecodeMidiHelperChange: controller 7 on channel 2 is first + 2 *
    // kControllersPerChannel + 7.
    SetParamValue(kSourceHost, first + static_cast<uint32_t>(channel) * kControllersPerChannel +
                                   static_cast<uint32_t>(controller),
                  -1.0f);
}

// The id must be that of a helper, at or above the first one: the difference below is unsigned and
// would wrap to a huge channel number. Messages that are filtered out or lead nowhere mostly
// return kResultOk; kResultFalse tells of a missing or unsuitable target.
Steinberg::tresult BaseController::DecodeMidiHelperChange(uint32_t id, double value, int32_t channelItem)
{
    CLog& log = *CLog::Instance();
    const uint32_t first = mDescProxy.GetFirstMIDICCHelperVstIndex(0);
    const uint32_t d = id - first;
    const int32_t controller = static_cast<int32_t>(d % kControllersPerChannel);
    const int32_t channel = static_cast<int32_t>(d / kControllersPerChannel);
    // The raw value is stored before routing, because RunControllerPath may set the helper back to
    // 0.5 afterwards.
    if (auto* helper = LookUpVstParam(id))
        helper->setNormalized(value);
    log.Log("midi", CLog::kInfo, "setParamNormalized", "[", __LINE__, "] MidiAssignment Parameter: midi cc ",
            controller, " chan ", channel, " val ", value);

    // A case that returns ends the message here; one that breaks goes on to RunControllerPath and
    // can be learned like an ordinary controller.
    switch (controller)
    {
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
        // A bank number past the last bank is ignored, and the message still counts as handled.
        if (playlist != nullptr && bank >= 0 && bank < playlist->GetBankCount())
            playlist->SetCurrentBank(bank);
        return Steinberg::kResultOk;
    }
    // The low byte of bank select is swallowed: the bank is chosen by controller 0 alone, and
    // neither of the two can be learned.
    case 32:
        return Steinberg::kResultOk;
    case MidiRPN::kNrpnMsb:
    case MidiRPN::kNrpnLsb:
    case MidiRPN::kRpnMsb:
    case MidiRPN::kRpnLsb:
    case MidiRPN::kDataEntryLsb:
        mMidiRpn.ProcessController(static_cast<uint32_t>(controller), static_cast<uint32_t>(RoundToMidi(value)), channel);
        break;
    case MidiRPN::kDataEntryMsb:
    {
        // Until the decoder reports a complete message, data entry is treated as an ordinary
        // controller.
        if (!mMidiRpn.ProcessController(static_cast<uint32_t>(controller), static_cast<uint32_t>(RoundToMidi(value)),
                                        channel))
            break;
        RpnMessage message;
        mMidiRpn.GetMessage(message);
        uint32_t target = kInvalidParamId;
        const bool found = message.mIsNrpn ? GetParamForNRPN(message.mParamNumber, channel, target, true)
                                           : GetParamForRPN(message.mParamNumber, channel, target, true);
        // A complete message without a target does not fall back to the ordinary controller path.
        if (!found)
            return Steinberg::kResultFalse;
        float normalised = 0.0f;
        MidiRelativeControl::DecodeDelta(message.mValue, GetParamDescriptor(target), normalised,
                                         MidiRelativeControl::kRange14Bit);
        // The 14-bit value is split for the log: 8192 reads as MSB 64, LSB 0.
        log.Log("midi", CLog::kNotice, "<== MSB : ", message.mValue / 128, " LSB : ", message.mValue % 128,
                " / Param : ", message.mParamNumber, " / ValueNorm : ", normalised,
                " / Data Received : ", message.mValue);
        mMidiRpn.Reset();
        mMidiRpn.ResetValue();
        // The decoded value is stored directly: the learned range, the relative rule and takeover
        // do not apply to RPN/NRPN.
        SetParamValue(kSourceMidi, target, normalised);
        return Steinberg::kResultOk;
    }
    default:
        break;
    }
    return RunControllerPath(id, controller, channel, value);
}

Steinberg::tresult BaseController::RunControllerPath(uint32_t helperId, int32_t controller, int32_t channel,
                                                     double value)
{
    // Learning comes before the lookup, so the movement that teaches an assignment already finds
    // it and can move the parameter.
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
    ReleaseTooltipForHardwareControl();
    const int32_t browsePreset = mMidiAndBrowseParamIds[0][kBrowsePresetEntry];
    // target is not -1 at this point, so a browse entry that does not exist, held as -1, matches
    // nothing.
    const int32_t browseFilter = mMidiAndBrowseParamIds[0][kBrowseFilterEntry];
    // An encoder's next step must be a change again.
    if (target == browsePreset || target == browseFilter)
        if (auto* helper = LookUpVstParam(helperId))
            helper->setNormalized(0.5);

    const float v = static_cast<float>(value);
    // With low 0.25 and high 0.75, v = 0.5 gives 0.5. A range with low above high turns the
    // control round: low 1, high 0 and v = 0.25 give 0.75.
    const float scaled = low + v * (high - low);
    float sent = scaled;
    // The accept result is not used in this mode: whatever ApplyTakeover leaves in sent is stored
    // below, unless the assignment is also relative.
    if (mode == JuceKelvoraLib::e_legacy_relative)
        ApplyTakeover(0, controller, channel, JuceKelvoraLib::e_legacy_relative, sent, scaled);
    ParamInterface* parameter = LookUpParam(targetId);
    if (relative)
    {
        if (parameter == nullptr || !parameter->GetValue().IsFloat())
            return Steinberg::kResultFalse;
        // The distance from the centre is a step added to the current value: over the full range
        // 65 moves up by 1/127, 64 does nothing and 63 moves down by 1/127.
        const float moved = parameter->GetValue().GetFloat() + (v - kRelativeCentre) * (high - low);
        // The bounds are sorted first because low may be above high, and clamping with swapped
        // bounds would give a wrong limit.
        sent = std::min(std::max(moved, std::min(low, high)), std::max(low, high));
    }
    else if (mode != JuceKelvoraLib::e_legacy_relative)
    {
        if (parameter == nullptr || !parameter->GetValue().IsFloat())
            return Steinberg::kResultFalse;
        // Takeover starts from the parameter's current value, so it is read before the show-only
        // call below.
        sent = parameter->GetValue().GetFloat();
        const bool accept = ApplyTakeover(0, controller, channel, mode, sent, scaled);
        // Where the physical control stands, shown but not stored.
        SetParamValue(kSourceShowOnly, targetId, scaled);
        // Until the control has taken over, its position is shown but the stored value and the
        // keyboard's display stay as they are.
        if (!accept)
            return Steinberg::kResultOk;
    }
    SetParamValue(kSourceMidi, targetId, sent);
    ShowLearnedChangeOnHardware(targetId, sent);
    return Steinberg::kResultOk;
}
} // namespace WrapperLib
