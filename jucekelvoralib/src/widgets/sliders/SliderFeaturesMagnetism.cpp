// Magnets: the zones read from the layout, the drag along the magnet axis and the zone tooltips.

#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesMagnetism.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeatures.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace JuceKelvoraLib
{
namespace
{
namespace Utils = DeclarativeUI::UIBuilderUtils;
using SliderFeatures::kErrorSource;

// Maps a slider's drag onto a second axis divided into zones, and adds a tooltip line for the zone
// the value is in. SetAttributes reads, checks and sorts the zones; the later lookups index the
// list without testing it for emptiness. A drag step turns the current value into an axis point,
// adds the movement and maps the new point back to a value. HandleMouseEvent consumes nothing: it
// tracks whether the value has left its position at the press, which the drag step needs for zones
// with skip-at-drag-start.
constexpr float kLargestFloat = std::numeric_limits<float>::max();

float ReadRequired(const char* name, const XmlTools::Node* zone, const DeclarativeUI::SShared& shared,
                   const std::string& context)
{
    const float value = Utils::GetRequiredAttributeWithMax<float>(name, zone, nullptr, shared.mConstants, context,
                                                                  kLargestFloat);
    // Beyond the largest float is refused by the reader; what is not a number is refused here.
    if (!std::isfinite(value) || value < -kLargestFloat)
        throw CException(context + ": Attribute (" + name + ") is not a finite number", kErrorSource, __LINE__);
    return value;
}

// A zone holds either one value, given by val, or a stretch given by val-from and val-to. The two
// forms end up in the same fields, so a held zone is recognised later by mValFrom == mValTo.
WithMagnetism::SZone ReadZone(const XmlTools::Node* zone, const std::string& name, DeclarativeUI::SShared& shared)
{
    const std::string context = "zone (" + name + ")";
    WithMagnetism::SZone result;
    result.mFrom = ReadRequired("from", zone, shared, context);
    result.mTo = ReadRequired("to", zone, shared, context);
    const float val = SliderViews::ReadFiniteFloat("val", zone, nullptr, WithMagnetism::kNoVal, shared);
    // kNoVal doubles as the default, so a val written as -100 counts as absent and the other two
    // attributes become required.
    if (val != WithMagnetism::kNoVal)
    {
        result.mValFrom = val;
        result.mValTo = val;
    }
    else
    {
        result.mValFrom = ReadRequired("val-from", zone, shared, context);
        result.mValTo = ReadRequired("val-to", zone, shared, context);
    }
    result.mSkipAtDragStart = SliderViews::ReadFlag("skip-at-drag-start", zone, nullptr, shared, false);
    const std::string owner = "(" + name + ") WithMagnetism: ";
    // A zone of a single axis point can yield one value only, so a stretch could never be reached.
    if (result.mFrom == result.mTo && result.mValFrom != result.mValTo)
        throw CException(owner + "punctual zone can't have a val-from and a val-to", kErrorSource, __LINE__);
    if (result.mFrom > result.mTo)
        throw CException(owner + "zone attribute 'to' must be greater than attribute 'from'.", kErrorSource,
                         __LINE__);
    // The skip is applied only in the held-value branch of ApplyDragDelta, so on a stretch it is
    // refused.
    if (result.mValFrom != result.mValTo && result.mSkipAtDragStart)
        throw CException(owner + "skip-at-drag-start is only for zones with a single 'val'.", kErrorSource,
                         __LINE__);
    result.mTooltip = Utils::GetStringAttribute("tooltip", zone, nullptr, shared.mStringConstants, "");
    return result;
}

bool Contains(float from, float to, float value)
{
    // The range is half open, so of the zones 0 to 0.5 and 0.5 to 1 only the second contains 0.5.
    // The equality test lets a range without length contain its single point.
    return value == from || (from < value && value < to);
}

// The decimals of a block, capped as a slider's precision is; false without a digit.
bool ParseDecimals(const std::string& text, int32_t& decimals)
{
    if (text.empty())
        return false;
    int64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        // Capping after each digit keeps the product small, so a digit string of any length cannot
        // overflow.
        value = std::min<int64_t>(value * 10 + (c - '0'), kMaxSliderPrecision);
    }
    decimals = static_cast<int32_t>(value);
    return true;
}
} // namespace

