#pragma once

// Counts the mutex locks taken through pthread_mutex_lock and pthread_mutex_trylock in the
// executable that links BenchLockCounter.cpp (std::mutex and JUCE's critical sections both
// end there), so that a benchmark can show a path takes none.

#include <cstdint>

namespace BenchSupport
{
uint64_t LockCount();

// The locks taken since construction.
class LockScope
{
public:
    LockScope() : mStart(LockCount()) {}
    uint64_t Elapsed() const { return LockCount() - mStart; }

private:
    uint64_t mStart;
};
} // namespace BenchSupport
