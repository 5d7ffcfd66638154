// What else leaves a processor's block: feedback samples into the slot's streams, note
// events to the host's output list, and the keys of the keyboard display.

#include "ProcessDataOutputTestSupport.h"

#include "enginelib/src/Params/IParamManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace
{
using namespace OutputTest;

class ProcessDataOutputEventsTest : public ProcessorOutputTest
{
protected:
    // The processor's feedback buffers: stream i counts up from 1000 × i.
    void OutputFeedback(uint32_t slot, uint32_t streams, int32_t samples, float start = 0.0f)
    {
        mFeedback.assign(streams, std::vector<float>(static_cast<std::size_t>(samples)));
        mFeedbackPointers.clear();
        for (uint32_t i = 0; i < streams; ++i)
        {
            std::iota(mFeedback[i].begin(), mFeedback[i].end(), start + 1000.0f * static_cast<float>(i));
            mFeedbackPointers.push_back(mFeedback[i].data());
        }
        mBlocks[slot].mFeedbackStreams = mFeedbackPointers.data();
        mBlocks[slot].mFeedbackNumber = streams;
        mBlocks[slot].mSampleNumber = samples;
    }

    std::vector<float> TakeStream(uint32_t slot, uint32_t index)
    {
        FeedbackRingBuffer* stream = mManager.GetFeedbackStream(slot, index);
        std::vector<float> samples(stream->GetCapacity() + 1);
        samples.resize(stream->Pop(samples.data(), samples.size()));
        return samples;
    }

    static std::vector<float> Counting(std::size_t count, float first)
    {
        std::vector<float> values(count);
        std::iota(values.begin(), values.end(), first);
        return values;
    }

    void OutputMidi(uint32_t slot, const std::vector<Processor::KelvoraMIDIPacket>& packets)
    {
        std::copy(packets.begin(), packets.end(), mBlocks[slot].mMidiOutPackets);
        mBlocks[slot].mMidiOutPacketNumber = static_cast<uint32_t>(packets.size());
    }

    static Processor::KelvoraMIDIPacket Midi(uint8_t status, uint8_t data1, uint8_t data2, int32_t offset = 0)
    {
        return Processor::KelvoraMIDIPacket{status, data1, data2, 0, offset, 3, 0};
    }

    std::vector<std::vector<float>> mFeedback;
    std::vector<float*> mFeedbackPointers;
};

TEST_F(ProcessDataOutputEventsTest, FeedbackSamplesFillTheSlotsStreamsUntilTheyAreFull)
{
    // 0.2 s at 1000 Hz: 200 samples per stream.
    mManager.SetFeedbackStreamCount(1, 2, 1000.0);
    OutputFeedback(1, 2, 64);
    TearDownBlock(1);
    EXPECT_EQ(TakeStream(1, 0), Counting(64, 0.0f));
    EXPECT_EQ(TakeStream(1, 1), Counting(64, 1000.0f));

    // Four blocks of 64 into 200 places: the last 56 samples are lost.
    for (int block = 0; block < 4; ++block)
    {
        OutputFeedback(1, 2, 64, 64.0f * static_cast<float>(block));
        TearDownBlock(1);
    }
    EXPECT_EQ(TakeStream(1, 0), Counting(200, 0.0f));
    EXPECT_EQ(TakeStream(1, 1), Counting(200, 1000.0f));
}

TEST_F(ProcessDataOutputEventsTest, MoreStreamsThanTheSlotHasAreRefusedWhole)
{
    mManager.SetFeedbackStreamCount(0, 2, 1000.0);
    OutputFeedback(0, 3, 64);
    TearDownBlock(0);
    EXPECT_EQ(CountLogged("Too many feedback streams in the engine"), 1u);
    EXPECT_TRUE(TakeStream(0, 0).empty());
    EXPECT_TRUE(TakeStream(0, 1).empty());
}

TEST_F(ProcessDataOutputEventsTest, NoteEventsReachTheHostsOutputList)
{
    OutputMidi(0, {Midi(0x91, 60, 127, 5), Midi(0x90, 62, 0, 6), Midi(0x82, 64, 64, 7), Midi(0xB0, 7, 100),
                   Midi(0xE0, 0, 64)});
    TearDownBlock(0);
    const std::vector<Steinberg::Vst::Event>& events = mCall.mOutputEvents.mEvents;
    ASSERT_EQ(events.size(), 3u);

    EXPECT_EQ(events[0].type, Steinberg::Vst::Event::kNoteOnEvent);
    EXPECT_EQ(events[0].busIndex, 0);
    EXPECT_EQ(events[0].sampleOffset, 5);
    EXPECT_EQ(events[0].noteOn.channel, 1);
    EXPECT_EQ(events[0].noteOn.pitch, 60);
    EXPECT_FLOAT_EQ(events[0].noteOn.velocity, 1.0f);
    EXPECT_EQ(events[0].noteOn.noteId, 0);
    EXPECT_EQ(events[0].noteOn.length, 0);

    // A note-on without velocity is a note-off.
    EXPECT_EQ(events[1].type, Steinberg::Vst::Event::kNoteOffEvent);
    EXPECT_EQ(events[1].sampleOffset, 6);
    EXPECT_EQ(events[1].noteOff.channel, 0);
    EXPECT_EQ(events[1].noteOff.pitch, 62);
    EXPECT_FLOAT_EQ(events[1].noteOff.velocity, 0.0f);

    EXPECT_EQ(events[2].type, Steinberg::Vst::Event::kNoteOffEvent);
    EXPECT_EQ(events[2].noteOff.channel, 2);
    EXPECT_EQ(events[2].noteOff.pitch, 64);
    EXPECT_FLOAT_EQ(events[2].noteOff.velocity, 64.0f / 127.0f);
    EXPECT_EQ(events[2].noteOff.noteId, 0);
}

TEST_F(ProcessDataOutputEventsTest, AHostWithoutAnOutputListGetsNoEvents)
{
    mCall.mData.outputEvents = nullptr;
    OutputMidi(0, {Midi(0x90, 60, 100)});
    TearDownBlock(0);
    EXPECT_TRUE(mCall.mOutputEvents.mEvents.empty());
}

TEST_F(ProcessDataOutputEventsTest, APartsTransposedNoteLightsTheHostsKeyOnItsOwnAndTheMainKeyboard)
{
    const uint32_t mainKeys = InternalId(0, 100);
    const uint32_t partKeys = InternalId(1, 100);
    mController.mMandatory[{0, kMandatoryKeyboardNote1}] = static_cast<int32_t>(mainKeys);
    mController.mMandatory[{1, kMandatoryKeyboardNote1}] = static_cast<int32_t>(partKeys);
    mController.mHasInstrument[1] = true;

    // Slot 1 transposes by +12: item 36 of a list running from -24 to +24.
    ItemList transposes;
    transposes.mTexts.assign(49, "t");
    const uint32_t transposeId = InternalId(0, 40);
    mController.mMandatory[{0, kMandatorySlot1Transpose}] = static_cast<int32_t>(transposeId);
    mController.Declare(transposeId, "Slot1_Transpose", -1).mItemList = &transposes;
    mController.SetFloat(transposeId, 36.5f / 49.0f);

    // The host plays 60; the part's processor receives 72 and echoes it on its MIDI output.
    mManager.ProcessMidiEventInSlots(1, mBlocks[1], Midi(0x90, 60, 127), false);
    ASSERT_EQ(mBlocks[1].mMidiPacketNumber, 1u);
    ASSERT_EQ(mBlocks[1].mMidiPackets[0].mData1, 72);
    OutputMidi(1, {Midi(0x90, 72, 127)});
    TearDownBlock(1);

    mManager.timerCallback();
    const std::vector<ProcessDataTest::SChange> changes = TakeChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].mSource, kSourceProcessor);
    EXPECT_EQ(changes[0].mParamId, partKeys + 60);
    EXPECT_TRUE(changes[0].mValue == 1.0f);
    EXPECT_EQ(changes[1].mParamId, mainKeys + 60);
    EXPECT_TRUE(changes[1].mValue == 1.0f);

    // Releasing the key darkens both.
    ResetBlock(1);
    mManager.ProcessMidiEventInSlots(1, mBlocks[1], Midi(0x80, 60, 0), false);
    TearDownBlock(1);
    mManager.timerCallback();
    const std::vector<ProcessDataTest::SChange> released = TakeChanges();
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0].mParamId, partKeys + 60);
    EXPECT_TRUE(released[0].mValue == 0.0f);
    EXPECT_EQ(released[1].mParamId, mainKeys + 60);
}

