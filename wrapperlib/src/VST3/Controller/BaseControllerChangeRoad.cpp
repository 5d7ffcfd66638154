// SetParamValue: the one road every parameter change takes. Which of its steps run depends
// on the change's source and the parameter's flags, so that a value coming back from the
// processor, a load or a mapping never echoes back to where it came from.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/VstParam.h"

#include "basictools/Log.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <string>

namespace WrapperLib
{
namespace
{
constexpr uint32_t kMidiChannelEntry = 5;   // reserved internal "MIDI Channel"

// A value of the parameter's kind, and data no longer than the parameter holds unless its
// size may vary: anything else would reach the processor as something it did not declare.
bool FitsDescriptor(const ParamDescriptor& descriptor, const ParamValue& value)
{
    if (value.IsFloat() != descriptor.mDefaultValue.IsFloat())
        return false;
    return value.IsFloat() || value.GetSize() <= descriptor.mDefaultValue.GetSize() ||
           (descriptor.mFlags & kVariableSize) != 0;
}

// NaN compared with anything counts as equal: a NaN must not mark a preset modified.
bool Differ(const ParamValue& a, const ParamValue& b)
{
    if (a.IsFloat() && b.IsFloat())
    {
        const float x = a.GetFloat();
        const float y = b.GetFloat();
        return x < y || x > y;
    }
    if (a.IsFloat() != b.IsFloat())
        return true;
    const void* left = nullptr;
    const void* right = nullptr;
    uint64_t leftSize = 0;
    uint64_t rightSize = 0;
    a.GetDataPointer(left, leftSize);
    b.GetDataPointer(right, rightSize);
    return leftSize != rightSize || (leftSize != 0 && std::memcmp(left, right, leftSize) != 0);
}

bool IsQuietParameter(const ParamDescriptor& descriptor)
{
    return descriptor.mEngineListener || descriptor.mName == "CPU" || descriptor.mName == "TOOLTIP_TEXT" ||
           descriptor.mName == "TOOLTIP_UPDATE";
}

std::string FloatText(const ParamValue& value)
{
    return value.IsFloat() ? std::to_string(value.GetFloat()) : std::string();
}
} // namespace

bool BaseController::IsOnMessageThread()
{
    // Without a GUI runtime there is no other thread to hand a change to.
    juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager == nullptr || manager->isThisTheMessageThread();
}

int32_t BaseController::SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value)
{
    if (!IsOnMessageThread())
    {
        mMessaging.PostParamValue(source, paramId, value);
        return 1;
    }
    ParamValue working(value);
    // Whatever leaves the road, the outermost change ends once.
    struct SChangeScope
    {
        explicit SChangeScope(BaseController& controller) : mController(controller)
        {
            mController.mHostReports.BeginChange();
        }
        ~SChangeScope() { mController.mHostReports.EndChange(); }
        SChangeScope(const SChangeScope&) = delete;
        SChangeScope& operator=(const SChangeScope&) = delete;
        BaseController& mController;
    } scope(*this);
    return ChangeRoad(source, paramId, working) ? 1 : 0;
}

int32_t BaseController::SetParamValueForUser(uint32_t paramId, const ParamValue& value)
{
    struct SUserWriteScope
    {
        explicit SUserWriteScope(uint32_t& depth) : mDepth(depth) { ++mDepth; }
        ~SUserWriteScope() { --mDepth; }
        SUserWriteScope(const SUserWriteScope&) = delete;
        SUserWriteScope& operator=(const SUserWriteScope&) = delete;
        uint32_t& mDepth;
    } scope(mUserWrites);
    return SetParamValue(kSourceProgrammatic, paramId, value);
}

