// What matching the highlighted-parameter rule's names by hand costs against the five regular
// expressions compiled per preset, on a preset of 2 000 parameters and 20 metadata keys; and
// what the metadata checks cost when the run hands them copies of the two tables rather than
// references.

#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"
#include "jucekelvoralib/src/sounddesign/PresetMetadataChecks.h"
#include "jucekelvoralib/src/sounddesign/PresetRules.h"
#include "jucekelvoralib/src/sounddesign/RuvelleNameMatch.h"

#include "../../BenchCallTiming.h"
#include "../../wrapperlib/BenchAllocationCounter.h"

#include <benchmark/benchmark.h>

#include <regex>
#include <string>
#include <vector>

namespace RuleSetMatchBench
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;
using BenchSupport::Median;

constexpr int kParameters = 2000;
constexpr int kMetadataKeys = 20;
constexpr int kHighlights = 6;
// Used as the fixed iteration count of both benchmarks here, so each median is taken over 15
// rounds.
constexpr int kRounds = 15;
constexpr int kPresetsPerRound = 20;

// Names of the shapes the rule looks for, among plain ones; highlights within 2 to 8, so the
// rule files nothing.
PresetData RuvellePreset()
{
    // The metadata gets Highlight_0 to Highlight_5 and Info_6 to Info_19, so 6 of the 20 keys
    // match.
    PresetData preset;
    preset.mId.mName = "Pad";
    preset.mId.mInstrumentIndex = 22;
    preset.mId.mInstrumentVersion = "1.2.0";
    for (int i = 0; i < kMetadataKeys; ++i)
        preset.mId.mMetadata[(i < kHighlights ? "Highlight_" : "Info_") + std::to_string(i)] = "x";
    // With ten shapes in rotation each makes 200 of the 2 000 names. By the patterns in MatchRegex
    // that is 200 wheel names, 800 macro names, 400 source names and 600 that match nothing.
    const char* const shapes[] = {"Modulations_Osc%_MW_Amount", "Modulations_Osc%_Macro 1_Amount",
                                  "Modulations_Osc%_Macro 2_Amount", "Modulations_Osc%_Macro 3_Amount",
                                  "Modulations_Osc%_Macro 4_Amount", "Modulations_Osc%_SideChain",
                                  "Combinate%_Source", "Filter%_Cutoff", "Envelope%_Attack", "Oscillator%_Level"};
    for (int i = 0; i < kParameters; ++i)
    {
        std::string name = shapes[i % 10];
        // Each shape must contain a '%', because replace throws when find returns npos. The index
        // makes every name unique, so no entry overwrites another: 11 picks the second shape and
        // gives "Modulations_Osc11_Macro 1_Amount".
        name.replace(name.find('%'), 1, std::to_string(i));
        preset.mValues[name] = static_cast<float>(i % 100) / 100.0f;
    }
    // These come on top of the 2 000 generated names, so the map holds 2 002 values.
    preset.mValues["FX1_ModuleType"] = 0.5f;
    preset.mValues["FX2_ModuleType"] = 0.5f;
    return preset;
}

// Holds counts instead of the matched names, so that neither matcher allocates for its result and
// the allocation counters show the matching alone.
struct SMatches
{
    int mHighlights = 0;
    int mWheel = 0;
    int mMacros = 0;
    int mSources = 0;
};

// Puts every metadata key to one test and every parameter name to all the others in a single pass,
// the same walk MatchRegex makes, so the two differ only in how a name is matched.
SMatches MatchPlain(const PresetData& preset)
{
    SMatches matches;
    for (const auto& [key, value] : preset.mId.mMetadata)
        matches.mHighlights += IsHighlightKey(key) ? 1 : 0;
    for (const auto& [name, value] : preset.mValues)
    {
        matches.mWheel += IsModWheelAmountName(name) ? 1 : 0;
        // A name counts once as a source, and the combinator test runs only when the side-chain
        // test fails.
        matches.mSources += IsSideChainSourceName(name) || IsCombinatorSourceName(name) ? 1 : 0;
        // Zero stands for no match; which macro it was is not kept.
        matches.mMacros += MacroAmountNumber(name) != 0 ? 1 : 0;
    }
    return matches;
}