TEST_F(ProcessDataOutputEventsTest, TheMainSlotShowsItsOwnNotesAndLogsNotesBeyondTheKeyboard)
{
    const uint32_t mainKeys = InternalId(0, 100);
    mController.mMandatory[{0, kMandatoryKeyboardNote1}] = static_cast<int32_t>(mainKeys);
    // The processor plays 64 by itself; the later note-off of 67 wins over its note-on.
    OutputMidi(0, {Midi(0x90, 64, 127), Midi(0x90, 200, 100), Midi(0x90, 67, 90)});
    mBlocks[0].mMidiPackets[0] = Midi(0x80, 67, 0);
    mBlocks[0].mMidiPacketNumber = 1;
    TearDownBlock(0);
    EXPECT_EQ(CountLogged("[Audio Engine output] midi event sending note 200"), 1u);

    mManager.timerCallback();
    const std::vector<ProcessDataTest::SChange> changes = TakeChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].mParamId, mainKeys + 64);
    EXPECT_TRUE(changes[0].mValue == 1.0f);
    EXPECT_EQ(changes[1].mParamId, mainKeys + 67);
    EXPECT_TRUE(changes[1].mValue == 0.0f);
}

TEST_F(ProcessDataOutputEventsTest, APartWithoutAMainKeyboardShowsNothing)
{
    mController.mMandatory[{1, kMandatoryKeyboardNote1}] = static_cast<int32_t>(InternalId(1, 100));
    OutputMidi(1, {Midi(0x90, 64, 127)});
    TearDownBlock(1);
    EXPECT_EQ(mManager.GetSlotQueues().mParamOutputQueue[1].read_available(), 0u);
}
} // namespace
