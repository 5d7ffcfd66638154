// Mapping mode, the selected target and the current part, as far as the loading and
// assignment need them; choosing the part from the edited preset comes with part selection.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/ParamInterface.h"

#include <algorithm>

namespace WrapperLib
{
void ParamMappingMgr::ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source)
{
    if (source == kSourceMappingTarget)
        return;
    ParamInterface* mode = ReservedParam(MappingOptionalParam::kMapAssignModeOn);
    if (mode != nullptr && mode->GetId() == paramId)
        mMappingInProgress = value.IsFloat() && value.GetFloat() > 0.0f;
}

void ParamMappingMgr::SelectCurrentPart(uint32_t partHint)
{
    if (!mReady || mPartSelectionSuspended)
        return;
    mCurrentPart = std::min<uint32_t>(partHint, 2);
}

void ParamMappingMgr::SetSelectedParamId(int32_t paramId)
{
    ParamInterface* target = ReservedParam(MappingOptionalParam::kCurrentMapAssignTargetParamId);
    if (target == nullptr)
        return;
    const float value = paramId == -1 ? -1.0f : static_cast<float>(static_cast<uint32_t>(paramId));
    mParamManager.SetParamValue(kSourceProgrammatic, target->GetId(), value);
}

void ParamMappingMgr::SetMappingModeParam(bool on)
{
    ParamInterface* mode = ReservedParam(MappingOptionalParam::kMapAssignModeOn);
    if (mode == nullptr)
        return;
    mParamManager.SetParamValue(kSourceProgrammatic, mode->GetId(), on ? 1.0f : 0.0f);
}
} // namespace WrapperLib
