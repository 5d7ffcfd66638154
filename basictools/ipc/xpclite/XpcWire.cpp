#include "basictools/ipc/xpclite/XpcWire.h"

namespace Kelvora::IPC::XpcLite
{
namespace
{
void PutLittleEndian(std::string& into, uint64_t value, size_t bytes)
{
    for (size_t k = 0; k < bytes; ++k)
        into.push_back(static_cast<char>((value >> (8 * k)) & 0xff));
}

uint64_t GetLittleEndian(const unsigned char* bytes, size_t count)
{
    uint64_t value = 0;
    for (size_t k = count; k > 0; --k)
        value = (value << 8) | bytes[k - 1];
    return value;
}

// Reads from a body without ever passing its end.
class BodyReader
{
public:
    BodyReader(const char* data, size_t size) : mData(reinterpret_cast<const unsigned char*>(data)), mLeft(size) {}
    bool AtEnd() const { return mLeft == 0; }
    bool Number(size_t bytes, uint64_t& value)
    {
        if (mLeft < bytes)
            return false;
        value = GetLittleEndian(mData, bytes);
        Skip(bytes);
        return true;
    }
    bool Bytes(std::string& into)
    {
        uint64_t length = 0;
        if (!Number(4, length) || length > mLeft)
            return false;
        into.assign(reinterpret_cast<const char*>(mData), static_cast<size_t>(length));
        Skip(static_cast<size_t>(length));
        return true;
    }

private:
    void Skip(size_t bytes)
    {
        mData += bytes;
        mLeft -= bytes;
    }
    const unsigned char* mData;
    size_t mLeft;
};
} // namespace

std::optional<std::string> EncodeXpcFrame(XpcFrameKind kind, uint64_t number, const XpcDictionary& dictionary)
{
    size_t bodySize = 1 + 8;
    for (const auto& [key, value] : dictionary.GetEntries())
        bodySize += 4 + key.size() + 1 + 4 + value.mBytes.size();
    if (bodySize > kMaxXpcBody)
        return std::nullopt;
    std::string frame;
    frame.reserve(kXpcLengthBytes + bodySize);
    PutLittleEndian(frame, bodySize, 4);
    frame.push_back(static_cast<char>(kind));
    PutLittleEndian(frame, number, 8);
    for (const auto& [key, value] : dictionary.GetEntries())
    {
        PutLittleEndian(frame, key.size(), 4);
        frame += key;
        frame.push_back(static_cast<char>(value.mType));
        PutLittleEndian(frame, value.mBytes.size(), 4);
        frame += value.mBytes;
    }
    return frame;
}

uint32_t ReadXpcLength(const unsigned char* bytes)
{
    return static_cast<uint32_t>(GetLittleEndian(bytes, 4));
}

std::optional<SXpcFrame> DecodeXpcBody(const char* data, size_t size)
{
    if (size > kMaxXpcBody)
        return std::nullopt;
    BodyReader reader(data, size);
    SXpcFrame frame;
    uint64_t kind = 0;
    if (!reader.Number(1, kind) || kind > static_cast<uint64_t>(XpcFrameKind::Reply) ||
        !reader.Number(8, frame.mNumber))
        return std::nullopt;
    frame.mKind = static_cast<XpcFrameKind>(kind);
    while (!reader.AtEnd())
    {
        std::string key;
        uint64_t type = 0;
        XpcDictionary::SValue value;
        if (!reader.Bytes(key) || !reader.Number(1, type) || !reader.Bytes(value.mBytes))
            return std::nullopt;
        if (type != static_cast<uint64_t>(XpcDictionary::ValueType::String) &&
            type != static_cast<uint64_t>(XpcDictionary::ValueType::Data))
            return std::nullopt;
        value.mType = static_cast<XpcDictionary::ValueType>(type);
        if (value.mType == XpcDictionary::ValueType::String && value.mBytes.find('\0') != std::string::npos)
            return std::nullopt;
        if (frame.mDictionary.GetEntries().count(key) != 0)
            return std::nullopt;
        frame.mDictionary.SetEntry(key, std::move(value));
    }
    return frame;
}
} // namespace Kelvora::IPC::XpcLite