// As the rule was first written: the five patterns compiled for each preset.
SMatches MatchRegex(const PresetData& preset)
{
    // Built inside the function, so every call pays for the compilation. The patterns are anchored
    // at the start only: a name with more text after "_SideChain" or "_Source" still matches.
    const std::regex highlight("^Highlight_.*");
    const std::regex wheel("^Modulations_.*?_MW_Amount.*");
    const std::regex macro("^Modulations_.*?_Macro ([1-4])_Amount.*");
    const std::regex sideChain("^Modulations_.*?_SideChain");
    const std::regex combinator("^Combinate.*?_Source");
    SMatches matches;
    for (const auto& [key, value] : preset.mId.mMetadata)
        matches.mHighlights += std::regex_search(key, highlight) ? 1 : 0;
    // Kept outside the loop so that its storage can be reused from name to name. For
    // "Modulations_Osc11_Macro 1_Amount" it captures "1", but only the fact of a match is counted.
    std::smatch group;
    for (const auto& [name, value] : preset.mValues)
    {
        matches.mWheel += std::regex_search(name, wheel) ? 1 : 0;
        matches.mSources += std::regex_search(name, sideChain) || std::regex_search(name, combinator) ? 1 : 0;
        matches.mMacros += std::regex_search(name, group, macro) ? 1 : 0;
    }
    return matches;
}

// Runs the call once, adds its allocations to the caller's running total and returns its
// nanoseconds. The caller must reset the total and do any set-up outside the call, since whatever
// runs inside it is charged.
template <class Call>
double Timed(BenchSupport::SAllocationStats& allocations, Call&& call)
{
    BenchSupport::AllocationScope scope;
    const double ns = BenchSupport::NanosecondsPerCall(1, call);
    const BenchSupport::SAllocationStats made = scope.Elapsed();
    allocations.mCount += made.mCount;
    allocations.mBytes += made.mBytes;
    return ns;
}

// Measures the two matchers and the whole rule check in turn for each preset, so that all three
// meet similar cache and allocator conditions within a round.
void BM_HighlightRowPlainAgainstRegex(benchmark::State& state)
{
    const PresetData preset = RuvellePreset();
    std::vector<double> plain;
    std::vector<double> regex;
    std::vector<double> rule;
    BenchSupport::SAllocationStats plainAllocations;
    BenchSupport::SAllocationStats regexAllocations;
    BenchSupport::SAllocationStats ruleAllocations;
    for (auto _ : state)
    {
        double plainNs = 0;
        double regexNs = 0;
        double ruleNs = 0;
        // Reset every round, so after the loop the totals hold the last round only, which is why
        // the counters divide by kPresetsPerRound alone.
        plainAllocations = {};
        regexAllocations = {};
        ruleAllocations = {};
        for (int i = 0; i < kPresetsPerRound; ++i)
        {
            plainNs += Timed(plainAllocations, [&] { benchmark::DoNotOptimize(MatchPlain(preset)); });
            regexNs += Timed(regexAllocations, [&] { benchmark::DoNotOptimize(MatchRegex(preset)); });
            // The check may change its record, so it gets a fresh copy, made outside the timed
            // call. The matchers take the preset as const and can share one.
            PresetData checked = preset;
            PresetCheckResultContainer errors("");
            PresetCheckResultContainer warnings("");
            bool repaired = false;
            ruleNs += Timed(ruleAllocations, [&] { CheckPresetRules(errors, warnings, checked, 0, &repaired); });
        }
        plain.push_back(plainNs / kPresetsPerRound / 1000.0);
        regex.push_back(regexNs / kPresetsPerRound / 1000.0);
        rule.push_back(ruleNs / kPresetsPerRound / 1000.0);
    }
    const double plainUs = Median(plain);
    const double regexUs = Median(regex);
    state.counters["plain_us"] = plainUs;
    state.counters["regex_us"] = regexUs;
    state.counters["regex_over_plain"] = plainUs > 0 ? regexUs / plainUs : 0;
    // This is the time of all of CheckPresetRules, not of its name matching alone, so it is not
    // directly comparable with plain_us.
    state.counters["rule_us"] = Median(rule);
    state.counters["plain_allocations_per_preset"] = static_cast<double>(plainAllocations.mCount) / kPresetsPerRound;
    state.counters["regex_allocations_per_preset"] = static_cast<double>(regexAllocations.mCount) / kPresetsPerRound;
    state.counters["rule_allocations_per_preset"] = static_cast<double>(ruleAllocations.mCount) / kPresetsPerRound;
}
BENCHMARK(BM_HighlightRowPlainAgainstRegex)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

