// Values from the message thread to the processors: straight to the handler before audio
// starts, through the slot's rings afterwards; keyboard keys as notes.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "HandlerTestSupport.h"
#include "ProcessDataTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace WrapperLib;
using HandlerTest::FakeFactory;
using HandlerTest::Params;

namespace
{
using ProcessDataTest::FakeController;
using ProcessDataTest::FakeSlots;
using ProcessDataTest::kInternalBit;
using ProcessDataTest::kSlotSize;

// Connects a real ProcessDataManager to a fake controller, which holds the descriptors, and to two
// handlers with recording processors. mCalls lists what reached a processor directly, while the
// Take methods show what waits in the rings, so a test can tell which way a value went. A
// parameter id carries its slot: id divided by kSlotSize, so kSlotSize + 7 is parameter 7 of slot
// 1.
class ControllerProcessorQueueTest : public ::HandlerTest::HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        // Several tests look for log lines, so the log groups they read are switched on before
        // anything runs.
        Configure("LogInRelease 1\nprocess debug\nparameters debug\nmessage debug\ninternal debug\n");
        // Slots 0 and 1 hold a processor with parameters p0..p3.
        for (int slot = 0; slot < 2; ++slot)
        {
            // The label comes back as the prefix of each recorded call, such as
            // "slot1.SetParameterValue", which shows which slot was reached.
            FakeFactory factory(MakeProcessor(Params("p", 4), "slot" + std::to_string(slot)));
            mSlots.mHandlers.push_back(std::make_unique<PlugInHandler>("synth", &factory));
            ASSERT_TRUE(mSlots.mHandlers.back()->Initialize(0, false));
        }
        // Drops whatever the handlers' start-up recorded, so that tests can count calls from zero.
        mCalls.clear();
        mManager.SetUp(&mController);
    }

    // Returns the stored descriptor so that a test can adjust flags in the same statement. The
    // default value also fixes the kind of parameter and, for data, the size that incoming data is
    // measured against.
    ParamDescriptor& Declare(uint32_t id, const std::string& name, int32_t processorIndex,
                             ParamValue defaultValue = ParamValue(0.5f))
    {
        ParamDescriptor& descriptor = mController.mDescriptors[id];
        descriptor.mName = name;
        descriptor.mProcessorParamIndex = processorIndex;
        descriptor.mDefaultValue = defaultValue;
        return descriptor;
    }

    bool PushValue(uint32_t id, float value)
    {
        // A float travels as its raw four bytes, through the same entry point as data blocks.
        return mManager.PushParamDataFromProcessorNotify(id, &value, sizeof value, mSlots);
    }

    bool PushData(uint32_t id, const std::vector<uint8_t>& bytes)
    {
        return mManager.PushParamDataFromProcessorNotify(id, bytes.data(), bytes.size(), mSlots);
    }

    bool LoggedContaining(const std::string& text) const
    {
        // Looks only at lines logged since the last TakeLogged, so tests drain the log right
        // before the call they examine.
        for (const DescTest::SLogLine& line : Fresh())
            if (line.mMessage.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Empties the ring of one slot: a second call returns only what was pushed in between, and an
    // empty result means nothing was queued.
    std::vector<Processor::ParameterPacket> TakeParams(uint32_t slot)
    {
        std::vector<Processor::ParameterPacket> packets;
        Processor::ParameterPacket packet{};
        while (mManager.GetSlotQueues().mParamInputQueue[slot].pop(packet))
            packets.push_back(packet);
        return packets;
    }

    std::vector<Processor::KelvoraMIDIPacket> TakeNotes(uint32_t slot)
    {
        std::vector<Processor::KelvoraMIDIPacket> notes;
        Processor::KelvoraMIDIPacket note{};
        while (mManager.GetSlotQueues().mMidiInputQueue[slot].pop(note))
            notes.push_back(note);
        return notes;
    }

    // The manager keeps a pointer to the controller. Members are destroyed in reverse order, so
    // the manager, declared last, goes first.
    FakeController mController;
    FakeSlots mSlots;
    ProcessDataManager mManager;
};

TEST_F(ControllerProcessorQueueTest, ValueGoesToTheHandlerBeforeAudioAndThroughTheRingAfter)
{
    // The processor index 2 has nothing to do with the 7 in the id; handlers and packets must
    // carry the 2.
    Declare(kSlotSize + 7, "Cutoff", 2);

    ASSERT_TRUE(PushValue(kSlotSize + 7, 0.75f));
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0].mOperation, "slot1.SetParameterValue");
    EXPECT_EQ(mCalls[0].mIndex, 2);
    EXPECT_FLOAT_EQ(mCalls[0].mValue, 0.75f);
    // Before audio starts the value must take the direct way alone, or the processor would get it
    // twice.
    EXPECT_TRUE(TakeParams(1).empty());

    // From here on the handler must not be called from this thread; the same push has to end up in
    // the ring.
    mController.mAudioStarted = true;
    mCalls.clear();
    ASSERT_TRUE(PushValue(kSlotSize + 7, 0.25f));
    EXPECT_TRUE(mCalls.empty());
    std::vector<Processor::ParameterPacket> packets = TakeParams(1);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].mIndex, 2);
    // Values from the message thread carry no position within a block and are placed at its start.
    EXPECT_EQ(packets[0].mSampleOffset, 0);
    EXPECT_FLOAT_EQ(packets[0].mValue, 0.25f);
    EXPECT_TRUE(TakeParams(0).empty());
}

