#pragma once

// How the keyboards read their plain integers: a whole decimal number, or a build error that
// names the attribute (never a bare std::invalid_argument), and the counts that size their
// key tables, bounded by the 128 MIDI notes.

#include "basictools/XmlTools.h"

#include <optional>
#include <string>

namespace JuceKelvoraLib::KeyboardAttributes
{
// The whole text as a base-10 int (an optional sign, digits, nothing else).
std::optional<int> ParseWholeDecimal(const std::string& text);

// "<kind> <name>: attribute <attribute> not well formed: <text> (a whole decimal number)".
[[noreturn]] void ThrowNotWellFormed(const std::string& kind, const std::string& name, const std::string& attribute,
                                     const std::string& text);

// The attribute on the element itself; a missing one fails with the missing-attribute text
// unless a default is given.
int ReadPlainInt(const XmlTools::Node* node, const std::string& attribute, const std::string& kind,
                 const std::string& name, std::optional<int> defaultValue = std::nullopt);

// Refuses a count above the MIDI notes with the too-big text.
void CheckKeyCount(const std::string& attribute, int count);
} // namespace JuceKelvoraLib::KeyboardAttributes
