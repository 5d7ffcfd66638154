#pragma once

// The meeting point of the message thread and the threads that process the slots: one
// storage block, allocated once, with per slot the arrays handed to the processor and the
// single-producer single-consumer rings that carry values both ways.

#include "KelvoraProcessor/ProcessDataPool.h"
#include "KelvoraProcessor/ProcessDataRings.h"
#include "KelvoraProcessor/ProcessDataSeams.h"
#include "KelvoraProcessor/ProcessorContract.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace WrapperLib
{
class PlugInHandler;

constexpr uint32_t kProcessDataSlotCount = 4; // slot 3 is kept cleared, never processed

// Every member is indexed by slot.
struct SlotQueues
{
    template <class T>
    using PerSlot = std::array<T, kProcessDataSlotCount>;

    SlotQueues();

    PerSlot<std::array<Processor::ParameterPacket, kParamPacketCapacity>> mParamPackets;
    PerSlot<std::array<Processor::MessagePacket, kMessagePacketCapacity>> mMessagePackets;
    PerSlot<std::array<Processor::KelvoraMIDIPacket, kMidiPacketCapacity>> mMidiPackets;
    PerSlot<std::array<Processor::KelvoraMIDIPacket, kMidiOutPacketCapacity>> mMidiOutPackets;
    PerSlot<MessageInputRing> mMessageInputQueue;
    PerSlot<ParamInputRing> mParamInputQueue;
    PerSlot<DelayedParamRing> mDelayedParamQueue;
    PerSlot<MidiInputRing> mMidiInputQueue;
    PerSlot<MessageOutputRing> mMessageOutputQueue;
    PerSlot<DataPool> mDataPools;
    PerSlot<ParamOutputRing> mParamOutputQueue;
    PerSlot<ReleaseRing> mReleaseQueue;
};

class ProcessDataManager
{
public:
    ProcessDataManager();
    ProcessDataManager(const ProcessDataManager&) = delete;
    ProcessDataManager& operator=(const ProcessDataManager&) = delete;
    // Frees every queued data block; never lets a pool error escape.
    virtual ~ProcessDataManager();

    // Message thread, once; a second call logs and replaces the controller.
    void SetUp(IProcessDataController* controller);
    bool IsSetUp() const { return mSetUp.load(); }

    // Empties every ring of the slot, freeing queued data. Only while the slot is locked
    // against processing (or processing has stopped).
    void ClearSlotQueues(uint32_t slot);

    // Thread processing the slot: one output parameter for the message thread; false (and a
    // log line) when the ring is full.
    bool AddParameterPacketOnOutputQueue(uint32_t slot, const SOutputParamEntry& entry);
    // Thread processing the slot: copies one output data message into the slot's pool, or
    // into a malloc block when it does not fit there (dropped instead when canLose). False
    // when nothing was queued.
    bool AddMessageOnOutputQueue(uint32_t slot, int32_t paramId, const void* data, uint64_t size,
                                 bool canLose);
    // Message thread: the next output data message, false when there is none. Throws
    // std::logic_error "forgot to free" when the previous pool block was not given back.
    bool PopOutputMessage(uint32_t slot, SOutputDataEntry& entry);
    // Message thread, in pop order: gives the message's data back (see DataPool::Release).
    void FreeOutputMessage(uint32_t slot, SOutputDataEntry& entry);

    // The handler of the slot, or null (logged) when the slot is beyond the list.
    PlugInHandler* GetHandler(uint32_t slot, IProcessorSlots& slots) const;

    // Message thread: sends one value (a float) or data parameter to the processor of its
    // slot: into the rings once audio has started, straight to the handler before. Keyboard
    // key parameters become notes.
    bool PushParamDataFromProcessorNotify(uint32_t paramId, const void* data, uint64_t size,
                                          IProcessorSlots& slots);

    // The audio side's view of the storage block.
    SlotQueues& GetSlotQueues() { return *mSlotQueues; }

private:
    bool PushKeyboardNote(uint32_t slot, uint32_t paramId, float value);
    bool PushDataParameter(uint32_t slot, const ParamDescriptor& descriptor, const void* data,
                           uint64_t size, IProcessorSlots& slots);
    bool PushValueParameter(uint32_t slot, const ParamDescriptor& descriptor, float value,
                            IProcessorSlots& slots);

    std::atomic<bool> mSetUp{false};
    IProcessDataController* mController = nullptr;
    std::unique_ptr<SlotQueues> mSlotQueues;
};
} // namespace WrapperLib
