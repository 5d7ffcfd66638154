#pragma once

// A computed position truncated toward zero into a coordinate the toolkit can add sizes to:
// a value no integer holds (a huge expression, NaN) stops at the limits instead of
// converting undefined.

#include <cmath>

namespace JuceKelvoraLib
{
inline int PlacementCoordinate(float value)
{
    constexpr float kLimit = static_cast<float>(1 << 30);
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return 1 << 30;
    if (value <= -kLimit)
        return -(1 << 30);
    return static_cast<int>(std::trunc(value));
}
} // namespace JuceKelvoraLib
