#pragma once

// How tests wait for what a window, a menu, a timer or another thread makes: on the condition
// itself, with a deadline of seconds. ctest runs sixteen test programs side by side on a few
// cores, and a loaded machine can hold a process off its core for seconds, so a fixed short
// wait reads too early there; a condition that holds ends the wait at once.

#include "ConditionWaits.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace TestWaits
{
// Runs the message loop in short turns until the condition holds or the deadline passes.
template <class Condition>
bool PumpUntil(Condition&& condition, std::chrono::milliseconds deadline = kDeadline)
{
    return WaitUntil(condition, [] { juce::MessageManager::getInstance()->runDispatchLoopUntil(5); }, deadline);
}

// Runs the message loop until every message posted before the call has been handled: one
// posted now has come back (the queue keeps its order). A timer posts only when it fires, so
// what a timer makes is waited for with PumpUntil.
inline bool PumpQueued(std::chrono::milliseconds deadline = kDeadline)
{
    const auto arrived = std::make_shared<std::atomic<bool>>(false);
    juce::MessageManager::callAsync([arrived] { arrived->store(true); });
    return PumpUntil([&] { return arrived->load(); }, deadline);
}

// Runs the message loop for that long: to show that something does not happen, or to let pass
// a time the product itself counts; never to wait for something that should happen.
inline void PumpFor(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace TestWaits
