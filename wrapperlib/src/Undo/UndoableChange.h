#pragma once

// The changes the undo system records: the abstract change, one parameter's old and new
// value, and a change made of two caller-supplied functions.

#include "enginelib/src/Params/ParamValue.h"

#include <cstdint>
#include <functional>
#include <string>

namespace WrapperLib
{
class IUndoController;

class UndoableChange
{
public:
    virtual ~UndoableChange() = default;

    // Both answer true when done, false when the change cannot complete now and must be
    // called again later.
    virtual bool Redo() = 0;
    virtual bool Undo() = 0;
    // Absorbs a newer change into this one; true when it did.
    virtual bool MergeWith(const UndoableChange* newer);
    // The change no longer changes anything.
    virtual bool IsNoOp() const;

    std::string mDescription;
};

// One parameter going from an old value to a new one. Redo and undo set the value through
// the controller as a programmatic edit (source 2) and mark the edited preset modified.
class ParameterUndoableChange : public UndoableChange
{
public:
    // Builds the description at once.
    ParameterUndoableChange(uint32_t paramId, const ParamValue& oldValue, const ParamValue& newValue,
                            IUndoController* controller);

    bool Redo() override;
    bool Undo() override;
    // Takes the newer value of a later change of the same parameter.
    bool MergeWith(const UndoableChange* newer) override;
    // The value is back where it started.
    bool IsNoOp() const override;

    // "name : old --> new", or "name modified" for data values.
    void UpdateDescription();

    uint32_t mParamId;
    ParamValue mOldValue;
    ParamValue mNewValue;
    IUndoController* mController;

private:
    bool Apply(const ParamValue& value);
    std::string ValueText(const ParamValue& value) const;
};

// A change made of two functions, each answering whether it could be applied now.
class LambdaUndoableChange : public UndoableChange
{
public:
    LambdaUndoableChange(std::function<bool()> redo, std::function<bool()> undo,
                         const std::string& description);

    bool Redo() override { return mRedo(); }
    bool Undo() override { return mUndo(); }

    std::function<bool()> mRedo;
    std::function<bool()> mUndo;
};
} // namespace WrapperLib
