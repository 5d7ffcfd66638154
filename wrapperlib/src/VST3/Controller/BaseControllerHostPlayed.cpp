// The controller's side of the host's reports (ControllerHostReports.h), and the values the
// audio side played, which the host heard of in the block's output changes.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "wrapperlib/src/VST3/Controller/BaseControllerMessageListener.h"

namespace WrapperLib
{
struct BaseController::HostReportsHooks final : BaseController::Hooks, IHostReportsHooks
{
    explicit HostReportsHooks(BaseController& owner) : mOwner(owner) {}

    Steinberg::Vst::IComponentHandler* HostHandler() override { return mOwner.getComponentHandler(); }

    bool MayReportValues() const override
    {
        return !mOwner.mRestoringState && mOwner.mInitialized.load() && !mOwner.mTerminating.load() &&
               (mOwner.mPresetManager == nullptr || !mOwner.mPresetManager->IsPresetLoading());
    }

    const VstParam* ReportedHostParam(uint32_t paramId) override { return mOwner.LookUpVstParam(paramId); }

    std::string ReportedParamName(uint32_t paramId) const override
    {
        return mOwner.GetParamDescriptor(paramId).mName;
    }

    bool PostReport() override { return mOwner.mMessaging.PostLater(BaseControllerMessageListener::eReportHostValues); }

    BaseController& mOwner;
};

std::unique_ptr<BaseController::Hooks> BaseController::NewHostReportsHooks(BaseController& owner)
{
    return std::make_unique<HostReportsHooks>(owner);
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
        explicit SPlayedScope(ControllerHostReports& reports) : mReports(reports) { mReports.BeginPlayed(); }
        ~SPlayedScope() { mReports.EndPlayed(); }
        SPlayedScope(const SPlayedScope&) = delete;
        SPlayedScope& operator=(const SPlayedScope&) = delete;
        ControllerHostReports& mReports;
    };
    const SPlayedScope played(mHostReports);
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
    // The host played it, or heard of it in the block's output changes: it knows the value.
    mHostReports.ForgetUnreportedValue(entry.mParamId);
}
} // namespace WrapperLib
