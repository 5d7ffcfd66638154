// The XPC transport's server, sessions and client, over the local layer.

#include "XpcTestRig.h"

#include "basictools/ipc/IPCClient.h"
#include "basictools/ipc/IPCServer.h"
#include "basictools/ipc/XPCClient.h"
#include "basictools/ipc/XPCServer.h"
#include "basictools/ipc/XPCSession.h"
#include "tests/support/ConditionWaits.h"

#include <gmock/gmock.h>

#include <future>
#include <mutex>
#include <thread>

namespace IpcTests
{
namespace
{
using ::testing::ElementsAre;

// The tests share a recording handler, a gate that can hold it and a server made on the first
// Serve(). The handler's records are not cleared when the server restarts, so counts run on: the
// first message after a restart that follows two others is number 3.
class XpcTransportTest : public PrivateRuntimeFolder
{
protected:
    void TearDown() override
    {
        // A test that failed while a handler waited at the gate still stops its server.
        mGate.Open();
        mServer.reset();
        PrivateRuntimeFolder::TearDown();
    }

    void Serve()
    {
        if (!mServer)
            mServer = std::make_unique<IPCServer>(kChannel, kTransportXpc);
        mServer->RunServer(mHandler.Handler());
    }

    // A timeoutMs of 0 means that WaitForReply has no time limit.
    std::unique_ptr<XPCClient> MakeClient(const std::string& name = "cli", uint32_t timeoutMs = 30000)
    {
        return std::make_unique<XPCClient>(name, kChannel, NotificationCallback{}, timeoutMs, false, false);
    }

    // Each client sends one message, the first before the second: sessions 0 and 1.
    void Greet(XPCClient& first, XPCClient& second)
    {
        // Sessions are numbered in the order the server accepts them, so the second client sends
        // only once the first message was handled. Counting from `before` lets this run after
        // earlier messages. An ASSERT leaves just this function, hence the ASSERT_NO_FATAL_FAILURE
        // around the calls.
        const size_t before = mHandler.Count();
        ASSERT_EQ(first.SendMessage("one", true).GetCode(), 0);
        ASSERT_TRUE(mHandler.WaitForCount(before + 1));
        ASSERT_EQ(second.SendMessage("two", true).GetCode(), 0);
        ASSERT_TRUE(mHandler.WaitForCount(before + 2));
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& received : mHandler.Received())
            texts.push_back(received.mText);
        return texts;
    }

