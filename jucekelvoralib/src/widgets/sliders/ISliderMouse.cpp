// How a slider turns the mouse into edits: press, drag (sensitivity, fine mode, wrap,
// unbounded movement), release (pointer placement, reset animation), double click, wheel,
// hover, and the two timers. Every handler is a toolkit callback: nothing it throws leaves it.

#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
using DeclarativeUI::kCurrentParamId;

// Ctrl or the right button asks for fine mode; FineHeld is satisfied by one of them, not both.
constexpr int kFineModifiers = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier;
// With the timer's step of 0.16, a full fade takes seven ticks, about 140 ms.
constexpr int kHoverIntervalMs = 20;

bool FineHeld(const juce::MouseEvent& event)
{
    return (event.mods.getRawFlags() & kFineModifiers) != 0;
}

// Runs a handler body; an exception is logged and ends the open gestures.
template <class Body>
void Guarded(ISlider& slider, const char* where, Body&& body, void (ISlider::*onError)(const char*, const std::exception&))
{
    try
    {
        // A return inside a body leaves just the lambda. The handler goes on after Guarded, so a
        // handler that must skip its base class call needs a flag or a test of its own, as
        // mouseDoubleClick has.
        body();
    }
    catch (const std::exception& e)
    {
        (slider.*onError)(where, e);
    }
}
} // namespace

// Runs inside Guarded's catch block, where a further exception would escape into the toolkit.
void ISlider::OnCallbackException(const char* where, const std::exception& e)
{
    CLog::Instance()->Log("gui", CLog::kError, "ISlider.cpp:", __LINE__, " [ ", where, " ] ", getName().toStdString(),
                          ": ", e.what());
    // Ending the gestures can fail as well, hence a second try that logs and gives up.
    try
    {
        EndAllGestures();
    }
    catch (const std::exception& again)
    {
        CLog::Instance()->Log("gui", CLog::kError, "ISlider.cpp:", __LINE__, " [ ", where, " ] ",
                              getName().toStdString(), ": ", again.what());
    }
}

// ---- Gestures ----

void ISlider::enablementChanged()
{
    SmartComponent::enablementChanged();
    // The test includes the parents, so disabling an enclosing component also ends an edit in
    // progress.
    if (!IsEnabledWithParents())
        Guarded(*this, "enablementChanged", [&] { AbandonGestures(); }, &ISlider::OnCallbackException);
}

// Used when the slider is disabled during an edit, from enablementChanged and again from mouseUp.
// The notice goes out before the gestures end, while the list of open ones can still be read.
void ISlider::AbandonGestures()
{
    // Idle sliders pay nothing: the notice is for an edit that is still open.
    if (!GetOpenGestures().empty())
        OnGestureAbandoned();
    EndAllGestures();
}

// Opens the edit for a press and records where it started. BeginGestureOn comes first, so the
// gesture is open even when the MIDI branch returns early; mouseUp then closes it.
void ISlider::BeginGesture(const juce::MouseEvent& event, uint32_t paramId, float position)
{
    BeginGestureOn(paramId);
    IParameterController* controller = GetParamController(paramId);
    // The residue starts from the plain value at the press, rounded as it is displayed.
    mFineResidue = RoundToDisplayPrecision(MappingFor(paramId), MappingFor(paramId).ToPlain(position));
    controller->SelectForMidiAssignment(FineHeld(event), false);
    // While a MIDI assignment is active the press just selects the parameter. The drag references
    // stay untouched, and mouseDrag returns early under the same kind of test.
    if (GetMidiAssignable(paramId).IsActive())
        return;
    // These references let the first MouseDrag measure from the press. Because mLastDraggedParamId
    // already matches, it does not anchor again and lose the movement made so far.
    mGuiOldValueNormalized = position;
    mLastDraggedParamId = paramId;
    mReferenceSensitivity = ComputeSensitivity(event, paramId);
    mReferenceGlobal = GlobalAxisCoordinate(event);
    mReferenceLocal = LocalAxisCoordinate(event);
    mIncrementalDrag = false;
}

// ---- Coordinates ----

float ISlider::GlobalAxisCoordinate(const juce::MouseEvent& event) const
{
    // Measured in the top-level component, so the coordinate stays the same when the slider itself
    // moves under a resting pointer. An event without a component is taken as relative to the
    // slider.
    juce::Component* component = event.eventComponent != nullptr ? event.eventComponent
                                                                  : const_cast<ISlider*>(this);
    const juce::Point<float> global =
        component->getTopLevelComponent()->getLocalPoint(component, event.position);
    return mDragDirection == kHorizontal ? global.x : global.y;
}

