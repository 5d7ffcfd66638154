#pragma once

// The socket transport's frame, the same in both directions: a 32-bit body length in the
// host's byte order, then the body: "source" ":" name "\n", from a client a reply line
// "reply" ":" ("1" or "0") "\n", then "message" or "notif", ":" and the payload, which runs to
// the end of the body.

#include <cstdint>
#include <istream>
#include <string>

namespace Kelvora::IPC
{
// Bodies above this are refused: a peer could otherwise make the receiver buffer 4 GiB.
inline constexpr uint32_t kMaxFrameBody = 1u << 20;

inline constexpr const char* kMessageKind = "message";
inline constexpr const char* kNotificationKind = "notif";

// The body behind its 4 length bytes.
std::string BuildFrame(const std::string& body);
// A client's request: its name, whether it awaits an answer, the payload.
std::string BuildRequestFrame(const std::string& sender, bool replyExpected, const std::string& payload);
// A server's reply ("message") or notification ("notif"), with no reply line.
std::string BuildServerFrame(const std::string& channelName, const char* kind, const std::string& text);

// The length field of a frame's first 4 bytes.
uint32_t ReadFrameLength(const unsigned char* bytes);

struct SFrameHeader
{
    std::string mSource;
    bool mReplyExpected = false;
    bool mNotification = false;
};

// Reads the header lines of a body; false when they are malformed. On success the stream
// stands at the payload.
bool ParseFrameHeader(std::istream& body, SFrameHeader& header);

// The payload as delivered: the rest of the stream without its leading empty lines and
// without one final line break.
std::string ReadRemainingLines(std::istream& body);
} // namespace Kelvora::IPC
