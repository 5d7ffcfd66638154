/*
 * The constructor starts a thread that sends one note-on and then processes blocks paced by a
 * steady clock; the destructor stops and joins it, so the plug-in must outlive the object.
 * Controller changes and the block count cross between threads through atomics.
 */
#include "NoteHolder.h"

#include <algorithm>
#include <chrono>

namespace DemoHost
{
NoteHolder::NoteHolder(juce::AudioPluginInstance& plugin, int note, double sampleRate, int blockSize)
    : mPlugin(plugin), mNote(note), mSampleRate(sampleRate), mBlockSize(blockSize)
{
    mThread = std::thread([this] { Run(); });
}

NoteHolder::~NoteHolder()
{
    mStop = true;
    mThread.join();
}

void NoteHolder::Run()
{
    // The plug-in processes in place, so the block has room for its inputs and its outputs.
    juce::AudioBuffer<float> block(
        std::max({mPlugin.getTotalNumInputChannels(), mPlugin.getTotalNumOutputChannels(), 1}), mBlockSize);
    juce::MidiBuffer midi;
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::duration<double> blockTime(static_cast<double>(mBlockSize) / mSampleRate);
    for (int index = 0; !mStop.load(); ++index)
    {
        block.clear();
        midi.clear();
        if (index == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, mNote, static_cast<juce::uint8>(100)), 0);
        // Taking the value and leaving -1 sends it once; of two changes set between blocks, only
        // the later arrives. CC 74 at 127 is packed as 19071, and 19071 >> 8 gives 74 back.
        const int controller = mPendingController.exchange(-1);
        if (controller >= 0)
            midi.addEvent(juce::MidiMessage::controllerEvent(1, controller >> 8, controller & 0xFF), 0);
        mPlugin.processBlock(block, midi);
        mBlocks = index + 1;
        // Times are counted from the start, so late wake-ups do not add up.
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  blockTime * static_cast<double>(index + 1)));
    }
}
} // namespace DemoHost