float ISlider::LocalAxisCoordinate(const juce::MouseEvent& event) const
{
    return mDragDirection == kHorizontal ? event.position.x : event.position.y;
}

// ---- Drags ----

float ISlider::ComputeSensitivity(const juce::MouseEvent& event, uint32_t paramId)
{
    // Returns the change of position per pixel. A magnitude equal to kOwnSensitivity is a marker
    // that asks for the built-in rates below, its sign giving the direction; other values are used
    // as they are.
    const float s = GetDragSensitivity(event, paramId);
    if (std::fabs(s) != kOwnSensitivity)
        return s;
    // With mFollowMouse the whole length covers the whole range: 200 pixels give 0.005 per pixel.
    // This case is tested first, so the fine modifiers do not slow such a slider here.
    float d = 0.0f;
    const int length = mDragDirection == kHorizontal ? getWidth() : getHeight();
    // Fewer than two items means a continuous rate: 0.004, or 250 pixels for the full range, and
    // 0.00025, or 4000 pixels, in fine mode. Normal drags take 50 pixels per item up to 6 items,
    // 250 pixels in total up to 26, and 15 pixels per item beyond that: 101 items give about
    // 0.00067.
    const int32_t count = GetParamController(paramId)->GetItemCount();
    // A slider without length has no span to follow: the built-in rates apply.
    if (mFollowMouse && length > 0)
        d = 1.0f / static_cast<float>(length);
    else if (mFineTune && FineHeld(event))
        d = count < 2 ? 0.00025f : std::max(0.005f / static_cast<float>(count - 1), 0.00025f);
    else if (count < 2)
        d = 0.004f;
    else if (count > 26)
        d = 0.0666667f / static_cast<float>(count - 1);
    else
        d = std::max(0.02f / static_cast<float>(count - 1), 0.004f);
    // A negative marker inverts the drag while keeping the rate.
    return s < 0.0f ? -d : d;
}

// Turns one pointer event into a new position and returns it; with write false nothing is stored
// in the parameter. Normally the whole offset since the anchor is applied to
// mGuiOldValueNormalized. In incremental mode the offset since the last accepted change is applied
// to v, the current position.
float ISlider::MouseDrag(const juce::MouseEvent& event, uint32_t paramId, bool write, bool newReference, float v,
                         float s)
{
    // A change of parameter, or a request by the caller, anchors the drag at this event. The
    // offset is then 0, so the event itself moves nothing.
    if (paramId != mLastDraggedParamId || newReference)
    {
        mLastDraggedParamId = paramId;
        mGuiOldValueNormalized = v;
        mReferenceGlobal = GlobalAxisCoordinate(event);
        mReferenceLocal = LocalAxisCoordinate(event);
        mReferenceSensitivity = s;
    }
    else if (s != mReferenceSensitivity)
    {
        // After a change of rate the old offset must not be scaled again: 100 pixels at 0.004
        // moved 0.4, but at 0.00025 they would count as 0.025 and the value would jump back.
        // Incremental mode applies the new rate to new movement alone and lasts until the next
        // BeginGesture.
        mIncrementalDrag = true;
    }
    const float global = GlobalAxisCoordinate(event);
    const float local = LocalAxisCoordinate(event);
    // Right and up count as positive. The vertical difference is reversed because y grows
    // downwards.
    float offset = 0.0f;
    if (mIncrementalDrag)
        offset = mDragDirection == kHorizontal ? global - mReferenceGlobal : mReferenceGlobal - global;
    else
        offset = mDragDirection == kHorizontal ? local - mReferenceLocal : mReferenceLocal - local;
    const float base = mIncrementalDrag ? v : mGuiOldValueNormalized;
    const float delta = offset * s;
    auto [p, reanchor] = ApplyDragDelta(paramId, base, delta);
    // Wrapping applies to the painted parameter; others are limited to 0 to 1. Infinite and NaN
    // values go to the limiting branch, since fmod would turn them into NaN.
    if (mValueWrap && paramId == GetPaintedParamId() && std::isfinite(p))
    {
        // 1.25 becomes 0.25. fmod keeps the sign, so -0.1 stays -0.1 and needs the added 1 to
        // become 0.9.
        p = std::fmod(p, 1.0f);
        if (p < 0.0f)
            p += 1.0f;
    }
    else
    {
        // The comparisons are arranged so that NaN ends at 0; std::clamp would let it through.
        p = p > 0.0f ? (p < 1.0f ? p : 1.0f) : 0.0f;
    }
    // At an end the anchor follows the pointer, so turning back works at once. From 0.9, 200
    // pixels at 0.004 would ask for 1.7; without a new anchor the first 175 pixels back would
    // change nothing.
    if (mUnboundedDrag && ((offset < 0.0f && p == 0.0f) || (offset > 0.0f && p == 1.0f)))
        reanchor = true;
    float result = p;
    // A target equal to the current position is not written again. The position returned by the
    // write replaces p, since it may differ from the one asked for.
    if (p != v && write)
        result = SetValueFromPosition(paramId, MappingFor(paramId), s >= 0.00025f, p);
    // No new anchor is taken when the write left the position at base although another was asked
    // for. Otherwise small movements that do not yet reach the next value would be dropped instead
    // of adding up.
    if (reanchor && (base == p || result != base))
    {
        mGuiOldValueNormalized = result;
        mReferenceLocal = local;
    }
    CLog* log = CLog::Instance();
    if (log->IsEnabled("gui_event", CLog::kNotice))
        log->Log("gui_event", CLog::kNotice, "ISlider::MouseDrag mGuiOldValueNormalized=", mGuiOldValueNormalized,
                 " - mParamFloatValue=", result, "\n[LOG] ## inSensitivity = ", s, "\n[LOG] ## mouseDiff = ", delta,
                 "\n[LOG] ## offset = ", offset, "\n");
    // The same rule for incremental mode: the reference advances when the position has changed, so
    // slow movement accumulates until it has an effect.
    if (result != base)
        mReferenceGlobal = global;
    return result;
}

