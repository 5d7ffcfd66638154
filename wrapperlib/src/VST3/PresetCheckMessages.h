#pragma once

// Titles of the sound-design preset validator's findings, keyed by check code.

#include <cstddef>
#include <string>

namespace WrapperLib
{
// The text of a code without an entry (29, and any code outside 0 to 33).
constexpr const char* kUnknownPresetCheckMessage = "Unknown check";

// The message of a check code; kUnknownPresetCheckMessage for a code without an entry.
const std::string& GetPresetCheckMessage(int code);

// Codes whose findings the validator repairs in bulk ("Fix All"); the others are only reported.
bool IsBulkFixablePresetCheck(int code);

// The title of a group of findings: message + " (" + count + ") ".
std::string FormatPresetCheckGroupTitle(int code, size_t presetCount);
} // namespace WrapperLib
