#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

namespace Kelvora::MappingTools
{
// (e^(k x) - 1) c with c = 1 / (e^k - 1), so that 0 maps to 0 and 1 to 1. k = 0 is the
// limit of the curve, the straight line, rather than a division by zero.
class ExponentialPotardMapping : public IVectorPotardMapping
{
public:
    explicit ExponentialPotardMapping(float k);
    // For curves whose scale is a fixed constant rather than computed from k.
    ExponentialPotardMapping(float k, float scale);

    float Map(float x) const override;
    float InverseMap(float y) const override;
    void MapBlockSse(float* values, uint32_t count) const override;
    void MapBlockScalar(float* values, uint32_t count) const override;

protected:
    bool IsStraight() const { return mK == 0.0f; }

    float mK;
    float mScale;
};

// The exponential curve on each half around 0.5, symmetric about the centre.
class BipolarExpPotardMapping : public ExponentialPotardMapping
{
public:
    explicit BipolarExpPotardMapping(float k) : ExponentialPotardMapping(k) {}

    float Map(float x) const override;
    float InverseMap(float y) const override;
    void MapBlockSse(float* values, uint32_t count) const override;
    void MapBlockScalar(float* values, uint32_t count) const override;
};
} // namespace Kelvora::MappingTools
