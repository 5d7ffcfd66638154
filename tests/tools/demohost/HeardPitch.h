#pragma once

// The pitch a hosted instrument plays, heard over a few blocks once the blocks before have let
// a change (a note started, a bend) settle.

#include "PitchMeter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace DemoHost
{
// firstBlock fills the first block's MIDI; betweenBlocks runs after each block (the message
// loop's turn, for instance). Nothing when the instrument is silent.
inline std::optional<double> HeardPitch(juce::AudioPluginInstance& plugin, int blockSize, double sampleRate,
                                        const std::function<void(juce::MidiBuffer&)>& firstBlock = {},
                                        const std::function<void()>& betweenBlocks = {})
{
    const int channels = std::max(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block(std::max(channels, 2), blockSize);
    juce::AudioBuffer<float> heard(1, 8 * blockSize);
    for (int i = 0; i < 12; ++i)
    {
        block.clear();
        juce::MidiBuffer midi;
        if (i == 0 && firstBlock)
            firstBlock(midi);
        plugin.processBlock(block, midi);
        if (i >= 4)
            heard.copyFrom(0, (i - 4) * blockSize, block, 0, 0, blockSize);
        if (betweenBlocks)
            betweenBlocks();
    }
    return MeasureFundamental(heard.getReadPointer(0), heard.getNumSamples(), sampleRate, 50.0, 2000.0);
}
} // namespace DemoHost
