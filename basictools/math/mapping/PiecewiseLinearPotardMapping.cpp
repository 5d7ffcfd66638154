#include "basictools/math/mapping/PiecewiseLinearPotardMapping.h"

namespace Kelvora::MappingTools
{
float PiecewiseLinearPotardMapping::Map(float x) const
{
    if (x < 0.75f)
        return x * 1.33333337f * mKnee;
    return mKnee + 4.0f * (x - 0.75f) * (1.0f - mKnee);
}

float PiecewiseLinearPotardMapping::InverseMap(float y) const
{
    const float x = y < mKnee ? 0.75f * y / mKnee : 0.75f + 0.25f * (y - mKnee) / (1.0f - mKnee);
    // Not a number (a degenerate knee) fails both tests and gives 0.
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}
} // namespace Kelvora::MappingTools
