#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

namespace Kelvora::MappingTools
{
// The meter's position (0 at -70 dB, 0.5 at -20 dB, 1 at 0 dB, above 1 beyond full scale) of
// a linear amplitude: six straight pieces of its decibel value, each lower bound strict.
// Amplitudes at or below -70 dB, and not-a-number, give 0.
float PpmPosition(float amplitude);

// The meter law: a value y stands for the amplitude 10^(-3 y), whose position on the meter
// follows six straight pieces of its decibel value. Map is the exact inverse of that law,
// from 0 at position 0 to 7/6 at position 1 (the law gives 0.95 for y = 1).
class VuMeterMapping : public IScalarPotardMapping
{
public:
    float Map(float x) const override;
    float InverseMap(float y) const override;
};
} // namespace Kelvora::MappingTools
