/*
 * Lets a test run a handler against a fake processor and then check which calls reached it, in
 * what order and with which values. The fixture owns one call log; processors it makes hold a
 * reference to that log and append to it, while public members of the fake set what it answers. A
 * processor goes into a factory, which gives it up once, and it ends through its own Release. Log
 * lines are checked separately, through the fixture's helpers over what the logger base collected.
 */
#pragma once

// Processor-handler tests: an in-process processor that records what the handler calls,
// its factory, and a logger that records every category the handler writes to.

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "../Params/DescriptorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace HandlerTest
{
// The place in the vector is the position a handler asks by; mIndex is the index it is told in
// return, and the two may differ.
struct SFakeParam
{
    std::string mName;
    int32_t mIndex = 0;
    uint32_t mValuesNb = 0;
};

// One logged call, named tag.operation, such as "proc.SetUp". The two numbers hold whatever the
// call has to show: mIndex a parameter index or a block's sample count, mValue a parameter value,
// a sample rate or a data size. An operation without them leaves -1 and 0.
struct SCall
{
    std::string mOperation;
    int64_t mIndex = -1;
    float mValue = 0.0f;
};

// A processor of any interface version (it implements every interface; the handler reads
// mVersion). Shared call log, so that a test can see the order across two processors.
class FakeProcessor : public Processor::IProcessor_V4
{
public:
    // The log is kept by reference and must outlive the processor, whose Release still writes to
    // it. The parameter count below is taken from mParams, since params has been moved from by
    // then.
    FakeProcessor(std::string tag, std::vector<SFakeParam> params, std::vector<SCall>& calls)
        : mTag(std::move(tag)), mParams(std::move(params)), mCalls(calls)
    {
        mInfo = Processor::ProcessorInfo{};
        mInfo.mParameterNumber = static_cast<uint32_t>(mParams.size());
        mInfo.mOutputNumber = 2;
        mInfo.mVersion = 2;
        mInfo.mBlockSize = 64;
    }

    // Returns the member itself, so a change a test makes to mInfo shows through a reference taken
    // earlier.
    const Processor::ProcessorInfo& GetInfo() override { return mInfo; }
    bool Process(Processor::KelvoraProcessData* block) override
    {
        Record("Process", block->mSampleNumber);
        return true;
    }
    bool SetUp(const Processor::SProcessSetUp& setUp) override
    {
        Record("SetUp", -1, setUp.mSampleRate);
        return mSetUpResult;
    }
    bool Initialize(Processor::IProcessorHandler* handler) override
    {
        Record("Initialize");
        // Stored even when mInitializeResult makes the call fail.
        mProcessorHandler = handler;
        return mInitializeResult;
    }
    bool Terminate() override
    {
        Record("Terminate");
        return mTerminateResult;
    }
    bool GetParameterValue(uint32_t index, float* value) override
    {
        Record("GetParameterValue", index);
        *value = 0.25f;
        return true;
    }
    bool SetParameterValue(uint32_t index, float value) override
    {
        Record("SetParameterValue", index, value);
        return true;
    }
    bool GetParameterData(uint32_t index, void*, uint32_t*) override
    {
        Record("GetParameterData", index);
        return true;
    }
    bool SetParameterData(uint32_t index, const void*, uint32_t* size) override
    {
        // The size goes into the value slot: 12 bytes are logged as 12.0.
        Record("SetParameterData", index, static_cast<float>(*size));
        return true;
    }
    bool GetParameterInfo(uint32_t position, int32_t* index, Processor::ProcessorParamInfo* info) override
    {
        // Checked before the lookup, so a refused position may also lie past the parameters; any
        // other position out of range makes at() throw. These queries are not logged.
        if (position == mRefuseInfoAt)
            return false;
        const SFakeParam& param = mParams.at(position);
        // Copies at most one byte less than the field and leaves the last byte as the caller had
        // it, so a name that long needs info zeroed beforehand.
        std::strncpy(info->mName, param.mName.c_str(), sizeof info->mName - 1);
        info->mValuesNb = param.mValuesNb;
        *index = param.mIndex;
        return true;
    }
    void Release() override
    {
        // Must come before the delete, as it reads mTag and mCalls.
        Record("Release");
        delete this;
    }
    void ProcessEvent(const Processor::KelvoraMIDIPacket&) override { Record("ProcessEvent"); }
    void BeginParameterChanges() override {}
    void EndParameterChanges() override {}
    bool GetOutputParameters(Processor::ParameterPacket**, uint32_t*) override { return false; }
    bool GetOutputData(Processor::MessagePacket**, uint32_t*) override { return false; }
    bool GetOutputEvents(Processor::KelvoraMIDIPacket**, uint32_t*) override { return false; }
    uint32_t GetBlockSize(float sampleRate) override
    {
        Record("GetBlockSize", -1, sampleRate);
        return mBlockSizeAnswer;
    }
    bool ProcessBlock(Processor::KelvoraProcessData* block) override
    {
        // The suffix tells the pointer overload from the reference one, which share a name.
        Record("ProcessBlockV3", block->mSampleNumber);
        return true;
    }
    bool ProcessBlock(Processor::KelvoraProcessData& block) override
    {
        Record("ProcessBlockV4", block.mSampleNumber);
        // Fills each output with 1.0, so a test can tell samples written here from silence.
        for (int32_t c = 0; c < block.mOutputNumber; ++c)
            for (int32_t s = 0; s < block.mSampleNumber; ++s)
                block.mOutputs[c][s] = 1.0f;
        return true;
    }
    uint32_t GetProcessingBlockSize() override { return mBlockSizeAnswer; }

    Processor::ProcessorInfo mInfo;
    // Differs from the 64 in mInfo, so a result shows which of the two was used.
    uint32_t mBlockSizeAnswer = 256;
    // The largest uint32_t, a position no parameter list here reaches: nothing is refused until a
    // test sets it.
    uint32_t mRefuseInfoAt = ~0u;
    bool mInitializeResult = true;
    bool mSetUpResult = true;
    bool mTerminateResult = true;

private:
    void Record(const char* operation, int64_t index = -1, float value = 0.0f)
    {
        mCalls.push_back({mTag + "." + operation, index, value});
    }

    // Private, so a processor can't live on the stack or be deleted from outside; Release is the
    // way to end it.
    ~FakeProcessor() override = default;

    std::string mTag;
    std::vector<SFakeParam> mParams;
    std::vector<SCall>& mCalls;
};

// Hands out one prepared processor.
class FakeFactory : public Processor::IProcessorFactory
{
public:
    explicit FakeFactory(FakeProcessor* processor) : mProcessor(processor) {}
    Processor::IProcessor* CreateProcessor() override
    {
        // Ownership passes to the caller, and a second call returns null.
        Processor::IProcessor* made = mProcessor;
        mProcessor = nullptr;
        return made;
    }
    ~FakeFactory() override
    {
        // A processor never asked for is released here, which adds a Release entry to the log.
        if (mProcessor != nullptr)
            mProcessor->Release();
    }

private:
    FakeProcessor* mProcessor;
};

// Indices 0 .. count-1 named prefix + index.
inline std::vector<SFakeParam> Params(const std::string& prefix, int count)
{
    std::vector<SFakeParam> params;
    for (int i = 0; i < count; ++i)
        params.push_back({prefix + std::to_string(i), i, 0});
    return params;
}

class HandlerTest : public DescTest::DescriptorTest
{
protected:
    void SetUp() override
    {
        DescriptorTest::SetUp();
        Configure("LogInRelease 1\nprocess debug\ninternal debug\nparameters debug\nexternal debug\n"
                  "init debug\n");
    }

    // A processor for the next handler; the handler (through the factory) owns it.
    FakeProcessor* MakeProcessor(std::vector<SFakeParam> params, const std::string& tag = "proc")
    {
        return new FakeProcessor(tag, std::move(params), mCalls);
    }

    // Both look at the lines logged since the last TakeLogged.
    std::vector<DescTest::SLogLine> Fresh() const
    {
        std::vector<DescTest::SLogLine> all = Logged();
        // The clamp keeps the start within the list: with mSeen 5 and 3 lines logged the result is
        // empty.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mSeen, all.size())), all.end()};
    }

    bool WasLogged(const std::string& message) const
    {
        for (const DescTest::SLogLine& line : Fresh())
            if (line.mMessage == message)
                return true;
        return false;
    }

    // The logged messages that begin with prefix.
    std::vector<std::string> LoggedStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const DescTest::SLogLine& line : Fresh())
            if (line.mMessage.compare(0, prefix.size(), prefix) == 0)
                found.push_back(line.mMessage);
        return found;
    }

    // Names alone, in call order across all processors of the test, for comparing a whole sequence
    // at once.
    std::vector<std::string> Operations() const
    {
        std::vector<std::string> operations;
        for (const SCall& call : mCalls)
            operations.push_back(call.mOperation);
        return operations;
    }

    std::vector<SCall> mCalls;
};
} // namespace HandlerTest
