#pragma once

// Whether a VST2 host's value is the one the instance holds. Hosts keep values in their session
// files as text, often with 6 significant digits: read back, such a value is a few units of the
// last place away from the one saved. Taken as new, it would move what the instance derives
// from it (the bases under the macros), and a session reloaded would save other bytes.

#include <algorithm>
#include <cmath>

namespace Steinberg
{
namespace Vst
{
// Half a unit of the 6th significant digit, relative to the value, and the error of the float
// the text is read into (half a float unit is up to 6e-8 relative): every float in [1e-6, 1]
// is within it of its own 6-digit print read back, the worst 5.03e-6 away.
constexpr float kHostValueRounding = 5.1e-6f;

inline bool SameHostValue(float value, float held)
{
    return value == held ||
           std::fabs(value - held) <= kHostValueRounding * std::max(std::fabs(value), std::fabs(held));
}
} // namespace Vst
} // namespace Steinberg
