#pragma once

#include <juce_core/juce_core.h>

namespace DemoHost
{
// Loads the bundle in JUCE's VST3 host and checks what a host relies on: it loads, a note
// sounds at its pitch, an automated parameter reaches the sound with the block it is sent
// with, and the state comes back as it was given. Prints a line for each check; 0 when all
// pass, 1 otherwise.
int RunSelfTest(const juce::File& bundle);

// A new user's MIDI configuration for the self-test's preset steps, with the parameter ids of
// the bundle's plug-in: loads it, reads them and writes the file once it has gone. 0 when
// written.
int WriteUserMidiConfiguration(const juce::File& bundle);
} // namespace DemoHost
