// The console's own cost: a set line of 20 pairs against the same 20 changes made directly on
// the same fake host, and the longest reply (help) against the same texts joined by hand, with
// the allocations of each.

#include "../BenchAllocationCounter.h"
#include "../../BenchCallTiming.h"

#include "tests/support/FakeConsoleHost.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include "enginelib/src/Params/IParamManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kRound = 200;

// Twenty pairs over the fake's float parameters, every mode once or more.
const std::vector<std::pair<std::string, std::string>> kPairs = {
    {"Cutoff", "240"},        {"Mode", "2"},          {"Internal", "0.5n"},     {"_Slot1_Level", "5"},
    {"_Slot1_Depth", "25"},   {"Cutoff", "0.25n"},    {"Mode", "1"},            {"Internal", "0.75"},
    {"_Slot1_Level", "0.1n"}, {"_Slot1_Depth", "99"}, {"Cutoff", "900"},        {"Mode", "0"},
    {"Internal", "0.1"},      {"_Slot1_Level", "10"}, {"_Slot1_Depth", "0.5n"}, {"Cutoff", "20"},
    {"Mode", "0.5n"},         {"Internal", "1n"},     {"_Slot1_Level", "2.5"},  {"_Slot1_Depth", "1"}};

std::string SetLine()
{
    std::string line = "set";
    for (const auto& [name, value] : kPairs)
        line += " " + name + " " + value;
    return line;
}

void ReportAllocations(benchmark::State& state, const char* name, const BenchSupport::AllocationScope& scope,
                       int64_t calls)
{
    state.counters[name] = static_cast<double>(scope.Elapsed().mCount) / static_cast<double>(calls);
}

void BM_SetLineOfTwentyPairsAgainstDirectChanges(benchmark::State& state)
{
    ConsoleTest::FakeConsoleHost host;
    WrapperLib::RemoteController console(&host, "");
    const std::string line = SetLine();
    // The console's own targets, so that both sides make the same changes.
    host.Clear();
    console.ExecuteCommand(line);
    const std::vector<ConsoleTest::FakeConsoleHost::SSet> targets = host.mSets;
    std::vector<double> consoleNs;
    std::vector<double> directNs;
    int64_t calls = 0;
    uint64_t consoleAllocations = 0;
    for (auto _ : state)
    {
        BenchSupport::AllocationScope consoleScope;
        consoleNs.push_back(BenchSupport::NanosecondsPerCall(kRound, [&] {
            host.mSets.clear();
            benchmark::DoNotOptimize(console.ExecuteCommand(line));
        }));
        consoleAllocations += consoleScope.Elapsed().mCount;
        directNs.push_back(BenchSupport::NanosecondsPerCall(kRound, [&] {
            host.mSets.clear();
            for (const auto& set : targets)
                host.SetParamValue(WrapperLib::kSourceProgrammatic, set.mId, set.mValue);
        }));
        calls += kRound;
    }
    const double consoleUs = BenchSupport::Median(consoleNs) / 1000.0;
    const double directUs = BenchSupport::Median(directNs) / 1000.0;
    state.counters["console_us"] = consoleUs;
    state.counters["direct_us"] = directUs;
    state.counters["ratio"] = directUs > 0.0 ? consoleUs / directUs : 0.0;
    state.counters["console_allocations_per_line"] =
        static_cast<double>(consoleAllocations) / static_cast<double>(calls);
}
BENCHMARK(BM_SetLineOfTwentyPairsAgainstDirectChanges)->Unit(benchmark::kMicrosecond);

void BM_HelpReply(benchmark::State& state)
{
    WrapperLib::RemoteController console(nullptr, "");
    BenchSupport::AllocationScope scope;
    int64_t calls = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(console.ExecuteCommand("help"));
        ++calls;
    }
    ReportAllocations(state, "allocations_per_call", scope, calls);
}
BENCHMARK(BM_HelpReply);

// The same reply from the same table, joined by hand into one string of the right size.
void BM_HelpTextsJoinedByHand(benchmark::State& state)
{
    const WrapperLib::RemoteController::CommandTable& commands = WrapperLib::RemoteController::GetCommands();
    const std::string head = "Available commands: (type 'help <command>' for more info)\n    ";
    BenchSupport::AllocationScope scope;
    int64_t calls = 0;
    for (auto _ : state)
    {
        size_t length = head.size();
        for (const auto& entry : commands)
            length += entry.second.syntax.size() + entry.second.description.size() + 14;
        std::string reply;
        reply.reserve(length);
        reply += head;
        bool first = true;
        for (const auto& entry : commands)
        {
            if (!first)
                reply += "\n    ";
            first = false;
            reply += entry.second.syntax;
            reply += "\n        ";
            reply += entry.second.description;
        }
        benchmark::DoNotOptimize(reply);
        ++calls;
    }
    ReportAllocations(state, "allocations_per_call", scope, calls);
}
BENCHMARK(BM_HelpTextsJoinedByHand);
} // namespace
