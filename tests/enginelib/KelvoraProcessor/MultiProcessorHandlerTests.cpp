/*
 * Checks a handler that drives a processor and a pre-processor as one, using fakes that record the
 * calls they receive. Build creates both fakes and the handler, and a test must then call
 * Initialize before parameters can be routed. Both sides share one index space, with the
 * pre-processor's parameters placed after the processor's. The tests follow single indices to
 * their owner and compare the recorded calls to check the order of start, set-up, termination and
 * release.
 */
#include "HandlerTestSupport.h"

#include "enginelib/src/KelvoraProcessor/Hosting/MultiProcessorHandler.h"

#include <gmock/gmock.h>

#include <memory>

using namespace HandlerTest;
using testing::ElementsAre;
using WrapperLib::MultiPlugInHandler;
using WrapperLib::PlugInHandler;

namespace
{
class MultiProcessorHandlerTest : public ::HandlerTest::HandlerTest
{
protected:
    // Must return void, because ASSERT_NE leaves the function with a plain return. A failed
    // assertion ends Build only and not the calling test.
    void Build(std::vector<SFakeParam> processorParams, std::vector<SFakeParam> preParams)
    {
        mProcessor = MakeProcessor(std::move(processorParams), "proc");
        mPre = MakeProcessor(std::move(preParams), "pre");
        // Both versions are set before the handler is created from the factories; the block test
        // below expects the calls named ProcessBlockV4.
        mProcessor->mInfo.mVersion = 4;
        mPre->mInfo.mVersion = 4;
        FakeFactory processorFactory(mProcessor);
        FakeFactory preFactory(mPre);
        // The pre-processor's factory is passed first, although its parameters come last in the
        // shared index space.
        mHandler = WrapperLib::CreatePlugInHandler("synth", {&preFactory, &processorFactory});
        ASSERT_NE(dynamic_cast<MultiPlugInHandler*>(mHandler.get()), nullptr);
    }

    // Where SetParameterValue (index) arrives: "proc.<i>" or "pre.<i>".
    std::string Route(uint32_t index)
    {
        // Earlier calls are dropped so that only the effect of this one is counted. Zero calls and
        // several calls both give "nowhere".
        mCalls.clear();
        mHandler->SetParameterValue(index, 0.5f);
        if (mCalls.size() != 1)
            return "nowhere";
        const std::string& operation = mCalls[0].mOperation;
        // The part before the dot names the fake that was reached, and the recorded index is the
        // one local to that fake.
        return operation.substr(0, operation.find('.')) + "." + std::to_string(mCalls[0].mIndex);
    }

