#include "basictools/ipc/SocketFrame.h"

#include <cstring>
#include <iterator>

namespace Kelvora::IPC
{
std::string BuildFrame(const std::string& body)
{
    std::string frame(4, '\0');
    frame += body;
    const auto length = static_cast<uint32_t>(body.size());
    std::memcpy(frame.data(), &length, sizeof length);
    return frame;
}

std::string BuildRequestFrame(const std::string& sender, bool replyExpected, const std::string& payload)
{
    return BuildFrame("source:" + sender + "\nreply:" + (replyExpected ? "1" : "0") + "\n" + kMessageKind + ":" +
                      payload);
}

std::string BuildServerFrame(const std::string& channelName, const char* kind, const std::string& text)
{
    return BuildFrame("source:" + channelName + "\n" + kind + ":" + text);
}

uint32_t ReadFrameLength(const unsigned char* bytes)
{
    uint32_t length = 0;
    std::memcpy(&length, bytes, sizeof length);
    return length;
}

namespace
{
// Reads up to the delimiter; false when the stream ends before it.
bool ReadUpTo(std::istream& body, std::string& out, char delimiter)
{
    if (!std::getline(body, out, delimiter))
        return false;
    return !body.eof();
}
} // namespace

bool ParseFrameHeader(std::istream& body, SFrameHeader& header)
{
    header = SFrameHeader{};
    std::string line;
    if (!std::getline(body, line, '\n'))
        return false;
    static const std::string kSource = "source";
    // The character after "source" is the separator; writers put ":", readers skip any.
    if (line.size() < kSource.size() + 1 || line.compare(0, kSource.size(), kSource) != 0)
        return false;
    header.mSource = line.substr(kSource.size() + 1);

    std::string key;
    if (!ReadUpTo(body, key, ':'))
        return false;
    if (key == "reply")
    {
        std::string value;
        if (!std::getline(body, value, '\n'))
            return false;
        if (value == "1")
            header.mReplyExpected = true;
        else if (value != "0")
            return false;
        if (!ReadUpTo(body, key, ':'))
            return false;
    }
    if (key == kNotificationKind)
    {
        header.mNotification = true;
        return true;
    }
    return key == kMessageKind;
}

std::string ReadRemainingLines(std::istream& body)
{
    std::string rest{std::istreambuf_iterator<char>(body), std::istreambuf_iterator<char>()};
    const size_t first = rest.find_first_not_of('\n');
    if (first == std::string::npos)
        return {};
    rest.erase(0, first);
    if (!rest.empty() && rest.back() == '\n')
        rest.pop_back();
    return rest;
}
} // namespace Kelvora::IPC
