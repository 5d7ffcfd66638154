// The ruler's drag gesture: a press in the band anchors the time under it; sideways motion
// scrolls, vertical motion zooms once past a dead zone of half the band; the release gives the
// pointer back; a double click may reset the zoom. Every handler is a toolkit callback:
// nothing it throws leaves it.

#include "jucekelvoralib/src/widgets/time/TimeRuler.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace JuceKelvoraLib
{
juce::Point<int> TimeRuler::GesturePosition(const juce::MouseEvent& event) const
{
    const juce::Point<int> screen = event.getScreenPosition();
    if (mDisplayMouse)
        return {screen.x, juce::roundToInt(event.position.y)};
    // The hidden pointer moves without bounds; its x counts within the display of the press.
    const int x = std::max(0, std::min(screen.x - mDisplayLeft, mDisplayWidth));
    return {x, screen.y};
}

void TimeRuler::mouseDown(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDown", [&] {
        const int y0 = juce::roundToInt(event.position.y);
        // Below the band, or no width to anchor in: no gesture.
        if (getWidth() <= 0 || y0 >= GetBandHeight())
            return;
        mDragging = true;
        const int x0 = juce::roundToInt(event.position.x);
        mAnchorFraction = static_cast<float>(x0) / static_cast<float>(getWidth());
        mAnchorX = x0 + getX();
        mPressScreen = event.getScreenPosition();
        const juce::Displays::Display* display =
            juce::Desktop::getInstance().getDisplays().getDisplayForPoint(mPressScreen);
        mDisplayLeft = display != nullptr ? display->totalArea.getX() : 0;
        mDisplayWidth = display != nullptr ? display->totalArea.getWidth() : INT_MAX;
        const juce::Point<int> at = GesturePosition(event);
        mDragLastX = at.x;
        mDragLastY = at.y;
        if (!mDisplayMouse && Port().CanMoveUnbounded(event))
            Port().SetUnbounded(event, true);
    });
}

void TimeRuler::mouseDrag(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDrag", [&] {
        if (mDragging)
            Drag(event);
    });
}

void TimeRuler::Drag(const juce::MouseEvent& event)
{
    const juce::Point<int> at = GesturePosition(event);
    const int dx = at.x - mDragLastX;
    const int dy = at.y - mDragLastY;
    mDragLastX = at.x;
    if (std::abs(dx) > std::abs(dy))
    {
        ScrollBy(dx);
    }
    else
    {
        // The dead zone is measured from the press: the last y stays there until it is passed.
        if (!mZoomArmed && std::abs(dy) < GetBandHeight() / 2)
        {
            SendZoomChanged();
            return;
        }
        const float factor = mZoomArmed ? 1.0f + 0.01f * static_cast<float>(dy) : 1.0f;
        mZoom = ClampZoom(mZoom * factor);
        ApplyZoom();
    }
    mDragLastY = at.y;
    mZoomArmed = true;
    SendZoomChanged();
}

void TimeRuler::mouseUp(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseUp", [&] {
        const bool wasDragging = mDragging;
        mDragging = false;
        mZoomArmed = false;
        // A press that started no gesture hid nothing.
        if (!wasDragging || mDisplayMouse || !Port().CanMoveUnbounded(event))
            return;
        Port().SetUnbounded(event, false);
        Port().MovePointerTo(mPressScreen.toFloat());
    });
}

void TimeRuler::mouseDoubleClick(const juce::MouseEvent&)
{
    GuardGui(*this, "mouseDoubleClick", [&] {
        if (!mZoomResetEnabled)
            return;
        if (mAutoZoomReset)
            mAutoZoomResetSignal();
        else
            ZoomToStart(mDefaultZoom);
        SendZoomChanged();
    });
}
} // namespace JuceKelvoraLib
