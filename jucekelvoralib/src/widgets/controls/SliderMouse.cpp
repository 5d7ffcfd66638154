// How the classic slider turns the mouse into edits: press (click-to-jump), drag (sensitivity,
// fine-tuning, stepped mode, wrap), release (two-step toggle, pointer placement, reset ramp),
// double click, and the reset timer. Every handler is a toolkit callback: nothing it throws
// leaves it, and an open gesture always ends.

#include "jucekelvoralib/src/widgets/controls/Slider.h"

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using DeclarativeUI::kCurrentParamId;

namespace
{
// Turns a press, its drags and its release into one host edit. The press opens the gesture and
// stores the pointer position and the shown value; an applied drag measures from that pair and
// moves it on; the release closes the gesture and may start the timed return to the default.
// Positions are taken in the top-level component, so a slider moving inside its window does not
// distort the offset. Edits go through SetNormalizedValue in display values, and since a write can
// lead to the slider's deletion, handlers check a SafePointer before touching members again.
juce::Point<float> TopLevelPosition(juce::Component& component, const juce::MouseEvent& event)
{
    const juce::MouseEvent local = event.getEventRelativeTo(&component);
    return component.getTopLevelComponent()->getLocalPoint(&component, local.position);
}

// Relies on the enum's order: the values from kVerticalFader to kHorizontalFaderAndBar are the
// faders and bars. A style inserted between them would jump on click as well; rotary and text
// styles do not.
bool JumpsOnClick(SliderStyle style)
{
    return (style >= kVerticalFader && style <= kHorizontalFaderAndBar) || style == kDraggableIcon;
}
} // namespace

void Slider::OnCallbackException(const char* where, const std::exception& e)
{
    CLog::Instance()->Log("gui", CLog::kError, "Slider.cpp:", __LINE__, " [ ", where, " ] ", getName().toStdString(),
                          ": ", e.what());
    // Ending the gestures can throw in its turn, and this already runs inside a catch; the second
    // try keeps that exception from reaching the toolkit.
    try
    {
        EndAllGestures();
    }
    catch (const std::exception& again)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Slider.cpp:", __LINE__, " [ ", where, " ] ",
                              getName().toStdString(), ": ", again.what());
    }
}

void Slider::EndGesture()
{
    EndAllGestures();
}

void Slider::enablementChanged()
{
    SmartComponent::enablementChanged();
    // Closes the host edit at once when the slider is disabled in mid-drag. An unbounded pointer
    // stays so until mouseUp, which has the event needed to bound it.
    if (!isEnabled())
        Guarded("enablementChanged", [&] { EndGesture(); });
}

float Slider::GetDragSensitivity(const juce::MouseEvent& event)
{
    mIsFineTuning = false;
    // Following the mouse takes precedence over fine-tuning: one slider length of travel is the
    // full range, so the value keeps pace with the pointer.
    if (mFollowMouse && mStyle != kDraggableText && mStyle != kDraggableIcon)
    {
        const int length = IsHorizontalStyle(mStyle) ? getWidth() : getHeight();
        // A slider without length has no span to follow.
        if (length > 0)
            return static_cast<float>(length);
    }
    // A larger result means a slower drag: 40 pixels move the value by 0.01 here, against 0.16 at
    // the usual 250.
    if (mFineTune && IsPopupMenuClick(event.mods))
    {
        mIsFineTuning = true;
        return 4000.0f;
    }
    // A discrete vertical fader needs twice its height for the full range: on 100 pixels, a drag
    // of 50 moves it by 0.25.
    if (mNbDiscreteValues > 0 && mStyle == kVerticalFader && getHeight() > 0)
        return 2.0f * static_cast<float>(getHeight());
    return 250.0f;
}

void Slider::StartUnboundedDrag(const juce::MouseEvent& event)
{
    if (mUnboundedActive || !mUnboundedDrag || !Port().CanMoveUnbounded(event))
        return;
    // The flag is set after the call, so if the port throws, the release finds nothing to undo.
    Port().SetUnbounded(event, true);
    mUnboundedActive = true;
}

