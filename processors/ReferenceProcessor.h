#pragma once

#include "processors/ProcessorOutputs.h"
#include "processors/ProcessorVersion.h"
#include "processors/SynthEngine.h"

#include <array>

namespace VexoSynth
{
// The synthesizer as a processor of the library interface. Below interface version 3 the
// host hands it its own blocks (Process); from version 3 on it gets parameter changes and
// events one by one and then a fixed-size internal block (ProcessBlock).
class ReferenceProcessor final : public ProcessorBase
{
public:
    ReferenceProcessor();

    const Processor::ProcessorInfo& GetInfo() override { return mInfo; }
    bool Process(Processor::KelvoraProcessData* block) override;
    bool SetUp(const Processor::SProcessSetUp& setUp) override;
    bool Initialize(Processor::IProcessorHandler* handler) override;
    bool Terminate() override;
    bool GetParameterValue(uint32_t index, float* value) override;
    bool SetParameterValue(uint32_t index, float value) override;
    bool GetParameterData(uint32_t index, void* buffer, uint32_t* size) override;
    bool SetParameterData(uint32_t index, const void* data, uint32_t* size) override;
    bool GetParameterInfo(uint32_t position, int32_t* index, Processor::ProcessorParamInfo* info) override;
    void Release() override { delete this; }
    void ProcessEvent(const Processor::KelvoraMIDIPacket& packet) override;
    void BeginParameterChanges() override {}
    void EndParameterChanges() override {}
    bool GetOutputParameters(Processor::ParameterPacket** list, uint32_t* count) override;
    bool GetOutputData(Processor::MessagePacket** list, uint32_t* count) override;
    bool GetOutputEvents(Processor::KelvoraMIDIPacket** list, uint32_t* count) override;
#if VEXO_PROCESSOR_VERSION >= 2
    uint32_t GetBlockSize(float sampleRate) override;
#endif
#if VEXO_PROCESSOR_VERSION >= 3
    bool ProcessBlock(Processor::KelvoraProcessData* block) override;
#endif
#if VEXO_PROCESSOR_VERSION >= 4
    bool ProcessBlock(Processor::KelvoraProcessData& block) override;
    uint32_t GetProcessingBlockSize() override;
#endif

private:
    ~ReferenceProcessor() override = default;

    // Renders the block's frames, applying the events at their sample offsets (events out of
    // order take effect at once); handled events are echoed to the MIDI output.
    bool RenderBlock(Processor::KelvoraProcessData& block, const Processor::KelvoraMIDIPacket* events,
                     uint32_t eventCount);
    bool ProcessInternalBlock(Processor::KelvoraProcessData& block);
    void FinishBlock();

    Processor::ProcessorInfo mInfo{};
    SynthEngine mEngine;
    ProcessorOutputs mOutputs;
    float mMeter = 0.0f;
    bool mHarmonicsChanged = false;
    // The held notes' frequencies last reported.
    std::array<float, kScopeNoteCount> mScopeFrequencies{};
    uint32_t mBlockSize = 64;
    // Events of the coming internal block, with offsets inside it.
    std::array<Processor::KelvoraMIDIPacket, 1024> mPendingEvents{};
    uint32_t mPendingCount = 0;
    // This internal block's share of the MIDI output, for hosts that collect it per block.
    std::array<Processor::KelvoraMIDIPacket, Processor::kMidiOutCapacity> mBlockMidi{};
    uint32_t mBlockMidiCount = 0;
    // Nesting of the timed calls (the silent variant's own timing).
    uint32_t mTimedDepth = 0;
};
} // namespace VexoSynth
