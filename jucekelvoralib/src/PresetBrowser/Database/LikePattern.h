#pragma once

// SQLite's LIKE without ESCAPE, done in memory: "%" any run of characters, "_" one character,
// ASCII letters of either case alike and every other character only itself, characters read
// as SQLite reads UTF-8 (a lead byte takes every continuation byte after it; a malformed one
// is U+FFFD), a text ending at its first NUL.

#include <string_view>

namespace JuceKelvoraLib::LeanRows
{
bool LikeMatches(std::string_view pattern, std::string_view text);

// Whether every character of the text is well-formed UTF-8 and no ASCII letter is upper
// case: such a text holds a pattern's literal run (lowered) as the same bytes whenever LIKE
// matches it, so a byte search finds every candidate.
bool IsPlainLowerUtf8(std::string_view text);
} // namespace JuceKelvoraLib::LeanRows
