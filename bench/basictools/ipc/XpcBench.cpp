// The XPC transport against the socket transport in one run: the round trip of a 100-byte
// message with reply (and the same handler called directly, the transport's own cost), and the
// allocations per message without reply on the thread that runs the handler (the server's
// queue; the socket server's serving thread).

#include "BenchRuntimeFolder.h"

#include "basictools/ipc/IPCClient.h"
#include "basictools/ipc/IPCServer.h"
#include "basictools/ipc/TransportKind.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Allocations of the calling thread: the handler reads its own thread's count.
thread_local uint64_t tAllocations = 0;

// Shared by both replaced forms of new. The counter belongs to the calling thread, so a plain
// increment is enough. A size of 0 asks for 1 byte, because malloc(0) may return null, which would
// be taken for a failure.
void* CountedBlock(std::size_t size)
{
    ++tAllocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void FreeBlock(void* block) noexcept
{
    std::free(block);
}
} // namespace

// Replaces the global operator for the program, so the messaging code's allocations are counted as
// well as the benchmark's.
void* operator new(std::size_t size)
{
    return CountedBlock(size);
}

void* operator new[](std::size_t size)
{
    return CountedBlock(size);
}

void operator delete(void* block) noexcept
{
    FreeBlock(block);
}

void operator delete[](void* block) noexcept
{
    FreeBlock(block);
}

// The compiler may choose the sized or the unsized form of delete, so both have to end in the free
// that matches CountedBlock's malloc.
void operator delete(void* block, std::size_t) noexcept
{
    FreeBlock(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    FreeBlock(block);
}

namespace XpcBenchmarks
{
using namespace Kelvora::IPC;
using Clock = std::chrono::steady_clock;

const std::string kPayload(100, 'p');

// Serves as the handler of both servers and is also called directly, so the three timings contain
// the same handler work.
void EchoHandler(std::shared_ptr<IMessageServer::Session> session, const std::string& text, bool)
{
    session->Reply(text);
}

// Orders the caller's vector only as far as the middle needs, which is cheaper than a full sort.
// An even count gives the upper middle: 4, 1, 3, 2 yields 3. Calling it again on the reordered
// values gives the same result.
double Median(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// A served channel of each kind, and a client of each.
struct STransports
{
    STransports()
    {
        IpcBenchSupport::UsePrivateRuntimeFolder();
        // The order of this list fixes the indexes the benchmark uses: 0 is XPC and 1 is the
        // socket. Each server runs before its client is made.
        for (const int kind : {kTransportXpc, kTransportSocket})
        {
            servers.push_back(std::make_unique<IPCServer>("bench.compare", kind));
            servers.back()->RunServer(EchoHandler);
            clients.push_back(std::make_unique<IPCClient>("bench", "bench.compare", kind, NotificationCallback{}, 5000,
                                                          false, true));
        }
    }
    // Declared before the clients, so it is destroyed after them and the servers outlive their
    // connections.
    std::vector<std::unique_ptr<IPCServer>> servers;
    std::vector<std::unique_ptr<IPCClient>> clients;
};

// Turns the client's true-on-failure results into true on success.
bool RoundTrip(IPCClient& client, std::string& reply)
{
    return !client.SendMessageWithReply(kPayload, true) && !client.WaitForReply(reply) && reply == kPayload;
}

// The three ways are timed in turn within each iteration, so a change in machine load affects them
// alike. The library's own time is the sum of all three; the separate results are in the counters.
void BM_XpcRoundTripAgainstSocketAndDirectCall(benchmark::State& state)
{
    STransports transports;
    auto direct = std::make_shared<IMessageServer::DummySession>("bench");
    std::vector<double> xpc;
    std::vector<double> socket;
    std::vector<double> call;
    std::string reply;
    for (auto _ : state)
    {
        auto start = Clock::now();
        if (!RoundTrip(*transports.clients[0], reply))
        {
            state.SkipWithError("XPC round trip failed");
            break;
        }
        xpc.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // The clock is read again after the sample is stored, so growing the vector is not charged
        // to the next measurement.
        start = Clock::now();
        if (!RoundTrip(*transports.clients[1], reply))
        {
            state.SkipWithError("socket round trip failed");
            break;
        }
        socket.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        start = Clock::now();
        EchoHandler(direct, kPayload, true);
        benchmark::ClobberMemory();
        call.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    const double xpcMedian = Median(xpc);
    const double socketMedian = Median(socket);
    state.counters["xpc_p50_us"] = xpcMedian;
    state.counters["socket_p50_us"] = socketMedian;
    state.counters["xpc_over_socket"] = socketMedian > 0 ? xpcMedian / socketMedian : 0;
    state.counters["direct_call_us"] = Median(call);
    // What remains of an XPC round trip without the handler: medians of 30 and 0.2 microseconds
    // give 29.8.
    state.counters["xpc_transport_cost_us"] = xpcMedian - Median(call);
}
BENCHMARK(BM_XpcRoundTripAgainstSocketAndDirectCall)->UseRealTime();

// The handler thread's allocations between one message and the next.
void BM_XpcQueueAllocationsPerMessageAgainstSocket(benchmark::State& state)
{
    IpcBenchSupport::UsePrivateRuntimeFolder();
    constexpr int kMessages = 200;
    // Indexed by the transport constants themselves, which therefore have to be 0 and 1.
    double perMessage[2] = {0, 0};
    for (auto _ : state)
    {
        for (const int kind : {kTransportXpc, kTransportSocket})
        {
            // These are declared before the server, so they outlive the handler that refers to
            // them, and they start afresh for each transport.
            std::atomic<int> handled{0};
            std::atomic<uint64_t> first{0};
            std::atomic<uint64_t> last{0};
            IPCServer server("bench.allocations", kind);
            server.RunServer([&](std::shared_ptr<IMessageServer::Session>, const std::string&, bool) {
                if (handled.load() == 0)
                    first = tAllocations;
                // The count is stored before handled goes up, so once the sending loop sees the
                // new value, last already belongs to that message.
                last = tAllocations;
                ++handled;
            });
            IPCClient client("bench", "bench.allocations", kind, NotificationCallback{}, 5000, false, true);
            for (int k = 0; k < kMessages; ++k)
            {
                // One at a time, so every message finds the handler's thread idle.
                const int before = handled.load();
                // The number handled was read before sending, so a message handled before the wait
                // begins still ends it.
                client.SendMessage(kPayload, true);
                while (handled.load() == before)
                    std::this_thread::yield();
            }
            // The first reading is taken inside the first message, so 200 messages span 199
            // intervals: a difference of 597 gives 3 allocations per message.
            perMessage[kind] = static_cast<double>(last.load() - first.load()) / (kMessages - 1);
        }
    }
    state.counters["xpc_allocations"] = perMessage[kTransportXpc];
    state.counters["socket_allocations"] = perMessage[kTransportSocket];
    state.counters["xpc_over_socket"] =
        perMessage[kTransportSocket] > 0 ? perMessage[kTransportXpc] / perMessage[kTransportSocket] : 0;
}
// One iteration is enough, as it already averages over 200 messages per transport, and a further
// one would overwrite the results.
BENCHMARK(BM_XpcQueueAllocationsPerMessageAgainstSocket)->Iterations(1)->UseRealTime();
} // namespace XpcBenchmarks
