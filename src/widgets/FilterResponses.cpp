/*
 * Turns filter settings and an array of frequencies into decibels for drawing a curve. The
 * multimode filter is computed in blocks of four with SSE: first the power response, then a
 * polynomial logarithm, with lanes outside the logarithm's range recomputed by the plain formula
 * that the scalar entry point uses throughout. The comb has a loop of its own. No state survives a
 * call, and the caller supplies input and output arrays of count floats.
 */
#include "src/widgets/FilterResponses.h"

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace JuceKelvoraLib::Vexo
{
namespace
{
float SectionPower(int slope)
{
    // Using the section n times raises its power response to the nth power, which the logarithm
    // turns into a factor of 10n. Any slope other than 1 or 2 counts as a single section.
    return slope == 1 ? 20.0f : (slope == 2 ? 30.0f : 10.0f);
}

float ScalarDecibels(const SMultiModeResponse& filter, float frequency)
{
    const float ratio = frequency / filter.mCutoff;
    const float x = ratio * ratio;
    if (filter.mType == 0)
        return 10.0f * std::log10(1.0f / (1.0f + x));
    if (filter.mType == 4)
        return 10.0f * std::log10(x / (1.0f + x));
    const float q = filter.mQ;
    // At the cutoff x is 1 and d shrinks to 1 / q^2. With q = 2 the low-pass y is then 4, about 6
    // dB for one section, while the band-pass y is only q, about 3 dB.
    const float d = (1.0f - x) * (1.0f - x) + x / (q * q);
    float y;
    switch (filter.mFamily)
    {
    case kFamilyHighPass:
        y = x * x / d;
        break;
    case kFamilyBandPass:
        y = x / (q * d);
        break;
    case kFamilyNotch:
        // Exactly 0 at the cutoff, where the logarithm gives minus infinity.
        y = (x - 1.0f) * (x - 1.0f) / d;
        break;
    default:
        y = 1.0f / d;
        break;
    }
    return SectionPower(filter.mSlope) * std::log10(y);
}

// Natural logarithm of four positive normal floats: exponent and mantissa split, the mantissa
// folded into [sqrt(1/2), sqrt(2)) and a degree-8 polynomial on it (single-precision accurate).
__m128 LogPositive(__m128 x)
{
    const __m128 one = _mm_set1_ps(1.0f);
    __m128i exponent = _mm_srli_epi32(_mm_castps_si128(x), 23);
    x = _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(~0x7f800000)));
    x = _mm_or_ps(x, _mm_set1_ps(0.5f));
    // The mantissa now lies in [0.5, 1), so the exponent needs one more than its unbiased value.
    // For 8 the field is 130, giving e = 4 and mantissa 0.5; the fold below makes that e = 3 and x
    // = 0, and the result is 3 ln 2.
    exponent = _mm_sub_epi32(exponent, _mm_set1_epi32(0x7f));
    __m128 e = _mm_add_ps(_mm_cvtepi32_ps(exponent), one);
    const __m128 small = _mm_cmplt_ps(x, _mm_set1_ps(0.707106781186547524f));
    const __m128 kept = _mm_and_ps(x, small);
    x = _mm_sub_ps(x, one);
    e = _mm_sub_ps(e, _mm_and_ps(one, small));
    // Folded lanes end as 2m - 1 and the others as m - 1, which keeps the polynomial's argument
    // close to 0.
    x = _mm_add_ps(x, kept);
    const __m128 z = _mm_mul_ps(x, x);
    static const float kCoefficients[] = {7.0376836292E-2f,  -1.1514610310E-1f, 1.1676998740E-1f,
                                          -1.2420140846E-1f, 1.4249322787E-1f,  -1.6668057665E-1f,
                                          2.0000714765E-1f,  -2.4999993993E-1f, 3.3333331174E-1f};
    __m128 y = _mm_set1_ps(kCoefficients[0]);
    for (size_t i = 1; i < sizeof kCoefficients / sizeof kCoefficients[0]; ++i)
        y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(kCoefficients[i]));
    y = _mm_mul_ps(_mm_mul_ps(y, x), z);
    // ln 2 is split in two: a short constant whose product with e is exact, added last, and this
    // tiny correction, added while the sum is still small.
    y = _mm_add_ps(y, _mm_mul_ps(e, _mm_set1_ps(-2.12194440e-4f)));
    y = _mm_sub_ps(y, _mm_mul_ps(z, _mm_set1_ps(0.5f)));
    x = _mm_add_ps(x, y);
    return _mm_add_ps(x, _mm_mul_ps(e, _mm_set1_ps(0.693359375f)));
}

