#include "basictools/math/mapping/LinearPotardMapping.h"

#include "basictools/math/mapping/VectorMath.h"

namespace Kelvora::MappingTools
{
namespace
{
struct ReverseKernel
{
    template <class O>
    typename O::V Apply(typename O::V x) const
    {
        return O::Sub(O::Set(1.0f), x);
    }
};
} // namespace

void ReversePotardMapping::MapBlockSse(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::SseOps>(values, count, ReverseKernel{});
}

void ReversePotardMapping::MapBlockScalar(float* values, uint32_t count) const
{
    VectorMath::MapGroups<VectorMath::ScalarOps>(values, count, ReverseKernel{});
}
} // namespace Kelvora::MappingTools
