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

// The name and display prefixes of a part's parameters (InstrumentKinds.h):
// - preset hosts (1, 50, 60) count parts from 1: part 0 (the whole preset) gives two empty
//   texts, part n gives "_Slot" + n + "_" and "Part " + n;
// - 4 gives "Patch" + n + "_" and "Patch " + (n + 1); 7 gives "PROG" + n + "_" and "Upper" for
//   part 0, "Lower" for the others; 13 and 26 give "Voice" + n + "_" and "Voice " + (n + 1);
// - every other instrument, and a negative part, gives two empty texts.
SPartParameterPrefix GetPartParameterPrefix(int64_t part, int64_t instrument);
} // namespace WrapperLib
