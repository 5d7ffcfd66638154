/*
 * Builds a silent stereo processor whose parameter count and allocations per block come from the
 * environment, and times its own blocks. The constructor reads both settings once, so a change to
 * the environment afterwards does not reach an existing instance. Each block reads the parameters,
 * clears the buffer, makes the requested allocations and adds its ticks to one counter shared by
 * the instances in the process. The exported function at the end hands that running total to the
 * benchmark.
 */
#include "BenchJuceProcessor.h"

#include "PlainTreeEditor.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include <x86intrin.h>

namespace BenchJuceWrapper
{
namespace
{
// Unset, non-numeric and negative values all give 0, so the result can be used as a size: "12"
// gives 12, "-5" gives 0.
int EnvironmentCount(const char* name)
{
    const char* text = std::getenv(name);
    return text != nullptr ? std::max(0, std::atoi(text)) : 0;
}

// Time-stamp counter ticks inside processBlock, of every instance: the processor's share of the
// wrapper's block, which the benchmark takes out to compare the wrappers alone.
std::atomic<uint64_t> gProcessTicks{0};
} // namespace

juce::AudioProcessor::BusesProperties BenchJuceProcessor::StereoInstrumentBuses()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

BenchJuceProcessor::BenchJuceProcessor()
    : juce::AudioProcessor(StereoInstrumentBuses()), mAllocationsPerBlock(EnvironmentCount(kAllocationsVariable))
{
    const int count = EnvironmentCount(kParameterCountVariable);
    mParameters.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        auto parameter = std::make_unique<juce::AudioParameterFloat>(juce::ParameterID("p" + juce::String(i), 1),
                                                                     "Parameter " + juce::String(i),
                                                                     juce::NormalisableRange<float>(0.0f, 1.0f), 0.5f);
        // The raw pointer is kept before release() hands the parameter to the processor, which
        // owns and deletes it; mParameters only refers to it.
        mParameters.push_back(parameter.get());
        addParameter(parameter.release());
    }
    // The slots start out null, so the first block allocates without freeing; later blocks do
    // both.
    mAllocations.resize(static_cast<size_t>(mAllocationsPerBlock));
}

// The editor benchmark's hand-built tree when it names its constants; else no editor.
bool BenchJuceProcessor::hasEditor() const
{
    return EditorConstantsFile() != juce::File();
}

juce::AudioProcessorEditor* BenchJuceProcessor::createEditor()
{
    return MakePlainTreeEditor(*this);
}

void BenchJuceProcessor::prepareToPlay(double, int)
{
}

bool BenchJuceProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo() &&
           (layouts.getMainInputChannelSet().isDisabled() ||
            layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo());
}

void BenchJuceProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const uint64_t start = __rdtsc();
    float sum = 0.0f;
    for (const juce::AudioParameterFloat* parameter : mParameters)
        sum += parameter->get();
    mParameterSum = sum;
    buffer.clear();
    if (mAllocationsPerBlock > 0)
        AllocateOnPurpose();
    // Relaxed order is enough: the additions are atomic, so instances on different threads lose
    // none, and no other data is published through the counter.
    gProcessTicks.fetch_add(__rdtsc() - start, std::memory_order_relaxed);
}

void BenchJuceProcessor::AllocateOnPurpose()
{
    // Kept until the next block: an allocation whose result escapes is not optimised away.
    for (std::unique_ptr<float[]>& block : mAllocations)
        block.reset(new float[16]);
}
} // namespace BenchJuceWrapper

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BenchJuceWrapper::BenchJuceProcessor();
}

// C linkage and default visibility let a host look the function up by its plain name in the loaded
// library. The total is never reset, so a measurement is the difference between two reads.
extern "C" __attribute__((visibility("default"))) uint64_t BenchJuceProcessorTimedTicks()
{
    return BenchJuceWrapper::gProcessTicks.load(std::memory_order_relaxed);
}
