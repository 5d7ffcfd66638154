// The echo of parameter changes to the current controller: which changes go back to the
// hardware, the hold-back after a value came from it, and the spacing of the messages.

#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/ParamInterface.h"

namespace WrapperLib
{
namespace EchoSources
{
// The host set the parameter; an incoming controller assigned through MIDI learn; the same
// through a takeover mode.
constexpr int32_t kHost = 0;
constexpr int32_t kMidi = 5;
constexpr int32_t kMidiTakeover = 6;
} // namespace EchoSources

void OutputMidiManager::ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source)
{
    Controller* current = FindCurrent();
    if (current == nullptr)
        return;
    // Host and takeover changes reach only synths.
    if ((source == EchoSources::kHost || source == EchoSources::kMidiTakeover) && !current->mSynth)
        return;
    if (mMidiOutput == nullptr)
        return;
    const size_t controller = static_cast<size_t>(current - mControllers.data());
    for (Action& action : current->mParamActions)
    {
        if (action.mParamId != paramId)
            continue;
        if (source == EchoSources::kMidi)
        {
            if (action.mMidiEchoMode == Action::kEchoNotFromMidi)
                action.mLastIncomingMidiTime = mClock->NowNanoseconds();
            else
                SendEcho(controller, action, value, current->mSynth);
        }
        else if (action.mMidiEchoMode != Action::kEchoOnlyFromMidi)
            SendEcho(controller, action, value, current->mSynth);
    }
}

void OutputMidiManager::SendEcho(size_t controller, Action& action, const ParamValue& value, bool synth)
{
    if (synth)
    {
        if (mOwner == nullptr || !mOwner->IsLoadingOrBusy())
            ExecuteAction(action, value);
        return;
    }
    // 0: no value ever came from the hardware, whatever the clock reads.
    if (action.mLastIncomingMidiTime != 0 && mClock->NowNanoseconds() - action.mLastIncomingMidiTime <= kHoldBackNs)
        return;
    const Controller& owner = mControllers[controller];
    EchoPacer::SEntry entry;
    entry.mController = controller;
    entry.mAction = static_cast<size_t>(&action - owner.mParamActions.data());
    entry.mValue = value;
    mPacer.Push(entry);
}

void OutputMidiManager::SendOrPace(const EchoPacer::SEntry& entry, bool synth)
{
    if (synth)
        SendPaced(entry);
    else
        mPacer.Push(entry);
}

void OutputMidiManager::SendPaced(const EchoPacer::SEntry& entry)
{
    // The lists change only after the pacer was cleared; the checks keep a stale entry harmless.
    if (entry.mController >= mControllers.size())
        return;
    const Controller& controller = mControllers[entry.mController];
    const std::vector<Action>& list = entry.mInit ? controller.mInitActions : controller.mParamActions;
    if (entry.mAction < list.size())
        ExecuteAction(list[entry.mAction], entry.mValue);
}

void OutputMidiManager::RunInitActions(size_t index)
{
    const Controller& controller = mControllers[index];
    for (size_t i = 0; i < controller.mInitActions.size(); ++i)
    {
        if (controller.mInitActions[i].mType != Action::kSendCurrentValues)
        {
            EchoPacer::SEntry entry;
            entry.mController = index;
            entry.mInit = true;
            entry.mAction = i;
            entry.mValue = ParamValue(1.0f);
            SendOrPace(entry, controller.mSynth);
            continue;
        }
        // The values at this place of the sequence, in the order of the parameter actions.
        for (size_t a = 0; a < controller.mParamActions.size(); ++a)
        {
            const Action& action = controller.mParamActions[a];
            if (!action.SendsValue())
                continue;
            ParamInterface* parameter = mOwner != nullptr ? mOwner->LookUpParam(action.mParamId) : nullptr;
            if (parameter == nullptr || GetParamIdSlot(action.mParamId) != 0)
                continue;
            // A value entry names its parameter action.
            EchoPacer::SEntry entry;
            entry.mController = index;
            entry.mAction = a;
            entry.mValue = parameter->GetValue();
            SendOrPace(entry, controller.mSynth);
        }
    }
}
} // namespace WrapperLib
