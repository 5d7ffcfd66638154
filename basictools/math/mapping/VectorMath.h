#pragma once

// Arithmetic for the block forms of the curves, written once over two lane types: four
// floats in an SSE2 register, or one plain float. Both run the same operations in the same
// order, so they give the same results; only Recip differs (the vector form refines the
// processor's estimate, the scalar form divides), by a few units in the last place.

#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kelvora::MappingTools::VectorMath
{
struct ScalarOps
{
    using V = float;
    using I = int32_t;
    using M = bool;
    static constexpr uint32_t kWidth = 1;

    static V Load(const float* p) { return *p; }
    static void Store(float* p, V v) { *p = v; }
    static V Set(float v) { return v; }
    static V Add(V a, V b) { return a + b; }
    static V Sub(V a, V b) { return a - b; }
    static V Mul(V a, V b) { return a * b; }
    // The same choice as the SSE instructions when an operand is not a number.
    static V Min(V a, V b) { return a < b ? a : b; }
    static V Max(V a, V b) { return a > b ? a : b; }
    static M Greater(V a, V b) { return a > b; }
    static M Less(V a, V b) { return a < b; }
    static M LessEqual(V a, V b) { return a <= b; }
    static M Equal(V a, V b) { return a == b; }
    static V Select(M mask, V whenSet, V otherwise) { return mask ? whenSet : otherwise; }
    static V Recip(V a) { return 1.0f / a; }

    // Out-of-range values give INT32_MIN, as the conversion instruction does.
    static I Truncate(V v)
    {
        return (v > -2147483648.0f && v < 2147483648.0f) ? static_cast<I>(v) : INT32_MIN;
    }
    static V ToFloat(I i) { return static_cast<V>(i); }
    static I IntAdd(I i, int32_t n)
    {
        return static_cast<I>(static_cast<uint32_t>(i) + static_cast<uint32_t>(n));
    }
    static I ShiftLeft23(I i) { return static_cast<I>(static_cast<uint32_t>(i) << 23); }
    static I ShiftRight23(I i) { return static_cast<I>(static_cast<uint32_t>(i) >> 23); }
    static V AsFloat(I i)
    {
        V v;
        std::memcpy(&v, &i, sizeof v);
        return v;
    }
    static I AsInt(V v)
    {
        I i;
        std::memcpy(&i, &v, sizeof i);
        return i;
    }
    static V AndBits(V v, uint32_t mask)
    {
        return AsFloat(static_cast<I>(static_cast<uint32_t>(AsInt(v)) & mask));
    }
    static V OrBits(V a, V b) { return AsFloat(AsInt(a) | AsInt(b)); }
    // Table values at the indices and at the indices + 1.
    static void Gather(const float* table, I index, V& at, V& next)
    {
        at = table[index];
        next = table[index + 1];
    }
};

#if defined(__SSE2__)
struct SseOps
{
    using V = __m128;
    using I = __m128i;
    using M = __m128;
    static constexpr uint32_t kWidth = 4;

    // Unaligned loads cost nothing on aligned data and keep any caller's array safe.
    static V Load(const float* p) { return _mm_loadu_ps(p); }
    static void Store(float* p, V v) { _mm_storeu_ps(p, v); }
    static V Set(float v) { return _mm_set1_ps(v); }
    static V Add(V a, V b) { return _mm_add_ps(a, b); }
    static V Sub(V a, V b) { return _mm_sub_ps(a, b); }
    static V Mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V Min(V a, V b) { return _mm_min_ps(a, b); }
    static V Max(V a, V b) { return _mm_max_ps(a, b); }
    static M Greater(V a, V b) { return _mm_cmpgt_ps(a, b); }
    static M Less(V a, V b) { return _mm_cmplt_ps(a, b); }
    static M LessEqual(V a, V b) { return _mm_cmple_ps(a, b); }
    static M Equal(V a, V b) { return _mm_cmpeq_ps(a, b); }
    static V Select(M mask, V whenSet, V otherwise)
    {
        return _mm_or_ps(_mm_and_ps(mask, whenSet), _mm_andnot_ps(mask, otherwise));
    }
    // The estimate has 12 bits; one Newton-Raphson step brings it near full precision.
    static V Recip(V a)
    {
        const V estimate = _mm_rcp_ps(a);
        return _mm_mul_ps(estimate, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(a, estimate)));
    }

    static I Truncate(V v) { return _mm_cvttps_epi32(v); }
    static V ToFloat(I i) { return _mm_cvtepi32_ps(i); }
    static I IntAdd(I i, int32_t n) { return _mm_add_epi32(i, _mm_set1_epi32(n)); }
    static I ShiftLeft23(I i) { return _mm_slli_epi32(i, 23); }
    static I ShiftRight23(I i) { return _mm_srli_epi32(i, 23); }
    static V AsFloat(I i) { return _mm_castsi128_ps(i); }
    static I AsInt(V v) { return _mm_castps_si128(v); }
    static V AndBits(V v, uint32_t mask)
    {
        return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(static_cast<int32_t>(mask))));
    }
    static V OrBits(V a, V b) { return _mm_or_ps(a, b); }
    static void Gather(const float* table, I index, V& at, V& next)
    {
        alignas(16) int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), index);
        at = _mm_setr_ps(table[lanes[0]], table[lanes[1]], table[lanes[2]], table[lanes[3]]);
        next = _mm_setr_ps(table[lanes[0] + 1], table[lanes[1] + 1], table[lanes[2] + 1],
                           table[lanes[3] + 1]);
    }
};
#else
using SseOps = ScalarOps;
#endif

