/*
 * Text helpers and small MIDI number conversions, written as free functions that share no mutable
 * state. Both Split overloads meet in the pointer version, which wraps its input in views and
 * hands them to one of two splitters with opposite rules on empty pieces. Float formatting rounds
 * first and prints afterwards, so the digits follow the rounding chosen here and not that of the
 * print routine. The MIDI part takes note names from a table built once and turns floats into
 * integers through one shared rounding helper.
 */
#include "basictools/StringUtils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace StringUtils
{
// Edits text in place, so search and replacement must not refer to text itself: they would change
// during the loop.
bool ReplaceAll(std::string& text, const std::string& search, const std::string& replacement)
{
    // An empty search text would be found at every position, so the loop could insert without end.
    if (search.empty())
        return false;
    bool replaced = false;
    size_t position = 0;
    while (position <= text.size())
    {
        position = text.find(search, position);
        if (position == std::string::npos)
            break;
        text.replace(position, search.size(), replacement);
        // Stepping over the inserted text keeps a replacement that contains the search text from
        // being replaced again.
        position += replacement.size();
        replaced = true;
    }
    return replaced;
}

std::string ReplaceAll(std::string text, const std::string& search, const std::string& replacement,
                       bool& replaced)
{
    replaced = ReplaceAll(text, search, replacement);
    return text;
}

std::string StringToLower(const std::string& text, const std::locale& locale)
{
    std::string lower = text;
    const auto& facet = std::use_facet<std::ctype<char>>(locale);
    // The facet lowers the character range in place, one char for one char, so the length cannot
    // change.
    facet.tolower(lower.data(), lower.data() + lower.size());
    return lower;
}

namespace
{
// A trailing delimiter yields a final empty piece: "a," gives "a" and "". An empty text gives one
// empty piece. Only the first leading delimiter is skipped, so ",,a" gives "" and "a".
void SplitWhole(std::string_view text, std::vector<std::string>& out, std::string_view delim,
                size_t maxPieces)
{
    if (delim.empty())
    {
        // Nothing can separate: the text is one piece.
        out.emplace_back(text);
        return;
    }
    size_t position = 0;
    if (text.substr(0, delim.size()) == delim)
        position = delim.size();
    // The cap drops the rest of the text and does not join it to the last piece: "a,b,c" with a
    // cap of 2 gives "a" and "b".
    for (size_t count = 0; count < maxPieces; ++count)
    {
        const size_t found = text.find(delim, position);
        if (found == std::string_view::npos)
        {
            out.emplace_back(text.substr(position));
            return;
        }
        out.emplace_back(text.substr(position, found - position));
        position = found + delim.size();
    }
}

// Both ends of a piece are found by searching, so runs of separators collapse: " a,,b " split on
// space and comma gives "a" and "b". A text of separators alone adds nothing.
void SplitCharacterSet(std::string_view text, std::vector<std::string>& out,
                       std::string_view separators, size_t maxPieces)
{
    size_t count = 0;
    size_t start = text.find_first_not_of(separators);
    while (start != std::string_view::npos && count < maxPieces)
    {
        const size_t end = text.find_first_of(separators, start);
        // With no further separator, npos itself is passed as the count, which substr reads as "to
        // the end".
        out.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        ++count;
        if (end == std::string_view::npos)
            return;
        start = text.find_first_not_of(separators, end);
    }
}
} // namespace

void Split(const char* text, size_t length, std::vector<std::string>& out, const char* delim,
           size_t delimLength, bool wholeDelimiter, size_t maxPieces)
{
    if (maxPieces == 0)
        return;
    // The views only point at the caller's characters. Neither text nor delimiter may be a string
    // stored in out, because growing the vector can move it while the views are still in use.
    const std::string_view textView(text, length);
    const std::string_view delimView(delim, delimLength);
    if (wholeDelimiter)
        SplitWhole(textView, out, delimView, maxPieces);
    else
        SplitCharacterSet(textView, out, delimView, maxPieces);
}

void Split(const std::string& text, std::vector<std::string>& out, const std::string& delim,
           bool wholeDelimiter, size_t maxPieces)
{
    Split(text.data(), text.size(), out, delim.data(), delim.size(), wholeDelimiter, maxPieces);
}

bool Contains(const std::string& first, const std::string& second)
{
    return first.empty() || second.empty() || second.find(first) != std::string::npos ||
           first.find(second) != std::string::npos;
}

std::string FloatToString(float value, int32_t decimals)
{
    // The choice looks at the value before rounding, so 9.999 takes two decimals and prints as
    // "10.00", not "10.0".
    if (decimals == -1)
    {
        const float magnitude = std::fabs(value);
        // Not a number fails every comparison and keeps 2.
        if (magnitude >= 100.0f)
            decimals = 0;
        else if (magnitude >= 10.0f)
            decimals = 1;
        else if (magnitude >= 1.0f)
            decimals = 2;
        else if (magnitude >= 0.0005f)
            decimals = 3;
        else
            decimals = 2;
    }
    const double scale = std::pow(10.0, static_cast<double>(decimals));
    // Scaling, rounding and dividing back: 12.34 at one decimal becomes 123.4, then 123, then
    // 12.3. With decimals of -2, 1234 becomes 12.34, then 12, then 1200.
    const double scaled = static_cast<double>(value) * scale;
    // Past the range of a double the value is already exact at that many decimals.
    double rounded = std::isfinite(scaled) && scale > 0.0 ? std::round(scaled) / scale : static_cast<double>(value);
    // Rounding -0.001 to two decimals leaves a negative zero, which would print as "-0.00" without
    // this reset.
    if (std::fabs(rounded) < std::numeric_limits<double>::epsilon())
        rounded = 0.0;
    // A negative precision in "%.*f" counts as none given: six decimals.
    const int printed = decimals < 0 ? 6 : decimals;
    // A double has no nonzero digit beyond its 1074th decimal: the rest is padding.
    constexpr int kMaxExactDecimals = 1074;
    // For 2000 requested decimals, 1074 are printed and 926 zeros are appended below.
    const int exact = printed < kMaxExactDecimals ? printed : kMaxExactDecimals;
    // 309 integer digits at most, a sign and a point: the usual precisions fit on the stack.
    constexpr int kStackDecimals = 64;
    char stack[kStackDecimals + 320];
    std::vector<char> heap;
    char* first = stack;
    size_t size = sizeof stack;
    if (exact > kStackDecimals)
    {
        heap.resize(static_cast<size_t>(exact) + 320);
        first = heap.data();
        size = heap.size();
    }
    // No terminator is written, so the end of the text comes from result.ptr. The buffer holds the
    // longest finite value, with 320 characters spare beyond the decimals.
    const std::to_chars_result result = std::to_chars(first, first + size, rounded, std::chars_format::fixed, exact);
    std::string text(first, result.ptr);
    // Infinity and not-a-number print as words, which must not get zeros appended.
    if (printed > exact && std::isfinite(rounded))
        text.append(static_cast<size_t>(printed - exact), '0');
    return text;
}
} // namespace StringUtils