bool BaseController::ChangeRoad(int32_t source, uint32_t paramId, ParamValue& value)
{
    ExecuteSpecialCommand(source, paramId, value, 0);

    const ParamDescriptor& descriptor = GetParamDescriptor(paramId);
    if (!FitsDescriptor(descriptor, value))
        return false;
    CLog& log = *CLog::Instance();
    if (log.IsEnabled("parameters", CLog::kInfo) && !IsQuietParameter(descriptor))
        log.Log("parameters", CLog::kInfo, "Controller::SetParamValue(", descriptor.mName, ") ", FloatText(value),
                " ControllerId:", source);

    ParamInterface* found = LookUpParam(paramId);
    BaseParameter* parameter = found != nullptr ? found->AsBaseParameter() : nullptr;
    if (parameter == nullptr)
    {
        log.Log("parameters", CLog::kWarning, "SetParamValue: no parameter ", paramId);
        return false;
    }

    MarkPresetModified(source, paramId, descriptor, parameter->GetValue(), value);

    if (source == kSourceShowOnly)
    {
        parameter->NotifyListenersWithValue(value, source);
        return false;
    }
    // A state or preset load stores quietly: the slot refresh that ends the load tells each
    // listener once, with the load's reason, so reactions never run per value mid-load.
    const bool quiet = source == kSourceState || source == kSourcePresetLoad;
    const float before = parameter->GetValue().IsFloat() ? parameter->GetValue().GetFloat() : 0.0f;
    parameter->StoreValueAndNotify(value, source, quiet ? BaseParameter::kNoNotify : BaseParameter::kNotifyAlways);
    value = parameter->GetValue();
    mHostReports.NoteHostValueMoved(source, paramId, before, value);

    // The audio side reads the flag, never the parameter.
    if (static_cast<int32_t>(paramId) == mMandatoryParamIds[0][kMandatoryMultiCore])
        mMultiCore.store(value.IsFloat() && value.GetFloat() > 0.5f);
    // MIDI learn's assignments on "global" follow the takeover choice.
    constexpr uint32_t kMidiTakeOverModeEntry = 20; // "MIDITakeOverMode"
    if (static_cast<int32_t>(paramId) == mMandatoryParamIds[0][kMidiTakeOverModeEntry])
        mMidiLearn.SetGlobalTakeoverModeFromParam(value);

    mParamLinks.Follow(source, paramId, value);
    FollowSlotTransferLinks(source, paramId, value);
    PulseAllSoundsOffOnMidiChannel(source, paramId);
    UpdateMappings(source, paramId, descriptor, value);

    TransmitChange(source, paramId, descriptor, value);
    return true;
}

void BaseController::MarkPresetModified(int32_t source, uint32_t paramId, const ParamDescriptor& descriptor,
                                        const ParamValue& stored, const ParamValue& value)
{
    if (mPresetManager == nullptr || source == kSourceState || source == kSourceProcessor ||
        source == kSourcePresetLoad || source == kSourceMappingTarget)
        return;
    const uint64_t flags = descriptor.mFlags;
    if ((flags & kNotSetModified) != 0 || (flags & (kSavedInState | kSavedInPreset | kSavedInPrefFile)) == 0)
        return;
    // The default macro targets the start gives a part are the preset's own, not an edit.
    if (mPresetManager->IsPresetLoading() || IsAnySlotBusy() || mSendingInitialValues || mMappingSetUp ||
        !Differ(stored, value))
        return;
    uint32_t slot = 0;
    if (!GetSlotIdFromParamId(paramId, slot))
        slot = 0;
    mPresetManager->SelectSlot(paramId, slot, static_cast<unsigned>(descriptor.mSingleId));
}

void BaseController::PulseAllSoundsOffOnMidiChannel(int32_t source, uint32_t paramId)
{
    if (source < kFirstControllerSource || static_cast<int32_t>(paramId) != mControllerInternalParamIds[0][kMidiChannelEntry])
        return;
    uint32_t allSoundsOff = 0;
    if (mDescProxy.FindSlotParamIdByName(0, "VST3_CtrlAllSoundsOff", allSoundsOff))
    {
        SetParamValue(kSourceProgrammatic, allSoundsOff, 1.0f);
        SetParamValue(kSourceProgrammatic, allSoundsOff, 0.0f);
    }
    const int32_t firstKey = mMandatoryParamIds[0][kKeyboardNoteEntry];
    if (firstKey == -1)
        return;
    for (uint32_t key = 0; key < kKeyboardKeyCount; ++key)
        SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(firstKey) + key, 0.0f);
}

