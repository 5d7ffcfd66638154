#pragma once

// The number at the start of a layout's text, as atoi and atof read it but in the C locale: a
// host's decimal comma must not turn "0.5" into 0.

#include <charconv>
#include <string>

namespace JuceKelvoraLib
{
// Skips leading blanks and one '+'; value is left as it was when no number starts there.
template <class T>
std::from_chars_result ReadLeadingNumber(const std::string& text, T& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r'))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    return std::from_chars(begin, end, value);
}

// 0 when none.
template <class T>
T LeadingNumber(const std::string& text)
{
    T value{};
    return ReadLeadingNumber(text, value).ec == std::errc() ? value : T{};
}
} // namespace JuceKelvoraLib
