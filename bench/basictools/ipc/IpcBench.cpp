// The messaging library's round trip, notification rate and memory per idle session, each
// against hand-written code over a plain UNIX socket with the same frame bytes, in one run.

#include "BenchRuntimeFolder.h"

#include "basictools/ipc/ChannelPaths.h"
#include "basictools/ipc/IPCClient.h"
#include "basictools/ipc/IPCServer.h"
#include "basictools/ipc/SocketFrame.h"
#include "basictools/ipc/SocketSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace Kelvora::IPC;
using Clock = std::chrono::steady_clock;

constexpr const char* kChannel = "bench.control";

using IpcBenchSupport::UsePrivateRuntimeFolder;

// Sorts the caller's samples in place and picks by index: 200 samples give p50 from index 100 and
// p99 from index 198. Without samples no counter is set.
void ReportPercentiles(benchmark::State& state, std::vector<double>& microseconds)
{
    if (microseconds.empty())
        return;
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["p50_us"] = microseconds[microseconds.size() / 2];
    state.counters["p99_us"] = microseconds[std::min(microseconds.size() - 1, microseconds.size() * 99 / 100)];
}

// A stream socket may deliver fewer bytes than asked for, so this loops until size bytes are
// there. A closed peer (0) or an error (negative) gives false and leaves the buffer partly filled;
// a size of 0 succeeds without reading.
bool ReadAll(int socket, char* into, size_t size)
{
    size_t have = 0;
    while (have < size)
    {
        const ssize_t got = ::recv(socket, into + have, size - have, 0);
        if (got <= 0)
            return false;
        have += static_cast<size_t>(got);
    }
    return true;
}

// Succeeds only if a single send took every byte. MSG_NOSIGNAL turns a write to a closed peer into
// an error return instead of a SIGPIPE that would end the process.
bool SendAll(int socket, const std::string& bytes)
{
    return ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Reads one frame from a blocking socket; false at the end of the stream.
bool ReadFrame(int socket, std::string& body)
{
    unsigned char length[4];
    if (!ReadAll(socket, reinterpret_cast<char*>(length), sizeof length))
        return false;
    // The length counts the body without its 4 header bytes. The caller passes the same string
    // each time, so frames of equal size reuse its storage.
    body.resize(ReadFrameLength(length));
    return ReadAll(socket, body.data(), body.size());
}

const std::string kPayload(100, 'p');

void BM_RoundTripThroughTheLibrary(benchmark::State& state)
{
    UsePrivateRuntimeFolder();
    IPCServer server(kChannel, kTransportSocket);
    server.RunServer([](std::shared_ptr<IMessageServer::Session> session, const std::string& text, bool) {
        session->Reply(text);
    });
    IPCClient client("bench", kChannel, kTransportSocket, {}, 5000, false, true);
    std::vector<double> times;
    std::string reply;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        // Both client calls return true on failure, so the chain stops at the first one that fails
        // and waits for a reply only after a successful send. The comparison also rejects a reply
        // with the wrong text.
        if (client.SendMessageWithReply(kPayload, true) || client.WaitForReply(reply) || reply != kPayload)
        {
            state.SkipWithError("round trip failed");
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            break;
        }
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ReportPercentiles(state, times);
}
// Real time is needed because the answering side works on another thread, whose work the benchmark
// thread's CPU time would leave out.
BENCHMARK(BM_RoundTripThroughTheLibrary)->UseRealTime();

// A blocking echo written by hand: one thread answers each request frame with the reply
// frame the library's server would send.
void BM_RoundTripByHand(benchmark::State& state)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    {
        state.SkipWithError("no socket pair");
        return;
    }
    // The thread owns the reading of ends[1] and runs until ReadFrame reports the end of the
    // stream. It builds the reply frame anew for each request, so that cost is part of the round
    // trip.
    std::thread echo([socket = ends[1]] {
        std::string body;
        while (ReadFrame(socket, body))
            SendAll(socket, BuildServerFrame(kChannel, kMessageKind, kPayload));
    });
    const std::string request = BuildRequestFrame("bench", true, kPayload);
    std::vector<double> times;
    std::string body;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        if (!SendAll(ends[0], request) || !ReadFrame(ends[0], body))
        {
            state.SkipWithError("round trip failed");
            break;
        }
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ::shutdown(ends[0], SHUT_RDWR);
    // The shutdown above ends the stream, which wakes the echo thread from its blocking read;
    // without it this join would not return. The descriptors are closed only once the thread has
    // stopped using them.
    echo.join();
    ::close(ends[0]);
    ::close(ends[1]);
    ReportPercentiles(state, times);
}
BENCHMARK(BM_RoundTripByHand)->UseRealTime();

