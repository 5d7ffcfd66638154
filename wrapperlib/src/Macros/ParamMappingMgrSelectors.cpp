// The parameter selectors' reads and writes of the reserved parameters.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/ParamInterface.h"
#include "jucekelvoralib/src/Preset/IPresetManager.h"

namespace WrapperLib
{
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

void ParamMappingMgr::SetPresetEditedPart(int32_t part)
{
    if (mPresetManager != nullptr)
        mPresetManager->SetEditedPart(part);
}
} // namespace WrapperLib
