#pragma once

// The waits of Waits.h that need no message loop, for test programs without JUCE: a condition
// that another thread makes true is checked with a deadline of seconds, never after a fixed
// sleep.

#include <chrono>
#include <thread>

namespace TestWaits
{
inline constexpr std::chrono::milliseconds kDeadline{30000};

// Checks the condition between turns of `turn` until it holds or the deadline passes; whether
// it holds.
template <class Condition, class Turn>
bool WaitUntil(Condition&& condition, Turn&& turn, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        turn();
    }
    return true;
}

// Sleeps briefly between checks: for what another thread makes while this one runs no
// message loop.
template <class Condition>
bool PollUntil(Condition&& condition, std::chrono::milliseconds deadline = kDeadline)
{
    return WaitUntil(condition, [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, deadline);
}
} // namespace TestWaits
