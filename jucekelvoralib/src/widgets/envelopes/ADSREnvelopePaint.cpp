// The ADSR editor's picture: the curve through the point centres with its exponential
// segments, the area below it, and the dot of the stage a voice is playing.

#include "jucekelvoralib/src/widgets/envelopes/ADSREnvelope.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Singleton.h"

#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// One path point per pixel column along (e^(c·u) − 1) / (e^c − 1); straight without curvature
// or when the end lies left of the start.
void CurveTo(juce::Path& path, juce::Point<float> end, float curvature)
{
    // The segment starts wherever the path ends, so the calls in BuildCurve must follow the order
    // of the points.
    const juce::Point<float> start = path.getCurrentPosition();
    const float dx = end.x - start.x;
    // Zero curvature has to leave here, as the formula below would divide zero by zero.
    if (curvature == 0.0f || dx <= 0.0f)
    {
        path.lineTo(end);
        return;
    }
    const int columns = static_cast<int>(dx);
    const float denominator = std::exp(curvature) - 1.0f;
    for (int j = 1; j <= columns; ++j)
    {
        // With curvature 2, half the width covers (e − 1) / (e² − 1), about 27 % of the height;
        // with -2 it covers about 73 %. When dx is whole, the last column has u = 1 and lands on
        // the end point.
        const float u = static_cast<float>(j) / dx;
        path.lineTo(start.x + static_cast<float>(j), start.y + (end.y - start.y) * (std::exp(curvature * u) - 1.0f) /
                                                                   denominator);
    }
}

juce::Colour WithAlphaTimes(juce::Colour colour, float factor)
{
    // The cap at 255 keeps a factor above 1 from wrapping round in the cast. An opaque colour
    // times 0.4 gets alpha 102.
    return colour.withAlpha(static_cast<juce::uint8>(
        std::min(255, static_cast<int>(std::lround(static_cast<float>(colour.getAlpha()) * factor)))));
}
} // namespace

float ADSREnvelope::Curvature(int role) const
{
    // An unbound attack curve is straight, while the decay and release fall back on mFakeCurve.
    if (role == kAttackCurve)
        return IsBound(kAttackCurve) ? mPixelValues[kAttackCurve] : 0.0f;
    return IsBound(role) ? mPixelValues[static_cast<size_t>(role)] : mFakeCurve;
}

juce::Path ADSREnvelope::BuildCurve() const
{
    const auto centre = [this](int i) { return PointCentre(i).toFloat(); };
    juce::Path path;
    path.startNewSubPath(centre(0));
    path.lineTo(centre(1));
    CurveTo(path, centre(2), Curvature(kAttackCurve));
    CurveTo(path, centre(3), Curvature(kDecayCurve));
    // The level stretch moves the path's end to the right, so the release that follows starts
    // after it. PhaseDot allows for the same width with its gap.
    if (mSustainStyle == SustainStyle::kLine)
        path.lineTo(centre(3).x + mSustainWidth, centre(3).y);
    CurveTo(path, centre(4), Curvature(kReleaseCurve));
    return path;
}

