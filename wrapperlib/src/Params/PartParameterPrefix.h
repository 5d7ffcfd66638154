#pragma once

#include <cstdint>
#include <string>

namespace WrapperLib
{
struct SPartParameterPrefix
{
    std::string mNamePrefix;    // put before a parameter's name, e.g. "_Slot1_"
    std::string mDisplayPrefix; // put before its shown name, e.g. "Part 1"
};

// The name prefixes of a part's parameters. For the preset kinds 1, 50 and 60: slot 0 gives
// two empty texts, slot n > 0 gives "_Slot" + n + "_" and "Part " + n. Other kinds give
// empty texts here.
SPartParameterPrefix GetPartParameterPrefix(int32_t slot, int32_t presetKind);
} // namespace WrapperLib
