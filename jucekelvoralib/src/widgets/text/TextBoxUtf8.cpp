/*
 * Fits text into a data parameter's byte size without splitting a character, and turns stored
 * bytes back into valid UTF-8.
 */
#include "jucekelvoralib/src/widgets/text/TextBoxUtf8.h"

#include <utf8.h>

#include <iterator>

namespace JuceKelvoraLib
{
size_t Utf8PrefixLength(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    // The byte at the cut is the first one dropped. For "aé" (61 C3 A9) and two bytes, A9 is a
    // continuation, so the cut moves to 1.
    size_t cut = maxBytes;
    // Back over the continuation bytes of the character the cut falls in.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

std::string Utf8TextOfData(const unsigned char* bytes, uint64_t size)
{
    uint64_t length = 0;
    while (length < size && bytes[length] != 0)
        ++length;
    const std::string raw(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    std::string valid;
    utf8::replace_invalid(raw.begin(), raw.end(), std::back_inserter(valid));
    return valid;
}
} // namespace JuceKelvoraLib
