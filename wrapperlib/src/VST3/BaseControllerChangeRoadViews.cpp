// The controller's side of the change road's objects (the linked parameters and the undo
// capture): what they ask of it, and the road's operations forwarded to them.

#include "wrapperlib/src/VST3/BaseController.h"

namespace WrapperLib
{
void BaseController::AddParamLink(uint32_t paramId, uint32_t targetId, bool enabled, int32_t conditionId)
{
    mParamLinks.Add(paramId, targetId, enabled, conditionId);
}

void BaseController::ExecuteSpecialCommand(int32_t source, uint32_t paramId, const ParamValue& value, int32_t force)
{
    // Initialize's own values (the init preset's) are no user's change: nothing qualifies for
    // the history then, and a later change takes the stored value as its old one.
    if (hostContext != nullptr && !mInitialized.load())
        return;
    mUndoCapture.Capture(source, paramId, value, force);
}

void BaseController::BeginParamEdit(int32_t source, uint32_t paramId)
{
    beginEdit(paramId);
    mUndoCapture.BeginEdit(source, paramId);
}

void BaseController::EndParamEdit(int32_t source, uint32_t paramId)
{
    endEdit(paramId);
    mUndoCapture.EndEdit(source, paramId);
}

bool BaseController::IsMappingEditInProgress() const
{
    return mMappingManager.IsMappingInProgress();
}

ParamInterface* BaseController::FindLinkCondition(uint32_t paramId) const
{
    return LookUpParam(paramId);
}

void BaseController::ChangeLinkTarget(int32_t source, uint32_t targetId, ParamValue& value)
{
    ChangeRoad(source, targetId, value);
}

const ParamDescriptor& BaseController::CapturedDescriptor(uint32_t paramId) const
{
    return GetParamDescriptor(paramId);
}

ParamInterface* BaseController::FindCapturedParam(uint32_t paramId) const
{
    return LookUpParam(paramId);
}

bool BaseController::InstrumentOfParam(uint32_t paramId, uint32_t& instrument) const
{
    uint32_t slot = 0;
    if (!GetSlotIdFromParamId(paramId, slot))
        return false;
    instrument = mSlots[slot].mInstrumentIndex;
    return true;
}

bool BaseController::IsDrivenByMapping(uint32_t paramId)
{
    return mMappingManager.IsMappedToPlainParam(paramId);
}

bool BaseController::FindMappingDriver(uint32_t paramId, uint32_t& driver)
{
    return mMappingManager.GetMappedParamId(paramId, driver);
}

bool BaseController::IsTerminating() const
{
    return mTerminating.load();
}

bool BaseController::IsStateBeingApplied() const
{
    return mHostState.IsApplying();
}

void BaseController::ChangeCaptured(int32_t source, uint32_t paramId, const ParamValue& value)
{
    OnChangeCaptured(source, paramId, value);
}
} // namespace WrapperLib
