// The socket server: frames as they arrive on the wire, sessions, notifications, the channel
// lock, and what a misbehaving peer or handler can do to it.

#include "IpcTestRig.h"

#include "basictools/ipc/IPCClient.h"
#include "basictools/ipc/IPCServer.h"
#include "basictools/ipc/SocketServer.h"
#include "basictools/ipc/SocketSession.h"

#include <gmock/gmock.h>

#include <fstream>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace IpcTests
{
namespace
{
using ::testing::ElementsAre;

// Holds a real server and the handler that records what it receives. The handler is declared
// before the server, and the server is reset first in TearDown, so the handler outlives the
// serving thread that calls it.
class SocketServerTest : public PrivateRuntimeFolder
{
protected:
    void TearDown() override
    {
        mServer.reset();
        PrivateRuntimeFolder::TearDown();
    }

    // Kept out of SetUp so that a test can set mOnMessage, or place something at the socket path,
    // before the server starts.
    void Serve()
    {
        mServer = std::make_unique<IPCServer>(kChannel, 1);
        mServer->RunServer(mHandler.Handler());
    }

    RecordingHandler mHandler;
    std::unique_ptr<IPCServer> mServer;
};

TEST_F(SocketServerTest, AFrameSentOneByteAtATimeIsReassembledAndAnswered)
{
    mHandler.mOnMessage = [](IMessageServer::Session& session, const std::string& text, bool) {
        session.Reply("got " + text);
    };
    Serve();
    RawSocket peer = RawSocket::ConnectTo();
    ASSERT_TRUE(peer.IsOpen());
    // The payload has a break at both ends, and the handler still gets "get Cutoff" alone, as the
    // answer shows. Sending single bytes splits the length as well as the body over several reads.
    for (const char byte : BuildRequestFrame("cli", true, "\nget Cutoff\n"))
        peer.Send(std::string(1, byte));
    const auto reply = peer.ReadFrameBody();
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, "source:" + std::string(kChannel) + "\nmessage:got get Cutoff");
    const auto received = mHandler.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mName, "cli");
    EXPECT_TRUE(received[0].mReplyExpected);
}

TEST_F(SocketServerTest, FramesSentBackToBackAreTakenOneAfterTheOther)
{
    Serve();
    RawSocket peer = RawSocket::ConnectTo();
    // Both frames go out in one write, so the server may find the second one already waiting
    // behind the first. The different source names show that each frame is parsed with its own
    // header.
    peer.Send(BuildRequestFrame("a", false, "one") + BuildRequestFrame("b", false, "two"));
    ASSERT_TRUE(mHandler.WaitForCount(2));
    const auto received = mHandler.Received();
    EXPECT_EQ(received[0].mText, "one");
    EXPECT_EQ(received[1].mText, "two");
    EXPECT_EQ(received[1].mName, "b");
}

TEST(SocketSessionTest, AReadinessWithoutBytesAtAFrameStartLeavesTheSessionIdleAndOpen)
{
    int ends[2];
    // A socket pair takes the place of the server, so the test calls OnReadable itself and sees
    // the state after every step. The ends are non-blocking, so a read without bytes returns at
    // once instead of hanging the test.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
    RawSocket peer(ends[1]);
    std::vector<std::string> texts;
    const auto session = std::make_shared<SocketSession>(
        7, "chan", [&](std::shared_ptr<IMessageServer::Session>, const std::string& text, bool) { texts.push_back(text); },
        ends[0]);
    // Nothing has been sent yet. The read finds no bytes, which must not be taken for a closed
    // peer.
    session->OnReadable();
    EXPECT_EQ(session->GetState(), SocketSession::State::Idle);
    EXPECT_EQ(session->GetSocket(), ends[0]);

    const std::string frame = BuildRequestFrame("cli", false, "hello");
    // Two of the four length bytes, so the session stops inside the length.
    peer.Send(frame.substr(0, 2));
    session->OnReadable();
    EXPECT_EQ(session->GetState(), SocketSession::State::ReadingLength);
    // Ten more bytes: two complete the length and eight begin the 32-byte body.
    peer.Send(frame.substr(2, 10));
    session->OnReadable();
    EXPECT_EQ(session->GetState(), SocketSession::State::ReadingBody);
    // The last 24 bytes complete the body. The handler runs within this call, so texts can be
    // checked straight afterwards without a lock.
    peer.Send(frame.substr(12));
    session->OnReadable();
    EXPECT_EQ(session->GetState(), SocketSession::State::Idle);
    EXPECT_THAT(texts, ElementsAre("hello"));
}

