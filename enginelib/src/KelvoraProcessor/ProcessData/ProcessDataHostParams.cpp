// Audio side: the host's parameter automation of one block turned into processor parameter
// packets, with MIDI-learnt controllers, the note and sound pulses and linked parameters.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataHostPlayed.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPosition.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"
#include "enginelib/src/Params/MidiControllerSpace.h"

#include "basictools/Log.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <algorithm>

namespace WrapperLib
{
namespace
{
constexpr const char* kSetUpOperation = "SetUpKelvoraProcessData";
constexpr const char* kAddOperation = "AddParameterPacketOnAudioEngineQueue";
constexpr uint32_t kCcHelperCount = kMidiChannels * kControllersPerChannel;
// 64/127: a relative controller at rest.
constexpr float kRelativeCentre = 0.503937f;

} // namespace

// A host parameter that stands for a MIDI controller, and what MIDI learn assigned to it.
struct SCcRoute
{
    int32_t mControllerNumber = 0;
    int32_t mChannel = 0;
    SMidiLearnAssignment mAssignment;
};

namespace
{
// The value a controller point gives its assigned parameter; false when takeover holds it back.
// Out of line: the ordinary parameters' loop stays small.
[[gnu::noinline]] bool ConvertCcPoint(IProcessMidiLearn& learn, const SCcRoute& route, float cached, float value, float& out)
{
    const SMidiLearnAssignment& assignment = route.mAssignment;
    const float range = assignment.mHigh - assignment.mLow;
    float v = assignment.mLow + range * value;
    if (assignment.mTakeoverMode == 3)
        learn.ApplyTakeover(route.mControllerNumber, route.mChannel, 3, v, v);
    if (assignment.mRelative)
    {
        v = (value - kRelativeCentre) * range + cached;
        v = std::min(std::max(v, std::min(assignment.mLow, assignment.mHigh)),
                     std::max(assignment.mLow, assignment.mHigh));
    }
    else if (assignment.mTakeoverMode != 3)
    {
        float current = cached;
        if (!learn.ApplyTakeover(route.mControllerNumber, route.mChannel, assignment.mTakeoverMode, current, v))
            return false;
        v = current;
    }
    out = v;
    return true;
}
} // namespace

// The helpers of the ordinary road are inlined: a call each would cost as much as they do.
[[gnu::always_inline]] inline const ParamDescriptor& ProcessDataManager::RouteDescriptor(SBlockRoute& route,
                                                                                         uint32_t id)
{
    const uint32_t idSlot = GetParamIdSlot(id);
    if (IsVstParamId(id) && idSlot < kProcessDataSlotCount)
    {
        const uint32_t bit = 1u << idSlot;
        if ((route.mKnownDescriptors & bit) == 0)
        {
            route.mKnownDescriptors |= bit;
            if (!mController->GetHostDescriptors(idSlot, route.mDescriptors[idSlot], route.mDescriptorCounts[idSlot]))
                route.mDescriptors[idSlot] = nullptr;
        }
        const uint32_t index = GetParamIdIndex(id);
        if (route.mDescriptors[idSlot] != nullptr && index < route.mDescriptorCounts[idSlot])
            return route.mDescriptors[idSlot][index];
    }
    return mController->GetDescriptorFromParamId(id);
}

[[gnu::always_inline]] inline PlugInHandler* ProcessDataManager::RouteHandler(SBlockRoute& route, uint32_t id,
                                                                              IProcessorSlots& slots)
{
    // An id's slot follows from the id alone: asked of the controller once per slot and block.
    const uint32_t idSlot = GetParamIdSlot(id);
    if (idSlot >= kProcessDataSlotCount)
    {
        uint32_t paramSlot = 0;
        if (!mController->GetSlotIdFromParamId(id, paramSlot) || paramSlot >= route.mSlotCount)
            return nullptr;
        return slots.GetSlotHandler(paramSlot);
    }
    const uint32_t bit = 1u << idSlot;
    if ((route.mKnownHandlers & bit) == 0)
    {
        route.mKnownHandlers |= bit;
        uint32_t paramSlot = 0;
        route.mHandlers[idSlot] = mController->GetSlotIdFromParamId(id, paramSlot) && paramSlot < route.mSlotCount
                                      ? slots.GetSlotHandler(paramSlot)
                                      : nullptr;
    }
    return route.mHandlers[idSlot];
}

[[gnu::always_inline]] inline bool ProcessDataManager::ProcessOrdinaryQueue(
    Steinberg::Vst::IParamValueQueue& queue, uint32_t id, int32_t pointCount, const ParamDescriptor& descriptor,
    Processor::KelvoraProcessData& block, SBlockRoute& route, IProcessorSlots& slots, const SQueueLastPoint& last)
{
    // Unknown ids and mappings take the general road, as do parameters with followers.
    if (descriptor.mName.empty() || descriptor.mMappable)
        return false;
    if (descriptor.mTransmittedToProcessor)
    {
        // Only the slot running the parameter's processor sends it.
        if (route.mSlotProcessorId != descriptor.mProcessorId)
            return true;
        if (descriptor.mProcessorParamIndex == -1)
            return false;
    }
    else
    {
        if (route.mSlot != 0 && descriptor.mProcessorId == -1)
            return true;
        if (descriptor.mReversedLinkParamId != kInvalidParamId)
            return false;
    }
    if (route.mFollowLinks)
    {
        mLinkedParamIds.clear();
        mController->GetLinkedParamIds(id, mLinkedParamIds);
        if (!mLinkedParamIds.empty())
            return false;
    }
    if (!descriptor.mTransmittedToProcessor)
    {
        // What AddParameterPacket would do for it: its value is kept for the block.
        if (last.mRead && last.mOk)
        {
            if (float* cached = FindCachedValue(id))
                *cached = static_cast<float>(last.mValue);
            return true;
        }
        CacheQueueValues(queue, id, pointCount, last);
        return true;
    }
    // One point already read, room for its packet and values that pass as they are: the
    // common automation point, written here.
    if (pointCount == 1 && last.mRead && last.mOk && block.mParamPackets != nullptr &&
        block.mParamPacketNumber < kParamPacketCapacity)
    {
        const PlugInHandler* handler = RouteHandler(route, id, slots);
        if (handler == nullptr || !handler->PassesValuesAsTheyAre(descriptor))
            return false;
        const auto v = static_cast<float>(last.mValue);
        if (float* cached = FindCachedValue(id))
            *cached = v;
        block.mParamPackets[block.mParamPacketNumber++] =
            Processor::ParameterPacket{descriptor.mProcessorParamIndex, last.mOffset, v};
        return true;
    }
    return SendPlainQueue(queue, id, descriptor, pointCount, block, route, slots, last);
}

void ProcessDataManager::ProcessHostParameterChanges(Steinberg::Vst::ProcessData& data,
                                                     Processor::KelvoraProcessData& block, uint32_t slot,
                                                     IProcessorSlots& slots)
{
    // Descriptors come from the controller: nothing can be routed before SetUp.
    if (mController == nullptr)
        return;
    Steinberg::Vst::IParameterChanges& changes = *data.inputParameterChanges;
    // Most blocks change nothing: the routing set-up below is for blocks that do.
    const int32_t queueCount = changes.getParameterCount();
    if (queueCount <= 0)
        return;
    const uint32_t firstCcHelper = mController->GetFirstMIDICCHelperVstIndex(0);
    IProcessMapping* mapping = mController->GetProcessMapping();
    SBlockRoute route;
    route.mSlot = slot;
    // Followers are sent unless a mapping is being assigned; without any, none is asked for.
    route.mFollowLinks = (mapping == nullptr || !mapping->IsAnyAssignModeOn()) && mController->HasLinkedParams();
    route.mSlotProcessorId = slots.GetSlotProcessorId(slot);
    route.mSlotCount = slots.GetSlotCount();
    const bool helpersKnown = mSetUp.load() && firstCcHelper != 0xFFFFFFFFu;
    // What was written between blocks is not known here: the first played value refreshes.
    mMappablesFresh = false;

    // One walk over the host's queues: each is read once for both of its roads.
    for (int32_t index = 0; index < queueCount; ++index)
    {
        Steinberg::Vst::IParamValueQueue* queue = changes.getParameterData(index);
        if (queue == nullptr)
            continue;
        const int32_t pointCount = queue->getPointCount();
        if (pointCount <= 0)
            continue;
        const uint32_t id = queue->getParameterId();
        const bool helper = firstCcHelper != 0xFFFFFFFFu && id >= firstCcHelper && id - firstCcHelper < kCcHelperCount;
        const bool pulse = IsPulseId(id);
        // Slot 0 is set up first in every block that is played: what the host played is
        // published once. MIDI controller helpers take MIDI learn's road; pulses are triggers,
        // not values.
        SQueueLastPoint last;
        const bool played = slot == 0 && IsVstParamId(id) && !helper && !pulse;
        if (played)
            ReadHostPlayedPoint(*queue, pointCount, last);
        if (helper && helpersKnown)
        {
            FlushPendingRefresh(mapping);
            ProcessCcHelperQueue(data, *queue, id, pointCount, block, route, slots, firstCcHelper);
            mMappablesFresh = false;
            continue;
        }
        const ParamDescriptor& descriptor = RouteDescriptor(route, id);
        // Before the queue's own road: what its macro moves follows it to the controller.
        if (played)
            QueueHostPlayed(id, descriptor, last, mapping);
        // The ordinary road writes its own parameter's entry alone, which is no mappable's;
        // the general one may read or write any (followers, partners, mapped targets, a
        // takeover's comparison): a refresh left for later is made before it. A plain
        // parameter (no mappable, no inverse partner) on the general road still writes only
        // its own entry, and its followers', before which that road makes the refresh itself.
        if (pulse || !ProcessOrdinaryQueue(*queue, id, pointCount, descriptor, block, route, slots, last))
        {
            const bool plain = !pulse && !descriptor.mMappable && descriptor.mReversedLinkParamId == kInvalidParamId;
            if (!plain)
                FlushPendingRefresh(mapping);
            ProcessHostParamQueue(*queue, id, descriptor, pointCount, block, route, slots, last, nullptr);
            if (!plain || !mLinkedParamIds.empty())
                mMappablesFresh = false;
        }
    }
    FlushPendingRefresh(mapping);
    if (slot == 0)
        ReportMovedHostValues(data);
}

void ProcessDataManager::ProcessCcHelperQueue(Steinberg::Vst::ProcessData& data,
                                              Steinberg::Vst::IParamValueQueue& queue, uint32_t id,
                                              int32_t pointCount, Processor::KelvoraProcessData& block,
                                              SBlockRoute& route, IProcessorSlots& slots, uint32_t firstCcHelper)
{
    IProcessMidiLearn* learn = mController->GetProcessMidiLearn();
    if (learn == nullptr)
        return;
    SCcRoute ccRoute;
    const uint32_t d = id - firstCcHelper;
    ccRoute.mControllerNumber = static_cast<int32_t>(d % kControllersPerChannel);
    ccRoute.mChannel = static_cast<int32_t>(d / kControllersPerChannel);
    ccRoute.mAssignment = learn->GetAssignmentForCC(ccRoute.mControllerNumber, ccRoute.mChannel);
    if (ccRoute.mAssignment.mParamId == -1)
        return;
    // Offline rendering never waits for a control to pick the value up.
    if (data.processMode == Steinberg::Vst::kOffline &&
        (ccRoute.mAssignment.mTakeoverMode == 1 || ccRoute.mAssignment.mTakeoverMode == 2))
        ccRoute.mAssignment.mTakeoverMode = 0;
    const SCcHelperRoad road{learn, &ccRoute};
    const auto target = static_cast<uint32_t>(ccRoute.mAssignment.mParamId);
    ProcessHostParamQueue(queue, target, mController->GetDescriptorFromParamId(target), pointCount, block, route,
                          slots, SQueueLastPoint{}, &road);
}

// The last point may have been read for publishing already: not asked again.
inline bool ProcessDataManager::SQueueLastPoint::ReadPoint(Steinberg::Vst::IParamValueQueue& queue, int32_t point,
                                                           int32_t pointCount, int32_t& offset, double& value) const
{
    bool ok = false;
    if (mRead && point == pointCount - 1)
    {
        offset = mOffset;
        value = mValue;
        ok = mOk;
    }
    else
        ok = queue.getPoint(point, offset, value) == Steinberg::kResultOk;
    if (!ok)
        LogProcessDataError("process", kSetUpOperation, __LINE__, "error when reading event");
    return ok;
}

void ProcessDataManager::ProcessHostParamQueue(Steinberg::Vst::IParamValueQueue& queue, uint32_t effectiveId,
                                               const ParamDescriptor& descriptor, int32_t pointCount,
                                               Processor::KelvoraProcessData& block, SBlockRoute& route,
                                               IProcessorSlots& slots, const SQueueLastPoint& last,
                                               const SCcHelperRoad* cc)
{
    const bool isCc = cc != nullptr;
    const uint32_t slot = route.mSlot;
    const bool followLinks = route.mFollowLinks;
    if (descriptor.mName.empty())
    {
        LogProcessDataError("process", kSetUpOperation, __LINE__, "error paramid unknown");
        return;
    }
    if (descriptor.mTransmittedToProcessor)
    {
        // Only the slot running the parameter's processor sends it.
        if (route.mSlotProcessorId != descriptor.mProcessorId)
            return;
        if (descriptor.mProcessorParamIndex == -1)
        {
            LogProcessDataError("process", kSetUpOperation, __LINE__, "can't forward parameter ", descriptor.mName,
                                " as it was not connected to a processor param");
            return;
        }
    }
    else if (slot != 0 && descriptor.mProcessorId == -1)
        return;

    mMappablePoints.clear();
    mLinkedParamIds.clear();
    if (followLinks)
        mController->GetLinkedParamIds(effectiveId, mLinkedParamIds);
    // Followers may be mappables: a refresh the walk left for later comes before their writes.
    if (!mLinkedParamIds.empty())
        FlushPendingRefresh(mController->GetProcessMapping());
    const bool collect = descriptor.mMappable || !mLinkedParamIds.empty();
    const float* cachedEntry = isCc ? FindCachedValue(effectiveId) : nullptr;
    const bool isPulse = IsPulseId(effectiveId);
    // A parameter that stays away from the processor, maps nothing, has no inverse partner and
    // no follower only leaves its values for the block: what AddParameterPacket would do.
    if (!isCc && !isPulse && !descriptor.mTransmittedToProcessor && !descriptor.mMappable &&
        descriptor.mReversedLinkParamId == kInvalidParamId && mLinkedParamIds.empty())
    {
        CacheQueueValues(queue, effectiveId, pointCount, last);
        return;
    }

    if (!isCc && !isPulse && descriptor.mTransmittedToProcessor && !descriptor.mMappable && mLinkedParamIds.empty() &&
        SendPlainQueue(queue, effectiveId, descriptor, pointCount, block, route, slots, last))
        return;

    for (int32_t point = 0; point < pointCount; ++point)
    {
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
        if (!last.ReadPoint(queue, point, pointCount, offset, value))
            continue;
        float v = static_cast<float>(value);
        if (isCc)
        {
            // The cache is re-read: an earlier point of this queue has moved it.
            const float cached = cachedEntry != nullptr ? *cachedEntry : 0.0f;
            if (!ConvertCcPoint(*cc->mLearn, *cc->mRoute, cached, static_cast<float>(value), v))
                continue;
        }
        if (isPulse)
        {
            // A note or sound reset is a trigger: it always rises and falls within the point.
            if (collect && mMappablePoints.size() < mMappablePoints.capacity())
                mMappablePoints.push_back(SMappablePoint{1.0f, offset});
            AddParameterPacket(block, slots, effectiveId, &descriptor, offset, false, 1.0f);
            v = 0.0f;
        }
        // Beyond the reserved points the block's packets have overflowed anyway (logged
        // there); growing the list would allocate on the audio thread.
        if (collect && mMappablePoints.size() < mMappablePoints.capacity())
            mMappablePoints.push_back(SMappablePoint{v, offset});
        AddParameterPacket(block, slots, effectiveId, &descriptor, offset, false, v);
    }

    // Linked parameters reach the processor one block later.
    if (followLinks)
        for (const int32_t linked : mLinkedParamIds)
            for (const SMappablePoint& point : mMappablePoints)
                AddParameterPacketOnAudioEngineQueue(block, slots, static_cast<uint32_t>(linked),
                                                     point.mSampleOffset, true, point.mValue);
    if (descriptor.mMappable && (descriptor.mMapAssignable || isCc) && !mMappablePoints.empty())
        ExpandMappedParam(block, slot, slots, effectiveId, descriptor);
}

bool ProcessDataManager::SendPlainQueue(Steinberg::Vst::IParamValueQueue& queue, uint32_t paramId,
                                        const ParamDescriptor& descriptor, int32_t pointCount,
                                        Processor::KelvoraProcessData& block, SBlockRoute& route,
                                        IProcessorSlots& slots, const SQueueLastPoint& last)
{
    // The handler and its scaling do not change between the points of one queue: asked once.
    // Anything out of the ordinary (no handler, item scaling, a refusal) takes the road that
    // logs it, point by point.
    if (block.mParamPackets == nullptr)
        return false;
    const PlugInHandler* handler = RouteHandler(route, paramId, slots);
    if (handler == nullptr || !handler->PassesValuesAsTheyAre(descriptor))
        return false;
    float* cached = FindCachedValue(paramId);
    for (int32_t point = 0; point < pointCount; ++point)
    {
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
        if (!last.ReadPoint(queue, point, pointCount, offset, value))
            continue;
        const float v = static_cast<float>(value);
        if (block.mParamPacketNumber >= kParamPacketCapacity)
        {
            // The overflow's log line, as for any other packet.
            AddParameterPacket(block, slots, paramId, &descriptor, offset, false, v);
            continue;
        }
        if (cached != nullptr)
            *cached = v;
        block.mParamPackets[block.mParamPacketNumber++] =
            Processor::ParameterPacket{descriptor.mProcessorParamIndex, offset, v};
    }
    return true;
}

void ProcessDataManager::CacheQueueValues(Steinberg::Vst::IParamValueQueue& queue, uint32_t paramId,
                                          int32_t pointCount, const SQueueLastPoint& last)
{
    float* cached = FindCachedValue(paramId);
    // Each point overwrites the one before: only the last one's value stays.
    if (last.mRead && last.mOk)
    {
        if (cached != nullptr)
            *cached = static_cast<float>(last.mValue);
        return;
    }
    for (int32_t point = 0; point < pointCount; ++point)
    {
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
        if (!last.ReadPoint(queue, point, pointCount, offset, value))
            continue;
        if (cached != nullptr)
            *cached = static_cast<float>(value);
    }
}

void ProcessDataManager::AddParameterPacketOnAudioEngineQueue(Processor::KelvoraProcessData& block,
                                                              IProcessorSlots& slots, uint32_t paramId,
                                                              int32_t sampleOffset, bool deferred, float value)
{
    AddParameterPacket(block, slots, paramId, nullptr, sampleOffset, deferred, value);
}

void ProcessDataManager::AddParameterPacket(Processor::KelvoraProcessData& block, IProcessorSlots& slots,
                                            uint32_t paramId, const ParamDescriptor* known, int32_t sampleOffset,
                                            bool deferred, float value)
{
    if (mController == nullptr)
        return;
    // One hop to the inverse partner at most: two partners that both stay away from the
    // processor would otherwise send this thread round in circles.
    for (int hop = 0; hop < 2; ++hop)
    {
        if (float* cached = FindCachedValue(paramId))
            *cached = value;
        // The caller's descriptor is the first parameter's: not looked up twice.
        const ParamDescriptor& descriptor =
            hop == 0 && known != nullptr ? *known : mController->GetDescriptorFromParamId(paramId);
        if (descriptor.mMappable && descriptor.mNbMapping == 1)
        {
            IProcessMapping* mapping = mController->GetProcessMapping();
            uint32_t counterpart = 0;
            if (mapping != nullptr && mapping->GetNthMappedParamId(paramId, counterpart, 0))
                if (float* cached = FindCachedValue(counterpart))
                    *cached = value;
        }

        if (!descriptor.mTransmittedToProcessor)
        {
            if (descriptor.mReversedLinkParamId == kInvalidParamId || hop != 0)
                return;
            paramId = descriptor.mReversedLinkParamId;
            value = 1.0f - value;
            continue;
        }

        if (block.mParamPacketNumber >= kParamPacketCapacity)
        {
            LogProcessDataError("process", kAddOperation, __LINE__, "too many param messages in input, overflow, param ",
                                descriptor.mName, " ignored");
            return;
        }
        uint32_t paramSlot = 0;
        PlugInHandler* handler = nullptr;
        Processor::ParameterPacket packet{-1, 0, 0.0f};
        if (mController->GetSlotIdFromParamId(paramId, paramSlot))
            handler = GetHandler(paramSlot, slots);
        if (handler == nullptr || !handler->CreateParameterPacket(descriptor, packet, value))
        {
            LogProcessDataError("parameters", kAddOperation, __LINE__, "Failed to CreateParameterPacket for param : ",
                                descriptor.mName);
            return;
        }
        packet.mIndex = descriptor.mProcessorParamIndex;
        packet.mSampleOffset = sampleOffset;
        if (deferred)
        {
            // A full ring drops the value: the next change of the parameter sends it again.
            if (paramSlot < kProcessDataSlotCount)
                mSlotQueues->mDelayedParamQueue[paramSlot].push(packet);
        }
        else if (block.mParamPackets != nullptr)
            block.mParamPackets[block.mParamPacketNumber++] = packet;
        return;
    }
}
} // namespace WrapperLib
