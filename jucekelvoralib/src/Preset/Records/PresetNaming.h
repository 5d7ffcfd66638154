#pragma once

#include <cstddef>
#include <string>

namespace JuceKelvoraLib
{
// Characters that name and search fields accept.
inline constexpr const char* kPresetNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
// Free-text fields (the preset comment) accept kPresetNameCharacters and these.
inline constexpr const char* kPresetTextExtraCharacters = ",;:!?=<>#/\\\"";
static_assert(std::char_traits<char>::length(kPresetNameCharacters) == 74);
static_assert(std::char_traits<char>::length(kPresetTextExtraCharacters) == 12);
// The 74 characters the name text boxes accept, and the 12 refused in names: these sets under
// the names the browser and the name checks use, one object each.
inline constexpr const char* const& kAllowedNameCharacters = kPresetNameCharacters;
inline constexpr const char* const& kForbiddenNameCharacters = kPresetTextExtraCharacters;
// Longest name the project save popup takes.
inline constexpr size_t kProjectNameMaxLength = 40;

// Appended to a shown preset name while the edited preset differs from its file.
inline constexpr const char* kModifiedMarker = "*";

// The two banks, chosen by the factory flag; also the bank's folder in the preset tree.
inline constexpr const char* kFactoryBankWord = "Factory";
inline constexpr const char* kUserBankWord = "User";
// Folder holding the ".info" side files of edited factory presets.
inline constexpr const char* kFactoryEditFolder = "FactoryEdit";

// Titles of the preset menu's submenus.
inline constexpr const char* kAllPacksTitle = "All Packs";
inline constexpr const char* kAllTypesTitle = "All Types";
inline constexpr const char* kFilterTitle = "Filter";
} // namespace JuceKelvoraLib