void Slider::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    // The ramp of the last release must not write while the user takes the slider again.
    mTimerReset.Stop();
    juce::Component::SafePointer<juce::Component> self(this);
    bool learning = false;
    Guarded("mouseDown", [&] {
        BeginGestureOn(kCurrentParamId);
        // Restarts the residue from the shown value in plain units, rounded to the display
        // precision, so nothing is carried over from an earlier drag.
        mFineTuneResidue = RoundToDisplayPrecision(mMapping, PlainOf(GetDisplayValue()));
        GetParamController(kCurrentParamId)->SelectForMidiAssignment(IsPopupMenuClick(event.mods), false);
        if (self == nullptr)
            return;
        // Tested after the selection above. While learning or mapping, the press changes no value
        // and is not passed to the base class; the gesture already opened is ended by mouseUp.
        learning = IsLearningOrMapping();
        if (learning)
            return;
        mLastMousePosition = TopLevelPosition(*this, event);
        if (JumpsOnClick(mStyle))
        {
            const juce::MouseEvent local = event.getEventRelativeTo(this);
            const bool horizontal = IsHorizontalStyle(mStyle);
            const float length = static_cast<float>(horizontal ? getWidth() : getHeight());
            // Cursor length in component pixels. When it is 0 and click tolerance is on, a press
            // does not jump and the drag starts from the current value.
            const float c = ReferenceScale() * static_cast<float>(mFaderCursorSize);
            // Without click tolerance (a click-and-drag sweep) every press jumps.
            if (length > 0.0f && (c > 0.0f || !mClickTolerance))
            {
                // y grows downward, so the vertical position is flipped: y = 25 on a height of 100
                // gives 0.75.
                const float t = horizontal ? local.position.x / length
                                           : std::clamp(1.0f - local.position.y / length, 0.0f, 1.0f);
                // Half a cursor length counts as a grab. With a cursor of 20 on 200 pixels the
                // limit is 0.05: at value 0.5 a press at 0.54 keeps the value, one at 0.56 jumps.
                if (!mClickTolerance || std::fabs(t - GetDisplayValue()) > c * 0.5f / length)
                    SetNormalizedValue(t);
                if (self == nullptr)
                    return;
            }
        }
        // Read back after the jump, so the drag starts from the value the parameter took, snapping
        // included, and not from the raw click position.
        mGuiOldValueNormalized = GetDisplayValue();
        StartUnboundedDrag(event);
    });
    if (self != nullptr && !learning)
        SmartComponent::mouseDown(event);
}

void Slider::mouseDrag(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    if (mForwardDragOnly)
    {
        SmartComponent::mouseDrag(event);
        return;
    }
    juce::Component::SafePointer<juce::Component> self(this);
    Guarded("mouseDrag", [&] {
        if (IsLearningOrMapping())
            return;
        // Called before the write because it also decides mIsFineTuning for this event.
        const float s = GetDragSensitivity(event);
        const juce::Point<float> p = TopLevelPosition(*this, event);
        // Moving right on horizontal styles, or up on the others, raises the value.
        const float offset = IsHorizontalStyle(mStyle) ? p.x - mLastMousePosition.x : mLastMousePosition.y - p.y;
        // Set even for a move too small to change a stepped value; it is enough to keep mouseUp
        // from toggling a two-step slider.
        if (offset != 0.0f)
            mHasMoved = true;
        const double increment = (1.0 / static_cast<double>(s)) * static_cast<double>(offset);
        double v = static_cast<double>(mGuiOldValueNormalized) + increment;
        bool apply = true;
        if (mNbDiscretizationSteps != -1)
        {
            const int n = mNbDiscretizationSteps;
            // Below a tenth of the range nothing is written and the stored position stays, so
            // small moves add up: at 250 pixels per range a step takes about 25.
            if (std::fabs(increment) < 0.1)
            {
                apply = false;
            }
            else
            {
                // Finds the current step from the value. With n = 5, 0.5 * 5 truncates to 2, and a
                // move up gives 3 / 4 = 0.75. At 1.0 the product is 5, held to the last index 4.
                const int i = n <= 0 ? 0
                                     : static_cast<int>(std::clamp(std::trunc(static_cast<double>(mGuiOldValueNormalized) * n),
                                                                   0.0, n - 1.0));
                // A single step would divide by zero. Otherwise one applied event moves exactly
                // one step, however long the move.
                v = n == 1 ? 0.0 : (i + (increment > 0 ? 1.0 : -1.0)) / (n - 1.0);
                v = std::clamp(v, 0.0, 1.0);
            }
        }
        if (apply)
        {
            // Wraps past either end: 1.25 becomes 0.25 and -0.25 becomes 0.75, while exactly 1.0
            // stays. Stepped values were clamped above and do not wrap.
            if (mCircular && std::isfinite(v))
            {
                if (v > 1.0)
                    v = std::fmod(v, 1.0);
                else if (v < 0.0)
                    v = 1.0 - std::fmod(-v, 1.0);
            }
            // std::clamp lets not-a-number through, so a value that is not finite, as from a
            // sensitivity override returning 0, becomes 0 first.
            const float clamped = static_cast<float>(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0));
            // Keeps the requested value without snapping, so small moves on a discrete parameter
            // add up. As it is clamped, reversing after overshooting an end takes effect at once.
            // Stored before the write, which may delete the slider.
            mGuiOldValueNormalized = clamped;
            mLastMousePosition = p;
            SetNormalizedValue(clamped);
            if (self == nullptr)
                return;
        }
        CLog* log = CLog::Instance();
        if (log->IsEnabled("gui_event", CLog::kNotice))
            log->Log("gui_event", CLog::kNotice, "Slider::MouseDrag mGuiOldValueNormalized=", mGuiOldValueNormalized,
                     " - mParamFloatValue=", GetDisplayValue(), "\n[LOG] ## sensitivity = ", s,
                     "\n[LOG] ## mouseDiff = ", increment, "\n[LOG] ## offset = ", offset);
    });
    if (self != nullptr)
        SmartComponent::mouseDrag(event);
}

