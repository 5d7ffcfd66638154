#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <thread>

namespace DemoHost
{
// Plays the plug-in as a host's audio thread does while its editor shows: a note-on at the
// first block, then block after block, each when the clock reaches its time, until stopped.
class NoteHolder
{
public:
    NoteHolder(juce::AudioPluginInstance& plugin, int note, double sampleRate, int blockSize);
    ~NoteHolder();
    NoteHolder(const NoteHolder&) = delete;
    NoteHolder& operator=(const NoteHolder&) = delete;

    // The blocks processed so far.
    int GetBlockCount() const { return mBlocks.load(); }

private:
    void Run();

    juce::AudioPluginInstance& mPlugin;
    const int mNote;
    const double mSampleRate;
    const int mBlockSize;
    std::atomic<bool> mStop{false};
    std::atomic<int> mBlocks{0};
    std::thread mThread;
};
} // namespace DemoHost
