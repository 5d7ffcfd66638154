#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

namespace Kelvora::MappingTools
{
// A decreasing curve over the plain range lo..hi: the reciprocal of the plain value
// lo + (hi - lo) y moves linearly with the position, so position 0 gives 1 and 1 gives 0.
class InversePotardMapping : public IScalarPotardMapping
{
public:
    // Throws CException when the range contains 0 or hi is not above lo.
    InversePotardMapping(float lo, float hi);

    float Map(float x) const override;
    float InverseMap(float y) const override;

private:
    float mLo;
    float mInverseHi;
    float mHi;
    float mInverseLo;
};
} // namespace Kelvora::MappingTools
