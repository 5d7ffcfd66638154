#pragma once

#include "enginelib/src/Params/ParamValue.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;
namespace DeclarativeUI
{
class IViewControlled;
}
} // namespace JuceKelvoraLib

namespace WrapperLib
{
class FeedbackRingBuffer;
class IParamListener;
class ParamInterface;

// Change sources: the number that travels with every parameter change. The numbers are
// compared (ranges, "at least the first controller source"), so they never change.
enum EChangeSource : int32_t
{
    kSourceHost = 0,             // the host's own change of a host parameter
    kSourceState = 1,            // a host state being applied
    kSourceProgrammatic = 2,     // undo, redo, actions, preferences
    kSourceProcessor = 3,        // a value coming back from the processor
    kSourcePresetLoad = 4,       // a preset being loaded
    kSourceMidi = 5,             // a MIDI controller (the view's linked parameter is its learn target)
    kSourceShowOnly = 6,         // shown to the listeners, never stored
    kSourceMappingTarget = 8,    // the mapping manager, moving a mapping's target
    kSourceMacro = 9,            // the mapping manager, moving a macro
    kFirstControllerSource = 10, // GUI parameter controllers, one each (10, 12, 14 ...)
};

// The source numbers RegisterController hands out: 10, 12, 14 ... Each call returns the
// counter c and moves it to c + 2, or to c + 13 when c + 2 would fall below 11 (the
// counter wrapped). The arithmetic wraps instead of overflowing.
class ControllerSourceCounter
{
public:
    explicit ControllerSourceCounter(int32_t first = kFirstControllerSource) : mNext(first) {}

    int32_t Next()
    {
        const int32_t current = mNext;
        const int32_t stepped = Add(current, 2);
        mNext = stepped < 11 ? Add(current, 13) : stepped;
        return current;
    }

private:
    static int32_t Add(int32_t value, int32_t step)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(step));
    }

    int32_t mNext;
};

// The plug-in controller as parameter-bound code sees it. Everything runs on the message
// thread; SetParamValue posts calls from other threads there first.
class IParamManager
{
public:
    virtual ~IParamManager() = default;

    virtual JuceKelvoraLib::IMidiAssignmentManager& GetMidiAssignmentManager() = 0;
    // The widget (its parameter-bound view) the user selected while MIDI learn or macro
    // mapping is on.
    virtual void SetLastSelectedParameterId(uint32_t paramId, bool unselect, bool flag,
                                            JuceKelvoraLib::DeclarativeUI::IViewControlled* view) = 0;
    // Sets "CurrentParamIdSelectedForMidiCCAssignment" to none (source 2).
    virtual void ClearSelectedParamIdForMidiAssignment() = 0;
    // The id selected for MIDI CC assignment, or 0xFFFFFFFF.
    virtual uint32_t MIDICCAssignmentParamChanged() = 0;

    // The host's beginEdit / endEdit, with the undo system's edit bookkeeping.
    virtual void BeginParamEdit(int32_t source, uint32_t paramId) = 0;
    virtual void EndParamEdit(int32_t source, uint32_t paramId) = 0;
    // The one entry for every change: stores the value and notifies the parameter's
    // listeners synchronously (source 6 notifies without storing); a host parameter's change
    // inside a gesture also goes to the host as performEdit.
    virtual int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) = 0;

    // Editor hooks, with the view of the widget that changed; they do nothing while no
    // editor exists.
    virtual void NotifyGuiValueChanged(uint32_t paramId,
                                       JuceKelvoraLib::DeclarativeUI::IViewControlled* view) = 0;
    virtual void NotifyGuiBeginEdit(uint32_t paramId,
                                    JuceKelvoraLib::DeclarativeUI::IViewControlled* view) = 0;
    virtual void NotifyGuiEndEdit(uint32_t paramId,
                                  JuceKelvoraLib::DeclarativeUI::IViewControlled* view) = 0;

    // Adds the listener to the parameter and returns a fresh source number
    // (ControllerSourceCounter).
    virtual int32_t RegisterController(uint32_t paramId, IParamListener* listener) = 0;
    virtual void UnregisterController(uint32_t paramId, IParamListener* listener) = 0;
    virtual void ChangeRegisteredController(IParamListener* listener, uint32_t oldParamId,
                                            uint32_t newParamId) = 0;

    // Never null: an unknown id logs and throws std::out_of_range
    // ("ParamInterface " + id + " not found").
    virtual ParamInterface* GetParamInterface(uint32_t paramId) = 0;
    // Null when the index or slot is out of range or the parameter does not exist.
    virtual ParamInterface* GetInternalParam(int32_t index, int32_t slot) = 0;
    // Throws std::out_of_range ("ParamInterface for reserved internal " + name +
    // " not found") when it does not exist.
    virtual ParamInterface* GetReservedInternalParam(int32_t index, int32_t slot) = 0;
    // The lookups below answer "none" where only the controller has the tables.
    // Null when the index (0..45) or slot is out of range or the slot has no such parameter.
    virtual ParamInterface* GetMandatoryParam(int32_t /*index*/, int32_t /*slot*/) { return nullptr; }
    // Throws std::out_of_range ("ParamInterface for reserved vst " + name + " not found").
    virtual ParamInterface* GetReservedVstParam(int32_t index, int32_t /*slot*/)
    {
        throw std::out_of_range("ParamInterface for reserved vst " + std::to_string(index) + " not found");
    }
    // The "Has" twins never throw: callers that may meet an absent parameter ask them first.
    virtual bool HasReservedInternalParam(int32_t /*index*/, int32_t /*slot*/) const { return false; }
    virtual bool HasReservedVstParam(int32_t /*index*/, int32_t /*slot*/) const { return false; }

    // The record of a slot's feedback stream; null where there is none.
    virtual FeedbackRingBuffer* GetFeedbackStream(uint32_t /*slot*/, int32_t /*index*/) { return nullptr; }

    // A preset is being loaded into the instrument.
    virtual bool IsPresetLoading() const = 0;
    // A host state is being applied.
    virtual bool IsRestoringState() const = 0;
};
} // namespace WrapperLib
