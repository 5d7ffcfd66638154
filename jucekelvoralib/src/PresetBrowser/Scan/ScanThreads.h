#pragma once

// The scan's parallel passes over a list: this thread and up to `helpers` more each take the
// next index until none is left.

#include <atomic>
#include <cstddef>
#include <functional>

namespace JuceKelvoraLib
{
// Runs job(index) once for each index below count. A thread stops taking indexes once `stop`
// is set or its job answers false; the first exception stops every thread and is rethrown
// here after all have ended. Without threads to be had, this thread does it all. True when
// every index was taken.
bool ForEachIndexOnThreads(size_t count, size_t helpers, const std::atomic<bool>& stop,
                           const std::function<bool(size_t)>& job);
} // namespace JuceKelvoraLib
