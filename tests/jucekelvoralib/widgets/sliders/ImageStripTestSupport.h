#pragma once

// Image strips for the strip views: frame k of a strip is a solid PNG of a colour of its own,
// written under the test's resource folder.

#include "SliderTestSupport.h"

#include <cstdlib>
#include <string>

namespace SliderTest
{
// A colour per frame number, opaque.
inline juce::Colour FrameColour(int frame)
{
    return juce::Colour(static_cast<uint8_t>(frame * 7), static_cast<uint8_t>(255 - frame * 3),
                        static_cast<uint8_t>(40 + frame), static_cast<uint8_t>(255));
}

// Colours that blending may have moved by a unit or two per channel.
inline bool Near(juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs(a.getAlpha() - b.getAlpha()) <= tolerance && std::abs(a.getRed() - b.getRed()) <= tolerance &&
           std::abs(a.getGreen() - b.getGreen()) <= tolerance && std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

inline std::string Hex(juce::Colour colour)
{
    return colour.toDisplayString(true).toStdString();
}

class StripFixture : public SliderFixture
{
protected:
    // Frames first..last of the strip stem + extension ("knob_32", ".png": knob_321.png ...),
    // colour FrameColour(k + colourOffset).
    void WriteStrip(const std::string& stem, int first, int last, int width, int height, int colourOffset = 0)
    {
        for (int k = first; k <= last; ++k)
            WritePng(stem + std::to_string(k) + ".png", width, height, FrameColour(k + colourOffset));
    }

    void WriteImage(const std::string& relative, const juce::Image& image)
    {
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        WriteResource(relative, std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
    }
};
} // namespace SliderTest
