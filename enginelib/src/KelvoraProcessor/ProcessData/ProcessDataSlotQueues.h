#pragma once

// The per-slot queues the process-data manager owns, and the small records of a block's host
// changes and keyboard lights.

#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackRingBuffer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/PlayedValueTable.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPool.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataRings.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace WrapperLib
{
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
    // Owned one by one: a stream's address is handed to the displays and stays valid for the
    // slot's life, however many streams are added after it.
    PerSlot<std::vector<std::unique_ptr<FeedbackRingBuffer>>> mFeedbackStreams;
    // The last value of each host parameter the host changed through a block, for the
    // message thread's parameters (what the next saved state holds), and the targets the
    // block's mappings moved.
    HostPlayedRing mHostPlayedValues;
    // The latest of them by parameter, which a full ring never loses.
    PlayedValueTable mHostPlayedLatest;
};

// One point of a host parameter change.
struct SMappablePoint
{
    float mValue = 0.0f;
    int32_t mSampleOffset = 0;
};

// A key of the keyboard display to light or release after a block.
struct SKeyboardNote
{
    int32_t mParamId = -1; // -1: nothing to send
    int32_t mSampleOffset = 0;
    float mValue = 0.0f;
};
} // namespace WrapperLib
