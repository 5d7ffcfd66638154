/*
 * Holds the strings by which layouts and sample widgets refer to each other's signals, slots,
 * attributes and parameters, as compile-time views on literals that stay valid for the whole run.
 * In the waveform viewer the signal and slot names go into RegisterSignal and RegisterSlot, and
 * the colour names into the lookup on the layout node, each first turned into a std::string.
 * Changing a value here therefore changes what a layout has to spell, not just a C++ name.
 */
#pragma once

// The attribute, signal and slot names the sample widgets compare against, one definition each.

#include <string_view>

namespace JuceKelvoraLib::SampleWidgetNames
{
// Signals.
inline constexpr std::string_view kZoomChanged = "ZoomChanged";
// Carries seconds in the waveform viewer, where kSampleLength carries frames.
inline constexpr std::string_view kLengthChanged = "LengthChanged";
inline constexpr std::string_view kSampleLength = "SampleLength";
// The waveform viewer sends it on a mouse press while its path is empty, even if the load timer
// has not yet cleared the old waveform.
inline constexpr std::string_view kClickOnEmptyWaveform = "ClickOnEmptyWaveform";
// Carries 1 for an empty path and 0 otherwise, sent before any load is attempted.
inline constexpr std::string_view kEmptySample = "EmptySample";
// Slots.
inline constexpr std::string_view kNewZoom = "NewZoom";
inline constexpr std::string_view kListenSlot = "ListenSlot";
// Attributes.
inline constexpr std::string_view kCurveColor = "curve-color";
// The waveform viewer falls back to transparent black when it finds no colour.
inline constexpr std::string_view kGlowColor = "glow-color";
// Distinct from the kListenSlot slot: this one is layout text, in which SampleViewer takes "all",
// -1 or a whole number from 0 up.
inline constexpr std::string_view kListenSlotAttribute = "listen-slot";
inline constexpr std::string_view kMemoryIndex = "memory-index";
inline constexpr std::string_view kMaxDuration = "max-duration";
// The sample marker's slots and signal.
inline constexpr std::string_view kMarkerChanged = "MarkerChanged";
inline constexpr std::string_view kTrimStartHover = "TrimStartHover";
inline constexpr std::string_view kTrimEndHover = "TrimEndHover";
inline constexpr std::string_view kLoopStartHover = "LoopStartHover";
inline constexpr std::string_view kLoopEndHover = "LoopEndHover";
inline constexpr std::string_view kNoHover = "NoHover";
inline constexpr std::string_view kLockUpdate = "LockUpdate";
inline constexpr std::string_view kSendOptimalZoom = "SendOptimalZoom";
inline constexpr std::string_view kOptimalZoom = "OptimalZoom";
// The sample marker's attributes.
inline constexpr std::string_view kSampleMarkerColor = "sample-marker-color";
inline constexpr std::string_view kLoopMarkerColor = "loop-marker-color";
inline constexpr std::string_view kMarkerHeightRatio = "marker-height-ratio";
inline constexpr std::string_view kMinLoopW = "min-loop-w";
inline constexpr std::string_view kFillOutsideMarkers = "fill-outside-markers";
inline constexpr std::string_view kHideLoopMarkersWhenUnactive = "hide-loop-markers-when-unactive";
inline constexpr std::string_view kMarkerHoverColor = "marker-hover-color";
inline constexpr std::string_view kPreserveLoopSize = "preserve-loop-size";
inline constexpr std::string_view kWithBottomLine = "with-bottom-line";
inline constexpr std::string_view kLoopFillColor = "loop-fill-color";
inline constexpr std::string_view kLoopMarkersShape = "loop-markers-shape";
// "loop-markers-shape": the loop handles as isosceles triangles.
inline constexpr std::string_view kFullShape = "full";
// The sample marker's parameter names, by role.
inline constexpr std::string_view kSampleStartParam = "Sample Start";
// Spaces and capitals are part of these names, and a string_view comparison is exact.
inline constexpr std::string_view kSampleEndParam = "Sample End";
inline constexpr std::string_view kLoopStartParam = "Loop Start";
inline constexpr std::string_view kLoopEndParam = "Loop End";
inline constexpr std::string_view kLoopActiveParam = "Loop Active";
inline constexpr std::string_view kTunePositionParam = "Tune Position";
inline constexpr std::string_view kFeedbackParam = "Feedback";
// "listen-slot": every slot.
inline constexpr std::string_view kAllSlots = "all";
} // namespace JuceKelvoraLib::SampleWidgetNames
