// A controller that refuses one processor value must not stop the drain: every entry is
// still given back, the other values arrive, later ticks work and the slot's pause ends.

#include "ProcessDataOutputTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace OutputTest;

class ProcessDataDrainFaultTest : public ProcessorOutputTest
{
protected:
    void SetUp() override
    {
        ProcessorOutputTest::SetUp();
        for (uint32_t index = 0; index < 3; ++index)
            mController.Declare(HostId(0, 10 + index), "p" + std::to_string(index),
                                static_cast<int32_t>(index));
        mController.mThrowOn = &mRefused;
    }

    // One data message (in the pool) and one value for each of the three parameters.
    void OutputOneOfEach(float value)
    {
        std::vector<std::pair<int32_t, std::vector<uint8_t>>> messages;
        std::vector<Processor::ParameterPacket> params;
        for (int32_t index = 0; index < 3; ++index)
        {
            messages.emplace_back(index, std::vector<uint8_t>(20, static_cast<uint8_t>(index)));
            params.push_back({index, 0, value});
        }
        OutputData(0, messages);
        OutputParams(0, params);
    }

    std::vector<uint32_t> Ids(const std::vector<ProcessDataTest::SChange>& changes) const
    {
        std::vector<uint32_t> ids;
        for (const ProcessDataTest::SChange& change : changes)
            ids.push_back(change.mParamId);
        return ids;
    }

    const uint32_t mRefused = HostId(0, 11);
};

TEST_F(ProcessDataDrainFaultTest, ARefusedValueIsLoggedAndTheRestOfEveryTickStillArrives)
{
    const std::vector<uint32_t> accepted = {HostId(0, 10), HostId(0, 12)};
    for (int tick = 0; tick < 3; ++tick)
    {
        OutputOneOfEach(0.25f);
        TearDownBlock(0);
        TakeLogged();
        mManager.timerCallback();

        const std::vector<ProcessDataTest::SChange> changes = TakeChanges();
        ASSERT_EQ(changes.size(), 4u) << "tick " << tick;
        // Data first, then values; the refused parameter is missing from both.
        EXPECT_EQ(Ids(changes), (std::vector<uint32_t>{accepted[0], accepted[1], accepted[0], accepted[1]}));
        EXPECT_TRUE(changes[0].mValue.IsData());
        EXPECT_TRUE(changes[3].mValue == 0.25f);
        EXPECT_EQ(CountLogged("ProcessDataManager::timerCallback working quit unexpectedly"), 2u);
        EXPECT_EQ(CountLogged("forgot to free"), 0u);

        const DataPool& pool = mManager.GetSlotQueues().mDataPools[0];
        EXPECT_EQ(pool.GetFreeMark(), pool.GetWriteOffset());
        EXPECT_EQ(pool.GetFreeMark(), 60u * (tick + 1));
    }
    EXPECT_EQ(mController.mChangesAtPublish.size(), 3u);
}

TEST_F(ProcessDataDrainFaultTest, APauseEndsEvenWhenTheDrainMeetsARefusedValue)
{
    std::vector<Processor::ParameterPacket> flood(513, Processor::ParameterPacket{1, 0, 0.5f});
    OutputParams(0, flood);
    TearDownBlock(0);
    ASSERT_TRUE(mManager.IsParamOutputOverflow(0));

    TakeLogged();
    mManager.timerCallback();
    EXPECT_EQ(CountLogged("working quit unexpectedly"), 512u);
    EXPECT_FALSE(mManager.IsParamOutputOverflow(0));

    // The slot queues its values again.
    OutputParams(0, {{0, 0, 0.75f}});
    TearDownBlock(0);
    mManager.timerCallback();
    const std::vector<ProcessDataTest::SChange> changes = TakeChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].mParamId, HostId(0, 10));
    EXPECT_TRUE(changes[0].mValue == 0.75f);
}
} // namespace
