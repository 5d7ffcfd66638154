/*
 * Turns targets, zones, highlight and panel into hole rectangles, a pair of rounded outlines for
 * each glowing hole, and the dark region that remains around the holes. Compute depends on its
 * input alone and keeps no state between calls. Rectangles grown by margins or scaled pass through
 * ClampedCoordinate, so that no out-of-range double is converted to int.
 */
#include "jucekelvoralib/src/Tutorials/TutoFocusGeometry.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib::TutoFocusGeometry
{
namespace
{
bool HasArea(const juce::Rectangle<int>& area)
{
    return area.getWidth() > 0 && area.getHeight() > 0;
}

// Margins come from tutorial files: the edges are summed in double and held in range.
juce::Rectangle<int> Grown(const juce::Rectangle<int>& area, const SMargins& margins, int scroll)
{
    // An area from x = 100 to 150 with margins of 10 left and 20 right spans 90 to 170. The scroll
    // is subtracted from both vertical edges, so it moves the area without resizing it, short of
    // the clamp.
    const int left = ClampedCoordinate(static_cast<double>(area.getX()) - margins.mLeft);
    const int top = ClampedCoordinate(static_cast<double>(area.getY()) - margins.mTop - scroll);
    const int right = ClampedCoordinate(static_cast<double>(area.getRight()) + margins.mRight);
    const int bottom = ClampedCoordinate(static_cast<double>(area.getBottom()) + margins.mBottom - scroll);
    return {left, top, right - left, bottom - top};
}
} // namespace

Outline RoundedOutline(const juce::Rectangle<float>& area, float radius, int segments)
{
    const float x = area.getX();
    const float y = area.getY();
    const float w = area.getWidth();
    const float h = area.getHeight();
    // The arcs start at π, 3π/2, 0 and π/2: each is the first quarter turned, so one table of
    // the quarter's cosines and sines serves all four.
    std::vector<std::pair<float, float>> quarter(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i)
    {
        const double angle = i * (juce::MathConstants<double>::pi / 2.0) / segments;
        quarter[static_cast<size_t>(i)] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
    Outline points;
    points.reserve(static_cast<size_t>(4 * (segments + 1) + 1));
    const auto arc = [&](float cx, float cy, float cosCos, float cosSin, float sinCos, float sinSin) {
        // (cos, sin) of start + a from those of a.
        for (const auto& [c, s] : quarter)
            points.emplace_back(cx + radius * (cosCos * c + cosSin * s), cy + radius * (sinCos * c + sinSin * s));
    };
    // The top left arc runs from the left edge at (x, y + radius) to the top edge at (x + radius,
    // y). The other three follow clockwise on screen, each starting on the edge where the last one
    // ended.
    arc(x + radius, y + radius, -1, 0, 0, -1);
    arc(x + w - radius, y + radius, 0, 1, -1, 0);
    arc(x + w - radius, y + h - radius, 1, 0, 0, 1);
    arc(x + radius, y + h - radius, 0, -1, 1, 0);
    // Repeats the first point, so that walking consecutive pairs covers the whole ring.
    points.emplace_back(x, y + radius);
    return points;
}

SGeometry Compute(const SInput& input)
{
    SGeometry geometry;
    const SMargins& margins = input.mMargins;
    if (input.mSplit)
    {
        for (const juce::Rectangle<int>& target : input.mTargets)
            if (HasArea(target))
                geometry.mHoles.push_back(Grown(target, margins, 0));
    }
    else if (!input.mTargets.empty())
    {
        // Without splitting, one hole spans all targets: areas from x = 0 to 50 and from 100 to
        // 150 give a single hole from 0 to 150, the gap included.
        juce::Rectangle<int> box = input.mTargets.front();
        for (const juce::Rectangle<int>& target : input.mTargets)
            box = box.getUnion(target);
        if (HasArea(box))
            geometry.mHoles.push_back(Grown(box, margins, 0));
    }
    // Only the zones move with the scroll: with no margins, a zone at y = 300 under a scroll of
    // 120 opens a hole at 180.
    for (const juce::Rectangle<int>& zone : input.mZones)
        if (HasArea(zone))
            geometry.mHoles.push_back(Grown(zone, margins, input.mScroll));
    // The highlight takes no margins. It must be the last hole added before the outlines are
    // built, since drawing takes the last ring for the highlight's.
    if (input.mHighlight.has_value() && HasArea(*input.mHighlight))
    {
        geometry.mHoles.push_back(*input.mHighlight);
        geometry.mHighlightRing = true;
    }

    // The outer rectangle and its radius both grow by 5, which keeps the corner arcs concentric.
    // Equal segment counts let the two outlines be paired point by point.
    for (const juce::Rectangle<int>& hole : geometry.mHoles)
    {
        geometry.mInnerOutlines.push_back(RoundedOutline(hole.toFloat(), kInnerRadius, kCornerSegments));
        geometry.mOuterOutlines.push_back(
            RoundedOutline(hole.expanded(kGlowWidth).toFloat(), kOuterRadius, kCornerSegments));
    }
    // Added after the outlines, so the panel is cut out of the dark region but gets no ring.
    if (input.mPanel.has_value())
        geometry.mHoles.push_back(*input.mPanel);

    if (input.mWidth > 0 && input.mHeight > 0)
        geometry.mDarkRegion.add(0, 0, input.mWidth, input.mHeight);
    for (auto hole = geometry.mHoles.rbegin(); hole != geometry.mHoles.rend() && !geometry.mDarkRegion.isEmpty();
         ++hole)
        geometry.mDarkRegion.subtract(*hole);
    return geometry;
}

int ClampedCoordinate(double value)
{
    // A NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -static_cast<double>(kCoordinateLimit),
                                       static_cast<double>(kCoordinateLimit)));
}

juce::Rectangle<int> ScaledZone(const TutorialZone& zone, double scale)
{
    return {ClampedCoordinate(std::trunc(zone.x * scale)), ClampedCoordinate(std::trunc(zone.y * scale)),
            ClampedCoordinate(std::trunc(zone.w * scale)), ClampedCoordinate(std::trunc(zone.h * scale))};
}

juce::Rectangle<int> RescaledZone(const juce::Rectangle<int>& zone, double ratio)
{
    // Edges are rounded outward and the size is taken from them: x = 3 and width 5 at a ratio of
    // 1.5 give 4.5 and 12, so x = 4 and width 8.
    const double x = std::floor(zone.getX() * ratio);
    const double y = std::floor(zone.getY() * ratio);
    const double right = std::ceil((static_cast<double>(zone.getX()) + zone.getWidth()) * ratio);
    const double bottom = std::ceil((static_cast<double>(zone.getY()) + zone.getHeight()) * ratio);
    return {ClampedCoordinate(x), ClampedCoordinate(y), ClampedCoordinate(right - x), ClampedCoordinate(bottom - y)};
}
} // namespace JuceKelvoraLib::TutoFocusGeometry
