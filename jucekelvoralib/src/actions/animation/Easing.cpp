/*
 * Turns a curve name into its type and computes the curve for a time fraction. EasingTypeFromName
 * finds the index in kNames and casts it to EasingType, and ApplyEasing switches on that type,
 * with helpers for the bounce and back shapes. The functions keep no state, so calls can come in
 * any order. Curves are meant for p from 0 to 1, yet the back and elastic ones give values outside
 * that range on the way.
 */
#include "jucekelvoralib/src/actions/animation/Easing.h"

#include <cmath>
#include <string_view>

namespace JuceKelvoraLib
{
namespace
{
// The order must match EasingType, because the index found here is cast to it. A new curve needs
// its name, its enumerator and a higher count together: a missing name would leave an empty entry
// at the end, which the text "" would match.
constexpr std::string_view kNames[kEasingTypeCount] = {
    "Linear",           "InQuad",           "OutQuad",           "InOutQuad",         "InCubic",
    "OutCubic",         "InOutCubic",       "InQuart",           "OutQuart",          "InOutQuart",
    "InQuint",          "OutQuint",         "InOutQuint",        "SineEaseIn",        "SineEaseOut",
    "SineEaseInOut",    "CircularEaseIn",   "CircularEaseOut",   "CircularEaseInOut", "ExponentialEaseIn",
    "ExponentialEaseOut", "ExponentialEaseInOut", "ElasticEaseIn", "ElasticEaseOut",  "ElasticEaseInOut",
    "BackEaseIn",       "BackEaseOut",      "BackEaseInOut",     "BounceEaseIn",      "BounceEaseOut",
    "BounceEaseInOut"};

constexpr float kPi = 3.1415927f;

float Pow2(float x)
{
    return std::exp2(x);
}

// Four parabolas that meet at 1, the moments of impact: 4/11, 8/11, 0.9 and the end. Between them
// the value dips, for example to 0.7 at 6/11. Changing one coefficient breaks the joins with the
// neighbouring pieces.
float BounceOut(float x)
{
    // The thresholds compare in double precision, the polynomials run in float.
    const double wide = x;
    if (wide < 4.0 / 11.0)
        return 121.0f * x * x / 16.0f;
    if (wide < 8.0 / 11.0)
        return 363.0f / 40.0f * x * x - 99.0f / 10.0f * x + 17.0f / 5.0f;
    if (x < 0.9f)
        return 4356.0f / 361.0f * x * x - 35442.0f / 1805.0f * x + 16061.0f / 1805.0f;
    return 54.0f / 5.0f * x * x - 513.0f / 25.0f * x + 268.0f / 25.0f;
}

// BounceOut turned round in both time and value, so the small bounces come first.
float BounceIn(float x)
{
    return 1.0f - BounceOut(1.0f - x);
}

// The sine term pulls the cube below zero before it rises to 1. With a share of 1, f = 0.5 gives
// 0.125 - 0.5 = -0.375; a share of 1/6 makes a much shallower dip.
float BackCurve(float f, float sineShare)
{
    return f * f * f - f * std::sin(f * kPi) * sineShare;
}
} // namespace

EasingType EasingTypeFromName(const std::string& name)
{
    for (int i = 0; i < kEasingTypeCount; ++i)
        if (kNames[i] == name)
            return static_cast<EasingType>(i);
    return kLinear;
}

float ApplyEasing(EasingType type, float p)
{
    switch (type)
    {
    case kInQuad:
        return p * p;
    case kOutQuad:
        return (2.0f - p) * p;
    case kInOutQuad:
        // The two halves of the in-out curves meet at 0.5: here p = 0.5 gives 2 - 1 - 0.5.
        return p < 0.5f ? 2.0f * p * p : 4.0f * p - 1.0f - 2.0f * p * p;
    case kInCubic:
        return p * p * p;
    case kOutCubic:
    {
        const float f = p - 1.0f;
        return f * f * f + 1.0f;
    }
    case kInOutCubic:
    {
        if (p < 0.5f)
            return 4.0f * p * p * p;
        const float f = p - 1.0f;
        return 4.0f * f * f * f + 1.0f;
    }
    case kInQuart:
        return p * p * p * p;
    case kOutQuart:
    {
        const float f = p - 1.0f;
        // The last factor is -f, so this is 1 - f^4: p = 0.5 gives 0.9375.
        return f * f * f * (1.0f - p) + 1.0f;
    }
    case kInOutQuart:
    {
        if (p < 0.5f)
            return 8.0f * p * p * p * p;
        const float f = p - 1.0f;
        return 1.0f - 8.0f * f * f * f * f;
    }
    case kInQuint:
        return p * p * p * p * p;
    case kOutQuint:
    {
        const float f = p - 1.0f;
        return f * f * f * f * f + 1.0f;
    }
    case kInOutQuint:
    {
        if (p < 0.5f)
            return 16.0f * p * p * p * p * p;
        const float f = p - 1.0f;
        return 16.0f * f * f * f * f * f + 1.0f;
    }
    case kSineEaseIn:
        return std::sin((p - 1.0f) * kPi / 2.0f) + 1.0f;
    case kSineEaseOut:
        return std::sin(p * kPi / 2.0f);
    case kSineEaseInOut:
        return (1.0f - std::cos(p * kPi)) / 2.0f;
    case kCircularEaseIn:
        // The circular curves take a square root that turns negative when p strays far enough
        // outside 0 to 1, and the result is then NaN.
        return 1.0f - std::sqrt(1.0f - p * p);
    case kCircularEaseOut:
        return std::sqrt((2.0f - p) * p);
    case kCircularEaseInOut:
        return p < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * p * p)) / 2.0f
                        : (std::sqrt(-(2.0f * p - 3.0f) * (2.0f * p - 1.0f)) + 1.0f) / 2.0f;
    case kExponentialEaseIn:
        // The exact test makes the curve start at 0; the formula alone would give 2^-10, about
        // 0.001. The other exponential curves pin their ends for the same reason.
        return p == 0.0f ? 0.0f : Pow2(10.0f * (p - 1.0f));
    case kExponentialEaseOut:
        return p == 1.0f ? 1.0f : 1.0f - Pow2(-10.0f * p);
    case kExponentialEaseInOut:
        if (p == 0.0f || p == 1.0f)
            return p;
        return p < 0.5f ? Pow2(20.0f * p - 10.0f) / 2.0f : 1.0f - Pow2(10.0f - 20.0f * p) / 2.0f;
    case kElasticEaseIn:
        // The factor 13/2 makes the sine 1 at p = 1, so the swing ends on 1 while the power of two
        // damps its beginning.
        return std::sin(13.0f * kPi / 2.0f * p) * Pow2(10.0f * (p - 1.0f));
    case kElasticEaseOut:
        return std::sin(-13.0f * kPi / 2.0f * (p + 1.0f)) * Pow2(-10.0f * p) + 1.0f;
    case kElasticEaseInOut:
        return p < 0.5f ? std::sin(13.0f * kPi * p) * Pow2(20.0f * p - 10.0f) / 2.0f
                        : (std::sin(-13.0f * kPi * p) * Pow2(10.0f - 20.0f * p) + 2.0f) / 2.0f;
    case kBackEaseIn:
        return BackCurve(p, 1.0f / 6.0f);
    case kBackEaseOut:
        return 1.0f - BackCurve(1.0f - p, 1.0f / 6.0f);
    case kBackEaseInOut:
        // Overshoots on both sides: p = 0.25 gives -0.1875 and p = 0.75 gives 1.1875.
        return p < 0.5f ? BackCurve(2.0f * p, 1.0f) / 2.0f
                        : (1.0f - BackCurve(2.0f - 2.0f * p, 1.0f)) / 2.0f + 0.5f;
    case kBounceEaseIn:
        return BounceIn(p);
    case kBounceEaseOut:
        return BounceOut(p);
    case kBounceEaseInOut:
        return p < 0.5f ? BounceIn(2.0f * p) / 2.0f : BounceOut(2.0f * p - 1.0f) / 2.0f + 0.5f;
    default:
        return p;
    }
}
} // namespace JuceKelvoraLib
