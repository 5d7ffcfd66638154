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

// The keys of the editor's keyboard, in the layout's named colours: INK_BRIGHT white keys
// edged in KNOB_TRACK, plain BG_EDITOR black keys; a pressed key in ACCENT, darker on black keys.
const juce::Colour kKeyWhite(0xFFF2F4F7u);
const juce::Colour kKeyEdge(0xFF4A5360u);
const juce::Colour kKeyBlack(0xFF14171Cu);
const juce::Colour kKeyPressed(0xFF4FC3F7u);
const juce::Colour kKeyBlackPressed = kKeyPressed.darker(0.6f);
// The pitch ribbon's centre mark in INK_LABEL, over the track's own KNOB_TRACK fill.
const juce::Colour kRibbonMark(0xFFB8C0CCu);

constexpr int kLogoSide = 48;
constexpr int kWhiteKeyWidth = 24;
constexpr int kWhiteKeyHeight = 96;
constexpr int kBlackKeyWidth = 14;
constexpr int kBlackKeyHeight = 60;
constexpr int kRibbonCursorWidth = 8;
constexpr int kRibbonCursorHeight = 96;
// The ribbon's track in the layout (RIBBON_W by RIBBON_H), so that it is drawn unstretched.
constexpr int kRibbonTrackWidth = 120;
constexpr int kRibbonTrackHeight = 76;
constexpr int kRibbonMarkWidth = 2;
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
// A key in its fill inside a one-pixel edge; the keyboard stretches it into the key's place, so
// the inside stays one flat colour.
juce::Image DrawKey(int width, int height, juce::Colour fill, juce::Colour edge)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), edge);
    image.clear(image.getBounds().reduced(1), fill);
    return image;
}

// The ribbon's track: clear but for a mark on its middle, where the cursor stands at rest.
juce::Image DrawRibbonTrack()
{
    juce::Image image(juce::Image::ARGB, kRibbonTrackWidth, kRibbonTrackHeight, true);
    image.clear({(kRibbonTrackWidth - kRibbonMarkWidth) / 2, 0, kRibbonMarkWidth, kRibbonTrackHeight}, kRibbonMark);
    return image;
}
} // namespace

std::vector<SProductImage> DrawProductImages()
{
    return {{"logo.png", DrawLogo()},
            {"header.png", DrawHeader()},
            {"key_white.png", DrawKey(kWhiteKeyWidth, kWhiteKeyHeight, kKeyWhite, kKeyEdge)},
            {"key_white_pressed.png", DrawKey(kWhiteKeyWidth, kWhiteKeyHeight, kKeyPressed, kKeyEdge)},
            {"key_black.png", DrawKey(kBlackKeyWidth, kBlackKeyHeight, kKeyBlack, kKeyBlack)},
            {"key_black_pressed.png", DrawKey(kBlackKeyWidth, kBlackKeyHeight, kKeyBlackPressed, kKeyBlackPressed)},
            // The pitch ribbon's cursor, one flat ACCENT bar the ribbon stretches to its height.
            {"ribbon_cursor.png", DrawKey(kRibbonCursorWidth, kRibbonCursorHeight, kKeyPressed, kKeyPressed)},
            {"ribbon_track.png", DrawRibbonTrack()}};
}
} // namespace ImageMaker
