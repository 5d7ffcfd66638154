// The storage block's rings and the output-data pool, as the audio and message sides use them.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "HandlerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

using namespace WrapperLib;

namespace
{
class ProcessDataManagerTest : public ::HandlerTest::HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        Configure("LogInRelease 1\nprocess debug\nparameters debug\nexit debug\ninternal debug\n");
        mManager = std::make_unique<ProcessDataManager>();
    }

    // Queues an output message of size bytes, each byte = tag.
    bool Output(uint64_t size, uint8_t tag, bool canLose = false, uint32_t slot = 0)
    {
        std::vector<uint8_t> bytes(size, tag);
        return mManager->AddMessageOnOutputQueue(slot, tag, bytes.data(), size, canLose);
    }

    // Pops and frees every queued output message; their entries as popped.
    std::vector<SOutputDataEntry> DrainOutput(uint32_t slot = 0)
    {
        std::vector<SOutputDataEntry> popped;
        SOutputDataEntry entry;
        while (mManager->PopOutputMessage(slot, entry))
        {
            popped.push_back(entry);
            mManager->FreeOutputMessage(slot, entry);
        }
        return popped;
    }

    bool LoggedContaining(const std::string& text) const
    {
        for (const DescTest::SLogLine& line : Fresh())
            if (line.mMessage.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<ProcessDataManager> mManager;
};

// Pushes distinct packets until the ring refuses; the number it took.
template <class Ring>
std::size_t FillUntilRefused(Ring& ring)
{
    std::size_t taken = 0;
    typename Ring::value_type item{};
    while (ring.push(item))
        ++taken;
    return taken;
}

TEST_F(ProcessDataManagerTest, ParameterOutputRingTakes512AndRefusesThe513thUnchanged)
{
    for (int32_t id = 0; id < 512; ++id)
        ASSERT_TRUE(mManager->AddParameterPacketOnOutputQueue(1, {id, id, 0.25f})) << id;
    TakeLogged();
    EXPECT_FALSE(mManager->AddParameterPacketOnOutputQueue(1, {9999, 0, 1.0f}));
    EXPECT_TRUE(LoggedContaining("No more space available in the parameter output queue"));

    std::vector<int32_t> ids;
    SOutputParamEntry entry;
    while (mManager->GetSlotQueues().mParamOutputQueue[1].pop(entry))
        ids.push_back(entry.mParamId);
    std::vector<int32_t> expected(512);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(ids, expected);
}

TEST_F(ProcessDataManagerTest, EveryRingHoldsItsCapacity)
{
    SlotQueues& queues = mManager->GetSlotQueues();
    EXPECT_EQ(FillUntilRefused(queues.mParamInputQueue[0]), 16384u);
    EXPECT_EQ(FillUntilRefused(queues.mMessageInputQueue[1]), 4096u);
    EXPECT_EQ(FillUntilRefused(queues.mDelayedParamQueue[2]), 1792u);
    EXPECT_EQ(FillUntilRefused(queues.mMidiInputQueue[3]), 1024u);
    EXPECT_EQ(FillUntilRefused(queues.mReleaseQueue[0]), 4096u);
    EXPECT_EQ(FillUntilRefused(queues.mParamOutputQueue[2]), 512u);
    for (uint32_t slot = 0; slot < kProcessDataSlotCount; ++slot)
        mManager->ClearSlotQueues(slot);
}

TEST_F(ProcessDataManagerTest, OutputOf3072BytesIsPooledAnd3073BytesAllocated)
{
    ASSERT_TRUE(Output(3072, 0x11));
    ASSERT_TRUE(Output(3073, 0x22));
    std::vector<SOutputDataEntry> popped;
    SOutputDataEntry entry;
    while (mManager->PopOutputMessage(0, entry))
    {
        popped.push_back(entry);
        const auto* bytes = static_cast<const uint8_t*>(entry.mData);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + entry.mSize),
                  std::vector<uint8_t>(entry.mSize, static_cast<uint8_t>(entry.mParamId)));
        mManager->FreeOutputMessage(0, entry);
    }
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_TRUE(popped[0].mInPool);
    EXPECT_EQ(popped[0].mSize, 3072u);
    EXPECT_FALSE(popped[1].mInPool);
    EXPECT_EQ(popped[1].mSize, 3073u);
}

TEST_F(ProcessDataManagerTest, MessageThatMayBeLostIsDroppedInsteadOfAllocated)
{
    EXPECT_FALSE(Output(3073, 0x33, true));
    EXPECT_TRUE(Output(3072, 0x34, true));
    std::vector<SOutputDataEntry> popped = DrainOutput();
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped[0].mParamId, 0x34);
}