constexpr int kNotifications = 1000;

void BM_NotificationsThroughTheLibrary(benchmark::State& state)
{
    UsePrivateRuntimeFolder();
    IPCServer server(kChannel, kTransportSocket);
    std::shared_ptr<IMessageServer::Session> session;
    std::atomic<bool> greeted{false};
    // Notify needs a session, and the handler is where one is obtained, so the client says hello
    // first. The session must be stored before greeted is set: the benchmark thread reads it as
    // soon as it sees the flag.
    server.RunServer([&](std::shared_ptr<IMessageServer::Session> from, const std::string&, bool) {
        session = from;
        greeted = true;
    });
    std::atomic<int> received{0};
    IPCClient client("bench", kChannel, kTransportSocket, [&](const std::string&) { ++received; }, 5000, false, true);
    client.SendMessage("hello", true);
    while (!greeted)
        std::this_thread::yield();
    for (auto _ : state)
    {
        // Resetting is possible here because the previous iteration waited for all its
        // notifications, so none is still under way to be counted in this one.
        received = 0;
        for (int k = 0; k < kNotifications; ++k)
            server.Notify(session, kPayload);
        // Waiting for the last arrival makes the time cover delivery and not just sending.
        while (received.load() < kNotifications)
            std::this_thread::yield();
    }
    // The rate is per notification: 50 iterations count as 50000 items.
    state.SetItemsProcessed(state.iterations() * kNotifications);
}
BENCHMARK(BM_NotificationsThroughTheLibrary)->UseRealTime();

void BM_NotificationsByHand(benchmark::State& state)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    {
        state.SkipWithError("no socket pair");
        return;
    }
    std::atomic<int> received{0};
    std::thread reader([&, socket = ends[1]] {
        std::string body;
        while (ReadFrame(socket, body))
            ++received;
    });
    // Built once, outside the timed loop, so an iteration measures sending and reading alone. The
    // socket blocks, so a full buffer makes the sender wait for the reader.
    const std::string frame = BuildServerFrame(kChannel, kNotificationKind, kPayload);
    for (auto _ : state)
    {
        received = 0;
        for (int k = 0; k < kNotifications; ++k)
            SendAll(ends[0], frame);
        while (received.load() < kNotifications)
            std::this_thread::yield();
    }
    ::shutdown(ends[0], SHUT_RDWR);
    reader.join();
    ::close(ends[0]);
    ::close(ends[1]);
    state.SetItemsProcessed(state.iterations() * kNotifications);
}
BENCHMARK(BM_NotificationsByHand)->UseRealTime();

// The second number in statm is the resident size in pages, so 2500 pages of 4096 bytes give
// 10240000. If the file can't be read, the result is 0.
size_t ResidentBytes()
{
    std::ifstream status("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    status >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// Resident memory that 100 connected idle sessions add to the serving process.
void BM_MemoryPerIdleSession(benchmark::State& state)
{
    UsePrivateRuntimeFolder();
    constexpr int kSessions = 100;
    for (auto _ : state)
    {
        IPCServer server(kChannel, kTransportSocket);
        std::atomic<int> greeted{0};
        server.RunServer([&](std::shared_ptr<IMessageServer::Session>, const std::string&, bool) { ++greeted; });
        // Taken once the server is running, so its own start-up is not charged to the sessions.
        const size_t before = ResidentBytes();
        // The peers are bare sockets because they live in the measured process: a full client for
        // each would add its own memory to the result.
        std::vector<int> peers;
        const SSocketAddress address = MakeSocketAddress(ChannelPathsFor(kChannel).mSocket);
        const std::string hello = BuildRequestFrame("peer", false, "hello");
        for (int k = 0; k < kSessions; ++k)
        {
            const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(peer, reinterpret_cast<const sockaddr*>(&address.mAddress), address.mLength) == 0)
                SendAll(peer, hello);
            peers.push_back(peer);
        }
        // A handled hello shows that the session has been accepted and set up, so the second
        // reading waits for all 100.
        while (greeted.load() < kSessions)
            std::this_thread::yield();
        const size_t after = ResidentBytes();
        // Resident memory can also shrink, and the unsigned difference would then wrap, so a drop
        // counts as 0. A growth of 1228800 bytes gives 12288 per session.
        state.counters["bytes_per_session"] =
            static_cast<double>(after > before ? after - before : 0) / static_cast<double>(kSessions);
        for (const int peer : peers)
            ::close(peer);
    }
}
// One iteration, because a later one could reuse memory the process kept from the first and show
// too little growth.
BENCHMARK(BM_MemoryPerIdleSession)->Iterations(1)->UseRealTime();
} // namespace
