// The socket client against a server the test scripts byte by byte: each result code, and the
// notifications that come between.

#include "IpcTestRig.h"

#include "basictools/ipc/SocketClient.h"

#include <gmock/gmock.h>

#include <sstream>

namespace IpcTests
{
namespace
{
using ::testing::ElementsAre;

// The tests that expect a wait to run out use this short limit and sit through it in full. Tests
// that end on some other event pass 5000 instead, so running out of time cannot be mistaken for
// the result they check.
constexpr uint32_t kShortTimeoutMs = 200;

// The base folder is set up before the scripted server and torn down after it, so the server
// exists only while the folder does. Tests hold their clients as locals, which go before the
// fixture members that the client's callback writes to.
class SocketClientTest : public PrivateRuntimeFolder
{
protected:
    void SetUp() override
    {
        PrivateRuntimeFolder::SetUp();
        mServer = std::make_unique<RawServer>();
    }
    void TearDown() override
    {
        mServer.reset();
        PrivateRuntimeFolder::TearDown();
    }

    // The callback captures the fixture and records notifications under the mutex, because they
    // may arrive on a thread other than the test's. The "notif " prefix tells them apart from
    // entries a test adds itself.
    std::unique_ptr<SocketClient> MakeClient(uint32_t timeoutMs = kShortTimeoutMs)
    {
        return std::make_unique<SocketClient>(
            "cli", kChannel,
            [this](const std::string& text) {
                std::lock_guard<std::mutex> lock(mMutex);
                mEvents.push_back("notif " + text);
            },
            timeoutMs, false);
    }

    // Connects the client to the scripted server and returns the server's end.
    RawSocket Connected(SocketClient& client)
    {
        // Connecting before accepting does not block on one thread: a listening stream socket
        // completes the connect from its backlog, and Accept then picks that connection up.
        EXPECT_EQ(client.Connect().GetCode(), 0);
        return mServer->Accept();
    }

    // The payload of the next request the scripted server receives.
    static std::string NextRequest(RawSocket& server)
    {
        // A missing body fails the expectation and is then replaced by an empty string, so the
        // test goes on to report a mismatch instead of throwing. Parsing the header leaves the
        // stream at the payload, which is why the remaining lines are read from the same stream.
        const auto body = server.ReadFrameBody();
        EXPECT_TRUE(body);
        std::istringstream stream(body.value_or(""));
        SFrameHeader header;
        EXPECT_TRUE(ParseFrameHeader(stream, header));
        return ReadRemainingLines(stream);
    }

    // Returns a copy made under the lock, so a test can compare it while notifications still
    // arrive.
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEvents;
    }
    // Lets a test put its own step into the list the callback fills, which makes the order of the
    // two checkable.
    void AddEvent(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back(event);
    }

    std::unique_ptr<RawServer> mServer;
    std::mutex mMutex;
    std::vector<std::string> mEvents;
};

// No RawServer is created here, so nothing listens on the channel.
class SocketClientWithoutServerTest : public PrivateRuntimeFolder
{
};

TEST_F(SocketClientWithoutServerTest, WithNoServerConnectingAndSendingGiveNoConnection)
{
    SocketClient client("cli", kChannel, {}, 5000, true);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.Connect().GetCode(), IPCErrorCode::kNoConnection);
    // The second value says whether a connection was tried, and it is true although the try
    // failed.
    const auto [result, attempted] = client.ConnectIfNeeded();
    EXPECT_EQ(result.GetCode(), IPCErrorCode::kNoConnection);
    EXPECT_TRUE(attempted);
    // With true as the second argument the send may connect by itself, so the code comes from a
    // failed attempt rather than from a refusal to try.
    EXPECT_EQ(client.SendMessage("x", true).GetCode(), IPCErrorCode::kNoConnection);
    EXPECT_EQ(client.SendMessageWithReply("x", true).GetCode(), IPCErrorCode::kNoConnection);
}