// A factory preset that meets every convention, so the checks file nothing.
PresetData ConformingPreset()
{
    PresetData preset;
    preset.mId.mName = "Warm Pad";
    preset.mId.mPack = "Night Drive";
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mFactory = true;
    preset.mId.mSoundDesigner = "Kelvora";
    // Takes the first type that has subtypes, since front() on an empty list is undefined; types
    // without any are passed over.
    for (const auto& [type, subtypes] : kPresetTypeSubtypes)
        if (!subtypes.empty())
        {
            preset.mId.mType = type;
            preset.mId.mSubtype = subtypes.front();
            break;
        }
    // Relies on the table having at least one category and on the first category having at least
    // one value.
    const auto& [category, values] = *kPresetCharacteristics.begin();
    preset.mId.mCharacteristics[category] = {values.front()};
    preset.mId.mComment = "A warm pad for evening songs.";
    return preset;
}

void BM_MetadataTablesCopiedAgainstReferenced(benchmark::State& state)
{
    const PresetData preset = ConformingPreset();
    // The same pack name as in ConformingPreset; the two have to be changed together.
    const std::vector<std::string> packs = {"Night Drive"};
    constexpr int kPresets = 200;
    std::vector<double> copied;
    std::vector<double> referenced;
    for (auto _ : state)
    {
        // Both sides share these containers. As the conforming preset adds no findings, the second
        // side does not start with fuller lists than the first.
        PresetCheckResultContainer errors("");
        PresetCheckResultContainer warnings("");
        bool repaired = false;
        PresetData checked = preset;
        copied.push_back(BenchSupport::NanosecondsPerCall(kPresets, [&] {
            // The copies are made inside the timed call, so each of the 200 calls pays for
            // building both tables and for destroying them at its end.
            const AcceptedValues types = kPresetTypeSubtypes;
            const AcceptedValues styles = kPresetCharacteristics;
            CheckPresetMetadata(errors, warnings, checked, types, styles, packs, 0, &repaired);
        }));
        referenced.push_back(BenchSupport::NanosecondsPerCall(kPresets, [&] {
            CheckPresetMetadata(errors, warnings, checked, kPresetTypeSubtypes, kPresetCharacteristics, packs, 0,
                                &repaired);
        }));
        benchmark::DoNotOptimize(errors.mResults.size());
    }
    // The timings are already per call, so only the step from nanoseconds to microseconds remains:
    // 3 000 ns becomes 3 us.
    const double copiedUs = Median(copied) / 1000.0;
    const double referencedUs = Median(referenced) / 1000.0;
    state.counters["copied_us"] = copiedUs;
    state.counters["referenced_us"] = referencedUs;
    state.counters["copied_over_referenced"] = referencedUs > 0 ? copiedUs / referencedUs : 0;
}
// The library's own time column covers a whole round, 200 checks with copied tables and 200 with
// referenced ones; the cost of one check is in the counters.
BENCHMARK(BM_MetadataTablesCopiedAgainstReferenced)->Unit(benchmark::kMillisecond)->Iterations(kRounds);
} // namespace RuleSetMatchBench
