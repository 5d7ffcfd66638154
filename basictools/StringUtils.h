#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <locale>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace StringUtils
{
// Replaces every occurrence left to right; the search resumes after each inserted
// replacement, so "aaaa" aa->b gives "bb" and "aaa" a->aa gives "aaaaaa".
// Returns whether anything was replaced. An empty search text replaces nothing.
bool ReplaceAll(std::string& text, const std::string& search, const std::string& replacement);

// The same on a copy; `replaced` tells whether anything was replaced.
std::string ReplaceAll(std::string text, const std::string& search, const std::string& replacement,
                       bool& replaced);

// Appends the pieces of text to `out` (never clears it), at most maxPieces of them.
// wholeDelimiter true: the delimiter is one string; empty pieces are kept and one leading
// delimiter is skipped. wholeDelimiter false: every delimiter character separates and
// empty pieces are dropped.
void Split(const char* text, size_t length, std::vector<std::string>& out, const char* delim,
           size_t delimLength, bool wholeDelimiter, size_t maxPieces = std::string::npos);

void Split(const std::string& text, std::vector<std::string>& out, const std::string& delim,
           bool wholeDelimiter, size_t maxPieces = std::string::npos);

// Mutual containment: true when either text is empty or one occurs in the other.
bool Contains(const std::string& first, const std::string& second);

// The value rounded half away from zero to `decimals` places and printed with that many
// ("%.*f" in the C locale, whatever the process locale). -1 picks them from the magnitude:
// 2 below 0.0005, 3 below 1, 2 below 10, 1 below 100, else 0. Another negative count rounds
// to a power of ten above 1 and prints six decimals. A result that rounds to zero has no sign.
std::string FloatToString(float value, int32_t decimals);

// A lower-case copy, each byte lowered by the locale's ctype<char> facet: with the classic
// locale only A to Z change, and bytes of 128 or more (UTF-8 sequences) stay as they are.
std::string StringToLower(const std::string& text, const std::locale& locale = std::locale());
} // namespace StringUtils

namespace stlutils
{
// Joins the strings of [begin, end) with the separator between elements.
template <class Iterator>
std::string join(Iterator begin, Iterator end, const std::string& separator)
{
    if (begin == end)
        return {};
    using Category = typename std::iterator_traits<Iterator>::iterator_category;
    if constexpr (std::is_base_of_v<std::random_access_iterator_tag, Category>)
    {
        if (end < begin)
            throw std::invalid_argument("stlutils::join : end must be reachable from begin");
    }
    size_t length = 0;
    size_t count = 0;
    for (Iterator it = begin; it != end; ++it, ++count)
        length += it->size();
    std::string result;
    result.reserve(length + (count - 1) * separator.size());
    result += *begin;
    for (Iterator it = std::next(begin); it != end; ++it)
    {
        result += separator;
        result += *it;
    }
    return result;
}

template <class Iterator>
std::string join(Iterator begin, Iterator end, const char* separator)
{
    return join(begin, end, std::string(separator));
}
} // namespace stlutils

namespace MidiTools
{
// Entry n: pitch class of n mod 12 and octave n / 12 - 2 ("C-2" .. "G8"; 60 is "C3").
const std::array<std::string, 128>& NoteNameTable();

// The table entry for 0..127, an empty text otherwise.
std::string NoteName(int note);

float ValueToNormalized(int value);
uint8_t NormalizedTo7Bit(float normalized);
uint16_t NormalizedTo14Bit(float normalized);

// Upper-case hexadecimal without prefix; negative values as 32-bit two's complement.
std::string ToHexString(int value);
} // namespace MidiTools
