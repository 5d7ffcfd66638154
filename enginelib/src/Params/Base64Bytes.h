#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace WrapperLib
{
// Standard alphabet with "=" padding, on one line; no bytes give an empty text.
std::string EncodeBase64(const uint8_t* bytes, size_t count);

// Reads groups of four characters. A character outside the alphabet, "=" among the first
// two of a group, or a length that is not a multiple of four stops it: false, and `bytes`
// holds what the groups before gave. `bytes` is replaced, never appended to.
bool DecodeBase64(const std::string& text, std::vector<uint8_t>& bytes);
} // namespace WrapperLib
