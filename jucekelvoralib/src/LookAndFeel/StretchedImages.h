#pragma once

// Images drawn stretched to a component's size, kept at that size. A stretched draw resamples
// every pixel of the image at each paint (a 16-pixel strip stretched over a 900-pixel header, each
// key of a keyboard); a kept copy at the size it is drawn at is only copied.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace JuceKelvoraLib
{
class StretchedImages
{
public:
    // Whether the graphics' pixels are the screen's: scaled, a kept copy would be resampled a
    // second time, so the caller draws stretched as before.
    static bool DrawsUnscaled(juce::Graphics& graphics);

    // source stretched to width x height (the toolkit's default quality, as a stretched draw),
    // made once per image and size.
    const juce::Image& Get(const juce::Image& source, int width, int height);

    // Draws source stretched over area: from the kept copy where the pixels are the screen's.
    void Draw(juce::Graphics& graphics, const juce::Image& source, juce::Rectangle<int> area);

private:
    struct SKept
    {
        juce::Image mSource;
        int mWidth;
        int mHeight;
        juce::Image mStretched;
    };
    std::vector<SKept> mKept;
};
} // namespace JuceKelvoraLib
