// The plug-in layer against JUCE's own VST3 wrapper: both loaded through JUCE's VST3 host in
// one run, played block by block in turn so that a noisy machine slows both alike.
//
// The comparable figure is the layer alone: each plug-in's block less its processor's share,
// timed by the processors themselves in the same blocks (the silent processor behind ours still
// takes the product's parameters and notes; JUCE's bench processor only reads its parameters).
// `layer_ratio` (ours_layer_us / juce_layer_us) is the figure the layer is judged on.

#include "BlockPlayer.h"
#include "HostSession.h"
#include "InstanceMemory.h"
#include "LoadTiming.h"
#include "ProcessorShare.h"
#include "TempInstallation.h"

#include "ConstantsFile.h"
#include "PlainTreeEditor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace HostCompare
{
namespace
{
constexpr int kWarmUpBlocks = 64;
// The product's own automatable host parameters, first among the automatable ones: the middle case.
constexpr int kProductAutomatable = 11;
// Per-block durations kept for the medians; blocks beyond them count in the means only.
constexpr size_t kKeptDurations = 1 << 20;
// The check of the counter: a JUCE wrapper instance that allocates this often in each block.
constexpr int kCheckAllocationsPerBlock = 3;
constexpr int kCheckBlocks = 10;
constexpr const char* kInstructionCountsOption = "--instruction_counts";

HostSession* gSession = nullptr;
const ProcessorShare* gOursShare = nullptr;
const ProcessorShare* gJuceShare = nullptr;

struct SSide
{
    SSide(SLoadedPlugin& plugin, const ProcessorShare& share) : mPlayer(plugin), mShare(share)
    {
        mDurations.reserve(kKeptDurations);
    }

    void Play(int automated, uint64_t block)
    {
        mPlayer.Automate(automated, block);
        const double processorBefore = mShare.Nanoseconds();
        const double nanoseconds = mPlayer.Play(mCounts);
        mProcessorTotal += mShare.Nanoseconds() - processorBefore;
        mTotal += nanoseconds;
        if (mDurations.size() < kKeptDurations)
            mDurations.push_back(nanoseconds);
    }

    double Median()
    {
        if (mDurations.empty())
            return 0.0;
        const auto middle = mDurations.begin() + static_cast<std::ptrdiff_t>(mDurations.size() / 2);
        std::nth_element(mDurations.begin(), middle, mDurations.end());
        return *middle;
    }

    BlockPlayer mPlayer;
    const ProcessorShare& mShare;
    SAudioThreadCounts mCounts;
    double mTotal = 0.0;
    double mProcessorTotal = 0.0;
    std::vector<double> mDurations;
};

void WarmUp(SSide& side, int automated)
{
    SAudioThreadCounts ignored;
    side.mPlayer.AddChord(true);
    for (int block = 0; block < kWarmUpBlocks; ++block)
    {
        side.mPlayer.Automate(automated, static_cast<uint64_t>(block));
        side.mPlayer.Play(ignored);
    }
}

void PluginLayerVsJuceWrapper(benchmark::State& state)
{
    const int automated = static_cast<int>(state.range(0));
    SSide ours(gSession->Ours(), *gOursShare);
    SSide juce(gSession->JuceWrapper(), *gJuceShare);
    if (ours.mPlayer.AutomatableCount() < automated || juce.mPlayer.AutomatableCount() < automated)
    {
        state.SkipWithError("fewer automatable host parameters than the case automates");
        return;
    }
    WarmUp(ours, automated);
    WarmUp(juce, automated);
    // Notes held: sound here would mean the bundle's own processor, not the silent one, plays.
    if (ours.mPlayer.OutputPeak() > 0.0f)
    {
        state.SkipWithError("our plug-in is not silent: the silent processor is not the one loaded");
        return;
    }

    uint64_t block = kWarmUpBlocks;
    for (auto _ : state)
    {
        const double oursBefore = ours.mTotal;
        const double juceBefore = juce.mTotal;
        // Taking turns at going first: neither gets the other's warm caches every time.
        if (block % 2 == 0)
        {
            ours.Play(automated, block);
            juce.Play(automated, block);
        }
        else
        {
            juce.Play(automated, block);
            ours.Play(automated, block);
        }
        ++block;
        state.SetIterationTime((ours.mTotal - oursBefore + juce.mTotal - juceBefore) * 1e-9);
    }

    // The held notes end outside the timing; the allocations and locks of that block count too.
    for (SSide* side : {&ours, &juce})
    {
        side->mPlayer.AddChord(false);
        side->mPlayer.Play(side->mCounts);
    }

    const double blocks = static_cast<double>(state.iterations());
    const double oursMean = ours.mTotal / blocks;
    const double juceMean = juce.mTotal / blocks;
    const double oursMedian = ours.Median();
    const double juceMedian = juce.Median();
    constexpr double kMicro = 1e-3;
    state.counters["ours_us"] = oursMean * kMicro;
    state.counters["juce_us"] = juceMean * kMicro;
    state.counters["ratio"] = juceMean > 0.0 ? oursMean / juceMean : 0.0;
    state.counters["ours_med_us"] = oursMedian * kMicro;
    state.counters["juce_med_us"] = juceMedian * kMicro;
    state.counters["med_ratio"] = juceMedian > 0.0 ? oursMedian / juceMedian : 0.0;
    // The layer alone: the processors' shares of the same blocks taken out.
    const double oursLayer = (ours.mTotal - ours.mProcessorTotal) / blocks;
    const double juceLayer = (juce.mTotal - juce.mProcessorTotal) / blocks;
    state.counters["ours_layer_us"] = oursLayer * kMicro;
    state.counters["juce_layer_us"] = juceLayer * kMicro;
    state.counters["layer_ratio"] = juceLayer > 0.0 ? oursLayer / juceLayer : 0.0;
    // Allocations in all counted blocks; locks per block.
    state.counters["ours_allocs"] = static_cast<double>(ours.mCounts.mAllocations);
    state.counters["juce_allocs"] = static_cast<double>(juce.mCounts.mAllocations);
    state.counters["ours_locks_per_block"] = static_cast<double>(ours.mCounts.mLocks) / (blocks + 1.0);
    state.counters["juce_locks_per_block"] = static_cast<double>(juce.mCounts.mLocks) / (blocks + 1.0);
    // Instructions per block: the figure to compare across machines (absent without a
    // hardware counter; callgrind on the plug-ins' process gives it there).
    if (ours.mCounts.mInstructions != 0 && juce.mCounts.mInstructions != 0)
    {
        const double oursInstructions = static_cast<double>(ours.mCounts.mInstructions) / (blocks + 1.0);
        const double juceInstructions = static_cast<double>(juce.mCounts.mInstructions) / (blocks + 1.0);
        state.counters["ours_instr_per_block"] = oursInstructions;
        state.counters["juce_instr_per_block"] = juceInstructions;
        state.counters["instr_ratio"] = oursInstructions / juceInstructions;
    }
}

// MIDI learn's audio road through JUCE's host: 64 controller events per 512-sample block reach
// our plug-in as helper parameter changes; the allocations and locks on the audio thread are
// counted (both must stay 0).
void MidiControllersOnTheAudioThread(benchmark::State& state)
{
    constexpr int kControllers = 64;
    SSide ours(gSession->Ours(), *gOursShare);
    WarmUp(ours, 0);
    ours.mCounts = SAudioThreadCounts{};
    uint64_t block = kWarmUpBlocks;
    for (auto _ : state)
    {
        const double before = ours.mTotal;
        ours.mPlayer.AddControllers(kControllers, block);
        ours.Play(0, block++);
        state.SetIterationTime((ours.mTotal - before) * 1e-9);
    }
    const double blocks = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours.mTotal / blocks * 1e-3;
    state.counters["ours_allocs"] = static_cast<double>(ours.mCounts.mAllocations);
    state.counters["ours_locks_per_block"] = static_cast<double>(ours.mCounts.mLocks) / blocks;
}

// The allocations made inside a loaded plug-in binary reach the executable's counter: the
// check instance's own allocations are all seen. False (with a message) when not.
bool CounterSeesPluginAllocations()
{
    BlockPlayer player(gSession->AllocatingCheck());
    SAudioThreadCounts warmUp;
    for (int block = 0; block < kWarmUpBlocks; ++block)
        player.Play(warmUp);
    SAudioThreadCounts counts;
    for (int block = 0; block < kCheckBlocks; ++block)
        player.Play(counts);
    const uint64_t expected = static_cast<uint64_t>(kCheckAllocationsPerBlock) * kCheckBlocks;
    std::printf("counter check: a JUCE wrapper instance allocating %d times per block, %d blocks: %llu allocations "
                "counted (%llu expected at least)\n",
                kCheckAllocationsPerBlock, kCheckBlocks, static_cast<unsigned long long>(counts.mAllocations),
                static_cast<unsigned long long>(expected));
    return counts.mAllocations >= expected;
}

// The bundle as built (its own processor), beside the benchmark's silent copy.
std::filesystem::path gProductBundle;
std::filesystem::path gSilentBundle;
std::filesystem::path gJuceBundle;

// The JUCE plug-in's editor is the plain tree, which reads the layout's constants and images.
bool OfferJuceEditor(const std::filesystem::path& bundle, std::string& error)
{
    const juce::File resources(juce::String((bundle / "Contents/Resources").string()));
    juce::String why;
    const auto layout = DemoHost::ReadLayoutConstants(resources.getChildFile("Vexo V_gui.xml"), why);
    if (!layout)
    {
        error = why.toStdString();
        return false;
    }
    const juce::File scratch =
        juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("wrapper-editor");
    scratch.createDirectory();
    const juce::File constants = scratch.getChildFile("constants.txt");
    EditorHostBench::WriteConstantsFile(*layout, constants);
    constants.getSiblingFile("resources").createSymbolicLink(resources, true);
    setenv(BenchJuceWrapper::kEditorConstantsVariable, constants.getFullPathName().toRawUTF8(), 1);
    return true;
}

// The resident size the first and each further instance add to a host process, ours (the
// silent copy, as the JUCE plug-in has no processor to speak of; and the bundle as built) against
// the JUCE plug-in with as many host parameters, each figure in a child process of its own.
// Arguments: the instances, and 1 with one editor open on the first. Counters, not times.
void InstanceMemory(benchmark::State& state)
{
    const int instances = static_cast<int>(state.range(0));
    const bool withEditor = state.range(1) != 0;
    if (withEditor && std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("an editor needs an X display (scripts/xvfb-run-with-atoms)");
        return;
    }
    std::string error;
    if (withEditor && !OfferJuceEditor(gSilentBundle, error))
    {
        state.SkipWithError(("the JUCE plug-in's editor: " + error).c_str());
        return;
    }
    for (auto _ : state)
    {
        const SInstanceMemory ours = MeasureInstanceMemoryInChild(gSilentBundle, instances, withEditor);
        const SInstanceMemory juce = MeasureInstanceMemoryInChild(gJuceBundle, instances, withEditor);
        const SInstanceMemory product = MeasureInstanceMemoryInChild(gProductBundle, instances, withEditor);
        for (const SInstanceMemory* side : {&ours, &juce, &product})
            if (!side->mError.empty())
            {
                state.SkipWithError(side->mError.c_str());
                break;
            }
        state.counters["first_instance_mb"] = ours.mFirstMb;
        state.counters["juce_first_instance_mb"] = juce.mFirstMb;
        state.counters["product_first_instance_mb"] = product.mFirstMb;
        state.counters["first_heap_mb"] = ours.mFirstHeapMb;
        state.counters["juce_first_heap_mb"] = juce.mFirstHeapMb;
        if (instances > 1)
        {
            state.counters["further_instance_mb"] = ours.mFurtherMb;
            state.counters["juce_further_instance_mb"] = juce.mFurtherMb;
            state.counters["product_further_instance_mb"] = product.mFurtherMb;
            state.counters["further_ratio"] = juce.mFurtherMb > 0.0 ? ours.mFurtherMb / juce.mFurtherMb : 0.0;
            state.counters["further_heap_mb"] = ours.mFurtherHeapMb;
            state.counters["juce_further_heap_mb"] = juce.mFurtherHeapMb;
        }
        state.counters["host_parameters"] = ours.mHostParameters;
        state.counters["juce_host_parameters"] = juce.mHostParameters;
    }
    if (withEditor)
        unsetenv(BenchJuceWrapper::kEditorConstantsVariable);
}

void Describe(const char* who, SLoadedPlugin& plugin)
{
    juce::AudioPluginInstance& instance = *plugin.mInstance;
    std::printf("%s: \"%s\" %d host parameters (%zu automatable ones to automate), %d in / %d out channels in %d / %d buses, "
                "MIDI in %s\n",
                who, plugin.mDescription.name.toRawUTF8(), plugin.mHostParameters, plugin.mAutomatable.size(),
                instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels(), instance.getBusCount(true),
                instance.getBusCount(false), instance.acceptsMidi() ? "yes" : "no");
}


void ReportLoads(const std::filesystem::path& ours, const std::filesystem::path& juceWrapper)
{
    // Each in processes of its own (the first instance must be the first), the JUCE plug-in with
    // as many host parameters as ours (the session set its count in the environment).
    constexpr int kRuns = 3;
    const SLoadTimes oursLoad = MeasureLoadsInChildren(ours, kRuns);
    const SLoadTimes juceLoad = MeasureLoadsInChildren(juceWrapper, kRuns);
    if (!oursLoad.mError.empty() || !juceLoad.mError.empty())
    {
        std::printf("load timing: %s%s\n", oursLoad.mError.c_str(), juceLoad.mError.c_str());
        return;
    }
    std::printf("load (createInstanceFromDescription + prepareToPlay, medians of %d processes, %d / %d host parameters): "
                "first instance ours %.1f ms, juce %.1f ms, ratio %.2f; second instance ours %.1f ms (%.2f of our first), "
                "juce %.1f ms\n",
                kRuns, oursLoad.mHostParameters, juceLoad.mHostParameters, oursLoad.mFirstMs, juceLoad.mFirstMs,
                oursLoad.mFirstMs / juceLoad.mFirstMs, oursLoad.mSecondMs, oursLoad.mSecondMs / oursLoad.mFirstMs,
                juceLoad.mSecondMs);
}
} // namespace
} // namespace HostCompare

