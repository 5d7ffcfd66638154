// What the soft knob draws when its features ask: ranges in the ring's inner band,
// highlighted regions, value markers across the ring, the feedback trail, and the areas that
// repaint after those change.

#include "jucekelvoralib/src/widgets/sliders/SoftKnob.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// The gap a mirrored range and the outline leave on each side of their start.
constexpr float kGap = 0.0125f;

// The line along the middle of the ring; callers give it the ring's thickness through the stroke
// width. Positions outside 0 to 1 are clamped, so the path never runs past the ends of the sweep.
juce::Path MiddleArc(const SKnobGeometry& g, float from, float to)
{
    const juce::Point<float> c = g.Centre();
    const float r = g.MiddleRadius();
    juce::Path path;
    path.addCentredArc(c.x, c.y, r, r, 0.0f, g.ClampedAngleOf(from), g.ClampedAngleOf(to), true);
    return path;
}

// The factor just under 256 gives the 256 levels nearly equal shares of the range and can't
// overflow: 0.5 becomes 127 and 0.999 becomes 255. The tests before it catch values outside 0 to
// 1.
juce::uint8 TrailAlpha(float alpha)
{
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(std::floor(255.996f * alpha));
}
} // namespace

float SKnobGeometry::ClampedAngleOf(float position) const
{
    // Needs an mAngle that is not negative, since std::clamp requires its lower bound not to
    // exceed the upper. A position of 1.2 would give 1.4 times mAngle and is cut to mAngle.
    return std::clamp(AngleOf(position), -mAngle, mAngle);
}

// A snapshot with the hover blend already applied. The static helpers work from it without a
// component, and PaintFeedbackTrail compares it to see whether its cached image still fits.
SKnobGeometry SoftKnob::Geometry() const
{
    SKnobGeometry g;
    g.mWidth = getWidth();
    g.mHeight = getHeight();
    g.mHalf = HalfSize();
    g.mRadius = BlendedRadius();
    g.mRing = BlendedRingThickness();
    g.mAngle = mAngle;
    return g;
}

void SoftKnob::StrokeRingLine(juce::Graphics& graphics, juce::Colour colour, float from, float to, float glow)
{
    const juce::Path path = MiddleArc(Geometry(), from, to);
    if (glow > 0.0f)
    {
        CSingleton<KLookAndFeel>::Instance()->StrokePathWithGlow(graphics, path, colour, 1.0f, glow * GlowScale());
        return;
    }
    graphics.setColour(colour);
    graphics.strokePath(path, juce::PathStrokeType(1.0f));
}

void SoftKnob::PaintRange(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay, bool mirrored,
                          float start, float length)
{
    const juce::Colour c = DisabledTint(colour.overlaidWith(overlay));
    // The hover glow needs both an enabled knob and the pointer on the ring; otherwise the normal
    // glow applies.
    const float glow = IsEnabledWithParents() && mMouseZone == Ring ? mSpanHoverGlow : mSpanGlow;
    // The inner band, centred in the ring.
    const float E = mInnerRingThickness;
    // F is the band's outer edge as a share of the radius. With a ring of 0.4 and an inner band of
    // 0.133 it is 0.8665, so the band runs from 0.7335 to 0.8665 around the ring's middle at 0.8.
    const float F = 1.0f - (BlendedRingThickness() - E) / 2.0f;
    if (length != 0.0f)
    {
        if (!mirrored)
        {
            PaintArc(graphics, c, true, true, start, length, F, E, 1.0f, glow);
        }
        else
        {
            const bool positive = length > 0.0f;
            // The gap is taken off the length, so the far ends stay in place: start 0.5 and length
            // 0.2 draw 0.5125 to 0.7 and 0.4875 down to 0.3. The limit of 0.01 keeps a very short
            // range visible and its sign unchanged.
            const float L = positive ? std::max(length - kGap, 0.01f) : std::min(length + kGap, -0.01f);
            const float side = positive ? kGap : -kGap;
            PaintArc(graphics, c, true, true, start + side, L, F, E, 1.0f, glow);
            PaintArc(graphics, c, true, true, start - side, -L, F, E, 1.0f, glow);
        }
    }
    // Outside the length test, so the outline also appears for an empty range. Each side is left
    // out when the start is too close to that end: with start 0 only the line from 0.0125 to 1 is
    // drawn.
    if (mShowSpanOutline)
    {
        if (start > kGap)
            StrokeRingLine(graphics, c, 0.0f, start - kGap, glow);
        if (start < 1.0f - kGap)
            StrokeRingLine(graphics, c, start + kGap, 1.0f, glow);
    }
}

