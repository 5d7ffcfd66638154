#include "enginelib/src/Params/Base64Bytes.h"

#include <juce_core/juce_core.h>

namespace WrapperLib
{
namespace
{
bool IsBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}
} // namespace

std::string EncodeBase64(const uint8_t* bytes, size_t count)
{
    if (bytes == nullptr || count == 0)
        return {};
    return juce::Base64::toBase64(bytes, count).toStdString();
}

bool DecodeBase64(const std::string& text, std::vector<uint8_t>& bytes)
{
    // Only the part before the first foreign character reaches the decoder: it then sees
    // plain ASCII (no embedded zero, no broken UTF-8) and stops where this reader would.
    size_t valid = 0;
    while (valid < text.size() && IsBase64Character(text[valid]))
        ++valid;
    const std::string prefix = text.substr(0, valid);

    juce::MemoryOutputStream decoded;
    const bool ok = juce::Base64::convertFromBase64(decoded, juce::StringRef(prefix.c_str()));
    const auto* data = static_cast<const uint8_t*>(decoded.getData());
    bytes.assign(data, data + decoded.getDataSize());
    return ok && valid == text.size();
}
} // namespace WrapperLib
