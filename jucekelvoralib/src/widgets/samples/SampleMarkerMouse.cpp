// The sample marker under the mouse: hovering a handle or a line, dragging it with the markers
// it pushes inside one host gesture per parameter, and the double-click reset.

#include "jucekelvoralib/src/widgets/samples/SampleMarker.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
void SampleMarker::mouseMove(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseMove", [&] { Hover(event.getPosition().toFloat()); });
}

// Handles take precedence over lines, and among several hits the lowest marker number wins: where
// start and loop start share a spot, the sample start is taken.
void SampleMarker::Hover(juce::Point<float> point)
{
    int hovered = kNoMarker;
    for (int marker = 0; marker < kMarkerCount && hovered == kNoMarker; ++marker)
        if (GLUtils::IsPointInTriangles(mHandles[static_cast<size_t>(marker)], point))
            hovered = marker;
    if (hovered == kNoMarker)
    {
        const auto h = static_cast<float>(getHeight());
        // Lines are told apart by height: the upper half finds only the sample markers, the lower
        // half only the loop markers. The pairs 0, 1 and 2, 3 rest on the order of ERole. With a
        // height of 100 and a ratio of 0.15, the reach is under 15 to either side.
        const int first = point.y > h / 2.0f ? kLoopStart : kSampleStart;
        for (int marker = first; marker < first + 2 && hovered == kNoMarker; ++marker)
            if (std::fabs(X(mPositions[static_cast<size_t>(marker)]) - point.x) < mSettings.mHeightRatio * h)
                hovered = marker;
    }
    mHovered = hovered;
    setMouseCursor(hovered == kNoMarker ? juce::MouseCursor::NormalCursor : juce::MouseCursor::LeftRightResizeCursor);
    repaint();
}

void SampleMarker::mouseExit(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseExit", [&] {
        SmartComponent::mouseExit(event);
        setMouseCursor(juce::MouseCursor::NormalCursor);
        mHovered = kNoMarker;
        repaint();
    });
}

// Moves the marker found by the last hover. The hit test is not repeated here, so dragging across
// another marker does not switch to it.
void SampleMarker::mouseDrag(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDrag", [&] {
        if (mHovered >= 0 && mHovered < kMarkerCount)
            Drag(event.position.x);
    });
}

void SampleMarker::mouseUp(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseUp", [&] {
        SmartComponent::mouseUp(event);
        mDragging = false;
        EndAllGestures();
    });
}

void SampleMarker::mouseDoubleClick(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDoubleClick", [&] {
        SmartComponent::mouseDoubleClick(event);
        uint32_t id = 0;
        // kNoMarker has the same value as kLoopActive, so without the range check a double click
        // on empty space could look up that role. The forced write sends the default even when
        // nothing had to be corrected.
        if (mHovered < kMarkerCount && GetRoleId(mHovered, id))
            SetMarkerValue(id, true, GetParamController(id)->GetDefaultValue());
    });
}

void SampleMarker::Drag(float x)
{
    // No width maps no position; a non-finite one would pass every clamp below.
    if (!(mDrawWidth > 0.0f))
        return;
    // Inverts the mapping to the screen: x = 60 with margin 10, width 100, zoom length 0.5 and
    // zoom start 0.25 gives 0.5 * 0.5 + 0.25 = 0.5.
    float p = (x - mMarginX) / mDrawWidth * mZoomLength + mZoomStart;
    if (!std::isfinite(p))
        return;
    p = std::clamp(p, 0.0f, 1.0f);
    mDragging = true;
    // The dragged parameter's gesture opens before those of the markers it pushes.
    uint32_t id = 0;
    if (GetRoleId(mHovered, id))
        BeginGestureOn(id);
    // Each handler limits p through the reference and pushes the neighbours; the dragged marker
    // itself is stored only afterwards, by Move.
    switch (mHovered)
    {
    case kSampleStart:
        DragSampleStart(p);
        break;
    case kSampleEnd:
        DragSampleEnd(p);
        break;
    case kLoopStart:
        DragLoopStart(p);
        break;
    default:
        DragLoopEnd(p);
        break;
    }
    Move(mHovered, p, false);
    // Taken after the move, so that the next drag which preserves the loop size starts from the
    // loop as it now stands.
    mLoopSize = std::max(mPositions[kLoopEnd] - mPositions[kLoopStart], mMinGap);
    repaint();
}

// With a gap of 0.1 and a loop from 0.2 to 0.3, dragging the start to 0.4 pushes the loop start to
// 0.4 and the loop end to 0.5.
void SampleMarker::DragSampleStart(float& p)
{
    p = std::min(p, std::min(mPositions[kSampleEnd] - mMinGap, 1.0f));
    if (p < 0.0f)
        p = 0.0f;
    if (mPositions[kLoopStart] < p)
        Push(kLoopStart, p, true);
    if (mPositions[kLoopEnd] < p + mMinGap)
        Push(kLoopEnd, p + mMinGap, true);
    // Runs after the pushes because it measures from the new loop start. An unchanged end is not
    // written again.
    if (mSettings.mPreserveLoopSize)
    {
        const float end = std::min(mPositions[kLoopStart] + mLoopSize, mPositions[kSampleEnd]);
        if (end != mPositions[kLoopEnd])
            Push(kLoopEnd, end, false);
    }
}

// Pushes the other way: with a gap of 0.1 and a loop from 0.45 to 0.8, an end at 0.5 moves the
// loop to 0.4 and 0.5.
void SampleMarker::DragSampleEnd(float& p)
{
    p = std::min(std::max(p, std::max(mPositions[kSampleStart] + mMinGap, 0.0f)), 1.0f);
    if (mPositions[kLoopStart] > p - mMinGap)
        Push(kLoopStart, p - mMinGap, true);
    if (mPositions[kLoopEnd] > p)
        Push(kLoopEnd, p, true);
}

void SampleMarker::DragLoopStart(float& p)
{
    p = std::max(p, mPositions[kSampleStart]);
    // The loop end must move before the last limit, which reads it. For a loop from 0.2 to 0.4, a
    // gap of 0.05 and p = 0.6, the end goes to 0.8 and p stays; without the preserved size, p
    // stops at 0.35.
    if (mSettings.mPreserveLoopSize)
    {
        const float end = std::min(p + mLoopSize, mPositions[kSampleEnd]);
        if (end != mPositions[kLoopEnd])
            Push(kLoopEnd, end, false);
    }
    p = std::min(p, std::max(mPositions[kLoopEnd] - mMinGap, 0.0f));
}

// Pushes nothing: the loop end stops at the sample end on one side and one gap after the loop
// start on the other.
void SampleMarker::DragLoopEnd(float& p)
{
    p = std::max(std::min(p, mPositions[kSampleEnd]), std::min(mPositions[kLoopStart] + mMinGap, 1.0f));
}
} // namespace JuceKelvoraLib
