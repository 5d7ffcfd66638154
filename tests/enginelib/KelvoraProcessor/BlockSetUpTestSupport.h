/*
 * Runs the block set-up on fakes and reads back what ended up in the block, the caches, the queues
 * and the log. A test declares parameters and sets controller values, fills the caches with
 * InitCaches where it needs them, and then passes a host call to Run. The manager keeps its
 * queues, caches and started notes from one Run to the next, and the block is not reset in
 * between, so a test can follow state over several blocks. The packet readers copy out of the
 * block, so their results outlive a later Run.
 */
#pragma once

// Block set-up tests: a manager over the fake controller, three initialised handlers (slot s
// runs processor id s with processor parameters 0..7) and a block with the mixer's pointer
// arrays.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "HandlerTestSupport.h"
#include "ProcessDataTestSupport.h"
#include "Vst3ProcessDataFakes.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace BlockSetUpSupport
{
using namespace WrapperLib;
using ProcessDataTest::FakeController;
using ProcessDataTest::FakeSlots;
using ProcessDataTest::HostId;
using ProcessDataTest::InternalId;

constexpr int32_t kBlockSize = 64;
constexpr uint32_t kFeedbackStreams = 2; // slot 0's processor

class BlockSetUpTest : public ::HandlerTest::HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        // Many checks search the log, so the categories they read are opened to debug level before
        // anything is built.
        Configure("LogInRelease 1\nprocess debug\nmidi debug\nparameters debug\nmessage debug\n"
                  "internal debug\n");
        for (int32_t slot = 0; slot < 3; ++slot)
        {
            ::HandlerTest::FakeProcessor* processor = MakeProcessor(::HandlerTest::Params("p", 8));
            processor->mInfo.mFeedbackNumber = slot == 0 ? kFeedbackStreams : 0;
            ::HandlerTest::FakeFactory factory(processor);
            // The factory exists only for this pass of the loop, so the handler is created and
            // initialised before the pass ends.
            mSlots.mHandlers.push_back(std::make_unique<PlugInHandler>("synth", &factory));
            ASSERT_TRUE(mSlots.mHandlers.back()->Initialize(0, false));
            // Handlers and ids are pushed in step, which keeps a slot's number equal to the
            // position of its handler.
            mSlots.mProcessorIds.push_back(slot);
        }
        // Forgets the calls recorded while the handlers were initialised, so that a test sees only
        // its own.
        mCalls.clear();
        mManager.SetUp(&mController);
        ResetBlock();
    }

    // The block as the mixer hands it over: its channel arrays, stale counts.
    void ResetBlock()
    {
        mBlock = Processor::KelvoraProcessData{};
        mBlock.mOutputs = mOutputPointers.data();
        mBlock.mInputs = mInputPointers.data();
        mBlock.mAuxInputs = mAuxPointers.data();
        mBlock.mOutputNumber = 2;
        // The wrong counts are deliberate: a set-up that adds to them or leaves them alone would
        // hand over far too many packets.
        mBlock.mParamPacketNumber = 77;
        mBlock.mMidiPacketNumber = 77;
    }

    // A transmitted parameter of the slot's processor.
    ParamDescriptor& Declare(uint32_t id, const std::string& name, int32_t processorIndex)
    {
        ParamDescriptor& descriptor = mController.Declare(id, name, processorIndex);
        // The slot is worked out from the id: without the internal bit, dividing by the slot size
        // turns HostId(1, 2) into 1.
        descriptor.mProcessorId = static_cast<int32_t>((id & ~ProcessDataTest::kInternalBit) /
                                                       ProcessDataTest::kSlotSize);
        return descriptor;
    }

    // The slot's caches from the controller's values (count host parameters).
    void InitCaches(uint32_t slot, uint32_t count)
    {
        mController.mHasInstrument[slot] = true;
        // The count must be in place before the cache is initialised. A controller value changed
        // afterwards needs another InitSlotParamCache to show up.
        mController.mParamCounts[{slot, true}] = count;
        mManager.InitSlotParamCache(slot);
    }

    // at() throws for an index beyond the cache, so a slot that was given too few parameters fails
    // visibly.
    float Cached(uint32_t slot, uint32_t index) const { return mManager.GetParamValueCache()[slot][0].at(index); }

    void Run(Vst3Fake::ProcessCall& call, uint32_t slot = 0)
    {
        mManager.SetUpKelvoraProcessData(call.mData, mBlock, slot, mSlots);
    }

    std::vector<Processor::ParameterPacket> BlockParams() const
    {
        // A pointer can't be converted to a packet, so the braces choose the vector's range
        // constructor and copy the packets.
        return {mBlock.mParamPackets, mBlock.mParamPackets + mBlock.mParamPacketNumber};
    }

    std::vector<Processor::KelvoraMIDIPacket> BlockMidi() const
    {
        return {mBlock.mMidiPackets, mBlock.mMidiPackets + mBlock.mMidiPacketNumber};
    }

    // Popping empties the queue, so a second call, or a later block, no longer finds these values.
    std::vector<Processor::ParameterPacket> TakeDelayed(uint32_t slot)
    {
        std::vector<Processor::ParameterPacket> packets;
        Processor::ParameterPacket packet{};
        while (mManager.GetSlotQueues().mDelayedParamQueue[slot].pop(packet))
            packets.push_back(packet);
        return packets;
    }

    bool LoggedContaining(const std::string& text) const { return CountLogged(text) != 0; }

    int CountLogged(const std::string& text) const
    {
        int count = 0;
        // Counts lines, not occurrences: a text that appears twice in one line adds 1.
        for (const DescTest::SLogLine& line : Fresh())
            count += line.mMessage.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    int ErrorsLogged() const
    {
        int count = 0;
        for (const DescTest::SLogLine& line : Fresh())
            count += line.mLevel == "error" ? 1 : 0;
        return count;
    }

    FakeController mController;
    FakeSlots mSlots;
    // Declared after the controller whose address it is given, so it is destroyed before it.
    ProcessDataManager mManager;
    std::array<float*, 2> mOutputPointers{};
    std::array<float*, 4> mInputPointers{};
    std::array<float*, 2> mAuxPointers{};
    Processor::KelvoraProcessData mBlock{};
};
} // namespace BlockSetUpSupport

// Packets compare and print by their fields in these tests.
namespace Processor
{
// Values are compared exactly, so tests using this should choose fractions that are exact in
// binary, such as 0.25 or 0.375. GoogleTest finds the operator through the packet's namespace,
// which is why it stands in Processor.
inline bool operator==(const ParameterPacket& a, const ParameterPacket& b)
{
    return a.mIndex == b.mIndex && a.mSampleOffset == b.mSampleOffset && a.mValue == b.mValue;
}

// Found by the same lookup; without it a failed comparison would print the packets as raw bytes.
inline void PrintTo(const ParameterPacket& packet, std::ostream* out)
{
    *out << "{" << packet.mIndex << ", " << packet.mSampleOffset << ", " << packet.mValue << "}";
}
} // namespace Processor
