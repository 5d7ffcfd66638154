#pragma once

#include <filesystem>
#include <string>

namespace HostCompare
{
// The cost of making an instance as a host does (createInstanceFromDescription: load,
// initialise, set up; then prepareToPlay), the bundle already scanned.
struct SLoadTimes
{
    double mFirstMs = 0.0;  // the first instance in a process
    double mSecondMs = 0.0; // the median of further instances, made while the first lives
    int mHostParameters = 0; // of the instances made: both sides must load as many
    std::string mError;
};

// The option that makes the benchmark a child measuring one bundle's loads.
inline constexpr const char* kLoadTimingOption = "--load-timing=";

// The child's whole work, in a process of its own so that the first instance is the first: prints
// one line "load_ms <first> <second> <host parameters>" and returns the exit code.
int RunLoadTimingChild(const std::filesystem::path& bundle, double sampleRate, int blockSize);

// Runs this executable as such a child `runs` times for the bundle (its environment inherited):
// the medians of the children's figures.
SLoadTimes MeasureLoadsInChildren(const std::filesystem::path& bundle, int runs);
} // namespace HostCompare
