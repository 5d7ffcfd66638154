// How the host hears of values the plug-in moved itself. A macro's targets move on the message
// thread (the editor, a host's change of the macro): each moved host parameter is told once,
// with a gesture of its final value, when the outermost change or the host's parameter call
// ends; what a state call moved, from the message loop once the call has returned. A
// request to read every value again would overwrite what the host set from its automation
// thread and has not delivered yet, so it stays for loads. What the audio side moved in a
// block reached the host in the block's output changes; some hosts pass those on to the
// controller only, so the controller tells them too, inside the call that hands one back, and
// never from its own loop, where an old move could overwrite what the host has set since.

#include "wrapperlib/src/VST3/Controller/BaseControllerHostCall.h"

#include "wrapperlib/src/VST3/Controller/BaseControllerMessageListener.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/VstParam.h"

#include "basictools/Log.h"

#include <algorithm>

namespace WrapperLib
{
BaseController::HostCallScope::~HostCallScope()
{
    --mController.mHostCallDepth;
    const uint32_t setting = mController.mHostSettingId;
    mController.mHostSettingId = mPreviousSettingId;
    if (mController.mHostCallDepth > 0)
        return;
    const bool restarts = mController.mPendingRestartFlags.load() != 0;
    if (!restarts && mController.mUnreportedHostValues.empty())
        return;
    // A destructor at the host's boundary: nothing may leave it.
    try
    {
        // The restarts the call asked for come from the message loop, after it.
        if (restarts)
            mController.PostMovedHostValuesReport();
        if (mController.mUnreportedHostValues.empty())
            return;
        if (mReportAtEnd && mController.mPlayedDepth == 0)
            mController.ReportMovedHostValues(setting);
        else
            mController.PostMovedHostValuesReport();
    }
    catch (...)
    {
        CLog::Instance()->Log("message", CLog::kError, "the host could not be told the values the plug-in moved");
    }
}

void BaseController::NoteHostValueMoved(int32_t source, uint32_t paramId, float before, const ParamValue& after)
{
    if (source != kSourceMappingTarget || !IsVstParamId(paramId) || paramId >= kParamIdsPerSlot || !after.IsFloat())
        return;
    if (before < after.GetFloat() || before > after.GetFloat())
        NoteUnreportedHostValue(paramId);
}

void BaseController::ForgetUnreported(std::vector<uint32_t>& ids, uint32_t paramId)
{
    ids.erase(std::remove(ids.begin(), ids.end(), paramId), ids.end());
}

void BaseController::NoteUnreportedHostValue(uint32_t paramId)
{
    if (std::find(mUnreportedHostValues.begin(), mUnreportedHostValues.end(), paramId) == mUnreportedHostValues.end())
        mUnreportedHostValues.push_back(paramId);
}

void BaseController::EndChange()
{
    if (--mChangeDepth > 0 || mUnreportedHostValues.empty() || mHostCallDepth > 0 || mPlayedDepth > 0)
        return;
    try
    {
        ReportMovedHostValues();
    }
    catch (...)
    {
        CLog::Instance()->Log("message", CLog::kError, "the host could not be told the values the plug-in moved");
    }
}

void BaseController::ReportMovedHostValues(uint32_t excluded)
{
    if (mUnreportedHostValues.empty())
        return;
    // A load asks the host to read every value once it ends; a host state is read back by the
    // host; before the host connects, the declared defaults are what it reads.
    Steinberg::Vst::IComponentHandler* handler = getComponentHandler();
    if (handler == nullptr || mRestoringState || !mInitialized.load() || mTerminating.load() ||
        (mPresetManager != nullptr && mPresetManager->IsPresetLoading()))
    {
        mUnreportedHostValues.clear();
        return;
    }
    std::vector<uint32_t> moved;
    moved.swap(mUnreportedHostValues);
    for (const uint32_t id : moved)
    {
        if (id == excluded)
        {
            NoteUnreportedHostValue(id);
            continue;
        }
        const VstParam* parameter = LookUpVstParam(id);
        if (parameter == nullptr)
            continue;
        // The host may call back in (a host sets its own copy, then this value on the
        // controller): the value is read at each step, the gesture always closed.
        handler->beginEdit(id);
        const Steinberg::tresult result = handler->performEdit(id, parameter->getNormalized());
        handler->endEdit(id);
        if (result != Steinberg::kResultOk)
            CLog::Instance()->Log("message", CLog::kWarning, "could not send vst param perform edit : id ", id,
                                  " name ", GetParamDescriptor(id).mName, " value ", parameter->getNormalized());
    }
    if (!mUnreportedHostValues.empty())
        PostMovedHostValuesReport();
}

void BaseController::PostMovedHostValuesReport()
{
    if (mReportPosted)
        return;
    mReportPosted = mMessaging.PostLater(BaseControllerMessageListener::eReportHostValues);
}

void BaseController::ReportPostedHostValues()
{
    mReportPosted = false;
    if (mHostCallDepth > 0 || mPlayedDepth > 0)
    {
        PostMovedHostValuesReport();
        return;
    }
    const Steinberg::int32 flags = mPendingRestartFlags.exchange(0);
    if (flags != 0)
    {
        // Every value is read again: what the mappings moved is in what the host reads.
        if ((flags & Steinberg::Vst::kParamValuesChanged) != 0)
            mUnreportedHostValues.clear();
        RestartHostComponent(flags, false);
    }
    ReportMovedHostValues();
}

void BaseController::AskHostToRereadValues(bool later)
{
    mUnreportedHostValues.clear();
    mAudioMovedHostValues.Clear();
    RestartHostComponent(Steinberg::Vst::kParamValuesChanged, later);
}

void BaseController::RestartHostComponent(Steinberg::int32 flags, bool later)
{
    if (later || mHostCallDepth > 0)
    {
        mPendingRestartFlags.fetch_or(flags);
        PostMovedHostValuesReport();
        return;
    }
    if (Steinberg::Vst::IComponentHandler* handler = getComponentHandler())
        handler->restartComponent(flags);
}

void BaseController::ApplyHostPlayedBatch(CallableRef<void()> drain)
{
    // At most one copy of the mappings for the processing path per drain, and none when the
    // drained values changed nothing it reads: each played macro would otherwise publish the
    // whole table again.
    const ParamMappingMgr::SnapshotScope snapshot(mMappingManager, false);
    drain();
}

void BaseController::ApplyProcessMappedValue(const SHostPlayedEntry& entry)
{
    // As the host's own change: nothing while a preset loads over it.
    if (IsPresetManagerLoading() || LookUpVstParam(entry.mParamId) == nullptr)
        return;
    struct SPlayedScope
    {
        explicit SPlayedScope(int32_t& depth) : mDepth(depth) { ++mDepth; }
        ~SPlayedScope() { --mDepth; }
        SPlayedScope(const SPlayedScope&) = delete;
        SPlayedScope& operator=(const SPlayedScope&) = delete;
        int32_t& mDepth;
    };
    {
        const SPlayedScope played(mPlayedDepth);
        const bool target = entry.mKind == SHostPlayedEntry::kMoved || entry.mHasBase;
        if (target)
            mMappingManager.TakeTargetFromProcess(entry.mParamId, entry.mValue, entry.mHasBase, entry.mBase,
                                                  entry.mSequence);
        else
        {
            SetParamValue(kSourceMappingTarget, entry.mParamId, ParamValue(entry.mValue));
            if (entry.mSequence != 0)
                mMappingManager.TakePlayedSequence(entry.mSequence);
        }
        // The host played it: it knows the value. Moved by the audio side: the block's output
        // changes told it, and a host that hands them back hears it inside that call.
        if (entry.mKind == SHostPlayedEntry::kPlayedMapped || entry.mKind == SHostPlayedEntry::kMoved)
            ForgetUnreported(mUnreportedHostValues, entry.mParamId);
        if (entry.mKind == SHostPlayedEntry::kMoved)
            mAudioMovedHostValues.Note(entry.mParamId, entry.mValue);
    }
    if (mPlayedDepth > 0 || mUnreportedHostValues.empty())
        return;
    if (mHostCallDepth > 0)
        return; // the host's call tells what is left when it ends
    ReportMovedHostValues();
}
} // namespace WrapperLib
