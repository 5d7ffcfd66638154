#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

namespace Kelvora::MappingTools
{
// A ratio from 1/h at position 0 through 1 at the centre to h at position 1: the reciprocal
// moves linearly below the centre, the ratio itself above it.
class HarmonicMapping : public IVectorPotardMapping
{
public:
    explicit HarmonicMapping(float order) : mOrder(order) {}

    float Map(float x) const override;
    float InverseMap(float y) const override;
    void MapBlockSse(float* values, uint32_t count) const override;
    void MapBlockScalar(float* values, uint32_t count) const override;
    bool IsAbsolute() const override { return true; }

private:
    float mOrder;
};
} // namespace Kelvora::MappingTools