int main(int argc, char** argv)
{
    using namespace HostCompare;
    // The instructions per block of each case, counted by callgrind (no hardware counter is
    // needed, and the machine's load does not change them): the figures to compare across
    // machines and changes.
    if (argc >= 2 && std::string(argv[1]) == kInstructionCountsOption)
    {
        std::string command = std::string("python3 '") + VEXO_CALLGRIND_COUNTS_SCRIPT + "' '" + argv[0] + "'";
        for (int i = 2; i < argc; ++i)
        {
            // Each argument goes quoted to the shell: one with a quote of its own is refused.
            if (std::string(argv[i]).find('\'') != std::string::npos)
                return 2;
            command += std::string(" '") + argv[i] + "'";
        }
        return std::system(command.c_str()) == 0 ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]).rfind(kInstanceMemoryOption, 0) == 0)
        return RunInstanceMemoryChild(std::string(argv[1]).substr(std::string(kInstanceMemoryOption).size()),
                                      std::atoi(argv[2]), std::string(argv[3]) == "1", kSampleRate, kBlockSize);
    if (argc == 2 && std::string(argv[1]).rfind(kLoadTimingOption, 0) == 0)
        return RunLoadTimingChild(std::string(argv[1]).substr(std::string(kLoadTimingOption).size()), kSampleRate,
                                  kBlockSize);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const TempInstallation installation(VEXO_BUNDLE_DIR, VEXO_SILENT_PROCESSOR, kMaxAutomated);
    if (!installation.Error().empty())
    {
        std::fprintf(stderr, "plugin_layer_vs_juce_bench: %s\n", installation.Error().c_str());
        return 1;
    }
    auto session = std::make_unique<HostSession>(installation.Bundle(),
                                                 std::filesystem::path(BENCH_JUCE_WRAPPER_BINARY_DIR).parent_path().parent_path(),
                                                 kCheckAllocationsPerBlock);
    if (!session->Error().empty())
    {
        std::fprintf(stderr, "plugin_layer_vs_juce_bench: %s\n", session->Error().c_str());
        return 1;
    }
    gSession = session.get();
    const ProcessorShare oursShare(installation.Bundle() / "Contents/Resources/processors/libvexosynth.so",
                                   "VexoProcessorTimedTicks");
    const ProcessorShare juceShare(BENCH_JUCE_WRAPPER_BINARY, "BenchJuceProcessorTimedTicks");
    for (const ProcessorShare* share : {&oursShare, &juceShare})
        if (!share->Error().empty())
        {
            std::fprintf(stderr, "plugin_layer_vs_juce_bench: the processor's share: %s\n", share->Error().c_str());
            return 1;
        }
    gOursShare = &oursShare;
    gJuceShare = &juceShare;
    std::printf("the figure to compare: layer_ratio, each plug-in's block less its processor's own share "
                "(timed by the processor in the same blocks)\n");
    Describe("ours", session->Ours());
    Describe("juce", session->JuceWrapper());
    ReportLoads(installation.Bundle(), session->JuceWrapper().mDescription.fileOrIdentifier.toStdString());
    uint64_t probe = 0;
    if (!ReadThreadInstructions(probe))
        std::printf("instruction counts: this machine offers no hardware instruction counter; %s %s counts the "
                    "instructions per block of the cases 0 11 64 (or \"load\") under callgrind\n",
                    argv[0], kInstructionCountsOption);
    if (!CounterSeesPluginAllocations())
    {
        std::fprintf(stderr, "plugin_layer_vs_juce_bench: the allocation counter misses the plug-in's allocations\n");
        return 1;
    }

    benchmark::RegisterBenchmark("PluginLayerVsJuceWrapper/automated", PluginLayerVsJuceWrapper)
        ->Arg(0)
        ->Arg(kProductAutomatable)
        ->Arg(kMaxAutomated)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PluginLayer/midi_controllers_per_block/64", MidiControllersOnTheAudioThread)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    gSilentBundle = installation.Bundle();
    gProductBundle = VEXO_BUNDLE_DIR;
    gJuceBundle = session->JuceWrapper().mDescription.fileOrIdentifier.toStdString();
    benchmark::RegisterBenchmark("InstanceMemory", InstanceMemory)
        ->ArgsProduct({{1, 4, 16}, {0, 1}})
        ->ArgNames({"instances", "editor"})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gSession = nullptr;
    gOursShare = gJuceShare = nullptr;
    session.reset();
    return 0;
}
