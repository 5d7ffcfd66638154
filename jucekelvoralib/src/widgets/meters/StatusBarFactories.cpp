// The layout elements "statusbar", "progressbar" and "circularstatusbar": a plain bar without
// parameters, else the bar bound to them.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/meters/StatusBarControlled.h"

#include "basictools/Exception.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <memory>
#include <system_error>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kStatusBarUnit = "jucekelvoralib/src/widgets/StatusBar";
// The largest int, which a double holds exactly, so the limit can be tested before the cast to
// int.
constexpr double kMaxTimeToHideMs = 2147483647.0;

// The number as written in decimals, without an exponent or trailing zeros.
std::string DecimalText(double value)
{
    // Fixed notation of the largest double takes 309 digits, so the buffer has room for values far
    // above the limit being reported.
    char text[512];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::to_string(value);
}

// "time-to-hide" of the element itself, not of its style; a negative time hides at the next tick.
int TimeToHideMs(const XmlTools::Node* node, const SShared& shared)
{
    // The null style keeps a predefined style from supplying the time.
    const auto [present, milliseconds] = Utils::EvaluateNumericAttribute("time-to-hide", node, nullptr, shared.mConstants);
    if (!present)
        return StatusBarControlled<StatusBar>::kDefaultTimeToHideMs;
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected here
    // too instead of reaching the cast.
    if (!(milliseconds <= kMaxTimeToHideMs))
        throw CException("attribute time-to-hide too big: " + DecimalText(milliseconds) + " (max 2147483647)",
                         kStatusBarUnit, __LINE__);
    // Fractions are cut off: 1500.9 gives 1500 and 0.5 gives 0, which StartHideTimer raises to one
    // millisecond.
    return milliseconds <= 0.0 ? 0 : static_cast<int>(milliseconds);
}

// "radius" or "thickness": required, finite and not negative (an expression may give any double).
float RingLength(const char* attribute, const XmlTools::Node* node, const XmlTools::Node* style,
                 const SShared& shared, const std::string& name)
{
    const auto [present, value] = Utils::EvaluateNumericAttribute(attribute, node, style, shared.mConstants);
    // NaN would pass the sign test, hence the separate check for finite values. An absent
    // attribute skips this test and is left to the required read below.
    if (present && (!std::isfinite(value) || value < 0.0))
        throw CException(name + ": invalid " + attribute, kStatusBarUnit, __LINE__);
    return Utils::GetRequiredAttributeWithMax<float>(attribute, node, style, shared.mConstants, name, FLT_MAX);
}

// The ids a bar binds: none for a plain bar; the progress, and the status only when exactly
// two parameters are named.
std::vector<uint32_t> BoundIds(const XmlTools::Node* node, const SParameterAttribute& params)
{
    // An empty list with a "param" attribute on the element still means one bound parameter, so
    // its single id is taken over. Without that attribute the list stays empty and CreateBar
    // builds a plain bar.
    std::vector<uint32_t> ids = params.mParamIds;
    if (ids.empty() && node->first_attribute("param") != nullptr)
        ids.push_back(params.mParamId);
    // With three or more ids only the progress survives: 7, 8, 9 becomes 7, and no status is
    // bound.
    if (ids.size() > 2)
        ids.resize(1);
    return ids;
}

// Builds either the plain Bar or its parameter-bound subclass and runs the same configure on both.
// The unique_ptr owns the bar until the end, so an exception on the way destroys it; on success
// the caller receives the raw pointer and with it the ownership.
template <class Bar, class Configure>
SmartComponent* CreateBar(const XmlTools::Node* node, const std::string& name, SShared& shared,
                          const Configure& configure)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const std::vector<uint32_t> ids = BoundIds(node, params);
    // A plain bar returns before "time-to-hide" is evaluated, so a bad value there raises no error
    // without parameters.
    if (ids.empty())
    {
        auto bar = std::make_unique<Bar>(name);
        configure(*bar);
        return bar.release();
    }
    const int timeToHide = TimeToHideMs(node, shared);
    auto bar = std::make_unique<StatusBarControlled<Bar>>(name, shared.mBuilder, ids, timeToHide);
    // The bound bar reads its progress with GetValue and its status with GetData, so the kinds of
    // both parameters are checked before the view is initialised. A mismatch fails the creation.
    if (bar->GetParamController(ids[0])->IsDataParameter())
        throw CException("StatusBar first param should be a float (Progress)", kStatusBarUnit, __LINE__);
    if (ids.size() == 2 && !bar->GetParamController(ids[1])->IsDataParameter())
        throw CException("StatusBar second param should be a data param (Status)", kStatusBarUnit, __LINE__);
    configure(*bar);
    ParametersAttributes::InitViewControlled(node, name, shared, params, *bar, false);
    ParametersAttributes::ApplyTooltipOptions(params, bar.get(), *bar, shared);
    return bar.release();
}
} // namespace

SmartComponent* StatusBar::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    // This bar has no attributes of its own to apply, so the configure step is empty.
    return CreateBar<StatusBar>(node, name, shared, [](StatusBar&) {});
}

SmartComponent* ProgressBar::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    // Both on the element only.
    const bool fullHide = Utils::GetBoolAttribute("full-hide", node, nullptr, false, shared.mConstants);
    const bool concatenate =
        Utils::GetBoolAttribute("concatenate-percent-and-status", node, nullptr, false, shared.mConstants);
    // Capturing by reference works because CreateBar calls the lambda before it returns and does
    // not keep it.
    return CreateBar<ProgressBar>(node, name, shared, [&](ProgressBar& bar) {
        bar.SetFullHide(fullHide);
        bar.SetConcatenatePercentAndStatus(concatenate);
    });
}

SmartComponent* CircularStatusBar::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    // The style is looked up for the two ring lengths only; "time-to-hide" is still read from the
    // element alone.
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    // Both lengths are read before CreateBar runs, so an invalid one throws before a bar exists.
    const float radius = RingLength("radius", node, style, shared, name);
    const float thickness = RingLength("thickness", node, style, shared, name);
    return CreateBar<CircularStatusBar>(node, name, shared, [&](CircularStatusBar& bar) {
        bar.SetRadius(radius);
        bar.SetThickness(thickness);
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Adapts the builder's argument bundle to the static Create; mShared is dereferenced, so it must
// not be null. The two functions below do the same for the other bars.
SmartComponent* CreateStatusBar(const SWidgetArgs& args)
{
    return StatusBar::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateProgressBar(const SWidgetArgs& args)
{
    return ProgressBar::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateCircularStatusBar(const SWidgetArgs& args)
{
    return CircularStatusBar::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
