// The three drawings of the sound-design look and feel.

#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"

#include "jucekelvoralib/src/LookAndFeel/FlatButtonBackground.h"

#include <algorithm>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// Paints a scroll bar, a push button's background and a toggle from the sizes and states passed
// in, keeping nothing between calls. The scroll bar is built from two paths, slot and thumb, which
// are filled in layers, so the order of the fills decides what is seen. Push buttons are passed on
// to a shared drawing function, and the toggle is a single triangle that turns when it is on.
constexpr juce::uint32 kSlotShade = 0x19000000;
// The top byte is the opacity: 0x10 is 16 of 255, about 6 %, and 0x4C is about 30 %.
constexpr juce::uint32 kThumbShade = 0x10000000;
constexpr juce::uint32 kThumbOutline = 0x4C000000;
constexpr float kThumbOutlineWidth = 0.4f;
// The height of an equilateral triangle over a side of 1.
constexpr float kTriangleHeight = 0.8660254f;
// In radians, so about 29 degrees.
constexpr float kToggleOnAngle = 0.5f;
} // namespace

void SDLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& /*scrollbar*/, int x, int y, int width,
                                  int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                  bool /*isMouseOver*/, bool /*isMouseDown*/)
{
    g.fillAll(juce::Colours::white);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fw = static_cast<float>(width);
    const float fh = static_cast<float>(height);
    const float thumbStart = static_cast<float>(thumbStartPosition);
    // Bars thicker than 15 get one more pixel of indent. At 16 the slot is 14 wide with radius 7
    // and the thumb 12 with radius 6; at 10 they are 10 and 8 wide.
    const float slotIndent = std::min(width, height) > 15 ? 1.0f : 0.0f;
    const float thumbIndent = slotIndent + 1.0f;

    juce::Path slot;
    juce::Path thumb;
    juce::Point<float> firstStart, firstEnd, secondStart, secondEnd;
    juce::Rectangle<int> farHalf;
    if (isScrollbarVertical)
    {
        slot.addRoundedRectangle(fx + slotIndent, fy + slotIndent, fw - 2 * slotIndent, fh - 2 * slotIndent,
                                 (fw - 2 * slotIndent) / 2);
        // Without a thumb the path stays empty, and the fills and the outline further down draw
        // nothing.
        if (thumbSize > 0)
            thumb.addRoundedRectangle(fx + thumbIndent, thumbStart + thumbIndent, fw - 2 * thumbIndent,
                                      static_cast<float>(thumbSize) - 2 * thumbIndent, (fw - 2 * thumbIndent) / 2);
        // The gradients run across the bar, so only x differs between their points. For a bar 10
        // wide at x 0 the first spans 0 to 7 and the second 6 to 10.
        firstStart = {fx, 0.0f};
        firstEnd = {fx + 0.7f * fw, 0.0f};
        secondStart = {fx + 0.6f * fw, 0.0f};
        secondEnd = {fx + fw, 0.0f};
        // Subtracting the half keeps the odd pixel: a width of 15 gives a strip from 7 that is 8
        // wide.
        farHalf = {x + width / 2, y, width - width / 2, height};
    }
    else
    {
        slot.addRoundedRectangle(fx + slotIndent, fy + slotIndent, fw - 2 * slotIndent, fh - 2 * slotIndent,
                                 (fh - 2 * slotIndent) / 2);
        if (thumbSize > 0)
            thumb.addRoundedRectangle(thumbStart + thumbIndent, fy + thumbIndent,
                                      static_cast<float>(thumbSize) - 2 * thumbIndent, fh - 2 * thumbIndent,
                                      (fh - 2 * thumbIndent) / 2);
        firstStart = {0.0f, fy};
        firstEnd = {0.0f, fy + 0.7f * fh};
        secondStart = {0.0f, fy + 0.6f * fh};
        secondEnd = {0.0f, fy + fh};
        farHalf = {x, y + height / 2, width, height - height / 2};
    }

    // Opaque black over white is black, so both ends of the gradient are equal and the slot is
    // filled evenly.
    const juce::Colour track = juce::Colours::white.overlaidWith(juce::Colours::black);
    g.setGradientFill(juce::ColourGradient(track, firstStart, track, firstEnd, false));
    g.fillPath(slot);
    g.setGradientFill(
        juce::ColourGradient(juce::Colours::transparentBlack, secondStart, juce::Colour(kSlotShade), secondEnd, false));
    g.fillPath(slot);

    g.setColour(juce::Colours::white);
    g.fillPath(thumb);
    {
        // The clip to the far half ends with this block; the outline after it must go round the
        // whole thumb.
        const juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(farHalf);
        g.setGradientFill(juce::ColourGradient(juce::Colour(kThumbShade), secondStart, juce::Colours::transparentBlack,
                                               secondEnd, false));
        g.fillPath(thumb);
    }
    g.setColour(juce::Colour(kThumbOutline));
    g.strokePath(thumb, juce::PathStrokeType(kThumbOutlineWidth));
}

void SDLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                         bool isMouseOver, bool isButtonDown)
{
    DrawFlatButtonBackground(g, button, backgroundColour, isMouseOver, isButtonDown);
}

void SDLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool /*isMouseOver*/,
                                     bool /*isButtonDown*/)
{
    g.setColour(juce::Colours::white);
    const float w = static_cast<float>(button.getWidth());
    juce::Path triangle;
    triangle.addTriangle(0.0f, 0.0f, w, 0.0f, 0.5f * w, kTriangleHeight * w);
    const float angle = button.getToggleState() ? kToggleOnAngle : 0.0f;
    // The turn is about the top-left corner, not the centre: at a width of 20 the right corner
    // moves from (20, 0) to about (17.6, 9.6).
    g.fillPath(triangle, juce::AffineTransform::rotation(angle));
}
} // namespace JuceKelvoraLib::SoundDesignManager