// ---- Toolkit handlers ----

void ISlider::mouseMove(const juce::MouseEvent& event)
{
    SmartComponent::mouseMove(event);
    Guarded(*this, "mouseMove", [&] {
        // The id goes in as a local variable and is stored back after the call, so a handler's
        // choice of parameter under the pointer is kept.
        uint32_t id = mDraggedParamId;
        HandleMouseEvent(kMouseMove, event, id);
        mDraggedParamId = id;
        // kCurrentParamId is a placeholder and not a parameter; it is replaced by the first one.
        if (mDraggedParamId == kCurrentParamId)
            mDraggedParamId = GetParamIdFromIdx(0);
    }, &ISlider::OnCallbackException);
}

// Leaves mHoverAmount alone, so a fade reversed halfway continues from the look it had reached.
void ISlider::RestartHoverTimer(bool fadeIn)
{
    mHoverTimer.mFadeIn = fadeIn;
    mHoverTimer.startTimer(kHoverIntervalMs);
}

void ISlider::mouseEnter(const juce::MouseEvent& event)
{
    mWheelOffset = 0.0f;
    // The placeholder differs from a concrete id, which makes the next MouseDrag take new
    // references instead of those of an earlier drag.
    if (mUseWheel)
        mLastDraggedParamId = kCurrentParamId;
    if (mHoverAnimation)
        RestartHoverTimer(true);
    SmartComponent::mouseEnter(event);
}

void ISlider::mouseExit(const juce::MouseEvent& event)
{
    // The pointer may leave the slider during a drag without a fade; mouseUp starts it if the
    // pointer is still outside.
    if (mHoverAnimation && !mDragging)
        RestartHoverTimer(false);
    SmartComponent::mouseExit(event);
}

void ISlider::mouseDown(const juce::MouseEvent& event)
{
    if (!IsEnabledWithParents())
        return;
    // The animation of the last release must not write while the user takes the knob again;
    // its gesture, or a wheel's still open, ends at this press.
    const bool animating = mResetTimer.isTimerRunning() || mWheelEndTimer.isTimerRunning();
    mResetTimer.stopTimer();
    mWheelEndTimer.stopTimer();
    Guarded(*this, "mouseDown", [&] {
        if (animating)
            EndAllGestures();
        if (mUnboundedDrag && Port().CanMoveUnbounded(event))
            Port().SetUnbounded(event, true);
        uint32_t id = GetCurrentParamId();
        // False means that nothing took the press over, and the slider opens its own edit from the
        // parameter's current position.
        if (!HandleMouseEvent(kMouseDown, event, id))
        {
            mDraggedParamId = id;
            BeginGesture(event, id, GetPosition(id));
        }
    }, &ISlider::OnCallbackException);
    SmartComponent::mouseDown(event);
}

