/*
 * Reduces a host block's parameter points and MIDI packets to what one internal block needs,
 * appending to lists of fixed capacity. A parameter run is normally sampled at a single host
 * position; when it has no point that early, the starting value comes from the remembered list or,
 * failing that, from the reader. Events are only selected, shifted and copied. Without samples
 * there is nothing to sample at, so just the final values are stored, for a later call to
 * interpolate from.
 */
#include "enginelib/src/KelvoraProcessor/Hosting/RebufferizerPackets.h"

using Processor::KelvoraMIDIPacket;
using Processor::ParameterPacket;

namespace WrapperLib
{
namespace
{
// The run of equal indices that starts at first: one past its last packet.
uint32_t RunEnd(const ParameterPacket* source, uint32_t count, uint32_t first)
{
    // Only neighbours are compared, so an index that returns later in the list forms a run of its
    // own.
    uint32_t end = first + 1;
    while (end < count && source[end].mIndex == source[first].mIndex)
        ++end;
    return end;
}

const ParameterPacket* FindIndex(const ParameterList& list, int32_t index)
{
    for (const ParameterPacket& packet : list)
        if (packet.mIndex == index)
            return &packet;
    return nullptr;
}

bool AllAtBlockStart(const ParameterPacket* first, const ParameterPacket* end)
{
    for (const ParameterPacket* packet = first; packet != end; ++packet)
        if (packet->mSampleOffset != 0)
            return false;
    return true;
}

float Interpolate(const ParameterPacket& from, const ParameterPacket& to, int32_t x)
{
    const int32_t distance = to.mSampleOffset - from.mSampleOffset;
    // Points on one offset would divide by zero. Otherwise value 1 at offset 0 and 2 at offset 10
    // give 1.5 at x = 5.
    if (distance <= 0)
        return from.mValue;
    const float slope = (to.mValue - from.mValue) / static_cast<float>(distance);
    return static_cast<float>(x - from.mSampleOffset) * slope + from.mValue;
}

// One run [first, end) of index i; appends at most one value (or the whole run, see above).
void RebufferRun(const ParameterPacket* first, const ParameterPacket* end,
                 ParameterList& destination, ParameterList& remembered, int32_t x, int32_t l,
                 int32_t outputOffset, ParameterValueReader& reader)
{
    const int32_t index = first->mIndex;
    // Once x reaches l, such a run takes the general path below, which then appends nothing for
    // it.
    if (end - first > 1 && x < l && AllAtBlockStart(first, end))
    {
        for (const ParameterPacket* packet = first; packet != end; ++packet)
            destination.Append({index, outputOffset, packet->mValue});
        return;
    }

    const ParameterPacket* last = end - 1;
    const ParameterPacket* before = nullptr; // the last point at or before x
    // There is no early exit: of several points sharing an offset, the last one wins.
    for (const ParameterPacket* packet = first; packet != end; ++packet)
        if (packet->mSampleOffset <= x)
            before = packet;

    ParameterPacket from{};
    const ParameterPacket* next = nullptr;
    if (before != nullptr)
    {
        from = *before;
        next = before + 1 < end ? before + 1 : nullptr;
    }
    else
    {
        if (const ParameterPacket* known = FindIndex(remembered, index))
            from = *known;
        else
        {
            from = {index, 0, reader(static_cast<uint32_t>(index))};
            remembered.Append(from);
        }
        next = first;
    }

    // The last branch catches a point that lies between two sampling positions: with x = 64 and l
    // = 32, a final point at 40 is still sent, but one at 32 is not, because a call at x = 32
    // matches it exactly.
    if (from.mSampleOffset == x)
        destination.Append({index, outputOffset, from.mValue});
    else if (x <= last->mSampleOffset && next != nullptr)
        destination.Append({index, outputOffset, Interpolate(from, *next, x)});
    else if (last->mSampleOffset > x - l)
        destination.Append({index, outputOffset, last->mValue});
    // Otherwise the change was delivered to an earlier block already.
}
} // namespace

void RebufferParameters(const ParameterPacket* source, uint32_t count, ParameterList& destination,
                        ParameterList& remembered, int32_t x, int32_t l, int32_t outputOffset,
                        ParameterValueReader reader)
{
    for (uint32_t first = 0; first < count;)
    {
        const uint32_t end = RunEnd(source, count, first);
        RebufferRun(source + first, source + end, destination, remembered, x, l, outputOffset,
                    reader);
        first = end;
    }
}

void RebufferEvents(const KelvoraMIDIPacket* source, uint32_t count, MidiList& destination,
                    int32_t sampleCount, int32_t start, int32_t length, int32_t position)
{
    const int32_t segmentEnd = start + length;
    const bool reachesBlockEnd = segmentEnd >= sampleCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        KelvoraMIDIPacket packet = source[i];
        const int32_t offset = packet.mSampleOffset;
        // With sampleCount 128, start 96, length 32 and position 0, offset 100 becomes 4, and a
        // late packet at 130 lands on 31.
        if (offset >= start && offset < segmentEnd)
            packet.mSampleOffset = offset - start + position;
        else if (reachesBlockEnd && offset >= sampleCount)
            packet.mSampleOffset = sampleCount - 1 - start + position;
        else
            continue;
        destination.Append(packet);
    }
}

void RememberLastPoints(const ParameterPacket* source, uint32_t count, ParameterList& remembered)
{
    for (uint32_t first = 0; first < count;)
    {
        const uint32_t end = RunEnd(source, count, first);
        const ParameterPacket& last = source[end - 1];
        bool replaced = false;
        for (uint32_t i = 0; i < remembered.Count(); ++i)
        {
            ParameterPacket& known = remembered.Data()[i];
            if (known.mIndex == last.mIndex)
            {
                known.mValue = last.mValue;
                replaced = true;
            }
        }
        // Offset -1 places the value one sample before the next block: from 0 there to a point of
        // 1 at offset 3, x = 0 yields 0.25.
        if (!replaced)
            remembered.Append({last.mIndex, -1, last.mValue});
        first = end;
    }
}
} // namespace WrapperLib