    RecordingHandler mHandler;
    Gate mGate;
    std::unique_ptr<IPCServer> mServer;
};

// The first message sets the session's source to "cli" and is delivered; the second breaks one
// rule, and the peer sees its connection become invalid. Each case uses its own connection,
// because the one before is closed by then.
TEST_F(XpcTransportTest, AMessageThatBreaksTheSessionsRulesClosesItAndReachesNoHandler)
{
    Serve();
    struct SCase
    {
        const char* mName;
        XpcDictionary mSecond;
    };
    XpcDictionary noSource;
    noSource.SetData("message", "no source");
    XpcDictionary noData;
    noData.SetString("source", "cli");
    XpcDictionary textAsString;
    textAsString.SetString("source", "cli");
    textAsString.SetString("message", "not data");
    const SCase cases[] = {{"another source", MessageOf("other", "from another")},
                           {"no source", noSource},
                           {"no message data", noData},
                           {"message as a string", textAsString}};
    size_t accepted = 0;
    for (const auto& entry : cases)
    {
        auto log = EventLog::Make();
        auto connection = XpcConnection::CreateMachService(ServiceNameFor(kChannel), nullptr, 0);
        connection->SetEventHandler(log->Handler());
        connection->Resume();
        connection->SendMessage(MessageOf("cli", "first"));
        connection->SendMessage(entry.mSecond);
        EXPECT_TRUE(log->WaitForInvalid()) << entry.mName;
        ASSERT_TRUE(mHandler.WaitForCount(++accepted));
    }
    mServer->StopServer();
    EXPECT_THAT(Texts(), ElementsAre("first", "first", "first", "first"));
}

TEST_F(XpcTransportTest, RepliesGoOnlyToAMessageThatAwaitsOneAndOnlyOnceWhileTheHandlerRuns)
{
    // Written on the server's thread after both replies: the client may hold the first
    // before the handler has returned, so the test waits for the record.
    std::mutex repliesMutex;
    std::vector<std::vector<bool>> replies;
    // Both replies are tried for every message, and the results are kept as a pair: "plain" awaits
    // none and gives false, false; "asks" gives true for the first and false for the second.
    mHandler.mOnMessage = [&](IMessageServer::Session& session, const std::string& text, bool) {
        std::vector<bool> answered{session.Reply("first answer to " + text), session.Reply("second answer")};
        const std::lock_guard<std::mutex> lock(repliesMutex);
        replies.push_back(std::move(answered));
    };
    Serve();
    IPCClient client("cli", kChannel, NotificationCallback{}, 30000, false, true);
    ASSERT_EQ(client.SendMessage("plain", false).GetCode(), 0);
    ASSERT_TRUE(mHandler.WaitForCount(1));
    ASSERT_EQ(client.SendMessageWithReply("asks", false).GetCode(), 0);
    std::string reply;
    ASSERT_EQ(client.WaitForReply(reply).GetCode(), 0);
    EXPECT_EQ(reply, "first answer to asks");
    const auto received = mHandler.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_FALSE(received[0].mReplyExpected);
    EXPECT_TRUE(received[1].mReplyExpected);
    EXPECT_EQ(received[1].mId, 0) << "both messages came on one connection";
    const auto recorded = [&] {
        const std::lock_guard<std::mutex> lock(repliesMutex);
        return replies;
    };
    EXPECT_TRUE(TestWaits::PollUntil([&] { return recorded().size() >= 2; }));
    EXPECT_THAT(recorded(), ElementsAre(ElementsAre(false, false), ElementsAre(true, false)));
    // The record still holds the session, so this call reaches a live object, yet it must return
    // false now that the handler is done.
    EXPECT_FALSE(received[1].mSession->Reply("after the handler returned"));
}

TEST_F(XpcTransportTest, AnAnswerWithoutMessageDataEndsWithSuccessAndAnEmptyText)
{
    LayerService service(ServiceNameFor(kChannel));
    service.mAnswer = [](const std::string&) {
        XpcDictionary answer;
        answer.SetString("source", kChannel);
        return answer;
    };
    auto client = MakeClient();
    ASSERT_EQ(client->SendMessageWithReply("echo", true).GetCode(), 0);
    // A starting value other than empty proves that WaitForReply writes the text; when the wait
    // times out, as in the next test, it is left as it was.
    std::string reply = "untouched";
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), 0);
    EXPECT_EQ(reply, "");
}

TEST_F(XpcTransportTest, AWaitThatTimesOutCancelsAndTheNextSendOpensANewConnection)
{
    mHandler.mOnMessage = [&](IMessageServer::Session& session, const std::string& text, bool) {
        if (text == "slow")
            mGate.Pass();
        session.Reply("late");
    };
    Serve();
    auto client = MakeClient("cli", 100);
    ASSERT_EQ(client->SendMessageWithReply("slow", true).GetCode(), 0);
    // Once the handler stands at the gate the request is known to have arrived, so the failure
    // after 100 ms comes from the missing answer and not from the delivery.
    ASSERT_TRUE(mGate.WaitForArrivals(1));
    std::string reply = "untouched";
    EXPECT_EQ(client->WaitForReply(reply).GetCode(), IPCErrorCode::kNoConnection);
    EXPECT_EQ(reply, "untouched");
    // The held handler has to return before "after" can be handled; its own "late" reply then goes
    // to a connection the client has given up.
    mGate.Open();
    ASSERT_TRUE(TestWaits::PollUntil([&] { return !client->IsConnected(); }));
    ASSERT_EQ(client->SendMessage("after", true).GetCode(), 0);
    ASSERT_TRUE(mHandler.WaitForCount(2));
    const auto received = mHandler.Received();
    EXPECT_EQ(received[1].mText, "after");
    EXPECT_EQ(received[1].mId, 1) << "a new connection";
}

