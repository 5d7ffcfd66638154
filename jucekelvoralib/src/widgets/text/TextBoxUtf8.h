#pragma once

// The text a data parameter stores: cut at whole characters, read back as valid UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
// The length of the longest prefix of the text, of at most maxBytes, that ends on a
// character boundary.
size_t Utf8PrefixLength(const std::string& text, size_t maxBytes);

// The bytes up to the first zero byte or the size; invalid sequences become U+FFFD.
std::string Utf8TextOfData(const unsigned char* bytes, uint64_t size);
} // namespace JuceKelvoraLib
