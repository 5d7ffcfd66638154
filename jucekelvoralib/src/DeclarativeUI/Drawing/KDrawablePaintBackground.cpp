// Painting the drawable's background (plain or gradient, snapped to physical pixels) and its
// bevel outline.
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// Transparent white marks a colour as not set. The comparison is exact, so another fully
// transparent colour, such as transparent black, counts as given.
const juce::Colour kNoColour(0x00FFFFFFu);

// One corner as a single cubic segment whose control points lie k from its ends.
void Corner(juce::Path& path, juce::Point<float> from, juce::Point<float> control1, juce::Point<float> control2,
            juce::Point<float> to, bool start)
{
    // Without start the curve continues from the path's current point and from is ignored.
    if (start)
        path.startNewSubPath(from);
    path.cubicTo(control1, control2, to);
}

// Butt ends stop exactly at the end points, so edges and corners stroked one after another meet
// without overlapping.
juce::PathStrokeType Stroke(float thickness)
{
    return juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

void StrokeWithGradient(juce::Graphics& graphics, const juce::Path& path, float thickness, juce::Colour from,
                        juce::Point<float> fromPoint, juce::Colour to, juce::Point<float> toPoint)
{
    graphics.setGradientFill(juce::ColourGradient(from, fromPoint, to, toPoint, false));
    graphics.strokePath(path, Stroke(thickness));
}
} // namespace

// Later steps paint over earlier ones: background, border, text. The empty bounds make PaintBorder
// fall back to FloatBounds().
void KDrawable::Paint(juce::Graphics& graphics)
{
    PaintBackground(graphics, false, false, kNoColour, false);
    if (mBorder)
    {
        juce::Rectangle<float> bounds;
        PaintBorder(graphics, mBorderColour, bounds, GetBorderThickness());
    }
    PaintText(graphics, false);
}

float KDrawable::EffectiveCornerSize() const
{
    const float pixelWidth = PixelWidth();
    return mParentBounds.getWidth() > 0 && mRelBounds.w > 0 ? mRoundedCornersSize * pixelWidth : mRoundedCornersSize;
}

float KDrawable::EffectiveThickness() const
{
    // The floor of 0.1 keeps a scaled border from vanishing: 2 * 0.01 gives 0.02, which becomes
    // 0.1. A thickness of 0 skips this branch and stays 0.
    if (mBorderResize && mBorderThickness != 0)
        return std::max(mBorderThickness * PixelWidth(), 0.1f);
    return mBorderThickness;
}

// Turns fractions of the parent's size into lengths: a w of 0.25 in a parent 400 wide gives 100.
// The parent's own position is not added, and nothing is rounded here.
juce::Rectangle<float> KDrawable::FloatBounds() const
{
    const auto W = static_cast<float>(mParentBounds.getWidth());
    const auto H = static_cast<float>(mParentBounds.getHeight());
    return {mRelBounds.x * W, mRelBounds.y * H, mRelBounds.w * W, mRelBounds.h * H};
}

// The path runs up the left side, across the top and down the right, and is not closed. A stroke
// therefore leaves the bottom edge open, while a fill still covers the whole shape.
juce::Path KDrawable::OpenShape(float x, float y, float w, float h, float cornerSize)
{
    // Capping at half of each side keeps two corners from overlapping: with w 10 and cornerSize 8,
    // cx is 5 and the top line shrinks to nothing.
    const float cy = std::min(h / 2, cornerSize);
    const float cx = std::min(w / 2, cornerSize);
    juce::Path path;
    path.startNewSubPath(x, y + h);
    path.lineTo(x, y + cy);
    // The control points lie 0.45 of the corner size from the sharp corner, so 0.55 from the
    // curve's ends, which is close to a quarter circle.
    path.cubicTo(x, y + 0.45f * cy, x + 0.45f * cx, y, x + cx, y);
    path.lineTo(x + w - cx, y);
    path.cubicTo(x + w - 0.45f * cx, y, x + w, y + 0.45f * cy, x + w, y + cy);
    path.lineTo(x + w, y + h);
    return path;
}

