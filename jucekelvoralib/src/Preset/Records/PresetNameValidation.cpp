/*
 * Checks names in two stages: IsValidPresetFileName applies the basic rules, and
 * IsSafeNameComponent builds on it with the length and character limits for a single path
 * component.
 */
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"

#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"

#include <array>
#include <locale>
#include <string_view>

namespace JuceKelvoraLib
{
namespace
{
constexpr size_t kMaxNameBytes = 255;
} // namespace

bool IsValidPresetFileName(const std::string& name)
{
    if (name.empty())
        return false;
    static const std::array<const char*, 22> kReserved = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    std::string upper = name;
    const auto& facet = std::use_facet<std::ctype<char>>(std::locale());
    facet.toupper(upper.data(), upper.data() + upper.size());
    for (const char* reserved : kReserved)
        if (upper == reserved)
            return false;
    // front and back need a non-empty string, which the first test of this function ensures.
    const char first = name.front();
    const char last = name.back();
    return first != ' ' && first != '.' && last != ' ' && last != '.';
}

bool IsSafeNameComponent(const std::string& name)
{
    if (!IsValidPresetFileName(name) || name.size() > kMaxNameBytes || name == "." || name == "..")
        return false;
    for (char c : name)
    {
        // Where char is signed, bytes from 0x80 up are negative and would compare below 0x20; the
        // cast lets bytes such as 0xC3 from UTF-8 text pass this test.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '/' || c == '\\' || std::string_view(kForbiddenNameCharacters).find(c) != std::string_view::npos)
            return false;
    }
    return true;
}
} // namespace JuceKelvoraLib
