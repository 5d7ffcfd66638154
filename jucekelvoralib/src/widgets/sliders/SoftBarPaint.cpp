// Painting of the soft bar: its two bars, the value with its gradient, the centre line,
// borders, the learn and disabled overlays, and the markers, ranges and regions the features
// ask for.

#include "jucekelvoralib/src/widgets/sliders/SoftBar.h"

#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
using SliderViews::IsSet;
using SliderViews::IsVisible;

// The alpha byte of a gradient stop.
juce::uint8 GradientAlpha(float alpha)
{
    // The two limits are handled before the cast, so the product below lies between 0 and 255.996
    // and fits the byte: 0.25 becomes 63.
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(std::floor(alpha * 255.996f));
}
} // namespace

// Fills from the bar's start to v, or between the middle and v when bipolar: on a full-width
// horizontal bar of 200 pixels, 0.25 fills 50 to 100 and 0.75 fills 100 to 150.
void SoftBar::PaintValue(juce::Graphics& graphics, float v, const juce::Rectangle<float>& main)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float mx = main.getX();
    const float my = main.getY();
    const float mw = main.getWidth();
    const float mh = main.getHeight();
    juce::Rectangle<float> value;
    if (IsHorizontal())
    {
        if (mBipolar)
        {
            const float u = mw * std::fabs(v - 0.5f);
            // Half the component's width is also the main bar's middle, because the inner area is
            // centred and a feature bar is cut off across the bar, not along it.
            value = {v <= 0.5f ? w / 2.0f - u : w / 2.0f, my, u, mh};
        }
        else
        {
            value = {mx, my, mw * v, mh};
        }
    }
    else if (mBipolar)
    {
        const float u = mh * std::fabs(v - 0.5f);
        value = {mx, v <= 0.5f ? h / 2.0f : h / 2.0f - u, mw, u};
    }
    else
    {
        value = {mx, my + mh - mh * v, mw, mh * v};
    }
    // Covers value 0, or 0.5 when bipolar, where there is nothing to fill.
    if (value.isEmpty())
        return;
    if (mForegroundGradient)
    {
        // The gradient runs from the value's edge, in the full foreground colour, back to the
        // bar's start, also when bipolar.
        const juce::Point<float> from = IsHorizontal() ? juce::Point<float>(mx + mw * v, my)
                                                       : juce::Point<float>(mx, my + mh - mh * v);
        const juce::Point<float> to = IsHorizontal() ? juce::Point<float>(mx, my) : juce::Point<float>(mx, my + mh);
        juce::ColourGradient gradient(mForegroundColour, from, juce::Colour(DeclarativeUI::kUnsetColour), to, false);
        if (mGradientSize > 0.0f && mGradientSize < 1.0f)
        {
            // A smaller gradient size gives a steeper fade: 0.5 yields exponent 2, so halfway
            // along the alpha is 0.25. The cap of 8 takes effect below a size of 0.125.
            const float e = std::min(1.0f / mGradientSize, 8.0f);
            for (int step = 9; step >= 1; --step)
            {
                const float p = static_cast<float>(step) / 10.0f;
                // Nine stops approximate the power curve, as a gradient blends linearly between
                // neighbouring stops.
                gradient.addColour(p, mForegroundColour.withAlpha(GradientAlpha(std::pow(1.0f - p, e))));
            }
        }
        graphics.setGradientFill(gradient);
    }
    else
    {
        graphics.setColour(mForegroundColour);
    }
    graphics.fillRect(value);
}

void SoftBar::PaintBarBorder(juce::Graphics& graphics, juce::Rectangle<float> bar, bool hovered)
{
    if (!mBorder || bar.isEmpty())
        return;
    // The hover colour is optional; while it is unset a hovered bar keeps its normal border.
    const juce::Colour colour = hovered && IsSet(mBorderHoverColour) ? mBorderHoverColour : mBorderColour;
    PaintBorder(graphics, colour, bar, GetBorderThickness());
}

