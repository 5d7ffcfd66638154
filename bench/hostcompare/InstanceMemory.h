#pragma once

#include <filesystem>
#include <string>

namespace HostCompare
{
// What instances of one plug-in add to a host process's resident size (and live heap), from
// the process as a host has it with the plug-in scanned: the first instance, then each further
// one made while the first lives (with one editor open on the first, when asked).
struct SInstanceMemory
{
    double mFirstMb = 0.0;
    double mFurtherMb = 0.0;     // per further instance; 0 with one instance
    double mFirstHeapMb = 0.0;   // the live heap's part of the same
    double mFurtherHeapMb = 0.0;
    int mHostParameters = 0;
    std::string mError;
};

// The option that makes the benchmark a child loading instances of one bundle:
// "--instance-memory=<bundle>" "<instances>" "<1 with an editor open, else 0>".
inline constexpr const char* kInstanceMemoryOption = "--instance-memory=";

// The child's whole work, in a process of its own so that it inherits no other plug-in's pages:
// prints one line "instance_memory ..." and returns the exit code.
int RunInstanceMemoryChild(const std::filesystem::path& bundle, int instances, bool withEditor, double sampleRate,
                           int blockSize);

// This executable as such a child (its environment inherited).
SInstanceMemory MeasureInstanceMemoryInChild(const std::filesystem::path& bundle, int instances, bool withEditor);
} // namespace HostCompare