// A colour of kNoColour means mBgColour. The hovered flag matters only for a gradient with
// mGradInvertHover, and pressed only for the outline painted at the end.
void KDrawable::PaintBackground(juce::Graphics& graphics, bool pressed, bool hovered, juce::Colour colour,
                                bool useGradient)
{
    const juce::Colour fill = colour == kNoColour ? mBgColour : colour;
    // A fully transparent fill ends the whole method, so the gradient outline is not painted
    // either.
    if (fill.getAlpha() == 0)
        return;

    const juce::Graphics::ScopedSaveState saved(graphics);
    const float cornerSize = EffectiveCornerSize();

    if (!useGradient)
        graphics.setColour(fill);
    else
    {
        const float h = static_cast<float>(mParentBounds.getHeight()) * mRelBounds.h;
        const float w = static_cast<float>(mParentBounds.getWidth()) * mRelBounds.w;
        const float s = mGradientSize;
        juce::Point<float> first;
        juce::Point<float> second;
        // Colour one sits at first and colour two at second, mGradientSize of the way across. With
        // h 40 and a size of 0.25, kGradientDown runs from 40 up to 30, and colour two fills the
        // rest.
        switch (mGradientDirection)
        {
            case kGradientUp: first = {0, 0}; second = {0, s * h}; break;
            case kGradientDown: first = {0, h}; second = {0, (1 - s) * h}; break;
            case kGradientLeft: first = {0, 0}; second = {s * w, 0}; break;
            case kGradientRight: first = {w, 0}; second = {(1 - s) * w, 0}; break;
            default: break;
        }
        // Swapping the points, not the colours, reverses the gradient's direction.
        if (hovered && mGradInvertHover)
            std::swap(first, second);
        const bool derived = mGradientColour == kNoColour;
        const juce::Colour one = derived ? fill.withMultipliedSaturation(1.1f) : mGradientColour;
        const juce::Colour two = derived ? fill.withMultipliedSaturation(0.9f) : mBgColour;
        graphics.setGradientFill(juce::ColourGradient(one, first, two, second, false));
    }

    // Whole physical pixels, so that edges stay sharp at any display scale.
    const float p = graphics.getInternalContext().getPhysicalPixelScaleFactor();
    // Positions are scaled to physical pixels, rounded there and divided by p again. With p 1.5, W
    // 101, x 0.1 and w 0.5, x0 is 15.15 and left 15; the width is 75.75 + 0.15, rounded up to 76,
    // so the area ends at 91 and covers the exact end of 90.9.
    const float W = static_cast<float>(mParentBounds.getWidth());
    const float H = static_cast<float>(mParentBounds.getHeight());
    const float x0 = mRelBounds.x * W * p;
    const float y0 = mRelBounds.y * H * p;
    // The offset is added after scaling, so it counts physical pixels. A positive one moves all
    // four sides inwards, hence twice the offset in width and height.
    const float o = mBorderOffset;
    const float left = std::trunc(x0) + o;
    const float top = std::trunc(y0) + o;
    // The fraction cut from the left edge is added back, otherwise the right edge could fall short
    // by up to a pixel.
    const float width = std::ceil(mRelBounds.w * W * p - 2 * o + (x0 - std::trunc(x0)));
    const float height = std::ceil(mRelBounds.h * H * p - 2 * o + (y0 - std::trunc(y0)));
    const juce::Rectangle<float> area(left / p, top / p, width / p, height / p);

    if (mRoundedCorners == kCornerNone)
    {
        graphics.fillRect(area);
        return;
    }

    juce::Path path;
    if (mBorderBottom)
    {
        // The larger radius keeps the fill's corners beneath the border. With corner size 10 and
        // thickness 2 the fill uses 12, while the border's outer edge curves with 11.
        float radius = cornerSize;
        if (mBorder && mBorderColour.getAlpha() != 0)
            radius += EffectiveThickness();
        const uint32_t c = mRoundedCorners;
        // A side's flag rounds both corners on that side: top and left together round every corner
        // except the bottom right.
        path.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), radius, radius,
                                 (c & (kCornerTop | kCornerLeft)) != 0, (c & (kCornerTop | kCornerRight)) != 0,
                                 (c & (kCornerBottom | kCornerLeft)) != 0, (c & (kCornerBottom | kCornerRight)) != 0);
    }
    else
        path = OpenShape(area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerSize);
    if (!graphics.getClipBounds().isEmpty() && !path.isEmpty())
        graphics.fillPath(path);

    // mGradVerticalOutline takes precedence over mGradOutlineColour; with neither set, the fill is
    // all that is painted.
    juce::Colour outline;
    if (mGradVerticalOutline)
        outline = mBgColour.withMultipliedSaturation(1.3f);
    else if (mGradOutlineColour != kNoColour)
        outline = mGradOutlineColour;
    else
        return;
    PaintGradientOutline(graphics, outline, outline.withMultipliedSaturation(0.4f), mGradDown || pressed, 0, 0,
                         area.getWidth(), area.getHeight(), cornerSize);
}

