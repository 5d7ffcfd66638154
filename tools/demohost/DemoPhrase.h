#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace DemoHost
{
// Note events with their times in seconds, sorted, each note-on matched with its note-off.
struct SPhrase
{
    juce::MidiMessageSequence mEvents;
    // The time of the last event.
    double mLength = 0.0;
};

// A few single notes, then a held chord: about three and a half seconds.
SPhrase BuiltInPhrase();

// The notes of every track of a standard MIDI file; nothing, with error set, when the file
// cannot be read or holds no notes.
std::optional<SPhrase> LoadMidiFilePhrase(const juce::File& file, juce::String& error);
} // namespace DemoHost
