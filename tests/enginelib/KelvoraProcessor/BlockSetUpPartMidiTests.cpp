// Notes for the part slots: each part's channel, key range and transposition come from slot 0's
// part settings; a note's later events follow the note its note-on started.

#include "BlockSetUpTestSupport.h"

#include <pluginterfaces/vst/ivstevents.h>

namespace
{
using namespace BlockSetUpSupport;
using Vst3Fake::EventList;

// Offsets of a part's settings from its first mandatory entry.
constexpr uint32_t kLow = 0;
constexpr uint32_t kHigh = kMandatorySlot1HighNote - kMandatorySlot1LowNote;
// These offsets also index the list table in SetPart, which needs the order low, high, channel,
// transpose, octave, from 0 to 4.
constexpr uint32_t kChannel = kMandatorySlot1MidiChannel - kMandatorySlot1LowNote;
constexpr uint32_t kTranspose = kMandatorySlot1Transpose - kMandatorySlot1LowNote;
constexpr uint32_t kOctave = kMandatorySlot1TransposeOctave - kMandatorySlot1LowNote;

class BlockSetUpPartMidiTest : public BlockSetUpTest
{
protected:
    void SetUp() override
    {
        BlockSetUpTest::SetUp();
        // The length of a list fixes how a normalised value is split into items, so the counts
        // matter here and the texts do not.
        mChannels.mTexts.assign(17, "channel"); // all, 1..16
        mNotes.mTexts.assign(128, "note");
        mTransposes.mTexts.assign(49, "semitones"); // -24..24
        mOctaves.mTexts.assign(9, "octaves");       // -4..4
        mController.mHasInstrument[1] = true;
        mController.mHasInstrument[2] = true;
    }

    // One part setting as the item of its list; centred settings give the offset from the middle.
    void SetPart(uint32_t slot, uint32_t setting, int32_t item)
    {
        // The offsets are measured on part 1's entries and reused for part 2, so both parts must
        // lay out their settings in the same order.
        const uint32_t entry = (slot == 1 ? kMandatorySlot1LowNote : kMandatorySlot2LowNote) + setting;
        ItemList* lists[] = {&mNotes, &mNotes, &mChannels, &mTransposes, &mOctaves};
        ItemList& list = *lists[setting];
        const int32_t count = static_cast<int32_t>(list.mTexts.size());
        // Transpose and octave count from the middle of their list: with 49 items, +2 becomes
        // index 2 + 24 = 26; with 9 items, -4 becomes index 0.
        const int32_t index = setting >= kTranspose ? item + (count - 1) / 2 : item;
        // An id of its own for each entry keeps the settings of the two parts apart.
        const uint32_t id = InternalId(0, 30 + entry);
        mController.mMandatory[{0, entry}] = static_cast<int32_t>(id);
        mController.mDescriptors[id].mItemList = &list;
        // The value lies in the middle of the item's band, so rounding can't tip it into a
        // neighbour: index 26 of 49 gives 26.5 / 49, about 0.541.
        mController.SetFloat(id, (static_cast<float>(index) + 0.5f) / static_cast<float>(count));
    }

    // The packets the part's processor receives for these host events.
    std::vector<Processor::KelvoraMIDIPacket> Play(uint32_t slot, std::vector<Steinberg::Vst::Event> events)
    {
        // Each call is a fresh block, but the manager lives on between calls, so a note started in
        // one Play can be released in a later one.
        Vst3Fake::ProcessCall call(kBlockSize);
        call.mEvents.mEvents = std::move(events);
        Run(call, slot);
        return BlockMidi();
    }

    // {status, note} of each packet.
    std::vector<std::pair<int, int>> PlayNotes(uint32_t slot, std::vector<Steinberg::Vst::Event> events)
    {
        // Offset, velocity and length are left out; a test that needs them calls Play.
        std::vector<std::pair<int, int>> sent;
        for (const Processor::KelvoraMIDIPacket& packet : Play(slot, std::move(events)))
            sent.emplace_back(packet.mStatus, packet.mData1);
        return sent;
    }