TEST_F(SocketServerTest, AMalformedOrOversizedFrameClosesItsSessionWithoutAHandlerCall)
{
    Serve();
    // The four bytes are 0x00200001 in little-endian order. Only 4096 bytes follow, so the session
    // has to close on the announced length without waiting for the rest.
    const std::string oversized = std::string("\x01\x00\x20\x00", 4) + std::string(4096, 'x'); // 2 MiB + 1
    // The server closes on an empty frame, where the client skips one. The third body has the
    // right lines in the wrong order, which is refused too.
    const std::string frames[] = {
        BuildFrame(""),
        BuildFrame("sourc\nmessage:x"),
        BuildFrame("message:x\nsource:a"),
        BuildFrame("source:a\nreply:2\nmessage:x"),
        BuildFrame("source:a\nother:x"),
        oversized,
    };
    for (const auto& frame : frames)
    {
        RawSocket peer = RawSocket::ConnectTo();
        ASSERT_TRUE(peer.IsOpen());
        peer.Send(frame);
        // The start of the body names the failing frame in the output, cut to 30 characters
        // because the oversized one is long.
        EXPECT_TRUE(peer.WaitForClose()) << BodyOf(frame).substr(0, 30);
    }
    // A good frame is still taken after all that.
    RawSocket peer = RawSocket::ConnectTo();
    peer.Send(BuildRequestFrame("cli", false, "fine"));
    ASSERT_TRUE(mHandler.WaitForCount(1));
    // The good frame being the first entry also shows that no bad frame reached the handler.
    EXPECT_EQ(mHandler.Received()[0].mText, "fine");
}

TEST_F(SocketServerTest, ReplyAnswersOnlyAFrameThatAsksAndOnlyOnce)
{
    // Filled on the serving thread and read by the test only after StopServer, so it needs no
    // lock.
    std::vector<std::vector<bool>> replies;
    mHandler.mOnMessage = [&](IMessageServer::Session& session, const std::string&, bool) {
        // Braces evaluate from left to right, so "first" is tried before "second".
        replies.push_back({session.Reply("first"), session.Reply("second")});
    };
    Serve();
    RawSocket peer = RawSocket::ConnectTo();
    // A frame without a reply line counts as not asking for a reply.
    peer.Send(BuildFrame("source:cli\nmessage:no reply line"));
    peer.Send(BuildRequestFrame("cli", true, "asks"));
    const auto reply = peer.ReadFrameBody();
    ASSERT_TRUE(reply);
    // The first frame the peer gets back answers the second request, so nothing was sent for the
    // one that did not ask.
    EXPECT_EQ(*reply, "source:" + std::string(kChannel) + "\nmessage:first");
    ASSERT_TRUE(mHandler.WaitForCount(2));
    mServer->StopServer();
    // Both tries fail for the frame that did not ask. For the one that did, the first succeeds and
    // the second fails.
    EXPECT_THAT(replies, ElementsAre(ElementsAre(false, false), ElementsAre(true, false)));
}

TEST_F(SocketServerTest, SessionNumbersCountConnectionsAndStartAgainAfterARestart)
{
    Serve();
    // Waits for the handler before the peer goes out of scope, so the message has arrived before
    // its connection closes. The count is a running total, since the handler keeps its entries.
    const auto connectAndSend = [&](size_t count) {
        RawSocket peer = RawSocket::ConnectTo();
        peer.Send(BuildRequestFrame("cli", false, "x"));
        ASSERT_TRUE(mHandler.WaitForCount(count));
    };
    for (size_t k = 1; k <= 3; ++k)
        connectAndSend(k);
    mServer->StopServer();
    mServer->RunServer(mHandler.Handler());
    // The fourth message overall, although it comes on the first connection after the restart.
    connectAndSend(4);
    std::vector<int64_t> ids;
    for (const auto& received : mHandler.Received())
        ids.push_back(received.mId);
    EXPECT_THAT(ids, ElementsAre(1, 2, 3, 1));
}

