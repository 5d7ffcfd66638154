/*
 * Converts between a control position and a plain value by combining flip, curve and range.
 * ToPlain applies them in that order and ToNormalized undoes them in reverse.
 */
#include "basictools/math/mapping/PotardMapping.h"

#include "basictools/math/mapping/PotardMappingCache.h"

#include <algorithm>

namespace Kelvora::MappingTools
{
namespace
{
// Not a number gives 0, so that no caller ever receives one as a position.
float ClampUnit(float x)
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}
} // namespace

PotardMapping::PotardMapping() : PotardMapping(1, -1, 0.0f, 1.0f, 1.0f, 0.5f) {}

PotardMapping::PotardMapping(uint32_t type, int32_t precision_, float min_, float max_, float p1,
                             float p2)
    : min(min_), max(max_), precision(precision_), precisionFineTune(precision_),
      curve(PotardMappingCache::Instance().Get(type, p1, p2)), flipped(false)
{
    if (type == 0)
    {
        min = 0.0f;
        max = 1.0f;
    }
}

float PotardMapping::ToPlain(float position) const
{
    const float x = ClampUnit(flipped ? 1.0f - position : position);
    const float y = curve->Map(x);
    // An absolute curve already returns plain values, so the range must not scale them again.
    if (curve->IsAbsolute())
        return y;
    return min + (max - min) * y;
}

float PotardMapping::ToNormalized(float plain) const
{
    float u = plain;
    if (!curve->IsAbsolute())
    {
        // The bounds are sorted because a range may run downwards: from 10 to 0, plain 2.5 gives
        // -7.5 / -10 = 0.75.
        const float clamped = std::clamp(plain, std::min(min, max), std::max(min, max));
        // An empty range would divide zero by zero.
        u = max == min ? 0.0f : (clamped - min) / (max - min);
    }
    const float n = curve->InverseMap(u);
    // The clamp also turns the infinity a table returns above its last value into 1, or 0 when
    // flipped.
    return ClampUnit(flipped ? 1.0f - n : n);
}
} // namespace Kelvora::MappingTools
