#pragma once

// A layout value that becomes whole pixels, truncated toward zero: a value no int holds
// (infinite, NaN, beyond 32 bits) fails the read instead of converting into an undefined
// result.

#include "basictools/Exception.h"

#include <climits>
#include <cmath>
#include <string>

namespace JuceKelvoraLib
{
inline int WholePixels(double value, const std::string& drawable, const char* attribute, const char* function)
{
    const double truncated = std::trunc(value);
    if (!std::isfinite(truncated) || truncated < INT_MIN || truncated > INT_MAX)
    {
        const std::string shown = std::isnan(value) ? "nan" : std::isinf(value) ? (value < 0 ? "-inf" : "inf")
                                                                                : std::to_string(value);
        throw CException("Invalid value of " + std::string(attribute) + " for drawable " + drawable + " (" + shown +
                             ")",
                         function, __LINE__);
    }
    return static_cast<int>(truncated);
}
} // namespace JuceKelvoraLib