TEST_F(XpcTransportTest, WithoutATimeOutTheWaitLastsUntilTheHandlerAnswers)
{
    mHandler.mOnMessage = [&](IMessageServer::Session& session, const std::string&, bool) {
        mGate.Pass();
        session.Reply("finally");
    };
    Serve();
    auto client = MakeClient("cli", 0);
    ASSERT_EQ(client->SendMessageWithReply("slow", true).GetCode(), 0);
    std::string reply;
    // std::launch::async is needed: a deferred task would report future_status::deferred below and
    // not run until get().
    auto waited = std::async(std::launch::async, [&] { return client->WaitForReply(reply); });
    ASSERT_TRUE(mGate.WaitForArrivals(1));
    // The handler is held at the gate, so no answer exists yet and the zero-length check must find
    // the wait still going. `reply` is read after get(), which orders it behind the other thread's
    // write.
    EXPECT_EQ(waited.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    mGate.Open();
    EXPECT_EQ(waited.get().GetCode(), 0);
    EXPECT_EQ(reply, "finally");
}

// Follows HasPendingNotifications through four states: not yet started, serving, restarted and
// stopped. Serving and restarted queue a step, so the test polls until it ran; the other two queue
// nothing, so false is expected at once.
TEST_F(XpcTransportTest, NotifyWithoutAQueueQueuesNothingAndPendingEndsOnceTheStepsRan)
{
    mServer = std::make_unique<IPCServer>(kChannel, kTransportXpc);
    std::weak_ptr<IMessageServer::Session> none;
    mServer->Notify(none, "before serving");
    EXPECT_FALSE(mServer->HasPendingNotifications());
    Serve();
    XpcPeer peer;
    peer.Send("peer", "hello");
    ASSERT_TRUE(mHandler.WaitForCount(1));
    const auto session = mHandler.Received()[0].mSession;
    for (int k = 0; k < 20; ++k)
        mServer->Notify(session, "note " + std::to_string(k));
    // Just the first of the 20 notes is read here; the count at the end covers the rest, up to
    // "note 19".
    EXPECT_EQ(peer.NextNotification(), std::optional<std::string>("note 0"));
    ASSERT_TRUE(TestWaits::PollUntil([&] { return !mServer->HasPendingNotifications(); }));
    mServer->StopServer();
    ASSERT_TRUE(peer.Log()->WaitForInvalid());
    // Right after a new start the old session is closed: whenever the step runs, nothing goes.
    Serve();
    mServer->Notify(session, "after the restart");
    ASSERT_TRUE(TestWaits::PollUntil([&] { return !mServer->HasPendingNotifications(); }));
    mServer->StopServer();
    mServer->Notify(session, "after the stop");
    EXPECT_FALSE(mServer->HasPendingNotifications());
    EXPECT_EQ(peer.Log()->Messages().size(), 20u);
}

// A restart numbers sessions from 0 again, so the ids are 0 and 1 from the first run and 0 for
// "three". The second client reconnects as part of its SendMessage, without a call to Connect().
TEST_F(XpcTransportTest, StopServerEndsEveryClientsConnectionAndNumbersStartAgain)
{
    Serve();
    auto first = MakeClient("first");
    auto second = MakeClient("second");
    ASSERT_NO_FATAL_FAILURE(Greet(*first, *second));
    mServer->StopServer();
    EXPECT_FALSE(mServer->IsRunning());
    EXPECT_TRUE(TestWaits::PollUntil([&] { return !first->IsConnected() && !second->IsConnected(); }));

    Serve();
    ASSERT_EQ(second->SendMessage("three", true).GetCode(), 0);
    ASSERT_TRUE(mHandler.WaitForCount(3));
    std::vector<int64_t> ids;
    for (const auto& received : mHandler.Received())
        ids.push_back(received.mId);
    EXPECT_THAT(ids, ElementsAre(0, 1, 0));
}

// The name travels as the message's source, and the session keeps the one it saw first.
TEST_F(XpcTransportTest, ANewNameIsRefusedOnTheOldConnectionAndAcceptedOnANewOne)
{
    Serve();
    auto client = MakeClient("first name");
    ASSERT_EQ(client->SendMessage("one", true).GetCode(), 0);
    ASSERT_TRUE(mHandler.WaitForCount(1));
    client->SetName("second name");
    // The send itself succeeds, as the refusal happens at the server; the client learns of it when
    // its connection closes. The handler does not see "two", so "three" brings the count to 2 and
    // arrives on session 1.
    ASSERT_EQ(client->SendMessage("two", true).GetCode(), 0);
    ASSERT_TRUE(TestWaits::PollUntil([&] { return !client->IsConnected(); }));
    ASSERT_EQ(client->Connect().GetCode(), 0);
    ASSERT_EQ(client->SendMessage("three", false).GetCode(), 0);
    ASSERT_TRUE(mHandler.WaitForCount(2));
    const auto received = mHandler.Received();
    EXPECT_THAT(Texts(), ElementsAre("one", "three"));
    EXPECT_EQ(received[1].mName, "second name");
    EXPECT_EQ(received[1].mId, 1);
}

TEST_F(XpcTransportTest, AFailingListenerStopsTheServerAndTheNextRunServesAgain)
{
    Serve();
    std::vector<XpcConnectionPtr> listeners;
    ASSERT_TRUE(TestWaits::PollUntil([&] {
        listeners = XpcTestHooks::LiveConnections(ServiceNameFor(kChannel), XpcRole::Listener);
        return !listeners.empty();
    }));
    XpcTestHooks::FailListener(listeners.front());
    // The vector holds strong pointers; clearing it ends the test's share in the failed listener
    // before the same IPCServer serves again.
    listeners.clear();
    EXPECT_TRUE(TestWaits::PollUntil([&] { return !mServer->IsRunning(); }));
    Serve();
    EXPECT_TRUE(mServer->IsRunning());
    auto client = MakeClient();
    ASSERT_EQ(client->SendMessage("again", true).GetCode(), 0);
    EXPECT_TRUE(mHandler.WaitForCount(1));
}

TEST_F(XpcTransportTest, TerminationImminentClosesThatSessionAndAnInterruptionChangesNothing)
{
    Serve();
    auto first = MakeClient("first");
    auto second = MakeClient("second");
    ASSERT_NO_FATAL_FAILURE(Greet(*first, *second));
    // AcceptedPeers lists the oldest first and Greet fixed the order, so peers[0] is the server's
    // end of `first`.
    const auto peers = AcceptedPeers();
    ASSERT_EQ(peers.size(), 2u);
    XpcTestHooks::DeliverError(peers[0], XpcErrorKind::ConnectionInterrupted);
    ASSERT_EQ(first->SendMessage("still here", false).GetCode(), 0);
    ASSERT_TRUE(mHandler.WaitForCount(3));
    XpcTestHooks::DeliverError(peers[0], XpcErrorKind::TerminationImminent);
    EXPECT_TRUE(TestWaits::PollUntil([&] { return !first->IsConnected(); }));
    ASSERT_EQ(second->SendMessage("unaffected", false).GetCode(), 0);
    ASSERT_TRUE(mHandler.WaitForCount(4));
    EXPECT_TRUE(second->IsConnected());
    EXPECT_THAT(Texts(), ElementsAre("one", "two", "still here", "unaffected"));
}

// The handlers of these two hold sessions only where the test says: the rig's recording
// handler would keep every one.
TEST_F(XpcTransportTest, ASessionKeptByTheHandlerAndReleasedOnTheQueueLetsTheServerStop)
{
    // `kept` is the one strong reference the test holds; `keptWeak` watches the session without
    // prolonging its life, and serves Notify too.
    std::shared_ptr<IMessageServer::Session> kept;
    std::weak_ptr<IMessageServer::Session> keptWeak;
    std::atomic<int> handled{0};
    mServer = std::make_unique<IPCServer>(kChannel, kTransportXpc);
    mServer->RunServer([&](std::shared_ptr<IMessageServer::Session> session, const std::string& text, bool) {
        if (text == "keep")
        {
            kept = session;
            keptWeak = session;
        }
        else if (text == "block")
            mGate.Pass();
        else if (text == "drop")
            kept.reset();
        ++handled;
    });
    auto keeper = MakeClient("keeper");
    auto blocker = MakeClient("blocker");
    ASSERT_EQ(keeper->SendMessage("keep", true).GetCode(), 0);
    ASSERT_TRUE(TestWaits::PollUntil([&] { return handled.load() == 1; }));
    ASSERT_EQ(blocker->SendMessage("block", true).GetCode(), 0);
    ASSERT_TRUE(mGate.WaitForArrivals(1));
    // With the queue held, the stop's close-all, the notification and the release of the
    // kept session line up behind the handler; the release may come before the session's
    // final event, on the queue.
    auto stopped = std::async(std::launch::async, [&] { mServer->StopServer(); });
    mServer->Notify(keptWeak, "note");
    // The local message runs through the same handler on the server's queue, so kept.reset()
    // happens there and may destroy the session on the very queue its events use.
    mServer->PostLocalMessage("local", "drop");
    mGate.Open();
    EXPECT_EQ(stopped.wait_for(TestWaits::kDeadline), std::future_status::ready);
    EXPECT_FALSE(mServer->IsRunning());
    EXPECT_TRUE(TestWaits::PollUntil([&] { return keptWeak.expired(); }));
}

TEST_F(XpcTransportTest, ASessionDestroyedOnTheQueueBeforeItsFinalEventLeavesTheWaitToOthers)
{
    LayerService service("test.sessions");
    service.KeepPeersIdle();
    auto client = XpcConnection::CreateMachService("test.sessions", nullptr, 0);
    auto clientLog = EventLog::Make();
    client->SetEventHandler(clientLog->Handler());
    client->Resume();
    client->SendMessage(MessageOf("cli", "hello"));
    ASSERT_TRUE(TestWaits::PollUntil([&] { return !service.Peers().empty(); }));
    auto deferred = std::make_shared<DeferredReleases>();
    std::atomic<int> handled{0};
    std::shared_ptr<XPCSession> session;
    // Creating the session in a queue step keeps its events behind that step, so `session` is
    // assigned before the handler can run on the queue.
    service.Queue()->Sync([&] {
        auto peer = service.Peers().front();
        peer->SetTargetQueue(service.Queue());
        session = XPCSession::Create(0, kChannel, peer, [&](auto, const std::string&, bool) { ++handled; }, deferred);
    });
    ASSERT_TRUE(TestWaits::PollUntil([&] { return handled.load() == 1; }));
    std::promise<void> destroyed;
    auto done = destroyed.get_future();
    // The session's last reference goes on the queue that would also deliver its final event. A
    // destructor waiting there for the event would block the queue and the event with it, so
    // `done` must become ready without it.
    service.Queue()->Async([&] {
        session.reset();
        destroyed.set_value();
    });
    ASSERT_EQ(done.wait_for(TestWaits::kDeadline), std::future_status::ready);
    EXPECT_TRUE(clientLog->WaitForInvalid()) << "the session closed its connection";
    // What the session leaves in `deferred` stays there until it has settled, so releasing is
    // retried until the count is 0.
    EXPECT_TRUE(TestWaits::PollUntil([&] {
        deferred->ReleaseSettled();
        return deferred->Count() == 0;
    }));
}

// This constructor takes no transport argument; the server listens on the XPC transport, so a
// message that arrives came from an XPC client.
TEST_F(XpcTransportTest, TheSecondClientConstructorMakesAnXpcClient)
{
    Serve();
    IPCClient client("cli", kChannel, NotificationCallback{}, 30000, true, true);
    ASSERT_EQ(client.SendMessage("hello", false).GetCode(), 0);
    ASSERT_TRUE(mHandler.WaitForCount(1));
    EXPECT_EQ(mHandler.Received()[0].mName, "cli");
}

TEST_F(XpcTransportTest, NotificationsReachTheClientsCallback)
{
    std::mutex mutex;
    std::vector<std::string> notes;
    IPCClient client("cli", kChannel, kTransportXpc, [&](const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        notes.push_back(text);
    }, 30000, false, false);
    Serve();
    ASSERT_EQ(client.SendMessage("hello", true).GetCode(), 0);
    ASSERT_TRUE(mHandler.WaitForCount(1));
    // The length 8 is 4 letters, the zero byte and 3 letters; without it the string would end at
    // "line" and not show that a zero byte survives the trip.
    mServer->Notify(mHandler.Received()[0].mSession, std::string("line\0two", 8));
    ASSERT_TRUE(TestWaits::PollUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !notes.empty();
    }));
    // A callback may still come, so the comparison holds the lock; `lock` is destroyed before
    // `client`, which frees the mutex for a callback during the client's destruction.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_THAT(notes, ElementsAre(std::string("line\0two", 8)));
}
} // namespace
} // namespace IpcTests
