#include "ProductImages.h"

namespace ImageMaker
{
namespace
{
// The logo's fill; the header and the hover light of the layout use the same accent.
const juce::Colour kLogoFill(0xFF4FC3F7u);
const juce::Colour kLogoMark(0xFFF2F4F7u);
const juce::Colour kHeaderTop(0xFF262C35u);
const juce::Colour kHeaderBottom(0xFF1A1E25u);

constexpr int kLogoSide = 48;
constexpr int kHeaderWidth = 16;
constexpr int kHeaderHeight = 64;

// A rounded square with a V drawn as one stroke; the band above the V's point stays flat fill,
// so a screenshot can be checked there.
juce::Image DrawLogo()
{
    juce::Image image(juce::Image::ARGB, kLogoSide, kLogoSide, true);
    juce::Graphics graphics(image);
    const float side = static_cast<float>(kLogoSide);
    graphics.setColour(kLogoFill);
    graphics.fillRoundedRectangle(0.0f, 0.0f, side, side, side * 0.2f);

    juce::Path mark;
    mark.startNewSubPath(side * 0.24f, side * 0.3f);
    mark.lineTo(side * 0.5f, side * 0.76f);
    mark.lineTo(side * 0.76f, side * 0.3f);
    graphics.setColour(kLogoMark);
    graphics.strokePath(mark, juce::PathStrokeType(side * 0.11f, juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded));
    return image;
}

// The header's background, stretched across its width.
juce::Image DrawHeader()
{
    juce::Image image(juce::Image::ARGB, kHeaderWidth, kHeaderHeight, true);
    juce::Graphics graphics(image);
    graphics.setGradientFill(juce::ColourGradient::vertical(kHeaderTop, 0.0f, kHeaderBottom,
                                                            static_cast<float>(kHeaderHeight)));
    graphics.fillAll();
    return image;
}
} // namespace

std::vector<SProductImage> DrawProductImages()
{
    return {{"logo.png", DrawLogo()}, {"header.png", DrawHeader()}};
}
} // namespace ImageMaker
