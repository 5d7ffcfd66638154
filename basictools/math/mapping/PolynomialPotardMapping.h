/*
 * Declares two power curves that bend in opposite directions, each set by a single exponent and
 * offered for single values and for blocks.
 */
#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

namespace Kelvora::MappingTools
{
// x^p.
class PolynomialPotardMapping : public IVectorPotardMapping
{
public:
    // Power 1 is a straight line; power 2 stays low at first, with 0.25 at position 0.5.
    explicit PolynomialPotardMapping(float power) : mPower(power) {}

    float Map(float x) const override;
    float InverseMap(float y) const override;
    void MapBlockSse(float* values, uint32_t count) const override;
    void MapBlockScalar(float* values, uint32_t count) const override;

protected:
    float mPower;
};

// 1 - (1 - x)^p: the polynomial seen from the other end.
class InvPolynomialPotardMapping : public IVectorPotardMapping
{
public:
    // Power 2 rises early, with 0.75 at position 0.5.
    explicit InvPolynomialPotardMapping(float power) : mPower(power) {}

    float Map(float x) const override;
    float InverseMap(float y) const override;
    void MapBlockSse(float* values, uint32_t count) const override;
    void MapBlockScalar(float* values, uint32_t count) const override;

protected:
    float mPower;
};
} // namespace Kelvora::MappingTools
