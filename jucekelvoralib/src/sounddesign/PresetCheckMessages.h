#pragma once

// The kinds of the sound-design checks' findings with their titles, and the character sets
// of the same shared definition.

#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace JuceKelvoraLib::SoundDesignManager
{
// A finding's kind; the container it is filed into makes it an error or a warning.
enum PresetCheckKind : int32_t
{
    kCommentCapital = 0,
    kCommentEnding = 1,
    kNameOpenParenthesisSpace = 2,
    kNameCloseParenthesisSpace = 3,
    kNameUnderscore = 4,
    kNameWordCapital = 5,
    kPackUnderscore = 6,
    kInvalidFactory = 7,
    kInvalidFavorite = 8,
    kGuideline = 9,
    kPackWordCapital = 10,
    kCommentTooShort = 11,
    kNoComment = 12,
    kPackNameLength = 13,
    kInvalidType = 14,
    kInvalidSubtype = 15,
    kInvalidSoundDesigner = 16,
    kInvalidPack = 17,
    kInvalidStyles = 18,
    kInvalidPackName = 19,
    kPresetNameMismatch = 20,
    kSampleNotFound = 21,
    kInvalidFile = 22,
    kInvalidHostMode = 23,
    kInvalidPresetDataVersionSpaced = 24,
    kInvalidPresetDataVersion = 25,
    kInvalidHeader = 26,
    kInvalidPlaylistMetadata = 27,
    kInvalidInstrumentId = 28,
    kAlgorithmError = 30,
    kInvalidPresetData = 31,
    kCommentSpellCheck = 32,
    kNameSpellCheck = 33,
};

// The preset naming's sets under the checks' names, one object each.
inline constexpr const char* const& kAllowedCharacters = kPresetNameCharacters;
inline constexpr const char* const& kForbiddenCharacters = kPresetTextExtraCharacters;

// The text of a code without an entry (29, and any code outside 0 to 33).
constexpr const char* kUnknownPresetCheckMessage = "Unknown check";

// The message of a check code; kUnknownPresetCheckMessage for a code without an entry.
const std::string& GetPresetCheckMessage(int code);

// Codes whose findings the validator repairs in bulk ("Fix All"); the others are only reported.
bool IsBulkFixablePresetCheck(int code);

// The title of a group of findings: message + " (" + count + ") ".
std::string FormatPresetCheckGroupTitle(int code, size_t presetCount);
} // namespace JuceKelvoraLib::SoundDesignManager
