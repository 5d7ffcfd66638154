#pragma once

#include "enginelib/src/Params/ParamValue.h"

#include <cstdint>

namespace WrapperLib
{
// The controller's undo capture, for the changes a hardware control makes through its
// mapping: the control itself changes on the controller's change road, the parameter it
// moves only here. It also tells which programmatic writes are the user's own changes.
class IMappingUndoCapture
{
public:
    virtual ~IMappingUndoCapture() = default;
    // Records the change for undo under the source; force != 0 records even where the
    // controller's own rules would not (a macro turned from a control).
    virtual void ExecuteSpecialCommand(int32_t source, uint32_t paramId, const ParamValue& value, int32_t force) = 0;
    // An undo or redo is writing its values back now.
    virtual bool IsHistoryStepping() const { return false; }
    // An action is writing a value on the user's behalf now (a reset the user's choice makes).
    virtual bool IsWritingForUser() const { return false; }
};
} // namespace WrapperLib
