#pragma once

#include "wrapperlib/src/KelvoraProcessor/ProcessorContract.h"
#include "wrapperlib/src/KelvoraProcessor/RebufferizerCallbacks.h"

#include <cstdint>
#include <vector>

namespace WrapperLib
{
// A packet list of fixed capacity: the storage is allocated on the message thread, the audio
// thread only appends and empties. Packets beyond the capacity are dropped.
template <class Packet>
class RebufferList
{
public:
    void Allocate(uint32_t capacity, const Packet& empty)
    {
        mEntries.assign(capacity, empty);
        mCount = 0;
    }
    void Release()
    {
        std::vector<Packet>().swap(mEntries);
        mCount = 0;
    }

    bool Append(const Packet& packet)
    {
        if (mCount >= mEntries.size())
            return false;
        mEntries[mCount++] = packet;
        return true;
    }
    void Clear() { mCount = 0; }

    bool IsAllocated() const { return !mEntries.empty(); }
    bool IsEmpty() const { return mCount == 0; }
    uint32_t Count() const { return mCount; }
    Packet* Data() { return mEntries.data(); }
    const Packet* Data() const { return mEntries.data(); }
    const Packet* begin() const { return mEntries.data(); }
    const Packet* end() const { return mEntries.data() + mCount; }

private:
    std::vector<Packet> mEntries;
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
