/*
 * Builds the display text from fixed-width fields, so the brackets and the line break stay in the
 * same place whatever the length of the texts.
 */
#include "wrapperlib/src/VST3/Parts/HardwareDisplayName.h"

#include "wrapperlib/src/Midi/IHardwareDisplay.h"

namespace WrapperLib
{
namespace
{
constexpr size_t kGroupWidth = 14;
constexpr size_t kNameWidth = 16;
const char* const kCurrentMarker = "*";
} // namespace

std::string CentreInField(const std::string& text, size_t width)
{
    const std::string shown = text.substr(0, width);
    // Cannot wrap below zero, since the cut text is never longer than width.
    const size_t room = width - shown.size();
    const std::string side(room / 2, ' ');
    // "Piano" in 14 leaves 9 blanks: 4 before and 5 after.
    return side + shown + side + (room % 2 != 0 ? " " : "");
}

std::string FormatPresetNameForDisplay(const PresetDisplayEntry& entry)
{
    // The marker counts towards the 16, so a current name of 16 characters loses its last one.
    const std::string name = entry.current ? kCurrentMarker + entry.name : entry.name;
    return "<" + CentreInField(entry.group, kGroupWidth) + ">\n" + CentreInField(name, kNameWidth);
}

void ShowHardwareDisplayText(IHardwareDisplay* display, const std::string& text)
{
    if (display != nullptr)
        display->SetDisplayText(text);
}
} // namespace WrapperLib
