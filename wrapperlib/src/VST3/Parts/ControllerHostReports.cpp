// How the host hears of values the plug-in's own edits moved. A macro the editor moves moves its
// targets on the message thread: each moved host parameter is told once, with a gesture of its
// final value, when the outermost change ends; what a query or a state call moved, from the
// message loop once the call has returned. A request to read every value again would overwrite
// what the host set from its automation thread and has not delivered yet, so it stays for
// loads. A host's own value, and what it moves, is never sent back; what the audio side moved
// in a block reached the host in the block's output changes.

#include "wrapperlib/src/VST3/Parts/ControllerHostReports.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/VstParam.h"

#include "basictools/Log.h"

#include <algorithm>

namespace WrapperLib
{
ControllerHostReports::HostCallScope::~HostCallScope()
{
    --mReports.mHostCallDepth;
    if (mHostsValue)
        --mReports.mHostValueDepth;
    if (mReports.mHostCallDepth > 0)
        return;
    // A destructor at the host's boundary: nothing may leave it.
    try
    {
        // What is left to tell, and the restarts, come from the message loop, after the call.
        if (mReports.mPendingRestartFlags.load() != 0 || !mReports.mUnreportedHostValues.empty())
            mReports.PostMovedHostValuesReport();
    }
    catch (...)
    {
        CLog::Instance()->Log("message", CLog::kError, "the host could not be told the values the plug-in moved");
    }
}

void ControllerHostReports::NoteHostValueMoved(int32_t source, uint32_t paramId, float before, const ParamValue& after)
{
    if (source != kSourceMappingTarget || !IsVstParamId(paramId) || paramId >= kParamIdsPerSlot || !after.IsFloat())
        return;
    if (before < after.GetFloat() || before > after.GetFloat())
        NoteUnreportedHostValue(paramId);
}

void ControllerHostReports::NoteUnreportedHostValue(uint32_t paramId)
{
    if (mHostValueDepth > 0 || mPlayedDepth > 0)
        return;
    if (std::find(mUnreportedHostValues.begin(), mUnreportedHostValues.end(), paramId) == mUnreportedHostValues.end())
        mUnreportedHostValues.push_back(paramId);
}

void ControllerHostReports::EndChange()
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

void ControllerHostReports::ReportMovedHostValues()
{
    if (mUnreportedHostValues.empty())
        return;
    // A load asks the host to read every value once it ends; a host state is read back by the
    // host; before the host connects, the declared defaults are what it reads.
    Steinberg::Vst::IComponentHandler* handler = mHooks.HostHandler();
    if (handler == nullptr || !mHooks.MayReportValues())
    {
        mUnreportedHostValues.clear();
        return;
    }
    std::vector<uint32_t> moved;
    moved.swap(mUnreportedHostValues);
    for (const uint32_t id : moved)
    {
        const VstParam* parameter = mHooks.ReportedHostParam(id);
        if (parameter == nullptr)
            continue;
        // The host may call back in (a host sets its own copy, then this value on the
        // controller): the value is read at each step, the gesture always closed.
        handler->beginEdit(id);
        const Steinberg::tresult result = handler->performEdit(id, parameter->getNormalized());
        handler->endEdit(id);
        if (result != Steinberg::kResultOk)
            CLog::Instance()->Log("message", CLog::kWarning, "could not send vst param perform edit : id ", id,
                                  " name ", mHooks.ReportedParamName(id), " value ", parameter->getNormalized());
    }
    if (!mUnreportedHostValues.empty())
        PostMovedHostValuesReport();
}

void ControllerHostReports::PostMovedHostValuesReport()
{
    if (mReportPosted)
        return;
    mReportPosted = mHooks.PostReport();
}

void ControllerHostReports::ReportPostedHostValues()
{
    mReportPosted = false;
    if (mHostCallDepth > 0 || mPlayedDepth > 0)
    {
        PostMovedHostValuesReport();
        return;
    }
    std::vector<uint32_t> ends;
    ends.swap(mPendingEnds);
    for (const uint32_t id : ends)
        EndEdit(id);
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

void ControllerHostReports::ForgetUnreportedValue(uint32_t paramId)
{
    mUnreportedHostValues.erase(std::remove(mUnreportedHostValues.begin(), mUnreportedHostValues.end(), paramId),
                                mUnreportedHostValues.end());
}

void ControllerHostReports::AskHostToRereadValues(bool later)
{
    mUnreportedHostValues.clear();
    RestartHostComponent(Steinberg::Vst::kParamValuesChanged, later);
}

void ControllerHostReports::RestartHostComponent(Steinberg::int32 flags, bool later)
{
    if (later || mHostCallDepth > 0)
    {
        mPendingRestartFlags.fetch_or(flags);
        PostMovedHostValuesReport();
        return;
    }
    if (Steinberg::Vst::IComponentHandler* handler = mHooks.HostHandler())
        handler->restartComponent(flags);
}

void ControllerHostReports::BeginEdit(uint32_t paramId)
{
    if (mHostCallDepth > 0)
    {
        ++mUntoldGestures[paramId];
        return;
    }
    if (Steinberg::Vst::IComponentHandler* handler = mHooks.HostHandler())
        handler->beginEdit(paramId);
}

bool ControllerHostReports::PerformEdit(uint32_t paramId, double normalised)
{
    if (mHostCallDepth > 0 || mPlayedDepth > 0)
    {
        NoteUnreportedHostValue(paramId);
        return true;
    }
    Steinberg::Vst::IComponentHandler* handler = mHooks.HostHandler();
    return handler == nullptr || handler->performEdit(paramId, normalised) == Steinberg::kResultOk;
}

void ControllerHostReports::EndEdit(uint32_t paramId)
{
    const auto untold = mUntoldGestures.find(paramId);
    if (untold != mUntoldGestures.end())
    {
        if (--untold->second <= 0)
            mUntoldGestures.erase(untold);
        return;
    }
    // A gesture the host heard begin ends once its call has returned.
    if (mHostCallDepth > 0)
    {
        mPendingEnds.push_back(paramId);
        PostMovedHostValuesReport();
        return;
    }
    if (Steinberg::Vst::IComponentHandler* handler = mHooks.HostHandler())
        handler->endEdit(paramId);
}

} // namespace WrapperLib