void ISlider::mouseDrag(const juce::MouseEvent& event)
{
    if (!IsEnabledWithParents())
        return;
    // In this mode the slider edits nothing itself and the drag goes straight to the base class.
    if (mForwardDragOnly)
    {
        SmartComponent::mouseDrag(event);
        return;
    }
    // Writing a value can run code that deletes the slider. The safe pointer then turns null, and
    // the base class is not called on a dead object.
    juce::Component::SafePointer<juce::Component> self(this);
    Guarded(*this, "mouseDrag", [&] {
        mDragging = true;
        if (GetMidiAssignable(kCurrentParamId).IsActive())
            return;
        uint32_t id = GetCurrentParamId();
        // mDragEventKind is kMouseDrag for the pointer and kMouseWheelDrag for a replay from
        // mouseWheelMove, so the receivers can tell the two apart.
        if (HandleMouseEvent(mDragEventKind, event, id))
            return;
        // A wheel's step the features left to the slider writes inside the wheel's gesture; a
        // parameter selected during the drag takes part in the gesture that is open.
        if (mDragEventKind == kMouseWheelDrag)
            BeginWheelGesture(event, id);
        else if (!GetOpenGestures().empty())
            BeginGestureOn(id);
        mDraggedParamId = id;
        // Computed anew for each event, so pressing or releasing a fine modifier during the drag
        // takes effect at once.
        const float s = ComputeSensitivity(event, id);
        MouseDrag(event, id, true, false, GetPosition(id), s);
    }, &ISlider::OnCallbackException);
    if (self != nullptr)
        SmartComponent::mouseDrag(event);
}

void ISlider::BeginWheelGesture(const juce::MouseEvent& event, uint32_t paramId)
{
    // Joins the gesture of a press; else a run of steps is one gesture of its own.
    BeginGestureOn(paramId);
    // Starting a running timer restarts it, so the gesture stays open until kDelayMs pass without
    // a step. With a button held no timer is needed: the release ends the gesture.
    if (!event.mods.isAnyMouseButtonDown())
        mWheelEndTimer.startTimer(ISliderTimerWheelEnd::kDelayMs);
}

// Moves the pointer to the place chosen by mDragReleasePos. kReleaseClipToBounds falls to the
// default case and leaves the pointer where it is.
void ISlider::PlacePointerAfterDrag(const juce::MouseEvent& event)
{
    juce::Point<float> point;
    switch (mDragReleasePos)
    {
    case kReleaseValue:
    {
        // A slider 0 high when its children were built counts as drawn at its own size.
        const int initial = mInitialHeight > 0 ? mInitialHeight : getHeight();
        // The nominal thumb size of 8 is scaled with the slider: built 100 high and now 150 high
        // gives 12.
        const int size = initial > 0 ? static_cast<int>(8.0f * static_cast<float>(getHeight()) / static_cast<float>(initial)) : 8;
        const juce::Rectangle<float> thumb = GetThumbBounds(size, GetPosition(GetPaintedParamId()));
        point = {static_cast<float>(static_cast<int>(thumb.getCentreX())),
                 static_cast<float>(static_cast<int>(thumb.getCentreY()))};
        break;
    }
    case kReleaseMiddle:
        point = {static_cast<float>(getWidth() / 2), static_cast<float>(getHeight() / 2)};
        break;
    case kReleaseClick:
        point = event.mouseDownPosition.roundToInt().toFloat();
        break;
    default:
        return;
    }
    // The points above are relative to the slider, while the pointer is placed in screen
    // coordinates.
    Port().MovePointerTo(localPointToGlobal(point));
}

