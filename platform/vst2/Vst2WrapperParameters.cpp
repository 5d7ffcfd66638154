// The VST2 host's parameter roads: values, texts and the controller's edits, each through the
// one table of indices.

#include "platform/vst2/Vst2Wrapper.h"

#include "platform/vst2/Vst2HostValue.h"

#include "base/source/fstring.h"

namespace Steinberg
{
namespace Vst
{
std::string Vst2Wrapper::Utf8(const TChar* text)
{
    String converted(text);
    converted.toMultiByte(kCP_Utf8);
    return converted.text8() != nullptr ? converted.text8() : "";
}

void Vst2Wrapper::SetUpParameters()
{
    // Without a controller no MIDI message but the notes has a parameter to go to.
    mEventInput.ReadAssignments(mController.get());
    if (mController)
    {
        mParameters.Build(*mController, mEventInput.MidiProxies());
        mController->setComponentHandler(&mComponentHandler);
    }
    mEffect.numParams = mParameters.Count();
    mPendingValues.Resize(mParameters.Count());
    mUnplayedValues.Resize(mParameters.Count());
}

void Vst2Wrapper::SetParameter(int32 index, float value)
{
    ParamID id = 0;
    if (!mController || !mParameters.IdAt(index, id))
        return;
    if (OnControllerThread())
    {
        // The processor hears a new value in the next block, as a VST3 host gives it. The value
        // the instance holds already (or its print in a session file) is not played again: the
        // audio side would derive the bases under the macros from it anew, a rounding away from
        // those the state holds.
        const float held = GetParameter(index);
        if (SameHostValue(value, held))
            value = held;
        else
            mUnplayedValues.Set(index, value);
        // Those the host set before this one come first.
        ApplyPendingValues();
        mController->setParamNormalized(id, value);
        return;
    }
    // Compared with what a chunk load is changing, the value is left to the controller's thread,
    // which compares it once the load is done.
    const uint32 loads = mLoads.load(std::memory_order_acquire);
    bool played = false;
    if ((loads & 1) == 0)
    {
        const float held = GetParameter(index);
        if (SameHostValue(value, held))
            value = held;
        played = value != held;
    }
    if (played)
        mUnplayedValues.Set(index, value);
    if (played && mLoads.load(std::memory_order_acquire) != loads)
    {
        mUnplayedValues.DropValue(index, value);
        played = false;
    }
    // Off its thread the controller would post the value to a message loop that may never turn
    // (a VST2 host turns it only through an open editor's idle calls): it waits here instead.
    if (mPendingValues.Set(index, value, !played) && !OnAudioThread())
        PostCatchUp();
}

float Vst2Wrapper::GetParameter(int32 index)
{
    // The host reads back what it set, applied or not.
    float pending = 0.0f;
    if (mPendingValues.Get(index, pending))
        return pending;
    // Off the controller's thread (the audio one, or one of the host's others while the
    // controller works on its own) the copy published for the audio side is read: the
    // controller's own read may lock, and its values change on its thread only.
    ParamID id = 0;
    float published = 0.0f;
    if (!OnControllerThread() && mAwareController != nullptr && mParameters.IdAt(index, id) &&
        mAwareController->ReadPublishedValue(id, published))
        return published;
    return ControllerValue(index);
}

float Vst2Wrapper::ControllerValue(int32 index)
{
    ParamID id = 0;
    return mController && mParameters.IdAt(index, id) ? static_cast<float>(mController->getParamNormalized(id))
                                                       : 0.0f;
}

bool Vst2Wrapper::OnAudioThread() const
{
    // The host's GUI thread is the controller's at each of its calls, though it plays blocks (as
    // some hosts do when they render) and another thread served the controller's loop since.
    const std::thread::id self = std::this_thread::get_id();
    return self == mAudioThread.load(std::memory_order_relaxed) &&
           self != mKnownControllerThread.load(std::memory_order_relaxed) && self != mCreatorThread;
}

bool Vst2Wrapper::OnControllerThread()
{
    // The audio thread asks nothing that may lock: it is no controller thread (unless it was
    // found to be one, a host that plays on its GUI thread).
    if (OnAudioThread())
        return false;
    const bool on = mAwareController != nullptr ? mAwareController->IsControllerThread()
                                                : std::this_thread::get_id() == mCreatorThread;
    if (on)
        mKnownControllerThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return on;
}

void Vst2Wrapper::ApplyPendingValues()
{
    if (!mController)
        return;
    // A host change: the controller tells the host nothing of the value itself.
    mPendingValues.ApplyAll([this](int32 index, float value, bool unplayed) {
        ParamID id = 0;
        if (!mParameters.IdAt(index, id))
            return;
        // Compared again: a chunk loaded since may hold it.
        const float held = ControllerValue(index);
        if (SameHostValue(value, held))
        {
            mUnplayedValues.DropValue(index, value);
            value = held;
        }
        else if (unplayed)
        {
            mUnplayedValues.Set(index, value);
        }
        mController->setParamNormalized(id, value);
    });
}

void Vst2Wrapper::CatchUpIfWaiting()
{
    if ((mPendingValues.Any() || mPendingProgram.load() >= 0) && OnControllerThread())
        CatchUp();
}

void Vst2Wrapper::CatchUp()
{
    ApplyPendingValues();
    SelectPendingProgram();
}

void Vst2Wrapper::PostCatchUp()
{
    if (mAwareController == nullptr)
        return;
    mAwareController->PostToControllerThread([target = std::weak_ptr<Vst2Wrapper*>(mPostTarget)] {
        if (std::shared_ptr<Vst2Wrapper*> wrapper = target.lock())
            (*wrapper)->CatchUp();
    });
}

void Vst2Wrapper::PlayHostValues()
{
    mUnplayedValues.ApplyAll([this](int32 index, float value, bool) {
        ParamID id = 0;
        if (mParameters.IdAt(index, id))
            mEventInput.AddHostValue(id, value);
    });
}

bool Vst2Wrapper::GetParamText(int32 opcode, int32 index, std::string& text)
{
    ParamID id = 0;
    if (!mController || !mParameters.IdAt(index, id))
        return false;
    if (opcode == ::Vst2::kEffGetParamDisplay)
    {
        String128 display{};
        if (mController->getParamStringByValue(id, mController->getParamNormalized(id), display) != kResultOk)
            return false;
        text = Utf8(display);
        return true;
    }
    int32 infoIndex = 0;
    ParameterInfo info{};
    if (!mParameters.InfoIndexAt(index, infoIndex) || mController->getParameterInfo(infoIndex, info) != kResultOk)
        return false;
    text = Utf8(opcode == ::Vst2::kEffGetParamName ? info.title : info.units);
    return true;
}

void Vst2Wrapper::ComponentHandler::TellHost(int32 opcode, ParamID id, float value)
{
    const int32 index = mWrapper.mParameters.IndexOf(id);
    if (index >= 0)
        mWrapper.mHostCallback(&mWrapper.mEffect, opcode, index, 0, nullptr, value);
}

// A hidden parameter's edit is taken as told: the host has nothing to record for it.
tresult PLUGIN_API Vst2Wrapper::ComponentHandler::beginEdit(ParamID id)
{
    TellHost(::Vst2::kHostBeginEdit, id);
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::ComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    TellHost(::Vst2::kHostAutomate, id, static_cast<float>(valueNormalized));
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::ComponentHandler::endEdit(ParamID id)
{
    TellHost(::Vst2::kHostEndEdit, id);
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::ComponentHandler::restartComponent(int32 flags)
{
    // The host compensates the delay it knows of.
    if ((flags & kLatencyChanged) != 0 && mWrapper.ReadLatency())
        mWrapper.mHostCallback(&mWrapper.mEffect, ::Vst2::kHostIOChanged, 0, 0, nullptr, 0.0f);
    if ((flags & kMidiCCAssignmentChanged) != 0)
        mWrapper.mEventInput.ReadAssignments(mWrapper.mController.get());
    // New values or texts: the host reads its parameters again.
    if ((flags & (kParamValuesChanged | kParamTitlesChanged)) != 0)
        mWrapper.mHostCallback(&mWrapper.mEffect, ::Vst2::kHostUpdateDisplay, 0, 0, nullptr, 0.0f);
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::ComponentHandler::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IComponentHandler::iid))
    {
        *obj = static_cast<IComponentHandler*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}
} // namespace Vst
} // namespace Steinberg
