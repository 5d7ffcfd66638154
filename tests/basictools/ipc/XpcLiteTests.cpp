// The local XPC-like layer the XPC transport runs on: its connections' events and reply
// blocks, its endpoint in the channel folder and its wire format.

#include "XpcTestRig.h"

#include "basictools/ipc/xpclite/OrphanThreads.h"
#include "basictools/ipc/xpclite/XpcWire.h"

#include <gmock/gmock.h>

#include <dirent.h>
#include <future>
#include <set>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>

namespace IpcTests
{
namespace
{
constexpr const char* kService = "test.layer";

// Provides a client queue on which events and reply blocks arrive, and a way to wait until that
// queue has caught up.
class XpcLiteTest : public PrivateRuntimeFolder
{
protected:
    // A client connection whose events land on a queue the test can synchronise with.
    XpcConnectionPtr Connect(const std::shared_ptr<EventLog>& log, const std::string& name = kService)
    {
        auto connection = XpcConnection::CreateMachService(name, mClientQueue, 0);
        // The handler is set before the connection is resumed, so it is in place for the first
        // event.
        connection->SetEventHandler(log->Handler());
        connection->Resume();
        return connection;
    }
    // Every step queued on the client's queue so far has run.
    void SettleClientQueue() { mClientQueue->Sync([] {}); }
    // The socket path belonging to a service name, for tests that look at the file itself.
    std::string EndpointPath(const std::string& name = kService) const
    {
        return ChannelPathsFor(XpcEndpointName(name)).mSocket;
    }

