/*
 * Turns a parameter change into a short display text and a tooltip, then sends both after a delay.
 * A change first follows the mappings to the parameter really driven, then composes name and value
 * and starts two timers. The timer callback copies the composed texts, adds text the processor
 * wrote if it was asked for one, and sends the result to the display parameter and the message
 * area. Sending is thus kept apart from composing, and a fast drag costs few display writes.
 */
#include "wrapperlib/src/Midi/OutputHWDisplay.h"

#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/ParamId.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace WrapperLib
{
namespace HardwareDisplayText
{
constexpr int32_t kSourceProgrammatic = 2;
constexpr uint32_t kSlotParamStride = 60000;

std::string First(const std::string& text, size_t count)
{
    return text.size() > count ? text.substr(0, count) : text;
}

// Display text is read back only up to its first NUL, so one inside a name would hide all that
// follows it.
std::string WithoutNul(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

// Matches by prefix: a unit starting with "s-ms" shows as "s", while a plain "ms" is too short to
// match and passes unchanged.
std::string UnitText(const std::string& unit)
{
    if (unit.compare(0, 4, "s-ms") == 0)
        return "s";
    if (unit.compare(0, 4, "ms-s") == 0)
        return "ms";
    return unit;
}
} // namespace HardwareDisplayText

OutputHWDisplay::~OutputHWDisplay()
{
    for (const int id : {kRestoreTimer, kFirstRefreshTimer, kLastRefreshTimer})
        stopTimer(id);
}

void OutputHWDisplay::SetDisplayText(const std::string& text)
{
    const int32_t id = mHost.GetDisplayParamId();
    if (id == -1)
        return;
    const uint32_t paramId = static_cast<uint32_t>(id);
    // The size of the default value serves as the capacity of the data parameter.
    const size_t size = static_cast<size_t>(mHost.GetParamDescriptor(paramId).mDefaultValue.GetSize());
    const std::string cut = HardwareDisplayText::First(text, size);
    mHost.SetParamValue(HardwareDisplayText::kSourceProgrammatic, paramId, ParamValue(cut.data(), cut.size()));
}

std::string OutputHWDisplay::GetTopLine() const
{
    const int32_t id = mHost.GetDisplayParamId();
    if (id == -1)
        return {};
    const std::string text = mHost.GetParamDataAsString(static_cast<uint32_t>(id));
    // Without a line feed, find gives npos and substr returns the whole text, so a one-line text
    // counts as the top line.
    return text.substr(0, text.find('\n'));
}

std::string OutputHWDisplay::GetBottomLine() const
{
    const int32_t id = mHost.GetDisplayParamId();
    if (id == -1)
        return {};
    const std::string text = mHost.GetParamDataAsString(static_cast<uint32_t>(id));
    const size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}

void OutputHWDisplay::OnParamChanged(int32_t paramId, float value)
{
    mLastParamId = paramId;
    mLastValue = value;
    uint32_t id = static_cast<uint32_t>(paramId);
    std::string mappedName;
    // A mapping cycle would follow itself for ever: an id met before ends the walk.
    std::unordered_set<uint32_t> visited;
    for (;;)
    {
        const ParamDescriptor& descriptor = mHost.GetParamDescriptor(id);
        if (!descriptor.mMappable || descriptor.mNbMapping != 1)
            break;
        mappedName = mHost.GetMappedParamName(id, true);
        uint32_t driven = kNoParam;
        // The current id is recorded before the driven one is checked. If A drives B and B drives
        // A, the walk records A, moves to B, finds A already visited and shows "Unassigned".
        if (!visited.insert(id).second || !mHost.GetMappedParamId(id, driven) || visited.count(driven) != 0)
        {
            mComposedDisplayText = "Unassigned";
            // The message area keeps its last sent text. That text may already hold the
            // processor's part, so the parameter is cleared below to keep it from being added
            // twice.
            mComposedTooltipText = mTooltipText;
            mTooltipTextParam = kNoParam;
            Schedule();
            return;
        }
        id = driven;
    }

    const ParamDescriptor& descriptor = mHost.GetParamDescriptor(id);
    // A slot 0 parameter without flag bit 0 leaves texts and timers as they were, though it is
    // already recorded as the last parameter.
    if (GetParamIdSlot(id) == 0 && (descriptor.mFlags & 1u) == 0)
        return;
    const std::string name = HardwareDisplayText::WithoutNul(mappedName.empty() ? mHost.GetParamName(id) : mappedName);
    mComposedTooltipText = name + " ";
    mComposedDisplayText = HardwareDisplayText::First(name, kLineLength) + ":\n";
    // Must be reset before ValueText, which sets it again when the processor is to supply the
    // text.
    mTooltipTextParam = kNoParam;
    const std::string valueText = ValueText(id, descriptor, value);
    if (!valueText.empty())
    {
        mComposedDisplayText = HardwareDisplayText::First(mComposedDisplayText, kLineLength) + valueText;
        mComposedTooltipText += valueText;
    }
    Schedule();
}

std::string OutputHWDisplay::ValueText(uint32_t id, const ParamDescriptor& descriptor, float value)
{
    const std::vector<std::string>& items = descriptor.GetItemTexts();
    if (descriptor.mHasItems && descriptor.mItemList != nullptr)
    {
        if (items.empty())
            return {};
        const int64_t count = static_cast<int64_t>(items.size());
        // With 4 items, 0.5 gives index 2; 1.0 gives 4, which the clamp brings back to 3.
        const int64_t index = std::clamp(static_cast<int64_t>(static_cast<float>(count) * value), int64_t{0}, count - 1);
        return items[static_cast<size_t>(index)];
    }
    const uint32_t slot = GetParamIdSlot(id);
    const int32_t update = mHost.FindSlotParamId(slot, "TOOLTIP_UPDATE");
    const int32_t text = mHost.FindSlotParamId(slot, "TOOLTIP_TEXT");
    if (update != -1 && text != -1)
    {
        // The processor learns which parameter to describe from this index, sent as the bytes of a
        // float. Its answer is read at refresh time, hence the empty result here.
        const float index = static_cast<float>(descriptor.mProcessorParamIndex);
        mHost.SetParamValue(HardwareDisplayText::kSourceProgrammatic, static_cast<uint32_t>(update),
                            ParamValue(&index, sizeof(index)));
        mTooltipTextParam = static_cast<uint32_t>(text);
        return {};
    }
    const Kelvora::MappingTools::PotardMapping& mapping = mHost.GetParamMapping(id);
    float v = mapping.flipped ? 1.0f - value : value;
    v = std::clamp(v, 0.0f, 1.0f);
    if (mapping.curve != nullptr)
    {
        v = mapping.curve->Map(v);
        // An absolute curve already yields the shown value; any other result is scaled to the
        // range. Without a curve, flipped 0.25 becomes 0.75, and a range of 20 to 120 shows 95.
        if (!mapping.curve->IsAbsolute())
            v = mapping.min + (mapping.max - mapping.min) * v;
    }
    else
        v = mapping.min + (mapping.max - mapping.min) * v;
    std::string result = StringUtils::FloatToString(v, mapping.precision);
    const std::string unit = HardwareDisplayText::UnitText(mHost.GetParamUnit(id));
    if (!unit.empty())
        result += " " + unit;
    return result;
}

void OutputHWDisplay::Schedule()
{
    // A running first timer is left alone, so a continuous drag still refreshes about every 100
    // ms. The last timer restarts at each change and fires 500 ms after the final one, picking up
    // late processor text.
    if (!isTimerRunning(kFirstRefreshTimer))
        startTimer(kFirstRefreshTimer, kFirstRefreshMs);
    stopTimer(kLastRefreshTimer);
    startTimer(kLastRefreshTimer, kLastRefreshMs);
    stopTimer(kRestoreTimer);
}

void OutputHWDisplay::timerCallback(int timerId)
{
    // JUCE timers repeat until stopped; this makes each of them fire once per start.
    stopTimer(timerId);
    if (timerId != kFirstRefreshTimer && timerId != kLastRefreshTimer)
        return;
    // Each refresh starts from the composed texts: the processor's text appears once.
    mDisplayText = mComposedDisplayText;
    mTooltipText = mComposedTooltipText;
    if (mTooltipTextParam != kNoParam)
    {
        const std::string processorText = mHost.GetParamDataAsString(mTooltipTextParam);
        mDisplayText += HardwareDisplayText::First(processorText, kLineLength);
        mTooltipText += " " + processorText;
    }
    SetDisplayText(mDisplayText);
    mHost.ShowMessage(mTooltipText);
}
} // namespace WrapperLib
