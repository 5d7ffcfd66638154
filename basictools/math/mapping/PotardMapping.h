#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

#include <cstdint>

namespace Kelvora::MappingTools
{
// A value mapping: a plain range, display precisions, a shared curve and a flip flag.
// Copied freely; the curve is borrowed from the process-wide stores and never owned.
struct PotardMapping
{
    // The usual default: a linear curve over 0..1 with automatic precision.
    PotardMapping();
    // The curve of (type, p1, p2) comes from the shared cache; types 0 to 16. Type 0 is
    // linear over 0..1 whatever the range given. Callers without curve parameters pass
    // p1 = 1 and p2 = 0.5. An unknown type or a refused parameter throws CException.
    PotardMapping(uint32_t type, int32_t precision, float min, float max, float p1, float p2);

    // Position (0..1, clamped) to plain value.
    float ToPlain(float position) const;
    // Plain value to position in 0..1.
    float ToNormalized(float plain) const;

    float min;
    float max;
    int32_t precision;         // decimals shown; -1 automatic
    int32_t precisionFineTune; // decimals during fine adjustment
    const IPotardMapping* curve;
    bool flipped;
};
} // namespace Kelvora::MappingTools
