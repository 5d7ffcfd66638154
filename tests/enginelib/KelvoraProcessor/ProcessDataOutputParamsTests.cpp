// Processor output parameters: scaled back to normalised values after the block, applied by
// the next drain as changes from the processor; a flooding processor pauses until then.

#include "ProcessDataOutputTestSupport.h"

#include "enginelib/src/Params/IParamManager.h"

#include <gtest/gtest.h>

namespace
{
using namespace OutputTest;

class ProcessDataOutputParamsTest : public ProcessorOutputTest
{
protected:
    void SetUp() override
    {
        ProcessorOutputTest::SetUp();
        // A list whose items the processor knows as its values 0, 5 and 2.
        mItems.mTexts = {"a", "b", "c"};
        mItems.mProcessorValues = {0, 5, 2};
        ParamDescriptor& list = mController.Declare(HostId(1, 5), "Mode", 1);
        list.mHasItems = true;
        list.mItemList = &mItems;
        mController.Declare(HostId(1, 6), "Level", 2);
        mController.Declare(HostId(0, 6), "Level", 2);
    }

    ItemList mItems;
};

TEST_F(ProcessDataOutputParamsTest, ValuesComeBackNormalisedFromTheProcessorAndArePublishedAfterTheDrain)
{
    // Processor value 0.9 of six values is its value 5: the list's second item.
    OutputParams(1, {{1, 7, 0.9f}, {2, 3, 0.25f}, {99, 0, 0.1f}});
    TearDownBlock(1);
    EXPECT_EQ(mBlocks[1].mOutputParamNumber, 0u);
    EXPECT_EQ(CountLogged("Audio Engine parameter not found on processor (ProcessorParamId =99)"), 1u);
    EXPECT_TRUE(mController.mChanges.empty()); // nothing reaches the controller from the audio side

    mManager.timerCallback();
    const std::vector<ProcessDataTest::SChange> changes = TakeChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].mSource, kSourceProcessor);
    EXPECT_EQ(changes[0].mParamId, HostId(1, 5));
    EXPECT_TRUE(changes[0].mValue == 0.5f);
    EXPECT_EQ(changes[1].mSource, kSourceProcessor);
    EXPECT_EQ(changes[1].mParamId, HostId(1, 6));
    EXPECT_TRUE(changes[1].mValue == 0.25f);
    EXPECT_EQ(mController.mChangesAtPublish, std::vector<std::size_t>{2});

    // The next tick has nothing left to apply but still publishes.
    mManager.timerCallback();
    EXPECT_TRUE(mController.mChanges.empty());
    EXPECT_EQ(mController.mChangesAtPublish, (std::vector<std::size_t>{2, 0}));
}

TEST_F(ProcessDataOutputParamsTest, A513thValuePausesTheSlotUntilTheNextTick)
{
    std::vector<Processor::ParameterPacket> flood;
    for (int i = 0; i < 513; ++i)
        flood.push_back({2, i, static_cast<float>(i) / 1000.0f});
    OutputParams(0, flood);
    TearDownBlock(0);
    EXPECT_EQ(CountLogged("No more space available in the parameter output queue"), 1u);
    EXPECT_TRUE(mManager.IsParamOutputOverflow(0));
    EXPECT_EQ(mBlocks[0].mOutputParamNumber, 0u);

    // While paused, a further block's value is neither queued nor counted down.
    OutputParams(0, {{2, 0, 0.875f}});
    TearDownBlock(0);
    EXPECT_EQ(mBlocks[0].mOutputParamNumber, 1u);
    // Other slots are not held up.
    OutputParams(1, {{2, 0, 0.5f}});
    TearDownBlock(1);

    mManager.timerCallback();
    std::vector<ProcessDataTest::SChange> changes = TakeChanges();
    ASSERT_EQ(changes.size(), 513u);
    for (int i = 0; i < 512; ++i)
        ASSERT_TRUE(changes[static_cast<std::size_t>(i)].mValue == static_cast<float>(i) / 1000.0f) << i;
    EXPECT_EQ(changes[512].mParamId, HostId(1, 6));
    EXPECT_FALSE(mManager.IsParamOutputOverflow(0));

    TearDownBlock(0);
    mManager.timerCallback();
    changes = TakeChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].mParamId, HostId(0, 6));
    EXPECT_TRUE(changes[0].mValue == 0.875f);
}
} // namespace