TEST_F(SocketServerTest, ANotificationWaitsForTheFrameBeingReadAndGoesOutOnceItIsComplete)
{
    Serve();
    RawSocket peer = RawSocket::ConnectTo();
    peer.Send(BuildRequestFrame("cli", false, "hello"));
    ASSERT_TRUE(mHandler.WaitForCount(1));
    // The recorded session is the handle by which the notification below finds this peer.
    const auto session = mHandler.Received()[0].mSession;

    const std::string frame = BuildRequestFrame("cli", false, "second");
    // Nine bytes: the whole length and the first five of the body.
    peer.Send(frame.substr(0, 9));
    // The server has begun the frame once a posted message, handled after the read, is seen.
    mServer->PostLocalMessage("local", "marker");
    ASSERT_TRUE(mHandler.WaitForCount(2));
    mServer->Notify(session, "news");
    // Several turns of the serving loop pass, the frame still half read.
    for (int k = 0; k < 3; ++k)
    {
        mServer->PostLocalMessage("local", "turn");
        // "hello" and "marker" are entries 1 and 2, so the three turns are waited for as 3, 4 and
        // 5.
        ASSERT_TRUE(mHandler.WaitForCount(3 + k));
    }
    EXPECT_TRUE(mServer->HasPendingNotifications());
    // A zero wait is enough here, because the turns above gave the server its chances to send.
    EXPECT_FALSE(peer.ReadFrameBody(std::chrono::milliseconds(0)));

    // Completing the frame is what lets the notification out.
    peer.Send(frame.substr(9));
    const auto body = peer.ReadFrameBody();
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, "source:" + std::string(kChannel) + "\nnotif:news");
    EXPECT_TRUE(TestWaits::PollUntil([&] { return !mServer->HasPendingNotifications(); }));
    // Five entries came before it, so the completed frame is at index 5.
    EXPECT_EQ(mHandler.Received()[5].mText, "second");
}

TEST_F(SocketServerTest, ASecondServerOnTheChannelHandlesPostedMessagesAndListensOnceTheFirstStops)
{
    Serve();
    ASSERT_TRUE(mServer->IsValid());
    RecordingHandler secondHandler;
    // Declared after its handler so that it is destroyed first.
    IPCServer second(kChannel, 1);
    second.RunServer(secondHandler.Handler());
    // Running and valid are separate: the second server's loop serves posted messages while the
    // channel is still held by the first.
    EXPECT_TRUE(second.IsRunning());
    EXPECT_FALSE(second.IsValid());
    second.PostLocalMessage("local", "posted");
    ASSERT_TRUE(secondHandler.WaitForCount(1));

    mServer->StopServer();
    // Nothing is called on the second server to make this happen; it takes the channel over by
    // itself once the first has stopped.
    ASSERT_TRUE(TestWaits::PollUntil([&] { return second.IsValid(); }));
    RawSocket peer = RawSocket::ConnectTo();
    ASSERT_TRUE(peer.IsOpen());
    peer.Send(BuildRequestFrame("cli", false, "to the second"));
    ASSERT_TRUE(secondHandler.WaitForCount(2));
    EXPECT_EQ(secondHandler.Received()[1].mText, "to the second");
    // The peer's message went to the second server only, and so did the posted one.
    EXPECT_EQ(mHandler.Count(), 0u);
}

