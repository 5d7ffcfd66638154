/*
 * Maps a position to a frequency that doubles every 12 semitones, and back.
 */
#include "basictools/math/mapping/SemiToneToFreqMapping.h"

#include <cmath>

namespace Kelvora::MappingTools
{
SemiToneToFreqMapping::SemiToneToFreqMapping(float baseFrequency, float span)
    : mBaseFrequency(baseFrequency), mSpan(span), mTwelfth(1.0f / 12.0f),
      mInverseBaseFrequency(1.0f / baseFrequency), mInverseSpan(1.0f / span)
{
}

float SemiToneToFreqMapping::Map(float x) const
{
    // With base 440 and span 12, position 1 gives 440 * 2^1 = 880.
    return mBaseFrequency * std::exp2((x * mSpan) * mTwelfth);
}

float SemiToneToFreqMapping::InverseMap(float y) const
{
    // 880 gives log2(2) * 12 / 12 = 1.
    return std::log2(y * mInverseBaseFrequency) * (mInverseSpan * 12.0f);
}
} // namespace Kelvora::MappingTools
