// The contract every transport meets, run through the facades over each transport kind.

#include "IpcTestRig.h"
#include "XpcTestRig.h"

#include "basictools/ipc/IPCClient.h"
#include "basictools/ipc/IPCServer.h"

#include <gmock/gmock.h>

namespace IpcTests
{
namespace
{
// Each transport names its kind and a peer that speaks its wire directly.
struct SocketTransport
{
    // Passed to the IPCServer and IPCClient constructors, where it selects the transport.
    static constexpr int kKind = 1;
    class Peer
    {
    public:
        bool IsOpen() const { return mSocket.IsOpen(); }
        void Send(const std::string& source, const std::string& text)
        {
            mSocket.Send(BuildRequestFrame(source, false, text));
        }
        std::optional<std::string> NextNotification()
        {
            const auto body = mSocket.ReadFrameBody();
            // A notification with empty text is all header, so its body gives the exact bytes to
            // expect in front of the text. The length is left out of the comparison because it
            // differs as soon as there is text.
            const std::string header = BodyOf(BuildServerFrame(kChannel, kNotificationKind, ""));
            // A body that starts differently is returned whole, so the failing comparison prints
            // what came. No frame in time gives an empty optional.
            if (!body || body->compare(0, header.size(), header) != 0)
                return body;
            return body->substr(header.size());
        }

    private:
        // Connects as soon as the peer is constructed, so the server must already be running.
        RawSocket mSocket = RawSocket::ConnectTo();
    };
};

struct XpcTransport
{
    static constexpr int kKind = 0;
    class Peer : public XpcPeer
    {
    public:
        // There is no descriptor to look at here. The shared tests see that this peer works when
        // its message reaches the handler.
        bool IsOpen() const { return true; }
    };
};

template <class Transport>
class IpcContractTest : public PrivateRuntimeFolder
{
protected:
    static constexpr int kKind = Transport::kKind;

    // Tests call this through this->, because the base class depends on the template parameter and
    // its members are not found by plain name.
    std::unique_ptr<IPCClient> MakeClient(const std::string& name = "cli", uint32_t timeoutMs = 5000)
    {
        return std::make_unique<IPCClient>(name, kChannel, kKind, NotificationCallback{}, timeoutMs, false, false);
    }
};

using Transports = ::testing::Types<SocketTransport, XpcTransport>;
// Every TYPED_TEST below runs once for each listed transport, so a type added to the list must
// offer kKind and a Peer with the same methods.
TYPED_TEST_SUITE(IpcContractTest, Transports);

TYPED_TEST(IpcContractTest, RunServerOnARunningServerKeepsTheFirstHandler)
{
    IPCServer server(kChannel, this->kKind);
    RecordingHandler first;
    RecordingHandler second;
    server.RunServer(first.Handler());
    server.RunServer(second.Handler());
    server.PostLocalMessage("local", "hello");
    ASSERT_TRUE(first.WaitForCount(1));
    // Stopped before the second handler is counted, so a message on its way to it could not be
    // missed.
    server.StopServer();
    EXPECT_EQ(second.Count(), 0u);
}

TYPED_TEST(IpcContractTest, StopServerBeforeRunAndTwiceReturnsAndNothingRuns)
{
    IPCServer server(kChannel, this->kKind);
    EXPECT_FALSE(server.IsRunning());
    server.StopServer();
    EXPECT_FALSE(server.IsRunning());
    RecordingHandler handler;
    server.RunServer(handler.Handler());
    EXPECT_TRUE(server.IsRunning());
    server.StopServer();
    EXPECT_FALSE(server.IsRunning());
    server.StopServer();
    EXPECT_FALSE(server.IsRunning());
}

TYPED_TEST(IpcContractTest, APostedMessageReachesTheHandlerWithAPeerlessSessionOnlyWhileServing)
{
    IPCServer server(kChannel, this->kKind);
    RecordingHandler handler;
    // Filled inside the handler without a lock, so it is read only after StopServer.
    std::vector<bool> replies;
    handler.mOnMessage = [&](IMessageServer::Session& session, const std::string&, bool) {
        replies.push_back(session.Reply("ignored"));
    };
    // Posted before the server runs, this message is dropped and not queued. If it were kept, two
    // messages would be received below.
    server.PostLocalMessage("early", "before");
    server.RunServer(handler.Handler());
    server.PostLocalMessage("console", "set Cutoff 0.5");
    ASSERT_TRUE(handler.WaitForCount(1));
    server.StopServer();

    const auto received = handler.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mText, "set Cutoff 0.5");
    EXPECT_FALSE(received[0].mReplyExpected);
    EXPECT_EQ(received[0].mName, "console");
    // A posted message has no peer behind it: its session has id -1, is not valid, and its Reply
    // returns false.
    EXPECT_EQ(received[0].mId, -1);
    EXPECT_FALSE(received[0].mSession->IsValid());
    EXPECT_THAT(replies, ::testing::ElementsAre(false));
}

TYPED_TEST(IpcContractTest, NotifyToAPeerlessOrReleasedSessionSendsNothing)
{
    IPCServer server(kChannel, this->kKind);
    RecordingHandler handler;
    server.RunServer(handler.Handler());
    typename TypeParam::Peer peer;
    ASSERT_TRUE(peer.IsOpen());
    peer.Send("peer", "hello");
    // Waiting here before posting the local message fixes the order: received[0] is the peer's
    // session and received[1] the local one.
    ASSERT_TRUE(handler.WaitForCount(1));
    server.PostLocalMessage("local", "x");
    ASSERT_TRUE(handler.WaitForCount(2));
    const auto received = handler.Received();
    // The only owner of the session goes away at the end of the inner block, so Notify is given an
    // expired pointer.
    std::weak_ptr<IMessageServer::Session> released;
    {
        auto session = std::make_shared<IMessageServer::DummySession>("released");
        released = session;
    }

    server.Notify(received[1].mSession, "to the posting program");
    server.Notify(released, "to the released session");
    // The two notifications without a receiver are worked off before the real one is queued, so a
    // stray frame would reach the peer first.
    ASSERT_TRUE(TestWaits::PollUntil([&] { return !server.HasPendingNotifications(); }));
    server.Notify(received[0].mSession, "to the peer");
    // The first frame the peer receives is the one meant for it.
    EXPECT_EQ(peer.NextNotification(), std::optional<std::string>("to the peer"));
    server.StopServer();
}

TYPED_TEST(IpcContractTest, ASecondRequestBeforeTheReplyIsBusyAndAWaitWithoutRequestHasNothing)
{
    IPCServer server(kChannel, this->kKind);
    RecordingHandler handler;
    handler.mOnMessage = [](IMessageServer::Session& session, const std::string& text, bool) {
        session.Reply("re: " + text);
    };
    server.RunServer(handler.Handler());
    auto client = this->MakeClient();
    // A marker value: a wait that fails with kNothingAwaited must not write to the reply.
    std::string reply = "untouched";
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), IPCErrorCode::kNothingAwaited);
    EXPECT_EQ(reply, "untouched");

    ASSERT_EQ(client->SendMessageWithReply("first", true).GetCode(), 0);
    // The first request counts as open until WaitForReply collects its answer, even if the answer
    // has already arrived. Until then a send is refused whether or not it wants a reply.
    EXPECT_EQ(client->SendMessageWithReply("second", true).GetCode(), IPCErrorCode::kBusy);
    EXPECT_EQ(client->SendMessage("third", true).GetCode(), IPCErrorCode::kBusy);
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), 0);
    EXPECT_EQ(reply, "re: first");
    server.StopServer();
    std::vector<std::string> texts;
    for (const auto& received : handler.Received())
        texts.push_back(received.mText);
    // The refused sends never reached the server; they were not held back and sent later.
    EXPECT_THAT(texts, ::testing::ElementsAre("first"));
}

