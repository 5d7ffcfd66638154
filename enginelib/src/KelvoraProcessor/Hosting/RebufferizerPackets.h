#pragma once

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"
#include "enginelib/src/KelvoraProcessor/Hosting/RebufferizerCallbacks.h"

#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace WrapperLib
{
// Storage of trivial values without a per-element fill: assigning a value to each element of
// the packet lists cost more than the rest of the processor's set-up.
template <class Value>
class TrivialBuffer
{
    static_assert(std::is_trivially_copyable_v<Value> && std::is_trivially_destructible_v<Value>,
                  "values live in raw storage");

public:
    // Storage whose values stay unset: for lists that write every value before reading it.
    void Allocate(size_t count)
    {
        Take(count, [](size_t bytes) { return std::malloc(bytes); });
    }
    // Storage of zeros, taken zeroed from the allocator.
    void AllocateZeroed(size_t count)
    {
        Take(count, [](size_t bytes) { return std::calloc(1, bytes); });
    }
    void Release()
    {
        mValues.reset();
        mSize = 0;
    }
    void Zero()
    {
        if (mSize != 0)
            std::memset(static_cast<void*>(mValues.get()), 0, mSize * sizeof(Value));
    }

    size_t Size() const { return mSize; }
    Value* Data() { return mValues.get(); }
    const Value* Data() const { return mValues.get(); }

private:
    struct SFree
    {
        void operator()(Value* values) const { std::free(values); }
    };
    template <class Allocator>
    void Take(size_t count, Allocator allocate)
    {
        mValues.reset();
        mSize = 0;
        if (count == 0)
            return;
        mValues.reset(static_cast<Value*>(allocate(count * sizeof(Value))));
        if (mValues == nullptr)
            throw std::bad_alloc();
        mSize = count;
    }
    std::unique_ptr<Value[], SFree> mValues;
    size_t mSize = 0;
};

// A packet list of fixed capacity: the storage is allocated on the message thread, the audio
// thread only appends and empties. Packets beyond the capacity are dropped. Nothing reads a
// packet the list has not appended (the processor is given the count), so the storage is
// never filled.
template <class Packet>
class RebufferList
{
public:
    void Allocate(uint32_t capacity)
    {
        mEntries.Allocate(capacity);
        mCount = 0;
    }
    void Release()
    {
        mEntries.Release();
        mCount = 0;
    }

    bool Append(const Packet& packet)
    {
        if (mCount >= mEntries.Size())
            return false;
        mEntries.Data()[mCount++] = packet;
        return true;
    }
    void Clear() { mCount = 0; }

    bool IsAllocated() const { return mEntries.Size() != 0; }
    bool IsEmpty() const { return mCount == 0; }
    uint32_t Count() const { return mCount; }
    Packet* Data() { return mEntries.Data(); }
    const Packet* Data() const { return mEntries.Data(); }
    const Packet* begin() const { return mEntries.Data(); }
    const Packet* end() const { return mEntries.Data() + mCount; }

private:
    TrivialBuffer<Packet> mEntries;
    uint32_t mCount = 0;
};

using ParameterList = RebufferList<Processor::ParameterPacket>;
using MidiList = RebufferList<Processor::KelvoraMIDIPacket>;

// The host block's parameter points, taken run by run (a run: consecutive packets of one
// index in offset order), turned into at most one value per run at host position x for a
// block of length l, appended to destination with sample offset outputOffset. A run of several
// points all at offset 0 passes on every point while x is below l, so that a value switched at
// the block start reaches the processor as a sequence. A run without a point at or before x is
// interpolated from the remembered value of its index, or from the reader's value, which is
// then remembered. destination and remembered may be the same list.
void RebufferParameters(const Processor::ParameterPacket* source, uint32_t count,
                        ParameterList& destination, ParameterList& remembered, int32_t x,
                        int32_t l, int32_t outputOffset, ParameterValueReader reader);

// The host block's MIDI packets inside the segment [start, start + length) of a block of
// sampleCount samples, moved to the internal block position. The segment that reaches the
// block end also takes the packets at or past the end, on its last sample.
void RebufferEvents(const Processor::KelvoraMIDIPacket* source, uint32_t count, MidiList& destination,
                    int32_t sampleCount, int32_t start, int32_t length, int32_t position);

// For a host block without samples: each run's last point replaces (or joins) the remembered
// value of its index, so that a parameter flush reaches the processor with the next block.
void RememberLastPoints(const Processor::ParameterPacket* source, uint32_t count,
                        ParameterList& remembered);
} // namespace WrapperLib
