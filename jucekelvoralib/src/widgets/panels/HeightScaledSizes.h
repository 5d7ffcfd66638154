#pragma once

// Sizes a layout gives in pixels and a wrapper keeps as fractions of its height, so that they
// scale when the interface is resized. A wrapper 0 high when its children load keeps the
// pixels and converts them at its first non-zero height (dividing by 0 would give inf).

#include <algorithm>
#include <array>
#include <cstddef>

namespace JuceKelvoraLib
{
template <size_t N>
class HeightScaledSizes
{
public:
    explicit HeightScaledSizes(const std::array<float, N>& pixels) : mValues(pixels) {}

    // Called once the children are loaded, and again at each size change until it converted.
    void Fix(int height)
    {
        mLoaded = true;
        if (mFractions || height <= 0)
            return;
        for (float& value : mValues)
            value /= static_cast<float>(height);
        mFractions = true;
    }
    void OnHeight(int height)
    {
        if (mLoaded)
            Fix(height);
    }
    // The size at that height; 0 before the conversion (a 0-high wrapper draws nothing).
    float Pixels(size_t index, int height) const
    {
        return mFractions ? mValues[index] * static_cast<float>(height) : 0.0f;
    }
    // The same, limited for drawing: a huge layout value must not stall painting.
    float Clamped(size_t index, int height, float low, float high) const
    {
        return std::clamp(Pixels(index, height), low, high);
    }

private:
    std::array<float, N> mValues;
    bool mLoaded = false;
    bool mFractions = false;
};

// The largest shadow radius and glow width painted, in pixels.
constexpr float kMaxDecorationPixels = 256.0f;
} // namespace JuceKelvoraLib