TYPED_TEST(IpcContractTest, CodesCompareByCodeAndOnlyErrorsTestTrue)
{
    EXPECT_EQ(IPCErrorCode(2, "one"), IPCErrorCode(2, "other"));
    EXPECT_NE(IPCErrorCode(2), IPCErrorCode(3));
    EXPECT_FALSE(static_cast<bool>(IPCErrorCode(0, "not empty")));
    EXPECT_FALSE(static_cast<bool>(IPCErrorCode::Success()));
    EXPECT_TRUE(static_cast<bool>(IPCErrorCode(6)));
}

TYPED_TEST(IpcContractTest, SetNameOnTheFacadeLeavesTheSenderOfItsMessages)
{
    IPCServer server(kChannel, this->kKind);
    RecordingHandler handler;
    server.RunServer(handler.Handler());
    auto client = this->MakeClient("first name");
    client->SetName("second name");
    EXPECT_EQ(client->GetName(), "second name");
    ASSERT_EQ(client->SendMessage("hello", true).GetCode(), 0);
    ASSERT_TRUE(handler.WaitForCount(1));
    server.StopServer();
    // The sender's name is fixed when the client is constructed. SetName changes only what GetName
    // returns.
    EXPECT_EQ(handler.Received()[0].mName, "first name");
}

TEST(IpcFacadeTest, AKindWithoutTransportIsRefusedAtConstruction)
{
    // The values just outside the two kinds used above, 0 and 1.
    for (const int kind : {2, -1})
    {
        const std::string expected = "IPC transport kind " + std::to_string(kind) + " is not available";
        try
        {
            IPCServer server("channel", kind);
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << "a server of kind " << kind;
        }
        catch (const std::invalid_argument& error)
        {
            // The expected side is a std::string, so the texts are compared and not the pointers.
            EXPECT_EQ(error.what(), expected);
        }
        EXPECT_THROW(IPCClient("cli", "channel", kind, {}, 100, false, false), std::invalid_argument);
    }
}
} // namespace
} // namespace IpcTests
