// The VST2 host's MIDI as the processor's block lists: note messages as events at their
// frames, SysEx copied, what does not fit dropped, and nothing left for the next block.
#include "platform/vst2/Vst2EventInput.h"

#include "pluginterfaces/base/ustring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// The host's record of the given events.
struct SHostEvents
{
    // The buffer holds the header and one pointer per event in a single block, because the pointer
    // array begins inside the header and runs on past it. With three events that is sizeof(Events)
    // plus three pointers, which covers the array whatever length the struct itself declares for
    // it.
    explicit SHostEvents(std::vector<::Vst2::Event*> events)
        : mRecord(sizeof(::Vst2::Events) + events.size() * sizeof(::Vst2::Event*))
    {
        // A vector of char sized this way starts zeroed, so header fields that are not set here
        // read as zero.
        auto* header = reinterpret_cast<::Vst2::Events*>(mRecord.data());
        header->numEvents = static_cast<int32_t>(events.size());
        // Only the pointers are copied. The events they point to belong to the test and must still
        // exist when the record is read.
        std::memcpy(header->events, events.data(), events.size() * sizeof(::Vst2::Event*));
    }
    // The reference points into mRecord, so it is good only as long as this object lives.
    const ::Vst2::Events& Get() const { return *reinterpret_cast<const ::Vst2::Events*>(mRecord.data()); }
    std::vector<char> mRecord;
};

::Vst2::MidiEvent Midi(int status, int data1, int data2, int32_t deltaFrames)
{
    ::Vst2::MidiEvent event;
    event.deltaFrames = deltaFrames;
    // Where char is signed, a status byte turns negative here: 0x93 is stored as -109. The reader
    // has to go through an unsigned byte to get the status and channel back.
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(data1);
    event.midiData[2] = static_cast<char>(data2);
    return event;
}

// Reads the list through the interface a processor would use and keeps its order. The copies are
// shallow: a data event still points at bytes held elsewhere, so they must be compared before that
// memory is reused.
std::vector<Event> EventsOf(const ProcessData& data)
{
    std::vector<Event> events;
    for (int32 index = 0; index < data.inputEvents->getEventCount(); ++index)
    {
        // A fresh zeroed event for each index, so a failed read cannot show the previous event's
        // fields.
        Event event{};
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
        // function returns a vector.
        EXPECT_EQ(data.inputEvents->getEvent(index, event), kResultOk);
        events.push_back(event);
    }
    return events;
}

// A controller whose MIDI mapping gives the modulation wheel, the channel pressure and the
// pitch bend a parameter per channel, with program changes on channels 0 and 1 and one
// ordinary parameter.
class MappedController : public IEditController, public IMidiMapping
{
public:
    // The bases lie 100 or more apart so that adding a channel from 0 to 15 cannot run into the
    // next range: the wheel takes 100 to 115, the bend 200 to 215 and the pressure 300 to 315.
    static constexpr ParamID kWheel = 100;
    static constexpr ParamID kBend = 200;
    static constexpr ParamID kPressure = 300;
    static constexpr ParamID kProgram = 500;
    static constexpr ParamID kPlain = 7;