// Top and bottom get different colours so that the shape looks raised, and pressed swaps them so
// that it looks sunken.
void KDrawable::PaintGradientOutline(juce::Graphics& graphics, juce::Colour colourOne, juce::Colour colourTwo,
                                     bool pressed, float x, float y, float width, float height, float cornerSize)
{
    const juce::Colour cA = pressed ? colourTwo : colourOne;
    const juce::Colour cB = pressed ? colourOne : colourTwo;
    const float t = mGradVerticalOutline ? 1.0f : (mBorder ? EffectiveThickness() : 0.0f);
    // A stroke is centred on its path, so moving the path in by half the thickness keeps it inside
    // the box: with t 2 and width 100 the path runs from 1 to 99 and the paint from 0 to 100.
    x += t / 2;
    y += t / 2;
    width -= t;
    height -= t;
    cornerSize -= t / 2;
    const float right = x + width;
    const float bottom = y + height;
    const float r = std::min({width / 2, height / 2, cornerSize});
    const float k = 0.45f * r;
    using P = juce::Point<float>;

    if (mGradVerticalOutline)
    {
        juce::Path top;
        top.startNewSubPath(x + r, y);
        top.lineTo(right - r, y);
        graphics.setColour(cA);
        graphics.strokePath(top, Stroke(t));
        juce::Path bottomEdge;
        bottomEdge.startNewSubPath(x + r, bottom);
        bottomEdge.lineTo(right - r, bottom);
        graphics.setColour(cB);
        graphics.strokePath(bottomEdge, Stroke(t));

        // Taken from colourTwo rather than cB, so the sides keep their colour when pressed swaps
        // the other two. An alpha of 0xCC is 80 per cent.
        const juce::Colour cS = colourTwo.withAlpha(static_cast<juce::uint8>(0xCC));
        juce::Path topRight;
        // Each corner's gradient starts and ends at the curve's own ends, so its colours join
        // those of the neighbouring edges without a step.
        Corner(topRight, P(right - r, y), P(right - r + k, y), P(right, y + r - k), P(right, y + r), true);
        StrokeWithGradient(graphics, topRight, t, cA, P(right - r, y), cS, P(right, y + r));
        juce::Path topLeft;
        Corner(topLeft, P(x + r, y), P(x + r - k, y), P(x, y + r - k), P(x, y + r), true);
        StrokeWithGradient(graphics, topLeft, t, cA, P(x + r, y), cS, P(x, y + r));
        juce::Path sides;
        // Two subpaths in one path let a single stroke paint both sides with no line between them.
        sides.startNewSubPath(right, y + r);
        sides.lineTo(right, bottom - r);
        sides.startNewSubPath(x, y + r);
        sides.lineTo(x, bottom - r);
        graphics.setColour(cS);
        graphics.strokePath(sides, Stroke(t));
        juce::Path bottomRight;
        Corner(bottomRight, P(right, bottom - r), P(right, bottom - r + k), P(right - r + k, bottom), P(right - r, bottom),
               true);
        StrokeWithGradient(graphics, bottomRight, t, cS, P(right, bottom - r), cB, P(right - r, bottom));
        juce::Path bottomLeft;
        Corner(bottomLeft, P(x, bottom - r), P(x, bottom - r + k), P(x + r - k, bottom), P(x + r, bottom), true);
        StrokeWithGradient(graphics, bottomLeft, t, cS, P(x, bottom - r), cB, P(x + r, bottom));
        return;
    }

    if (pressed)
    {
        // A shadow inside the top and right edges; the shape itself is not painted.
        juce::Path shade;
        shade.startNewSubPath(x + r + 1, y);
        shade.lineTo(right - r, y);
        shade.cubicTo(right - r + k, y, right, y + r - k, right, y + r);
        shade.lineTo(right, bottom - r - 1);
        shade.lineTo(right - 1, bottom - r + 2);
        shade.lineTo(right - 1, y + r + 1);
        shade.cubicTo(right - k - 1, y + 1, right - 1, y + k + 1, right - r - 1, y + 1);
        shade.lineTo(x + r - 2, y + 1);
        shade.closeSubPath();
        juce::DropShadow(juce::Colour(0x7F000000u), 2, {-1, 1}).drawForPath(graphics, shade);
    }
    // Without a border the bevel has no width.
    if (t <= 0)
        return;

    // The four strokes go clockwise, each starting where the last one ended: a is plain cA along
    // the top and right, b blends to cB, c is plain cB along the bottom and left, and d blends
    // back to cA.
    juce::Path a;
    a.startNewSubPath(x + r, y);
    a.lineTo(right - r, y);
    a.cubicTo(right - r + k, y, right, y + r - k, right, y + r);
    a.lineTo(right, bottom - r);
    graphics.setColour(cA);
    graphics.strokePath(a, Stroke(t));

    juce::Path b;
    Corner(b, P(right, bottom - r), P(right, bottom - r + k), P(right - r + k, bottom), P(right - r, bottom), true);
    StrokeWithGradient(graphics, b, t, cA, P(right, bottom - r), cB, P(right - r, bottom));

    juce::Path c;
    c.startNewSubPath(right - r, bottom);
    c.lineTo(x + r, bottom);
    c.cubicTo(x + r - k, bottom, x, bottom - r + k, x, bottom - r);
    c.lineTo(x, y + r);
    graphics.setColour(cB);
    graphics.strokePath(c, Stroke(t));

    juce::Path d;
    Corner(d, P(x, y + r), P(x, y + r - k), P(x + r - k, y), P(x + r, y), true);
    StrokeWithGradient(graphics, d, t, cB, P(x, y + r), cA, P(x + r, y));
}
} // namespace JuceKelvoraLib
