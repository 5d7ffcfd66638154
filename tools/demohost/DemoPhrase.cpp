/*
 * Produces a phrase of timed note events, either from a fixed table or from the tracks of a MIDI
 * file merged into one sequence. Both ways end in the same finishing step, which sorts the events,
 * pairs them and measures the length. Times must already be in seconds when they reach that step.
 */
#include "DemoPhrase.h"

namespace DemoHost
{
namespace
{
constexpr int kChannel = 1;

struct SNote
{
    int mNote;
    double mStart;
    double mDuration;
    juce::uint8 mVelocity;
};

// C E G C up, then the C major chord held.
constexpr SNote kPhrase[] = {
    {60, 0.0, 0.45, 100}, {64, 0.5, 0.45, 96},  {67, 1.0, 0.45, 100}, {72, 1.5, 0.45, 110},
    {48, 2.0, 1.5, 90},   {60, 2.0, 1.5, 84},   {64, 2.0, 1.5, 84},   {67, 2.0, 1.5, 84},
};

SPhrase Finish(juce::MidiMessageSequence events)
{
    events.sort();
    // Matching looks forward from a note-on for its note-off, so the events must be in time order
    // first.
    events.updateMatchedPairs();
    SPhrase phrase;
    phrase.mLength = events.getEndTime();
    // The move empties events, so the length is read before it: 2.0 + 1.5 = 3.5 s for the built-in
    // phrase.
    phrase.mEvents = std::move(events);
    return phrase;
}
} // namespace

SPhrase BuiltInPhrase()
{
    juce::MidiMessageSequence events;
    for (const SNote& note : kPhrase)
    {
        events.addEvent(juce::MidiMessage::noteOn(kChannel, note.mNote, note.mVelocity), note.mStart);
        events.addEvent(juce::MidiMessage::noteOff(kChannel, note.mNote), note.mStart + note.mDuration);
    }
    return Finish(std::move(events));
}

std::optional<SPhrase> LoadMidiFilePhrase(const juce::File& file, juce::String& error)
{
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
    {
        error = "cannot open the MIDI file " + file.getFullPathName() + ": " + stream.getStatus().getErrorMessage();
        return std::nullopt;
    }
    juce::MidiFile midi;
    if (!midi.readFrom(stream))
    {
        error = file.getFullPathName() + " is not a standard MIDI file";
        return std::nullopt;
    }
    // Must come before the filter below, which drops the tempo events this conversion reads.
    midi.convertTimestampTicksToSeconds();

    juce::MidiMessageSequence events;
    for (int track = 0; track < midi.getNumTracks(); ++track)
    {
        for (const juce::MidiMessageSequence::MidiEventHolder* holder : *midi.getTrack(track))
        {
            if (holder->message.isNoteOnOrOff())
                events.addEvent(holder->message);
        }
    }
    if (events.getNumEvents() == 0)
    {
        error = "the MIDI file " + file.getFullPathName() + " holds no notes";
        return std::nullopt;
    }
    return Finish(std::move(events));
}
} // namespace DemoHost
