#pragma once

// The product's own images, drawn with JUCE's graphics: every PNG under resources/images/ is
// made here, so a change of look is a change of this code and the files are redrawn from it.

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace ImageMaker
{
struct SProductImage
{
    // The file's name under resources/images/.
    std::string mFileName;
    juce::Image mImage;
};

std::vector<SProductImage> DrawProductImages();
} // namespace ImageMaker