TEST_F(SocketClientTest, AnUnconnectedSendWithoutConnectingIsRefusedAndQueuesNothing)
{
    // The server is known to be listening, so the refusals below come from the false argument and
    // not from an absent peer.
    ASSERT_TRUE(mServer->IsListening());
    auto client = MakeClient();
    EXPECT_EQ(client->SendMessage("x", false).GetCode(), IPCErrorCode::kNoConnection);
    EXPECT_EQ(client->SendMessageWithReply("x", false).GetCode(), IPCErrorCode::kNoConnection);
    std::string reply;
    // Had the refused request been queued, this wait would have something to wait for and would
    // end with a different code.
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), IPCErrorCode::kNothingAwaited);
    // Accept with a zero wait finds no pending connection, which shows the client did not even try
    // to connect.
    EXPECT_FALSE(mServer->Accept(std::chrono::milliseconds(0)).IsOpen());
}

TEST_F(SocketClientTest, ARequestAndItsReplyTravelAsFrames)
{
    auto client = MakeClient();
    RawSocket server = Connected(*client);
    // On a connected client this succeeds without a new attempt, the counterpart of the failed
    // attempt made when no server is there.
    const auto [result, attempted] = client->ConnectIfNeeded();
    EXPECT_EQ(result.GetCode(), 0);
    EXPECT_FALSE(attempted);
    ASSERT_EQ(client->SendMessageWithReply("get Cutoff", false).GetCode(), 0);
    EXPECT_EQ(server.ReadFrameBody(), "source:cli\nreply:1\nmessage:get Cutoff");
    // The payload ends in a line break that the client removes, so the reply below is "0.500000"
    // alone.
    server.Send(BuildServerFrame(kChannel, kMessageKind, "0.500000\n"));
    std::string reply;
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), 0);
    EXPECT_EQ(reply, "0.500000");
    ASSERT_EQ(client->SendMessage("note 60", false).GetCode(), 0);
    // The plain send still carries a reply line, with 0 where the request above had 1.
    EXPECT_EQ(server.ReadFrameBody(), "source:cli\nreply:0\nmessage:note 60");
}

TEST_F(SocketClientTest, TheServerClosingDuringAnExchangeGivesNoConnection)
{
    // The long limit makes the close, not the clock, the thing that ends the wait.
    auto client = MakeClient(5000);
    RawSocket server = Connected(*client);
    ASSERT_EQ(client->SendMessageWithReply("get", false).GetCode(), 0);
    // Reading the request first makes sure the exchange is under way before the server closes.
    EXPECT_EQ(NextRequest(server), "get");
    server.Close();
    std::string reply;
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), IPCErrorCode::kNoConnection);
    EXPECT_FALSE(client->IsConnected());
}

TEST_F(SocketClientTest, AFrameThatStopsAfterHalfItsLengthTimesOutAndCloses)
{
    auto client = MakeClient();
    RawSocket server = Connected(*client);
    ASSERT_EQ(client->SendMessageWithReply("get", false).GetCode(), 0);
    EXPECT_EQ(NextRequest(server), "get");
    // Two of the four length bytes are sent. The size is given explicitly because the literal
    // holds a zero byte, at which a plain C string would end.
    server.Send(std::string("\x20\x00", 2));
    std::string reply;
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), IPCErrorCode::kTimedOut);
    // After half a length the client has no known start for a next frame, so the connection is
    // given up rather than kept.
    EXPECT_FALSE(client->IsConnected());
    EXPECT_TRUE(server.WaitForClose());
}

TEST_F(SocketClientTest, AnUnparsableReplyGivesBadFrameAndTheConnectionServesTheNextRequest)
{
    auto client = MakeClient();
    RawSocket server = Connected(*client);
    ASSERT_EQ(client->SendMessageWithReply("first", false).GetCode(), 0);
    EXPECT_EQ(NextRequest(server), "first");
    // The length is right but the first line is not a source line. The whole body can be taken off
    // the stream, so the next frame still starts where the client expects it.
    server.Send(BuildFrame("src:x\nmessage:y"));
    std::string reply;
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), IPCErrorCode::kBadFrame);
    EXPECT_TRUE(client->IsConnected());

    ASSERT_EQ(client->SendMessageWithReply("second", false).GetCode(), 0);
    EXPECT_EQ(NextRequest(server), "second");
    server.Send(BuildServerFrame(kChannel, kMessageKind, "answer"));
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), 0);
    EXPECT_EQ(reply, "answer");
}

