#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace DemoHost
{
// Renders one block with the events at its start and gives its first output.
using BlockRenderer = std::function<juce::AudioBuffer<float>(const juce::MidiBuffer&)>;

// With a note of 440 Hz held: pitch bend at its top and back at the centre, the modulation
// wheel's vibrato, and CC 74 on the filter through the factory MIDI configuration. Each check
// prints one PASS or FAIL line; true when all passed.
bool CheckMidiControllers(const BlockRenderer& render, double sampleRate, int blockSize);
} // namespace DemoHost
