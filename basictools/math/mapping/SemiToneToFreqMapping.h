#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

namespace Kelvora::MappingTools
{
// A frequency from f0 at position 0 up a span of s semitones at position 1.
class SemiToneToFreqMapping : public IScalarPotardMapping
{
public:
    SemiToneToFreqMapping(float baseFrequency, float span);

    float Map(float x) const override;
    float InverseMap(float y) const override;
    bool IsAbsolute() const override { return true; }

private:
    float mBaseFrequency;
    float mSpan;
    float mTwelfth;
    float mInverseBaseFrequency;
    float mInverseSpan;
};
} // namespace Kelvora::MappingTools
