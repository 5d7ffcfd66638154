#pragma once

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

namespace WrapperLib
{
// One handler for a processor and its pre-processor: the pre-processor's parameters follow
// the processor's in the tables, so the rest of the system sees one parameter space; the
// parameter operations are split between the two by index.
class MultiPlugInHandler : public PlugInHandler
{
public:
    MultiPlugInHandler(const std::string& name, const ProcessorFactoryPair& factories);
    ~MultiPlugInHandler() override;

    bool ResetBuffers() override;
    bool Process(Processor::KelvoraProcessData* block) override;
    bool ProcessPre(Processor::KelvoraProcessData* block) override;
    bool SetUpProcessing(const Processor::SProcessSetUp& setUp) override;
    bool Initialize(int32_t unused, bool directProcessing) override;
    bool Terminate() override;
    bool SetParameterValue(uint32_t index, float value) override;
    bool GetParameterValue(uint32_t index, float* value) override;
    bool SetParameterData(uint32_t index, const void* data, uint32_t* size) override;
    bool GetParameterData(uint32_t index, void* buffer, uint32_t* size) override;

private:
    bool IsPreProcessorIndex(uint32_t index) const { return index >= mParamIdOffset; }

    Processor::IProcessor* mPreProcessor = nullptr;
    Rebufferizer mPreRebufferizer;
};
} // namespace WrapperLib