void ISlider::mouseUp(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    Guarded(*this, "mouseUp", [&] {
        // Unbounded movement is switched off before the pointer is placed. A click without a drag
        // leaves the pointer alone.
        if (mUnboundedDrag && Port().CanMoveUnbounded(event))
        {
            Port().SetUnbounded(event, false);
            if (IsEnabledWithParents() && mDragging)
                PlacePointerAfterDrag(event);
        }
        if (mHoverAnimation && !isMouseOver(false) && mDragging)
            RestartHoverTimer(false);
        // Cleared after the two tests above, which still need to know whether there was a drag.
        mDragging = false;
        if (!IsEnabledWithParents())
        {
            // Disabled mid-drag: the host still waits for the end of the gesture.
            AbandonGestures();
            return;
        }
        uint32_t id = GetCurrentParamId();
        if (!HandleMouseEvent(kMouseUp, event, id))
        {
            // The edit is closed before the return to the default opens a gesture of its own, so
            // the two stay separate.
            EndAllGestures();
            mResetTimer.stopTimer();
            // One step per 10 ms, rounded up: 250 ms give 25 steps, 255 ms give 26.
            // ISliderTimerReset repeats this formula to find its total, so both have to change
            // together.
            mResetTimer.mStepsLeft = static_cast<int>(std::ceil(static_cast<double>(mResetTimer.mDurationMs) * 0.1));
            mResetTimer.mStartPosition = GetPosition(kCurrentParamId);
            if (mResetTimer.mDurationMs > 0)
            {
                // The return to the default is one gesture, ended by its last step.
                BeginGestureOn(GetCurrentParamId());
                // A duration below 10 ms shortens the first wait: 5 ms gives 5.
                mResetTimer.startTimer(std::min(mResetTimer.mDurationMs, 10));
            }
        }
        mWheelOffset = 0.0f;
        if (mUseWheel)
            mLastDraggedParamId = kCurrentParamId;
    }, &ISlider::OnCallbackException);
    if (self != nullptr && IsEnabledWithParents())
        SmartComponent::mouseUp(event);
}

void ISlider::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (!IsEnabledWithParents())
        return;
    // Set during a MIDI assignment, when the double click must not reach the base class either.
    // The other early returns below still pass it on.
    bool refused = false;
    Guarded(*this, "mouseDoubleClick", [&] {
        if (GetMidiAssignable(kCurrentParamId).IsActive())
        {
            refused = true;
            return;
        }
        uint32_t id = GetCurrentParamId();
        if (HandleMouseEvent(kMouseDoubleClick, event, id))
            return;
        IParameterController* controller = GetParamController(id);
        if (!controller->IsResetable())
            return;
        mFineResidue = 0.0f;
        // With Ctrl the controller's current value is written again instead of the default.
        float v = (event.mods.getRawFlags() & juce::ModifierKeys::ctrlModifier) != 0 ? controller->GetValue()
                                                                                     : controller->GetDefaultValue();
        // Controller values run opposite to positions on a reversed slider: a default of 0.2 lies
        // at position 0.8.
        if (mReverse)
            v = 1.0f - v;
        // The position returned by the write is kept as the base from which an absolute drag
        // continues.
        WriteInOwnGesture(id, [&] { mGuiOldValueNormalized = SetValueFromPosition(id, MappingFor(id), false, v); });
    }, &ISlider::OnCallbackException);
    if (!refused)
        SmartComponent::mouseDoubleClick(event);
}