void WithMagnetism::SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    // Zones of the node and of its predefined style are collected into one list; the style's zones
    // add to the node's own and do not replace them.
    const auto read = [&](const XmlTools::Node* zone) { mZones.push_back(ReadZone(zone, name, shared)); };
    Utils::ForEachChildNamed(node, shared, "zone", read);
    if (const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared))
        Utils::ForEachChildNamed(style, shared, "zone", read);
    // Ordered by their place on the axis. ApplyDragDelta takes the last zone's mTo as the axis
    // length, and the lookups return the first match in this order.
    std::stable_sort(mZones.begin(), mZones.end(), [](const SZone& a, const SZone& b) {
        return a.mFrom < b.mFrom || (a.mFrom == b.mFrom && a.mTo < b.mTo);
    });
    // FindZone returns 0 for an empty list, and its callers use that index directly, so an empty
    // list must not get past this point.
    if (mZones.empty())
        throw CException("(" + name + ") WithMagnetism: need at least one <zone>.", kErrorSource, __LINE__);
    // With zone tooltips only the zones speak.
    GetSlider().mSliderTooltip =
        std::all_of(mZones.begin(), mZones.end(), [](const SZone& zone) { return zone.mTooltip.empty(); });
}

size_t WithMagnetism::FindZone(const std::vector<SZone>& zones, float value)
{
    // Zones that hold the value take precedence; among several, the first in the list wins.
    for (size_t i = 0; i < zones.size(); ++i)
        if (Contains(zones[i].mValFrom, zones[i].mValTo, value))
            return i;
    // In a gap of the value axis: the nearer neighbour, the lower on a tie.
    size_t below = zones.size();
    // With value stretches 0 to 0.2 and 0.6 to 1, the value 0.3 is 0.1 from the lower and 0.3 from
    // the upper, so index 0 results; 0.5 gives index 1. The distance is taken to the facing ends,
    // mValTo below and mValFrom above.
    for (size_t i = 0; i < zones.size(); ++i)
    {
        const SZone& zone = zones[i];
        if (zone.mValFrom < value)
        {
            below = i;
            continue;
        }
        if (below == zones.size() || std::fabs(zone.mValFrom - value) < std::fabs(value - zones[below].mValTo))
            return i;
    }
    // No zone starts below the value only when nothing was recorded; otherwise the last one that
    // does is used.
    return below == zones.size() ? 0 : below;
}

uint32_t WithMagnetism::PaintedParamId() const
{
    const ISlider& slider = GetSlider();
    // An index outside the list logs and matches only -1.
    return slider.GetParamIdFromIdx(static_cast<int32_t>(slider.GetPaintedParamIdx()));
}

bool WithMagnetism::HandleMouseEvent(int kind, const juce::MouseEvent&, uint32_t& paramId)
{
    const uint32_t painted = PaintedParamId();
    if (paramId != painted)
    {
        mDragStartValue = -1.0f;
        return false;
    }
    const float x = GetSlider().GetPosition(painted);
    if (kind == ISlider::kMouseDown)
    {
        mDragStartValue = x;
        mAtDragStart = true;
        mLeftDragStart = false;
    }
    else if (kind == ISlider::kMouseDrag)
    {
        const bool was = mAtDragStart;
        // After a press at 0.5, drags that still find 0.5 keep mAtDragStart set. The first that
        // finds another value clears it and sets mLeftDragStart, and the drag event after that
        // clears both. mLeftDragStart thus lasts for one drag event.
        mAtDragStart = was && x == mDragStartValue;
        mLeftDragStart = was && x != mDragStartValue;
    }
    return false;
}

float WithMagnetism::ValueAtAxisPoint(float point) const
{
    for (const SZone& zone : mZones)
    {
        if (!Contains(zone.mFrom, zone.mTo, point))
            continue;
        // Held zones are answered before the interpolation, which also keeps a single-point zone
        // from dividing by zero.
        if (zone.mFrom == zone.mTo || zone.mValFrom == zone.mValTo)
            return zone.mValFrom;
        // A zone from 0.2 to 0.4 with values 0.5 to 0.7 turns the point 0.3 into 0.6.
        return (point - zone.mFrom) / (zone.mTo - zone.mFrom) * (zone.mValTo - zone.mValFrom) + zone.mValFrom;
    }
    return point;
}

std::pair<float, bool> WithMagnetism::ApplyDragDelta(uint32_t paramId, float value, float delta)
{
    // The pair (-1, false) is the reply for a parameter the zones do not cover.
    if (paramId != PaintedParamId())
        return {-1.0f, false};
    // The axis point is derived afresh from the value at each call; no point is stored between
    // calls.
    const SZone& zone = mZones[FindZone(mZones, value)];
    float point = 0.0f;
    if (zone.mFrom == zone.mTo)
        point = zone.mFrom;
    else if (zone.mValFrom != zone.mValTo)
        point = (value - zone.mValFrom) / (zone.mValTo - zone.mValFrom) * (zone.mTo - zone.mFrom) + zone.mFrom;
    else if ((mAtDragStart || mLeftDragStart) && zone.mSkipAtDragStart)
        point = delta > 0.0f ? zone.mTo : zone.mFrom;
    else
        point = (zone.mFrom + zone.mTo) * 0.5f;
    float q = point + delta;
    const float length = mZones.back().mTo;
    // An axis without length has nothing to wrap around.
    if (GetSlider().mValueWrap && length > 0.0f)
    {
        // fmod keeps the sign of its operand, so a negative rest is lifted by one length: with a
        // length of 1, -0.1 becomes 0.9.
        q = std::fmod(q, length);
        if (q < 0.0f)
            q += length;
    }
    const float result = ValueAtAxisPoint(q);
    // Nothing that is not a number moves the value: the position stays where it is.
    if (!std::isfinite(result))
        return {GetSlider().GetPosition(paramId), false};
    // The flag is true only for the step that leaves the press value from a zone with the skip.
    return {result, zone.mSkipAtDragStart && mLeftDragStart};
}