// Reciprocal from the estimate and one Newton step.
__m128 Reciprocal(__m128 d)
{
    const __m128 estimate = _mm_rcp_ps(d);
    // The step roughly squares the estimate's relative error. A d of 0 or infinity turns into NaN
    // here, which the range test in FourSamples then catches.
    return _mm_mul_ps(estimate, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(d, estimate)));
}

// Four responses; lanes whose argument of the logarithm is not a positive normal finite
// float (0, negative, NaN, infinite, denormal) take the scalar formula instead.
void FourSamples(const SMultiModeResponse& filter, const float* frequencies, float* decibels)
{
    const __m128 one = _mm_set1_ps(1.0f);
    // Divided, as the formulas do: x is squared, so a rounded reciprocal would double its error.
    const __m128 ratio = _mm_div_ps(_mm_loadu_ps(frequencies), _mm_set1_ps(filter.mCutoff));
    const __m128 x = _mm_mul_ps(ratio, ratio);
    __m128 y;
    float scale = 10.0f;
    if (filter.mType == 0)
        y = Reciprocal(_mm_add_ps(one, x));
    else if (filter.mType == 4)
        y = _mm_mul_ps(x, Reciprocal(_mm_add_ps(one, x)));
    else
    {
        const float q = filter.mQ;
        const __m128 oneMinusX = _mm_sub_ps(one, x);
        const __m128 d = _mm_add_ps(_mm_mul_ps(oneMinusX, oneMinusX), _mm_mul_ps(x, _mm_set1_ps(1.0f / (q * q))));
        const __m128 inverse = Reciprocal(d);
        switch (filter.mFamily)
        {
        case kFamilyHighPass:
            y = _mm_mul_ps(_mm_mul_ps(x, x), inverse);
            break;
        case kFamilyBandPass:
            y = _mm_mul_ps(_mm_mul_ps(x, inverse), _mm_set1_ps(1.0f / q));
            break;
        case kFamilyNotch:
            y = _mm_mul_ps(_mm_mul_ps(oneMinusX, oneMinusX), inverse);
            break;
        default:
            y = inverse;
            break;
        }
        scale = SectionPower(filter.mSlope);
    }
    const __m128 usable = _mm_and_ps(_mm_cmpge_ps(y, _mm_set1_ps(std::numeric_limits<float>::min())),
                                     _mm_cmple_ps(y, _mm_set1_ps(std::numeric_limits<float>::max())));
    // log10(y) = ln(y) / ln(10)
    const __m128 result = _mm_mul_ps(LogPositive(y), _mm_set1_ps(scale * 0.434294481903251828f));
    // All lanes are stored before the unusable ones are recomputed from their frequencies, so
    // input and output must not overlap.
    _mm_storeu_ps(decibels, result);
    const int mask = _mm_movemask_ps(usable);
    if (mask != 0xF)
        for (int lane = 0; lane < 4; ++lane)
            if ((mask & (1 << lane)) == 0)
                decibels[lane] = ScalarDecibels(filter, frequencies[lane]);
}
} // namespace

void ComputeMultiModeResponse(const SMultiModeResponse& filter, const float* frequencies, float* decibels,
                              size_t count)
{
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        FourSamples(filter, frequencies + i, decibels + i);
    if (i == count)
        return;
    // The tail padded to four with the last frequency.
    float in[4];
    float out[4];
    // With count = 6 and i = 4 the lanes read indices 4, 5, 5, 5, so nothing past the input is
    // touched.
    for (size_t lane = 0; lane < 4; ++lane)
        in[lane] = frequencies[i + lane < count ? i + lane : count - 1];
    FourSamples(filter, in, out);
    for (size_t lane = 0; i + lane < count; ++lane)
        decibels[i + lane] = out[lane];
}

void ComputeMultiModeResponseScalar(const SMultiModeResponse& filter, const float* frequencies, float* decibels,
                                    size_t count)
{
    for (size_t i = 0; i < count; ++i)
        decibels[i] = ScalarDecibels(filter, frequencies[i]);
}

void ComputeCombResponse(bool feedForward, float gain, float combFrequency, const float* frequencies,
                         float* decibels, size_t count)
{
    const float g = gain;
    for (size_t i = 0; i < count; ++i)
    {
        // At multiples of the comb frequency c is 1: a gain of 0.5 gives 10 log10(2.25), about 3.5
        // dB, feed-forward and 10 log10(4), about 6 dB, feedback. Halfway between them c is -1 and
        // the values become about -6 dB and -3.5 dB.
        const float phi = 6.2831855f * frequencies[i] / combFrequency;
        const float c = std::cos(phi);
        decibels[i] = feedForward ? 10.0f * std::log10(1.0f + g * g + 2.0f * g * c)
                                  : 10.0f * std::log10(1.0f / (1.0f + g * g - 2.0f * g * c));
    }
}
} // namespace JuceKelvoraLib::Vexo
