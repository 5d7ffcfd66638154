/*
 * Does the arithmetic for selecting, moving and resizing rectangular zones with the mouse. A point
 * is first matched to the inside or an edge of a zone, and that area then serves as the mode that
 * tells Dragged which sides to move. The functions keep no state.
 */
#include "jucekelvoralib/src/Tutorials/TutoZoneGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace JuceKelvoraLib::TutoZoneGeometry
{
namespace
{
// The end is excluded: for 10 to 20, 10 is within and 20 is not.
bool Within(int value, int from, int to)
{
    return from <= value && value < to;
}

template <size_t N>
EArea FirstArea(const EArea (&order)[N], const juce::Rectangle<int>& zone, int scroll, juce::Point<int> point)
{
    for (EArea area : order)
        if (Contains(area, zone, scroll, point))
            return area;
    return kNoArea;
}

// A side moved to `moved` while the other stays at `kept`: (start, length).
std::pair<int, int> Span(int kept, int moved)
{
    return {std::min(kept, moved), std::abs(moved - kept)};
}
} // namespace

bool Contains(EArea area, const juce::Rectangle<int>& zone, int scroll, juce::Point<int> point)
{
    const int x = zone.getX();
    // Zones are stored in content coordinates and points come in view coordinates: a zone at 300
    // scrolled by 120 is hit at 180.
    const int y = zone.getY() - scroll;
    const int w = zone.getWidth();
    const int h = zone.getHeight();
    const int px = point.x;
    const int py = point.y;
    switch (area)
    {
    case kInside:
        // The grip strips at top and bottom are left out, so a zone no higher than two grips has
        // no inside. The sides are not left out.
        return Within(px, x, x + w) && Within(py, y + kEdgeGrip, y + std::max(h - kEdgeGrip, 0));
    case kRightEdge:
        return Within(px, x + w - kEdgeGrip, x + w + kEdgeGrip) && Within(py, y, y + h);
    case kBottomEdge:
        return Within(py, y + h - kEdgeGrip, y + h + kEdgeGrip) && Within(px, x, x + w);
    case kTopEdge:
        return Within(py, y - kEdgeGrip, y + kEdgeGrip) && Within(px, x, x + w);
    case kLeftEdge:
        return Within(px, x - kEdgeGrip, x + kEdgeGrip) && Within(py, y, y + h);
    case kNoArea:
        break;
    }
    return false;
}

EArea HoverArea(const juce::Rectangle<int>& zone, int scroll, juce::Point<int> point)
{
    // The first match wins, which settles overlaps: just inside the bottom right corner the right
    // edge comes before the bottom one.
    static constexpr EArea kOrder[] = {kInside, kRightEdge, kBottomEdge, kLeftEdge, kTopEdge};
    return FirstArea(kOrder, zone, scroll, point);
}

EArea PressArea(const juce::Rectangle<int>& zone, int scroll, juce::Point<int> point)
{
    static constexpr EArea kOrder[] = {kInside, kRightEdge, kBottomEdge, kTopEdge, kLeftEdge};
    return FirstArea(kOrder, zone, scroll, point);
}

juce::Rectangle<int> Dragged(const juce::Rectangle<int>& zone, EArea mode, int dx, int dy)
{
    const int x = zone.getX();
    const int y = zone.getY();
    const int w = zone.getWidth();
    const int h = zone.getHeight();
    switch (mode)
    {
    case kInside:
        return {x + dx, y + dy, w, h};
    case kRightEdge: {
        // A side dragged past the opposite one flips the zone instead of giving a negative width:
        // x 100, width 50 and dx -80 put the right side at 70, so the result starts at 70 and is
        // 30 wide.
        const auto [left, width] = Span(x, x + w + dx);
        return {left, y, width, h};
    }
    case kBottomEdge: {
        const auto [top, height] = Span(y, y + h + dy);
        return {x, top, w, height};
    }
    case kTopEdge: {
        const auto [top, height] = Span(y + h, y + dy);
        return {x, top, w, height};
    }
    case kLeftEdge: {
        const auto [left, width] = Span(x + w, x + dx);
        return {left, y, width, h};
    }
    case kNoArea:
        break;
    }
    return zone;
}

juce::Rectangle<int> Spanned(juce::Point<int> from, juce::Point<int> to)
{
    // The points may come in any order: (50, 80) and (20, 100) give position (20, 80) and size 30
    // x 20. Equal points give an empty rectangle.
    return {std::min(from.x, to.x), std::min(from.y, to.y), std::abs(from.x - to.x), std::abs(from.y - to.y)};
}
} // namespace JuceKelvoraLib::TutoZoneGeometry