    // Created by the fixture rather than by the connection, because SettleClientQueue needs a
    // handle to the same queue.
    XpcQueuePtr mClientQueue = XpcQueue::Create("test.client");
};

TEST_F(XpcLiteTest, ACancelledConnectionWithTrafficEndsWithExactlyOneInvalidEvent)
{
    LayerService service(kService);
    auto log = EventLog::Make();
    auto connection = Connect(log);
    // The reply blocks run on the queue's thread while the test thread reads the count, hence the
    // atomic.
    std::atomic<int> replies{0};
    for (int k = 0; k < 50; ++k)
    {
        connection->SendMessage(MessageOf("cli", "plain"));
        connection->SendMessageWithReply(MessageOf("cli", "echo"), nullptr, [&](const XpcObjectPtr&) { ++replies; });
    }
    // Ten of the 100 messages are enough to go on, so the cancel can fall in the middle of the
    // traffic.
    ASSERT_TRUE(service.WaitForReceived(10));
    connection->Cancel();
    ASSERT_TRUE(log->WaitForInvalid());
    // Nothing gets through after the final event: not an injected error, not a send, not a
    // second cancel.
    XpcTestHooks::DeliverError(connection, XpcErrorKind::ConnectionInterrupted);
    connection->SendMessage(MessageOf("cli", "late"));
    connection->Cancel();
    // Without this the checks could run before a wrongly queued event had its turn, and would miss
    // it.
    SettleClientQueue();
    EXPECT_EQ(log->CountOf(XpcErrorKind::ConnectionInvalid), 1u);
    EXPECT_TRUE(IsError(log->Events().back(), XpcErrorKind::ConnectionInvalid));
    // A block runs once whether its answer came or the cancel ended it, so the total is 50 however
    // far the service got.
    EXPECT_EQ(replies.load(), 50);
}

// The ways a pending reply can end: with an answer, by a cancel on the client's side or on the
// service's side, or by the peer closing its socket with no answer.
enum class ReplyEnd
{
    Answer,
    ClientCancel,
    PeerCancel,
    PeerGone
};

class XpcLiteReplyTest : public XpcLiteTest, public ::testing::WithParamInterface<ReplyEnd>
{
};

TEST_P(XpcLiteReplyTest, TheReplyBlockRunsOnceWithTheAnswerOrConnectionInvalid)
{
    const ReplyEnd end = GetParam();
    // Exactly one of the two is filled, since both would serve the same name. PeerGone uses the
    // raw server because it has to close the bare socket.
    std::optional<LayerService> service;
    std::optional<RawServer> raw;
    if (end == ReplyEnd::PeerGone)
        raw.emplace(XpcEndpointName(kService));
    else
        service.emplace(kService);
    auto log = EventLog::Make();
    auto connection = Connect(log);
    std::mutex mutex;
    std::vector<XpcObjectPtr> calls;
    // "echo me" is answered with "re: echo me". For the other endings the text is "hold", and the
    // block has to be ended by what the switch does.
    connection->SendMessageWithReply(MessageOf("cli", end == ReplyEnd::Answer ? "echo me" : "hold"), nullptr,
                                     [&](const XpcObjectPtr& reply) {
                                         std::lock_guard<std::mutex> lock(mutex);
                                         calls.push_back(reply);
                                     });
    switch (end)
    {
    case ReplyEnd::Answer:
        break;
    case ReplyEnd::ClientCancel:
        // The service has the message before the cancel, so the reply is really outstanding at
        // that moment. The next case waits for the same reason.
        ASSERT_TRUE(service->WaitForReceived(1));
        connection->Cancel();
        break;
    case ReplyEnd::PeerCancel:
        ASSERT_TRUE(service->WaitForReceived(1));
        service->Peers().front()->Cancel();
        break;
    case ReplyEnd::PeerGone:
    {
        RawSocket peer = raw->Accept();
        ASSERT_TRUE(peer.IsOpen());
        char first = 0;
        // One byte of the request is enough to know that it was sent. The peer then closes without
        // answering.
        ASSERT_EQ(::recv(peer.Get(), &first, 1, 0), 1);
        peer.Close();
        break;
    }
    }
    ASSERT_TRUE(TestWaits::PollUntil([&] {
        // The block runs on the client queue's thread and takes the same mutex to record its call.
        std::lock_guard<std::mutex> lock(mutex);
        return !calls.empty();
    }));
    // Whatever else happens to the connection, the block is not called again.
    connection->Cancel();
    ASSERT_TRUE(log->WaitForInvalid());
    // Settling comes before the lock is taken: a block still queued would need this mutex, and
    // waiting for the queue while holding it would block both threads.
    SettleClientQueue();
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(calls.size(), 1u);
    if (end == ReplyEnd::Answer)
    {
        // The type is asserted first, because the cast below is valid only for a dictionary.
        ASSERT_EQ(calls[0]->GetType(), XpcType::Dictionary);
        EXPECT_EQ(static_cast<const XpcDictionary&>(*calls[0]).GetData("message"), "re: echo me");
    }
    else
        EXPECT_TRUE(IsError(calls[0], XpcErrorKind::ConnectionInvalid));
}

// The four endings share one body, so the check for a single call is the same whichever way the
// reply ends.
INSTANTIATE_TEST_SUITE_P(Ends, XpcLiteReplyTest,
                         ::testing::Values(ReplyEnd::Answer, ReplyEnd::ClientCancel, ReplyEnd::PeerCancel,
                                           ReplyEnd::PeerGone));

TEST_F(XpcLiteTest, OnlyAMessageSentWithAReplyBlockHasAReplyOnItsConnection)
{
    LayerService service(kService);
    auto log = EventLog::Make();
    auto connection = Connect(log);
    connection->SendMessage(MessageOf("cli", "plain"));
    // The block does nothing; that one was given is what makes the message answerable.
    connection->SendMessageWithReply(MessageOf("cli", "asks"), nullptr, [](const XpcObjectPtr&) {});
    ASSERT_TRUE(service.WaitForReceived(2));
    const auto received = service.Received();
    // A plain message yields no reply object, so a service has to check for null before filling
    // one in.
    EXPECT_EQ(XpcDictionary::CreateReply(*received[0]), nullptr);
    const auto reply = XpcDictionary::CreateReply(*received[1]);
    ASSERT_NE(reply, nullptr);
    // The reply is tied to the service's own connection to this client, which is where it has to
    // be sent, and it starts without entries.
    EXPECT_EQ(reply->GetRemoteConnection(), service.Peers().front());
    EXPECT_TRUE(reply->GetEntries().empty());
}

TEST_F(XpcLiteTest, AConnectionToANameNobodyServesFailsOnlyOnceResumed)
{
    auto log = EventLog::Make();
    auto connection = XpcConnection::CreateMachService("nobody.serves", mClientQueue, kXpcPrivileged);
    connection->SetEventHandler(log->Handler());
    // The queue is drained before the resume, so the empty log shows that nothing was delivered
    // rather than that nothing had run yet.
    SettleClientQueue();
    EXPECT_TRUE(log->Events().empty());
    EXPECT_TRUE(connection->IsPrivileged());
    connection->Resume();
    ASSERT_TRUE(log->WaitForInvalid());
    // Drained again to catch a second event: the final one must come alone.
    SettleClientQueue();
    EXPECT_EQ(log->Events().size(), 1u);
}

TEST_F(XpcLiteTest, AMessageAboveTheCapIsRefusedAndEndsTheConnection)
{
    LayerService service(kService);
    auto log = EventLog::Make();
    auto connection = Connect(log);
    std::atomic<bool> invalidReply{false};
    // The text alone is 2 MiB, before the other entries and the header are added.
    connection->SendMessageWithReply(MessageOf("cli", std::string(2u << 20, 'x')), nullptr,
                                     [&](const XpcObjectPtr& reply) {
                                         invalidReply = IsError(reply, XpcErrorKind::ConnectionInvalid);
                                     });
    ASSERT_TRUE(log->WaitForInvalid());
    // Polled apart from the final event, so the test does not depend on which of the two arrives
    // first.
    EXPECT_TRUE(TestWaits::PollUntil([&] { return invalidReply.load(); }));
    // The message is stopped on the sending side, so the service sees nothing of it.
    EXPECT_TRUE(service.Received().empty());
}

TEST_F(XpcLiteTest, AFrameAnnouncingMoreThanTheCapEndsTheReceivingConnection)
{
    RawServer raw(XpcEndpointName(kService));
    auto log = EventLog::Make();
    auto connection = Connect(log);
    RawSocket peer = raw.Accept();
    ASSERT_TRUE(peer.IsOpen());
    const uint32_t length = (2u << 20);
    // Just the four length bytes go out. No body follows and the peer stays open, so the announced
    // length is what ends the connection.
    peer.Send(std::string(reinterpret_cast<const char*>(&length), sizeof length));
    EXPECT_TRUE(log->WaitForInvalid());
}

TEST_F(XpcLiteTest, TheEndpointIsAPrivateSocketThatOnlyItsListenerRemoves)
{
    // Declared outside the block, and so still there when the second listener inside it goes away.
    auto listenerLog = EventLog::Make();
    {
        LayerService service(kService);
        auto log = EventLog::Make();
        auto connection = Connect(log);
        connection->SendMessage(MessageOf("cli", "hello"));
        ASSERT_TRUE(service.WaitForReceived(1));
        struct stat info {};
        ASSERT_EQ(::lstat(EndpointPath().c_str(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        // Masking with 0777 keeps the permission bits only: the owner can read and write, group
        // and others have no access.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // A second listener of the name fails, and leaves the first one's socket in place.
        auto second = XpcConnection::CreateMachService(kService, service.Queue(), kXpcListener);
        second->SetEventHandler(listenerLog->Handler());
        second->Resume();
        // The failure has been reported before the path is checked again, so the check sees what
        // the failed listener left behind.
        ASSERT_TRUE(listenerLog->WaitForInvalid());
        EXPECT_EQ(::lstat(EndpointPath().c_str(), &info), 0);
        connection->Cancel();
        ASSERT_TRUE(log->WaitForInvalid());
    }
    struct stat gone {};
    // The first listener went with the inner block, and its socket file went with it.
    EXPECT_NE(::lstat(EndpointPath().c_str(), &gone), 0);
}

TEST_F(XpcLiteTest, AListenerInAFolderOthersCanReachFails)
{
    ASSERT_TRUE(PreparePrivateFolder(ChannelFolderPath()));
    // The folder is prepared properly and then opened to group and others, so its mode is the one
    // thing wrong with it.
    ASSERT_EQ(::chmod(ChannelFolderPath().c_str(), 0755), 0);
    auto queue = XpcQueue::Create("test.listener");
    auto log = EventLog::Make();
    auto listener = XpcConnection::CreateMachService(kService, queue, kXpcListener);
    listener->SetEventHandler(log->Handler());
    listener->Resume();
    ASSERT_TRUE(log->WaitForInvalid());
    struct stat info {};
    // No socket file was made, so the folder is judged before the endpoint appears in it.
    EXPECT_NE(::lstat(EndpointPath().c_str(), &info), 0);
}

TEST_F(XpcLiteTest, TheFailureHookEndsAListenerAndTheOtherErrorsReachItsHandler)
{
    LayerService service(kService);
    auto log = EventLog::Make();
    // The hooked listener has a name of its own but runs on the service's queue.
    const auto listener = XpcConnection::CreateMachService("test.hooked", service.Queue(), kXpcListener);
    listener->SetEventHandler(log->Handler());
    listener->Resume();
    // Two errors that the listener survives come first. FailListener has to be last, because the
    // final event ends delivery.
    XpcTestHooks::DeliverError(listener, XpcErrorKind::ConnectionInterrupted);
    XpcTestHooks::DeliverError(listener, XpcErrorKind::TerminationImminent);
    XpcTestHooks::FailListener(listener);
    ASSERT_TRUE(log->WaitForInvalid());
    std::vector<XpcErrorKind> kinds;
    for (const auto& event : log->Events())
        kinds.push_back(static_cast<const XpcError&>(*event).GetKind());
    EXPECT_THAT(kinds, ::testing::ElementsAre(XpcErrorKind::ConnectionInterrupted, XpcErrorKind::TerminationImminent,
                                              XpcErrorKind::ConnectionInvalid));
}

TEST(XpcQueueTest, StepsRunInOrderOnOneThreadAndSyncOnTheQueueRunsAtOnce)
{
    auto queue = XpcQueue::Create("IPCServer_dispatch_queue");
    EXPECT_EQ(queue->GetLabel(), "IPCServer_dispatch_queue");
    // Both vectors are filled on the queue's thread without a lock. The test reads them only after
    // the Sync below, which returns when the earlier steps have run.
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int k = 0; k < 100; ++k)
        queue->Async([&, k] {
            order.push_back(k);
            threads.push_back(std::this_thread::get_id());
            // The throw comes after both entries are made, so the count still reaches 100. Steps
            // 51 to 99 show that the exception neither ends the thread nor stops the queue.
            if (k == 50)
                throw std::runtime_error("dropped");
        });
    bool nested = false;
    // The inner Sync is called from the queue's own thread. Queued behind the step that waits for
    // it, it could not start, so it has to run in place.
    queue->Sync([&] { queue->Sync([&] { nested = queue->IsCurrent(); }); });
    EXPECT_TRUE(nested);
    // The test's thread is not the queue's, although it has just waited on it.
    EXPECT_FALSE(queue->IsCurrent());
    ASSERT_EQ(order.size(), 100u);
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(order[k], k);
    // A set keeps distinct values, so a size of 1 means the 100 steps shared a thread.
    EXPECT_EQ(std::set<std::thread::id>(threads.begin(), threads.end()).size(), 1u);
}

TEST(XpcQueueTest, AQueueReleasedByItsOwnStepEnds)
{
    auto queue = XpcQueue::Create("self");
    std::promise<void> ran;
    auto done = ran.get_future();
    // The step holds its own handle and drops it while running, so the queue can lose its last
    // handle on its own thread. The lambda is mutable because it changes its captured copy.
    queue->Async([&ran, held = queue]() mutable {
        held.reset();
        ran.set_value();
    });
    queue.reset();
    // The promise is kept only after the handle is dropped, so a release that waited for its own
    // thread would miss the deadline here.
    EXPECT_EQ(done.wait_for(TestWaits::kDeadline), std::future_status::ready);
}

// The threads of this process.
size_t RunningThreads()
{
    // Linux lists one folder per thread under /proc/self/task. Names starting with a dot are the
    // folder's own entries and are left out of the count.
    size_t count = 0;
    DIR* tasks = opendir("/proc/self/task");
    // An unreadable folder gives 0, which is below the count for a running process.
    if (tasks == nullptr)
        return 0;
    while (const dirent* task = readdir(tasks))
        count += task->d_name[0] == '.' ? 0 : 1;
    closedir(tasks);
    return count;
}

// Says which thread lets go: the test's, or the one belonging to the queue.
enum class ReleasedOn
{
    AnotherThread,
    ItsOwnThread
};

// One way to release, with mWhat as its description in failure messages.
struct SReleaseCase
{
    const char* mWhat;
    bool mConnection; // a resumed client connection with its private queue, or a bare queue
    ReleasedOn mOn;
};

// GoogleTest finds this overload by the argument's type and prints the description in place of the
// raw bytes of the struct.
void PrintTo(const SReleaseCase& c, std::ostream* out)
{
    *out << c.mWhat;
}

class XpcThreadsTest : public PrivateRuntimeFolder, public ::testing::WithParamInterface<SReleaseCase>
{
};

// Whoever releases the last handle of a queue or a resumed connection, and on whichever thread,
// every thread they started ends and is joined: none is left running, or unjoined, to the exit
// or a library's unload.
TEST_P(XpcThreadsTest, ReleasingAQueueOrAConnectionLeavesNoThreadOfItsOwn)
{
    const SReleaseCase& c = GetParam();
    // A thread started and joined first: a sanitizer's runtime starts a helper thread of its own
    // with the process's first thread, which must count in the figure before, not after.
    std::thread([] {}).join();
    // Taken before a queue or connection exists, so a thread beyond this number belongs to the
    // case under test.
    const size_t before = RunningThreads();
    std::promise<void> released;
    auto done = released.get_future();
    if (c.mConnection)
    {
        // Nobody serves the name: once resumed, the connection's final event comes on its own
        // queue, whose handler lets the connection go there.
        auto holder = std::make_shared<XpcConnectionPtr>(XpcConnection::CreateMachService("test.nobody", nullptr, 0));
        // Used for setting up and resuming only. Once resumed, the handler may already have
        // released the connection, so the reference is not touched again.
        XpcConnection& connection = **holder;
        if (c.mOn == ReleasedOn::ItsOwnThread)
            connection.SetEventHandler([holder, &released](const XpcObjectPtr& event) {
                // The check that the holder is still full lets this branch run once; a second
                // set_value on the same promise would throw.
                if (IsError(event, XpcErrorKind::ConnectionInvalid) && *holder)
                {
                    holder->reset();
                    released.set_value();
                }
            });
        connection.Resume();
        if (c.mOn == ReleasedOn::AnotherThread)
        {
            holder->reset();
            released.set_value();
        }
    }
    else
    {
        auto queue = XpcQueue::Create("test.released");
        // The step captures a handle of its own, so the queue can outlive the reset below until
        // the step has let go.
        if (c.mOn == ReleasedOn::ItsOwnThread)
            queue->Async([held = queue, &released]() mutable {
                held.reset();
                released.set_value();
            });
        else
            released.set_value();
        queue.reset();
    }
    // Waits for the release itself first, so the thread counts that follow are taken after it.
    ASSERT_EQ(done.wait_for(TestWaits::kDeadline), std::future_status::ready) << c.mWhat;
    // Polled because a released thread may need a moment to end.
    EXPECT_TRUE(TestWaits::PollUntil([&] { return RunningThreads() <= before; })) << c.mWhat << ": still running";
    EXPECT_TRUE(TestWaits::PollUntil([] {
        // A thread cannot join itself, so one that released its own queue has to be joined
        // elsewhere. JoinEnded is repeated until no such thread is left.
        OrphanThreads::JoinEnded();
        return OrphanThreads::Count() == 0;
    })) << c.mWhat << ": not joined";
}

INSTANTIATE_TEST_SUITE_P(
    Releases, XpcThreadsTest,
    ::testing::Values(SReleaseCase{"a queue released on another thread", false, ReleasedOn::AnotherThread},
                      SReleaseCase{"a queue released by its own step", false, ReleasedOn::ItsOwnThread},
                      SReleaseCase{"a connection released on another thread", true, ReleasedOn::AnotherThread},
                      SReleaseCase{"a connection released on its own queue", true, ReleasedOn::ItsOwnThread}),
    [](const ::testing::TestParamInfo<SReleaseCase>& info) {
        // Test names may not contain spaces, so mWhat cannot serve. The two fields give four
        // distinct names, for example ConnectionOnItsOwnThread.
        return std::string(info.param.mConnection ? "Connection" : "Queue") +
               (info.param.mOn == ReleasedOn::ItsOwnThread ? "OnItsOwnThread" : "OnAnotherThread");
    });

// The wire: a round trip, then bodies the decoder refuses.
std::string Entry(const std::string& key, uint8_t type, const std::string& value)
{
    // Writes one entry by hand: key length, key, type byte, value length, value. For "source", 1
    // and "cli" that is 4 + 6 + 1 + 4 + 3 = 18 bytes. Nothing is checked, so the tests can build
    // entries the decoder has to refuse.
    std::string bytes;
    const auto put = [&](uint32_t number) { bytes.append(reinterpret_cast<const char*>(&number), 4); };
    put(static_cast<uint32_t>(key.size()));
    bytes += key;
    bytes.push_back(static_cast<char>(type));
    put(static_cast<uint32_t>(value.size()));
    bytes += value;
    return bytes;
}

std::string Header(uint8_t kind = 0)
{
    // Nine bytes: the kind, then a number of eight zero bytes.
    return std::string(1, static_cast<char>(kind)) + std::string(8, '\0');
}

TEST(XpcWireTest, AFrameReadsBackAsItWasWritten)
{
    // The text holds a zero byte and a line break, which have to survive the trip; the explicit
    // size 4 keeps the literal from ending at the zero.
    XpcDictionary written = MessageOf("cli", std::string("a\0b\n", 4));
    written.SetData("empty", "");
    // The eight bytes of the number all differ, so a lost or swapped byte would show.
    const auto frame = EncodeXpcFrame(XpcFrameKind::Request, 0x0102030405060708ull, written);
    ASSERT_TRUE(frame);
    // The length counts the body only and not its own four bytes, which is why decoding starts at
    // offset 4.
    ASSERT_EQ(ReadXpcLength(reinterpret_cast<const unsigned char*>(frame->data())), frame->size() - 4);
    const auto read = DecodeXpcBody(frame->data() + 4, frame->size() - 4);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mKind, XpcFrameKind::Request);
    EXPECT_EQ(read->mNumber, 0x0102030405060708ull);
    EXPECT_EQ(read->mDictionary.GetString("source"), "cli");
    EXPECT_EQ(read->mDictionary.GetData("message"), std::string("a\0b\n", 4));
    EXPECT_EQ(read->mDictionary.GetData("empty"), "");
    // An entry is found only under the type it was written with: "source" exists, but asking for
    // it as data gives nothing.
    EXPECT_EQ(read->mDictionary.GetData("source"), std::nullopt) << "a string is not data";
}

TEST(XpcWireTest, MalformedBodiesAreRefused)
{
    const std::string good = Entry("source", 1, "cli");
    // The short header has 5 of its 9 bytes. The key past the end announces 16 bytes and has 2.
    // The cut value announces 3 and has 2. The last value fills the cap alone, so the header's 9
    // bytes and the entry's other 16 put the body 25 over.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"short header", Header().substr(0, 5)},
        {"unknown kind", Header(3) + good},
        {"nested dictionary", Header() + Entry("inner", 3, "")},
        {"unknown type", Header() + Entry("key", 9, "x")},
        {"key past the end", Header() + std::string("\x10\0\0\0ab", 6)},
        {"value past the end", Header() + good.substr(0, good.size() - 1)},
        {"repeated key", Header() + good + good},
        {"string with a zero byte", Header() + Entry("source", 1, std::string("a\0b", 3))},
        {"above the cap", Header() + Entry("message", 2, std::string(kMaxXpcBody, 'x'))},
    };
    for (const auto& [name, body] : cases)
        EXPECT_FALSE(DecodeXpcBody(body.data(), body.size())) << name;
    // The same helpers also build a body that is accepted, so the refusals above come from the
    // defect put into each body and not from how it was assembled.
    EXPECT_TRUE(DecodeXpcBody((Header() + good).data(), Header().size() + good.size()));
}
} // namespace
} // namespace IpcTests