TEST_F(SocketClientTest, AnOversizedFrameGivesBadFrameAndClosesTheConnection)
{
    auto client = MakeClient(5000);
    RawSocket server = Connected(*client);
    ASSERT_EQ(client->SendMessageWithReply("get", false).GetCode(), 0);
    EXPECT_EQ(NextRequest(server), "get");
    // 2u << 20 is 2097152 bytes, above what the client takes in one frame.
    const uint32_t length = 2u << 20;
    // A valid frame is built first and its first four bytes are then overwritten with the large
    // length in host order, so 64 bytes follow where 2097152 are announced. With the limit at
    // 5000, kBadFrame shows the length alone is enough to refuse it.
    server.Send(BuildFrame(std::string(64, 'x')).replace(0, 4, reinterpret_cast<const char*>(&length), 4));
    std::string reply;
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), IPCErrorCode::kBadFrame);
    // Unlike an unparsable body, the announced bytes were not read, so the stream cannot be picked
    // up again and the connection ends.
    EXPECT_FALSE(client->IsConnected());
    EXPECT_TRUE(server.WaitForClose());
}

TEST_F(SocketClientTest, ANotificationDuringTheReplyWaitComesFirstThenTheReply)
{
    auto client = MakeClient(5000);
    RawSocket server = Connected(*client);
    ASSERT_EQ(client->SendMessageWithReply("get", false).GetCode(), 0);
    EXPECT_EQ(NextRequest(server), "get");
    // An empty frame between them is skipped without a report.
    server.Send(BuildServerFrame(kChannel, kNotificationKind, "changed") + BuildFrame("") +
                BuildServerFrame(kChannel, kMessageKind, "value"));
    std::string reply;
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), 0);
    // The test's entry is added only after the wait returns, so a notification delivered later
    // than the reply would come second in the list.
    AddEvent("reply " + reply);
    EXPECT_THAT(Events(), ElementsAre("notif changed", "reply value"));
}

TEST_F(SocketClientTest, WithTimeOutZeroTheReplyWaitEndsEmptyAndALateReplyIsDropped)
{
    auto client = MakeClient(0);
    RawSocket server = Connected(*client);
    ASSERT_EQ(client->SendMessageWithReply("get", false).GetCode(), 0);
    EXPECT_EQ(NextRequest(server), "get");
    // The preset text shows that a wait ending without a reply clears the string instead of
    // leaving it alone.
    std::string reply = "untouched";
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), 0);
    EXPECT_EQ(reply, "");

    // The late reply arrives while the client is idle, then a notification that shows it was read.
    server.Send(BuildServerFrame(kChannel, kMessageKind, "late") + BuildServerFrame(kChannel, kNotificationKind, "mark"));
    ASSERT_TRUE(TestWaits::PollUntil([&] { return !Events().empty(); }));
    // One entry only: the late reply was not passed on as a notification either.
    EXPECT_THAT(Events(), ElementsAre("notif mark"));
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(SocketClientTest, AClientDestroyedWhileItsRequestWaitsForTheWorkerReturnsAndEndsItBusy)
{
    auto client = MakeClient(5000);
    RawSocket server = Connected(*client);
    // Collects the codes that requests end with, as the second hook reports them.
    std::vector<int> ended;
    // The first hook holds the worker until the client is stopping, so the request is still
    // waiting when the client is destroyed. Without it the worker could send the frame before the
    // reset.
    client->SetTestHooks(
        [](const std::atomic<bool>& stopping) { TestWaits::PollUntil([&] { return stopping.load(); }); },
        [&](const IPCErrorCode& result) { ended.push_back(result.GetCode()); });
    ASSERT_EQ(client->SendMessageWithReply("never sent", false).GetCode(), 0);
    // The reset has to return by itself, and the waiting request has to be ended on the way: one
    // code, kBusy.
    client.reset();
    EXPECT_THAT(ended, ElementsAre(IPCErrorCode::kBusy));
    EXPECT_TRUE(server.WaitForClose());
}
} // namespace
} // namespace IpcTests
