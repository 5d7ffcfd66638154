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
    // A control change (0 to 127 each) on the first channel in the next block, as a hardware
    // knob sends it.
    void SendController(int controller, int value) { mPendingController = controller << 8 | value; }

private:
    void Run();

    juce::AudioPluginInstance& mPlugin;
    const int mNote;
    const double mSampleRate;
    const int mBlockSize;
    std::atomic<int> mPendingController{-1};
    std::atomic<bool> mStop{false};
    std::atomic<int> mBlocks{0};
    std::thread mThread;
};
} // namespace DemoHost