void SoftKnob::PaintHighlightedRegion(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay,
                                      std::pair<bool, bool> flags, float from, float to)
{
    if (to < from)
        return;
    const juce::Colour c = DisabledTint(colour.overlaidWith(overlay));
    const float T = BlendedRingThickness();
    const float R = BlendedRadius();
    const float m = HalfSize();
    // A radius of 0 must be kept out, because 1 / R is computed next.
    if (flags.second && R > 0.0f)
    {
        // The cap of 1 / R stops the glow at the knob's half size, since m * R / R is m. With T
        // 0.4 and R 0.8 the outer edge is 1.25 and not 1.8, the inner one 0.2. The arc itself has
        // no thickness and runs midway between them; its glow supplies the width.
        const float outer = std::min(2.0f * T + 1.0f, 1.0f / R);
        const float inner = 1.0f - 2.0f * T;
        const juce::Colour band = c.withAlpha(static_cast<juce::uint8>(
            std::min(255, static_cast<int>(std::lround(static_cast<float>(c.getAlpha()) * 0.5f)))));
        // PaintArc scales its glow by the height again.
        PaintArc(graphics, band, true, true, from, to - from, (inner + outer) / 2.0f, 0.0f, 1.0f,
                 m * R * (outer - inner) / GlowScale());
    }
    // With a centre layer b is the free space between disc and ring, for example 1 - 0.4 - 0.54 =
    // 0.06; without one it is the ring's thickness. The band starts just inside the ring and is
    // half as thick as b.
    const float b = mHasCenterLayer ? 1.0f - T - BlendedCenterSize() : T;
    PaintArc(graphics, c, true, true, from, to - from, 0.98f - T, b / 2.0f, 1.0f, 0.0f);
    // Marks outside the ring need room there, so they are drawn only for a radius below 1.
    // Clamping is off because a mark at position 0 starts at -0.01 and would otherwise lose half
    // its width.
    if (flags.first && mRadius < 1.0f)
    {
        for (const float at : {from, to})
            PaintArc(graphics, c, true, false, at - 0.01f, 0.02f, 1.1f + 0.75f * b, 0.75f * b, 1.0f, 0.0f);
    }
}

juce::Path SoftKnob::MakeValueMarkerPath(const SKnobGeometry& geometry, float position)
{
    // The marker covers 0.03 of the range around the position. At 0 or 1 clamping cuts off the
    // outer half, leaving 0.015.
    return MiddleArc(geometry, position - 0.015f, position + 0.015f);
}

void SoftKnob::PaintValueMarker(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay,
                                uint32_t /*paramId*/, float position)
{
    const SKnobGeometry g = Geometry();
    graphics.setColour(DisabledTint(colour.overlaidWith(overlay)));
    // The stroke is as wide as the ring is thick, so the short arc becomes a block across it. Butt
    // caps keep it from growing along the sweep.
    graphics.strokePath(MakeValueMarkerPath(g, position),
                        juce::PathStrokeType(g.mHalf * g.mRadius * g.mRing, juce::PathStrokeType::mitered,
                                             juce::PathStrokeType::butt));
}

juce::Rectangle<int> SoftKnob::ValueMarkerRepaintArea(const SKnobGeometry& geometry, float position)
{
    // The stroke reaches only half its width from the path; expanding by the full width leaves a
    // margin for antialiased edges.
    return MakeValueMarkerPath(geometry, position)
        .getBounds()
        .expanded(geometry.mHalf * geometry.mRadius * geometry.mRing)
        .getSmallestIntegerContainer();
}

