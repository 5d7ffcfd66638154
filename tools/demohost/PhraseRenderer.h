#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace DemoHost
{
// Plays events (times in seconds) through a prepared plug-in in blocks of blockSize samples
// and returns frameCount frames of its first two outputs (a mono output is doubled). Events
// at or after the end are not played.
juce::AudioBuffer<float> RenderPhrase(juce::AudioPluginInstance& plugin, const juce::MidiMessageSequence& events,
                                      double sampleRate, int blockSize, juce::int64 frameCount);
} // namespace DemoHost