    ItemList mChannels;
    ItemList mNotes;
    ItemList mTransposes;
    ItemList mOctaves;
};

using Sent = std::vector<std::pair<int, int>>;

Steinberg::Vst::Event PolyPressure(int16_t pitch, float pressure)
{
    // Value initialisation leaves channel and sample offset at 0, matching the note-ons it is used
    // with.
    Steinberg::Vst::Event e{};
    e.type = Steinberg::Vst::Event::kPolyPressureEvent;
    e.polyPressure.pitch = pitch;
    e.polyPressure.pressure = pressure;
    return e;
}

TEST_F(BlockSetUpPartMidiTest, ATransposedNoteIsReleasedWhereItStartedAfterTheTransposeChanges)
{
    SetPart(1, kTranspose, 2);
    SetPart(1, kOctave, 1);

    const std::vector<Processor::KelvoraMIDIPacket> on = Play(1, {EventList::NoteOn(0, 60, 0.8f, 5)});
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].mStatus, 0x90);
    EXPECT_EQ(on[0].mData1, 74);
    EXPECT_EQ(on[0].mData2, 101);
    EXPECT_EQ(on[0].mSampleOffset, 5);
    EXPECT_EQ(on[0].mLength, 3u);
    EXPECT_EQ(mManager.GetPartNote(1, 60), 74);

    // The new transposition would give 60 + 5 + 12 = 77, yet pressure and note-off must still go
    // to 74, or the sounding note would hang. The note-off clears the memory, so only the next
    // note-on plays 77.
    SetPart(1, kTranspose, 5);
    EXPECT_EQ(PlayNotes(1, {PolyPressure(60, 0.5f), EventList::NoteOff(0, 60)}), Sent({{0xA0, 74}, {0x80, 74}}));
    EXPECT_EQ(mManager.GetPartNote(1, 60), ProcessDataManager::kNoPartNote);

    EXPECT_EQ(PlayNotes(1, {EventList::NoteOn(0, 60, 1.0f), EventList::NoteOff(0, 60)}),
              Sent({{0x90, 77}, {0x80, 77}}));
}

TEST_F(BlockSetUpPartMidiTest, EachPartReadsItsOwnSettings)
{
    SetPart(1, kTranspose, 2);
    SetPart(2, kTranspose, -3);

    EXPECT_EQ(PlayNotes(1, {EventList::NoteOn(0, 60, 1.0f)}), Sent({{0x90, 62}}));
    EXPECT_EQ(PlayNotes(2, {EventList::NoteOn(0, 60, 1.0f)}), Sent({{0x90, 57}}));
    // The main slot plays what it is given.
    EXPECT_EQ(PlayNotes(0, {EventList::NoteOn(0, 60, 1.0f)}), Sent({{0x90, 60}}));
}

// Both ends of the range are included, so 48 and 72 pass and 73 does not. The note-off for 40
// passes though its note-on was dropped. A note-on with velocity 0 counts as a note-off, which is
// why 73 leaves once, as 0x80.
TEST_F(BlockSetUpPartMidiTest, NoteOnsOutsideTheKeyRangeAreDroppedAndNoteOffsPass)
{
    SetPart(1, kLow, 48);
    SetPart(1, kHigh, 72);

    EXPECT_EQ(PlayNotes(1, {EventList::NoteOn(0, 40, 1.0f), EventList::NoteOff(0, 40), EventList::NoteOn(0, 48, 1.0f),
                        EventList::NoteOn(0, 72, 1.0f), EventList::NoteOn(0, 73, 1.0f),
                        EventList::NoteOn(0, 73, 0.0f)}),
              Sent({{0x80, 40}, {0x90, 48}, {0x90, 72}, {0x80, 73}}));
}

// Item 0 of the list is "all", so item 2 means channel 2, which events and status bytes count from
// zero as 1: hence 0x91. Unlike the key range, the channel also holds back note-offs.
TEST_F(BlockSetUpPartMidiTest, APartOnAChannelHearsOnlyThatChannel)
{
    SetPart(1, kChannel, 2);

    EXPECT_EQ(PlayNotes(1, {EventList::NoteOn(0, 60, 1.0f), EventList::NoteOn(1, 61, 1.0f),
                        EventList::NoteOff(2, 62)}),
              Sent({{0x91, 61}}));
}

// Four octaves are 48 semitones: 60 becomes 108, but 80 would become 128, above the highest note
// 127. Downwards, 48 lands on 0 and is kept, while 40 would be -8.
TEST_F(BlockSetUpPartMidiTest, TransposedBeyondTheMidiRangeIsDropped)
{
    SetPart(1, kOctave, 4);
    SetPart(2, kOctave, -4);

    EXPECT_EQ(PlayNotes(1, {EventList::NoteOn(0, 60, 1.0f), EventList::NoteOn(0, 80, 1.0f)}), Sent({{0x90, 108}}));
    EXPECT_EQ(PlayNotes(2, {EventList::NoteOn(0, 40, 1.0f), EventList::NoteOn(0, 48, 1.0f)}), Sent({{0x90, 0}}));
}

// The assign mode is set for slot 0 but silences the part; the main slot still receives its note.
TEST_F(BlockSetUpPartMidiTest, NothingReachesAPartWhileAMacroIsBeingAssigned)
{
    mController.mHasMapping = true;
    mController.mMapping.mAssignMode[0] = true;

    EXPECT_TRUE(Play(1, {EventList::NoteOn(0, 60, 1.0f)}).empty());
    EXPECT_EQ(Play(0, {EventList::NoteOn(0, 60, 1.0f)}).size(), 1u);
}

TEST_F(BlockSetUpPartMidiTest, APartWithoutInstrumentGetsNoNotes)
{
    // Slot 2 still has its initialised handler, so this flag alone makes the notes disappear.
    mController.mHasInstrument[2] = false;

    EXPECT_TRUE(Play(2, {EventList::NoteOn(0, 60, 1.0f)}).empty());
    EXPECT_TRUE(LoggedContaining("No instrument on slot 2, can't process midi events."));
}
} // namespace