void SoftKnob::RepaintValueMarkers(float a, float b)
{
    const SKnobGeometry g = Geometry();
    // One area for each position, so a marker that moves is erased at one and drawn at the other.
    // Two calls avoid one large box around both.
    repaint(ValueMarkerRepaintArea(g, a));
    repaint(ValueMarkerRepaintArea(g, b));
}

juce::Rectangle<float> SoftKnob::GetArcBounds(const SKnobGeometry& geometry, float from, float to)
{
    // Accepts the positions in either order.
    const float a = std::min(from, to);
    const float b = std::max(from, to);
    const juce::Point<float> c = geometry.Centre();
    const float r = geometry.MiddleRadius();
    auto pointAt = [&](float theta) { return juce::Point<float>(c.x + r * std::sin(theta), c.y - r * std::cos(theta)); };
    const juce::Point<float> p = pointAt(geometry.ClampedAngleOf(a));
    const juce::Point<float> q = pointAt(geometry.ClampedAngleOf(b));
    // Points have no area: the toolkit's union would drop them.
    float left = std::min(p.x, q.x);
    float right = std::max(p.x, q.x);
    float top = std::min(p.y, q.y);
    float bottom = std::max(p.y, q.y);
    // The leftmost, topmost and rightmost points of the circle, where the range passes them.
    for (const float theta : {-juce::MathConstants<float>::halfPi, 0.0f, juce::MathConstants<float>::halfPi})
    {
        // A sweep of zero has no range to pass these points and would divide by zero below.
        if (geometry.mAngle <= 0.0f)
            break;
        // The inverse of AngleOf: the top gives 0.5, and a right angle with the default sweep
        // gives about 0.794. The circle's lowest point needs no test while mAngle is at most pi,
        // as only the ends of the sweep can reach it.
        const float at = (theta / geometry.mAngle + 1.0f) / 2.0f;
        if (a <= at && at <= b)
        {
            const juce::Point<float> extreme = pointAt(theta);
            left = std::min(left, extreme.x);
            right = std::max(right, extreme.x);
            top = std::min(top, extreme.y);
            bottom = std::max(bottom, extreme.y);
        }
    }
    const juce::Rectangle<float> box(left, top, right - left, bottom - top);
    return box;
}

juce::Rectangle<int> SoftKnob::RangeRepaintArea(const SKnobGeometry& geometry, float from, float to)
{
    // A reversed range means nothing to show; the empty result adds nothing to the union in
    // RepaintRanges.
    if (to < from)
        return {};
    // Half the ring's thickness on each side of its middle line plus one pixel for soft edges: 11
    // pixels for m 50, R 1 and ring 0.4.
    return GetArcBounds(geometry, from, to)
        .expanded(geometry.mRing * geometry.mHalf * geometry.mRadius / 2.0f + 1.0f)
        .getSmallestIntegerContainer();
}

void SoftKnob::RepaintRanges(const SFeedbackStatistics& a, const SFeedbackStatistics& b)
{
    const SKnobGeometry g = Geometry();
    const juce::Rectangle<int> area =
        RangeRepaintArea(g, a.mLowest, a.mHighest).getUnion(RangeRepaintArea(g, b.mLowest, b.mHighest));
    // Empty when both ranges are reversed, and then nothing is repainted.
    if (!area.isEmpty())
        repaint(area);
}

