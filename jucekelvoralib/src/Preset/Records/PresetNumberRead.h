#pragma once

#include <istream>

namespace JuceKelvoraLib
{
// `stream >> value` for a stream whose number facets are the classic locale's, without the
// facet's per-character virtual calls and its copy of the text: the same blanks skipped (by
// the stream's sentry), the same characters taken from the stream, the same value (or the
// same 0 or largest value on failure), the same failbit and eofbit. Returns !stream.fail().
bool ReadClassicNumber(std::istream& stream, float& value);
bool ReadClassicNumber(std::istream& stream, double& value);
// Lengths and counts, in decimal only (the caller checks the stream's base): a sign is taken,
// a minus wraps the value round as the stream's does, and an overflow gives the largest value.
bool ReadClassicNumber(std::istream& stream, unsigned long& value);
bool ReadClassicNumber(std::istream& stream, unsigned long long& value);
} // namespace JuceKelvoraLib
