#pragma once

// The clock of the widgets that pace themselves by elapsed time (stream readers): a function,
// so that tests can move time by hand.

#include <chrono>
#include <functional>

namespace JuceKelvoraLib
{
using SteadyTime = std::chrono::steady_clock::time_point;
using SteadyClock = std::function<SteadyTime()>;

inline SteadyTime SteadyNow()
{
    return std::chrono::steady_clock::now();
}
} // namespace JuceKelvoraLib
