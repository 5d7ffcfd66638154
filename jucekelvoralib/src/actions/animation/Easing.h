#pragma once

// The easing curves every animation of the layouts shapes its time fraction with: one table of
// names and formulas, single precision, no state.

#include <string>

namespace JuceKelvoraLib
{
// The value is the position of the curve's name in the layouts' list.
enum EasingType : int
{
    kLinear = 0,
    kInQuad,
    kOutQuad,
    kInOutQuad,
    kInCubic,
    kOutCubic,
    kInOutCubic,
    kInQuart,
    kOutQuart,
    kInOutQuart,
    kInQuint,
    kOutQuint,
    kInOutQuint,
    kSineEaseIn,
    kSineEaseOut,
    kSineEaseInOut,
    kCircularEaseIn,
    kCircularEaseOut,
    kCircularEaseInOut,
    kExponentialEaseIn,
    kExponentialEaseOut,
    kExponentialEaseInOut,
    kElasticEaseIn,
    kElasticEaseOut,
    kElasticEaseInOut,
    kBackEaseIn,
    kBackEaseOut,
    kBackEaseInOut,
    kBounceEaseIn,
    kBounceEaseOut,
    kBounceEaseInOut,
};
constexpr int kEasingTypeCount = 31;

// The curve of that exact name (case-sensitive); any other text, "" included, is linear.
EasingType EasingTypeFromName(const std::string& name);
// The curve at p; a type outside the list returns p. p is not clamped.
float ApplyEasing(EasingType type, float p);
} // namespace JuceKelvoraLib
