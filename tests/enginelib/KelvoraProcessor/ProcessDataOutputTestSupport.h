#pragma once

// Processor outputs from the processor data block to the controller: a manager set up with
// a recording controller, three slot handlers over fake processors, one block per slot
// pointing at the slot's arrays, and a host process call.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "HandlerTestSupport.h"
#include "ProcessDataTestSupport.h"
#include "Vst3ProcessDataFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OutputTest
{
using namespace WrapperLib;
using ProcessDataTest::HostId;
using ProcessDataTest::InternalId;

// Remembers how many changes had arrived each time the processor values were published.
class RecordingController : public ProcessDataTest::FakeController
{
public:
    void ApplyProcessorOutputs() override
    {
        FakeController::ApplyProcessorOutputs();
        mChangesAtPublish.push_back(mChanges.size());
        if (mOnPublish)
            mOnPublish();
    }

    std::vector<std::size_t> mChangesAtPublish;
    // Called at each publish: a controller whose calls reach back into the manager.
    std::function<void()> mOnPublish;
};

class ProcessorOutputTest : public ::HandlerTest::HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        Configure("LogInRelease 1\nprocess debug\nparameters debug\nmessage debug\ninternal debug\n"
                  "param debug\n");
        // Processor parameter 1 has six values of its own; the others are continuous.
        std::vector<::HandlerTest::SFakeParam> params = ::HandlerTest::Params("p", 4);
        params[1].mValuesNb = 6;
        for (uint32_t slot = 0; slot < 3; ++slot)
        {
            ::HandlerTest::FakeFactory factory(MakeProcessor(params, "slot" + std::to_string(slot)));
            mSlots.mHandlers.push_back(std::make_unique<PlugInHandler>("synth", &factory));
            ASSERT_TRUE(mSlots.mHandlers.back()->Initialize(0, false));
        }
        mManager.SetUp(&mController);
        for (uint32_t slot = 0; slot < 3; ++slot)
            ResetBlock(slot);
        TakeLogged();
    }

    // An empty block over the slot's arrays, as the set-up leaves it.
    void ResetBlock(uint32_t slot)
    {
        SlotQueues& queues = mManager.GetSlotQueues();
        Processor::KelvoraProcessData& block = mBlocks[slot];
        block = Processor::KelvoraProcessData{};
        block.mSampleNumber = 64;
        block.mMidiPackets = queues.mMidiPackets[slot].data();
        block.mMidiOutPackets = queues.mMidiOutPackets[slot].data();
        block.mMessagePackets = queues.mMessagePackets[slot].data();
        block.mParamPackets = queues.mParamPackets[slot].data();
    }

    // The processor reports these output parameters (the block points at them).
    void OutputParams(uint32_t slot, std::vector<Processor::ParameterPacket> packets)
    {
        mOutputParams[slot] = std::move(packets);
        mBlocks[slot].mOutputParams = mOutputParams[slot].data();
        mBlocks[slot].mOutputParamNumber = static_cast<uint32_t>(mOutputParams[slot].size());
    }

    // The processor reports one output data message per byte string.
    void OutputData(uint32_t slot, std::vector<std::pair<int32_t, std::vector<uint8_t>>> messages)
    {
        mOutputBytes[slot].clear();
        mOutputMessages[slot].clear();
        for (auto& message : messages)
            mOutputBytes[slot].push_back(std::move(message.second));
        for (std::size_t i = 0; i < messages.size(); ++i)
        {
            std::vector<uint8_t>& bytes = mOutputBytes[slot][i];
            mOutputMessages[slot].push_back(
                Processor::MessagePacket{messages[i].first, {}, bytes.size(), bytes.data()});
        }
        mBlocks[slot].mOutputData = mOutputMessages[slot].data();
        mBlocks[slot].mOutputDataNumber = static_cast<uint32_t>(mOutputMessages[slot].size());
    }

    void TearDownBlock(uint32_t slot)
    {
        mManager.TearDownKelvoraProcessData(mBlocks[slot], mCall.mData, slot, mSlots);
    }

    // The changes that arrived since the last call.
    std::vector<ProcessDataTest::SChange> TakeChanges()
    {
        std::vector<ProcessDataTest::SChange> changes = std::move(mController.mChanges);
        mController.mChanges.clear();
        return changes;
    }

    std::size_t CountLogged(const std::string& text) const
    {
        const std::vector<DescTest::SLogLine> lines = Fresh();
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const DescTest::SLogLine& line) {
                return line.mMessage.find(text) != std::string::npos;
            }));
    }

    static std::vector<uint8_t> Bytes(const ParamValue& value)
    {
        const void* data = nullptr;
        uint64_t size = 0;
        value.GetDataPointer(data, size);
        const auto* bytes = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(bytes, bytes + size);
    }

    RecordingController mController;
    ProcessDataTest::FakeSlots mSlots;
    ProcessDataManager mManager;
    Vst3Fake::ProcessCall mCall{64};
    std::array<Processor::KelvoraProcessData, 3> mBlocks{};
    std::array<std::vector<Processor::ParameterPacket>, 3> mOutputParams;
    std::array<std::vector<std::vector<uint8_t>>, 3> mOutputBytes;
    std::array<std::vector<Processor::MessagePacket>, 3> mOutputMessages;
};
} // namespace OutputTest