// Single-precision exp after the Cephes polynomial; the argument is clamped to +-88.376.
template <class O>
typename O::V Exp(typename O::V x)
{
    using V = typename O::V;
    const V one = O::Set(1.0f);
    x = O::Min(x, O::Set(88.3762626647949f));
    x = O::Max(x, O::Set(-88.3762626647949f));

    // n = round(x / ln 2), by truncation and a correction for negative values.
    V fx = O::Add(O::Mul(x, O::Set(1.44269504088896341f)), O::Set(0.5f));
    const V truncated = O::ToFloat(O::Truncate(fx));
    fx = O::Sub(truncated, O::Select(O::Greater(truncated, fx), one, O::Set(0.0f)));

    // x - n ln 2, with ln 2 split in two for precision.
    x = O::Sub(x, O::Mul(fx, O::Set(0.693359375f)));
    x = O::Sub(x, O::Mul(fx, O::Set(-2.12194440e-4f)));

    const V z = O::Mul(x, x);
    V y = O::Set(1.9875691500e-4f);
    y = O::Add(O::Mul(y, x), O::Set(1.3981999507e-3f));
    y = O::Add(O::Mul(y, x), O::Set(8.3334519073e-3f));
    y = O::Add(O::Mul(y, x), O::Set(4.1665795894e-2f));
    y = O::Add(O::Mul(y, x), O::Set(1.6666665459e-1f));
    y = O::Add(O::Mul(y, x), O::Set(5.0000001201e-1f));
    y = O::Add(O::Mul(y, z), x);
    y = O::Add(y, one);

    // 2^n built in the exponent bits.
    const typename O::I exponent = O::ShiftLeft23(O::IntAdd(O::Truncate(fx), 127));
    return O::Mul(y, O::AsFloat(exponent));
}

// Single-precision natural logarithm after the Cephes polynomial; not a number for x <= 0.
template <class O>
typename O::V Log(typename O::V x)
{
    using V = typename O::V;
    const V one = O::Set(1.0f);
    const typename O::M invalid = O::LessEqual(x, O::Set(0.0f));
    x = O::Max(x, O::Set(std::numeric_limits<float>::min())); // no denormals

    typename O::I exponent = O::ShiftRight23(O::AsInt(x));
    x = O::AndBits(x, ~0x7f800000u);
    x = O::OrBits(x, O::Set(0.5f));
    exponent = O::IntAdd(exponent, -127);
    V e = O::Add(O::ToFloat(exponent), one);

    // Keep the mantissa in [sqrt(1/2), sqrt(2)) around 1.
    const typename O::M small = O::Less(x, O::Set(0.707106781186547524f));
    const V extra = O::Select(small, x, O::Set(0.0f));
    x = O::Sub(x, one);
    e = O::Sub(e, O::Select(small, one, O::Set(0.0f)));
    x = O::Add(x, extra);

    const V z = O::Mul(x, x);
    V y = O::Set(7.0376836292e-2f);
    y = O::Add(O::Mul(y, x), O::Set(-1.1514610310e-1f));
    y = O::Add(O::Mul(y, x), O::Set(1.1676998740e-1f));
    y = O::Add(O::Mul(y, x), O::Set(-1.2420140846e-1f));
    y = O::Add(O::Mul(y, x), O::Set(1.4249322787e-1f));
    y = O::Add(O::Mul(y, x), O::Set(-1.6668057665e-1f));
    y = O::Add(O::Mul(y, x), O::Set(2.0000714765e-1f));
    y = O::Add(O::Mul(y, x), O::Set(-2.4999993993e-1f));
    y = O::Add(O::Mul(y, x), O::Set(3.3333331174e-1f));
    y = O::Mul(y, x);
    y = O::Mul(y, z);
    y = O::Add(y, O::Mul(e, O::Set(-2.12194440e-4f)));
    y = O::Sub(y, O::Mul(z, O::Set(0.5f)));
    x = O::Add(x, y);
    x = O::Add(x, O::Mul(e, O::Set(0.693359375f)));
    return O::Select(invalid, O::Set(std::numeric_limits<float>::quiet_NaN()), x);
}

// base^power for base >= 0; a base of 0 gives 0.
template <class O>
typename O::V Pow(typename O::V base, typename O::V power)
{
    const typename O::V zero = O::Set(0.0f);
    return O::Select(O::Equal(base, zero), zero, Exp<O>(O::Mul(power, Log<O>(base))));
}

// Clamps to [0, 1]; not a number gives 0.
template <class O>
typename O::V ClampUnit(typename O::V x)
{
    return O::Min(O::Max(x, O::Set(0.0f)), O::Set(1.0f));
}

// Applies kernel.Apply<O> to count / 4 whole groups of four values, in place.
template <class O, class Kernel>
void MapGroups(float* values, uint32_t count, const Kernel& kernel)
{
    const uint32_t whole = count / 4 * 4;
    for (uint32_t i = 0; i < whole; i += O::kWidth)
        O::Store(values + i, kernel.template Apply<O>(O::Load(values + i)));
}
} // namespace Kelvora::MappingTools::VectorMath