TEST_F(SocketServerTest, ASocketLeftByAKilledServerIsReplacedWhenTheLockIsTaken)
{
    ASSERT_TRUE(PreparePrivateFolder(ChannelFolderPath()));
    const std::string path = SocketPath();
    // A child process plays the killed server: it binds and listens, then exits without unlinking.
    // The kernel closes its descriptor but leaves the socket file, which is the state the next
    // server has to cope with.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child reports through its exit status and leaves with _exit, so it runs no
        // destructors or test framework code inherited from the parent.
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const SSocketAddress address = MakeSocketAddress(path);
        const bool made = ::bind(listening, reinterpret_cast<const sockaddr*>(&address.mAddress), address.mLength) == 0 &&
                          ::listen(listening, 1) == 0;
        ::_exit(made ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat info {};
    // The file is still there after the child's end, so the failed connect that follows is due to
    // a dead socket and not to a missing one.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    ASSERT_FALSE(RawSocket::ConnectTo().IsOpen()); // nobody behind it

    Serve();
    EXPECT_TRUE(mServer->IsValid());
    RawSocket peer = RawSocket::ConnectTo();
    ASSERT_TRUE(peer.IsOpen());
    peer.Send(BuildRequestFrame("cli", false, "after the crash"));
    ASSERT_TRUE(mHandler.WaitForCount(1));
}

TEST_F(SocketServerTest, AFileOrALinkAtTheSocketPathIsLeftAndNothingListens)
{
    // The folder has to exist beforehand, because the test puts its file or link there before a
    // server has run.
    ASSERT_TRUE(PreparePrivateFolder(ChannelFolderPath()));
    const std::string path = SocketPath();
    const std::string target = mRuntime + "/target";
    std::ofstream(target) << "keep";
    // The first pass plants a regular file, the second a link to one. The entry is unlinked at the
    // end of a pass to make room for the next.
    for (const bool link : {false, true})
    {
        if (link)
            ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
        else
            std::ofstream(path) << "keep";
        Serve();
        EXPECT_FALSE(mServer->IsValid()) << link;
        // The server is gone before the path is looked at, so its shutdown is covered as well as
        // its start.
        mServer.reset();
        struct stat info {};
        // lstat reports on the link itself, where stat would follow it to the target and report a
        // regular file in both passes.
        ASSERT_EQ(::lstat(path.c_str(), &info), 0) << link;
        EXPECT_EQ(S_ISLNK(info.st_mode), link);
        EXPECT_EQ(S_ISREG(info.st_mode), !link);
        ::unlink(path.c_str());
    }
    // The target is read back to show that nothing was written through the link.
    std::ifstream kept(target);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");
}

TEST_F(SocketServerTest, AThrowingHandlerClosesOnlyItsSessionAndTheNextClientIsServed)
{
    mHandler.mOnMessage = [](IMessageServer::Session& session, const std::string& text, bool) {
        if (text == "throw")
            throw std::runtime_error("handler failed");
        session.Reply("ok");
    };
    Serve();
    IPCClient failing("a", kChannel, 1, {}, 5000, false, false);
    // The message is sent successfully; the failure shows up only in the wait for its reply.
    ASSERT_EQ(failing.SendMessageWithReply("throw", true).GetCode(), 0);
    std::string reply;
    // The session closes when the handler throws, so the caller learns of it as a lost connection,
    // well before its 5000 limit.
    EXPECT_EQ(failing.WaitForReply(reply).GetCode(), IPCErrorCode::kNoConnection);

    IPCClient next("b", kChannel, 1, {}, 5000, false, false);
    ASSERT_EQ(next.SendMessageWithReply("hello", true).GetCode(), 0);
    EXPECT_EQ(next.WaitForReply(reply).GetCode(), 0);
    EXPECT_EQ(reply, "ok");
    EXPECT_TRUE(mServer->IsRunning());
}

TEST_F(SocketServerTest, StopServerReturnsWhileAPeerNeverReadsItsNotifications)
{
    std::atomic<bool> notified{false};
    // Queued from the serving thread as the stop begins, so the final pass sends it blocking.
    mHandler.mOnMessage = [&](IMessageServer::Session&, const std::string& text, bool) {
        if (text != "stall")
            return;
        // The first entry is the peer's "hello", whose session receives the notification. 4 << 20
        // is 4 MiB, more than a socket normally buffers, so the send cannot finish while the peer
        // reads nothing.
        mServer->Notify(mHandler.Received()[0].mSession, std::string(4 << 20, 'n'));
        notified = true;
        // Keeps the serving thread inside the handler until the stop has begun; otherwise the loop
        // could take up the notification before the stop.
        TestWaits::PollUntil([&] { return !mServer->IsRunning(); });
    };
    Serve();
    RawSocket peer = RawSocket::ConnectTo();
    peer.Send(BuildRequestFrame("cli", false, "hello"));
    ASSERT_TRUE(mHandler.WaitForCount(1));
    // Posted locally, so the stall runs on the serving thread without a second peer.
    mServer->PostLocalMessage("local", "stall");
    ASSERT_TRUE(TestWaits::PollUntil([&] { return notified.load(); }));
    // The stop runs on its own thread so that a hang becomes a missed deadline rather than a stuck
    // test.
    auto stopped = std::async(std::launch::async, [&] { mServer->StopServer(); });
    const bool returned = stopped.wait_for(TestWaits::kDeadline) == std::future_status::ready;
    if (!returned)
        peer.Close(); // unblocks the send, so the failure ends
    EXPECT_TRUE(returned);
    // The lambda uses the fixture's server, so it has to be finished before TearDown resets that
    // server.
    stopped.wait();
    if (peer.IsOpen())
        EXPECT_TRUE(peer.WaitForClose());
}
} // namespace
} // namespace IpcTests
