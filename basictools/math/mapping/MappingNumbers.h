#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Kelvora::MappingTools
{
// Reads a number at `position` the way the standard string-to-number conversions do in
// the "C" locale, whatever the process's locale: leading white space and one '+' are
// skipped, the characters after the number are left. On success the position moves past
// the number; false (position unchanged) when there is no number or it is out of range.
bool ReadLeadingFloat(const std::string& text, size_t& position, float& value);
bool ReadLeadingInt(const std::string& text, size_t& position, int32_t& value);
} // namespace Kelvora::MappingTools
