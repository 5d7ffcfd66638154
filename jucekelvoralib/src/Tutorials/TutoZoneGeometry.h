#pragma once

// The zone selection's hit areas and edits as pure functions: which part of a zone a point
// touches, and the rectangle a move or an edge drag leaves.

#include <juce_graphics/juce_graphics.h>

namespace JuceKelvoraLib::TutoZoneGeometry
{
// Half the thickness of an edge's grip.
inline constexpr int kEdgeGrip = 5;

// Also the drag modes: 0 draws a new zone.
enum EArea
{
    kNoArea = 0,
    kInside = 1,
    kRightEdge = 2,
    kBottomEdge = 3,
    kTopEdge = 4,
    kLeftEdge = 5,
};

// The zone (content coordinates) is drawn `scroll` higher; the point is on screen.
bool Contains(EArea area, const juce::Rectangle<int>& zone, int scroll, juce::Point<int> point);

// The first area of the order that holds the point, kNoArea when none does. Hovering tests
// the left edge before the top one, pressing the top one first.
EArea HoverArea(const juce::Rectangle<int>& zone, int scroll, juce::Point<int> point);
EArea PressArea(const juce::Rectangle<int>& zone, int scroll, juce::Point<int> point);

// The zone after a drag by (dx, dy) in that mode; an edge dragged past the opposite one flips.
juce::Rectangle<int> Dragged(const juce::Rectangle<int>& zone, EArea mode, int dx, int dy);

// The zone drawn between two points, in any order.
juce::Rectangle<int> Spanned(juce::Point<int> from, juce::Point<int> to);
} // namespace JuceKelvoraLib::TutoZoneGeometry
