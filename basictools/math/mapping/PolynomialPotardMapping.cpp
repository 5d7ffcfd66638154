/*
 * Evaluates a power curve and its mirror image, singly through std::pow and in blocks through
 * kernels that VectorMath runs. Each kernel is written once over an operation set O, so the SSE
 * and scalar block paths share one formula. A change to Map must be repeated in its kernel and in
 * InverseMap.
 */
#include "basictools/math/mapping/PolynomialPotardMapping.h"

#include "basictools/math/mapping/VectorMath.h"

#include <cmath>

namespace Kelvora::MappingTools
{
namespace
{
struct PolynomialKernel
{
    float mPower;

    template <class O>
    typename O::V Apply(typename O::V x) const
    {
        return VectorMath::Pow<O>(x, O::Set(mPower));
    }
};

struct InvPolynomialKernel
{
    float mPower;

    template <class O>
    typename O::V Apply(typename O::V x) const
    {
        // With power 2, x = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
        const typename O::V one = O::Set(1.0f);
        return O::Sub(one, VectorMath::Pow<O>(O::Sub(one, x), O::Set(mPower)));
    }
};
} // namespace

float PolynomialPotardMapping::Map(float x) const
{
    return std::pow(x, mPower);
}

float PolynomialPotardMapping::InverseMap(float y) const
{
    // The reciprocal power undoes Map: with power 2, 0.5 maps to 0.25 and comes back as 0.5.
    return std::pow(y, 1.0f / mPower);
}

void PolynomialPotardMapping::MapBlockSse(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::SseOps>(values, count, PolynomialKernel{mPower});
}

void PolynomialPotardMapping::MapBlockScalar(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::ScalarOps>(values, count, PolynomialKernel{mPower});
}

float InvPolynomialPotardMapping::Map(float x) const
{
    return 1.0f - std::pow(1.0f - x, mPower);
}

float InvPolynomialPotardMapping::InverseMap(float y) const
{
    // With power 2, 0.4375 gives 1 - sqrt(0.5625) = 0.25.
    return 1.0f - std::pow(1.0f - y, 1.0f / mPower);
}

void InvPolynomialPotardMapping::MapBlockSse(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::SseOps>(values, count, InvPolynomialKernel{mPower});
}

void InvPolynomialPotardMapping::MapBlockScalar(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::ScalarOps>(values, count, InvPolynomialKernel{mPower});
}
} // namespace Kelvora::MappingTools