void SoftKnob::RenderTrail(juce::Image& image, const SKnobGeometry& g, const SFeedbackStatistics& trail,
                           juce::Colour colour)
{
    // The colour fades along the sweep: it has its own alpha at the average and alphas taken from
    // the position values at the two ends.
    const float thetaF = g.ClampedAngleOf(trail.mLowest);
    const float thetaT = g.ClampedAngleOf(trail.mHighest);
    const float thetaP = g.ClampedAngleOf(trail.mAverage);
    const juce::Colour startColour = colour.withAlpha(TrailAlpha(trail.mLowestPosition));
    const juce::Colour endColour = colour.withAlpha(TrailAlpha(trail.mHighestPosition));
    const float mR = g.mHalf * g.mRadius;
    // Pixels outside the ring are skipped, with one pixel to spare on both edges for the stroke's
    // antialiasing. Comparing squared distances saves a square root per pixel. Skipped pixels are
    // not written, so the image must arrive cleared.
    const float innerEdge = std::max((1.0f - g.mRing) * mR - 1.0f, 0.0f);
    const float inner2 = innerEdge * innerEdge;
    const float outer2 = (mR + 1.0f) * (mR + 1.0f);
    const float cx = static_cast<float>(g.mWidth) / 2.0f;
    const float cy = static_cast<float>(g.mHeight) / 2.0f;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    for (int py = 0; py < pixels.height; ++py)
    {
        const float dy = cy - static_cast<float>(py);
        for (int px = 0; px < pixels.width; ++px)
        {
            const float dx = static_cast<float>(px) - cx;
            const float d2 = dx * dx + dy * dy;
            if (d2 < inner2 || d2 > outer2)
                continue;
            const float phi = std::atan2(dx, dy);
            juce::Colour c;
            // The order of the tests protects the divisions. Once both ends are handled, a phi at
            // or past thetaP lies below thetaT, and one before thetaP lies above thetaF, so
            // neither divisor can be zero even if the average equals an end. With the angles -1, 0
            // and 1, a phi of 0.5 is halfway from colour to endColour.
            if (phi <= thetaF)
                c = startColour;
            else if (phi >= thetaT)
                c = endColour;
            else if (phi >= thetaP)
                c = colour.interpolatedWith(endColour, (phi - thetaP) / (thetaT - thetaP));
            else
                c = startColour.interpolatedWith(colour, (phi - thetaF) / (thetaP - thetaF));
            pixels.setPixelColour(px, py, c);
        }
    }
}

void SoftKnob::PaintFeedbackTrail(juce::Graphics& graphics, const SFeedbackStatistics& trail, juce::Colour colour,
                                  juce::Colour overlay, uint32_t paramId)
{
    // Drawn before the early return, so the marker appears even for a reversed range, and before
    // the trail, which therefore lies over it.
    PaintValueMarker(graphics, colour, overlay, paramId, trail.mAverage);
    const SKnobGeometry g = Geometry();
    if (trail.mLowest > trail.mHighest || g.mWidth <= 0 || g.mHeight <= 0)
        return;
    STrailCache& cache = mTrailCache;
    // An exact comparison of all that RenderTrail depends on. Each step of a hover animation that
    // changes the radius or the ring therefore renders the image anew.
    if (!cache.mImage.isValid() || !(cache.mGeometry == g) || cache.mTrail != trail ||
        cache.mColour != colour.getARGB())
    {
        // An image of the right size is reused but must be cleared, because RenderTrail leaves
        // pixels outside the current ring untouched and an older, larger ring would remain.
        if (!cache.mImage.isValid() || cache.mImage.getWidth() != g.mWidth || cache.mImage.getHeight() != g.mHeight)
            cache.mImage = juce::Image(juce::Image::ARGB, g.mWidth, g.mHeight, true);
        else
            cache.mImage.clear(cache.mImage.getBounds());
        RenderTrail(cache.mImage, g, trail, colour);
        cache.mGeometry = g;
        cache.mTrail = trail;
        cache.mColour = colour.getARGB();
    }
    // Restores the caller's fill when the method ends, since the next line replaces it.
    const juce::Graphics::ScopedSaveState saved(graphics);
    // The image has the component's size and is anchored at its origin, so each pixel falls where
    // it was computed. The stroke then cuts out the arc between lowest and highest.
    graphics.setTiledImageFill(cache.mImage, 0, 0, 1.0f);
    graphics.strokePath(MiddleArc(g, trail.mLowest, trail.mHighest),
                        juce::PathStrokeType(g.mRing * g.mHalf * g.mRadius, juce::PathStrokeType::mitered,
                                             juce::PathStrokeType::butt));
}
} // namespace JuceKelvoraLib
