#pragma once

// The first step of every parameter change, run before the value is stored: the echo of a
// macro the host moved is not captured, two instruments' commands name their undo steps, and
// a qualifying change enters the undo history with its old value. Also the undo side of the
// edit gestures. Message thread only.

#include "enginelib/src/Params/ParamValue.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace WrapperLib
{
class IUndoController;
class ParamInterface;
class UndoSystem;
struct ParamDescriptor;

// What the undo capture needs of the controller.
class IUndoCaptureHooks
{
public:
    virtual const ParamDescriptor& CapturedDescriptor(uint32_t paramId) const = 0;
    virtual ParamInterface* FindCapturedParam(uint32_t paramId) const = 0;
    // The instrument of the parameter's slot; false when the id names no slot.
    virtual bool InstrumentOfParam(uint32_t paramId, uint32_t& instrument) const = 0;
    // A host parameter a mapping drives, and the parameter that drives it.
    virtual bool IsDrivenByMapping(uint32_t paramId) = 0;
    virtual bool FindMappingDriver(uint32_t paramId, uint32_t& driver) = 0;
    virtual bool IsTerminating() const = 0;
    virtual bool IsStateBeingApplied() const = 0;
    // A change entered the history.
    virtual void ChangeCaptured(int32_t source, uint32_t paramId, const ParamValue& value) = 0;

protected:
    ~IUndoCaptureHooks() = default;
};

class ControllerUndoCapture
{
public:
    // Both outlive the capture; the steps recorded reach the controller through undoAccess.
    ControllerUndoCapture(IUndoCaptureHooks& hooks, UndoSystem& undo, IUndoController& undoAccess)
        : mHooks(hooks), mUndo(undo), mUndoAccess(undoAccess)
    {
    }
    ControllerUndoCapture(const ControllerUndoCapture&) = delete;
    ControllerUndoCapture& operator=(const ControllerUndoCapture&) = delete;

    // force != 0 captures whatever the source and the flags say.
    void Capture(int32_t source, uint32_t paramId, const ParamValue& value, int32_t force);
    // Whether a change of the source enters the history (and an edit gesture opens).
    bool Qualifies(int32_t source, const ParamDescriptor& descriptor) const;
    void BeginEdit(int32_t source, uint32_t paramId);
    void EndEdit(int32_t source, uint32_t paramId);
    // A change that enters no history however it is made (a restored state's values): its
    // value only becomes the old value of the next captured change of the parameter.
    void RecordValue(uint32_t paramId, const ParamValue& value);

private:
    void RunSequencerCommand(int32_t source, const ParamDescriptor& descriptor, const ParamValue& value);
    void RunVoiceConversionCommand(const ParamDescriptor& descriptor, const ParamValue& value);

    IUndoCaptureHooks& mHooks;
    UndoSystem& mUndo;
    IUndoController& mUndoAccess;
    // Ids whose next change is not captured (the echo of a macro the host moved).
    std::set<uint32_t> mSkipIds;
    // The value each preset parameter had at its last change, by the name a preset stores it
    // under (the slot's prefix and the parameter's name): kept across loads and restored
    // states, whose ids may name other parameters.
    std::map<std::string, ParamValue> mLastRecordedValues;
    // The recorded value (else current) as the old one, the new value recorded in its place.
    ParamValue TakeLastRecordedValue(const std::string& key, const ParamValue& current, const ParamValue& value);
    // The key of a preset parameter; false for one a preset does not keep.
    bool RecordKeyOf(uint32_t paramId, const ParamDescriptor& descriptor, std::string& key) const;
    bool mAnalysisPending = false;
};
} // namespace WrapperLib
