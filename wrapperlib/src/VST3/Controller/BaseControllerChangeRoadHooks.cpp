// The hooks of the change road's objects (the linked parameters, the undo capture and the
// mappings' undo): what they ask of the controller, and the road's operations forwarded to them.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

namespace WrapperLib
{
void BaseController::ExecuteSpecialCommand(int32_t source, uint32_t paramId, const ParamValue& value, int32_t force)
{
    // Initialize's own values (the init preset's) are no user's change: nothing qualifies for
    // the history then, and a later change takes the stored value as its old one.
    if (hostContext != nullptr && !mInitialized.load())
        return;
    // A state being applied is one change that enters no history: none of its values is
    // captured, each is recorded as the old value of the next change of its parameter.
    if (force == 0 && mHostState.IsApplying())
    {
        mUndoCapture.RecordValue(paramId, value);
        return;
    }
    mUndoCapture.Capture(source, paramId, value, force);
}

void BaseController::BeginParamEdit(int32_t source, uint32_t paramId)
{
    ++mOpenHostEdits[paramId];
    if (IsHeardByHost(paramId, GetParamDescriptor(paramId)))
        mHostReports.BeginEdit(paramId);
    mUndoCapture.BeginEdit(source, paramId);
}

void BaseController::EndParamEdit(int32_t source, uint32_t paramId)
{
    const auto open = mOpenHostEdits.find(paramId);
    if (open != mOpenHostEdits.end() && --open->second <= 0)
        mOpenHostEdits.erase(open);
    if (IsHeardByHost(paramId, GetParamDescriptor(paramId)))
        mHostReports.EndEdit(paramId);
    mUndoCapture.EndEdit(source, paramId);
}

struct BaseController::ParamLinksHooks final : BaseController::Hooks, IParamLinksHooks
{
    explicit ParamLinksHooks(BaseController& owner) : mOwner(owner) {}

    bool IsMappingEditInProgress() const override
    {
        return mOwner.mMappingManager.IsMappingInProgress();
    }

    ParamInterface* FindLinkCondition(uint32_t paramId) const override
    {
        return mOwner.LookUpParam(paramId);
    }

    void ChangeLinkTarget(int32_t source, uint32_t targetId, ParamValue& value) override
    {
        mOwner.ChangeRoad(source, targetId, value);
    }

    BaseController& mOwner;
};

std::unique_ptr<BaseController::Hooks> BaseController::NewParamLinksHooks(BaseController& owner)
{
    return std::make_unique<ParamLinksHooks>(owner);
}

struct BaseController::UndoCaptureHooks final : BaseController::Hooks, IUndoCaptureHooks
{
    explicit UndoCaptureHooks(BaseController& owner) : mOwner(owner) {}

    const ParamDescriptor& CapturedDescriptor(uint32_t paramId) const override
    {
        return mOwner.GetParamDescriptor(paramId);
    }

    ParamInterface* FindCapturedParam(uint32_t paramId) const override
    {
        return mOwner.LookUpParam(paramId);
    }

    bool InstrumentOfParam(uint32_t paramId, uint32_t& instrument) const override
    {
        uint32_t slot = 0;
        if (!mOwner.GetSlotIdFromParamId(paramId, slot))
            return false;
        instrument = mOwner.mSlots[slot].mInstrumentIndex;
        return true;
    }

    bool IsDrivenByMapping(uint32_t paramId) override
    {
        return mOwner.mMappingManager.IsMappedToPlainParam(paramId);
    }

    bool FindMappingDriver(uint32_t paramId, uint32_t& driver) override
    {
        return mOwner.mMappingManager.GetMappedParamId(paramId, driver);
    }

    bool IsTerminating() const override
    {
        return mOwner.mTerminating.load();
    }

    bool IsStateBeingApplied() const override
    {
        return mOwner.mHostState.IsApplying();
    }

    void ChangeCaptured(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        mOwner.OnChangeCaptured(source, paramId, value);
    }

    BaseController& mOwner;
};

std::unique_ptr<BaseController::Hooks> BaseController::NewUndoCaptureHooks(BaseController& owner)
{
    return std::make_unique<UndoCaptureHooks>(owner);
}

struct BaseController::MappingUndoHooks final : BaseController::Hooks, IMappingUndoCapture
{
    explicit MappingUndoHooks(BaseController& owner) : mOwner(owner) {}

    void ExecuteSpecialCommand(int32_t source, uint32_t paramId, const ParamValue& value, int32_t force) override
    {
        mOwner.ExecuteSpecialCommand(source, paramId, value, force);
    }
    // The history is stepping while it applies an undo or a redo.
    bool IsHistoryStepping() const override { return mOwner.mUndoSystem.IsBusy(); }
    bool IsWritingForUser() const override { return mOwner.IsWritingForUser(); }

    BaseController& mOwner;
};

std::unique_ptr<BaseController::Hooks> BaseController::NewMappingUndoHooks(BaseController& owner)
{
    return std::make_unique<MappingUndoHooks>(owner);
}
} // namespace WrapperLib
