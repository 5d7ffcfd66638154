#include "basictools/math/mapping/IPotardMapping.h"

namespace Kelvora::MappingTools
{
void IVectorPotardMapping::MapBlock(float* values, uint32_t count) const
{
#if defined(__SSE2__)
    MapBlockSse(values, count);
#else
    MapBlockScalar(values, count);
#endif
}

void IScalarPotardMapping::MapBlock(float* values, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
        values[i] = Map(values[i]);
}
} // namespace Kelvora::MappingTools
