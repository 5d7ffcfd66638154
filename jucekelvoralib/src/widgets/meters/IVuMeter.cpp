/*
 * Turns a bound parameter's value into a meter position and moves a level and a peak towards it in
 * timer ticks. OnParamValueChanged stores the position in mTarget; UpdateLevels then steps mLevel
 * and mPeak, calls the hooks and asks the concrete meter through NeedsRepaint whether to repaint.
 * The timer runs only until both have reached the target. ReadAttributes sets the step counts and
 * the mapping that this relies on.
 */
#include "jucekelvoralib/src/widgets/meters/IVuMeter.h"

#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include <optional>

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/math/mapping/VuMeterMapping.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace JuceKelvoraLib
{
namespace MeterNames = WidgetBatchNames::MeterNames;
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kMeterBaseUnit = "jucekelvoralib/src/widgets/IVuMeter";

// The fallback applies only when FindAttribute returns nothing for the node and its style.
bool ReadBool(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, bool fallback,
              const SShared& shared)
{
    const XmlTools::Attribute* attribute = Utils::FindAttribute(name, node, style);
    return attribute == nullptr ? fallback : XmlTools::GetBoolAttributeWithConstants(attribute, name, shared.mConstants);
}

// Milliseconds in 40 ms ticks, truncated; negative times give none.
int Ticks(double ms)
{
    // For example 400 ms gives 10 ticks and 39 ms gives 0. The clamp comes before the cast,
    // because converting a double beyond the int range is undefined.
    return static_cast<int>(std::clamp(std::trunc(ms * 0.025), 0.0, static_cast<double>(INT32_MAX)));
}
} // namespace

IVuMeter::IVuMeter(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId)
    : SmartComponent(name), IViewControlled(generator, paramId, this)
{
}

IVuMeter::~IVuMeter()
{
    stopTimer();
}

void IVuMeter::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto& constants = shared.mConstants;
    mVertical = !ReadBool(MeterNames::kHorizontal, node, style, false, shared);
    mReleaseSteps = Ticks(Utils::GetDoubleAttribute(MeterNames::kReleaseTime, node, style, constants, 400, DBL_MAX));
    mPeakHoldSteps = Ticks(Utils::GetDoubleAttribute(MeterNames::kPeakHoldTime, node, style, constants, 400, DBL_MAX));
    mPeakCursorSize = static_cast<int>(std::clamp(
        std::trunc(Utils::GetDoubleAttribute(MeterNames::kPeakCursorSize, node, style, constants, 0, DBL_MAX)), 0.0,
        static_cast<double>(INT32_MAX)));
    // A peak needs both a hold of at least one tick and a cursor of at least one unit; a hold time
    // under 40 ms therefore turns it off.
    mPeakShown = mPeakHoldSteps > 0 && mPeakCursorSize > 0;
    mInvert = ReadBool(MeterNames::kInvert, node, style, false, shared);
    const std::string mapping =
        Utils::GetStringAttribute(MeterNames::kVuMapping, node, style, shared.mStringConstants,
                                  std::string(WidgetBatchNames::kMeterMappings[WidgetBatchNames::kMeterMappingPpm]));
    const std::optional<int> code = WidgetBatchNames::MeterMappingOf(mapping);
    if (code == WidgetBatchNames::kMeterMappingPpm)
        mMapping = EMapping::kPpm;
    else if (code == WidgetBatchNames::kMeterMappingParam)
        mMapping = EMapping::kParam;
    else
        throw CException(MeterNames::kVuMapping + std::string("argument for component ") + getName().toStdString() +
                             "is not a valid vu-meter mapping.",
                         kMeterBaseUnit, __LINE__);
}

// In kParam mode, a range from 0 to 4 and a plain value of 1 give 0.25. A range of zero returns 0
// instead of dividing by it.
float IVuMeter::MapLevel(float value)
{
    if (mMapping == EMapping::kPpm)
        return MappingTools::PpmPosition(value);
    const MappingTools::PotardMapping& mapping = GetParamController(kCurrentParamId)->GetMapping();
    const float range = mapping.max - mapping.min;
    // The plain value over the range: a curve from min to max gives min / range at 0.
    return range == 0.0f ? 0.0f : mapping.ToPlain(value) / range;
}

