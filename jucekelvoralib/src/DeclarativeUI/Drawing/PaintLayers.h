#pragma once

// The layered strokes of soft shadows and glows: layer i (from n down to 0) gets the share f
// of the full strength that a Gaussian profile exp(-(step i)^2) adds over the wider layers.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib::PaintLayers
{
// More layers than this are not visible; a large radius takes every k-th layer instead, so
// that the profile keeps its reach and one paint stays bounded.
constexpr int kMaxLayers = 256;

// Rounded to the nearest integer (halves to even), at most 255.
inline juce::uint8 Alpha(double value)
{
    return static_cast<juce::uint8>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

template <class F>
void Gaussian(int n, double step, F&& layer)
{
    if (n < 0)
        return;
    const int stride = n / kMaxLayers + 1;
    double previous = 0;
    for (int i = n;; i = std::max(i - stride, 0))
    {
        const double a = std::exp(-(step * i) * (step * i));
        // Once the profile is full, the rest adds nothing.
        const double f = previous < 1 ? (a - previous) / (1 - previous) : 0.0;
        layer(i, f);
        previous = a;
        if (i == 0)
            break;
    }
}
} // namespace JuceKelvoraLib::PaintLayers