namespace MidiTools
{
const std::array<std::string, 128>& NoteNameTable()
{
    // The lambda runs once, on the first call, and the language makes concurrent first calls wait
    // for it. The returned reference stays usable until static objects are destroyed.
    static const std::array<std::string, 128> table = [] {
        static const char* const kPitchClasses[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                      "F#", "G",  "G#", "A",  "A#", "B"};
        std::array<std::string, 128> names;
        for (int note = 0; note < 128; ++note)
            names[note] = std::string(kPitchClasses[note % 12]) + std::to_string(note / 12 - 2);
        return names;
    }();
    return table;
}

std::string NoteName(int note)
{
    if (note < 0 || note > 127)
        return {};
    return NoteNameTable()[note];
}

float ValueToNormalized(int value)
{
    return static_cast<float>(value) * (1.0f / 127.0f);
}

namespace
{
// Rounds half away from zero and keeps the low bits, as the 7- and 14-bit forms need.
uint64_t RoundedLowBits(float normalized, float scale)
{
    const float product = normalized * scale;
    // The cast below truncates, so half is added away from zero first: 0.5 at scale 127 gives
    // 63.5, then 64.0, then 64.
    const double rounded = product >= 0.0f ? product + 0.5 : product - 0.5;
    // The limit lies just under the largest int64_t, since casting a larger value or not-a-number
    // would be undefined. Such input gives 0.
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.0e18)
        return 0;
    return static_cast<uint64_t>(static_cast<int64_t>(rounded));
}
} // namespace

// The input is not clamped; 0 to 1 maps to 0 to 127.
uint8_t NormalizedTo7Bit(float normalized)
{
    return static_cast<uint8_t>(RoundedLowBits(normalized, 127.0f) & 0xFFu);
}

// Same path with the larger scale: 0.5 gives 8191.5 and so 8192.
uint16_t NormalizedTo14Bit(float normalized)
{
    return static_cast<uint16_t>(RoundedLowBits(normalized, 16383.0f) & 0xFFFFu);
}

std::string ToHexString(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%X", static_cast<unsigned int>(value));
    return buffer;
}
} // namespace MidiTools
