// The tracer's drawing: graduations, the centre line, then the trace and its translucent fill.

#include "jucekelvoralib/src/widgets/displays/FeedbackTracer.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// Rounds and caps at 255 before the cast to a byte, which would otherwise wrap. An alpha of 200
// scaled by 0.1 gives 20.
juce::Colour ScaledAlpha(juce::Colour colour, float factor)
{
    const int alpha = std::min(255, static_cast<int>(std::lround(colour.getAlpha() * factor)));
    return colour.withAlpha(static_cast<juce::uint8>(alpha));
}

// When fading, the line is transparent at both ends and reaches the full colour halfway between
// from and to.
void SetLineFill(juce::Graphics& graphics, juce::Colour colour, bool fading, float from, float to)
{
    if (!fading)
    {
        graphics.setColour(colour);
        return;
    }
    const juce::Colour clear = colour.withAlpha(static_cast<juce::uint8>(0));
    juce::ColourGradient gradient(clear, from, 0.0f, clear, to, 0.0f, false);
    gradient.addColour(0.5, colour);
    graphics.setGradientFill(gradient);
}
} // namespace

void FeedbackTracer::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    // No thickness is known before a layout with a width: nothing to scale the lines by.
    if (!mThicknessIsFraction)
        return;
    const float thickness = GetThickness();
    PaintLines(graphics, thickness);
    // A line needs two points, and PaintTrace divides by the history size, so it must not be
    // reached with 0.
    if (!mShowFeedback || mSampleCount == 0 || mTrace.size() < 2 || mHistorySize == 0)
        return;
    PaintTrace(graphics, thickness);
}

void FeedbackTracer::PaintLines(juce::Graphics& graphics, float thickness) const
{
    const float width = static_cast<float>(getWidth());
    const float innerWidth = width - 2.0f * thickness;
    const float innerHeight = static_cast<float>(getHeight()) - 2.0f * thickness;
    // Rounded up to whole pixels so that a thin line stays visible: a thickness of 3 gives 2
    // pixels, 0.5 gives 1.
    const float lineHeight = std::ceil(thickness / 2.0f);
    // Here f runs from 0 at the top to 1 at the bottom. With an inner height of 100 and a
    // thickness of 2, f = 0.25 lands at 27.
    const auto line = [&](float f) {
        const float top = std::round(f * innerHeight + 0.75f * thickness);
        graphics.fillRect(juce::Rectangle<float>(thickness, top, innerWidth, lineHeight));
    };
    if (mGraduationColour.getAlpha() != 0)
    {
        SetLineFill(graphics, ScaledAlpha(mGraduationColour, mShowFeedback ? 1.0f : 0.1f), mGraduationGradient,
                    thickness, width - thickness);
        const float bipolar[] = {1.0f, 0.75f, 0.25f, 0.0f};
        const float unipolar[] = {0.75f, 0.5f, 0.25f, 0.0f};
        // Each list leaves out the fraction of the centre line, 0.5 for bipolar and 1.0 for
        // unipolar, because that line is drawn below in its own colour.
        for (const float f : mBipolar ? bipolar : unipolar)
            line(f);
    }
    // An unset centre colour falls back to the graduation colour. With the feedback hidden the
    // centre line keeps half its alpha, the graduations a tenth.
    const juce::Colour centre = mCentreColour == juce::Colour(DeclarativeUI::kUnsetColour) ? mGraduationColour : mCentreColour;
    SetLineFill(graphics, ScaledAlpha(centre, mShowFeedback ? 1.0f : 0.5f), mGraduationGradient, thickness,
                width - thickness);
    line(mBipolar ? 0.5f : 1.0f);
}

void FeedbackTracer::PaintTrace(juce::Graphics& graphics, float thickness) const
{
    const float width = static_cast<float>(getWidth());
    const float innerWidth = width - 2.0f * thickness;
    const float innerHeight = static_cast<float>(getHeight()) - 2.0f * thickness;
    if (mPretty)
    {
        juce::ColourGradient gradient(mFeedbackColour.withAlpha(static_cast<juce::uint8>(63)), thickness, 0.0f,
                                      juce::Colours::white, width - thickness, 0.0f, false);
        gradient.addColour(0.4, mFeedbackColour);
        // The colour holds up to six thicknesses before the right edge, then runs to white over
        // the newest samples. A thickness of 2 and an inner width of 200 give 0.94; the clamp
        // keeps the stop valid in a very narrow widget.
        const float newest = innerWidth > 0.0f ? 1.0f - 6.0f * thickness / innerWidth : 0.0f;
        gradient.addColour(std::clamp(newest, 0.0f, 1.0f), mFeedbackColour);
        graphics.setGradientFill(gradient);
    }
    else
    {
        graphics.setColour(mFeedbackColour);
    }
    const float history = static_cast<float>(mHistorySize);
    const float step = innerWidth / history;
    // Bipolar maps 0 to 1 onto the whole height. Unipolar stretches the upper half instead: 0.75
    // lies at mid-height, and 0.5 or less rests on the bottom.
    const auto yOf = [&](float value) {
        if (mBipolar)
            return (1.0f - value) * innerHeight;
        return value > 0.5f ? (2.0f - 2.0f * value) * innerHeight : innerHeight;
    };
    juce::Path trace;
    juce::Path area;
    // A history that is not yet full starts further right: 25 of 100 samples over 200 pixels begin
    // at 150, and their runs lead to the right edge. AddSamples keeps the count within the history
    // size, so the unsigned subtraction cannot wrap.
    float x = std::floor(static_cast<float>(mHistorySize - mSampleCount) * innerWidth / history);
    bool first = true;
    for (const SPoint& point : mTrace)
    {
        x += point.mRun * step;
        const float y = thickness + yOf(point.mValue);
        if (first)
        {
            trace.startNewSubPath(thickness + x, y);
            // The fill's outline lies one thickness lower than the stroke.
            area.startNewSubPath(thickness + x, y + thickness);
            first = false;
        }
        trace.lineTo(thickness + x, y);
        area.lineTo(thickness + x, y + thickness);
    }
    graphics.strokePath(trace, juce::PathStrokeType(thickness, juce::PathStrokeType::mitered,
                                                    juce::PathStrokeType::butt));
    if (!mWithAlpha)
        return;
    const float baseline = mBipolar ? thickness + innerHeight / 2.0f : thickness + innerHeight;
    area.lineTo(thickness + x, baseline);
    area.lineTo(thickness, baseline);
    area.closeSubPath();
    if (graphics.getClipBounds().isEmpty() || area.isEmpty())
        return;
    const juce::Colour top = mFeedbackColour.withAlpha(static_cast<juce::uint8>(76));
    // A unipolar fill fades out towards the bottom. A bipolar one is clear in the middle, where
    // its baseline is, and strongest at both the top and the bottom.
    juce::ColourGradient fill(top, 0.0f, thickness, mBipolar ? top : top.withAlpha(static_cast<juce::uint8>(0)), 0.0f,
                              static_cast<float>(getHeight()) - thickness, false);
    if (mBipolar)
        fill.addColour(0.5, top.withAlpha(static_cast<juce::uint8>(0)));
    graphics.setGradientFill(fill);
    graphics.fillPath(area);
}
} // namespace JuceKelvoraLib
