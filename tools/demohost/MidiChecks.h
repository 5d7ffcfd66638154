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

// The user's playlist file where the plug-in looks for it.
juce::File UserPlaylistFile();

// The playlist the start-up import rebuilt from the user's playlist file (see
// vexo_playlist_seed): program change 1 loads its copy at Volume 0.2, program change 0 its
// copy at 0.8 (waited for through the plug-in's volume, read by the given function, while
// messages are delivered); a held note after 1 sounds quieter by at least half the
// difference of the two volumes. The plug-in's messages and timers run only while its editor
// is open (on the run loop of its window): the caller keeps it open. The note is held again
// at the end.
bool CheckProgramChange(const BlockRenderer& render, const std::function<void(int)>& programChange,
                        const std::function<float()>& volume, double sampleRate, int blockSize);
} // namespace DemoHost
