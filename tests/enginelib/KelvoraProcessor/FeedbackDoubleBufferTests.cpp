/*
 * Tests how processor feedback values get from the audio thread to the message thread.
 * FeedbackPollTiming counts samples and says when a slot is due; Poll asks the handler and writes
 * a complete frame; AcquireLatest hands the reader the newest one. Requests are replaced under
 * LockAll, in the order clear, add, publish, unlock. Poll gives up at once if a slot is held, so
 * the caller reports Polled only after a successful poll and the slot otherwise stays due.
 */
#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackDoubleBuffer.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace WrapperLib;

namespace
{
// A handler whose processor answers from tables the test fills.
class FakeFeedbackHandler : public PlugInHandler
{
public:
    // Works without a factory because both calls that a poll makes are overridden here.
    FakeFeedbackHandler() : PlugInHandler("feedback", nullptr) {}

    // The answer is mFloat plus the index. A value therefore shows both which request it belongs
    // to and in which poll it was read.
    bool GetParameterValue(uint32_t index, float* value) override
    {
        ++mAsked[index];
        // Runs in the middle of a poll, while the slot is still held, so a test can try to enter
        // it a second time.
        if (mDuringAnswer)
            mDuringAnswer();
        if (mRefused.count(index) != 0)
            return false;
        *value = mFloat + static_cast<float>(index);
        return true;
    }

    // On entry size holds the room in the buffer, on return the length of the answer. The copy is
    // limited to the room, while the reported length may exceed it.
    bool GetParameterData(uint32_t index, void* buffer, uint32_t* size) override
    {
        ++mAsked[index];
        const auto found = mData.find(index);
        if (found == mData.end() || mRefused.count(index) != 0)
            return false;
        const std::string& bytes = found->second;
        // An oversized answer is reported whole, as a careless processor would.
        std::memcpy(buffer, bytes.data(), std::min<size_t>(bytes.size(), *size));
        *size = static_cast<uint32_t>(bytes.size());
        return true;
    }