// The layers build up in order: bar backgrounds, value, centre line, borders, then the learn and
// disabled overlays, which have to come last to tint what is below them.
void SoftBar::PaintBackground(juce::Graphics& graphics)
{
    const uint32_t painted = GetPaintedParamId();
    float v = GetParamController(painted)->GetValue();
    // Only the drawn position is mirrored, 0.2 showing as 0.8; the parameter itself is untouched.
    if (mReverse)
        v = 1.0f - v;
    const juce::Rectangle<float> main = GetMainBar();
    const juce::Rectangle<float> feature = GetFeatureBar();
    // Tests the rectangle as well, since a positive thickness still gives an empty bar when the
    // component has no size.
    const bool hasFeatureBar = mFeatureBarThickness > 0.0f && !feature.isEmpty();
    const juce::Colour hover = GetHoverColour();

    graphics.setColour(mBarZone == MainBar && IsSet(hover) ? hover : mBgColour);
    graphics.fillRect(main);
    if (hasFeatureBar)
    {
        graphics.setColour(mBarZone == FeatureBar && IsSet(hover) ? hover : mBgColour);
        graphics.fillRect(feature);
    }
    PaintValue(graphics, v, main);

    graphics.setColour(mCenterColour);
    // The half pixel offset centres the line on the middle: 99.5 to 100.5 in a width of 200.
    // mInnerCenter limits it to the main bar; otherwise it crosses the whole component, feature
    // bar included.
    if (IsHorizontal())
        graphics.fillRect(mInnerCenter ? juce::Rectangle<float>(getWidth() / 2.0f - 0.5f, main.getY(), 1.0f,
                                                                 main.getHeight())
                                       : juce::Rectangle<float>(getWidth() / 2.0f - 0.5f, 0.0f, 1.0f,
                                                                 static_cast<float>(getHeight())));
    else
        graphics.fillRect(mInnerCenter ? juce::Rectangle<float>(main.getX(), getHeight() / 2.0f - 0.5f,
                                                                 main.getWidth(), 1.0f)
                                       : juce::Rectangle<float>(0.0f, getHeight() / 2.0f - 0.5f,
                                                                 static_cast<float>(getWidth()), 1.0f));

    PaintBarBorder(graphics, main, mBarZone == MainBar);
    if (hasFeatureBar)
        PaintBarBorder(graphics, feature, mBarZone == FeatureBar);

    juce::Colour learn;
    if (PaintLearnOverlay(graphics, painted, learn) && IsVisible(learn))
    {
        graphics.setColour(learn);
        graphics.fillRect(main);
    }
    // Unlike the learn colour, which covers the main bar alone, this overlay dims both bars.
    if (!IsEnabledWithParents() && IsSet(mDisabledOverlayColour))
    {
        graphics.setColour(mDisabledOverlayColour);
        graphics.fillRect(main);
        if (hasFeatureBar)
            graphics.fillRect(feature);
    }
}

void SoftBar::PaintRange(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay, bool mirrored,
                         float start, float length)
{
    // A range without length would fill nothing, so it is shown as a marker line, in the marker
    // area rather than the main bar. The id 0 has no effect, as PaintValueMarker ignores it.
    if (length == 0.0f)
    {
        PaintValueMarker(graphics, colour, overlay, 0, start);
        return;
    }
    graphics.setColour(colour.overlaidWith(overlay));
    graphics.fillRect(RangeRectangle(start, length, mSpanThickness));
    // The other half is drawn at half the thickness to set it apart: start 0.5 with length 0.2
    // fills 0.5 to 0.7, and 0.3 to 0.5 thinner.
    if (mirrored)
        graphics.fillRect(RangeRectangle(start, -length, mSpanThickness * 0.5f));
}

void SoftBar::PaintValueMarker(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay,
                               uint32_t /*paramId*/, float position)
{
    // ValueMarkerLine does not clamp, so an out-of-range position is brought to the nearest end
    // here.
    const juce::Rectangle<float> line = ValueMarkerLine(std::clamp(position, 0.0f, 1.0f));
    if (line.isEmpty())
        return;
    graphics.setColour(colour.overlaidWith(overlay));
    graphics.fillRect(line);
}

// Outlines the part of the marker area between the two positions; on a horizontal area 200 wide,
// 0.25 to 0.75 gives a frame 100 wide, 50 from the left.
void SoftBar::PaintHighlightedRegion(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay,
                                     std::pair<bool, bool> /*flags*/, float from, float to)
{
    from = std::clamp(from, 0.0f, 1.0f);
    to = std::clamp(to, 0.0f, 1.0f);
    juce::Rectangle<float> area;
    // Compared after clamping, so two positions beyond the same end become equal and pass, while
    // reversed ones inside the range draw nothing.
    if (from > to || !GetMarkerArea(area) || area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;
    juce::Colour tint = colour.overlaidWith(overlay);
    // The disabled tint is blended into the colour itself, so the outline does not depend on the
    // overlay PaintBackground fills.
    if (!IsEnabledWithParents())
        tint = tint.overlaidWith(mDisabledOverlayColour);
    // A slider without border thickness still gets a 1 pixel outline, otherwise the region would
    // not show.
    const float thickness = GetBorderThickness() != 0.0f ? GetBorderThickness() : 1.0f;
    juce::Rectangle<float> region;
    if (IsHorizontal())
        region = {area.getX() + area.getWidth() * from, area.getY(), area.getWidth() * (to - from), area.getHeight()};
    else
        region = {area.getX(), area.getY() + area.getHeight() * (1.0f - to), area.getWidth(),
                  area.getHeight() * (to - from)};
    graphics.setColour(tint);
    graphics.drawRect(region, thickness);
}
} // namespace JuceKelvoraLib
