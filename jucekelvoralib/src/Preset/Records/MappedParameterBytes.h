#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace JuceKelvoraLib
{
// Text values of mapping entries hold a 32-bit number as four bytes, least significant
// first. Only a value of exactly four bytes is such a number; anything else is left alone.
inline std::optional<uint32_t> ReadMappedBytes(const std::string& value)
{
    if (value.size() != 4)
        return std::nullopt;
    uint32_t number = 0;
    for (int i = 3; i >= 0; --i)
        number = (number << 8) | static_cast<unsigned char>(value[static_cast<size_t>(i)]);
    return number;
}

inline std::string WriteMappedBytes(uint32_t number)
{
    std::string value(4, '\0');
    for (size_t i = 0; i < 4; ++i)
        value[i] = static_cast<char>((number >> (8 * i)) & 0xFFu);
    return value;
}

// Byte-wise prefix test; a name shorter than the prefix never matches.
inline bool StartsWith(const std::string& name, const std::string& prefix)
{
    return name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}
} // namespace JuceKelvoraLib