    float mFloat = 0.0f;
    std::map<uint32_t, std::string> mData;
    // Used as a set: a key that is present means refusal, whatever number is stored with it.
    std::map<uint32_t, int> mRefused;
    std::map<uint32_t, int> mAsked;
    std::function<void()> mDuringAnswer;
};

// Copies the bytes, so the string stays valid when a later poll overwrites the value.
std::string Text(const ParamValue& value)
{
    const void* bytes = nullptr;
    uint64_t size = 0;
    value.GetDataPointer(bytes, size);
    return std::string(static_cast<const char*>(bytes), size);
}

// Slot requests as binding makes them: processor parameter index = descriptor index.
void Bind(LockFreeDoubleBuffer& buffer, uint32_t slot, const std::vector<uint32_t>& always,
          const std::vector<uint32_t>& whileVisible, const ParamValue& initial = ParamValue(-1.0f))
{
    // The lock covers the whole sequence, so neither a poll nor a reader can meet a half-built
    // list. The default initial value of -1 never equals an answer in these tests and marks a
    // request that has not been polled yet.
    buffer.LockAll();
    buffer.ClearSlot(slot);
    for (uint32_t index : always)
        buffer.AddRequest(slot, true, FeedbackRequest(static_cast<int32_t>(index), index, initial));
    for (uint32_t index : whileVisible)
        buffer.AddRequest(slot, false, FeedbackRequest(static_cast<int32_t>(index), index, initial));
    buffer.PublishSlot(slot);
    buffer.UnlockAll();
}

TEST(FeedbackPollTiming, PollsAtTheGivenRateAndNeverOffline)
{
    struct SCase
    {
        double mRate;
        int32_t mBlock;
        bool mOffline;
        std::vector<int> mPolledBlocks;
    };
    // The period is 30 ms of samples. At 44100 Hz it is 1323: blocks 3 and 6 leave 213 and 426, so
    // two more blocks give 426 + 1024 = 1450 and block 8 is already due. A 2048-sample block
    // exceeds the period, but a slot is still polled just once per block. Offline, no slot becomes
    // due.
    const std::vector<SCase> cases = {
        {48000.0, 512, false, {3, 6, 9, 12}},   // period 1440: 1536 leaves 96, and so on
        {44100.0, 512, false, {3, 6, 8, 11}},   // period 1323: the remainder catches up
        {48000.0, 2048, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {48000.0, 512, true, {}},
    };
    for (const SCase& c : cases)
    {
        FakeFeedbackHandler handler;
        LockFreeDoubleBuffer buffer;
        buffer.Init(3);
        // Each slot needs at least one request, since Poll answers false for an empty slot and
        // nothing would be recorded.
        for (uint32_t slot = 0; slot < 3; ++slot)
            Bind(buffer, slot, {slot}, {});
        FeedbackPollTiming timing;
        timing.SetSampleRate(c.mRate);
        std::vector<std::vector<int>> polled(3);
        for (int block = 1; block <= 12; ++block)
        {
            // Called once per block for all slots together, before any of them is asked whether it
            // is due.
            timing.Advance(c.mBlock, c.mOffline, 3);
            for (uint32_t slot = 0; slot < 3; ++slot)
                if (timing.IsDue(slot) && buffer.Poll(slot, &handler, false))
                {
                    timing.Polled(slot);
                    polled[slot].push_back(block);
                }
        }
        for (uint32_t slot = 0; slot < 3; ++slot)
            EXPECT_EQ(c.mPolledBlocks, polled[slot]) << c.mRate << " Hz, block " << c.mBlock << ", slot " << slot;
    }
}

TEST(FeedbackDoubleBuffer, BusySlotIsSkippedWithoutWaitingAndPolledInTheNextBlock)
{
    FakeFeedbackHandler handler;
    LockFreeDoubleBuffer buffer;
    buffer.Init(1);
    Bind(buffer, 0, {0}, {});
    FeedbackPollTiming timing;
    timing.SetSampleRate(48000.0);

    handler.mFloat = 5.0f;
    // Held across the thread's whole life, so the poll inside is certain to meet a busy slot.
    buffer.LockAll(); // the message thread holds the slot, as during a rebuild
    // Starts as true so that the false expected below must come from Poll.
    bool firstPoll = true;
    std::thread audio([&] {
        // Three blocks make 1536 samples, more than the 1440 of one period, so the slot is due
        // when Poll is tried.
        for (int block = 0; block < 3; ++block)
            timing.Advance(512, false, 1);
        // Waiting here for the lock would never return: the lock is released only after join.
        firstPoll = buffer.Poll(0, &handler, false);
    });
    audio.join();
    EXPECT_FALSE(firstPoll);
    // Polled was not called, so the missed turn is not lost.
    EXPECT_TRUE(timing.IsDue(0));
    buffer.UnlockAll();
    // The failed poll must not have written anything; the initial value is still there.
    EXPECT_EQ(-1.0f, buffer.AcquireLatest()[0].mAlways[0].mValue.GetFloat());

    // One block is enough. Had the slot started a new period after the failure, it would need
    // three.
    timing.Advance(512, false, 1);
    ASSERT_TRUE(timing.IsDue(0));
    EXPECT_TRUE(buffer.Poll(0, &handler, false));
    timing.Polled(0);
    // Four blocks are 2048 samples; less one period, 608 remain, which is not enough for another
    // poll.
    EXPECT_FALSE(timing.IsDue(0));
    EXPECT_EQ(5.0f, buffer.AcquireLatest()[0].mAlways[0].mValue.GetFloat());
}

TEST(FeedbackDoubleBuffer, PollNeverWaitsForAnotherWriterOfTheSlot)
{
    FakeFeedbackHandler handler;
    LockFreeDoubleBuffer buffer;
    buffer.Init(1);
    Bind(buffer, 0, {0}, {});
    bool nested = true;
    bool inner = false;
    // Calls Poll again on the same slot while the outer Poll is still collecting its answers.
    handler.mDuringAnswer = [&] {
        // Were the nested poll let in, it would run this hook again, without end.
        if (inner)
            return;
        inner = true;
        nested = buffer.Poll(0, &handler, false);
    };
    EXPECT_TRUE(buffer.Poll(0, &handler, false));
    // A waiting lock would hang here, as the outer poll cannot finish before the nested one
    // returns.
    EXPECT_FALSE(nested);
}

TEST(FeedbackDoubleBuffer, ReaderAlwaysGetsTheLatestCompleteFrame)
{
    constexpr int kBlocks = 3000;
    constexpr uint32_t kRequests = 8;
    LockFreeDoubleBuffer buffer;
    buffer.Init(3);
    std::vector<uint32_t> indexes;
    for (uint32_t i = 0; i < kRequests; ++i)
        indexes.push_back(i);
    for (uint32_t slot = 0; slot < 3; ++slot)
        Bind(buffer, slot, indexes, {});

    std::atomic<bool> done{false};
    // Matches the initial value set by Bind, so a slot that is never polled would still compare
    // equal to what the reader sees; the last check below rules that case out.
    float lastPolled[3] = {-1.0f, -1.0f, -1.0f};
    std::thread audio([&] {
        FakeFeedbackHandler handler;
        FeedbackPollTiming timing;
        timing.SetSampleRate(48000.0);
        for (int block = 1; block <= kBlocks; ++block)
        {
            // Steps of 100 keep frames apart, as the indexes reach only 7: block 12 answers 1200
            // to 1207 and block 13 answers 1300 to 1307. A mixture of two frames cannot look like
            // one.
            handler.mFloat = static_cast<float>(block) * 100.0f;
            timing.Advance(512, false, 3);
            for (uint32_t slot = 0; slot < 3; ++slot)
            {
                if (!timing.IsDue(slot))
                    continue;
                // Can fail when the reader holds the slot at this moment. The slot then stays due
                // and is tried again in the next block.
                if (buffer.Poll(slot, &handler, false))
                {
                    timing.Polled(slot);
                    lastPolled[slot] = handler.mFloat;
                }
            }
        }
        // Must come before the loop below. The reader stops on this flag, and while it keeps
        // reading it could keep the slots busy.
        done.store(true);
        // Slots the reader kept busy stay due; the next blocks (here without new samples)
        // take them once the reader has stopped.
        for (uint32_t slot = 0; slot < 3; ++slot)
            while (timing.IsDue(slot))
                if (buffer.Poll(slot, &handler, false))
                {
                    timing.Polled(slot);
                    lastPolled[slot] = handler.mFloat;
                }
    });

    float seen[3] = {-1.0f, -1.0f, -1.0f};
    bool consistent = true;
    bool ordered = true;
    // Reads one acquired frame and records violations in the two flags, so a long run does not
    // print thousands of failures.
    auto check = [&] {
        const std::vector<SlotFeedbackRequests>& front = buffer.AcquireLatest();
        for (uint32_t slot = 0; slot < 3; ++slot)
        {
            const std::vector<FeedbackRequest>& requests = front[slot].mAlways;
            // One frame: every answer of the slot from the same block (answer = base + index).
            const float base = requests[0].mValue.GetFloat();
            // The initial value is the same -1 for each index, so the index is added only once
            // real answers have arrived.
            for (uint32_t i = 0; i < kRequests; ++i)
                consistent = consistent && requests[i].mValue.GetFloat() == base + (base < 0 ? 0 : static_cast<float>(i));
            // Equal is allowed, because the reader may see the same frame several times; going
            // back to an older one is not.
            ordered = ordered && base >= seen[slot];
            seen[slot] = base;
        }
    };
    while (!done.load())
        check();
    audio.join();
    // After the join nothing writes any more, so this last read must return each slot's final
    // frame.
    check();

    EXPECT_TRUE(consistent);
    EXPECT_TRUE(ordered);
    for (uint32_t slot = 0; slot < 3; ++slot)
    {
        EXPECT_EQ(lastPolled[slot], seen[slot]) << "slot " << slot;
        // A period passes within three blocks of 512 samples, so the last successful poll cannot
        // be older than block 2997, whose base is 299700.
        EXPECT_GE(lastPolled[slot], static_cast<float>(kBlocks - 3) * 100.0f);
    }
}

TEST(FeedbackDoubleBuffer, AcquireWithoutNewPollKeepsTheNewestValues)
{
    FakeFeedbackHandler handler;
    LockFreeDoubleBuffer buffer;
    buffer.Init(1);
    Bind(buffer, 0, {0}, {});
    handler.mFloat = 1.0f;
    ASSERT_TRUE(buffer.Poll(0, &handler, false));
    EXPECT_EQ(1.0f, buffer.AcquireLatest()[0].mAlways[0].mValue.GetFloat());
    handler.mFloat = 2.0f;
    ASSERT_TRUE(buffer.Poll(0, &handler, false));
    EXPECT_EQ(2.0f, buffer.AcquireLatest()[0].mAlways[0].mValue.GetFloat());
    // A second read without a poll in between must not switch back to the other table, which still
    // holds the older 1.0.
    EXPECT_EQ(2.0f, buffer.AcquireLatest()[0].mAlways[0].mValue.GetFloat());
    // The next poll writes a whole frame into the table handed back, not into the front.
    handler.mFloat = 3.0f;
    ASSERT_TRUE(buffer.Poll(0, &handler, false));
    EXPECT_EQ(3.0f, buffer.AcquireLatest()[0].mAlways[0].mValue.GetFloat());
}

TEST(FeedbackDoubleBuffer, WhileVisibleRequestsFollowTheEditor)
{
    FakeFeedbackHandler handler;
    LockFreeDoubleBuffer buffer;
    buffer.Init(1);
    // Request 0 is polled in any case, request 7 only while the editor is shown.
    Bind(buffer, 0, {0}, {7});
    handler.mFloat = 10.0f;
    ASSERT_TRUE(buffer.Poll(0, &handler, false));
    const SlotFeedbackRequests& hidden = buffer.AcquireLatest()[0];
    EXPECT_EQ(10.0f, hidden.mAlways[0].mValue.GetFloat());
    EXPECT_EQ(-1.0f, hidden.mWhileVisible[0].mValue.GetFloat());
    // The processor must not even be asked for values that no one can see.
    EXPECT_EQ(0, handler.mAsked[7]);

    ASSERT_TRUE(buffer.Poll(0, &handler, true));
    const SlotFeedbackRequests& shown = buffer.AcquireLatest()[0];
    // 10 plus index 7 gives 17.
    EXPECT_EQ(17.0f, shown.mWhileVisible[0].mValue.GetFloat());
}

TEST(FeedbackDoubleBuffer, AnswersAreWrittenByKindAndRefusalsKeepTheLastValue)
{
    FakeFeedbackHandler handler;
    LockFreeDoubleBuffer buffer;
    buffer.Init(1);
    // 40 characters are more than the 16 bytes a value can hold inline, so these values use a
    // block of their own.
    const std::string longText(40, 'x');
    buffer.LockAll();
    // The slot is fresh after Init, so unlike in Bind there is nothing to clear first.
    buffer.AddRequest(0, true, FeedbackRequest(0, 0, ParamValue(-1.0f)));
    // Inline values have room for 16 bytes whatever their initial length, so the 13-character
    // answer fits although the request starts with two.
    buffer.AddRequest(0, true, FeedbackRequest(1, 1, ParamValue("ab", 2)));
    buffer.AddRequest(0, true, FeedbackRequest(2, 2, ParamValue(longText.data(), longText.size())));
    buffer.AddRequest(0, true, FeedbackRequest(3, 3, ParamValue("keep", 4)));
    buffer.AddRequest(0, true, FeedbackRequest(4, 4, ParamValue(longText.data(), longText.size())));
    buffer.PublishSlot(0);
    buffer.UnlockAll();

    handler.mFloat = 4.0f;
    handler.mData[1] = "inline answer";
    handler.mData[2] = std::string(30, 'y');
    handler.mData[3] = std::string(17, 'z'); // does not fit 16 inline bytes
    handler.mData[4] = std::string(41, 'w'); // does not fit the 40-byte block
    ASSERT_TRUE(buffer.Poll(0, &handler, false));
    const std::vector<FeedbackRequest>& answers = buffer.AcquireLatest()[0].mAlways;
    EXPECT_EQ(4.0f, answers[0].mValue.GetFloat());
    EXPECT_EQ("inline answer", Text(answers[1].mValue));
    EXPECT_EQ(std::string(30, 'y'), Text(answers[2].mValue));
    // An answer that does not fit is dropped whole, never cut short, and the previous value stays.
    // The same holds for the 41 bytes offered to the 40-byte block.
    EXPECT_EQ("keep", Text(answers[3].mValue));
    EXPECT_EQ(longText, Text(answers[4].mValue));

    handler.mRefused = {{0, 1}, {1, 1}, {2, 1}};
    handler.mFloat = 9.0f;
    // The poll still counts as done when single requests are refused. Frames alternate between two
    // tables, so a refused value has to be carried over from the newest frame; otherwise the
    // initial -1 or "ab" could come back.
    ASSERT_TRUE(buffer.Poll(0, &handler, false));
    // Refused answers keep the last answer, never the older frame's value.
    const std::vector<FeedbackRequest>& after = buffer.AcquireLatest()[0].mAlways;
    EXPECT_EQ(4.0f, after[0].mValue.GetFloat());
    EXPECT_EQ("inline answer", Text(after[1].mValue));
    EXPECT_EQ(std::string(30, 'y'), Text(after[2].mValue));
}

TEST(FeedbackDoubleBuffer, RebuildGivesBothTablesTheNewRequests)
{
    FakeFeedbackHandler handler;
    LockFreeDoubleBuffer buffer;
    buffer.Init(3);
    Bind(buffer, 1, {0, 1}, {2});
    handler.mFloat = 50.0f;
    // Leaves an answered frame that no one has read yet, so the rebuild below has to replace it
    // too.
    ASSERT_TRUE(buffer.Poll(1, &handler, true));

    Bind(buffer, 1, {5}, {}, ParamValue(0.25f));
    const SlotFeedbackRequests& front = buffer.AcquireLatest()[1];
    // The old lists had two requests and one; any remainder would show in these sizes.
    ASSERT_EQ(1u, front.mAlways.size());
    EXPECT_TRUE(front.mWhileVisible.empty());
    EXPECT_EQ(5, front.mAlways[0].mDescriptorIndex);
    // The new initial value, not an answer from the earlier poll.
    EXPECT_EQ(0.25f, front.mAlways[0].mValue.GetFloat());
    // The back table matches too: the next poll answers the new request.
    ASSERT_TRUE(buffer.Poll(1, &handler, true));
    const SlotFeedbackRequests& polled = buffer.AcquireLatest()[1];
    ASSERT_EQ(1u, polled.mAlways.size());
    // 50 plus index 5 gives 55.
    EXPECT_EQ(55.0f, polled.mAlways[0].mValue.GetFloat());
}

TEST(FeedbackDoubleBuffer, EmptyOrMissingSlotsAreNotPolled)
{
    FakeFeedbackHandler handler;
    LockFreeDoubleBuffer buffer;
    buffer.Init(1);
    // Slot 0 exists but has neither requests nor a handler.
    EXPECT_FALSE(buffer.Poll(0, nullptr, true));
    // Init(1) created slot 0 alone, so index 1 is out of range and must be turned down without
    // touching the tables.
    EXPECT_FALSE(buffer.Poll(1, &handler, true));
    EXPECT_TRUE(buffer.AcquireLatest()[0].mAlways.empty());
}
} // namespace