juce::Point<float> Slider::PointerPlaceAfterDrag()
{
    const float v = GetDisplayValue();
    const int w = getWidth();
    const int h = getHeight();
    // Styles without an axis, such as the rotary, get the centre of the component.
    juce::Point<float> point(static_cast<float>(w / 2), static_cast<float>(h / 2));
    const bool vertical = IsVerticalStyle(mStyle);
    const bool horizontal = IsHorizontalStyle(mStyle);
    if (!vertical && !horizontal)
        return point;
    const bool fader = mStyle == kVerticalFader || mStyle == kVerticalFaderAndBar || mStyle == kHorizontalFader ||
                       mStyle == kHorizontalFaderAndBar;
    if (fader && mNbImages < 1 && HasImage("image"))
    {
        const juce::Rectangle<int> cursor = CursorRectangle(v);
        return {static_cast<float>(cursor.getCentreX()), static_cast<float>(cursor.getCentreY())};
    }
    const int length = vertical ? h : w;
    // Keeps the pointer off the ends. A 200-pixel vertical fader with a cursor of 30 has a margin
    // of max(15, 10) = 15; at 0.5 the travel is 0.5 * 170 = 85, so y is 200 - 15 - 85 = 100.
    float margin = 0.05f * static_cast<float>(length);
    if (fader)
        margin = std::max(static_cast<float>(mFaderCursorSize) * 0.5f, margin);
    const float travel = static_cast<float>(std::trunc(v * (static_cast<float>(length) - 2.0f * margin)));
    if (vertical)
        point.y = static_cast<float>(length) - margin - travel;
    else
        point.x = margin + travel;
    return point;
}

void Slider::mouseUp(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    bool released = false;
    Guarded("mouseUp", [&] {
        if (!isEnabled())
        {
            // Disabled during the drag: the host still waits for the end of the gesture.
            EndGesture();
            if (mUnboundedActive)
                Port().SetUnbounded(event, false);
            mUnboundedActive = false;
            return;
        }
        // The toggle is written inside the gesture, so that the host records one edit.
        if (mNbDiscretizationSteps == 2 && !mHasMoved && !IsLearningOrMapping())
        {
            SetNormalizedValue(GetDisplayValue() > 0.0f ? 0.0f : 1.0f);
            if (self == nullptr)
                return;
        }
        EndGesture();
        if (mUnboundedActive)
        {
            // Cleared before the port is called, so an exception there does not leave the flag set
            // for the next press.
            mUnboundedActive = false;
            Port().SetUnbounded(event, false);
            // The pointer is placed only after a real move, and once it is bounded again; a plain
            // click leaves it where it is.
            if (mHasMoved)
                Port().MovePointerTo(localPointToGlobal(PointerPlaceAfterDrag()));
        }
        mHasMoved = false;
        // Reached only when the steps above succeeded, so a disabled slider or an exception skips
        // the base class and the reset ramp.
        released = true;
    });
    if (self == nullptr || !released)
        return;
    SmartComponent::mouseUp(event);
    if (self == nullptr)
        return;
    Guarded("mouseUp", [&] {
        mTimerReset.Stop();
        // One step per 10 ms, rounded up: 95 ms gives 10 steps. The start value is read after the
        // base class has run, so changes made there are included.
        mTimerReset.remainingSteps = static_cast<int>(std::ceil(static_cast<double>(mTimerReset.resetTimeMs) * 0.1));
        mTimerReset.startValue = GetDisplayValue();
        if (mTimerReset.resetTimeMs > 0)
            mTimerReset.startTimer(std::min(mTimerReset.resetTimeMs, 10));
    });
}

