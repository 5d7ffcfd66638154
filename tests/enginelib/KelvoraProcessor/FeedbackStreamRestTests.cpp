// A display that found its feedback stream empty rests instead of polling: the producer's next
// push, made on a thread of its own, wakes the message loop and calls the resting readers once;
// a reader gone before that is not called, and one that would rest on samples still unread is
// told to read on.

#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackRingBuffer.h"

#include "Waits.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using WrapperLib::FeedbackRingBuffer;

class FeedbackStreamRestTest : public ::testing::Test
{
protected:
    void SetUp() override { mStream.SetSampleRate(1000.0); }

    // A reader's arrival callback, counting its calls.
    std::shared_ptr<const std::function<void()>> Reader(int& calls)
    {
        return std::make_shared<const std::function<void()>>([&calls] { ++calls; });
    }

    void PushOnAudioThread(size_t count)
    {
        std::thread audio([this, count] {
            const std::vector<float> samples(count, 0.5f);
            mStream.Push(samples.data(), samples.size());
        });
        audio.join();
    }

    size_t Drain()
    {
        std::vector<float> out(mStream.GetCapacity());
        mStream.Lock();
        const size_t taken = mStream.Pop(out.data(), out.size());
        mStream.Unlock();
        return taken;
    }

    juce::ScopedJuceInitialiser_GUI mGui;
    FeedbackRingBuffer mStream;
};

TEST_F(FeedbackStreamRestTest, APushFromTheAudioThreadCallsTheRestingReaderOnceOnTheMessageThread)
{
    int calls = 0;
    const auto reader = Reader(calls);
    for (int round = 1; round <= 3; ++round)
    {
        ASSERT_TRUE(mStream.AwaitSamples(reader)) << round;
        EXPECT_TRUE(mStream.IsAwaited());
        TestWaits::PumpFor(50);
        EXPECT_EQ(calls, round - 1) << "called with nothing pushed";

        // Several blocks before the loop turns: one call.
        PushOnAudioThread(10);
        PushOnAudioThread(10);
        EXPECT_FALSE(mStream.IsAwaited());
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return calls == round; })) << round;
        TestWaits::PumpFor(50);
        EXPECT_EQ(calls, round);
        EXPECT_EQ(Drain(), 20u);
    }
    // Not resting, pushes call nothing.
    PushOnAudioThread(10);
    TestWaits::PumpFor(50);
    EXPECT_EQ(calls, 3);
}

TEST_F(FeedbackStreamRestTest, AReaderWithSamplesStillInTheRingReadsOnAndIsNotCalled)
{
    int calls = 0;
    const auto reader = Reader(calls);
    PushOnAudioThread(5);
    EXPECT_FALSE(mStream.AwaitSamples(reader));
    EXPECT_FALSE(mStream.IsAwaited());
    PushOnAudioThread(5);
    TestWaits::PumpFor(50);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Drain(), 10u);
    EXPECT_TRUE(mStream.AwaitSamples(reader)) << "the ring read empty";
}

TEST_F(FeedbackStreamRestTest, AReaderGoneBeforeThePushIsNotCalledAndTheOthersAre)
{
    int goneCalls = 0;
    int stayingCalls = 0;
    auto gone = Reader(goneCalls);
    const auto staying = Reader(stayingCalls);
    ASSERT_TRUE(mStream.AwaitSamples(gone));
    ASSERT_TRUE(mStream.AwaitSamples(staying));
    // The same reader resting twice is called once.
    ASSERT_TRUE(mStream.AwaitSamples(staying));
    const std::weak_ptr<const std::function<void()>> watched = gone;
    gone.reset();
    ASSERT_TRUE(watched.expired());

    PushOnAudioThread(1);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return stayingCalls == 1; }));
    TestWaits::PumpFor(50);
    EXPECT_EQ(stayingCalls, 1);
    EXPECT_EQ(goneCalls, 0);
}

// A reader that would rest after a push ended another's rest, before the loop turned: it finds
// the samples and reads on, and the resting one is still called, once.
TEST_F(FeedbackStreamRestTest, AReaderRestingBetweenAPushAndItsWakeReadsOnAndTheOtherIsCalled)
{
    int firstCalls = 0;
    int secondCalls = 0;
    const auto first = Reader(firstCalls);
    const auto second = Reader(secondCalls);
    ASSERT_TRUE(mStream.AwaitSamples(first));
    PushOnAudioThread(3);
    EXPECT_FALSE(mStream.AwaitSamples(second)) << "samples wait in the ring";
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return firstCalls == 1; }));
    TestWaits::PumpFor(50);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(Drain(), 3u);
}
} // namespace
