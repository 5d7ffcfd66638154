// Audio side: the points of a mapped (macro) parameter expanded into packets for every target
// of the slot, through the mapping manager.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPosition.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/Log.h"

#include <algorithm>

namespace WrapperLib
{
namespace
{
constexpr const char* kSetUpOperation = "SetUpKelvoraProcessData";
} // namespace

void ProcessDataManager::CollectSlotTargets(IProcessMapping& mapping, uint32_t paramId, float value,
                                            uint32_t slot, bool updatePartCaches, const int32_t* movedOffset)
{
    mMappedTargets.clear();
    mBaseValues.clear();
    mMappingRecords.clear();
    // The refresh first: it lets go of the bases the tables hold, which the copy then leaves
    // as published.
    RefreshPlayedMappables(mapping);
    mapping.StorePlayedBaseValues(mBaseValues, mPlayedBases);
    mapping.CollectMappedTargets(paramId, value, mParamValueCache, mMappedTargets, mBaseValues);
    if (movedOffset != nullptr)
        NoteMovedHostValues(*movedOffset);

    // One pass over the targets: each is looked up once for the part caches and for whether
    // this slot's processor can receive it (kept in the mapping's order).
    auto kept = mMappedTargets.begin();
    mMappedTargetDescriptors.clear();
    for (const SMappedTarget& target : mMappedTargets)
    {
        const uint32_t id = static_cast<uint32_t>(target.mParamId);
        uint32_t targetSlot = 0;
        const ParamDescriptor* descriptor = updatePartCaches ? &mController->GetDescriptorFromParamId(id) : nullptr;
        const bool slotKnown = mController->GetSlotIdFromParamId(id, targetSlot);
        if (updatePartCaches && slotKnown && (targetSlot == 1 || targetSlot == 2) && descriptor->mMappable &&
            descriptor->mNbMapping > 1)
            if (float* cached = FindCachedValue(id))
                *cached = target.mValue;
        if (!slotKnown || targetSlot != slot)
            continue;
        if (descriptor == nullptr)
            descriptor = &mController->GetDescriptorFromParamId(id);
        if (!descriptor->mTransmittedToProcessor && descriptor->mReversedLinkParamId == kInvalidParamId)
            continue;
        *kept++ = target;
        // Kept beside it for its packet (the same room as the targets': never grows here).
        if (mMappedTargetDescriptors.size() < mMappedTargetDescriptors.capacity())
            mMappedTargetDescriptors.push_back(descriptor);
    }
    mMappedTargets.erase(kept, mMappedTargets.end());
}

bool ProcessDataManager::CreateTargetPacket(const SMappedTarget& target, const ParamDescriptor* known,
                                            uint32_t knownSlot, int32_t sampleOffset, IProcessorSlots& slots,
                                            Processor::ParameterPacket& packet, uint32_t& sentId, float& sentValue)
{
    sentId = static_cast<uint32_t>(target.mParamId);
    sentValue = target.mValue;
    const ParamDescriptor* descriptor = known != nullptr ? known : &mController->GetDescriptorFromParamId(sentId);
    if (!descriptor->mTransmittedToProcessor)
    {
        known = nullptr;
        // The processor knows the parameter only through its inverse partner.
        sentId = descriptor->mReversedLinkParamId;
        sentValue = 1.0f - sentValue;
        descriptor = &mController->GetDescriptorFromParamId(sentId);
        if (!descriptor->mTransmittedToProcessor)
            return false;
    }
    uint32_t paramSlot = knownSlot;
    PlugInHandler* handler = nullptr;
    // A kept target's slot is the one its collection found.
    if (known != nullptr || mController->GetSlotIdFromParamId(sentId, paramSlot))
        handler = GetHandler(paramSlot, slots);
    if (handler == nullptr || !handler->CreateParameterPacket(*descriptor, packet, sentValue))
    {
        CSingleton<CLog>::Instance()->Log("parameters", CLog::kError, PROCESS_DATA_POSITION(kSetUpOperation),
                                          "Failed to CreateParameterPacket for param : ", descriptor->mName);
        return false;
    }
    packet.mIndex = descriptor->mProcessorParamIndex;
    packet.mSampleOffset = sampleOffset;
    return true;
}

void ProcessDataManager::ExpandMappedParam(Processor::KelvoraProcessData& block, uint32_t slot,
                                           IProcessorSlots& slots, uint32_t paramId,
                                           const ParamDescriptor& descriptor)
{
    IProcessMapping* mapping = mController->GetProcessMapping();
    if (mapping == nullptr || block.mParamPackets == nullptr)
        return;
    const std::size_t pointCount = mMappablePoints.size();
    // The host hears of slot 0's moves once, at the last point's values.
    const int32_t lastOffset = mMappablePoints[pointCount - 1].mSampleOffset;
    const int32_t* noteMoved = slot == 0 ? &lastOffset : nullptr;
    CollectSlotTargets(*mapping, paramId, mMappablePoints[0].mValue, slot, true, pointCount == 1 ? noteMoved : nullptr);
    const std::size_t targetCount = mMappedTargets.size();
    if (targetCount == 0)
        return;
    const std::size_t places = targetCount * pointCount;
    if (kParamPacketCapacity - block.mParamPacketNumber < places)
    {
        CSingleton<CLog>::Instance()->Log("process", CLog::kError, PROCESS_DATA_POSITION(kSetUpOperation),
                                          "too many param messages in input, overflow, mappable param ",
                                          descriptor.mName, " ignored");
        return;
    }

    // Target by target, each target's points in order. Every place starts empty so that a
    // packet that cannot be made leaves no packet of an earlier block behind.
    Processor::ParameterPacket* reserved = block.mParamPackets + block.mParamPacketNumber;
    std::fill(reserved, reserved + places, Processor::ParameterPacket{-1, 0, 0.0f});
    for (std::size_t k = 0; k < pointCount; ++k)
    {
        const SMappablePoint& point = mMappablePoints[k];
        if (k > 0)
            CollectSlotTargets(*mapping, paramId, point.mValue, slot, false, k + 1 == pointCount ? noteMoved : nullptr);
        // The reservation was made for the first point's targets; never write beyond it.
        const std::size_t count = std::min(mMappedTargets.size(), targetCount);
        for (std::size_t j = 0; j < count; ++j)
        {
            Processor::ParameterPacket packet{-1, 0, 0.0f};
            uint32_t sentId = 0;
            float sentValue = 0.0f;
            const ParamDescriptor* known = j < mMappedTargetDescriptors.size() ? mMappedTargetDescriptors[j] : nullptr;
            if (!CreateTargetPacket(mMappedTargets[j], known, slot, point.mSampleOffset, slots, packet, sentId,
                                    sentValue))
                continue;
            reserved[k + j * pointCount] = packet;
            if (k + 1 == pointCount)
                if (float* cached = FindCachedValue(sentId))
                    *cached = sentValue;
        }
    }

    // Only the packets actually made are handed over, in their order.
    const auto end = std::remove_if(reserved, reserved + places,
                                    [](const Processor::ParameterPacket& packet) { return packet.mIndex == -1; });
    block.mParamPacketNumber += static_cast<uint32_t>(end - reserved);
}
} // namespace WrapperLib