void Slider::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (IsLearningOrMapping())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    bool callBase = true;
    Guarded("mouseDoubleClick", [&] {
        IParameterController* controller = GetParamController(kCurrentParamId);
        // A text slider opens its editor when there is no default to return to or when typing was
        // asked for; otherwise the double click resets.
        if (mStyle == kDraggableText && (!controller->IsResetable() || mTypeValue))
        {
            if (!isEnabled())
            {
                callBase = false;
                return;
            }
            ShowTextEditor(true);
            return;
        }
        if (!controller->IsResetable())
            return;
        // Inside the press that made the double click the reset joins its edit; called alone
        // it is an edit of its own.
        if (event.mods.isCtrlDown())
        {
            mIsFineTuning = false;
            mFineTuneResidue = 0.0f;
            // With Ctrl the shown value is kept but written again with fine-tuning off and no
            // residue, so it takes the ordinary rounding.
            WriteInOwnGesture(kCurrentParamId, [&] { SetNormalizedValue(GetDisplayValue()); });
        }
        else
        {
            // The default is a parameter value: shown reversed on a reversed slider.
            const float reset = DisplayValueOf(controller->GetDefaultValue());
            WriteInOwnGesture(kCurrentParamId, [&] { SetNormalizedValue(reset); });
        }
    });
    if (self != nullptr && callBase)
        SmartComponent::mouseDoubleClick(event);
}

void TimerReset::Stop()
{
    stopTimer();
    if (mSlider == nullptr || !mGestureId)
        return;
    const uint32_t id = *mGestureId;
    // Cleared before the gesture is ended, so a nested Stop finds none and cannot end it twice.
    mGestureId.reset();
    mSlider->Guarded("TimerReset", [&] { mSlider->EndGestureOn(id); });
}

void TimerReset::timerCallback()
{
    // Each tick is a single shot; the timer is started again below only while steps remain.
    stopTimer();
    if (mSlider == nullptr)
        return;
    Slider& slider = *mSlider;
    slider.Guarded("TimerReset", [&] {
        const int steps = static_cast<int>(std::ceil(static_cast<double>(resetTimeMs) * 0.1));
        // The default is a parameter value; the ramp runs in display values.
        const float d = slider.DisplayValueOf(slider.GetParamController(kCurrentParamId)->GetDefaultValue());
        // A straight line that ends exactly on the default: from 1.0 to 0.0 in 5 steps it writes
        // 0.8, 0.6, 0.4, 0.2 and 0. Without steps it writes the default directly.
        const float value =
            steps > 0 ? d + static_cast<float>(remainingSteps - 1) * (startValue - d) / static_cast<float>(steps) : d;
        // The whole ramp is one edit for the host: opened at its first step (again after a
        // disable ended it), ended at its last.
        mGestureId = slider.BeginGestureOn(kCurrentParamId);
        juce::Component::SafePointer<juce::Component> alive(&slider);
        slider.SetNormalizedValue(value);
        if (alive == nullptr)
            return;
        if (remainingSteps >= 2)
        {
            // The difference can be zero or negative, as in 95 - 10 * 10 = -5, so the delay is
            // held between 1 and 10 ms.
            const int interval = std::min(resetTimeMs - 10 * remainingSteps, 10);
            startTimer(std::max(interval, 1));
            --remainingSteps;
            return;
        }
        // The last step has written the default, so the ramp's gesture is closed here.
        Stop();
    });
}
} // namespace JuceKelvoraLib
