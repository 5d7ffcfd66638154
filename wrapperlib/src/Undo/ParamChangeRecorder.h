#pragma once

// Which parameter changes enter the undo history, and the controller's copy of the current
// preset that gives a preset parameter its old value.

#include "enginelib/src/Params/ParamValue.h"

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>

namespace WrapperLib
{
class IUndoController;
class UndoSystem;
struct ParamDescriptor;

class ParamChangeRecorder
{
public:
    // currentPreset is the controller's copy of the current preset; it must outlive this.
    ParamChangeRecorder(IUndoController& controller, UndoSystem& undoSystem,
                        JuceKelvoraLib::PresetData& currentPreset);

    // Runs before the controller stores newValue: takes the old value (from the preset copy
    // for a parameter saved in presets, storing newValue there), and records the change
    // when it qualifies. A non-zero force skips the tests of source, flags and state; the
    // undo system's own gate still applies.
    void RecordChange(int32_t source, uint32_t paramId, const ParamValue& newValue, int32_t force);

    // The edit-gesture bookkeeping of BeginParamEdit / EndParamEdit, under the same tests.
    void OnBeginParamEdit(int32_t source, uint32_t paramId);
    void OnEndParamEdit(int32_t source, uint32_t paramId);

    // The undo system records now, the parameter's flags qualify and the source counts.
    bool IsRecordable(int32_t source, uint32_t paramId) const;

private:
    ParamValue TakeOldValue(const ParamDescriptor& descriptor, uint32_t paramId, const ParamValue& newValue);

    IUndoController& mController;
    UndoSystem& mUndoSystem;
    JuceKelvoraLib::PresetData& mCurrentPreset;
};
} // namespace WrapperLib