    FakeProcessor* mProcessor = nullptr;
    FakeProcessor* mPre = nullptr;
    std::unique_ptr<PlugInHandler> mHandler;
};

TEST_F(MultiProcessorHandlerTest, PreProcessorIndicesFollowTheProcessors)
{
    Build(Params("p", 100), Params("q", 10));
    ASSERT_TRUE(mHandler->Initialize(0, false));
    uint32_t index = 0;
    ASSERT_TRUE(mHandler->GetProcessorParamIndex("q0", index));
    EXPECT_EQ(index, 100u);
    ASSERT_TRUE(mHandler->GetProcessorParamIndex("q9", index));
    EXPECT_EQ(index, 109u);
    // The processor occupies 0 to 99, so 104 arrives as 104 - 100 = 4.
    EXPECT_EQ(Route(104), "pre.4");
    EXPECT_EQ(Route(99), "proc.99");
    EXPECT_EQ(Route(0), "proc.0");
}

TEST_F(MultiProcessorHandlerTest, SparseProcessorIndicesKeepTheirOwner)
{
    Build({{"a", 0, 0}, {"b", 5, 0}, {"c", 7, 0}}, Params("q", 2));
    ASSERT_TRUE(mHandler->Initialize(0, false));
    uint32_t index = 0;
    ASSERT_TRUE(mHandler->GetProcessorParamIndex("q0", index));
    // The offset is the processor's highest index plus one, 7 + 1 = 8, and not its parameter count
    // of 3. With the count, q0 and the processor's own indices 5 and 7 would share one stretch.
    EXPECT_EQ(index, 8u);
    EXPECT_EQ(Route(5), "proc.5");
    EXPECT_EQ(Route(7), "proc.7");
    EXPECT_EQ(Route(8), "pre.0");
    EXPECT_EQ(Route(9), "pre.1");
    // Gaps in the indices yield no entries: three processor parameters and two of the
    // pre-processor.
    EXPECT_EQ(mHandler->GetParamInfos().size(), 5u);
}

TEST_F(MultiProcessorHandlerTest, SharedNamesGoToThePreProcessor)
{
    Build({{"gain", 0, 0}}, {{"gain", 0, 0}});
    ASSERT_TRUE(mHandler->Initialize(0, false));
    uint32_t index = 0;
    ASSERT_TRUE(mHandler->GetProcessorParamIndex("gain", index));
    // Both fakes number "gain" as 0. The name resolves to 1, the pre-processor's shifted index,
    // and the duplicate is logged.
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(WasLogged("Duplicate param name: gain, idx: 0, paramId:1"));
}

TEST_F(MultiProcessorHandlerTest, LifecycleOrdersBothProcessors)
{
    Build(Params("p", 2), Params("q", 2));
    ASSERT_TRUE(mHandler->Initialize(0, false));
    ASSERT_TRUE(mHandler->SetUpProcessing({48000.0f}));
    ASSERT_TRUE(mHandler->Terminate());
    std::vector<std::string> lifecycle;
    // Queries for parameter info and block size are left out, since only the order of the
    // lifecycle calls matters here.
    for (const std::string& operation : Operations())
        if (operation.find("GetParameterInfo") == std::string::npos &&
            operation.find("GetBlockSize") == std::string::npos)
            lifecycle.push_back(operation);
    // The processor is initialized first, but the pre-processor goes first in set-up and
    // termination.
    EXPECT_THAT(lifecycle, ElementsAre("proc.Initialize", "pre.Initialize", "pre.SetUp", "proc.SetUp",
                                       "pre.Terminate", "proc.Terminate"));
    mCalls.clear();
    mHandler.reset();
    EXPECT_THAT(Operations(), ElementsAre("pre.Release", "proc.Release"));
}

TEST_F(MultiProcessorHandlerTest, FailedPreProcessorStopsTheWholeHandler)
{
    Build(Params("p", 2), Params("q", 2));
    // Makes the pre-processor refuse a parameter query during Initialize, by which time the
    // processor has been started as well, so both have to be terminated again.
    mPre->mRefuseInfoAt = 1;
    EXPECT_FALSE(mHandler->Initialize(0, false));
    EXPECT_FALSE(mHandler->IsInitialized());
    EXPECT_TRUE(mHandler->GetParamIndices().empty());
    EXPECT_THAT(Operations(), testing::IsSupersetOf({"pre.Terminate", "proc.Terminate"}));
    EXPECT_EQ(Route(0), "nowhere");
    mCalls.clear();
    mHandler.reset();
    // Nothing left to terminate at destruction.
    EXPECT_THAT(Operations(), ElementsAre("pre.Release", "proc.Release"));
}

TEST_F(MultiProcessorHandlerTest, RefusingPreProcessorStopsTermination)
{
    Build(Params("p", 2), Params("q", 2));
    ASSERT_TRUE(mHandler->Initialize(0, false));
    mPre->mTerminateResult = false;
    mCalls.clear();
    EXPECT_FALSE(mHandler->Terminate());
    // The processor is not asked to terminate once the pre-processor has refused, and the handler
    // still counts as initialized.
    EXPECT_THAT(Operations(), ElementsAre("pre.Terminate"));
    EXPECT_TRUE(mHandler->IsInitialized());
    // The handler is still initialized and will be destroyed with the fixture, so the refusal is
    // lifted first.
    mPre->mTerminateResult = true;
}

TEST_F(MultiProcessorHandlerTest, PreProcessingTakesItsOwnIndices)
{
    Build(Params("p", 3), Params("q", 2));
    ASSERT_TRUE(mHandler->Initialize(0, false));
    ASSERT_TRUE(mHandler->SetUpProcessing({48000.0f}));
    std::vector<float> left(256), right(256);
    float* outputs[2] = {left.data(), right.data()};
    // Index 4 is in the shared space: the processor holds 0 to 2, so it means 4 - 3 = 1 in the
    // pre-processor.
    Processor::ParameterPacket packets[] = {{4, 0, 0.75f}};
    Processor::KelvoraProcessData block{};
    block.mTransport.mSampleRate = 48000.0f;
    block.mTransportV3 = block.mTransport;
    block.mOutputs = outputs;
    block.mOutputNumber = 2;
    block.mSampleNumber = 256;
    block.mParamPackets = packets;
    block.mParamPacketNumber = 1;
    mCalls.clear();
    ASSERT_TRUE(mHandler->ProcessPre(&block));
    // ProcessPre rewrites the index in the caller's own packet, so afterwards the array holds the
    // pre-processor's numbering.
    EXPECT_EQ(packets[0].mIndex, 1);
    bool reached = false;
    for (const SCall& call : mCalls)
        reached = reached || (call.mOperation == "pre.SetParameterValue" && call.mIndex == 1 &&
                              call.mValue == 0.75f);
    EXPECT_TRUE(reached);
    EXPECT_THAT(Operations(), testing::Contains("pre.ProcessBlockV4"));
    // ProcessPre runs the pre-processor's block alone.
    EXPECT_THAT(Operations(), testing::Not(testing::Contains("proc.ProcessBlockV4")));
}
} // namespace
