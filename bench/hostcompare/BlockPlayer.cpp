/*
 * Plays a plug-in one block at a time: parameter changes and MIDI events are prepared first, then
 * Play runs processBlock on them and empties the MIDI buffer. Events must therefore be added
 * before the Play they belong to, and they last for one block.
 */
#include "BlockPlayer.h"

#include <algorithm>
#include <chrono>

namespace HostCompare
{
namespace
{
// Room for any event list the plug-ins give back, so that the host's MIDI buffer never grows
// on the audio thread.
constexpr int kMidiBytes = 64 * 1024;
constexpr int kChord[] = {60, 64};
constexpr juce::uint8 kVelocity = 100;
} // namespace

// One buffer carries input and output, so it takes the larger channel count, and at least one
// channel.
BlockPlayer::BlockPlayer(SLoadedPlugin& plugin)
    : mPlugin(plugin),
      mBuffer(std::max({plugin.mInstance->getTotalNumInputChannels(), plugin.mInstance->getTotalNumOutputChannels(), 1}),
              kBlockSize)
{
    mMidi.ensureSize(kMidiBytes);
}

void BlockPlayer::Automate(int automated, uint64_t block)
{
    const int count = std::min(automated, AutomatableCount());
    for (int i = 0; i < count; ++i)
    {
        // Two values apart by the parameter, swapped each block.
        const float offset = 0.002f * static_cast<float>(i);
        // Parameter 1 alternates between 0.252 and 0.748. The two values would meet only at index
        // 125, both at 0.5.
        mPlugin.mAutomatable[static_cast<size_t>(i)]->setValue(block % 2 == 0 ? 0.25f + offset : 0.75f - offset);
    }
}

void BlockPlayer::AddChord(bool on)
{
    for (const int note : kChord)
        mMidi.addEvent(on ? juce::MidiMessage::noteOn(1, note, kVelocity) : juce::MidiMessage::noteOff(1, note), 0);
}

void BlockPlayer::AddControllers(int count, uint64_t block)
{
    for (int i = 0; i < count; ++i)
    {
        // Odd events walk through controllers 20 to 29: i = 1 gives 20, i = 3 gives 21, and i = 21
        // starts again at 20.
        const int controller = i % 2 == 0 ? 74 : 20 + (i / 2) % 10;
        const int value = static_cast<int>((block * 7 + static_cast<uint64_t>(i) * 3) % 128);
        // 64 events in 512 samples land 8 apart, the last at sample 504.
        mMidi.addEvent(juce::MidiMessage::controllerEvent(1, controller, value), i * (kBlockSize / std::max(count, 1)));
    }
}

float BlockPlayer::OutputPeak() const
{
    float peak = 0.0f;
    for (int channel = 0; channel < mPlugin.mInstance->getTotalNumOutputChannels(); ++channel)
        peak = std::max(peak, mBuffer.getMagnitude(channel, 0, mBuffer.getNumSamples()));
    return peak;
}

double BlockPlayer::Play(SAudioThreadCounts& counts)
{
    // The buffer still holds the last block's output, which would otherwise become this block's
    // input.
    mBuffer.clear();
    juce::AudioPluginInstance& instance = *mPlugin.mInstance;
    const auto start = std::chrono::steady_clock::now();
    SAudioThreadCounts before;
    SAudioThreadCounts after;
    uint64_t instructionsBefore = 0;
    uint64_t instructionsAfter = 0;
    bool counted = false;
    {
        CountingScope counting;
        before = CountsOfThisThread();
        // The instruction reads sit closest to processBlock, so that little else falls between
        // them.
        counted = ReadThreadInstructions(instructionsBefore);
        instance.processBlock(mBuffer, mMidi);
        counted = counted && ReadThreadInstructions(instructionsAfter);
        after = CountsOfThisThread();
    }
    const auto end = std::chrono::steady_clock::now();
    counts.mAllocations += after.mAllocations - before.mAllocations;
    counts.mLocks += after.mLocks - before.mLocks;
    if (counted)
        counts.mInstructions += instructionsAfter - instructionsBefore;
    // The next block's events are the host's, not what the plug-in gave back.
    mMidi.clear();
    return std::chrono::duration<double, std::nano>(end - start).count();
}
} // namespace HostCompare
