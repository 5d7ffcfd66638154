// The feedback streams a display reads through the address its stream parameter holds: the
// address stays valid while streams are added, and a rate change is seen by the reader.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
using namespace WrapperLib;

TEST(FeedbackStreamTest, AStreamKeepsItsAddressAndSamplesWhenMoreStreamsAreAdded)
{
    ProcessDataManager manager;
    manager.SetFeedbackStreamCount(0, 1, 48000.0);
    FeedbackRingBuffer* bound = manager.GetFeedbackStream(0, 0);
    ASSERT_NE(bound, nullptr);
    const std::vector<float> samples = {0.25f, -0.5f, 0.75f};
    ASSERT_EQ(bound->Push(samples.data(), samples.size()), samples.size());

    manager.ResizeFeedbackStreams(0, 64);
    EXPECT_EQ(manager.GetFeedbackStream(0, 0), bound);
    ASSERT_NE(manager.GetFeedbackStream(0, 63), nullptr);
    std::vector<float> read(8);
    bound->Lock();
    read.resize(bound->Pop(read.data(), read.size()));
    bound->Unlock();
    EXPECT_EQ(read, samples);
}

TEST(FeedbackStreamTest, ARateChangeMovesTheGenerationOnAndASameRateDoesNot)
{
    FeedbackRingBuffer stream;
    stream.SetSampleRate(44100.0);
    const uint32_t first = stream.GetGeneration();
    stream.SetSampleRate(44100.0);
    EXPECT_EQ(stream.GetGeneration(), first);
    stream.SetSampleRate(48000.0);
    EXPECT_NE(stream.GetGeneration(), first);
    EXPECT_EQ(stream.GetCapacity(), 9600u);
    stream.SetSampleRate(0.0);
    EXPECT_FALSE(stream.HasRing());
}

// A rate that is no real rate keeps the ring and what it holds; a NaN stored as the rate would
// make every later NaN swap the ring again.
TEST(FeedbackStreamTest, ANotANumberInfiniteOrNegativeRateKeepsTheRingItsValuesAndTheRate)
{
    FeedbackRingBuffer stream;
    stream.SetSampleRate(44100.0);
    const std::vector<float> samples = {0.5f, -0.25f, 1.0f};
    ASSERT_EQ(stream.Push(samples.data(), samples.size()), samples.size());
    const uint32_t generation = stream.GetGeneration();
    for (const double rate : {std::nan(""), std::numeric_limits<double>::infinity(), -1.0, std::nan("")})
    {
        stream.SetSampleRate(rate);
        EXPECT_EQ(stream.GetSampleRate(), 44100.0) << rate;
        EXPECT_EQ(stream.GetGeneration(), generation) << rate;
        EXPECT_EQ(stream.GetCapacity(), 8820u) << rate;
        EXPECT_EQ(stream.GetReadAvailable(), samples.size()) << rate;
    }
    std::vector<float> read(8);
    stream.Lock();
    read.resize(stream.Pop(read.data(), read.size()));
    stream.Unlock();
    EXPECT_EQ(read, samples);
}

// A display pops under the readers' lock while the host changes the rate: the reader never
// sees a ring being replaced (the thread-sanitizer build checks it), and always gets whole
// samples of one ring or the other.
TEST(FeedbackStreamTest, ARateChangeWhileADisplayReadsSwapsTheRingUnderTheReadersLock)
{
    FeedbackRingBuffer stream;
    stream.SetSampleRate(1000.0);
    std::atomic<bool> stop{false};
    std::atomic<bool> started{false};
    std::atomic<int> bad{0};
    std::thread display([&] {
        std::vector<float> out(512);
        started.store(true);
        while (!stop.load())
        {
            stream.Lock();
            const std::size_t taken = stream.Pop(out.data(), out.size());
            stream.Unlock();
            for (std::size_t i = 0; i < taken; ++i)
                if (out[i] != 1.0f)
                    bad.fetch_add(1);
        }
    });
    while (!started.load())
    {
    }
    const std::vector<float> ones(100, 1.0f);
    for (int round = 0; round < 400; ++round)
    {
        stream.SetSampleRate(round % 2 == 0 ? 2000.0 : 1000.0);
        stream.Push(ones.data(), ones.size());
    }
    stop.store(true);
    display.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(stream.GetSampleRate(), 1000.0);
}
} // namespace
