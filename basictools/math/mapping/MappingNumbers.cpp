#include "basictools/math/mapping/MappingNumbers.h"

#include <cctype>
#include <charconv>
#include <system_error>

namespace Kelvora::MappingTools
{
namespace
{
// The start of the number's own characters, past white space and a '+' before a digit.
const char* NumberStart(const std::string& text, size_t position)
{
    const char* begin = text.data() + position;
    const char* end = text.data() + text.size();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-' && begin[1] != '+')
        ++begin;
    return begin;
}

template <class Number>
bool ReadLeading(const std::string& text, size_t& position, Number& value)
{
    if (position > text.size())
        return false;
    const char* end = text.data() + text.size();
    Number parsed{};
    const std::from_chars_result result = std::from_chars(NumberStart(text, position), end, parsed);
    if (result.ec != std::errc())
        return false;
    value = parsed;
    position = static_cast<size_t>(result.ptr - text.data());
    return true;
}
} // namespace

bool ReadLeadingFloat(const std::string& text, size_t& position, float& value)
{
    return ReadLeading(text, position, value);
}

bool ReadLeadingInt(const std::string& text, size_t& position, int32_t& value)
{
    return ReadLeading(text, position, value);
}
} // namespace Kelvora::MappingTools
