#pragma once

#include "basictools/math/mapping/PotardMapping.h"

#include <cstdint>
#include <string>
#include <vector>

namespace WrapperLib
{
class FeedbackRingBuffer;
}

namespace JuceKelvoraLib
{
class MidiAssignable;

// A parameter-bound widget's one road to a parameter: its value, texts and descriptor facts,
// its edits and edit gestures. Owned by the view that asked for it.
class IParameterController
{
public:
    virtual ~IParameterController() = default;

    // Host parameters give their normalised value.
    virtual float GetValue() = 0;
    // The current value's bytes (a float's own 4 bytes).
    virtual void GetData(const void*& outBytes, uint64_t& outSize) = 0;
    // The value's bytes up to the first zero byte, never beyond its size.
    virtual std::string GetDataAsString() = 0;
    virtual bool HasName() const = 0;
    virtual bool HasItems() const = 0;
    virtual int32_t GetItemCount() const = 0;
    virtual int32_t GetItemIndex() = 0;
    virtual bool IsResetable() const = 0;
    virtual float GetDefaultValue() = 0;
    // -1 when not bound to a processor parameter.
    virtual int32_t GetProcessorParamIndex() const = 0;
    virtual const std::string& GetName() const = 0;
    // The parameter's current name.
    virtual const std::string& GetDisplayName() = 0;
    virtual std::string GetDefaultDisplayName() const = 0;
    // The item text or the view's text of the value, with its unit.
    virtual std::string GetValueText() = 0;
    virtual const std::string& GetDescription() const = 0;
    virtual const std::string& GetUnit() const = 0;
    virtual std::vector<std::string> GetItems() const = 0;
    virtual const MappingTools::PotardMapping& GetMapping() const = 0;
    // The descriptor's reversed flag: the control runs from its maximum down.
    virtual bool IsReversed() const { return false; }
    virtual bool IsMidiAssignable() const = 0;
    // Put before the name in the MIDI assignment list; "" when the parameter has none.
    virtual std::string GetMidiPrefixName() const { return {}; }
    virtual bool IsMappable() const = 0;
    virtual bool IsMacroAssignable() const = 0;
    // A click in mapping mode may make the parameter a target of the edited mapping.
    virtual bool IsMapTarget() const { return false; }
    virtual bool IsPresetRelevant() const = 0;
    // An edit reaches the host or is saved (and so is recorded for undo): no place for the
    // editor's internal requests.
    virtual bool IsHostOrSaved() const { return false; }
    virtual bool IsBypass() const = 0;
    // Whether a local preset of the editor may store the parameter.
    virtual bool IsSavable() const { return true; }
    virtual bool IsDataParameter() const = 0;
    virtual uint64_t GetDataSize() const = 0;
    // The descriptor's behaviour flags, and what the A/B comparison reads of them.
    virtual uint64_t GetDescriptorFlags() const { return 0; }
    virtual bool IsExcludedFromComparison() const { return false; }
    // A data parameter whose length changes with its contents.
    virtual bool HasVariableSizeData() const { return false; }
    // A stream parameter's value only announces its stream: the record itself comes from
    // here, never from the value's bytes. Null while the stream does not exist (yet).
    virtual bool IsStreamParameter() const { return false; }
    virtual WrapperLib::FeedbackRingBuffer* GetFeedbackStream() { return nullptr; }
    // The host sees a gesture exactly when the widget brackets its changes with these.
    virtual bool BeginEdit() = 0;
    virtual bool EndEdit() = 0;
    // Both flags go unchanged to the manager's SetLastSelectedParameterId.
    virtual bool SelectForMidiAssignment(bool unselect, bool flag) = 0;
    virtual void SetData(const void* bytes, uint32_t size, bool notify) = 0;
    virtual void SetValue(float value, bool notify) = 0;
    virtual bool IsSelectedForMidiAssignment() = 0;
    virtual void ClearMidiAssignmentSelection() = 0;

    // Read directly by MidiAssignable.
    uint32_t mParamId = 0xFFFFFFFFu;
    // Written by MidiAssignable::SetController; not owned.
    MidiAssignable* mMidiAssignable = nullptr;
};
} // namespace JuceKelvoraLib
