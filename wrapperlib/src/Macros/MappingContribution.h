#pragma once

// What one mapping adds to its target and the total a target plays, from plain values, so
// the message thread (reading parameters) and the processing path (reading a published
// copy) give the same numbers.

#include <cmath>
#include <cstddef>

namespace WrapperLib
{
// Envelopes are at most this many points long.
constexpr size_t kMaxEnvelopePoints = 32;

struct SEnvelopeValues
{
    float mX[kMaxEnvelopePoints] = {};
    float mY[kMaxEnvelopePoints] = {};
    size_t mCount = 0;
    float mSteps = 0.0f;
};

// A preset or a host state may carry a non-finite value; each counts as its neutral one.
inline float FiniteOr(float value, float neutral)
{
    return std::isfinite(value) ? value : neutral;
}

// The number of active steps of an envelope: trunc(steps x points), within 0 .. points - 1.
size_t ActiveSteps(float steps, size_t points);

// The contribution of one mapping: the mappable's value through the envelope, times the
// bipolar amount (2 x amount - 1). A switch target takes the step's low Y.
float MappingContributionOf(float amount, float mappableValue, const SEnvelopeValues& envelope, bool isSwitch);

// base + contributions clipped to 0 .. 1; a sum that is not a number gives the base.
float MappingTotalOf(float base, float contributions);
} // namespace WrapperLib
