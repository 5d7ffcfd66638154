#include "enginelib/src/Params/Utf16Text.h"

#include <utf8.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace WrapperLib
{
void CopyUtf8ToHostText(const std::string& text, char16_t* out)
{
    // ASCII, every parameter name and unit of a description as a rule, is one unit per byte: a
    // plug-in with thousands of parameters writes these texts thousands of times as it loads,
    // so they are copied in one pass and only the rest of the buffer is cleared.
    const size_t prefix = std::min(text.size(), kHostTextUnits - 1);
    const char* bytes = text.data();
    size_t copied = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time while they lie inside the text and are all ASCII.
    const __m128i zero = _mm_setzero_si128();
    while (copied + 16 <= prefix)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + copied));
        if (_mm_movemask_epi8(block) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + copied), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + copied + 8), _mm_unpackhi_epi8(block, zero));
        copied += 16;
    }
#endif
    while (copied < prefix && static_cast<unsigned char>(bytes[copied]) < 0x80)
    {
        out[copied] = static_cast<char16_t>(bytes[copied]);
        ++copied;
    }
    if (copied == prefix)
    {
        std::memset(out + copied, 0, (kHostTextUnits - copied) * sizeof(char16_t));
        return;
    }
    std::memset(out, 0, kHostTextUnits * sizeof(char16_t));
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
