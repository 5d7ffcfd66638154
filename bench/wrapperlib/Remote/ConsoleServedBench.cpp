// The served console's costs: "get Cutoff" through the socket against a bare round trip of the
// same bytes on the same transport in the same run, and the completion of parameter names in a
// slot of 2,000 parameters, first (the list gathered and sorted) against std::sort of the same
// names, then from the kept list against a plain prefix scan of a sorted vector.

#include "../../BenchCallTiming.h"

#include "tests/support/FakeConsoleHost.h"
#include "wrapperlib/src/Remote/IMessageThreadRunner.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include "basictools/ipc/IPCServer.h"
#include "basictools/ipc/SocketClient.h"
#include "basictools/ipc/TransportKind.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int kServedRound = 50;
constexpr uint32_t kNameCount = 2000;

// A message thread of its own: runs the posted jobs in order.
class ThreadRunner : public WrapperLib::IMessageThreadRunner
{
public:
    ThreadRunner() : mThread([this] { Loop(); }) {}
    ~ThreadRunner() override
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStop = true;
        }
        mChanged.notify_all();
        mThread.join();
    }
    bool Exists() const override { return true; }
    bool IsMessageThread() const override { return std::this_thread::get_id() == mThread.get_id(); }
    void Post(std::function<void()> job) override
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mJobs.push_back(std::move(job));
        }
        mChanged.notify_all();
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;)
        {
            mChanged.wait(lock, [this] { return mStop || !mJobs.empty(); });
            if (mStop)
                return;
            std::function<void()> job = std::move(mJobs.front());
            mJobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<std::function<void()>> mJobs;
    bool mStop = false;
    std::thread mThread;
};

// The channels in a runtime folder of the benchmark's own, gone at the end.
class PrivateRuntime
{
public:
    PrivateRuntime()
    {
        char pattern[] = "/tmp/vexo-console-bench-XXXXXX";
        mPath = ::mkdtemp(pattern) != nullptr ? pattern : "";
        ::setenv("XDG_RUNTIME_DIR", mPath.c_str(), 1);
    }
    ~PrivateRuntime()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

private:
    std::string mPath;
};

double RoundTripNs(Kelvora::IPC::SocketClient& client, const std::string& line)
{
    return BenchSupport::NanosecondsPerCall(kServedRound, [&] {
        std::string reply;
        client.SendMessageWithReply(line, true);
        client.WaitForReply(reply);
        benchmark::DoNotOptimize(reply);
    });
}

