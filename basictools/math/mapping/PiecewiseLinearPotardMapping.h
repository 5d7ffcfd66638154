#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

namespace Kelvora::MappingTools
{
// Two straight pieces that meet at the knee: the value q at 0.75 of the travel.
class PiecewiseLinearPotardMapping : public IScalarPotardMapping
{
public:
    explicit PiecewiseLinearPotardMapping(float knee) : mKnee(knee) {}

    float Map(float x) const override;
    float InverseMap(float y) const override;

private:
    float mKnee;
};
} // namespace Kelvora::MappingTools