// Write offset 32769 with the free mark at 100: below the mark fits only what ends before it.
TEST_F(ProcessDataManagerTest, PoolWrapsToOffsetZeroOnlyBeforeTheFreeMark)
{
    struct SCase
    {
        uint64_t mSize;
        bool mPooled;
    };
    for (const SCase& test : {SCase{99, true}, SCase{100, false}})
    {
        SCOPED_TRACE(test.mSize);
        mManager = std::make_unique<ProcessDataManager>();
        ASSERT_TRUE(Output(100, 1));
        for (uint8_t tag = 2; tag < 12; ++tag)
            ASSERT_TRUE(Output(3072, tag));
        ASSERT_TRUE(Output(1949, 12));
        DataPool& pool = mManager->GetSlotQueues().mDataPools[0];
        ASSERT_EQ(pool.GetWriteOffset(), 32769u);

        SOutputDataEntry first;
        ASSERT_TRUE(mManager->PopOutputMessage(0, first));
        void* start = first.mData;
        mManager->FreeOutputMessage(0, first);
        ASSERT_EQ(pool.GetFreeMark(), 100u);

        ASSERT_TRUE(Output(test.mSize, 13));
        std::vector<SOutputDataEntry> popped = DrainOutput();
        ASSERT_EQ(popped.size(), 12u);
        EXPECT_EQ(popped.back().mInPool, test.mPooled);
        EXPECT_EQ(popped.back().mData == start, test.mPooled);
    }
}

TEST_F(ProcessDataManagerTest, PoolMisuseIsReported)
{
    ASSERT_TRUE(Output(10, 1));
    ASSERT_TRUE(Output(20, 2));
    SOutputDataEntry first;
    ASSERT_TRUE(mManager->PopOutputMessage(0, first));
    SOutputDataEntry second;
    try
    {
        mManager->PopOutputMessage(0, second);
        ADD_FAILURE() << "no error";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "forgot to free");
    }

    SOutputDataEntry copy = first;
    mManager->FreeOutputMessage(0, first);
    try
    {
        mManager->FreeOutputMessage(0, copy);
        ADD_FAILURE() << "no error";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "double free");
    }
    try
    {
        mManager->FreeOutputMessage(0, first); // cleared by the first release
        ADD_FAILURE() << "no error";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "invalid free");
    }
    // The order is intact again: the second message is next.
    std::vector<SOutputDataEntry> rest = DrainOutput();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].mParamId, 2);
}

TEST_F(ProcessDataManagerTest, ClearingEmptiesEveryRingAndRestartsABrokenPool)
{
    SlotQueues& queues = mManager->GetSlotQueues();
    queues.mParamInputQueue[2].push({1, 0, 0.5f});
    queues.mDelayedParamQueue[2].push({1, 0, 0.5f});
    queues.mMidiInputQueue[2].push({});
    queues.mMessageInputQueue[2].push({1, {}, 4, std::malloc(4)});
    queues.mReleaseQueue[2].push({1, {}, 4, std::malloc(4)});
    mManager->AddParameterPacketOnOutputQueue(2, {1, 0, 0.5f});
    ASSERT_TRUE(Output(10, 1, false, 2));
    ASSERT_TRUE(Output(20, 2, false, 2));
    ASSERT_TRUE(Output(4000, 3, false, 2));
    SOutputDataEntry lost;
    ASSERT_TRUE(mManager->PopOutputMessage(2, lost)); // never given back
    TakeLogged();

    mManager->ClearSlotQueues(2);

    EXPECT_EQ(queues.mParamInputQueue[2].read_available(), 0u);
    EXPECT_EQ(queues.mDelayedParamQueue[2].read_available(), 0u);
    EXPECT_EQ(queues.mMidiInputQueue[2].read_available(), 0u);
    EXPECT_EQ(queues.mMessageInputQueue[2].read_available(), 0u);
    EXPECT_EQ(queues.mReleaseQueue[2].read_available(), 0u);
    EXPECT_EQ(queues.mParamOutputQueue[2].read_available(), 0u);
    EXPECT_EQ(queues.mMessageOutputQueue[2].read_available(), 0u);
    EXPECT_TRUE(LoggedContaining("output message of slot 2 not released: double free"));

    ASSERT_TRUE(Output(30, 4, false, 2));
    std::vector<SOutputDataEntry> popped = DrainOutput(2);
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_TRUE(popped[0].mInPool);
}

TEST_F(ProcessDataManagerTest, DestroyingWithABrokenPoolLogsInsteadOfEndingTheProcess)
{
    ASSERT_TRUE(Output(10, 1, false, 1));
    ASSERT_TRUE(Output(20, 2, false, 1));
    SOutputDataEntry lost;
    ASSERT_TRUE(mManager->PopOutputMessage(1, lost));
    mManager->GetSlotQueues().mMessageInputQueue[3].push({1, {}, 8, std::malloc(8)});
    TakeLogged();

    mManager.reset();

    std::vector<std::string> messages;
    for (const DescTest::SLogLine& line : Fresh())
        messages.push_back(line.mMessage);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().rfind("In : ProcessDataManager.cpp~ProcessDataManager", 0), 0u);
    EXPECT_EQ(messages.back().rfind("Out : ProcessDataManager.cpp~ProcessDataManager", 0), 0u);
    EXPECT_TRUE(LoggedContaining("output message of slot 1 not released: double free"));
}

} // namespace
