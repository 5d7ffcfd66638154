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
// The user's MIDI configuration file where the plug-in looks for it at its start.
juce::File UserMidiConfigurationFile();

// A new user's MIDI configuration "User": CC 21 of the first channel steps to the next preset,
// CC 22 to the previous one, and CC 74 moves the filter's cutoff as the factory one does. The
// parameter ids are the plug-in's, found by title; empty, with error set, when one is missing.
juce::String MakeUserMidiConfiguration(juce::AudioPluginInstance& plugin, juce::String& error);

// With the user's configuration above in place: CC 21 at 127 loads the preset after "Default"
// in the browser's list ("Arp Pulse", whose cutoff the given function reads at 0.651), CC 22 at
// 127 goes back to "Default" (0.8). Waits through rendered blocks while messages are delivered;
// the plug-in's editor is kept open by the caller, as for CheckProgramChange.
bool CheckPresetStepsByController(const BlockRenderer& render, const std::function<float()>& cutoff,
                                  double sampleRate, int blockSize);

bool CheckProgramChange(const BlockRenderer& render, const std::function<void(int)>& programChange,
                        const std::function<float()>& volume, double sampleRate, int blockSize);
} // namespace DemoHost
