// The socket transport's frame: the bytes writers produce and what readers accept.

#include "IpcTestRig.h"

#include "basictools/ipc/SocketFrame.h"

#include <sstream>

namespace IpcTests
{
namespace
{
TEST(SocketFrameTest, AClientRequestIsItsLengthInHostOrderThenItsBody)
{
    const std::string frame = BuildRequestFrame("cli", true, "get Cutoff");
    const std::string body = "source:cli\nreply:1\nmessage:get Cutoff";
    // The parts are "source:cli" 10, a break 1, "reply:1" 7, a break 1 and "message:get Cutoff"
    // 18, which make 37, or 0x25. The expected prefix holds that byte first, as a little-endian
    // host stores it, and passes its size because of the zero bytes.
    ASSERT_EQ(body.size(), 37u);
    EXPECT_EQ(frame, std::string("\x25\x00\x00\x00", 4) + body);
}

TEST(SocketFrameTest, AServerFrameCarriesTheChannelAndNoReplyLine)
{
    EXPECT_EQ(BodyOf(BuildServerFrame("Vexo V.control", kMessageKind, "0.500000")),
              "source:Vexo V.control\nmessage:0.500000");
    // A colon and a line break in the payload go out as they are, since the payload is simply the
    // rest of the body.
    EXPECT_EQ(BodyOf(BuildServerFrame("chan", kNotificationKind, "a:b\nc")), "source:chan\nnotif:a:b\nc");
}

// One body and what parsing it should give. For a refused body only mAccepted is compared, so the
// other fields are fillers there.
struct SHeaderCase
{
    const char* mBody;
    bool mAccepted;
    const char* mSource;
    bool mReplyExpected;
    bool mNotification;
    const char* mPayload;
};

TEST(SocketFrameTest, ParseFrameHeaderAcceptsOnlyTheHeaderLinesOfTheFormat)
{
    // The second row is accepted with an X where the colon would stand and still gives the source
    // "abc". Reply may be left out, but 2 or a second reply line is refused.
    const SHeaderCase cases[] = {
        {"source:\nmessage:x", true, "", false, false, "x"},
        {"sourceXabc\nmessage:x", true, "abc", false, false, "x"},
        {"source:cli\nreply:1\nmessage:get a:b", true, "cli", true, false, "get a:b"},
        {"source:cli\nreply:0\nnotif:", true, "cli", false, true, ""},
        {"source:srv\nnotif:n", true, "srv", false, true, "n"},
        {"sourc\nmessage:x", false, "", false, false, ""},
        {"src:cli\nmessage:x", false, "", false, false, ""},
        {"message:x", false, "", false, false, ""},
        {"source:cli\nreply:2\nmessage:x", false, "", false, false, ""},
        {"source:cli\nreply:1\nreply:1\nmessage:x", false, "", false, false, ""},
        {"source:cli\nother:x", false, "", false, false, ""},
        {"source:cli\nmessage", false, "", false, false, ""},
        {"source:cli", false, "", false, false, ""},
        {"", false, "", false, false, ""},
    };
    for (const auto& entry : cases)
    {
        std::istringstream body(entry.mBody);
        SFrameHeader header;
        // Stale values go in first: rows without a reply line pass only if the parser sets
        // mReplyExpected back to false.
        header.mSource = "stale";
        header.mReplyExpected = true;
        const bool accepted = ParseFrameHeader(body, header);
        EXPECT_EQ(accepted, entry.mAccepted) << entry.mBody;
        if (!accepted)
            continue;
        EXPECT_EQ(header.mSource, entry.mSource) << entry.mBody;
        EXPECT_EQ(header.mReplyExpected, entry.mReplyExpected) << entry.mBody;
        EXPECT_EQ(header.mNotification, entry.mNotification) << entry.mBody;
        EXPECT_EQ(ReadRemainingLines(body), entry.mPayload) << entry.mBody;
    }
}

TEST(SocketFrameTest, ThePayloadLosesItsLeadingEmptyLinesAndOneFinalLineBreak)
{
    // In the first row both leading breaks go, the empty line between a and b stays, and one final
    // break goes. "a\n\n" loses just one of its two, and a carriage return is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"\n\na\n\nb\n", "a\n\nb"}, {"\n\n", ""}, {"a\r\n", "a\r"}, {"a\n\n", "a\n"}, {"", ""}, {"x", "x"},
    };
    for (const auto& [rest, payload] : cases)
    {
        std::istringstream body(rest);
        EXPECT_EQ(ReadRemainingLines(body), payload) << rest;
    }
}
} // namespace
} // namespace IpcTests
