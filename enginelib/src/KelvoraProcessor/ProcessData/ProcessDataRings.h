#pragma once

// The fixed-capacity rings between the message thread and the threads that process a slot.
// Each ring has exactly one producing and one consuming thread: pushes and pops are wait-free
// and allocate nothing; the two indices live on separate cache lines.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataNeighbours.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"

#include <boost/lockfree/spsc_queue.hpp>

#include <cstddef>
#include <cstdint>

namespace WrapperLib
{
// A ring holding at most capacity entries (capacity + 1 places).
template <class T, std::size_t capacity>
using ProcessDataRing = boost::lockfree::spsc_queue<T, boost::lockfree::capacity<capacity>>;

// A processor output parameter on its way to the message thread.
struct SOutputParamEntry
{
    int32_t mParamId = -1; // plug-in parameter id
    int32_t mSampleOffset = 0;
    float mValue = 0.0f; // normalised
};

// A processor output data message on its way to the message thread: the data lies in the
// slot's pool when mInPool, else it is a malloc block.
struct SOutputDataEntry
{
    int32_t mParamId = -1;
    bool mInPool = false;
    uint64_t mSize = 0;
    void* mData = nullptr;
};

constexpr std::size_t kParamPacketCapacity = 16384;
constexpr std::size_t kMessagePacketCapacity = 4096;
constexpr std::size_t kMidiPacketCapacity = 1024;
constexpr std::size_t kMidiOutPacketCapacity = 256;
constexpr std::size_t kDelayedParamCapacity = 1792;
constexpr std::size_t kOutputQueueCapacity = 512;

using ParamInputRing = ProcessDataRing<Processor::ParameterPacket, kParamPacketCapacity>;
using MessageInputRing = ProcessDataRing<Processor::MessagePacket, kMessagePacketCapacity>;
using DelayedParamRing = ProcessDataRing<Processor::ParameterPacket, kDelayedParamCapacity>;
using MidiInputRing = ProcessDataRing<Processor::KelvoraMIDIPacket, kMidiPacketCapacity>;
using MessageOutputRing = ProcessDataRing<SOutputDataEntry, kOutputQueueCapacity>;
using ParamOutputRing = ProcessDataRing<SOutputParamEntry, kOutputQueueCapacity>;
using ReleaseRing = ProcessDataRing<Processor::MessagePacket, kMessagePacketCapacity>;
// A macro's block adds an entry per target it moves: room for many blocks between drains.
constexpr std::size_t kHostPlayedCapacity = 4096;
using HostPlayedRing = ProcessDataRing<SHostPlayedEntry, kHostPlayedCapacity>;
} // namespace WrapperLib
