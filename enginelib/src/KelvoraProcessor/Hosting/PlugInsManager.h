#pragma once

#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackDoubleBuffer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataNeighbours.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DynamicLibrary;

namespace WrapperLib
{
class IParametersModifier;
class InstrumentParamDesc;

// The processor side of one plug-in instance: the processor libraries and their factories,
// one handler per slot (slot 0 the main processor, 1 and 2 the parts), the slot lock states
// the mixer uses, and the binding of the slots' parameters to processor parameters.
// Message thread only; the audio side reads the handlers and the slot states.
class PlugInsManager : public IProcessorSlots
{
public:
    static constexpr uint32_t kMaxSlots = 3;
    // The load reason of the main processor created by LoadPlugInsFactories.
    static constexpr int32_t kLoadKindFactories = 51;
    // The load reason that makes the handler process directly.
    static constexpr int32_t kLoadKindDirect = 16;

    PlugInsManager();
    PlugInsManager(const PlugInsManager&) = delete;
    PlugInsManager& operator=(const PlugInsManager&) = delete;
    // Waits until the audio side has left every slot, then releases handlers, factories and
    // libraries in that order.
    ~PlugInsManager() override;

    bool Init(IParametersModifier* controller);
    bool LoadPlugInsFactories();
    bool InitPlugIns(int32_t processorId, uint32_t slot, int32_t loadKind);
    bool InitBindingParamId(int32_t paramId, uint32_t slot, int32_t descriptorIndex,
                            InstrumentParamDesc& table);
    bool CheckBinding(uint32_t slot, uint32_t selectionBit);
    // Sets the slot's processor parameter of that name directly; false when there is none.
    bool SendValueByName(uint32_t slot, const std::string& processorName, float value);

    PlugInHandler* GetHandler(uint32_t slot) const
    {
        return slot < mPluginSlots.size() ? mPluginSlots[slot].get() : nullptr;
    }
    int32_t GetProcessorId(uint32_t slot) const
    {
        return slot < mSlotIdToProcessorIdCache.size() ? mSlotIdToProcessorIdCache[slot] : -1;
    }
    // IProcessorSlots, for the process-data manager.
    std::size_t GetSlotCount() const override { return mPluginSlots.size(); }
    PlugInHandler* GetSlotHandler(std::size_t slot) override { return GetHandler(static_cast<uint32_t>(slot)); }
    int32_t GetSlotProcessorId(std::size_t slot) const override
    {
        return GetProcessorId(static_cast<uint32_t>(slot));
    }

    bool IsRebindPending(uint32_t slot) const { return slot < kMaxSlots && mRebindPending[slot]; }
    void SetSampleRate(float sampleRate) { mSampleRate = sampleRate; }
    // The processors' feedback answers, polled by the mixer and taken by the controller.
    LockFreeDoubleBuffer& GetFeedbackBuffer() { return mFeedbackBuffer; }
    std::atomic<int32_t>& GetSlotState(uint32_t slot) { return mSlotState[slot]; }
    std::atomic<bool>& GetLockRequest(uint32_t slot) { return mLockRequest[slot]; }

private:
    struct SFactories
    {
        std::unique_ptr<Processor::IProcessorFactory> mPreProcessor;
        std::unique_ptr<Processor::IProcessorFactory> mProcessor;
    };

    // The library file of a descriptor inside the installation folders, or "" after the log
    // line.
    static std::string LocateLibrary(const std::string& path);
    bool LoadDescriptor(uint32_t index);
    bool SendFloat(PlugInHandler& handler, const ParamDescriptor& descriptor, float value);
    void ResendValues(uint32_t slot, uint32_t selectionBit, InstrumentParamDesc& table);
    bool SendByName(PlugInHandler& handler, const std::string& name, float value);

    IParametersModifier* mController = nullptr;
    float mSampleRate = 44100.0f;
    std::vector<int32_t> mSlotIdToProcessorIdCache;
    bool mFactoriesLoaded = false;
    std::map<int32_t, SFactories> mPlugInFactories;
    std::vector<std::unique_ptr<DynamicLibrary>> mLibraries;
    std::vector<std::unique_ptr<PlugInHandler>> mPluginSlots;
    std::array<bool, kMaxSlots> mRebindPending{};
    std::array<std::atomic<int32_t>, kMaxSlots> mSlotState{};
    std::array<std::atomic<bool>, kMaxSlots> mLockRequest{};
    LockFreeDoubleBuffer mFeedbackBuffer;
};
} // namespace WrapperLib
