#pragma once

// Counts heap allocations and lock acquisitions made on one thread while it says so. The
// executable replaces malloc's family, operator new and the pthread lock calls, and exports
// them (ENABLE_EXPORTS), so that the calls made inside the loaded plug-in binaries land here too.

#include <cstdint>

namespace HostCompare
{
struct SAudioThreadCounts
{
    uint64_t mAllocations = 0; // malloc, calloc, realloc, aligned forms and operator new
    uint64_t mLocks = 0;       // mutex and read-write lock acquisitions (tries included)
    uint64_t mInstructions = 0; // user-space instructions retired, where the processor counts them
};

// The calling thread's count of user-space instructions retired, read from the processor's
// counter. Instruction counts do not depend on the machine's load, so two runs on different
// machines compare. False where the kernel offers no such counter (many virtual machines):
// valgrind --tool=callgrind then gives the same figure.
bool ReadThreadInstructions(uint64_t& out);

// What the calling thread has counted so far.
SAudioThreadCounts CountsOfThisThread();

// Counts on the calling thread for its lifetime.
class CountingScope
{
public:
    CountingScope();
    ~CountingScope();
    CountingScope(const CountingScope&) = delete;
    CountingScope& operator=(const CountingScope&) = delete;
};
} // namespace HostCompare
