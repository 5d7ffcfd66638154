/*
 * One mutex guards a value slot per controller number and the arrival list; Push fills both and
 * TakeAll drains them.
 */
#include "wrapperlib/src/Midi/ControlChangeQueue.h"

namespace WrapperLib
{
void ControlChangeQueue::Push(uint8_t number, uint8_t value)
{
    if (number >= kCapacity)
        return;
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mWaiting[number] == kNone)
        mOrder[mCount++] = number;
    mWaiting[number] = static_cast<int16_t>(value);
}

size_t ControlChangeQueue::TakeAll(Batch& out)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const size_t count = mCount;
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t number = mOrder[i];
        out[i] = {number, static_cast<uint8_t>(mWaiting[number])};
        // Without this reset a later Push would not list the number again, and its value would
        // never come out.
        mWaiting[number] = kNone;
    }
    mCount = 0;
    return count;
}
} // namespace WrapperLib
