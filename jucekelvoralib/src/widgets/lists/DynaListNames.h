#pragma once

// The attribute and slot names the dynamic list compares against, one definition each.

#include <string_view>

namespace JuceKelvoraLib::DynaListNames
{
// Slots.
inline constexpr std::string_view kResize = "Resize";
inline constexpr std::string_view kEmplaceBack = "EmplaceBack";
inline constexpr std::string_view kDeleteBack = "DeleteBack";
// Attributes.
inline constexpr std::string_view kTemplateComp = "template-comp";
inline constexpr std::string_view kPadding = "padding";
inline constexpr std::string_view kInitialNbElem = "initial-nb-elem";
inline constexpr std::string_view kDisplay = "display";
// The connections repeated for every copy: "connect" children of the "signals" child.
inline constexpr std::string_view kConnect = "connect";
inline constexpr std::string_view kSrc = "src";
inline constexpr std::string_view kSignal = "signal";
inline constexpr std::string_view kDest = "dest";
inline constexpr std::string_view kSlot = "slot";
} // namespace JuceKelvoraLib::DynaListNames
