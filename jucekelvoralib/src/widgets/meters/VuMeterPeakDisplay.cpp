/*
 * Turns level values into a decibel text that is rewritten only at certain moments. A full-scale
 * change is written at once and cancels a running countdown; a lower one starts a one-shot timer
 * if automatic refresh is on. The timer and a double-click both go through Refresh, which reads
 * the level parameters again and hands the highest to UpdateText. A reset-mode change alters the
 * timing and leaves the text alone.
 */
#include "jucekelvoralib/src/widgets/meters/VuMeterPeakDisplay.h"
#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
namespace MeterNames = WidgetBatchNames::MeterNames;
using namespace DeclarativeUI;

namespace
{
const char* const kPeakDisplayUnit = "jucekelvoralib/src/widgets/VuMeterPeakDisplay";

std::vector<uint32_t> BoundIds(std::vector<uint32_t> levels, uint32_t resetModeId)
{
    // The added id serves the binding only, so that mode changes arrive too; the constructor
    // stores the list without the addition, for Refresh to read as levels.
    if (resetModeId != kCurrentParamId)
        levels.push_back(resetModeId);
    return levels;
}

// The leading decimal digits of the text, 0 without any; refused beyond 32 bits.
int HoldTimeOf(const std::string& text)
{
    int value = 0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec == std::errc::result_out_of_range)
        throw CException("attribute reset-time too big: " + text + " (max " + std::to_string(INT_MAX) + ")",
                         kPeakDisplayUnit, __LINE__);
    // Text without a leading number is no error: "1500ms" gives 1500 and "fast" gives 0.
    return read.ec == std::errc() ? value : 0;
}
} // namespace

VuMeterPeakDisplay::VuMeterPeakDisplay(const std::string& name, IParameterControllerGenerator* generator,
                                       const std::vector<uint32_t>& levelIds, uint32_t resetModeId)
    : SmartComponent(name), IViewControlled(generator, BoundIds(levelIds, resetModeId), this), mLevelIds(levelIds),
      mResetModeId(resetModeId)
{
    UpdateText();
}

VuMeterPeakDisplay::~VuMeterPeakDisplay()
{
    stopTimer();
}

VuMeterPeakDisplay* VuMeterPeakDisplay::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    if (params.mParamIds.empty())
        throw CException("vumeterpeak " + name + ": no level parameter", kPeakDisplayUnit, __LINE__);
    // A single id apart from the list is the reset mode; none (-1) means there is no such parameter.
    const uint32_t single = params.mParamId;
    // With levels 7 and 8, a single id of 7 just repeats the first level and means no reset mode,
    // while 9 is taken as the reset mode.
    const uint32_t resetModeId =
        single == params.mParamIds.front() || single == kCurrentParamId ? kCurrentParamId : single;
    auto display = std::make_unique<VuMeterPeakDisplay>(name, shared.mBuilder, params.mParamIds, resetModeId);
    // Read from the element itself, as written.
    if (const XmlTools::Attribute* reset = node->first_attribute(MeterNames::kResetTime))
        display->mHoldTime = HoldTimeOf(std::string(reset->value(), reset->value_size()));
    if (const XmlTools::Attribute* unit = UIBuilderUtils::FindAttribute("display-dB", node, nullptr))
        display->mDisplayDb = XmlTools::GetBoolAttributeWithConstants(unit, "display-dB", shared.mConstants);
    // The constructor wrote the text with the default unit setting, so it is written again once
    // display-dB is known.
    display->UpdateText();
    return display.release();
}

std::string VuMeterPeakDisplay::TextOf(float value, bool withUnit)
{
    if (value == 0.0f || std::isnan(value))
        return "-inf";
    if (value == 1.0f)
        return "CLIP";
    // Written without the locale: the readout is the same in every language.
    char digits[64];
    // 0.5 gives 20 * -0.301 = -6.02, written "-6.0"; values above 1 give positive decibels, so 2
    // is written "6.0".
    const double db = 20.0 * std::log10(static_cast<double>(value));
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, db, std::chars_format::fixed, 1);
    std::string text(digits, written.ec == std::errc() ? written.ptr : digits);
    return withUnit ? text + " dB" : text;
}

void VuMeterPeakDisplay::UpdateText()
{
    // Should the component be deleted during SetText, this pointer turns null and repaint is not
    // called on a dead object.
    juce::Component::SafePointer<juce::Component> self(this);
    SetText(TextOf(mShownValue, mDisplayDb));
    if (self != nullptr)
        repaint();
}

void VuMeterPeakDisplay::Refresh()
{
    // Starting at 0 makes a negative value count as silence, and a NaN loses the comparison in
    // std::max and is passed over.
    float highest = 0.0f;
    for (const uint32_t id : mLevelIds)
        highest = std::max(highest, GetParamController(id)->GetValue());
    mShownValue = highest;
    UpdateText();
}

void VuMeterPeakDisplay::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        stopTimer();
        Refresh();
    });
}

void VuMeterPeakDisplay::mouseDoubleClick(const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "mouseDoubleClick", [&] { Refresh(); });
}

void VuMeterPeakDisplay::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        if (mResetModeId != kCurrentParamId && paramId == mResetModeId)
        {
            // A new hold time applies from the next start of the timer; a countdown already
            // running keeps its old interval.
            switch (GetParamController(mResetModeId)->GetItemIndex())
            {
            case 0:
                mAutoReset = false;
                mHoldTime = 0;
                stopTimer();
                break;
            case 2:
                mAutoReset = true;
                mHoldTime = 1500;
                break;
            case 3:
                mAutoReset = true;
                mHoldTime = 3000;
                break;
            default:
                mAutoReset = false;
                break;
            }
            return;
        }
        // The value of the one parameter that changed is stored before the text follows, so
        // GetShownValue can be ahead of the readout until the next UpdateText.
        mShownValue = GetParamController(paramId)->GetValue();
        if (mShownValue >= kFullScale)
        {
            // An earlier countdown left running would refresh the text and could drop the reading
            // just written.
            stopTimer();
            UpdateText();
        }
        else if (mAutoReset && !isTimerRunning() && mHoldTime > 0)
        {
            // Changes during the countdown do not restart it, so a level that keeps moving is
            // still read one hold time after the first change.
            startTimer(mHoldTime);
        }
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateVuMeterPeakDisplay(const SWidgetArgs& args)
{
    return VuMeterPeakDisplay::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
