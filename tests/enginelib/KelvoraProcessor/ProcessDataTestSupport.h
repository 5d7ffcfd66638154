#pragma once

// Fakes of the process-data manager's neighbours: a controller whose tables the test fills,
// a mapping manager and MIDI learn that answer what the test sets, and handler slots.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataNeighbours.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include <cstring>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ProcessDataTest
{
using namespace WrapperLib;

constexpr uint32_t kSlotSize = 60000;
constexpr uint32_t kInternalBit = 0x80000000u;

inline uint32_t HostId(uint32_t slot, uint32_t index)
{
    return slot * kSlotSize + index;
}
inline uint32_t InternalId(uint32_t slot, uint32_t index)
{
    return kInternalBit | (slot * kSlotSize + index);
}

struct SChange
{
    int32_t mSource = 0;
    uint32_t mParamId = 0;
    ParamValue mValue;
};

class FakeMapping : public IProcessMapping
{
public:
    bool IsAssignModeOn(uint32_t family) const override { return family < 3 && mAssignMode[family]; }
    void StoreBaseValues(std::vector<float>& baseValues) override { baseValues = mBaseValues; }
    void CollectMappedTargets(uint32_t paramId, float value, const SlotParamValueCache&,
                              std::vector<SMappedTarget>& targets, std::vector<float>&) override
    {
        targets.clear();
        auto found = mTargets.find(paramId);
        if (found == mTargets.end())
            return;
        // Each target follows the macro scaled by its factor.
        for (const auto& target : found->second)
            targets.push_back(SMappedTarget{target.first, value * target.second});
    }
    bool GetNthMappedParamId(uint32_t paramId, uint32_t& outId, uint32_t n) const override
    {
        auto found = mCounterparts.find(paramId);
        if (found == mCounterparts.end() || n >= found->second.size())
            return false;
        outId = found->second[n];
        return true;
    }

    bool mAssignMode[3] = {false, false, false};
    std::vector<float> mBaseValues;
    // Macro id -> (target id, factor).
    std::map<uint32_t, std::vector<std::pair<int32_t, float>>> mTargets;
    std::map<uint32_t, std::vector<uint32_t>> mCounterparts;
};

class FakeMidiLearn : public IProcessMidiLearn
{
public:
    SMidiLearnAssignment GetAssignmentForCC(int32_t controllerNumber, int32_t channel) const override
    {
        auto found = mAssignments.find({controllerNumber, channel});
        return found == mAssignments.end() ? SMidiLearnAssignment{} : found->second;
    }
    bool ApplyTakeover(int32_t, int32_t, int32_t, float& value, float incoming) override
    {
        ++mTakeoverCalls;
        if (mRefuseTakeover)
            return false;
        value = incoming;
        return true;
    }
    void ResetLastValueTables() override { ++mResets; }

    std::map<std::pair<int32_t, int32_t>, SMidiLearnAssignment> mAssignments;
    bool mRefuseTakeover = false;
    int mTakeoverCalls = 0;
    int mResets = 0;
};

class FakeController : public IProcessDataController
{
public:
    bool IsAudioStarted() const override { return mAudioStarted; }
    int32_t GetMandatoryParamId(uint32_t slot, uint32_t index) const override
    {
        auto found = mMandatory.find({slot, index});
        return found == mMandatory.end() ? -1 : found->second;
    }
    int32_t GetMidiChannelParamId() const override { return mMidiChannelId; }
    bool GetSlotIdFromParamId(uint32_t paramId, uint32_t& slot) const override
    {
        slot = (paramId & ~kInternalBit) / kSlotSize;
        return slot < mSlotCount;
    }
    const ParamDescriptor& GetDescriptorFromParamId(uint32_t paramId) const override
    {
        auto found = mDescriptors.find(paramId);
        return found == mDescriptors.end() ? mNone : found->second;
    }
    // Offered when mOfferDescriptorArrays: the slot's host descriptors copied into one array,
    // undeclared indices holding a nameless descriptor.
    bool GetHostDescriptors(uint32_t slot, const ParamDescriptor*& first, uint32_t& count) const override
    {
        first = nullptr;
        count = 0;
        if (!mOfferDescriptorArrays || slot >= mSlotCount)
            return false;
        std::vector<ParamDescriptor>& array = mDescriptorArrays[slot];
        array.clear();
        for (const auto& entry : mDescriptors)
        {
            if ((entry.first & kInternalBit) != 0 || entry.first / kSlotSize != slot)
                continue;
            const uint32_t index = entry.first % kSlotSize;
            if (array.size() <= index)
                array.resize(index + 1);
            array[index] = entry.second;
        }
        first = array.data();
        count = static_cast<uint32_t>(array.size());
        return true;
    }
    bool GetParamIdFromProcessorParamIndex(uint32_t slot, int32_t processorIndex,
                                           uint32_t& outId) const override
    {
        for (const auto& entry : mDescriptors)
        {
            uint32_t entrySlot = 0;
            if (GetSlotIdFromParamId(entry.first, entrySlot) && entrySlot == slot &&
                entry.second.mProcessorParamIndex == processorIndex)
            {
                outId = entry.first;
                return true;
            }
        }
        return false;
    }
    uint32_t GetFirstMIDICCHelperVstIndex(uint32_t slot) const override
    {
        return slot == 0 ? mFirstCcHelper : 0xFFFFFFFFu;
    }
    bool HasInstrument(uint32_t slot) const override { return slot < 3 && mHasInstrument[slot]; }
    uint32_t GetParamCount(uint32_t slot, bool isVst) const override
    {
        auto found = mParamCounts.find({slot, isVst});
        return found == mParamCounts.end() ? 0 : found->second;
    }
    bool GetParamBytes(uint32_t paramId, const void*& data, uint32_t& size) const override
    {
        auto found = mValues.find(paramId);
        if (found == mValues.end())
        {
            data = nullptr;
            size = 0;
            return false;
        }
        data = found->second.data();
        size = static_cast<uint32_t>(found->second.size());
        return true;
    }
    void GetLinkedParamIds(uint32_t paramId, std::vector<int32_t>& out) const override
    {
        out.clear();
        auto found = mLinks.find(paramId);
        if (found != mLinks.end())
            out = found->second;
    }
    IProcessMapping* GetProcessMapping() override
    {
        if (!mHasMapping)
            return nullptr;
        return mProcessMapping != nullptr ? mProcessMapping : &mMapping;
    }
    IProcessMidiLearn* GetProcessMidiLearn() override { return mHasMidiLearn ? &mMidiLearn : nullptr; }
    bool IsEditorVisible(uint32_t slot) const override { return slot < 3 && mEditorVisible[slot]; }
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        if (mThrowOn != nullptr && *mThrowOn == paramId)
            throw std::runtime_error("SetParamValue refused");
        mChanges.push_back(SChange{source, paramId, value});
        return 0;
    }
    void ApplyProcessorOutputs() override { ++mPublishCalls; }
    void ApplyHostPlayedValue(uint32_t paramId, float value) override
    {
        mHostPlayed.emplace_back(paramId, value);
        if (mOnHostPlayed)
            mOnHostPlayed();
    }
    void ApplyHostPlayedBatch(CallableRef<void()> drain) override
    {
        ++mHostPlayedBatches;
        drain();
    }

    // Test helpers.
    void SetFloat(uint32_t paramId, float value)
    {
        std::vector<uint8_t> bytes(sizeof value);
        std::memcpy(bytes.data(), &value, sizeof value);
        mValues[paramId] = bytes;
    }
    ParamDescriptor& Declare(uint32_t paramId, const std::string& name, int32_t processorIndex)
    {
        ParamDescriptor& descriptor = mDescriptors[paramId];
        descriptor.mName = name;
        descriptor.mProcessorParamIndex = processorIndex;
        return descriptor;
    }

    bool mAudioStarted = false;
    uint32_t mSlotCount = 3;
    std::map<std::pair<uint32_t, uint32_t>, int32_t> mMandatory;
    int32_t mMidiChannelId = -1;
    std::map<uint32_t, ParamDescriptor> mDescriptors;
    bool mOfferDescriptorArrays = false;
    mutable std::array<std::vector<ParamDescriptor>, 4> mDescriptorArrays;
    ParamDescriptor mNone;
    uint32_t mFirstCcHelper = 0xFFFFFFFFu;
    bool mHasInstrument[3] = {true, false, false};
    std::map<std::pair<uint32_t, bool>, uint32_t> mParamCounts;
    std::map<uint32_t, std::vector<uint8_t>> mValues;
    std::map<uint32_t, std::vector<int32_t>> mLinks;
    bool mHasMapping = false;
    FakeMapping mMapping;
    IProcessMapping* mProcessMapping = nullptr; // a real mapping path in place of the fake
    bool mHasMidiLearn = false;
    FakeMidiLearn mMidiLearn;
    bool mEditorVisible[3] = {false, false, false};
    std::vector<SChange> mChanges;
    const uint32_t* mThrowOn = nullptr;
    int mPublishCalls = 0;
    std::vector<std::pair<uint32_t, float>> mHostPlayed;
    std::function<void()> mOnHostPlayed;
    int mHostPlayedBatches = 0;
};

class FakeSlots : public IProcessorSlots
{
public:
    std::size_t GetSlotCount() const override { return mHandlers.size(); }
    PlugInHandler* GetSlotHandler(std::size_t slot) override { return mHandlers[slot].get(); }
    int32_t GetSlotProcessorId(std::size_t slot) const override
    {
        return slot < mProcessorIds.size() ? mProcessorIds[slot] : -1;
    }

    std::vector<std::unique_ptr<PlugInHandler>> mHandlers;
    std::vector<int32_t> mProcessorIds;
};
} // namespace ProcessDataTest
