#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace DemoHost
{
// The demo host as the plug-in's stand-alone host: attached to the plug-in's controller through
// its bridge, it asks for the remote console, then plays block by block the MIDI the console
// hands over while the plug-in's messages (the console's commands) run between the blocks.
class ConsoleSession
{
public:
    // Null, with error set, when the plug-in offers no bridge.
    static std::unique_ptr<ConsoleSession> Start(juce::AudioPluginInstance& plugin, int blockSize,
                                                 juce::String& error);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // Runs the plug-in's pending messages, then plays one block into `into` from `offset` on
    // (at most `frames` frames, both output channels).
    void PlayBlock(juce::AudioBuffer<float>& into, int offset, int frames);
    // Runs the plug-in's pending messages alone, for a host whose blocks another part plays.
    void RunPendingMessages();

    class Sink;

private:
    ConsoleSession(juce::AudioPluginInstance& plugin, int blockSize, void* bridge);

    juce::AudioPluginInstance& mPlugin;
    std::unique_ptr<Sink> mSink;
    void* mBridge;
    juce::AudioBuffer<float> mBlock;
    juce::MidiBuffer mMidi;
};

// The console run of the demo host: a session for that long, at the clock's pace, the host's
// message loop running between the blocks. The sound, or nothing with error set.
std::optional<juce::AudioBuffer<float>> RunConsoleSession(juce::AudioPluginInstance& plugin, double seconds,
                                                          double sampleRate, int blockSize, juce::String& error);
} // namespace DemoHost
