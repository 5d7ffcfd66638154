// Mapping mode, the selected target and the current part, as far as the loading and
// assignment need them; choosing the part from the edited preset comes with part selection.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "basictools/Log.h"

#include <algorithm>
#include <stdexcept>

namespace WrapperLib
{
// Receives parameter changes and passes them to OnParamChanged inside a snapshot scope, turning
// exceptions from the handling into log lines. The helpers recognise reserved parameters by id and
// write the selected target and the mapping mode through the parameter manager, so that listeners
// learn of them. A reserved parameter that doesn't exist is skipped without an error.
void ParamMappingMgr::ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source)
{
    SnapshotScope snapshot(*this);
    // A listener callback: nothing may leave it.
    try
    {
        OnParamChanged(paramId, value, source);
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, "Mapping update of parameter ", paramId,
                              " failed: ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, "Mapping update of parameter ", paramId,
                              " failed");
    }
}

// Optional and required parameters come from separate lookups, hence the two loops. The range mode
// isn't in either list, so OnParamChanged tests it separately.
bool ParamMappingMgr::IsReservedParam(uint32_t paramId)
{
    for (const int32_t index :
         {MappingOptionalParam::kControllerTabSelect1, MappingOptionalParam::kMapControllerTab,
          MappingOptionalParam::kMacroEdited, MappingOptionalParam::kCurrentMapAssignTargetParamId,
          MappingOptionalParam::kMacroAssignedParamIdChanged})
        if (ParamInterface* reserved = ReservedParam(index); reserved != nullptr && reserved->GetId() == paramId)
            return true;
    for (const int32_t index : {MappingRequiredParam::kMidiAssign, MappingRequiredParam::kMidiControllerName})
        if (ParamInterface* reserved = RequiredReservedParam(index); reserved != nullptr && reserved->GetId() == paramId)
            return true;
    return false;
}


void ParamMappingMgr::SetSelectedParamId(int32_t paramId)
{
    ParamInterface* target = ReservedParam(MappingOptionalParam::kCurrentMapAssignTargetParamId);
    if (target == nullptr)
        return;
    // Only -1 stays negative, as "no target". Other ids pass through uint32_t first, so one with
    // the top bit set, such as -2147483648, is written as 2147483648.
    const float value = paramId == -1 ? -1.0f : static_cast<float>(static_cast<uint32_t>(paramId));
    mParamManager.SetParamValue(kSourceProgrammatic, target->GetId(), value);
}

// Writes just the parameter; mMappingInProgress changes when OnMappingModeChanged handles the
// notification.
void ParamMappingMgr::SetMappingModeParam(bool on)
{
    ParamInterface* mode = ReservedParam(MappingOptionalParam::kMapAssignModeOn);
    if (mode == nullptr)
        return;
    mParamManager.SetParamValue(kSourceProgrammatic, mode->GetId(), on ? 1.0f : 0.0f);
}
} // namespace WrapperLib
