#pragma once

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"
#include "enginelib/src/KelvoraProcessor/Hosting/Rebufferizer.h"
#include "enginelib/src/Params/ParamDescriptor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class DynamicLibrary;

namespace WrapperLib
{
// {pre-processor factory or null, processor factory or null}; the caller owns both.
using ProcessorFactoryPair = std::pair<Processor::IProcessorFactory*, Processor::IProcessorFactory*>;

// The host's side of one processor: owns it, builds its parameter tables, sets it up and
// runs its blocks, directly or through the rebufferizer when it works on a fixed block size.
class PlugInHandler : public Processor::IProcessorHandler
{
public:
    static constexpr uint32_t kMaxBlockSize = 4096;
    static constexpr uint32_t kFeedbackBufferSize = 4096;
    // A processor's dump larger than this is cut: it is written on the processor's request.
    static constexpr uint64_t kMaxDumpSize = 16u * 1024u * 1024u;

    PlugInHandler(const std::string& name, Processor::IProcessorFactory* factory);
    PlugInHandler(const PlugInHandler&) = delete;
    PlugInHandler& operator=(const PlugInHandler&) = delete;

    // Processor::IProcessorHandler; both may be called on any thread.
    void Log(const char* text, int severity) override;
    void DumpData(const void* data, uint64_t size) override;

    ~PlugInHandler() override;

    virtual bool ResetBuffers();
    virtual bool Process(Processor::KelvoraProcessData* block);
    virtual bool ProcessPre(Processor::KelvoraProcessData* block);
    virtual bool SetUpProcessing(const Processor::SProcessSetUp& setUp);
    virtual bool Initialize(int32_t unused, bool directProcessing);
    virtual bool Terminate();
    virtual bool SetParameterValue(uint32_t index, float value);
    virtual bool GetParameterValue(uint32_t index, float* value);
    virtual bool SetParameterData(uint32_t index, const void* data, uint32_t* size);
    virtual bool GetParameterData(uint32_t index, void* buffer, uint32_t* size);
    virtual const Processor::ProcessorInfo& GetProcessorInfo() const { return mInfo; }

    // Loads the library at path (only from inside the installation's folders) and obtains
    // its factories; {null, null} on any failure, with the library unloaded again.
    static ProcessorFactoryPair LoadPlugIn(DynamicLibrary& library, const std::string& path);

    // Turns a normalised value into a packet for the processor (the offset is 0).
    bool CreateParameterPacket(const ParamDescriptor& descriptor, Processor::ParameterPacket& packet,
                               float value) const;
    // Whether CreateParameterPacket passes every value of the parameter unchanged (a plain
    // parameter the processor knows), without a log line.
    bool PassesValuesAsTheyAre(const ParamDescriptor& descriptor) const
    {
        if (!mIsInitialized || descriptor.mHasItems)
            return false;
        const Processor::ProcessorParamInfo* found = FindParamInfo(descriptor.mProcessorParamIndex);
        return found != nullptr && found->mName[0] != '\0';
    }
    // Turns a value reported by the processor back into a normalised value.
    float ScaleIProcessorValueToParam(const ParamDescriptor& descriptor, float value) const;

    bool GetProcessorParamIndex(const std::string& name, uint32_t& index) const;
    const std::unordered_map<std::string, uint32_t>& GetParamIndices() const { return mParamIndices; }
    const std::map<uint32_t, Processor::ProcessorParamInfo>& GetParamInfos() const { return mParamInfos; }

    float** GetFeedbackBuffers() { return mFeedbackPointers.data(); }
    uint32_t GetFeedbackNumber() const { return mInfo.mFeedbackNumber; }
    uint32_t GetEffectiveBlockSize() const;

    bool IsInitialized() const { return mIsInitialized; }
    const std::string& GetName() const { return mName; }
    uint32_t GetParamIdOffset() const { return mParamIdOffset; }

protected:
    // Initialises processor (this handler's or another one) and enters its parameters in the
    // tables; reset starts the tables afresh, otherwise its indices follow those there.
    // started tells whether the processor accepted its Initialize.
    bool InitProcessor(Processor::IProcessor* processor, Rebufferizer& rebufferizer,
                       bool directProcessing, bool reset, bool& started);
    // The processor's parameter tables are emptied and the handler marked uninitialised.
    void ClearTables();
    // Runs a host block through a rebufferizer into a fixed-size processor.
    bool ProcessRebufferized(Rebufferizer& rebufferizer, Processor::KelvoraProcessData* block,
                             Processor::IProcessor* processor, bool versionFour);

    // A processor's block interfaces, looked up on its first block (the handler's own
    // processor and a pre-processor at most).
    struct SProcessorCasts
    {
        Processor::IProcessor* mProcessor = nullptr;
        Processor::IProcessor_V3* mVersionThree = nullptr;
        Processor::IProcessor_V4* mVersionFour = nullptr;
    };
    const SProcessorCasts& CastsOf(Processor::IProcessor* processor);
    // The processor's description of a parameter index, null when it has none: a table lookup
    // on the audio thread, built from mParamInfos whenever that changes.
    const Processor::ProcessorParamInfo* FindParamInfo(int32_t index) const
    {
        const auto key = static_cast<uint32_t>(index);
        if (index >= 0 && key < mParamInfoTable.size() && mParamInfoTable[key] != nullptr)
            return mParamInfoTable[key];
        return FindParamInfoOutsideTable(index);
    }
    const Processor::ProcessorParamInfo* FindParamInfoOutsideTable(int32_t index) const;
    // CreateParameterPacket's item scaling and every refusal, with their log lines.
    bool CreateScaledParameterPacket(const ParamDescriptor& descriptor, Processor::ParameterPacket& packet,
                                     float value) const;
    void IndexParamInfos();

    Processor::IProcessor* mProcessor = nullptr;
    std::string mName;
    std::map<uint32_t, Processor::ProcessorParamInfo> mParamInfos;
    std::unordered_map<std::string, uint32_t> mParamIndices;
    bool mIsInitialized = false;
    Processor::ProcessorInfo mInfo{};
    Rebufferizer mRebufferizer;
    std::vector<std::vector<float>> mFeedbackBuffers;
    std::vector<float*> mFeedbackPointers;
    uint32_t mParamIdOffset = 0;
    SProcessorCasts mCasts[2];
    std::vector<const Processor::ProcessorParamInfo*> mParamInfoTable;
};

// A MultiPlugInHandler when the pair holds a pre-processor factory, else a PlugInHandler.
std::unique_ptr<PlugInHandler> CreatePlugInHandler(const std::string& name,
                                                   const ProcessorFactoryPair& factories);
} // namespace WrapperLib
