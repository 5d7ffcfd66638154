#include "ProductImages.h"

#include <cmath>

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
constexpr int kBankSide = 96;

// The banks' pictures: a dark tile in the bank's own hue with a drawing of what it holds.
const juce::Colour kBankInk(0xFFF2F4F7u);
const juce::Colour kBasicsHue(0xFF2F6F9Fu);
const juce::Colour kTexturesHue(0xFF5B4A8Cu);
const juce::Colour kStageHue(0xFF8C4A3Cu);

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

// The tile of a bank: its hue darkening downwards, rounded like the layout's panels, with the
// bank's drawing over it in the ink.
juce::Image DrawBankTile(juce::Colour hue, void (*drawing)(juce::Graphics&))
{
    juce::Image image(juce::Image::ARGB, kBankSide, kBankSide, true);
    juce::Graphics graphics(image);
    const float side = static_cast<float>(kBankSide);
    graphics.setGradientFill(juce::ColourGradient::vertical(hue.brighter(0.3f), 0.0f, hue.darker(0.8f), side));
    graphics.fillRoundedRectangle(0.0f, 0.0f, side, side, side * 0.08f);
    graphics.setColour(kBankInk);
    drawing(graphics);
    return image;
}

juce::PathStrokeType BankStroke(float thickness)
{
    return juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// Basics: the three plain waveforms, saw, square and triangle, one above the other, four
// periods each.
void DrawBasicsBank(juce::Graphics& graphics)
{
    constexpr float kLeft = 16.0f;
    constexpr float kStep = 16.0f;
    juce::Path saw;
    juce::Path square;
    juce::Path triangle;
    saw.startNewSubPath(kLeft, 30.0f);
    square.startNewSubPath(kLeft, 56.0f);
    triangle.startNewSubPath(kLeft, 75.0f);
    for (int i = 0; i < 4; ++i)
    {
        const float x = kLeft + static_cast<float>(i) * kStep;
        saw.lineTo(x + kStep, 16.0f);
        saw.lineTo(x + kStep, 30.0f);
        const float level = i % 2 == 0 ? 42.0f : 56.0f;
        square.lineTo(x, level);
        square.lineTo(x + kStep, level);
        triangle.lineTo(x + kStep / 4.0f, 68.0f);
        triangle.lineTo(x + kStep * 3.0f / 4.0f, 82.0f);
        triangle.lineTo(x + kStep, 75.0f);
    }
    for (const juce::Path* path : {&saw, &square, &triangle})
        graphics.strokePath(*path, BankStroke(3.0f));
}

// Textures: three slow waves drifting over each other, fainter towards the back.
void DrawTexturesBank(juce::Graphics& graphics)
{
    for (int layer = 0; layer < 3; ++layer)
    {
        juce::Path wave;
        const float middle = 32.0f + 16.0f * static_cast<float>(layer);
        for (int x = 8; x <= kBankSide - 8; x += 2)
        {
            const float phase = static_cast<float>(x) / 14.0f + static_cast<float>(layer) * 1.3f;
            const juce::Point<float> point(static_cast<float>(x), middle + 9.0f * std::sin(phase));
            if (x == 8)
                wave.startNewSubPath(point);
            else
                wave.lineTo(point);
        }
        graphics.setColour(kBankInk.withAlpha(1.0f - 0.3f * static_cast<float>(layer)));
        graphics.strokePath(wave, BankStroke(3.0f));
    }
}

// Stage: an octave of keys.
void DrawStageBank(juce::Graphics& graphics)
{
    constexpr int kWhiteKeys = 7;
    constexpr float kLeft = 12.0f;
    constexpr float kWidth = 72.0f / kWhiteKeys;
    for (int key = 0; key < kWhiteKeys; ++key)
        graphics.fillRect(kLeft + static_cast<float>(key) * kWidth + 1.0f, 24.0f, kWidth - 2.0f, 52.0f);
    graphics.setColour(kStageHue.darker(0.9f));
    for (const int key : {1, 2, 4, 5, 6})
        graphics.fillRect(kLeft + (static_cast<float>(key) - 0.3f) * kWidth, 24.0f, kWidth * 0.6f, 30.0f);
}

// Factory: the template's plain saw, two periods, large.
void DrawFactoryBank(juce::Graphics& graphics)
{
    juce::Path saw;
    saw.startNewSubPath(16.0f, 70.0f);
    for (const float x : {48.0f, 80.0f})
    {
        saw.lineTo(x, 26.0f);
        saw.lineTo(x, 70.0f);
    }
    graphics.strokePath(saw, BankStroke(5.0f));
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
            // The banks' pictures, which the browser's bank list and hover panel show by name.
            {"banks/Factory.png", DrawBankTile(kLogoFill.darker(0.5f), DrawFactoryBank)},
            {"banks/Basics.png", DrawBankTile(kBasicsHue, DrawBasicsBank)},
            {"banks/Textures.png", DrawBankTile(kTexturesHue, DrawTexturesBank)},
            {"banks/Stage.png", DrawBankTile(kStageHue, DrawStageBank)},
            {"ribbon_track.png", DrawRibbonTrack()}};
}
} // namespace ImageMaker
