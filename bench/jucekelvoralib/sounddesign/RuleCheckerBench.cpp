// What the sound-design rules cost per preset of 2 000 parameters (instruments 13 and 3),
// against a hand-written loop making the same map look-ups and insertions; and what one
// guideline costs with logging on and off, against concatenating its frame by hand.

#include "jucekelvoralib/src/sounddesign/PresetGuidelines.h"
#include "jucekelvoralib/src/sounddesign/PresetRules.h"

#include "../../BenchCallTiming.h"
#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Log.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace RuleCheckerBench
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;
using BenchSupport::Median;

// Both the number of parameters LargePreset makes and the size named in BM_CheckPresetRules2000,
// so a change here needs that name changed too.
constexpr int kParameters = 2000;
constexpr int kRounds = 15;
constexpr int kPresetsPerRound = 20;

// Fills the map with Param0 to Param1999, whose values cycle from 0 to 0.99: Param250 gets 50 /
// 100 = 0.5.
PresetData LargePreset(int32_t instrument)
{
    PresetData preset;
    preset.mId.mName = "Pad";
    preset.mId.mInstrumentIndex = instrument;
    for (int i = 0; i < kParameters; ++i)
        preset.mValues["Param" + std::to_string(i)] = static_cast<float>(i % 100) / 100.0f;
    return preset;
}

// The names the rules add to such a preset, in map order.
std::vector<std::string> InsertedNames(const PresetData& preset)
{
    // The check adds entries to the map it is given, so it works on a copy and the untouched
    // original shows which names are new.
    PresetData checked = preset;
    PresetCheckResultContainer errors("");
    PresetCheckResultContainer warnings("");
    bool repaired = false;
    CheckPresetRules(errors, warnings, checked, 0, &repaired);
    std::vector<std::string> names;
    for (const auto& [name, value] : checked.mValues)
        if (preset.mValues.count(name) == 0)
            names.push_back(name);
    return names;
}

void BM_CheckPresetRules2000(benchmark::State& state)
{
    const PresetData preset = LargePreset(static_cast<int32_t>(state.range(0)));
    // Worked out once, ahead of the measured rounds, so neither side pays for finding the names.
    const std::vector<std::string> inserted = InsertedNames(preset);
    std::vector<double> checks;
    std::vector<double> byHand;
    BenchSupport::SAllocationStats checkAllocations;
    for (auto _ : state)
    {
        double checkNs = 0;
        double handNs = 0;
        BenchSupport::SAllocationStats allocations;
        for (int i = 0; i < kPresetsPerRound; ++i)
        {
            // Each check needs a fresh copy: the names added by an earlier check would already be
            // there, and the insertions would turn into plain look-ups.
            PresetData checked = preset;
            PresetCheckResultContainer errors("");
            PresetCheckResultContainer warnings("");
            bool repaired = false;
            // Opened after the record copy and the containers are made, so their allocations are
            // not charged to the check.
            BenchSupport::AllocationScope scope;
            checkNs += BenchSupport::NanosecondsPerCall(
                1, [&] { CheckPresetRules(errors, warnings, checked, 0, &repaired); });
            const BenchSupport::SAllocationStats made = scope.Elapsed();
            allocations.mCount += made.mCount;
            allocations.mBytes += made.mBytes;

            PresetData hand = preset;
            handNs += BenchSupport::NanosecondsPerCall(1, [&] {
                float sum = 0;
                // For a name the map lacks, operator[] inserts a zero and returns it, so this loop
                // pays for the same look-ups and insertions. The sum only keeps the reads from
                // being optimised away.
                for (const std::string& name : inserted)
                    sum += hand.mValues[name];
                benchmark::DoNotOptimize(sum);
            });
        }
        // Turns the round's sum into microseconds per preset: 400 000 ns over 20 presets gives 20
        // us.
        checks.push_back(checkNs / kPresetsPerRound / 1000.0);
        byHand.push_back(handNs / kPresetsPerRound / 1000.0);
        // Overwritten each round, so the allocation counters describe the last round while the
        // times are medians over all rounds.
        checkAllocations = allocations;
    }
    const double median = Median(checks);
    const double hand = Median(byHand);
    state.counters["check_us"] = median;
    state.counters["map_loop_us"] = hand;
    state.counters["ratio"] = hand > 0 ? median / hand : 0;
    state.counters["inserted_names"] = static_cast<double>(inserted.size());
    state.counters["allocations_per_preset"] = static_cast<double>(checkAllocations.mCount) / kPresetsPerRound;
    state.counters["bytes_per_preset"] = static_cast<double>(checkAllocations.mBytes) / kPresetsPerRound;
}
// The arguments are instrument indices. The millisecond unit applies to the library's own time
// column, which covers a whole round with its copies; the counters above are in microseconds.
BENCHMARK(BM_CheckPresetRules2000)->Arg(13)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

