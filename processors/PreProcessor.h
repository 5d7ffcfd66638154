/*
 * Declares a processor with two parameters whose three block entry points all end in Run. The
 * pointer forms refuse a null block before that. No rate-dependent audio state is kept, so SetUp
 * has nothing to prepare, and incoming events are ignored.
 */
#pragma once

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"

namespace VexoSynth
{
// The input stage some builds of the library offer beside the synthesizer: a trim and a mute
// of the main input, run by the host on internal blocks of the synthesizer's size.
class PreProcessor final : public Processor::IProcessor_V4
{
public:
    // The values index mValues as well as the name and value-count tables, so a new parameter goes
    // before kPreParamCount and needs an entry in each of them.
    enum ParamIndex : uint32_t
    {
        kTrim,
        kMute,
        kPreParamCount
    };

    PreProcessor();

    const Processor::ProcessorInfo& GetInfo() override { return mInfo; }
    bool Process(Processor::KelvoraProcessData* block) override { return block != nullptr && Run(*block); }
    bool SetUp(const Processor::SProcessSetUp&) override { return true; }
    bool Initialize(Processor::IProcessorHandler* handler) override;
    bool Terminate() override;
    bool GetParameterValue(uint32_t index, float* value) override;
    bool SetParameterValue(uint32_t index, float value) override;
    bool GetParameterData(uint32_t, void*, uint32_t*) override { return false; }
    bool SetParameterData(uint32_t, const void*, uint32_t*) override { return false; }
    bool GetParameterInfo(uint32_t position, int32_t* index, Processor::ProcessorParamInfo* info) override;
    // The object frees itself, so it must come from new and must not be touched after this call.
    void Release() override { delete this; }
    void ProcessEvent(const Processor::KelvoraMIDIPacket&) override {}
    void BeginParameterChanges() override {}
    void EndParameterChanges() override {}
    bool GetOutputParameters(Processor::ParameterPacket** list, uint32_t* count) override;
    bool GetOutputData(Processor::MessagePacket** list, uint32_t* count) override;
    bool GetOutputEvents(Processor::KelvoraMIDIPacket** list, uint32_t* count) override;
    uint32_t GetBlockSize(float sampleRate) override;
    bool ProcessBlock(Processor::KelvoraProcessData* block) override { return block != nullptr && Run(*block); }
    bool ProcessBlock(Processor::KelvoraProcessData& block) override { return Run(block); }
    uint32_t GetProcessingBlockSize() override { return mInfo.mBlockSize; }

private:
    // Private, so that outside code can't delete the object or place it on the stack; Release is
    // the way out.
    ~PreProcessor() override = default;
    bool Run(Processor::KelvoraProcessData& block);

    Processor::ProcessorInfo mInfo{};
    // Trim starts at 0.5, which Run doubles to a gain of 1, and the mute starts off.
    float mValues[kPreParamCount] = {0.5f, 0.0f};
};
} // namespace VexoSynth
