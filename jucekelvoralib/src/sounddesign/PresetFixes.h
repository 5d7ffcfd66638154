#pragma once

// The automatic repairs of the fixable findings (kinds 0 to 8, and 10): what each does to the
// finding's copy of its preset and the test that decides whether the repaired copy is saved.
// The saving itself is the mode controller's (FixPreset, SaveFixedPreset, FixResults).

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace JuceKelvoraLib::SoundDesignManager
{
// Words whose first letter stays as it is when names and packs are capitalised (exact case).
extern const std::set<std::string> kLowerCaseWords;
// A word that starts with one of these is left as it is.
inline constexpr std::string_view kDigits = "0123456789";

// Every word, split at blanks, gets an upper-case first letter (the second after "("),
// except the lower-case words and words that start with a digit; the words are then joined
// with single blanks. Unchanged when no word was handled.
std::string CapitaliseWords(const std::string& text);
// True when every word that is neither a lower-case word nor starts with a digit starts
// with "A" to "Z", or with "(" and then "A" to "Z" or a digit.
bool PassesWordCheck(const std::string& text);

// Applies the repair of the kind to the record; true when the completion test passes and the
// record is to be saved. A kind without a repair passes unchanged.
bool RepairPreset(PresetData& preset, int32_t kind);
} // namespace JuceKelvoraLib::SoundDesignManager
