// The drains follow what the audio side queues: a value handed over from another thread wakes
// the message loop and reaches the controller, the drains stop once nothing more arrives, and
// with nothing queued no drain runs at all, from the loop or from the host's calls.

#include "ProcessDataOutputTestSupport.h"

#include "Waits.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace OutputTest;

class ProcessDataDrainPacingTest : public ProcessorOutputTest
{
protected:
    void SetUp() override
    {
        ProcessorOutputTest::SetUp();
        mController.Declare(HostId(0, 10), "p0", 0);
    }

    // One block of slot 0 putting out the value, processed on a thread of its own.
    void OutputBlockOnAudioThread(float value)
    {
        std::thread audio([this, value] {
            OutputParams(0, {{0, 0, value}});
            TearDownBlock(0);
        });
        audio.join();
    }

    bool Arrived(float value)
    {
        for (const ProcessDataTest::SChange& change : mController.mChanges)
            if (change.mParamId == HostId(0, 10) && change.mValue == value)
                return true;
        return false;
    }

    bool DrainsStopped() const { return !mManager.isTimerRunning() && mManager.AreDrainsIdle(); }
};

TEST_F(ProcessDataDrainPacingTest, AValueFromTheAudioThreadWakesTheLoopAndTheDrainsStopAfterIt)
{
    EXPECT_TRUE(DrainsStopped());
    for (const float value : {0.25f, 0.5f, 0.75f})
    {
        OutputBlockOnAudioThread(value);
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return Arrived(value); })) << value;
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return DrainsStopped(); })) << value;
    }
}

TEST_F(ProcessDataDrainPacingTest, NothingQueuedRunsNoDrain)
{
    OutputBlockOnAudioThread(0.5f);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Arrived(0.5f) && DrainsStopped(); }));
    const int drains = mController.mPublishCalls;

    // Blocks that queue nothing, the loop's turns and the host's calls alike.
    std::thread audio([this] {
        ResetBlock(0);
        TearDownBlock(0);
    });
    audio.join();
    TestWaits::PumpFor(200);
    mManager.DrainIfDue();
    EXPECT_FALSE(mManager.DrainMayBeDue());
    EXPECT_EQ(mController.mPublishCalls, drains);
    EXPECT_TRUE(DrainsStopped());
}

TEST_F(ProcessDataDrainPacingTest, TheHostsCallsStillDrainWhileNoLoopTurns)
{
    OutputBlockOnAudioThread(0.125f);
    // No message loop turns here: a host call drains what was queued once it is due.
    ASSERT_TRUE(TestWaits::PollUntil([&] { return mManager.DrainMayBeDue(); }));
    mManager.DrainIfDue();
    EXPECT_TRUE(Arrived(0.125f));
}
} // namespace