void IVuMeter::OnParamValueChanged(uint32_t /*paramId*/)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        mTarget = MapLevel(GetParamController(kCurrentParamId)->GetValue());
        // A running timer takes the change at its next tick; a meter at rest shows it at once.
        if (isTimerRunning())
            return;
        UpdateLevels();
        // Without release steps the level has just jumped to the target, and without a peak
        // nothing else is left to move.
        if (mReleaseSteps <= 0 && !mPeakShown)
            return;
        // Ticks only while something moves: a meter at rest keeps the editor asleep.
        const bool atRest = mLevel == mTarget && (!mPeakShown || mPeak == mTarget);
        if (!atRest)
            startTimer(kTickMs);
    });
}

void IVuMeter::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        UpdateLevels();
        // Exact float comparison works here because Release returns mTarget itself once a step
        // would pass it, so the values end up equal and the timer stops.
        const bool atRest = mLevel == mTarget && (!mPeakShown || mPeak == mTarget);
        if (atRest)
            stopTimer();
    });
}

// Rises are immediate and falls are linear, 1 / mReleaseSteps per tick. With 10 steps, a fall from
// 1.0 to a target of 0.75 goes through about 0.9 and 0.8, then lands on 0.75.
float IVuMeter::Release(float value) const
{
    if (value <= mTarget || mReleaseSteps <= 0)
        return mTarget;
    const float candidate = value - 1.0f / static_cast<float>(mReleaseSteps);
    if (candidate < mTarget)
        return mTarget;
    // A fall that starts above full scale drops straight to 1: from 1.3 with 10 steps the
    // candidate is about 1.2, and 1.0 is returned.
    return candidate > 1.0f ? 1.0f : candidate;
}

// A hidden or minimised meter asks for no repaint, though its level and peak keep moving. The
// counter counts just the requests that pass all three tests.
void IVuMeter::RepaintIfShown(int kind, float oldValue, float newValue)
{
    if (!isShowing())
        return;
    if (const juce::ComponentPeer* peer = getPeer(); peer != nullptr && peer->isMinimised())
        return;
    if (!NeedsRepaint(kind, oldValue, newValue))
        return;
    ++mRepaintRequests;
    repaint();
}

void IVuMeter::UpdateLevels()
{
    const float oldLevel = mLevel;
    mLevel = Release(mLevel);
    // The hook runs after the new level is stored and before NeedsRepaint is asked, so a derived
    // meter can prepare there what its answer depends on.
    OnLevelUpdated();
    RepaintIfShown(kLevel, oldLevel, mLevel);
    if (!mPeakShown)
        return;
    const float oldPeak = mPeak;
    if (mPeak > mTarget)
    {
        // With a count of 3 the peak stays put for three updates and starts to fall on the fourth.
        if (mHoldCountdown > 0)
            --mHoldCountdown;
        else
            mPeak = Release(mPeak);
    }
    else
    {
        // A target at or above the peak carries it along at once and refills the hold count.
        mPeak = mTarget;
        mHoldCountdown = mPeakHoldSteps;
    }
    OnPeakUpdated();
    RepaintIfShown(kPeak, oldPeak, mPeak);
}

// Fixes the cursor's share of the axis once: 4 on a length of 200 gives 0.02. Later resizes keep
// that share, so the cursor scales with the meter.
void IVuMeter::TakeCursorSize()
{
    // A meter without length yet takes its cursor's share at its first real layout.
    if (mCursorSizeKnown || AxisLength() <= 0)
        return;
    mRelativeCursorSize = static_cast<float>(mPeakCursorSize) / static_cast<float>(AxisLength());
    mCursorSizeKnown = true;
}

void IVuMeter::UpdateAfterChildrenLoading()
{
    TakeCursorSize();
}

void IVuMeter::LayoutChildren()
{
    // The base layout goes first; the length is read after it.
    SmartComponent::LayoutChildren();
    TakeCursorSize();
}
} // namespace JuceKelvoraLib