class CountingOutput : public CLog::Output
{
public:
    // Relaxed order is enough because the count guards no other data.
    void WriteLine(const std::string&) override { mLines.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<uint64_t> mLines{0};
};

// Swallows what the logger echoes to the standard output while a round runs.
class DiscardBuffer : public std::streambuf
{
protected:
    // The buffer has no put area, so each character ends up here. Returning the character, not end
    // of file, reports success and keeps std::cout in a good state.
    int overflow(int c) override { return c; }
};

// range(0) 1: "common" writes (to a counting sink); 0: an unconfigured logger, as shipped.
void BM_AddGuideline(benchmark::State& state)
{
    // Static, so the sink outlives any logger that still points to it.
    static CountingOutput output;
    const bool logging = state.range(0) != 0;
    // Drops a logger left by an earlier run, whose settings would otherwise carry over into this
    // one.
    CSingleton<CLog>::DeleteInstance();
    if (logging)
    {
        const std::string path = "/tmp/vexo-rules-bench-" + std::to_string(getpid()) + ".conf";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Configure reads it.
        std::ofstream(path) << "LogInRelease 1\n";
        CSingleton<CLog>::Instance()->Configure(path, false, false);
        std::remove(path.c_str());
        CSingleton<CLog>::Instance()->SetOutput(&output);
    }
    PresetData preset;
    preset.mId.mName = "Pad";
    preset.mId.mInstrumentIndex = 13;
    constexpr int kCalls = 2000;
    std::vector<double> guidelines;
    std::vector<double> byHand;
    for (auto _ : state)
    {
        // A result keeps a copy of the record; the empty record keeps that part small.
        PresetCheckResultContainer warnings("");
        DiscardBuffer discard;
        std::streambuf* const console = std::cout.rdbuf(&discard);
        guidelines.push_back(BenchSupport::NanosecondsPerCall(
            kCalls, [&] { AddGuideline(warnings, preset, "No Envelope assigned to filter", 0); }));
        // Must happen before discard goes out of scope at the end of the round, or std::cout would
        // keep a pointer to a destroyed buffer.
        std::cout.rdbuf(console);
        std::vector<std::string> texts;
        // Reserved ahead so that regrowth of the vector does not count against the concatenation.
        texts.reserve(kCalls);
        byHand.push_back(BenchSupport::NanosecondsPerCall(kCalls, [&] {
            texts.push_back("[" + GetInstrumentName(13) + "] " + preset.mId.mName + " - " +
                            "No Envelope assigned to filter" + ".");
        }));
        benchmark::DoNotOptimize(texts.data());
    }
    // Instance() makes a logger when there is none, so the check avoids creating one merely to
    // detach the sink.
    if (CSingleton<CLog>::HasInstance())
        CSingleton<CLog>::Instance()->SetOutput(nullptr);
    CSingleton<CLog>::DeleteInstance();
    const double median = Median(guidelines);
    const double hand = Median(byHand);
    state.counters["guideline_ns"] = median;
    state.counters["concatenation_ns"] = hand;
    state.counters["ratio"] = hand > 0 ? median / hand : 0;
}
BENCHMARK(BM_AddGuideline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace RuleCheckerBench
