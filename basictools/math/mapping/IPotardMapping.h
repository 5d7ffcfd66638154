#pragma once

#include <cstdint>

namespace Kelvora::MappingTools
{
// A curve between a control's normalised position (0 to 1) and the value it stands for.
// Curves are immutable once built, so any thread may use them, the audio thread included.
class IPotardMapping
{
public:
    virtual ~IPotardMapping() = default;

    virtual float Map(float x) const = 0;
    virtual float InverseMap(float y) const = 0;
    // Maps the values in place.
    virtual void MapBlock(float* values, uint32_t count) const = 0;
    // True when Map yields the plain value itself, which the record must not scale.
    virtual bool IsAbsolute() const { return false; }
};

// A curve whose block form maps whole groups of four values, with SSE2 or with plain
// floats; both forms give the same results. A last count mod 4 values stay unchanged.
class IVectorPotardMapping : public IPotardMapping
{
public:
    void MapBlock(float* values, uint32_t count) const override;

    virtual void MapBlockSse(float* values, uint32_t count) const = 0;
    virtual void MapBlockScalar(float* values, uint32_t count) const = 0;
};

// A curve whose block form maps every value with Map.
class IScalarPotardMapping : public IPotardMapping
{
public:
    void MapBlock(float* values, uint32_t count) const override;
};
} // namespace Kelvora::MappingTools

namespace MappingTools = Kelvora::MappingTools;
