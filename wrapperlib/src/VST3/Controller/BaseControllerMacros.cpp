// The controller's macro questions, answered by the mapping manager.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/Params/ParamInterface.h"

namespace WrapperLib
{
namespace
{
constexpr int32_t kMacroEditedEntry = 15;
}

bool BaseController::AreAllMacrosAssigned()
{
    ParamInterface* edited = GetMandatoryParam(kMacroEditedEntry, 0);
    // With the parameter absent or its list empty there is no macro to ask about, so the answer is
    // true.
    if (edited == nullptr || edited->GetItemCount() < 1)
        return true;
    // Its item count sets the macros asked about: 4 items mean macros 0 to 3, stopping at the
    // first unassigned.
    for (int32_t macro = 0; macro < edited->GetItemCount(); ++macro)
        if (!mMappingManager.IsMacroAssigned(static_cast<uint32_t>(macro)))
            return false;
    return true;
}
} // namespace WrapperLib
