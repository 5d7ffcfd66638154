#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

namespace Kelvora::MappingTools
{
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
