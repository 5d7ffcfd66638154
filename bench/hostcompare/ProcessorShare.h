#pragma once

// The processor's share of a plug-in's block: both processors behind the compared plug-ins (the
// silent one behind ours, the bench-only JUCE processor behind JUCE's wrapper) add up the
// time-stamp counter ticks of their own work, readable by name in their loaded binaries. The
// layer alone is a block's duration less that share, measured in the same block.

#include <cstdint>
#include <filesystem>
#include <string>

namespace HostCompare
{
class ProcessorShare
{
public:
    // binary: the loaded library that exports `function` (a uint64_t() total of ticks).
    ProcessorShare(const std::filesystem::path& binary, const char* function);

    // Empty when the total can be read; else why not.
    const std::string& Error() const { return mError; }
    // The processor's ticks so far, in nanoseconds (0 where the total cannot be read).
    double Nanoseconds() const;

private:
    uint64_t (*mTicks)() = nullptr;
    std::string mError;
};
} // namespace HostCompare
