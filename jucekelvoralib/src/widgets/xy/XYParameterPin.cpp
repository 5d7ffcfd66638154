/*
 * Keeps a pin at the place in its parent pad that two parameters describe, and writes those
 * parameters when the pin is dragged. Placement runs through UpdatePosition, which reads both
 * values, works out the target and either jumps there or starts the timer. Each timer tick calls
 * StepGlide, until FinishGlide stops the timer and puts the pin on the target. Only SetGlideTime
 * creates the timer and sets a glide time, so a time above 0 implies that the timer exists.
 */
#include "jucekelvoralib/src/widgets/xy/XYParameterPin.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/controls/LeadingNumber.h"
#include "jucekelvoralib/src/widgets/xy/TwoParamIds.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kPinUnit = "jucekelvoralib/src/widgets/XYParameterPin";

// The steady clock never runs backwards, so a change of the system time cannot stretch or cut a
// glide.
int64_t PinSteadyMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

float PinValue(float value)
{
    // std::clamp would let a NaN through, and casting that to a pixel position is undefined.
    // Infinities also become 0, not the nearer end.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}
} // namespace

void XYParameterPinTimer::timerCallback()
{
    if (mOwner != nullptr)
        GuardGui(*mOwner, "timerCallback", [&] { mOwner->StepGlide(); });
}

XYParameterPin::XYParameterPin(const std::string& name, IParameterControllerGenerator* generator,
                               const std::vector<uint32_t>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mParamIds(paramIds), mClock(&PinSteadyMillis)
{
}

XYParameterPin::~XYParameterPin()
{
    // The timer holds a raw pointer to this pin. As the first declared member it would otherwise
    // be destroyed last, after mClock and the other fields that StepGlide uses.
    mGlideTimer.reset();
}

int XYParameterPin::ParseGlideTime(const std::string& text, const std::string& name)
{
    int value = 0;
    const std::from_chars_result read = ReadLeadingNumber(text, value);
    // An overflowing number leaves value untouched, so the sign has to come from the text:
    // 99999999999 gives the largest int, -99999999999 gives 0.
    if (read.ec == std::errc::result_out_of_range)
        return text.find('-') != std::string::npos ? 0 : std::numeric_limits<int>::max();
    if (read.ec != std::errc())
        throw CException("xyparameterpin " + name + ": time-ms is not a number: " + text, kPinUnit, __LINE__);
    // A negative number within range is returned as it is; SetGlideTime turns it into 0.
    return value;
}

XYParameterPin* XYParameterPin::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                         shared.mPredefinedStyles,
                                                                         shared.mStringConstants);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const std::vector<uint32_t> ids = RequireTwoParamIds(params, "xyparameterpin", name, kPinUnit);
    const XmlTools::Attribute* time = UIBuilderUtils::FindAttribute("time-ms", node, style);
    // Parsed before the pin exists, so a bad text throws with nothing built.
    const int glideTime = time != nullptr ? ParseGlideTime(LayoutXml::ValueOf(time), name) : 0;
    auto pin = std::make_unique<XYParameterPin>(name, shared.mBuilder, ids);
    // Without "time-ms" no timer is ever made here, and the pin jumps on every change.
    if (time != nullptr)
        pin->SetGlideTime(glideTime);
    return pin.release();
}

void XYParameterPin::SetGlideTime(int milliseconds)
{
    // A negative time would never reach its end: no glide, as 0.
    mGlideTime = std::max(0, milliseconds);
    // Made even for a time of 0, then kept and reused when the time changes.
    if (mGlideTimer == nullptr)
        mGlideTimer = std::make_unique<XYParameterPinTimer>(this);
    if (mGlideTime == 0)
        mGlideTimer->stopTimer();
}

juce::Point<int> XYParameterPin::TargetPosition() const
{
    // The pad is the direct parent, whatever its class: the pin's bounds are in its coordinates.
    const juce::Component* pad = getParentComponent();
    if (pad == nullptr)
        return {};
    const float travelX = static_cast<float>(pad->getWidth() - getWidth());
    const float travelY = static_cast<float>(pad->getHeight() - getHeight());
    // With a pad of 200 by 100 and a pin of 20 by 20 the travel is 180 and 80. Values of 0.25 and
    // 0.33 give x = 45 and y = 80 - 26 = 54. Truncating before the subtraction matters: casting 80
    // - 26.4 would give 53.
    return {static_cast<int>(travelX * mX), static_cast<int>(travelY - std::trunc(mY * travelY))};
}

void XYParameterPin::PlaceAt(juce::Point<int> position)
{
    setBounds(position.x, position.y, getWidth(), getHeight());
}

