#include "wrapperlib/src/Params/Utf16Text.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace WrapperLib
{
void CopyUtf8ToHostText(const std::string& text, char16_t* out)
{
    std::fill(out, out + kHostTextUnits, u'\0');
    // ASCII, every parameter name and unit of a description as a rule, is one unit per byte: a
    // plug-in with thousands of parameters writes these texts thousands of times as it loads.
    const size_t prefix = std::min(text.size(), kHostTextUnits - 1);
    if (std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(prefix),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    {
        std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(prefix), out);
        return;
    }
    std::string valid;
    valid.reserve(text.size());
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::vector<char16_t> units;
    units.reserve(valid.size());
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
    size_t count = std::min(units.size(), kHostTextUnits - 1);
    // A high surrogate without its partner would leave a broken character at the cut.
    if (count > 0 && count < units.size() && units[count - 1] >= 0xD800 &&
        units[count - 1] <= 0xDBFF)
        --count;
    std::copy(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(count), out);
}

size_t HostTextLength(const char16_t* text, size_t maxUnits)
{
    size_t length = 0;
    while (length < maxUnits && text[length] != u'\0')
        ++length;
    return length;
}
} // namespace WrapperLib
