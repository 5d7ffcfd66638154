#pragma once

#include <cstddef>
#include <string>

namespace WrapperLib
{
// The host's 128-unit texts: zero-filled, then the UTF-8 text converted to UTF-16 and cut to
// 127 units (never inside a surrogate pair). Invalid UTF-8 sequences become U+FFFD.
constexpr size_t kHostTextUnits = 128;
void CopyUtf8ToHostText(const std::string& text, char16_t* out);

// The length of a host text, looking at no more than maxUnits units.
size_t HostTextLength(const char16_t* text, size_t maxUnits);
} // namespace WrapperLib
