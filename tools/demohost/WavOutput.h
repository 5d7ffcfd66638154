#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace DemoHost
{
// What the written file holds, read back from it.
struct SWavFacts
{
    double mSeconds = 0.0;
    int mChannels = 0;
    int mBitsPerSample = 0;
};

// The highest absolute sample; false from AllFinite when a sample is NaN or infinite.
float PeakLevel(const juce::AudioBuffer<float>& audio);
bool AllFinite(const juce::AudioBuffer<float>& audio);
// 20 log10 of a linear level; minus infinity for silence.
double ToDbfs(float level);

// Replaces file (and makes its folder) with a 24-bit WAV of audio, then reads it back.
// Nothing, with error set, when it cannot be written or does not read back as written.
std::optional<SWavFacts> WriteWav24(const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file,
                                    juce::String& error);
} // namespace DemoHost