void BaseController::TransmitChange(int32_t source, uint32_t paramId, const ParamDescriptor& descriptor,
                                    const ParamValue& value)
{
    const bool live = mInitialized.load() && !mTerminating.load();
    const bool sends = source == kSourceProgrammatic || source >= kSourceMacro;
    if ((descriptor.mFlags & kIsAudioSamplePath) == 0 && !(live && sends))
        return;
    uint32_t slot = 0;
    const bool slotExists = GetSlotIdFromParamId(paramId, slot);
    if (mInitialized.load() && (descriptor.mFlags & kSavedInPrefFile) != 0 && slotExists)
        SavePreferences(slot, static_cast<int32_t>(paramId));

    if (IsVstParamId(paramId) && slotExists && slot == 0)
    {
        TellHost(source, paramId, descriptor, value);
        return;
    }
    // A part's parameter that drives mappings reaches its processor through them.
    if (source >= kFirstControllerSource && slot != 0 && mMappingManager.HasMappings(paramId))
        return;
    SendParamToProcessor(paramId, value);
}

void BaseController::TellHost(int32_t source, uint32_t paramId, const ParamDescriptor& descriptor,
                              const ParamValue& value)
{
    // A host records what it hears inside a gesture as the user's automation: it hears only
    // what a user changed of what it shows. Hidden and read-only parameters (the MIDI proxies,
    // the meter) and the plug-in's own values outside any gesture (a pulse, a preference, a
    // reset that follows a choice) reach the processor straight; the host reads the latter
    // again once its calls have returned.
    const bool heard = IsHeardByHost(paramId, descriptor);
    const bool inGesture = mOpenHostEdits.count(paramId) != 0;
    if (!heard || (!inGesture && source == kSourceProgrammatic))
    {
        SendParamToProcessor(paramId, value);
        // What the host shows and did not hear as an edit (the plug-in's own value, a read-only
        // one such as the editor's size) it reads again once its calls have returned.
        if (IsShownToHost(paramId, descriptor))
            mHostReports.RestartHostComponent(Steinberg::Vst::kParamValuesChanged, true);
        return;
    }
    CLog& log = *CLog::Instance();
    const float normalised = value.GetFloat();
    // A control that writes without its gesture breaks what hosts rely on: the host still
    // hears the value, and the whole layout's check names the control.
    if (!inGesture && source >= kFirstControllerSource)
        ReportWriteOutsideGesture(descriptor);
    if (log.IsEnabled("parameters", CLog::kInfo))
        log.Log("parameters", CLog::kInfo, "Controller::performEdit(", descriptor.mName, ") ", normalised);
    // While the host calls in, what the road reports waits for the call's end; what the
    // audio side took care of, the host heard of there.
    if (mHostReports.IsInHostCall() || mHostReports.IsApplyingPlayed())
    {
        mHostReports.NoteUnreportedHostValue(paramId);
        return;
    }
    // The mapping manager's move of a macro outside any gesture is one of its own.
    const bool own = !inGesture && source == kSourceMacro;
    if (own)
        mHostReports.BeginEdit(paramId);
    const bool told = mHostReports.PerformEdit(paramId, static_cast<double>(normalised));
    if (own)
        mHostReports.EndEdit(paramId);
    if (!told && !mSendingInitialValues)
        log.Log("message", CLog::kWarning, "could not send vst param perform edit : id ", paramId, " name ",
                descriptor.mName, " value ", normalised);
}

bool BaseController::IsShownToHost(uint32_t paramId, const ParamDescriptor& descriptor) const
{
    uint32_t slot = 0;
    return IsVstParamId(paramId) && GetSlotIdFromParamId(paramId, slot) && slot == 0 &&
           (descriptor.mVstFlags & kVstHidden) == 0;
}

bool BaseController::IsHeardByHost(uint32_t paramId, const ParamDescriptor& descriptor) const
{
    return IsShownToHost(paramId, descriptor) && (descriptor.mVstFlags & kVstReadOnly) == 0;
}

void BaseController::ReportWriteOutsideGesture(const ParamDescriptor& descriptor)
{
#ifndef NDEBUG
    CLog::Instance()->Log("internal", CLog::kError, "a control of the editor wrote \"", descriptor.mName,
                          "\" outside any gesture of its parameter");
#else
    (void)descriptor;
#endif
}

void BaseController::SendParamToProcessor(uint32_t paramId, const ParamValue& value)
{
    if (mProcessDataManager == nullptr || mPlugInsManager == nullptr)
    {
        CLog::Instance()->Log("parameters", CLog::kError, "Processor: could not process internal paramdata (id:",
                              paramId, ") PluginManager or ProcessDataMgr not initialized");
        return;
    }
    SendToProcessor(paramId, GetParamDescriptor(paramId), value);
}
} // namespace WrapperLib