void BM_GetThroughTheSocketAgainstABareRoundTrip(benchmark::State& state)
{
    const PrivateRuntime runtime;
    ConsoleTest::FakeConsoleHost host;
    ThreadRunner runner;
    WrapperLib::RemoteController console(&host, "bench console", &runner);
    console.ExecuteCommand("set Cutoff 0.5n");
    const std::string reply = console.ExecuteCommand("get Cutoff");
    Kelvora::IPC::IPCServer bare("bench bare", Kelvora::IPC::kTransportSocket);
    bare.RunServer([&reply](std::shared_ptr<Kelvora::IPC::IMessageServer::Session> session, const std::string&,
                            bool) { session->Reply(reply); });
    Kelvora::IPC::SocketClient consoleClient("bench", "bench console", nullptr, 2000, true);
    Kelvora::IPC::SocketClient bareClient("bench", "bench bare", nullptr, 2000, true);
    std::vector<double> consoleNs;
    std::vector<double> bareNs;
    for (auto _ : state)
    {
        consoleNs.push_back(RoundTripNs(consoleClient, "get Cutoff"));
        bareNs.push_back(RoundTripNs(bareClient, "get Cutoff"));
    }
    bare.StopServer();
    const double consoleMs = BenchSupport::Median(consoleNs) / 1e6;
    const double bareMs = BenchSupport::Median(bareNs) / 1e6;
    state.counters["console_ms"] = consoleMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["own_ms"] = consoleMs - bareMs;
}
BENCHMARK(BM_GetThroughTheSocketAgainstABareRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(20);

// Slot 0 with 2,000 host parameters whose names come in no order, in mixed case.
class LargeSlotHost : public ConsoleTest::FakeConsoleHost
{
public:
    LargeSlotHost()
    {
        for (uint32_t i = 0; i < kNameCount; ++i)
        {
            WrapperLib::ParamDescriptor descriptor;
            const uint32_t scrambled = (i * 7919u) % kNameCount;
            descriptor.mName = std::string(scrambled % 2 == 0 ? "Osc " : "osc ") + std::to_string(scrambled);
            mTable.AddVstParamDescriptor(descriptor);
            mNames.push_back(descriptor.mName);
        }
    }
    const WrapperLib::InstrumentParamDesc& GetInstrumentParamDesc(uint32_t slot) const override
    {
        return slot == 0 ? mTable : FakeConsoleHost::GetInstrumentParamDesc(slot);
    }

    WrapperLib::InstrumentParamDesc mTable;
    std::vector<std::string> mNames;
};

bool LessAnyCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The line the console writes at each gathering goes nowhere while the benchmark runs.
class SilencedStdout
{
public:
    SilencedStdout() : mSaved(::dup(1))
    {
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::close(null);
    }
    ~SilencedStdout()
    {
        std::fflush(stdout);
        ::dup2(mSaved, 1);
        ::close(mSaved);
    }

private:
    int mSaved;
};

void BM_FirstCompletionAgainstSortingTheNames(benchmark::State& state)
{
    LargeSlotHost host;
    WrapperLib::RemoteController console(&host, "");
    std::vector<double> consoleNs;
    std::vector<double> sortNs;
    {
        const SilencedStdout silenced;
        for (auto _ : state)
        {
            consoleNs.push_back(BenchSupport::NanosecondsPerCall(kServedRound, [&] {
                console.ClearParameterNames(0);
                benchmark::DoNotOptimize(console.CompleteParameterName(0, "osc 19"));
            }));
            sortNs.push_back(BenchSupport::NanosecondsPerCall(kServedRound, [&] {
                std::vector<std::string> names = host.mNames;
                std::stable_sort(names.begin(), names.end(), LessAnyCase);
                benchmark::DoNotOptimize(names.data());
            }));
        }
    }
    state.counters["completion_us"] = BenchSupport::Median(consoleNs) / 1000.0;
    state.counters["sort_us"] = BenchSupport::Median(sortNs) / 1000.0;
}
BENCHMARK(BM_FirstCompletionAgainstSortingTheNames)->Unit(benchmark::kMillisecond);

void BM_KeptCompletionAgainstAPrefixScan(benchmark::State& state)
{
    LargeSlotHost host;
    WrapperLib::RemoteController console(&host, "");
    {
        const SilencedStdout silenced;
        console.CompleteParameterName(0, "");
    }
    std::vector<std::string> sorted = host.mNames;
    std::stable_sort(sorted.begin(), sorted.end(), LessAnyCase);
    const std::string prefix = "osc 19";
    std::vector<double> consoleNs;
    std::vector<double> scanNs;
    for (auto _ : state)
    {
        consoleNs.push_back(BenchSupport::NanosecondsPerCall(
            kServedRound, [&] { benchmark::DoNotOptimize(console.CompleteParameterName(0, prefix)); }));
        scanNs.push_back(BenchSupport::NanosecondsPerCall(kServedRound, [&] {
            std::string reply;
            for (const std::string& name : sorted)
                if (name.size() >= prefix.size() && !LessAnyCase(name.substr(0, prefix.size()), prefix) &&
                    !LessAnyCase(prefix, name.substr(0, prefix.size())))
                    reply += (reply.empty() ? "" : "\n") + name;
            benchmark::DoNotOptimize(reply);
        }));
    }
    state.counters["completion_us"] = BenchSupport::Median(consoleNs) / 1000.0;
    state.counters["scan_us"] = BenchSupport::Median(scanNs) / 1000.0;
}
BENCHMARK(BM_KeptCompletionAgainstAPrefixScan)->Unit(benchmark::kMicrosecond);
} // namespace
