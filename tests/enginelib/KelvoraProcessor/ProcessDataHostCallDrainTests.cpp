// The drain the host's own calls reach once its period has passed (no message loop of the
// plug-in's turns without an editor), after their one pass over the played values' table: what
// the processor put out arrives, within a tick's bounds, and a drain reached again from inside
// itself (the controller telling the host, the host calling back) takes nothing.

#include "ProcessDataOutputTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace OutputTest;

class ProcessDataHostCallDrainTest : public ProcessorOutputTest
{
protected:
    void SetUp() override
    {
        ProcessorOutputTest::SetUp();
        for (uint32_t index = 0; index < 3; ++index)
            mController.Declare(HostId(0, 10 + index), "p" + std::to_string(index),
                                static_cast<int32_t>(index));
    }

    void OutputBlock(float value)
    {
        OutputParams(0, {{0, 0, value}, {2, 0, value}});
        TearDownBlock(0);
    }
};

TEST_F(ProcessDataHostCallDrainTest, AHostCallDrainsAndADrainReachedFromInsideItTakesNothing)
{
    OutputBlock(0.25f);
    int nested = 0;
    mController.mOnPublish = [&] {
        ++nested;
        // The next block's values wait for the next drain, whichever way it is reached.
        OutputBlock(0.75f);
        mManager.TakeForHostCall();
        mManager.timerCallback();
    };

    mManager.TakeForHostCall();

    std::vector<ProcessDataTest::SChange> changes = TakeChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].mParamId, HostId(0, 10));
    EXPECT_TRUE(changes[0].mValue == 0.25f);
    EXPECT_EQ(changes[1].mParamId, HostId(0, 12));
    EXPECT_EQ(nested, 1);

    mController.mOnPublish = nullptr;
    mManager.timerCallback();
    changes = TakeChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].mValue == 0.75f);
    EXPECT_TRUE(changes[1].mValue == 0.75f);
}
} // namespace
