#pragma once

// The names and small tables several widgets of the batch share, defined once: constant-
// initialised, so they are ready before any dynamic initialisation, need no destruction at
// unload and can be read from any thread.

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace JuceKelvoraLib::WidgetBatchNames
{
// The dynamic list's "display" values, indexed by display code (exact, case-sensitive).
inline constexpr std::array<std::string_view, 2> kDisplayModes = {"vertical", "grid"};
inline constexpr int kDisplayVertical = 0;
inline constexpr int kDisplayGrid = 1;

// The meters' "vu-mapping" values, indexed by mapping code (exact, case-sensitive).
inline constexpr std::array<std::string_view, 2> kMeterMappings = {"ppm", "param"};
inline constexpr int kMeterMappingPpm = 0;
inline constexpr int kMeterMappingParam = 1;

// Nothing for a name outside the table.
constexpr std::optional<int> MeterMappingOf(std::string_view name)
{
    for (size_t code = 0; code < kMeterMappings.size(); ++code)
        if (kMeterMappings[code] == name)
            return static_cast<int>(code);
    return std::nullopt;
}

// The attributes the meters read (the names the layouts use, spellings included).
namespace MeterNames
{
inline constexpr char kHorizontal[] = "horizontal";
inline constexpr char kReleaseTime[] = "release-time";
inline constexpr char kPeakHoldTime[] = "peak-hold-time";
inline constexpr char kPeakCursorSize[] = "peak-cursor-size";
inline constexpr char kInvert[] = "invert";
inline constexpr char kVuMapping[] = "vu-mapping";
inline constexpr char kBacklight[] = "backlight";
inline constexpr char kGlow[] = "glow";
inline constexpr char kSeparationThickness[] = "separation-thickness";
inline constexpr char kOptionalColor[] = "optionnalcolor";
inline constexpr char kColor[] = "color";
inline constexpr char kThreshold[] = "threshold";
inline constexpr char kOptionalClippingColor[] = "optionnalclippingcolor";
inline constexpr char kForegroundImage[] = "fg-image";
inline constexpr char kImageCount[] = "image-nb";
inline constexpr char kPeakImage[] = "peak-image";
inline constexpr char kPeakImageOverlap[] = "peak-image-overlap";
inline constexpr char kResetTime[] = "reset-time";
inline constexpr char kGlowMarginVertical[] = "glow-margin-vertical";
inline constexpr char kGlowMarginHorizontal[] = "glow-margin-horizontal";
} // namespace MeterNames

// The feedback tracer's attributes.
namespace TracerNames
{
inline constexpr char kSecondsShown[] = "nb-seconds-shown";
inline constexpr char kAudioStreams[] = "nb-audio-streams";
inline constexpr char kValueStreams[] = "nb-val-streams";
inline constexpr char kBipolar[] = "bipolar";
} // namespace TracerNames

// The band viewer's attributes.
namespace BandViewerNames
{
inline constexpr char kCurveColor[] = "curve-color";
inline constexpr char kBandCount[] = "nb-bands";
} // namespace BandViewerNames

// The spectrum's slot and attributes.
namespace SpectrumNames
{
inline constexpr char kSetSpectrumColor[] = "SetSpectrumColor";
inline constexpr char kSpectrumColor[] = "spectrum-color";
inline constexpr char kGridColor[] = "grid-color";
inline constexpr char kGridHighlightColor[] = "grid-highlight-color";
inline constexpr char kWindowSizeSamples[] = "window-size-samples";
inline constexpr char kHopSizeMs[] = "hop-size-ms";
inline constexpr char kMinDb[] = "min-db";
inline constexpr char kMaxDb[] = "max-db";
inline constexpr char kDbAutoScale[] = "db-auto-scale";
inline constexpr char kFrequencyAxis[] = "frequency-axis";
} // namespace SpectrumNames

// The tutorial focus and zone widgets: the slot a viewport's scrolling calls, and their
// attributes.
namespace TutorialFocusNames
{
inline constexpr char kViewportScrolled[] = "ViewportScrolled";
inline constexpr char kViewport[] = "viewport";
inline constexpr char kFocusColor[] = "focus-color";
inline constexpr char kUnknownHost[] = "Unknown Host";
} // namespace TutorialFocusNames

// The clip meter's parameter titles.
inline constexpr std::string_view kMeterResetMode = "Reset Mode";
inline constexpr std::string_view kMeterPeak = "Peak";

// The spectrum's "frequency-axis" values.
inline constexpr std::string_view kFrequencyAxisLog = "log";
inline constexpr std::string_view kFrequencyAxisLin = "lin";

// The band viewer's parameter titles: this, then the band's number.
inline constexpr std::string_view kBandTitle = "Band";

// The child element with signal connections; the builder's definition, read by the list.
using DeclarativeUI::LayoutXml::kSignalsChild;

// The tutorial category that lists the routing help of the current host.
inline constexpr std::string_view kRoutingHelp = "Routing Help";

// The tutorial text kinds, indexed by kind; the lookups below are built from this one array.
inline constexpr std::array<std::string_view, 9> kTutorialKinds = {
    "title", "header", "body", "header2", "body2", "header3", "body3", "tips", "image"};

// Nothing for a name outside the table (exact, case-sensitive).
constexpr std::optional<uint32_t> TutorialKindOf(std::string_view name)
{
    for (size_t kind = 0; kind < kTutorialKinds.size(); ++kind)
        if (kTutorialKinds[kind] == name)
            return static_cast<uint32_t>(kind);
    return std::nullopt;
}

constexpr std::optional<std::string_view> TutorialKindName(uint32_t kind)
{
    if (kind >= kTutorialKinds.size())
        return std::nullopt;
    return kTutorialKinds[kind];
}

// Every kind of the table maps to itself.
constexpr std::optional<uint32_t> TutorialKindToKind(uint32_t kind)
{
    if (kind >= kTutorialKinds.size())
        return std::nullopt;
    return kind;
}
} // namespace JuceKelvoraLib::WidgetBatchNames
