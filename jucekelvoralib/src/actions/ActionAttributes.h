#pragma once

// The element's own attributes as the timed and attention actions read them: required ones,
// and plain decimal numbers (no expressions) read without the locale and without overflow.

#include "basictools/XmlTools.h"

#include <string>

namespace JuceKelvoraLib::ActionAttributes
{
// The element's own attribute; missing, the required-attribute error naming it.
const XmlTools::Attribute* Required(const XmlTools::Node* element, const char* attribute);
std::string RequiredText(const XmlTools::Node* element, const char* attribute);

// The longest duration a timed action accepts, in milliseconds.
constexpr int kMaxTimeMs = 600000;

// The whole text must be a decimal integer. Above the maximum: "attribute <name> too big:
// <text> (max <maximum>)"; any other unreadable text: "Invalid integer for attribute <name>:
// <text>". The attribute must be present; the caller checks lower bounds with its own words.
int ReadInt(const XmlTools::Attribute* attribute, const std::string& name, int maximum);

// The whole text must be a finite decimal number, else "Invalid number for attribute <name>:
// <text>".
float ReadFloat(const XmlTools::Attribute* attribute, const std::string& name);
} // namespace JuceKelvoraLib::ActionAttributes
