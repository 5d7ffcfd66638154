#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace BenchJuceWrapper
{
// The environment variable that sets the processor's number of parameters, read at
// construction: the benchmark gives it as many host parameters as the plug-in it is measured
// against.
inline constexpr const char* kParameterCountVariable = "BENCH_JUCE_WRAPPER_PARAMETERS";
// Heap blocks taken per processed block (0 unless set): lets the benchmark check that it counts
// allocations made inside a loaded plug-in.
inline constexpr const char* kAllocationsVariable = "BENCH_JUCE_WRAPPER_ALLOCATIONS_PER_BLOCK";

// An instrument that does nothing but what every instrument's block does: it reads all of its
// parameters and writes its outputs (silence). Stereo in, stereo out, MIDI in.
class BenchJuceProcessor final : public juce::AudioProcessor
{
public:
    BenchJuceProcessor();

    const juce::String getName() const override { return "Bench Juce Wrapper"; }
    void prepareToPlay(double sampleRate, int blockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

private:
    static BusesProperties StereoInstrumentBuses();
    void AllocateOnPurpose();

    std::vector<juce::AudioParameterFloat*> mParameters;
    int mAllocationsPerBlock = 0;
    std::vector<std::unique_ptr<float[]>> mAllocations;
    // Where the parameter values go, so that reading them is not optimised away.
    float mParameterSum = 0.0f;
};
} // namespace BenchJuceWrapper
