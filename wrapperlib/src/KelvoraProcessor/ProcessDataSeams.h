#pragma once

// What the process-data manager needs of its neighbours, kept narrow so that the controller,
// the processor-slot manager and the audio side can plug in (and tests can fake them).

#include "Params/ParamDescriptor.h"

#include <cstddef>
#include <cstdint>

namespace WrapperLib
{
class PlugInHandler;

// The controller, as the process-data manager reads it on the message thread.
class IProcessDataController
{
public:
    virtual ~IProcessDataController() = default;

    // The host has called process since the flag was last cleared.
    virtual bool IsAudioStarted() const = 0;
    // The id of the slot's "KeyboardNote1" (first of 128 key parameters), -1 when absent
    // (the bits of an internal id otherwise).
    virtual int32_t GetKeyboardNoteBaseId(uint32_t slot) const = 0;
    virtual bool GetSlotIdFromParamId(uint32_t paramId, uint32_t& slot) const = 0;
    // A descriptor with an empty name when the id has none.
    virtual const ParamDescriptor& GetDescriptorFromParamId(uint32_t paramId) const = 0;
};

// The per-slot processor handlers of the processor-slot manager.
class IProcessorSlots
{
public:
    virtual ~IProcessorSlots() = default;

    virtual std::size_t GetSlotCount() const = 0;
    // Null when the slot holds no handler.
    virtual PlugInHandler* GetSlotHandler(std::size_t slot) = 0;
};
} // namespace WrapperLib
