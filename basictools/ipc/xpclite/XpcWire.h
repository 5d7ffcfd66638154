#pragma once

// The layer's wire format. A frame is a 32-bit little-endian body length, then the body: one
// kind byte (0 message, 1 request awaiting a reply, 2 reply), a 64-bit little-endian request
// number (0 for a plain message), then the entries to the end of the body, each a 32-bit key
// length, the key, one type byte (1 string, 2 data), a 32-bit value length and the value.
// Bodies are capped like the socket transport's frames; nested dictionaries are refused.

#include "basictools/ipc/xpclite/XpcObject.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Kelvora::IPC::XpcLite
{
inline constexpr uint32_t kMaxXpcBody = 1u << 20;
inline constexpr size_t kXpcLengthBytes = 4;

enum class XpcFrameKind : uint8_t
{
    Message = 0,
    Request = 1,
    Reply = 2
};

struct SXpcFrame
{
    XpcFrameKind mKind = XpcFrameKind::Message;
    uint64_t mNumber = 0;
    XpcDictionary mDictionary;
};

// The whole frame (length included); none when the body would exceed the cap.
std::optional<std::string> EncodeXpcFrame(XpcFrameKind kind, uint64_t number, const XpcDictionary& dictionary);

uint32_t ReadXpcLength(const unsigned char* bytes);

// Reads one body; none when it is malformed: an unknown kind or type (a nested dictionary
// among them), a length past the end, a repeated key, a string holding a zero byte, or a body
// above the cap.
std::optional<SXpcFrame> DecodeXpcBody(const char* data, size_t size);
} // namespace Kelvora::IPC::XpcLite
