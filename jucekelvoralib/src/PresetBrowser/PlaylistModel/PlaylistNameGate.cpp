/*
 * Decides whether a playlist name may be used by combining the preset file name rules with a check
 * for reserved names. Both sides of that check are lowercased first, so letter case cannot get a
 * reserved name through.
 */
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistNameGate.h"

#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"

#include <algorithm>
#include <cctype>

namespace JuceKelvoraLib
{
namespace
{
std::string LowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsReservedPlaylistName(const std::string& name)
{
    const std::string lower = LowerAscii(name);
    // The last test matches a prefix, so longer names starting with kConcertFileName are refused
    // too.
    return lower == "tmp" || lower == "__tmp__" || lower.rfind(LowerAscii(kConcertFileName), 0) == 0;
}
} // namespace

bool IsAcceptedPlaylistName(const std::string& name)
{
    return IsValidPresetFileName(name) && IsSafePresetPathComponent(name) && !IsReservedPlaylistName(name);
}
} // namespace JuceKelvoraLib
