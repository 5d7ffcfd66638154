#pragma once

// Pixels checked against an expected colour, each channel within a tolerance: what a drawing
// test compares at its computed points.

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace PixelChecks
{
inline ::testing::AssertionResult NearColour(juce::Colour seen, juce::Colour expected, int tolerance = 3)
{
    auto close = [tolerance](juce::uint8 a, juce::uint8 b) { return std::abs(int(a) - int(b)) <= tolerance; };
    if (close(seen.getRed(), expected.getRed()) && close(seen.getGreen(), expected.getGreen()) &&
        close(seen.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << seen.toDisplayString(false) << ", expected "
                                         << expected.toDisplayString(false) << " (each channel within "
                                         << tolerance << ")";
}

// Whether two images hold the same pixels.
inline bool SamePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace PixelChecks
