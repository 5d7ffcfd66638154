// The host's events of a block: notes and poly pressure become processor MIDI packets within
// the block's room, other MIDI is only logged, the instrument's MIDI channel filters.

#include "BlockSetUpTestSupport.h"

#include <pluginterfaces/vst/ivstevents.h>

#include <cstring>

namespace
{
using namespace BlockSetUpSupport;
using Vst3Fake::EventList;

// The part of a MIDI packet that the tests compare. The status byte holds the message type in its
// high four bits and the channel, counted from 0, in its low four.
struct SMidi
{
    uint8_t mStatus;
    uint8_t mData1;
    uint8_t mData2;
    int32_t mOffset;
};

// GoogleTest compares whole vectors of SMidi through this operator, so a field left out here would
// go unchecked in every comparison of sent packets.
bool operator==(const SMidi& a, const SMidi& b)
{
    return a.mStatus == b.mStatus && a.mData1 == b.mData1 && a.mData2 == b.mData2 && a.mOffset == b.mOffset;
}

// GoogleTest finds this by its name and prints failing values with it. The int casts matter: a
// uint8_t would be streamed as a character, not as a number.
void PrintTo(const SMidi& midi, std::ostream* out)
{
    *out << "{" << int(midi.mStatus) << ", " << int(midi.mData1) << ", " << int(midi.mData2) << ", "
         << midi.mOffset << "}";
}

class BlockSetUpHostEventsTest : public BlockSetUpTest
{
protected:
    // Reads the block's MIDI packets back in order. The length has no field in SMidi and is
    // checked here instead, so each test that calls this also checks that its packets are three
    // bytes long.
    std::vector<SMidi> Sent() const
    {
        std::vector<SMidi> sent;
        for (const Processor::KelvoraMIDIPacket& packet : BlockMidi())
        {
            EXPECT_EQ(packet.mLength, 3u);
            sent.push_back({packet.mStatus, packet.mData1, packet.mData2, packet.mSampleOffset});
        }
        return sent;
    }
};

// The event's payload is a union, so the type set here has to match the polyPressure member that
// is filled.
Steinberg::Vst::Event PolyPressure(int16_t channel, int16_t pitch, float pressure, int32_t offset)
{
    Steinberg::Vst::Event e{};
    e.type = Steinberg::Vst::Event::kPolyPressureEvent;
    e.sampleOffset = offset;
    e.polyPressure.channel = channel;
    e.polyPressure.pitch = pitch;
    e.polyPressure.pressure = pressure;
    return e;
}

// The event stores only a pointer to the bytes. The vector has to outlive the run and must not be
// resized after this call, which is why it is taken by reference and not by value.
Steinberg::Vst::Event Data(uint32_t type, std::vector<uint8_t>& bytes)
{
    Steinberg::Vst::Event e{};
    e.type = Steinberg::Vst::Event::kDataEvent;
    e.data.type = type;
    e.data.size = static_cast<Steinberg::uint32>(bytes.size());
    e.data.bytes = bytes.data();
    return e;
}

TEST_F(BlockSetUpHostEventsTest, NotesAndPolyPressureBecomeThreeByteMessages)
{
    Vst3Fake::ProcessCall call(kBlockSize);
    // Channel 3 gives 0x90 + 3 = 0x93 for note on and 0x83 for note off; channel 15 gives 0xAF for
    // poly pressure. Velocity and pressure are scaled by 127 and cut, not rounded: 0.5 is 63.5 and
    // becomes 63, 0.25 is 31.75 and becomes 31.
    call.mEvents.mEvents = {EventList::NoteOn(3, 60, 0.5f, 7), EventList::NoteOff(3, 60, 1.0f, 30),
                            PolyPressure(15, 61, 0.25f, 40), EventList::NoteOn(0, 130, 1.0f, 50)};

    Run(call);

    // A pitch beyond the MIDI range is no note for the processor.
    EXPECT_EQ(Sent(), std::vector<SMidi>({{0x93, 60, 63, 7}, {0x83, 60, 127, 30}, {0xAF, 61, 31, 40}}));
    EXPECT_TRUE(LoggedContaining("SteinbergToKelvoraMIDIPacket"));
    EXPECT_TRUE(LoggedContaining(" send note ON 60 vel 63"));
    EXPECT_TRUE(LoggedContaining(" send note OFF"));
}

struct SDataCase
{
    const char* mCase;
    uint32_t mType;
    std::vector<uint8_t> mBytes;
    const char* mLogged;
};

// Derives from the host events fixture to reuse Sent() and adds the table's row.
class BlockSetUpDataEventTest : public BlockSetUpHostEventsTest, public ::testing::WithParamInterface<SDataCase>
{
};

TEST_P(BlockSetUpDataEventTest, IsLoggedAndNotForwarded)
{
    // A copy, because GetParam() returns a const reference and Data() needs bytes it can point to
    // without const. The copy lives until the end of the test, past the run that reads it.
    SDataCase c = GetParam();
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mEvents.mEvents = {Data(c.mType, c.mBytes)};

    Run(call);

    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(LoggedContaining(c.mLogged));
}

// For type 1 the first byte decides. The channel bits differ from row to row (0xA2, 0xC4, 0xDF),
// so the kind must be taken from the high four bits alone. 0xF8 is reported like sysex, and a note
// sent as raw bytes is not turned into a note. An empty event has no first byte to look at and
// must still be handled.
INSTANTIATE_TEST_SUITE_P(
    DataEvents, BlockSetUpDataEventTest,
    ::testing::Values(SDataCase{"Sysex", Steinberg::Vst::DataEvent::kMidiSysEx, {0xF0, 0x7E, 0xF7},
                                "Receive Sysex Data : ignored"},
                      SDataCase{"SystemByte", 1, {0xF8}, "Receive Sysex Data : ignored"},
                      SDataCase{"PolyAftertouch", 1, {0xA2, 60, 10}, "Receive Polyphonic aftertouch event : ignored"},
                      SDataCase{"Controller", 1, {0xB0, 7, 100}, "Receive CC event : ignored"},
                      SDataCase{"ProgramChange", 1, {0xC4, 3},
                                "Receive Program change event : already processed in processor"},
                      SDataCase{"ChannelAftertouch", 1, {0xDF, 3}, "Receive Channel Aftertouch event : ignored"},
                      SDataCase{"PitchBend", 1, {0xE0, 0, 64}, "Receive Pitchbend event : ignored"},
                      SDataCase{"NoteBytes", 1, {0x90, 60, 100}, "send data event not implemented"},
                      SDataCase{"Empty", 1, {}, "send data event not implemented"}),
    [](const ::testing::TestParamInfo<SDataCase>& info) { return std::string(info.param.mCase); });

TEST_F(BlockSetUpHostEventsTest, OtherEventTypesAreLoggedWithTheirType)
{
    Vst3Fake::ProcessCall call(kBlockSize);
    Steinberg::Vst::Event e{};
    // This type's value is 65535, the number expected in the log line below.
    e.type = Steinberg::Vst::Event::kLegacyMIDICCOutEvent;
    call.mEvents.mEvents = {e};

    Run(call);

    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(LoggedContaining("This case is not handled here, steinberg event type is 65535"));
}

TEST_F(BlockSetUpHostEventsTest, TheHostsEventsFillOnlyTheRoomTheQueuedNotesLeft)
{
    Processor::KelvoraMIDIPacket queued{};
    queued.mStatus = 0x90;
    queued.mData1 = 40;
    queued.mData2 = 1;
    // A marker: the host's events below have offsets from 0 up, so -1 shows where the queued notes
    // end.
    queued.mSampleOffset = -1;
    queued.mLength = 3;
    for (int n = 0; n < 100; ++n)
        ASSERT_TRUE(mManager.GetSlotQueues().mMidiInputQueue[0].push(queued));
    Vst3Fake::ProcessCall call(kBlockSize);
    // The offset is the event's running number, which tells which events got in. The pitch wraps
    // at 128 because a higher one would be dropped for its range and not for lack of room.
    for (int32_t n = 0; n < 1100; ++n)
        call.mEvents.mEvents.push_back(EventList::NoteOn(0, static_cast<int16_t>(n % 128), 1.0f, n));

    Run(call);

    ASSERT_EQ(mBlock.mMidiPacketNumber, kMidiPacketCapacity);
    // The queued notes come first and take places 0 to 99, the host's follow from 100. The last
    // place holds host event 923, so 924 of the 1100 fit and the other 176 are dropped with a
    // single log line, not one for each.
    EXPECT_EQ(mBlock.mMidiPackets[99].mSampleOffset, -1);
    EXPECT_EQ(mBlock.mMidiPackets[100].mSampleOffset, 0);
    EXPECT_EQ(mBlock.mMidiPackets[kMidiPacketCapacity - 1].mSampleOffset, 923);
    EXPECT_EQ(CountLogged("too many midi messages in input, overflow, some message are ignored"), 1);
}

TEST_F(BlockSetUpHostEventsTest, AnEventThatCannotBeReadIsLoggedAndTheOthersPass)
{
    Vst3Fake::ProcessCall call(kBlockSize);
    call.mEvents.mEvents = {EventList::NoteOn(0, 60, 1.0f, 1), EventList::NoteOn(0, 61, 1.0f, 2),
                            EventList::NoteOn(0, 62, 1.0f, 3)};
    // An index into the list: the event with pitch 61 fails, between two that can be read, so the
    // walk has to go on after the error.
    call.mEvents.mFailingEvent = 1;

    Run(call);

    EXPECT_EQ(Sent(), std::vector<SMidi>({{0x90, 60, 127, 1}, {0x90, 62, 127, 3}}));
    EXPECT_TRUE(LoggedContaining("error when reading event"));
}

// One setting of the instrument's MIDI channel and the channels, counted from 0, whose notes still
// arrive.
struct SChannelCase
{
    const char* mCase;
    bool mDeclared;
    std::vector<uint8_t> mValue; // the "MIDI Channel" parameter's bytes
    std::vector<int16_t> mPassing;
};

// Copies the float's memory as it stands, so the bytes are in the order of the machine that runs
// the test.
std::vector<uint8_t> FloatBytes(float value)
{
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

class BlockSetUpChannelTest : public BlockSetUpHostEventsTest, public ::testing::WithParamInterface<SChannelCase>
{
};

TEST_P(BlockSetUpChannelTest, TheInstrumentsMidiChannelFiltersTheHostsNotes)
{
    const SChannelCase& c = GetParam();
    if (c.mDeclared)
    {
        // The id and the stored value use the internal id, not the host id that the automation
        // tests use. Without a declaration neither is set and all notes pass.
        mController.mMidiChannelId = static_cast<int32_t>(InternalId(0, 12));
        mController.mValues[InternalId(0, 12)] = c.mValue;
    }
    Vst3Fake::ProcessCall call(kBlockSize);
    for (int16_t channel : {0, 2, 3, 15})
        call.mEvents.mEvents.push_back(EventList::NoteOn(channel, 60, 1.0f, channel));

    Run(call);

    std::vector<int16_t> passing;
    for (const SMidi& midi : Sent())
        passing.push_back(static_cast<int16_t>(midi.mStatus & 0x0F));
    EXPECT_EQ(passing, c.mPassing);
    // The line about channel 3 is expected in every row, even where that note is filtered out: it
    // is logged whether or not the note passes.
    EXPECT_TRUE(LoggedContaining("Note on channel 3 - selected channel = "));
}

// The value covers 17 steps: 0 lets all channels pass, and n/16 selects the n-th, which is n - 1
// in the status byte. So 3/16 passes channel 2 and 1.0 passes channel 15. Eight bytes are not a
// float's four, and the filter then stays open instead of using part of them.
INSTANTIATE_TEST_SUITE_P(
    Channels, BlockSetUpChannelTest,
    ::testing::Values(SChannelCase{"Absent", false, {}, {0, 2, 3, 15}},
                      SChannelCase{"All", true, FloatBytes(0.0f), {0, 2, 3, 15}},
                      SChannelCase{"Third", true, FloatBytes(3.0f / 16.0f), {2}},
                      SChannelCase{"Sixteenth", true, FloatBytes(1.0f), {15}},
                      SChannelCase{"DataInsteadOfAValue", true, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 2, 3, 15}}),
    [](const ::testing::TestParamInfo<SChannelCase>& info) { return std::string(info.param.mCase); });
} // namespace
