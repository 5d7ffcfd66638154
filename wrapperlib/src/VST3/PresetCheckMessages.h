#pragma once

// Titles of the sound-design preset validator's findings, keyed by check code.

#include <cstddef>
#include <string>

namespace WrapperLib
{
// The message of a check code; std::out_of_range for a code without an entry (29, above 33).
const std::string& GetPresetCheckMessage(int code);

// Codes whose findings the validator repairs in bulk ("Fix All"); the others are only reported.
bool IsBulkFixablePresetCheck(int code);

// The title of a group of findings: message + " (" + count + ") ".
std::string FormatPresetCheckGroupTitle(int code, size_t presetCount);
} // namespace WrapperLib