bool ADSREnvelope::PhaseDot(juce::Rectangle<float>& dot) const
{
    const float stored = mPixelValues[kPhase];
    // The range is checked before the cast because converting a NaN or a float too large for int
    // is undefined. A rejected value becomes stage 0, which shows no dot.
    const int stage = std::isfinite(stored) && std::fabs(stored) < 100.0f ? static_cast<int>(stored) : 0;
    if (stage < 1 || stage > 5)
        return false;
    // From, to, curvature, and the sustain line's width before the release.
    static constexpr int kFrom[] = {0, 0, 1, 2, 3, 3};
    // Entry 0 is only a filler, as stage 0 has already returned. Stage 1 runs from point 0 to 1,
    // stage 2 from 1 to 2, stage 3 from 2 to 3 and stage 5 from 3 to 4; stage 4 starts and ends at
    // point 3, so the dot rests there.
    static constexpr int kTo[] = {0, 1, 2, 3, 3, 4};
    const float curvature = stage == 2   ? Curvature(kAttackCurve)
                            : stage == 3 ? Curvature(kDecayCurve)
                            : stage == 5 ? Curvature(kReleaseCurve)
                                         : 0.0f;
    const float gap = stage == 5 && mSustainStyle == SustainStyle::kLine ? mSustainWidth : 0.0f;
    const juce::Point<float> a = PointCentre(kFrom[stage]).toFloat();
    const juce::Point<float> b = PointCentre(kTo[stage]).toFloat();
    const float p = IsBound(kPhasePosition) && std::isfinite(mPixelValues[kPhasePosition]) ? mPixelValues[kPhasePosition]
                                                                                         : 0.0f;
    // With a release from 200 to 300, a gap of 40 and p = 0.5, x is 200 + 40 + 60 · 0.5 = 270.
    const float x = a.x + gap + (b.x - a.x - gap) * p;
    // The same formula as in CurveTo, so the dot rides on the painted curve; a change to one must
    // be made in the other.
    const float y = curvature != 0.0f ? a.y + (b.y - a.y) * (std::exp(curvature * p) - 1.0f) / (std::exp(curvature) - 1.0f)
                                      : a.y + (b.y - a.y) * p;
    // Sizes scale with the height relative to the reference: at 300 over a reference of 200, r is
    // 1.5 and the dot is 38.4 wide. The test avoids dividing by a reference that is still 0.
    const float r = mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
    dot = {x - 12.8f * r, y - 12.8f * r, 25.6f * r, 25.6f * r};
    return true;
}

void ADSREnvelope::PaintBackground(juce::Graphics& graphics)
{
    const float h = static_cast<float>(getHeight());
    const float r = mReferenceHeight > 0 ? h / static_cast<float>(mReferenceHeight) : 1.0f;
    // Background, fill, curve and dot are painted in this order, each over the one before.
    graphics.fillAll(mBgColour);
    const juce::Colour foreground = GetForegroundColour();
    // The casts choose the withAlpha overload that takes 0 to 255 rather than the one taking a
    // float from 0 to 1. A status outside 1 to 3 gets the default colour with its own alpha, and
    // no fill.
    const juce::Colour curveColour = mStatus == 1   ? foreground.withAlpha(static_cast<juce::uint8>(0x4C))
                                     : mStatus == 2 ? mHighlightColour.withAlpha(static_cast<juce::uint8>(0x99))
                                     : mStatus == 3 ? foreground
                                                    : mDefaultColour;
    const juce::Path path = BuildCurve();
    if (mFillBelow && mStatus >= 1 && mStatus <= 3 && !path.isEmpty())
    {
        // Down to the drawing area's bottom edge, from its left edge.
        const juce::Rectangle<float> drawing = GetDrawingArea().toFloat();
        // Closed on a copy, so that the path stroked later stays open and gets no line along the
        // bottom and sides.
        juce::Path area(path);
        area.lineTo(static_cast<float>(PointCentre(4).x), drawing.getBottom());
        area.lineTo(drawing.getX(), drawing.getBottom());
        area.closeSubPath();
        const juce::Colour base = mStatus == 2 ? mHighlightColour : foreground;
        const juce::uint8 alpha = mPrettyAlpha ? 0x4C : (mStatus == 3 ? 0x19 : 0x33);
        const juce::Colour fill = base.withAlpha(alpha);
        // The gradient runs from the editor's top edge and is fully transparent at 90 % of its
        // height, whatever the margin.
        if (mPrettyAlpha)
            graphics.setGradientFill(juce::ColourGradient(fill, 0.0f, 0.0f, fill.withAlpha(static_cast<juce::uint8>(0)),
                                                          0.0f, 0.9f * h, false));
        else
            graphics.setColour(fill);
        graphics.fillPath(area);
    }
    if (mStatus == 3 && mDrawGlow)
        CSingleton<KLookAndFeel>::Instance()->StrokePathWithGlow(graphics, path, curveColour, 4.0f * r, 32.0f * r);
    else
    {
        graphics.setColour(curveColour);
        graphics.strokePath(path, juce::PathStrokeType(4.0f * r, juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));
    }
    juce::Rectangle<float> dot;
    if (PhaseDot(dot))
    {
        const juce::Colour dotColour = mStatus == 3 ? foreground
                                                    : WithAlphaTimes(mStatus == 2 ? mHighlightColour : foreground, 0.4f);
        graphics.setColour(dotColour);
        graphics.fillEllipse(dot);
    }
}
} // namespace JuceKelvoraLib
