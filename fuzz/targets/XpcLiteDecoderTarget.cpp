// The local XPC-like layer's decoder, over one message body: type bytes, lengths, keys.

#include "FuzzTargets.h"

#include "basictools/ipc/xpclite/XpcWire.h"

#include <cstdlib>

namespace VexoFuzz
{
int XpcLiteDecoder(const uint8_t* data, size_t size)
{
    using namespace Kelvora::IPC::XpcLite;
    const auto frame = DecodeXpcBody(reinterpret_cast<const char*>(data), size);
    if (!frame)
        return 0;
    // What was read writes back to a body that reads the same.
    const auto written = EncodeXpcFrame(frame->mKind, frame->mNumber, frame->mDictionary);
    if (!written || written->size() - kXpcLengthBytes > size)
        std::abort();
    const auto again = DecodeXpcBody(written->data() + kXpcLengthBytes, written->size() - kXpcLengthBytes);
    if (!again || again->mKind != frame->mKind || again->mNumber != frame->mNumber)
        std::abort();
    const auto& first = frame->mDictionary.GetEntries();
    const auto& second = again->mDictionary.GetEntries();
    if (first.size() != second.size())
        std::abort();
    for (auto one = first.begin(), two = second.begin(); one != first.end(); ++one, ++two)
    {
        if (one->first != two->first || one->second.mType != two->second.mType ||
            one->second.mBytes != two->second.mBytes)
            std::abort();
    }
    return 0;
}
} // namespace VexoFuzz
