#include "basictools/math/mapping/ExponentialPotardMapping.h"

#include "basictools/math/mapping/VectorMath.h"

#include <cmath>

namespace Kelvora::MappingTools
{
namespace
{
struct ExponentialKernel
{
    float mK;
    float mScale;

    template <class O>
    typename O::V Apply(typename O::V x) const
    {
        if (mK == 0.0f)
            return x;
        const typename O::V grown = VectorMath::Exp<O>(O::Mul(O::Set(mK), x));
        return O::Mul(O::Sub(grown, O::Set(1.0f)), O::Set(mScale));
    }
};

struct BipolarExpKernel
{
    float mK;
    float mScale;

    template <class O>
    typename O::V Apply(typename O::V x) const
    {
        using V = typename O::V;
        if (mK == 0.0f)
            return x;
        const V one = O::Set(1.0f);
        const V half = O::Set(0.5f);
        // Both halves use e^(k |2x - 1|).
        const V distance = O::AndBits(O::Sub(O::Add(x, x), one), 0x7fffffffu);
        const V grown = VectorMath::Exp<O>(O::Mul(O::Set(mK), distance));
        const V upper = O::Add(half, O::Mul(O::Set(0.5f * mScale), O::Sub(grown, one)));
        const V lower = O::Mul(half, O::Add(one, O::Mul(O::Set(mScale), O::Sub(one, grown))));
        return O::Select(O::Greater(x, half), upper, lower);
    }
};
} // namespace

ExponentialPotardMapping::ExponentialPotardMapping(float k)
    : ExponentialPotardMapping(k, 1.0f / (std::exp(k) - 1.0f))
{
}

ExponentialPotardMapping::ExponentialPotardMapping(float k, float scale) : mK(k), mScale(scale) {}

float ExponentialPotardMapping::Map(float x) const
{
    if (IsStraight())
        return x;
    return (std::exp(mK * x) - 1.0f) * mScale;
}

float ExponentialPotardMapping::InverseMap(float y) const
{
    if (IsStraight())
        return y;
    return std::log(y / mScale + 1.0f) / mK;
}

void ExponentialPotardMapping::MapBlockSse(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::SseOps>(values, count, ExponentialKernel{mK, mScale});
}

void ExponentialPotardMapping::MapBlockScalar(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::ScalarOps>(values, count, ExponentialKernel{mK, mScale});
}

float BipolarExpPotardMapping::Map(float x) const
{
    if (IsStraight())
        return x;
    if (x > 0.5f)
        return 0.5f + 0.5f * mScale * (std::exp(mK * (2.0f * x - 1.0f)) - 1.0f);
    return 0.5f * (1.0f + mScale * (1.0f - std::exp(mK * (1.0f - 2.0f * x))));
}

float BipolarExpPotardMapping::InverseMap(float y) const
{
    if (IsStraight())
        return y;
    if (y > 0.5f)
        return 0.5f + 0.5f * std::log((2.0f * y - 1.0f) / mScale + 1.0f) / mK;
    return 0.5f * (1.0f - std::log((1.0f - 2.0f * y) / mScale + 1.0f) / mK);
}

void BipolarExpPotardMapping::MapBlockSse(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::SseOps>(values, count, BipolarExpKernel{mK, mScale});
}

void BipolarExpPotardMapping::MapBlockScalar(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::ScalarOps>(values, count, BipolarExpKernel{mK, mScale});
}
} // namespace Kelvora::MappingTools
