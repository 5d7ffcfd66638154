// The host's change of one of its parameters (automation, a host control): stored first, then
// shown and mapped through the change road as a host change, which is never sent back to the
// host. Stored first, the change counts as playing the preset, not as editing it. What the
// change moves besides is told to the host, each with its gesture, when the call ends, inside
// it; only a request to read every value again waits until the call has returned.

#include "wrapperlib/src/VST3/Controller/BaseControllerHostCall.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/MidiControllerSpace.h"
#include "enginelib/src/Params/ParamId.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace WrapperLib
{
Steinberg::tresult PLUGIN_API BaseController::setParamNormalized(Steinberg::Vst::ParamID id,
                                                                 Steinberg::Vst::ParamValue value)
{
    CLog& log = *CLog::Instance();
    // The drain of the blocks' played values calls in for this id; whatever the call leads
    // to calling in again (the host's answer to an edit) is the host's own.
    const bool played = std::exchange(mPlayedValueId, kInvalidParamId) == id;
    if (IsPresetManagerLoading())
    {
        log.Log("parameters", CLog::kWarning, "Preset is loading : do not process host event.");
        return Steinberg::kResultFalse;
    }
    if (log.IsEnabled("parameters", CLog::kInfo))
        log.Log("parameters", CLog::kInfo, "Controller::setParamNormalized(cc:", id, ") ", value);
    if (!(value >= 0.0 && value <= 1.0))
        return value == -1.0 || std::isnan(value) ? Steinberg::kResultOk : Steinberg::kResultFalse;

    // A host call lets no exception escape.
    try
    {
        // MIDI controllers from the host: decoded on the message thread only, where MIDI
        // learn's configurations live.
        const bool onMessageThread = IsOnMessageThread();
        std::optional<HostCallScope> call;
        if (onMessageThread)
        {
            call.emplace(*this, id, true);
            // What was played before this change is applied before it, whether or not a drain
            // is due: applied later (by the next read of a value, say), it would undo this one.
            if (mProcessDataManager != nullptr)
            {
                mProcessDataManager->DrainIfDue();
                mProcessDataManager->TakeOverHostPlayedValues();
            }
            const int32_t channelItem = mMidiLearn.GetMidiChannelItem();
            const uint32_t firstHelper = mDescProxy.GetFirstMIDICCHelperVstIndex(0);
            if (firstHelper != kInvalidParamId && id >= firstHelper && id - firstHelper < kMidiChannels * kControllersPerChannel)
                return mMidiLearn.DecodeMidiHelperChange(id, value, channelItem);
            Steinberg::tresult programResult = Steinberg::kResultOk;
            if (mMidiLearn.HandleProgramChange(id, value, channelItem, programResult))
                return programResult;
            mMidiLearn.ReleaseLearnedHelper(id);
        }

        auto* parameter = LookUpVstParam(id);
        if (parameter == nullptr)
            return Steinberg::kResultFalse;
        // Elsewhere the change road takes the value to the message thread; the parameter object
        // is the message thread's.
        if (onMessageThread)
        {
            const bool same = static_cast<double>(parameter->GetValue().GetFloat()) == value;
            // Some hosts pass a block's output changes on to the controller only, late and
            // not always in order, and keep their own copy from the controller's edits alone.
            const AudioMovedHostValues::EHandedBack handedBack = mHostReports.TakeHandedBack(id, value, played);
            if (handedBack == AudioMovedHostValues::EHandedBack::kStale)
                return Steinberg::kResultOk; // a later block's value follows
            if (same)
            {
                // The host hands back the value the plug-in moved it to: its own copy may be
                // the old one, so it is told, here, inside its call (it may never run the
                // plug-in's loop). Told once: the report takes it off the list, so a host that
                // answers the edit with this same value hears nothing more.
                mHostReports.HandedBackMovedValue(id, handedBack == AudioMovedHostValues::EHandedBack::kLatest);
                return Steinberg::kResultOk;
            }
            // The host sets another value than the one the plug-in moved it to: the host's
            // value stands and it knows it.
            mHostReports.ForgetUnreportedValue(id);
            mHostReports.ForgetAudioMovedValues(id);
            parameter->setNormalized(value);
        }
        SetParamValue(kSourceHost, id, static_cast<float>(value));
        return Steinberg::kResultOk;
    }
    catch (const std::exception& error)
    {
        log.Log("midi", CLog::kError, "setParamNormalized: ", error.what());
    }
    catch (...)
    {
        log.Log("midi", CLog::kError, "setParamNormalized failed");
    }
    return Steinberg::kResultFalse;
}
} // namespace WrapperLib
