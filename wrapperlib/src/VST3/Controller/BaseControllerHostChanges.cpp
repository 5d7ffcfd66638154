// The host's change of one of its parameters (automation, a host control): stored and shown,
// then mapped through the change road as a host change. Nothing goes back to the host from it,
// inside the call or later: the host knows the value it set. A macro the audio side expands
// moves its targets where the host plays it, and the block reports them to the host; the
// value the host gives the controller is stored and shown, never expanded again. Stored first,
// the change counts as playing the preset, not as editing it.

#include "wrapperlib/src/VST3/Controller/BaseControllerHostCall.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/MidiControllerSpace.h"
#include "enginelib/src/Params/ParamId.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace WrapperLib
{
Steinberg::tresult PLUGIN_API BaseController::setParamNormalized(Steinberg::Vst::ParamID id,
                                                                 Steinberg::Vst::ParamValue value)
{
    CLog& log = *CLog::Instance();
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
            call.emplace(*this, true);
            // What was played before this change is applied before it: applied later (by the
            // next drain, say), it would undo this one. The latest value of each parameter only,
            // a short pass whatever the blocks queued.
            if (mProcessDataManager != nullptr)
                mProcessDataManager->TakeLatestPlayedValues();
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
            // The value it holds already (a host answering an edit, or handing back a value the
            // audio side reported): nothing changes.
            if (static_cast<double>(parameter->GetValue().GetFloat()) == value)
                return Steinberg::kResultOk;
            mHostReports.ForgetUnreportedValue(id);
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
