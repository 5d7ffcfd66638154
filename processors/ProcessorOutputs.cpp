/*
 * Keeps three output lists, each with a count and a flag that says whether the host has taken it.
 * Blocks fill the lists through the Add and Set calls; the Take calls hand out pointers into this
 * object's own storage and raise the flag. StartBlock then empties just the taken lists, while
 * Clear empties them regardless.
 */
#include "processors/ProcessorOutputs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VexoSynth
{
namespace
{
// Meter changes smaller than this are not worth a message to the host.
constexpr float kMeterResolution = 1e-4f;
} // namespace

template <typename T, typename U>
bool ProcessorOutputs::Take(SList<T>& state, U** list, uint32_t* count)
{
    if (list == nullptr || count == nullptr)
        return false;
    *list = state.mData;
    *count = state.mTaken ? 0 : state.mCount;
    // The count stays as it is until StartBlock, so the flag alone makes a second take return 0
    // entries.
    state.mTaken = true;
    return true;
}

void ProcessorOutputs::StartBlock()
{
    if (mParameters.mTaken)
    {
        mParameters.mCount = 0;
        mParameters.mTaken = false;
        // The peak window ends when the parameters are taken; until then it grows across blocks.
        mWindowPeak = 0.0f;
    }
    if (mData.mTaken)
    {
        mData.mCount = 0;
        mData.mTaken = false;
    }
    if (mMidi.mTaken)
    {
        mMidi.mCount = 0;
        mMidi.mTaken = false;
    }
}

// mReportedPeak survives on purpose: it records what the host last received, and AddMeter still
// has to compare with it.
void ProcessorOutputs::Clear()
{
    mParameters.mCount = 0;
    mData.mCount = 0;
    mMidi.mCount = 0;
    mParameters.mTaken = mData.mTaken = mMidi.mTaken = false;
    mWindowPeak = 0.0f;
}

void ProcessorOutputs::AddMeter(uint32_t index, float peak)
{
    mWindowPeak = std::max(mWindowPeak, peak);
    if (std::fabs(mWindowPeak - mReportedPeak) <= kMeterResolution)
    {
        // Withdraws a message from an earlier block that is no longer needed. With 0.5 last
        // reported, a window peak of 0.3 queues a message; if the peak then climbs to 0.5 before
        // the host takes it, there is nothing new to tell.
        mParameters.mCount = 0;
        return;
    }
    mMeterPacket = {static_cast<int32_t>(index), 0, mWindowPeak};
    mParameters.mCount = 1;
}

void ProcessorOutputs::SetData(uint32_t index, const uint8_t* data, uint32_t size)
{
    // Stops at the parameter's own slot or at the first free one. With indices 7 and 9 stored, 9
    // finds slot 1 and the count stays 2, while 3 finds slot 2 and the count becomes 3.
    uint32_t slot = 0;
    while (slot < mData.mCount && mDataPackets[slot].mIndex != static_cast<int32_t>(index))
        ++slot;
    if (slot == kDataMessages)
        return;
    const uint32_t taken = std::min(size, kDataBytes);
    if (data != nullptr && taken > 0)
        std::memcpy(mDataBytes[slot].data(), data, taken);
    Processor::MessagePacket& packet = mDataPackets[slot];
    packet = {};
    packet.mIndex = static_cast<int32_t>(index);
    packet.mSize = taken;
    packet.mData = mDataBytes[slot].data();
    mData.mCount = std::max(mData.mCount, slot + 1);
}

bool ProcessorOutputs::AddMidi(const Processor::KelvoraMIDIPacket& packet)
{
    if (mMidi.mCount >= kMidiCapacity)
        return false;
    mMidiPackets[mMidi.mCount++] = packet;
    return true;
}

bool ProcessorOutputs::TakeParameters(Processor::ParameterPacket** list, uint32_t* count)
{
    // Read before Take, which raises the flag. Only a message that is really handed over may move
    // mReportedPeak; a repeated or empty take must leave it alone.
    const bool reports = !mParameters.mTaken && mParameters.mCount > 0;
    if (!Take(mParameters, list, count))
        return false;
    if (reports)
        mReportedPeak = mMeterPacket.mValue;
    return true;
}

bool ProcessorOutputs::TakeData(Processor::MessagePacket** list, uint32_t* count)
{
    return Take(mData, list, count);
}

bool ProcessorOutputs::TakeMidi(Processor::KelvoraMIDIPacket** list, uint32_t* count)
{
    return Take(mMidi, list, count);
}
} // namespace VexoSynth
