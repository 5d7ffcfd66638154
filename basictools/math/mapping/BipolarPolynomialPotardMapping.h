#pragma once

#include "basictools/math/mapping/IPotardMapping.h"
#include "basictools/math/mapping/PolynomialPotardMapping.h"

namespace Kelvora::MappingTools
{
// The polynomial on each half around the centre 0.5, symmetric about it.
class BipolarPolynomialPotardMapping : public IScalarPotardMapping
{
public:
    explicit BipolarPolynomialPotardMapping(float power) : mPower(power) {}

    float Map(float x) const override;
    float InverseMap(float y) const override;

private:
    float mPower;
};

// A polynomial below the centre m and an inverted polynomial above it; m maps to itself.
class BipolarVariableCenterInvPowPotardMapping : public InvPolynomialPotardMapping
{
public:
    BipolarVariableCenterInvPowPotardMapping(float power, float centre)
        : InvPolynomialPotardMapping(power), mCentre(centre)
    {
    }

    float Map(float x) const override;
    float InverseMap(float y) const override;
    void MapBlockSse(float* values, uint32_t count) const override;
    void MapBlockScalar(float* values, uint32_t count) const override;

private:
    float Curve(float v, float power) const;

    float mCentre;
};
} // namespace Kelvora::MappingTools
