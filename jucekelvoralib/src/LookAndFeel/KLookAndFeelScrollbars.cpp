// Scroll bars: flat track and thumb whose corners and inset follow the metric attributes.
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

namespace JuceKelvoraLib
{
void KLookAndFeel::drawScrollbarButton(juce::Graphics& graphics, juce::ScrollBar& bar, int width, int height,
                                       int buttonDirection, bool, bool, bool isButtonDown)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    juce::Path arrow;
    // 0 points up, 1 right, 2 down and any other value left. The corners are fractions of the
    // button's size, so the arrow stretches with it.
    switch (buttonDirection)
    {
        case 0: arrow.addTriangle(0.5f * w, 0.2f * h, 0.1f * w, 0.7f * h, 0.9f * w, 0.7f * h); break;
        case 1: arrow.addTriangle(0.8f * w, 0.5f * h, 0.3f * w, 0.1f * h, 0.3f * w, 0.9f * h); break;
        case 2: arrow.addTriangle(0.5f * w, 0.8f * h, 0.1f * w, 0.3f * h, 0.9f * w, 0.3f * h); break;
        default: arrow.addTriangle(0.2f * w, 0.5f * h, 0.7f * w, 0.1f * h, 0.7f * w, 0.9f * h); break;
    }
    juce::Colour fill = bar.findColour(juce::ScrollBar::thumbColourId);
    // Pressing is the only state shown; the fill moves towards a contrasting colour.
    if (isButtonDown)
        fill = fill.contrasting(0.2f);
    graphics.setColour(fill);
    graphics.fillPath(arrow);
    graphics.setColour(juce::Colour(0x80000000u));
    graphics.strokePath(arrow, juce::PathStrokeType(0.5f));
}

void KLookAndFeel::drawScrollbar(juce::Graphics& graphics, juce::ScrollBar& bar, int x, int y, int width, int height,
                                 bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    // Without a thumb nothing is drawn, not even the track.
    if (thumbSize <= 0)
        return;
    // The thickness of the bar, across its direction of travel, is what indent and corners scale
    // with.
    const float t = static_cast<float>(isScrollbarVertical ? width : height);
    const float indent = GetAttribute("scrollbar-thumbindent");
    const float corner = GetAttribute("scrollbar-roundedcorner");
    // The inset is twice the offset, which centres the thumb in the track. With a thickness of 10
    // and an indent of 1 the offset is 1 and the thumb 8 thick; a corner value of 5 then gives
    // radii of 5 for the track and 4 for the thumb, fully round in both.
    const float offset = 0.1f * indent * t;
    const float inset = 0.2f * indent * t;
    const float trackCorner = 0.1f * t * corner;
    const float thumbCorner = 0.1f * (t - inset) * corner;

    const juce::Rectangle<float> track(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                       static_cast<float>(height));
    // The thumb is shortened at its ends as well: a start of 40 and a size of 30 with an offset of
    // 1 are drawn from 41 to 69.
    const juce::Rectangle<float> thumb =
        isScrollbarVertical
            ? juce::Rectangle<float>(static_cast<float>(x) + offset, static_cast<float>(thumbStartPosition) + offset,
                                     static_cast<float>(width) - inset, static_cast<float>(thumbSize) - inset)
            : juce::Rectangle<float>(static_cast<float>(thumbStartPosition) + offset, static_cast<float>(y) + offset,
                                     static_cast<float>(thumbSize) - inset, static_cast<float>(height) - inset);

    const juce::Colour background = bar.findColour(juce::ScrollBar::backgroundColourId);
    // A fully transparent background means no track, and the fill is skipped.
    if (background.getAlpha() != 0)
    {
        graphics.setColour(background);
        graphics.fillRoundedRectangle(track, trackCorner);
    }
    graphics.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    graphics.fillRoundedRectangle(thumb, thumbCorner);
}

int KLookAndFeel::getMinimumScrollbarThumbSize(juce::ScrollBar& bar)
{
    // A vertical bar 5 wide and 200 high gives 10. The height caps the result, so a horizontal bar
    // 200 wide and 5 high gives 5.
    return juce::jmin(bar.getWidth() * 2, bar.getHeight());
}

int KLookAndFeel::getDefaultScrollbarWidth()
{
    return 5;
}

int KLookAndFeel::getScrollbarButtonSize(juce::ScrollBar& bar)
{
    // The length along the bar is its thickness plus 2, so a bar 5 thick has buttons 7 long.
    return 2 + (bar.isVertical() ? bar.getWidth() : bar.getHeight());
}
} // namespace JuceKelvoraLib