bool WithMagnetism::ExpandTooltip(const std::string& tooltip, float nval, float zval, float mval, std::string& text)
{
    const std::map<std::string, double> variables{
        {"mval", static_cast<double>(mval)}, {"nval", static_cast<double>(nval)}, {"zval", static_cast<double>(zval)}};
    text = tooltip;
    size_t from = 0;
    for (;;)
    {
        const size_t open = text.find('{', from);
        if (open == std::string::npos)
            return true;
        const size_t close = text.find('}', open + 1);
        if (close == std::string::npos)
            return true;
        // A colon separates the decimals only if it lies inside this block; one further on belongs
        // to later text. For {nval:2} the expression is nval and the decimals are 2.
        const size_t colon = text.find(':', open + 1);
        int32_t decimals = -1;
        size_t expressionEnd = close;
        if (colon != std::string::npos && colon < close)
        {
            expressionEnd = colon;
            // A block whose decimals are no number stays as written.
            if (!ParseDecimals(text.substr(colon + 1, close - colon - 1), decimals))
            {
                from = close + 1;
                continue;
            }
        }
        double result = 0.0;
        try
        {
            result = evaluate(text.substr(open + 1, expressionEnd - open - 1), variables);
        }
        catch (const std::exception&)
        {
            // The text may already hold some replaced blocks, so the caller must discard it on
            // false.
            return false;
        }
        const std::string inserted = StringUtils::FloatToString(static_cast<float>(result), decimals);
        text.replace(open, close - open + 1, inserted);
        // Scanning resumes behind the inserted text, so the result of one block is never read as
        // another.
        from = open + inserted.size();
    }
}

float WithMagnetism::DisplayedValue(uint32_t paramId, float position)
{
    ISlider& slider = GetSlider();
    IParameterController* controller = slider.GetParamController(paramId);
    const int32_t count = controller->GetItemCount();
    if (count >= 1)
    {
        // With 4 items, position 0.5 gives index 2. Position 1 would give 4, so the index is
        // capped at 3 before the offset is added.
        const double scaled = std::trunc(static_cast<double>(count) * static_cast<double>(position));
        const double index = std::max(0.0, std::min(scaled, static_cast<double>(count - 1)));
        return static_cast<float>(index) + static_cast<float>(slider.mDiscreteValueOffset);
    }
    // The mapping applies its own inversion and scaling.
    return slider.MappingFor(paramId).ToPlain(std::clamp(controller->GetValue(), 0.0f, 1.0f));
}

void WithMagnetism::GetTooltipLines(std::vector<DeclarativeUI::SParamInfo>& lines)
{
    ISlider& slider = GetSlider();
    const uint32_t current = slider.GetCurrentParamId();
    const float x = slider.GetPosition(current);
    const SZone& zone = mZones[FindZone(mZones, x)];
    // The lines add up: the view's own and the other features' stay (a secondary's among them).
    if (zone.mTooltip.empty())
        return;
    // A held zone has no extent to divide by, so zval is 1. Elsewhere it is the fraction of the
    // stretch, which can pass 1 for a value in a gap: 0.3 in a zone of 0 to 0.2 gives 1.5.
    const float zval = zone.mValFrom == zone.mValTo ? 1.0f : (x - zone.mValFrom) / (zone.mValTo - zone.mValFrom);
    std::string text;
    if (!ExpandTooltip(zone.mTooltip, x, zval, DisplayedValue(current, x), text))
    {
        CLog::Instance()->Log("gui", CLog::kError, slider.getName().toStdString(), "Failed to evaluate expression ",
                              zone.mTooltip);
        return;
    }
    DeclarativeUI::SParamInfo line;
    line.mParamId = static_cast<int32_t>(PaintedParamId());
    line.mName = slider.GetParamDisplayName(current);
    line.mValueText = std::move(text);
    lines.push_back(std::move(line));
}
} // namespace JuceKelvoraLib