    // Answers with base plus channel, so the wheel on channel 2 is parameter 102. For another
    // controller or another bus it returns kResultFalse and leaves id as the caller set it.
    tresult PLUGIN_API getMidiControllerAssignment(int32 bus, int16 channel, CtrlNumber number, ParamID& id) override
    {
        if (bus != 0)
            return kResultFalse;
        if (number == kCtrlModWheel)
            id = kWheel + static_cast<ParamID>(channel);
        else if (number == kPitchBend)
            id = kBend + static_cast<ParamID>(channel);
        else if (number == kAfterTouch)
            id = kPressure + static_cast<ParamID>(channel);
        else
            return kResultFalse;
        return kResultTrue;
    }
    // Must agree with getParameterInfo, which accepts indices 0 to 2: the plain parameter first,
    // then the two program changes.
    int32 PLUGIN_API getParameterCount() override { return 3; }
    tresult PLUGIN_API getParameterInfo(int32 index, ParameterInfo& info) override
    {
        if (index < 0 || index > 2)
            return kResultFalse;
        info = ParameterInfo{};
        // Index 1 gives 500 and index 2 gives 501, so the id is the program base plus the channel
        // the test expects it to serve.
        info.id = index == 0 ? kPlain : kProgram + static_cast<ParamID>(index - 1);
        info.flags = index == 0 ? ParameterInfo::kCanAutomate : ParameterInfo::kIsProgramChange;
        // 127 steps make 128 programs, so program 5 has the normalised value 5 / 127.
        info.stepCount = index == 0 ? 0 : 127;
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        // Each interface is a separate base with its own address inside the object, so the cast
        // must name the requested one before the pointer becomes a void pointer.
        if (FUnknownPrivate::iidEqual(iid, IMidiMapping::iid))
        {
            *obj = static_cast<IMidiMapping*>(this);
            return kResultOk;
        }
        // FUnknown is reachable through both bases. It is answered through IEditController each
        // time, which keeps the object's identity pointer the same.
        if (FUnknownPrivate::iidEqual(iid, IEditController::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
        {
            *obj = static_cast<IEditController*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // The controller lives on the test's stack, so the counts are constant and release deletes
    // nothing.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult PLUGIN_API initialize(FUnknown*) override { return kResultOk; }
    tresult PLUGIN_API terminate() override { return kResultOk; }
    tresult PLUGIN_API setComponentState(IBStream*) override { return kResultOk; }
    tresult PLUGIN_API setState(IBStream*) override { return kResultOk; }
    tresult PLUGIN_API getState(IBStream*) override { return kResultOk; }
    tresult PLUGIN_API getParamStringByValue(ParamID, ParamValue, String128) override { return kResultFalse; }
    tresult PLUGIN_API getParamValueByString(ParamID, TChar*, ParamValue&) override { return kResultFalse; }
    ParamValue PLUGIN_API normalizedParamToPlain(ParamID, ParamValue value) override { return value; }
    ParamValue PLUGIN_API plainParamToNormalized(ParamID, ParamValue value) override { return value; }
    ParamValue PLUGIN_API getParamNormalized(ParamID) override { return 0.0; }
    tresult PLUGIN_API setParamNormalized(ParamID, ParamValue) override { return kResultOk; }
    tresult PLUGIN_API setComponentHandler(IComponentHandler*) override { return kResultOk; }
    IPlugView* PLUGIN_API createView(FIDString) override { return nullptr; }
};

class Vst2EventInputTest : public ::testing::Test
{
protected:
    // A null controller means no MIDI mapping, so a test that keeps this input sees notes and
    // SysEx but no parameter changes. A test that needs a mapping replaces mInput with a new
    // object.
    void SetUp() override { mInput->ReadAssignments(nullptr); }
    // Large: the input's stores are fixed in size.
    std::unique_ptr<Vst2EventInput> mInput = std::make_unique<Vst2EventInput>();
};

TEST_F(Vst2EventInputTest, NotesComeAtTheirFramesAndAZeroVelocityEndsANote)
{
    ::Vst2::MidiEvent on = Midi(0x93, 60, 127, 10);
    ::Vst2::MidiEvent silentOn = Midi(0x93, 60, 0, 20);
    ::Vst2::MidiEvent off = Midi(0x80, 62, 64, 900);
    ::Vst2::MidiEvent pressure = Midi(0xA1, 61, 127, 30);
    // The host's list holds generic event pointers, hence the casts. The events stand in rising
    // frame order, and the checks below rely on them coming out in this order.
    SHostEvents host({reinterpret_cast<::Vst2::Event*>(&on), reinterpret_cast<::Vst2::Event*>(&silentOn),
                      reinterpret_cast<::Vst2::Event*>(&pressure), reinterpret_cast<::Vst2::Event*>(&off)});
    mInput->Take(host.Get());
    ProcessData data;
    // A block of 512 frames has 0 to 511 as its frames, which is why the note-off sent for frame
    // 900 is expected at 511.
    mInput->Attach(data, 512);
    const std::vector<Event> events = EventsOf(data);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, Event::kNoteOnEvent);
    EXPECT_EQ(events[0].sampleOffset, 10);
    // The channel is the low half of the status byte: 0x93 is a note-on on channel 3, counted from
    // 0.
    EXPECT_EQ(events[0].noteOn.channel, 3);
    EXPECT_EQ(events[0].noteOn.pitch, 60);
    EXPECT_FLOAT_EQ(events[0].noteOn.velocity, 1.0f);
    // This was sent as a note-on with velocity 0, which MIDI defines as a note-off.
    EXPECT_EQ(events[1].type, Event::kNoteOffEvent);
    EXPECT_EQ(events[1].noteOff.pitch, 60);
    EXPECT_EQ(events[2].type, Event::kPolyPressureEvent);
    EXPECT_EQ(events[2].polyPressure.pitch, 61);
    EXPECT_EQ(events[3].type, Event::kNoteOffEvent);
    EXPECT_EQ(events[3].sampleOffset, 511) << "an event past the block plays at its last frame";
    EXPECT_NEAR(events[3].noteOff.velocity, 64 / 127.0, 1e-6);
    // Without a MIDI mapping no controller has a parameter.
    EXPECT_EQ(data.inputParameterChanges->getParameterCount(), 0);

    // Clear ends the block. Attaching to new process data afterwards shows that the list itself
    // was emptied, not merely detached.
    mInput->Clear();
    ProcessData next;
    mInput->Attach(next, 512);
    EXPECT_EQ(next.inputEvents->getEventCount(), 0);
}

TEST_F(Vst2EventInputTest, SysExIsCopiedAndWhatDoesNotFitIsDropped)
{
    // The framing bytes are char literals because 0xF0 as an int would be a narrowing conversion
    // in this list where char is signed.
    std::vector<char> bytes = {'\xF0', 0x7E, 0x7F, 0x06, 0x01, '\xF7'};
    ::Vst2::MidiSysexEvent sysex;
    sysex.deltaFrames = 5;
    sysex.dumpBytes = static_cast<int32_t>(bytes.size());
    sysex.sysexDump = bytes.data();
    // One byte over the capacity, so this message cannot fit whatever else is stored.
    std::vector<char> huge(Vst2EventInput::kSysExCapacity + 1, 0x01);
    ::Vst2::MidiSysexEvent tooLong = sysex;
    tooLong.dumpBytes = static_cast<int32_t>(huge.size());
    tooLong.sysexDump = huge.data();
    SHostEvents host({reinterpret_cast<::Vst2::Event*>(&sysex), reinterpret_cast<::Vst2::Event*>(&tooLong)});
    mInput->Take(host.Get());
    // The original is kept for the comparison and the host's buffer is then zeroed. An input that
    // had stored only the pointer would deliver zeros.
    const std::vector<char> sent = bytes;
    std::fill(bytes.begin(), bytes.end(), 0);

    // One SysEx event is already waiting, so capacity minus one of these notes fit and the last 11
    // are dropped.
    std::vector<::Vst2::MidiEvent> notes(Vst2EventInput::kEventCapacity + 10, Midi(0x90, 64, 100, 0));
    std::vector<::Vst2::Event*> pointers;
    for (auto& note : notes)
        pointers.push_back(reinterpret_cast<::Vst2::Event*>(&note));
    SHostEvents many(pointers);
    // A second Take without a Clear between adds to the first, so both lists end up in the same
    // block.
    mInput->Take(many.Get());

    ProcessData data;
    mInput->Attach(data, 64);
    const std::vector<Event> events = EventsOf(data);
    ASSERT_EQ(events.size(), static_cast<size_t>(Vst2EventInput::kEventCapacity));
    EXPECT_EQ(events[0].type, Event::kDataEvent);
    EXPECT_EQ(events[0].sampleOffset, 5);
    ASSERT_EQ(events[0].data.size, sent.size());
    // Compares the content against the copy made before the host's buffer was overwritten, framing
    // bytes included.
    EXPECT_EQ(std::vector<char>(events[0].data.bytes, events[0].data.bytes + sent.size()), sent);
    // A note directly after the first SysEx shows that the message that was too long left no event
    // behind, not even a shortened one.
    EXPECT_EQ(events[1].type, Event::kNoteOnEvent);
}
TEST_F(Vst2EventInputTest, ControllersPressureBendAndProgramsChangeTheParametersTheMappingNames)
{
    MappedController controller;
    // The stand-ins come from the first reading of the assignments.
    mInput = std::make_unique<Vst2EventInput>();
    // The fixture has already read a null controller into its own input, so this reading has to be
    // the first one of a new object.
    mInput->ReadAssignments(&controller);
    const std::unordered_set<ParamID>& proxies = mInput->MidiProxies();
    // Channel 15 is the last one, so its presence shows that the mapping is asked beyond the first
    // channels. The ordinary parameter must stay out of the set, as no MIDI message drives it.
    EXPECT_EQ(proxies.count(MappedController::kWheel + 15), 1u);
    EXPECT_EQ(proxies.count(MappedController::kProgram + 1), 1u);
    EXPECT_EQ(proxies.count(MappedController::kPlain), 0u);

    struct SCase
    {
        int mStatus;
        int mData1;
        int mData2;
        ParamID mId; // kNoParamId: nothing changes
        double mValue;
    };
    // Seven-bit values are divided by 127. The bend joins two bytes, low one first: 0x00 and 0x40
    // give 64 * 128 = 8192 of 16383, and 0x7F twice gives 16383, which is 1.0. Pressure and
    // program carry their value in the first data byte. Controller 7 has no mapping and channel 5
    // has no program parameter, so those two change nothing.
    const SCase cases[] = {
        {0xB2, 1, 64, MappedController::kWheel + 2, 64 / 127.0},
        {0xB0, 7, 100, kNoParamId, 0.0},
        {0xE1, 0x00, 0x40, MappedController::kBend + 1, 8192 / 16383.0},
        {0xE1, 0x7F, 0x7F, MappedController::kBend + 1, 1.0},
        {0xD3, 127, 0, MappedController::kPressure + 3, 1.0},
        {0xC1, 5, 0, MappedController::kProgram + 1, 5 / 127.0},
        {0xC5, 5, 0, kNoParamId, 0.0},
    };
    for (const SCase& sent : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << sent.mStatus << " " << sent.mData1);
        ::Vst2::MidiEvent early = Midi(sent.mStatus, sent.mData1, sent.mData2, 3);
        ::Vst2::MidiEvent late = Midi(sent.mStatus, sent.mData1, sent.mData2, 40);
        SHostEvents host({reinterpret_cast<::Vst2::Event*>(&early), reinterpret_cast<::Vst2::Event*>(&late)});
        mInput->Take(host.Get());
        ProcessData data;
        // With 32 frames the message at 3 keeps its place and the one at 40 moves to frame 31.
        mInput->Attach(data, 32);
        // These messages reach the processor as parameter changes only, so the event list stays
        // empty in every case, including the unmapped ones.
        EXPECT_EQ(data.inputEvents->getEventCount(), 0);
        if (sent.mId == kNoParamId)
        {
            EXPECT_EQ(data.inputParameterChanges->getParameterCount(), 0);
        }
        else
        {
            // Both messages address the same parameter, so they must share one queue with two
            // points instead of making two queues.
            ASSERT_EQ(data.inputParameterChanges->getParameterCount(), 1);
            IParamValueQueue* queue = data.inputParameterChanges->getParameterData(0);
            ASSERT_NE(queue, nullptr);
            EXPECT_EQ(queue->getParameterId(), sent.mId);
            ASSERT_EQ(queue->getPointCount(), 2);
            // Values no point can have, so a getPoint that reports success without writing is
            // noticed.
            int32 offset = -1;
            ParamValue value = -1.0;
            ASSERT_EQ(queue->getPoint(0, offset, value), kResultOk);
            EXPECT_EQ(offset, 3);
            EXPECT_NEAR(value, sent.mValue, 1e-9);
            ASSERT_EQ(queue->getPoint(1, offset, value), kResultOk);
            EXPECT_EQ(offset, 31) << "past the block: at its last frame";
        }
        // Without this the queue of one case would still be there in the next, and the counts of 0
        // and 1 would fail.
        mInput->Clear();
    }
}
} // namespace