TEST_F(ControllerProcessorQueueTest, DataGoesToTheHandlerBeforeAudioAndAsACopyThroughTheRingAfter)
{
    const std::vector<uint8_t> bytes{1, 2, 3, 4, 5, 6};
    // A default of 16 bytes makes this a data parameter. The six bytes sent are fewer, which is
    // allowed.
    const std::vector<uint8_t> initial(16, 0);
    Declare(3, "Wave", 1, ParamValue(initial.data(), initial.size()));

    ASSERT_TRUE(PushData(3, bytes));
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0].mOperation, "slot0.SetParameterData");
    EXPECT_EQ(mCalls[0].mIndex, 1);
    // For data, the recorded value is the number of bytes received, here 6.
    EXPECT_FLOAT_EQ(mCalls[0].mValue, 6.0f);

    mController.mAudioStarted = true;
    std::vector<uint8_t> sent = bytes;
    ASSERT_TRUE(PushData(3, sent));
    sent.assign(sent.size(), 0); // the ring holds its own copy
    Processor::MessagePacket packet{};
    ASSERT_TRUE(mManager.GetSlotQueues().mMessageInputQueue[0].pop(packet));
    EXPECT_EQ(packet.mIndex, 1);
    ASSERT_EQ(packet.mSize, bytes.size());
    const auto* data = static_cast<const uint8_t*>(packet.mData);
    EXPECT_EQ(std::vector<uint8_t>(data, data + packet.mSize), bytes);
    // Whoever pops a message owns its block and has to free it.
    std::free(packet.mData);
}

TEST_F(ControllerProcessorQueueTest, TheMessageAfterAFullRingIsRefused)
{
    Declare(3, "Wave", 1, ParamValue(nullptr, 8));
    mController.mAudioStarted = true;
    const std::vector<uint8_t> bytes(8, 9);
    // The ring takes 4096 unread messages and the next one no longer fits. The push must then
    // report false instead of waiting or overwriting.
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(PushData(3, bytes)) << i;
    TakeLogged();
    EXPECT_FALSE(PushData(3, bytes));
    EXPECT_TRUE(LoggedContaining("PushParamDataFromProcessorNotify Push failed in mMessageInputQueue for param Wave"));
    // No one popped these messages, each with its own copy of the data, so the slot's queues are
    // cleared through the manager.
    mManager.ClearSlotQueues(0);
}

TEST_F(ControllerProcessorQueueTest, KeyboardKeysBecomeNotes)
{
    constexpr uint32_t kBase = kInternalBit | 100;
    // The entry gives the id of the first key of a part's keyboard; the note number is the
    // distance from it.
    mController.mMandatory[{0, 0}] = static_cast<int32_t>(kBase);
    mController.mMandatory[{1, 0}] = static_cast<int32_t>(kInternalBit | (kSlotSize + 100));
    // Names count from 1 and MIDI notes from 0, so KeyboardNote61 sits at base + 60 and plays note
    // 60. Index -1 and the cleared flag say that no processor parameter stands behind the key.
    Declare(kBase + 60, "KeyboardNote61", -1).mTransmittedToProcessor = false;
    Declare(kInternalBit | (kSlotSize + 160), "KeyboardNote61", -1).mTransmittedToProcessor = false;

    ASSERT_TRUE(PushValue(kBase + 60, 0.8f));
    ASSERT_TRUE(PushValue(kBase + 60, 0.0f));
    // The main keyboard plays on every slot, including those without a handler, so each ring must
    // hold the same pair of notes.
    for (uint32_t slot = 0; slot < kProcessDataSlotCount; ++slot)
    {
        SCOPED_TRACE(slot);
        std::vector<Processor::KelvoraMIDIPacket> notes = TakeNotes(slot);
        ASSERT_EQ(notes.size(), 2u);
        // 0x90 is note-on and 0x80 note-off, both on the first MIDI channel. A value of zero has
        // to become a real note-off.
        EXPECT_EQ(notes[0].mStatus, 0x90);
        EXPECT_EQ(notes[0].mData1, 60);
        EXPECT_EQ(notes[0].mData2, 102) << "0.8 x 127 = 101.6, rounded";
        EXPECT_EQ(notes[0].mLength, 3u);
        EXPECT_EQ(notes[1].mStatus, 0x80);
        EXPECT_EQ(notes[1].mData2, 0);
    }

    // A part's keyboard plays only its own slot.
    ASSERT_TRUE(PushValue(kInternalBit | (kSlotSize + 160), 1.0f));
    EXPECT_EQ(TakeNotes(1).size(), 1u);
    EXPECT_TRUE(TakeNotes(0).empty());
    EXPECT_TRUE(TakeNotes(2).empty());
    // Audio has not started in this test, yet keys go through the MIDI ring and never to a
    // handler.
    EXPECT_TRUE(mCalls.empty());
}

