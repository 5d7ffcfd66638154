#pragma once

// Whether a pixel the X server shows (0xRRGGBB) is a layout colour, within the few levels the
// server's visual may round away.

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace BundleTest
{
inline bool ScreenShows(unsigned long seen, juce::Colour expected, int tolerance = 3)
{
    auto close = [tolerance](unsigned long a, juce::uint8 b) { return std::abs(static_cast<int>(a & 0xFF) - b) <= tolerance; };
    return close(seen >> 16, expected.getRed()) && close(seen >> 8, expected.getGreen()) && close(seen, expected.getBlue());
}
} // namespace BundleTest
