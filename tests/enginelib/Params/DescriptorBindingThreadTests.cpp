// A second instance binding its processor while the first one's audio thread reads the shared
// descriptors. Meant for the thread-sanitizer build, which fails the test on a write the
// readers could see; every build checks that the bindings stay as they were.
#include "enginelib/src/Params/ParameterDescriptors.h"

#include "DescriptorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace WrapperLib;

class DescriptorBindingThreadTest : public DescTest::DescriptorTest
{
protected:
    InstrumentParamDesc mTable;
};

TEST_F(DescriptorBindingThreadTest, RebindingTheSameProcessorWritesNothingTheAudioThreadReads)
{
    // Bindings 7 and 8 are in place before the thread starts, so the calls in the loop further
    // down repeat known values and have nothing to change.
    DescTest::AddVst(mTable, "v", 2);
    ASSERT_TRUE(mTable.SetDescriptorPlugInsBinding(0, 7));
    ASSERT_TRUE(mTable.SetDescriptorPlugInsBinding(1, 8));
    ASSERT_TRUE(mTable.SetShouldBeSentToEngine(1, true));

    std::atomic<bool> started{false};
    std::atomic<bool> stop{false};
    // No atomic is needed: only the audio thread touches sum until join, which orders its writes
    // before the read that follows.
    int64_t sum = 0;
    std::thread audio([&] {
        started.store(true);
        while (!stop.load())
        {
            uint32_t id = 0;
            // One full pass adds 7 + 8 for the bindings, 1 for the transmit flag and 1 for the id
            // found under index 8, so 17.
            sum += mTable.GetDescriptor(0).mProcessorParamIndex + mTable.GetDescriptor(1).mProcessorParamIndex;
            sum += mTable.GetDescriptor(1).mTransmittedToProcessor ? 1 : 0;
            if (mTable.FindParamIdByProcessorIndex(8, id))
                sum += id;
        }
    });
    // Waits until the thread is running; otherwise all rounds could be over before the first read
    // and nothing would overlap.
    while (!started.load())
    {
    }
    for (int round = 0; round < 2000; ++round)
    {
        EXPECT_TRUE(mTable.SetDescriptorPlugInsBinding(0, 7));
        EXPECT_TRUE(mTable.SetDescriptorPlugInsBinding(1, 8));
        EXPECT_TRUE(mTable.SetShouldBeSentToEngine(1, true));
    }
    stop.store(true);
    audio.join();

    EXPECT_GT(sum, 0);
    EXPECT_EQ(mTable.GetDescriptor(0).mProcessorParamIndex, 7);
    EXPECT_EQ(mTable.GetDescriptor(1).mProcessorParamIndex, 8);
    uint32_t id = 0;
    ASSERT_TRUE(mTable.FindParamIdByProcessorIndex(7, id));
    EXPECT_EQ(id, 0u);
}

TEST_F(DescriptorBindingThreadTest, ABindingThatDiffersIsStillWritten)
{
    DescTest::AddVst(mTable, "v", 1);
    ASSERT_TRUE(mTable.SetDescriptorPlugInsBinding(0, 7));
    // The counterpart of the test above: skipping equal values must not swallow a real change,
    // here from 7 to 9.
    ASSERT_TRUE(mTable.SetDescriptorPlugInsBinding(0, 9));
    EXPECT_EQ(mTable.GetDescriptor(0).mProcessorParamIndex, 9);
    // Starts at 5 so that the 0 expected below can only come from the lookup.
    uint32_t id = 5;
    ASSERT_TRUE(mTable.FindParamIdByProcessorIndex(9, id));
    EXPECT_EQ(id, 0u);
    ASSERT_TRUE(mTable.SetShouldBeSentToEngine(0, false));
    EXPECT_FALSE(mTable.GetDescriptor(0).mTransmittedToProcessor);
}
} // namespace