TEST_F(ControllerProcessorQueueTest, AKeyboardVelocityWrittenAsAFractionOf127ArrivesWhole)
{
    constexpr uint32_t kBase = kInternalBit | 100;
    mController.mMandatory[{0, 0}] = static_cast<int32_t>(kBase);
    Declare(kBase + 48, "KeyboardNote49", -1).mTransmittedToProcessor = false;
    // Every velocity an on-screen key writes, v x (1 / 127), some a hair below v / 127.
    for (int velocity = 1; velocity <= 127; ++velocity)
    {
        SCOPED_TRACE(velocity);
        // The product can land just under the exact fraction, so that times 127 it gives slightly
        // less than the velocity. Cutting off the decimals would then play one step too soft;
        // rounding gives the number back.
        ASSERT_TRUE(PushValue(kBase + 48, static_cast<float>(velocity) * (1.0f / 127.0f)));
        const std::vector<Processor::KelvoraMIDIPacket> notes = TakeNotes(0);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].mStatus, 0x90);
        EXPECT_EQ(notes[0].mData1, 48);
        EXPECT_EQ(notes[0].mData2, velocity);
    }
    ASSERT_TRUE(PushValue(kBase + 48, 0.0f));
    const std::vector<Processor::KelvoraMIDIPacket> off = TakeNotes(0);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].mStatus, 0x80);
    EXPECT_EQ(off[0].mData2, 0);
}

TEST_F(ControllerProcessorQueueTest, RefusalsLogAndSendNothing)
{
    // The default has no bytes but a size of 16, and that size is the limit the 40-byte case
    // breaks.
    Declare(3, "Wave", 1, ParamValue(nullptr, 16));
    Declare(kSlotSize * 2 + 1, "PartGain", 0); // slot 2 has no handler
    Declare(4, "Unknown", 9);                 // the processor has no index 9
    struct SCase
    {
        uint32_t mId;
        std::size_t mSize;
        std::string mLog;
    };
    // In order: more data than the default holds, an id with no descriptor, a slot past the last
    // one, a slot without a handler and an index the processor does not know. With kSlotSize
    // 60000, the third id is 4 x 60000 + 1 = 240001.
    const std::vector<SCase> cases{
        {3, 40, "message and data size are not coherent for param Wave"},
        {5, 4, "message could not be delivered because descriptor does not exist for param "},
        {kSlotSize * 4 + 1, 4, "out of range param id 240001\n[LOG] ## slot_id = 4"},
        {kSlotSize * 2 + 1, 4, "PushParamDataFromProcessorNotify CreateParamPacket failed for param PartGain"},
        {4, 4, "PushParamDataFromProcessorNotify CreateParamPacket failed for param Unknown"},
    };
    // Slots 0 to 3 are valid, which makes 4 the first one out of range.
    mController.mSlotCount = 4;
    // Both ways must refuse alike, so a bad id is caught even when the ring is not used.
    for (bool audio : {false, true})
    {
        mController.mAudioStarted = audio;
        for (const SCase& test : cases)
        {
            SCOPED_TRACE(test.mLog);
            const std::vector<uint8_t> bytes(test.mSize, 0);
            TakeLogged();
            EXPECT_FALSE(mManager.PushParamDataFromProcessorNotify(test.mId, bytes.data(), bytes.size(), mSlots));
            EXPECT_TRUE(LoggedContaining(test.mLog));
        }
    }
    // Checked once after all cases: no refusal may have reached a processor or left anything in a
    // ring.
    EXPECT_TRUE(mCalls.empty());
    for (uint32_t slot = 0; slot < kProcessDataSlotCount; ++slot)
    {
        EXPECT_TRUE(TakeParams(slot).empty());
        EXPECT_EQ(mManager.GetSlotQueues().mMessageInputQueue[slot].read_available(), 0u);
    }
}

TEST_F(ControllerProcessorQueueTest, VariableSizeDataMayExceedItsDefault)
{
    // The same 40 bytes against a 16-byte default are refused without this flag.
    Declare(3, "Sample", 1, ParamValue(nullptr, 16)).mFlags |= kVariableSize;
    EXPECT_TRUE(PushData(3, std::vector<uint8_t>(40, 1)));
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_FLOAT_EQ(mCalls[0].mValue, 40.0f);
}

TEST_F(ControllerProcessorQueueTest, SecondSetUpIsReported)
{
    TakeLogged();
    FakeController other;
    // The fixture has already called SetUp once, so this is the second call, with another
    // controller.
    mManager.SetUp(&other);
    EXPECT_TRUE(LoggedContaining("second call to this function processDataManager::SetUp should not happen"));
    EXPECT_TRUE(mManager.IsSetUp());
}
} // namespace
