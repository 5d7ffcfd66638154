#pragma once

// The geometry of the tutorial overlays as pure functions: the holes the focus overlay leaves
// in its dark area, their glow outlines and the dark region; the zones rescaled with the UI
// scale; the hit areas and the edits of the zone selection. Tested without a window.

#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace JuceKelvoraLib::TutoFocusGeometry
{
// Points of one rounded outline: four arcs of kCornerSegments + 1 points and a closing one.
inline constexpr int kCornerSegments = 15;
inline constexpr int kOutlinePoints = 4 * (kCornerSegments + 1) + 1;
inline constexpr float kInnerRadius = 5.0f;
inline constexpr float kOuterRadius = 10.0f;
// How far the glow reaches out of a hole.
inline constexpr int kGlowWidth = 5;
// Far beyond any screen, and small enough that the toolkit's sums x + w stay in range.
inline constexpr int kCoordinateLimit = 1 << 28;

struct SMargins
{
    int mTop = 0;
    int mBottom = 0;
    int mLeft = 0;
    int mRight = 0;
};

struct SInput
{
    // The overlay's size.
    int mWidth = 0;
    int mHeight = 0;
    // In the overlay's coordinates: the shown targets (hidden ones and, when split, the
    // highlighted one already left out).
    std::vector<juce::Rectangle<int>> mTargets;
    bool mSplit = false;
    SMargins mMargins;
    // In content coordinates, already scaled.
    juce::RectangleList<int> mZones;
    // How far the main viewport's content is scrolled down.
    int mScroll = 0;
    std::optional<juce::Rectangle<int>> mHighlight;
    std::optional<juce::Rectangle<int>> mPanel;
};

using Outline = std::vector<juce::Point<float>>;

struct SGeometry
{
    // In order: focus holes, zone holes, the highlight, the panel.
    std::vector<juce::Rectangle<int>> mHoles;
    // One pair per hole but the panel's, in hole order.
    std::vector<Outline> mInnerOutlines;
    std::vector<Outline> mOuterOutlines;
    // The highlight's ring is the last pair.
    bool mHighlightRing = false;
    juce::RectangleList<int> mDarkRegion;
};

SGeometry Compute(const SInput& input);

// Corner radius r, n segments a corner, y downward; 4(n + 1) + 1 points.
Outline RoundedOutline(const juce::Rectangle<float>& area, float radius, int segments);

// The value clamped to ±kCoordinateLimit, then made an int.
int ClampedCoordinate(double value);

// A file's zone at UI scale s, each product truncated toward zero.
juce::Rectangle<int> ScaledZone(const TutorialZone& zone, double scale);

// A zone rescaled outward by the ratio q of the new scale to the old one.
juce::Rectangle<int> RescaledZone(const juce::Rectangle<int>& zone, double ratio);
} // namespace JuceKelvoraLib::TutoFocusGeometry
