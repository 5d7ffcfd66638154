#pragma once

// Control Changes from a synth device, handed from the MIDI input thread to the message thread.
// At most one value waits per controller number (a later value replaces it, keeping the first
// arrival's place), so the queue holds at most 128 entries and never allocates: a device that
// floods controllers cannot grow memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace WrapperLib
{
class ControlChangeQueue
{
public:
    static constexpr size_t kCapacity = 128;

    struct SChange
    {
        uint8_t mNumber = 0;
        uint8_t mValue = 0;
    };
    using Batch = std::array<SChange, kCapacity>;

    ControlChangeQueue() { mWaiting.fill(kNone); }

    // Any thread; numbers above 127 are ignored.
    void Push(uint8_t number, uint8_t value);
    // Moves the waiting changes, in arrival order, into the batch; returns how many.
    size_t TakeAll(Batch& out);

private:
    static constexpr int16_t kNone = -1;

    std::mutex mMutex;
    // The waiting value per number, kNone when none waits.
    std::array<int16_t, kCapacity> mWaiting{};
    // Numbers in arrival order.
    std::array<uint8_t, kCapacity> mOrder{};
    size_t mCount = 0;
};
} // namespace WrapperLib
