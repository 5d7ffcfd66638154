/*
 * Times how long plug-in instances take to be created and prepared, in fresh child processes. The
 * parent runs this executable once per run and reads one result line from each child. A child
 * scans the bundle, times a first instance, then times several more while the earlier ones stay
 * alive. Medians are taken twice: in the child over its further instances, and in the parent over
 * the runs. Any failed run ends the measurement with an error instead of a partial result.
 */
#include "LoadTiming.h"

#include <juce_audio_processors/juce_audio_processors.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// With the Callgrind header present these become client requests, which do nothing when the
// program runs outside Valgrind.
#define VEXO_CALLGRIND_PHASE(name) CALLGRIND_DUMP_STATS_AT(name)
#define VEXO_CALLGRIND_START() CALLGRIND_ZERO_STATS
#else
// Without the header both expand to nothing, which leaves the phase argument unused; the cast to
// void in TimeInstance keeps the compiler quiet about it.
#define VEXO_CALLGRIND_PHASE(name)
#define VEXO_CALLGRIND_START()
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace HostCompare
{
namespace
{
constexpr int kSecondInstances = 5;

// One instance made and prepared; its time in milliseconds, or a negative one when it failed.
double TimeInstance(juce::VST3PluginFormat& format, const juce::PluginDescription& description, double sampleRate,
                    int blockSize, std::unique_ptr<juce::AudioPluginInstance>& instance, juce::String& error,
                    const char* phase)
{
    (void)phase;
    // Under callgrind each instance's instructions go to a dump of their own, named by phase.
    VEXO_CALLGRIND_START();
    const auto start = std::chrono::steady_clock::now();
    // The result goes to the caller's pointer, so destroying the instance is not part of the time.
    instance = format.createInstanceFromDescription(description, sampleRate, blockSize, error);
    if (instance == nullptr)
        return -1.0;
    instance->enableAllBuses();
    instance->prepareToPlay(sampleRate, blockSize);
    // The time is fixed before the dump below, which keeps the writing of the profile out of it.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    VEXO_CALLGRIND_PHASE(phase);
    return ms;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    // For an even count this is the upper of the two middle values: 4, 1, 3, 2 gives index 2,
    // which is 3. The vector is taken by value because nth_element reorders it.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
} // namespace

int RunLoadTimingChild(const std::filesystem::path& bundle, double sampleRate, int blockSize)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundle.string());
    // The first type found is kept until an instrument replaces it, so an effect followed by an
    // instrument gives the instrument, and a bundle with effects alone gives its first. The
    // pointer refers into the list, which must outlive it.
    const juce::PluginDescription* chosen = nullptr;
    for (const juce::PluginDescription* type : types)
        if (chosen == nullptr || type->isInstrument)
            chosen = type;
    if (chosen == nullptr)
    {
        std::fprintf(stderr, "no plug-in in %s\n", bundle.c_str());
        return 1;
    }

    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> first;
    const double firstMs = TimeInstance(format, *chosen, sampleRate, blockSize, first, error, "load-first");
    std::vector<double> seconds;
    // Slots for all further instances exist from the start and hold on to them, so each one is
    // made while the earlier ones still live.
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> further(kSecondInstances);
    // A failed first instance has a negative time, which skips the loop altogether.
    for (int i = 0; i < kSecondInstances && firstMs >= 0.0; ++i)
    {
        const double ms = TimeInstance(format, *chosen, sampleRate, blockSize, further[static_cast<size_t>(i)], error,
                                       "load-second");
        if (ms < 0.0)
            break;
        seconds.push_back(ms);
    }
    // Fewer times than slots means that a load failed midway; past this check no instance is null,
    // as the release loops need.
    if (firstMs < 0.0 || seconds.size() != static_cast<size_t>(kSecondInstances))
    {
        std::fprintf(stderr, "an instance of %s did not load: %s\n", bundle.c_str(), error.toRawUTF8());
        return 1;
    }
    // The parent looks for exactly this prefix and these three values.
    std::printf("load_ms %.3f %.3f %d\n", firstMs, Median(seconds), first->getParameters().size());
    std::fflush(stdout);
    for (auto* instance : {&first})
        (*instance)->releaseResources();
    for (auto& instance : further)
        instance->releaseResources();
    further.clear();
    first.reset();
    return 0;
}

SLoadTimes MeasureLoadsInChildren(const std::filesystem::path& bundle, int runs)
{
    SLoadTimes times;
    std::vector<double> firsts;
    std::vector<double> seconds;
    // The bundle paths are the benchmark's own (a temporary folder, the build tree): quoted whole.
    std::error_code error;
    // Resolved in this process, since the shell that runs the command has a /proc/self/exe of its
    // own.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string command = "'" + self.string() + "' '" + std::string(kLoadTimingOption) + bundle.string() + "'";
    // Each run is a new process, so each one has a true first instance. With no runs the loop is
    // skipped and both medians are 0.
    for (int run = 0; run < runs; ++run)
    {
        FILE* child = popen(command.c_str(), "r");
        if (child == nullptr)
        {
            times.mError = "cannot start " + command;
            return times;
        }
        double first = 0.0;
        double second = 0.0;
        int parameters = 0;
        char line[256];
        // Set only by a line with all three values; other output from the child is ignored.
        bool found = false;
        while (std::fgets(line, sizeof line, child) != nullptr)
            if (std::sscanf(line, "load_ms %lf %lf %d", &first, &second, &parameters) == 3)
                found = true;
        // pclose waits for the child and returns its status, so a failure after printing is
        // noticed as well.
        if (pclose(child) != 0 || !found)
        {
            times.mError = "the load timing of " + bundle.string() + " failed";
            return times;
        }
        firsts.push_back(first);
        seconds.push_back(second);
        // The last run's count is the one kept.
        times.mHostParameters = parameters;
    }
    times.mFirstMs = Median(firsts);
    // This is a median of medians, since each child has already reduced its five further times to
    // one.
    times.mSecondMs = Median(seconds);
    return times;
}
} // namespace HostCompare
