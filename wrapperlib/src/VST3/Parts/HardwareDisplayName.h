#pragma once

// The two-line text of the hardware keyboard's display for a preset entry.

#include <cstddef>
#include <string>

namespace WrapperLib
{
class IHardwareDisplay;

// The preset browser's entry to be shown.
struct PresetDisplayEntry
{
    std::string name;     // the preset's or list entry's name
    std::string group;    // the filter or category it is shown under
    bool current = false; // the preset currently loaded
};

// Exactly width characters: cut to width, then padded with blanks on both sides (the odd
// blank goes at the end).
std::string CentreInField(const std::string& text, size_t width);

// "<" + group centred in 14 + ">", "\n", then ("*" when current) + name centred in 16.
std::string FormatPresetNameForDisplay(const PresetDisplayEntry& entry);

// Hands the text unchanged to the display, which cuts it; nothing without a display.
void ShowHardwareDisplayText(IHardwareDisplay* display, const std::string& text);
} // namespace WrapperLib
