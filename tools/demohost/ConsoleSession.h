#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace DemoHost
{
// The stand-alone host's console run: the host attaches itself to the plug-in's controller
// through its bridge, asks for the remote console, then plays for that long, at the clock's
// pace, the MIDI the console hands over, while its message loop runs the console's commands.
// The sound, or nothing with error set when the plug-in offers no bridge.
std::optional<juce::AudioBuffer<float>> RunConsoleSession(juce::AudioPluginInstance& plugin, double seconds,
                                                          double sampleRate, int blockSize, juce::String& error);
} // namespace DemoHost