void ISlider::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (!IsEnabledWithParents() || wheel.isInertial)
        return;
    // JUCE's own handler passes the event to the parent, so a scrolling container around the
    // slider keeps working.
    if (!mUseWheel)
    {
        juce::Component::mouseWheelMove(event, wheel);
        return;
    }
    float delta = wheel.deltaY;
    // An exact comparison: Shift together with another modifier or a button does not match. Shift
    // alone selects deltaX on horizontal sliders and leaves the event to the parent on vertical
    // ones.
    if (event.mods.getRawFlags() == juce::ModifierKeys::shiftModifier)
    {
        if (mDragDirection != kHorizontal)
        {
            juce::Component::mouseWheelMove(event, wheel);
            return;
        }
        delta = wheel.deltaX;
    }
    Guarded(*this, "mouseWheelMove", [&] {
        const uint32_t id = GetCurrentParamId();
        const int32_t count = GetParamController(id)->GetItemCount();
        // One event moves one item, however large the delta, which supplies just the direction: 5
        // items give steps of 0.25, a single item gives 0. This path writes directly, without
        // HandleMouseEvent or the drag code.
        if (mDiscreteWheel && count > 0)
        {
            float step = count > 1 ? 1.0f / static_cast<float>(count - 1) : 0.0f;
            if (std::signbit(delta))
                step = -step;
            BeginWheelGesture(event, id);
            SetValueFromPosition(id, MappingFor(id), false, GetPosition(id) + step);
            return;
        }
        // The wheel is replayed as a drag whose pointer moves 20 pixels per unit of delta. A
        // deltaY of 0.5 moves mWheelOffset from 0 to -10, placing the point at (0, -10) or, when
        // horizontal, at (10, 0); both mean an increase. The offset keeps adding up, and
        // incremental mode uses the difference from the last reference.
        mIncrementalDrag = true;
        const float offset = mWheelOffset - 20.0f * delta;
        const juce::Point<float> position =
            mDragDirection == kHorizontal ? juce::Point<float>(-offset, 0.0f) : juce::Point<float>(0.0f, offset);
        // Names the slider as the event's component, because the point is relative to it and
        // GlobalAxisCoordinate converts from that component.
        const juce::MouseEvent replay(event.source, position, event.mods, event.pressure, event.orientation,
                                      event.rotation, event.tiltX, event.tiltY, this, this, event.eventTime,
                                      event.mouseDownPosition, event.mouseDownTime, event.getNumberOfClicks(), true);
        mReferenceLocal = 0.0f;
        mDragEventKind = kMouseWheelDrag;
        // The replayed drag is no drag of the pointer: no release would clear the flag, and
        // the hover look and the pointer's placement at the next release would follow it.
        const bool dragging = mDragging;
        // The replay may delete the slider, and the members restored below would then be gone.
        juce::Component::SafePointer<juce::Component> self(this);
        mouseDrag(replay);
        if (self == nullptr)
            return;
        mDragging = dragging;
        mDragEventKind = kMouseDrag;
        mWheelOffset = offset;
    }, &ISlider::OnCallbackException);
}

// ---- Timers ----

void ISliderTimerReset::timerCallback()
{
    // Works as a single shot that starts itself again below, so a step that throws ends the
    // animation instead of repeating.
    stopTimer();
    ISlider& slider = mSlider;
    Guarded(slider, "ISliderTimerReset", [&] {
        const int steps = static_cast<int>(std::ceil(static_cast<double>(mDurationMs) * 0.1));
        const uint32_t id = slider.GetCurrentParamId();
        float d = slider.GetParamController(id)->GetDefaultValue();
        if (slider.mReverse)
            d = 1.0f - d;
        // Moves linearly towards the default. With 10 steps from 0.9 to 0.5 the first tick writes
        // 0.86, and the last, at mStepsLeft 1, writes exactly 0.5.
        const float value =
            steps > 0 ? d + static_cast<float>(mStepsLeft - 1) * (mStartPosition - d) / static_cast<float>(steps) : d;
        // Repeated at each step because the current parameter is asked for again each time.
        slider.BeginGestureOn(id);
        slider.SetValueFromPosition(id, slider.MappingFor(id), false, value);
        if (mStepsLeft >= 2)
        {
            // The odd milliseconds are taken up early and later ticks last 10 ms. For 95 ms the
            // waits after the first tick are 1, 5, 10 and so on; the lower limit of 1 replaces the
            // -5 computed first.
            int interval = 10;
            if (mDurationMs - 10 * mStepsLeft < 11)
                interval = mDurationMs - 10 * mStepsLeft;
            --mStepsLeft;
            startTimer(std::max(interval, 1));
        }
        else
            slider.EndAllGestures();
    }, &ISlider::OnCallbackException);
}

// Fires once, when no wheel step has restarted it for kDelayMs, and closes the gesture shared by
// the whole run of steps.
void ISliderTimerWheelEnd::timerCallback()
{
    stopTimer();
    ISlider& slider = mSlider;
    Guarded(slider, "ISliderTimerWheelEnd", [&] { slider.EndAllGestures(); }, &ISlider::OnCallbackException);
}

void ISliderTimerHover::timerCallback()
{
    float amount = mSlider.mHoverAmount + (mFadeIn ? 0.16f : -0.16f);
    // Passing an end stops the timer, and the clamp makes the fade finish exactly at 0 or 1: the
    // seventh step up from 0 reaches 1.12 and is stored as 1.
    if (amount < 0.0f || amount > 1.0f)
    {
        stopTimer();
        amount = std::clamp(amount, 0.0f, 1.0f);
    }
    mSlider.mHoverAmount = amount;
    mSlider.repaint();
}
} // namespace JuceKelvoraLib
