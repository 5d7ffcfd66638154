#include "basictools/math/mapping/InversePotardMapping.h"

#include "basictools/Exception.h"

namespace Kelvora::MappingTools
{
InversePotardMapping::InversePotardMapping(float lo, float hi) : mLo(lo), mHi(hi)
{
    const bool positive = lo > 0.0f && hi > 0.0f;
    const bool negative = lo < 0.0f && hi < 0.0f;
    if (!positive && !negative)
        THROW_EXCEPTION("Inverse Mapping range should not cross 0 value");
    if (!(hi > lo))
        THROW_EXCEPTION("Max value must be bigger than min value");
    mInverseHi = 1.0f / hi;
    mInverseLo = 1.0f / lo;
}

float InversePotardMapping::Map(float x) const
{
    return (1.0f / (mInverseHi + x * (mInverseLo - mInverseHi)) - mLo) / (mHi - mLo);
}

float InversePotardMapping::InverseMap(float y) const
{
    return (1.0f / (mLo + y * (mHi - mLo)) - mInverseHi) / (mInverseLo - mInverseHi);
}
} // namespace Kelvora::MappingTools
