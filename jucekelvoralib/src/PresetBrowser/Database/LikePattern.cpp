#include "jucekelvoralib/src/PresetBrowser/Database/LikePattern.h"

#include <cstdint>

namespace JuceKelvoraLib::LeanRows
{
namespace
{
// One character from `at` on, as sqlite3Utf8Read reads it; 0 at the end.
uint32_t ReadCharacter(std::string_view text, size_t& at)
{
    if (at >= text.size())
        return 0;
    uint32_t c = static_cast<unsigned char>(text[at++]);
    if (c < 0xC0)
        return c;
    // The lead byte's payload: 5 bits for 0xC0..0xDF, 4, 3, 2, 1, then none for 0xFE, 0xFF.
    if (c < 0xE0)
        c -= 0xC0;
    else if (c < 0xF0)
        c -= 0xE0;
    else if (c < 0xF8)
        c -= 0xF0;
    else if (c < 0xFC)
        c -= 0xF8;
    else if (c < 0xFE)
        c -= 0xFC;
    else
        c = 0;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        c = (c << 6) + (0x3F & static_cast<unsigned char>(text[at++]));
    if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE)
        c = 0xFFFD;
    return c;
}

uint32_t AsciiLower(uint32_t c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

enum class EMatch
{
    kMatch,
    kNoMatch,
    // No later start in the text can match either.
    kNoWildcardMatch
};

// SQLite's patternCompare for LIKE, its recursion after each "%" kept.
EMatch Compare(std::string_view pattern, size_t p, std::string_view text, size_t t)
{
    uint32_t c = 0;
    while ((c = ReadCharacter(pattern, p)) != 0)
    {
        if (c == '%')
        {
            while ((c = ReadCharacter(pattern, p)) == '%' || c == '_')
                if (c == '_' && ReadCharacter(text, t) == 0)
                    return EMatch::kNoWildcardMatch;
            if (c == 0)
                return EMatch::kMatch;
            // Each place the character after the wildcard stands at, on.
            while (t < text.size())
            {
                const uint32_t c2 = ReadCharacter(text, t);
                if (c2 == 0)
                    break;
                if (c2 != c && !(c < 0x80 && c2 < 0x80 && AsciiLower(c) == AsciiLower(c2)))
                    continue;
                const EMatch rest = Compare(pattern, p, text, t);
                if (rest != EMatch::kNoMatch)
                    return rest;
            }
            return EMatch::kNoWildcardMatch;
        }
        const uint32_t c2 = ReadCharacter(text, t);
        if (c == c2)
            continue;
        if (c < 0x80 && c2 < 0x80 && AsciiLower(c) == AsciiLower(c2))
            continue;
        if (c == '_' && c2 != 0)
            continue;
        return EMatch::kNoMatch;
    }
    return t >= text.size() ? EMatch::kMatch : EMatch::kNoMatch;
}

std::string_view UpToNul(std::string_view text)
{
    const size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}
} // namespace

bool LikeMatches(std::string_view pattern, std::string_view text)
{
    return Compare(UpToNul(pattern), 0, UpToNul(text), 0) == EMatch::kMatch;
}

bool IsPlainLowerUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80)
        {
            if ((c >= 'A' && c <= 'Z') || c == 0)
                return false;
            ++at;
            continue;
        }
        // The shortest form of a scalar value: two to four bytes, no surrogate, none past
        // U+10FFFF, and not the replacement character, which malformed bytes also read as.
        size_t length = 0;
        uint32_t value = 0;
        if (c >= 0xC2 && c <= 0xDF)
            length = 2, value = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3, value = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4, value = c & 0x07;
        else
            return false;
        if (at + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        // A continuation byte after the character would join it.
        if (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
            return false;
        const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (value < least || value > 0x10FFFF || (value & 0xFFFFF800) == 0xD800 || value == 0xFFFD ||
            (value & 0xFFFFFFFE) == 0xFFFE)
            return false;
        at += length;
    }
    return true;
}
} // namespace JuceKelvoraLib::LeanRows
