/*
 * Gives each kind of finding its text and tells which kinds are repaired in bulk. The table is
 * built once and only read after that. A lookup falls back to a fixed text, and the group title
 * goes through the same lookup, so a code without an entry still gets a title. The bulk test looks
 * at the number alone, not at the table.
 */
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"

#include <map>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// Bulk repair covers the unbroken range from 0 up to this code, so a kind's number decides whether
// it belongs: 8 does, 9 does not.
constexpr int kLastBulkFixableCode = 8;

// Built on first use, so any static initialiser may look a message up.
const std::map<int, std::string>& Messages()
{
    static const std::map<int, std::string> messages = {
        {0, "Comment shoud start with a capital letter "},
        {1, "Comment shoud finish with '.'"},
        {2, "[Preset] invalid [( ] instead of [(]"},
        {3, "[Preset] invalid [ )] instead of [)]"},
        {4, "[Preset] name should not contain _"},
        {5, "[Preset] All word should start with a capital letter"},
        {6, "Pack name should not contain _"},
        {7, "Invalid Factory for file"},
        {8, "Invalid Favorite for file"},
        {9, "Guideline"},
        {10, "All pack word should start with a capital letter"},
        {11, "Comment must have at least 20 characters"},
        {12, "No comments"},
        {13, "Pack name length should be"},
        {14, "Invalid Type"},
        {15, "Invalid Subtype"},
        {16, "Invalid Sound Designer"},
        {17, "Invalid Pack"},
        {18, "Invalid Styles"},
        {19, "Invalid PackName for file"},
        {20, "Invalid PresetName for file (does not match the filesystem)"},
        {21, "The sample used by the preset cannot be found on the filesystem"},
        {22, "Invalid file"},
        {23, "Invalid Mode for Quodeck preset file"},
        {24, "Invalid PresetData Version for file"},
        {25, "Invalid PresetDataVersion for file"},
        {26, "Invalid Header Boost for file"},
        {27, "Invalid Metadata PlaylistPreset for file"},
        {28, "Invalid Instrument ID"},
        {30, "Error in algorithm"},
        {31, "Invalid Preset Data for file"},
        {32, "Preset's comment may contain spell errors"},
        {33, "Preset's name may contain spell errors"},
    };
    return messages;
}
} // namespace

const std::string& GetPresetCheckMessage(int code)
{
    // A rule reports code 29, which has no text: the validator's GUI must not fail on it.
    static const std::string unknown = kUnknownPresetCheckMessage;
    const auto& messages = Messages();
    // find reports a missing code without an exception, which at() would throw for 29.
    const auto found = messages.find(code);
    return found != messages.end() ? found->second : unknown;
}

bool IsBulkFixablePresetCheck(int code)
{
    return code >= 0 && code <= kLastBulkFixableCode;
}

std::string FormatPresetCheckGroupTitle(int code, size_t presetCount)
{
    // Code 4 with 3 presets gives "[Preset] name should not contain _ (3) ". The text of code 0
    // ends in a space itself, so its title has two before the bracket.
    return GetPresetCheckMessage(code) + " (" + std::to_string(presetCount) + ") ";
}
} // namespace JuceKelvoraLib::SoundDesignManager
