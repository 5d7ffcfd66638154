#pragma once

#include "AudioThreadCounters.h"
#include "HostSession.h"

#include <cstdint>

namespace HostCompare
{
// Plays 512-sample blocks into one loaded plug-in as a host's audio thread does, timing and
// counting only the plug-in's processBlock.
class BlockPlayer
{
public:
    explicit BlockPlayer(SLoadedPlugin& plugin);

    // Sets the first `automated` automatable host parameters to values they did not have in the
    // last block: JUCE's host sends them as this block's parameter changes.
    void Automate(int automated, uint64_t block);
    // Note-ons (or note-offs) of a two-note chord at the start of the next block.
    void AddChord(bool on);
    // MIDI controllers at the next block: count control changes spread over the block, half of
    // them CC 74 (learned onto the filter by the factory configuration), half other controllers.
    void AddControllers(int count, uint64_t block);
    // Plays one block; returns its duration in nanoseconds and adds what it counted.
    double Play(SAudioThreadCounts& counts);

    // The highest absolute sample of the last block's outputs.
    float OutputPeak() const;
    int AutomatableCount() const { return static_cast<int>(mPlugin.mAutomatable.size()); }

private:
    SLoadedPlugin& mPlugin;
    juce::AudioBuffer<float> mBuffer;
    juce::MidiBuffer mMidi;
};
} // namespace HostCompare
