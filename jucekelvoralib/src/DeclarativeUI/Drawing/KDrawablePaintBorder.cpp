// Painting the drawable's border (solid or dashed) and its inner shadow.
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/PaintLayers.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// Beyond this many dashes along the path the border is stroked solid: a dash of a fraction
// of a pixel would otherwise make millions of them in one paint.
constexpr float kMaxDashes = 10000.0f;
} // namespace

void KDrawable::PaintBorderOnly(juce::Graphics& graphics)
{
    if (!mBorder)
        return;
    juce::Rectangle<float> bounds;
    PaintBorder(graphics, mBorderColour, bounds, GetBorderThickness());
}

// An empty bounds is replaced by FloatBounds(), and the caller sees the result through the
// reference. The stroke itself does not depend on mBorder, so callers decide whether to paint one;
// only the inner shadow checks it.
void KDrawable::PaintBorder(juce::Graphics& graphics, juce::Colour colour, juce::Rectangle<float>& bounds,
                            float thickness)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        bounds = FloatBounds();

    const juce::Graphics::ScopedSaveState saved(graphics);
    const float cornerSize = EffectiveCornerSize();
    graphics.setColour(colour);

    const float t = thickness;
    // The path is moved in by half the thickness so that the stroke stays within bounds: thickness
    // 3 and width 100 give a path 97 wide, starting 1.5 in. A box smaller than its border yields a
    // size of 0, not a negative one.
    const float x = bounds.getX() + t / 2;
    const float y = bounds.getY() + t / 2;
    const float w = std::max(bounds.getWidth() - t, 0.0f);
    const float h = std::max(bounds.getHeight() - t, 0.0f);

    juce::Path path;
    if (mRoundedCorners == kCornerNone)
        path.addRectangle(x, y, w, h);
    else if (mBorderBottom)
    {
        const uint32_t c = mRoundedCorners;
        path.addRoundedRectangle(x, y, w, h, cornerSize, cornerSize, (c & (kCornerTop | kCornerLeft)) != 0,
                                 (c & (kCornerTop | kCornerRight)) != 0, (c & (kCornerBottom | kCornerLeft)) != 0,
                                 (c & (kCornerBottom | kCornerRight)) != 0);
    }
    else
        path = OpenShape(x, y, w, h, cornerSize);

    if (mBorder)
    {
        // The shadow's radius is a multiple of the border thickness: 2 with a factor of 4 gives 8.
        // The test for more than 0 also protects the division by radius in DrawInnerShadow.
        const float radius = EffectiveThickness() * mInnerShadowRadius;
        if (radius > 0)
        {
            // The first two types follow the border's path with its rounded corners; the linear
            // one is given only the rectangle.
            switch (mInnerShadowType)
            {
                case kShadowDownPos: DrawInnerShadow(graphics, path, juce::Colour(0x4C000000u), radius, t); break;
                case kShadowBacklight:
                    DrawInnerShadow(graphics, path, KColour::ScaledRgb(mBgColour, 0.8f, 0x4C), radius, t);
                    break;
                case kShadowLinearBacklight: PaintLinearBacklight(graphics, radius, bounds); break;
                default: break;
            }
        }
    }

    // PaintLinearBacklight leaves its gradient as the current fill, so the border colour has to be
    // set again.
    graphics.setColour(colour);
    // A negative length means a solid border.
    float dash = mBorderDashLength;
    if (dash >= 0)
    {
        const float pixelWidth = PixelWidth();
        if (mParentBounds.getWidth() > 0 && mRelBounds.w > 0)
            dash *= pixelWidth;
        // A dash of 0 is a solid border (the toolkit's dasher would never finish); so is one
        // that would cut the path into more dashes than anyone can see.
        if (dash > 0 && path.getLength() / (2 * dash) <= kMaxDashes)
        {
            // Dash and gap are equally long, which is why the count above divides by twice the
            // dash: a path of 400 with dashes of 5 has 40 of them.
            const float lengths[2] = {dash, dash};
            juce::Path dashed;
            juce::PathStrokeType(t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
                .createDashedStroke(dashed, path, lengths, 2, juce::AffineTransform(), 1.0f);
            path = dashed;
        }
    }
    graphics.strokePath(path, juce::PathStrokeType(t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void KDrawable::DrawInnerShadow(juce::Graphics& graphics, const juce::Path& path, juce::Colour colour, float radius,
                                float thickness)
{
    const juce::Graphics::ScopedSaveState saved(graphics);
    // Clipping to the path hides the outer half of every stroke, so the shadow falls only inwards:
    // a stroke 8 wide shows 4 inside the edge.
    graphics.reduceClipRegion(path);
    const int n = static_cast<int>(radius);
    if (n < 0)
        return;
    // The step shrinks as the radius grows: radius 8 gives 8 steps of 0.25, which span 2.
    const float step = 2.0f / radius;
    PaintLayers::Gaussian(n, step, [&](int i, double f) {
        graphics.setColour(colour.withAlpha(PaintLayers::Alpha(colour.getAlpha() * f)));
        graphics.strokePath(path, juce::PathStrokeType(static_cast<float>(i) + thickness,
                                                       juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

// Each edge gets a trapezoid r deep that fades inwards. Neighbouring trapezoids meet on the corner
// diagonals, where both gradients are equally far from their edges and so have the same colour.
void KDrawable::PaintLinearBacklight(juce::Graphics& graphics, float r, juce::Rectangle<float> bounds) const
{
    const juce::Colour c = KColour::ScaledRgb(mBgColour, 0.6666667f, 0x66);
    const juce::Colour c0 = c.withAlpha(static_cast<juce::uint8>(0));
    const float x = bounds.getX();
    const float y = bounds.getY();
    const float w = bounds.getWidth();
    const float h = bounds.getHeight();
    // The points must go round the outline in order, or the sides would cross.
    auto quad = [](juce::Point<float> a, juce::Point<float> b, juce::Point<float> c2, juce::Point<float> d) {
        juce::Path path;
        path.startNewSubPath(a);
        path.lineTo(b);
        path.lineTo(c2);
        path.lineTo(d);
        path.closeSubPath();
        return path;
    };
    // Both ends have the full colour, and the stops between them are transparent: length 100 with
    // r 10 puts these at 0.1 and 0.9. The limit of 1 covers an r larger than the length, and a
    // length of 0.
    auto gradient = [&](juce::Point<float> to, float length) {
        juce::ColourGradient fill(c, x, y, c, to.x, to.y, false);
        const double edge = juce::jlimit(0.0, 1.0, static_cast<double>(std::min(r / length, 1.0f)));
        fill.addColour(edge, c0);
        fill.addColour(juce::jlimit(0.0, 1.0, 1.0 - edge), c0);
        return fill;
    };
    using P = juce::Point<float>;
    graphics.setGradientFill(gradient({x, y + h}, h));
    if (!graphics.getClipBounds().isEmpty())
    {
        graphics.fillPath(quad(P(x, y), P(x + w, y), P(x + w - r, y + r), P(x + r, y + r)));
        graphics.fillPath(quad(P(x, y + h), P(x + w, y + h), P(x + w - r, y + h - r), P(x + r, y + h - r)));
    }
    graphics.setGradientFill(gradient({x + w, y}, w));
    if (!graphics.getClipBounds().isEmpty())
    {
        graphics.fillPath(quad(P(x, y), P(x, y + h), P(x + r, y + h - r), P(x + r, y + r)));
        graphics.fillPath(quad(P(x + w, y), P(x + w, y + h), P(x + w - r, y + h - r), P(x + w - r, y + r)));
    }
}
} // namespace JuceKelvoraLib
