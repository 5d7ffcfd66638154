#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

#include <vector>

namespace Kelvora::MappingTools
{
// Plain values at evenly spaced positions, interpolated linearly between them.
class TablePotardMapping : public IVectorPotardMapping
{
public:
    // The values must be strictly increasing and not empty (std::invalid_argument).
    explicit TablePotardMapping(const std::vector<float>& values);

    // Positions outside 0..1 are clamped (not a number gives 0).
    float Map(float x) const override;
    // 0 at or below the first value; positive infinity above the last one.
    float InverseMap(float y) const override;
    void MapBlockSse(float* values, uint32_t count) const override;
    void MapBlockScalar(float* values, uint32_t count) const override;
    bool IsAbsolute() const override { return true; }

    float First() const { return mValues.front(); }
    float Last() const { return mValues[Count() - 1]; }
    uint32_t Count() const { return static_cast<uint32_t>(mValues.size() - 1); }

private:
    // The values and a copy of the last one, so that position 1 reads a neighbour.
    std::vector<float> mValues;
};
} // namespace Kelvora::MappingTools