void XYParameterPin::UpdatePosition(bool animate)
{
    // mX and mY take the new values at once, even when the pin itself only glides there.
    mX = PinValue(GetParamController(mParamIds[0])->GetValue());
    mY = PinValue(GetParamController(mParamIds[1])->GetValue());
    const juce::Point<int> target = TargetPosition();
    // A pin nobody sees jumps: its timer must not run while the editor is hidden.
    if (mGlideTime > 0 && animate && mPlaced && isShowing())
    {
        // Starts from where the pin stands now, so a change during a glide bends it from that
        // point and gives it the full time again.
        mGlideStart = getPosition();
        mGlideTarget = target;
        mGlideStartTime = mClock();
        mGlideTimer->stopTimer();
        mGlideTimer->startTimer(kGlideIntervalMs);
        return;
    }
    // A jump cancels a running glide, whose next step would otherwise pull the pin back towards
    // the old target.
    if (mGlideTimer != nullptr)
        mGlideTimer->stopTimer();
    // From now on changes may glide; the first placement has no meaningful start point.
    mPlaced = true;
    PlaceAt(target);
}

void XYParameterPin::FinishGlide()
{
    // Needs an existing timer. Placing the pin on the stored target lands it exactly, whatever
    // pixel the last step was cut to.
    mGlideTimer->stopTimer();
    PlaceAt(mGlideTarget);
}

void XYParameterPin::StepGlide()
{
    // Asked on each tick because hiding a parent does not call this pin's visibilityChanged.
    if (mGlideTime <= 0 || !isShowing())
    {
        FinishGlide();
        return;
    }
    // Progress follows the clock and not the number of ticks, so late ticks do not lengthen the
    // glide. From x 10 to x 50 in 200 ms, 50 ms give t = 0.25 and x = 7.5 + 12.5 = 20.
    const int64_t elapsed = mClock() - mGlideStartTime;
    const float t = static_cast<float>(elapsed) / static_cast<float>(mGlideTime);
    if (t >= 1.0f)
    {
        FinishGlide();
        return;
    }
    const float x = static_cast<float>(mGlideStart.x) * (1.0f - t) + static_cast<float>(mGlideTarget.x) * t;
    const float y = static_cast<float>(mGlideStart.y) * (1.0f - t) + static_cast<float>(mGlideTarget.y) * t;
    PlaceAt({static_cast<int>(x), static_cast<int>(y)});
}

void XYParameterPin::visibilityChanged()
{
    // Ends the glide as soon as the pin itself is hidden, without waiting for the next tick.
    if (!isVisible() && IsGliding())
        FinishGlide();
    SmartComponent::visibilityChanged();
}

void XYParameterPin::mouseEnter(const juce::MouseEvent& /*event*/)
{
    repaint();
}

void XYParameterPin::mouseExit(const juce::MouseEvent& /*event*/)
{
    repaint();
}

void XYParameterPin::mouseDown(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDown", [&] {
        // In the pad's coordinates; mouseDrag adds the whole offset since the press to it, so
        // rounding does not build up over a drag.
        mDragStart = getPosition();
        SmartComponent::mouseDown(event);
    });
}

void XYParameterPin::mouseDrag(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDrag", [&] {
        const int x = mDragStart.x + event.getDistanceFromDragStartX();
        const int y = mDragStart.y + event.getDistanceFromDragStartY();
        juce::Component::SafePointer<juce::Component> self(this);
        if (const juce::Component* pad = getParentComponent())
        {
            // An axis without travel keeps its value: there is nothing to divide by.
            const int travelX = pad->getWidth() - getWidth();
            const int travelY = pad->getHeight() - getHeight();
            // With a travel of 180, a start at 45 and a move of 45 to the right, X becomes 90 /
            // 180 = 0.5. The clamp holds the value at 0 or 1 when the pointer leaves the pad.
            if (travelX != 0)
                SetParamValueById(mParamIds[0], false,
                                  std::clamp(static_cast<float>(x) / static_cast<float>(travelX), 0.0f, 1.0f));
            if (self == nullptr)
                return;
            if (travelY != 0)
                SetParamValueById(mParamIds[1], false,
                                  1.0f - std::clamp(static_cast<float>(y) / static_cast<float>(travelY), 0.0f, 1.0f));
        }
        else
        {
            // Without a pad there is no travel to measure, so the last known values are written
            // again. mY needs no flip, being a parameter value already.
            SetParamValueById(mParamIds[0], false, mX);
            if (self == nullptr)
                return;
            SetParamValueById(mParamIds[1], false, mY);
        }
        if (self == nullptr)
            return;
        // Puts the pin where the stored values say, and stops any glide that the two writes set
        // off.
        UpdatePosition(false);
        SmartComponent::mouseDrag(event);
    });
}

void XYParameterPin::parentSizeChanged()
{
    // The travel depends on the pad's size, so the same values now mean another place.
    GuardGui(*this, "parentSizeChanged", [&] { UpdatePosition(false); });
}

void XYParameterPin::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    GuardGui(*this, "LayoutChildren", [&] { UpdatePosition(false); });
}

void XYParameterPin::OnParamValueChanged(uint32_t /*paramId*/)
{
    // The one call that allows a glide. The id is not needed, as both values are read anew.
    GuardGui(*this, "OnParamValueChanged", [&] { UpdatePosition(true); });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// The caller owns the returned pin; args.mShared must not be null.
SmartComponent* CreateXYParameterPin(const SWidgetArgs& args)
{
    return XYParameterPin::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
