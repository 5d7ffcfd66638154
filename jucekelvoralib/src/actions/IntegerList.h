#pragma once

// Comma-separated decimal integers of a layout attribute: "8,abc, 4" reads 8, 0, 4 (an entry
// that does not begin with a number, an empty one included, reads 0).

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace JuceKelvoraLib::IntegerList
{
// The integer at the start of the text after blanks (a sign allowed); false when there is
// none or it does not fit.
inline bool ReadLeadingInteger(std::string_view text, int32_t& value)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return false;
    if (text[start] == '+')
        ++start;
    const char* begin = text.data() + start;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    return error == std::errc() && end != begin;
}

inline std::vector<int32_t> Read(std::string_view text)
{
    std::vector<int32_t> values;
    size_t start = 0;
    while (true)
    {
        const size_t comma = text.find(',', start);
        int32_t value = 0;
        if (!ReadLeadingInteger(text.substr(start, comma == std::string_view::npos ? comma : comma - start), value))
            value = 0;
        values.push_back(value);
        if (comma == std::string_view::npos)
            return values;
        start = comma + 1;
    }
}
} // namespace JuceKelvoraLib::IntegerList
