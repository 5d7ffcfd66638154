// The parameter selectors' and the macro panel's reads and writes of the reserved parameters.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

namespace WrapperLib
{
// A missing parameter counts as off.
bool ParamMappingMgr::IsMapAssignModeOn()
{
    ParamInterface* mode = ReservedParam(MappingOptionalParam::kMapAssignModeOn);
    return mode != nullptr && mode->GetValue().GetFloat() > 0.0f;
}

void ParamMappingMgr::SelectForMidiCCAssignment(uint32_t paramId)
{
    if (ParamInterface* selected = RequiredReservedParam(MappingRequiredParam::kSelectedForMidiCCAssignment))
        mParamManager.SetParamValue(kSourceProgrammatic, selected->GetId(), static_cast<float>(paramId));
}

// Returns -1 if there is no target.
int32_t ParamMappingMgr::GetCurrentAssignTarget()
{
    ParamInterface* target = ReservedParam(MappingOptionalParam::kCurrentMapAssignTargetParamId);
    if (target == nullptr)
        return -1;
    const float value = target->GetValue().GetFloat();
    // Ids run to 2^32 - 1: a float that large or negative names none.
    if (!(value >= 0.0f) || value >= 4294967296.0f)
        return -1;
    // Converted through uint32_t because ids from 2^31 up do not fit an int32_t and come out
    // negative. They cannot be mistaken for -1: the largest float below 2^32 is 4294967040.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// The number counts from one, so 0 becomes -1, the same value that makes UpdateMacroMappingRange
// look up the edited macro.
int32_t ParamMappingMgr::GetEditedMacroIndex()
{
    return static_cast<int32_t>(MacroEditedNumber()) - 1;
}

bool ParamMappingMgr::IsMidiAssignOn()
{
    ParamInterface* assign = RequiredReservedParam(MappingRequiredParam::kMidiAssign);
    return assign != nullptr && assign->GetValue().GetFloat() > 0.0f;
}

// Does nothing without a preset manager.
void ParamMappingMgr::AnnounceMainSlotEdit()
{
    if (mPresetManager != nullptr)
        mPresetManager->SelectSlot(0, 0, static_cast<unsigned>(-1));
}

void ParamMappingMgr::SetPresetEditedPart(int32_t part)
{
    if (mPresetManager != nullptr)
        mPresetManager->SetEditedPart(part);
}
} // namespace WrapperLib
