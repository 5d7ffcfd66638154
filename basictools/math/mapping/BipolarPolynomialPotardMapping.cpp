#include "basictools/math/mapping/BipolarPolynomialPotardMapping.h"

#include "basictools/math/mapping/VectorMath.h"

#include <cmath>

namespace Kelvora::MappingTools
{
namespace
{
struct VariableCenterKernel
{
    float mPower;
    float mCentre;
    float mInverseCentre;
    float mInverseUpper; // 1 / (1 - m)

    template <class O>
    typename O::V Apply(typename O::V x) const
    {
        using V = typename O::V;
        const V one = O::Set(1.0f);
        const V centre = O::Set(mCentre);
        const typename O::M upper = O::Greater(x, centre);
        // One power serves both halves: only its base differs.
        const V base =
            O::Select(upper, O::Sub(one, O::Mul(O::Sub(x, centre), O::Set(mInverseUpper))),
                      O::Mul(x, O::Set(mInverseCentre)));
        const V power = VectorMath::Pow<O>(base, O::Set(mPower));
        return O::Select(upper, O::Add(centre, O::Mul(O::Sub(one, centre), O::Sub(one, power))),
                         O::Mul(centre, power));
    }
};
} // namespace

float BipolarPolynomialPotardMapping::Map(float x) const
{
    const float u = 2.0f * x - 1.0f;
    const float sign = u > 0.0f ? 1.0f : (u < 0.0f ? -1.0f : 0.0f);
    return 0.5f + 0.5f * sign * std::pow(std::fabs(u), mPower);
}

float BipolarPolynomialPotardMapping::InverseMap(float y) const
{
    if (y > 0.5f)
        return 0.5f + 0.5f * std::pow(2.0f * y - 1.0f, 1.0f / mPower);
    return 0.5f - 0.5f * std::pow(1.0f - 2.0f * y, 1.0f / mPower);
}

float BipolarVariableCenterInvPowPotardMapping::Curve(float v, float power) const
{
    const float m = mCentre;
    if (v > m)
        return m + (1.0f - m) * (1.0f - std::pow(1.0f - (v - m) / (1.0f - m), power));
    return m * std::pow(v / m, power);
}

float BipolarVariableCenterInvPowPotardMapping::Map(float x) const
{
    return Curve(x, mPower);
}

float BipolarVariableCenterInvPowPotardMapping::InverseMap(float y) const
{
    return Curve(y, 1.0f / mPower);
}

void BipolarVariableCenterInvPowPotardMapping::MapBlockSse(float* values, uint32_t count) const
{
    const VariableCenterKernel kernel{mPower, mCentre, 1.0f / mCentre, 1.0f / (1.0f - mCentre)};
    VectorMath::MapGroups<VectorMath::SseOps>(values, count, kernel);
}

void BipolarVariableCenterInvPowPotardMapping::MapBlockScalar(float* values, uint32_t count) const
{
    const VariableCenterKernel kernel{mPower, mCentre, 1.0f / mCentre, 1.0f / (1.0f - mCentre)};
    VectorMath::MapGroups<VectorMath::ScalarOps>(values, count, kernel);
}
} // namespace Kelvora::MappingTools
