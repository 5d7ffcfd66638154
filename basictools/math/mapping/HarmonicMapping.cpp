#include "basictools/math/mapping/HarmonicMapping.h"

#include "basictools/math/mapping/VectorMath.h"

namespace Kelvora::MappingTools
{
namespace
{
struct HarmonicKernel
{
    float mOrder;

    template <class O>
    typename O::V Apply(typename O::V x) const
    {
        using V = typename O::V;
        const V one = O::Set(1.0f);
        const V h = O::Set(mOrder);
        const V twice = O::Add(x, x);
        const V lower = O::Recip(O::Add(O::Mul(twice, O::Set(1.0f - mOrder)), h));
        // The centre itself takes the upper branch, which gives the same 1.
        const V upper = O::Add(O::Mul(O::Set(mOrder - 1.0f), O::Sub(twice, one)), one);
        return O::Select(O::Less(x, O::Set(0.5f)), lower, upper);
    }
};
} // namespace

float HarmonicMapping::Map(float x) const
{
    const float h = mOrder;
    if (x < 0.5f)
        return 1.0f / (2.0f * x * (1.0f - h) + h);
    if (x > 0.5f)
        return (h - 1.0f) * (2.0f * x - 1.0f) + 1.0f;
    return 1.0f;
}

float HarmonicMapping::InverseMap(float y) const
{
    const float h = mOrder;
    if (y < 1.0f)
        return (1.0f / y - h) / (2.0f * (1.0f - h));
    if (y > 1.0f)
        return (y - 1.0f) / (2.0f * (h - 1.0f)) + 0.5f;
    return 0.5f;
}

void HarmonicMapping::MapBlockSse(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::SseOps>(values, count, HarmonicKernel{mOrder});
}

void HarmonicMapping::MapBlockScalar(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::ScalarOps>(values, count, HarmonicKernel{mOrder});
}
} // namespace Kelvora::MappingTools
