#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

namespace Kelvora::MappingTools
{
class LinearPotardMapping : public IPotardMapping
{
public:
    float Map(float x) const override { return x; }
    float InverseMap(float y) const override { return y; }
    void MapBlock(float*, uint32_t) const override {}
};

// Runs from 1 down to 0.
class ReversePotardMapping : public IVectorPotardMapping
{
public:
    float Map(float x) const override { return 1.0f - x; }
    float InverseMap(float y) const override { return 1.0f - y; }
    void MapBlockSse(float* values, uint32_t count) const override;
    void MapBlockScalar(float* values, uint32_t count) const override;
};
} // namespace Kelvora::MappingTools
