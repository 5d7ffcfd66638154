#pragma once

// The attribute, signal and slot names the sample widgets compare against, one definition each.

#include <string_view>

namespace JuceKelvoraLib::SampleWidgetNames
{
// Signals.
inline constexpr std::string_view kZoomChanged = "ZoomChanged";
inline constexpr std::string_view kLengthChanged = "LengthChanged";
inline constexpr std::string_view kSampleLength = "SampleLength";
inline constexpr std::string_view kClickOnEmptyWaveform = "ClickOnEmptyWaveform";
inline constexpr std::string_view kEmptySample = "EmptySample";
// Slots.
inline constexpr std::string_view kNewZoom = "NewZoom";
inline constexpr std::string_view kListenSlot = "ListenSlot";
// Attributes.
inline constexpr std::string_view kCurveColor = "curve-color";
inline constexpr std::string_view kGlowColor = "glow-color";
inline constexpr std::string_view kListenSlotAttribute = "listen-slot";
inline constexpr std::string_view kMemoryIndex = "memory-index";
inline constexpr std::string_view kMaxDuration = "max-duration";
// "listen-slot": every slot.
inline constexpr std::string_view kAllSlots = "all";
} // namespace JuceKelvoraLib::SampleWidgetNames
