// Audio side: what a block does with the mappings of what the host played is the block's own,
// and the controller and the host hear it from here. A macro played in a block moves its
// targets in that block; they go to the host in the block's output changes and to the
// controller in the played ring, after the macro, so that the controller takes them as they
// are instead of moving them a second time. A target the host played is the total it wants:
// the base under its mappings follows from it, here and on the controller alike, and later
// macro moves start from it until the published tables hold it.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "enginelib/src/Params/ParamId.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <algorithm>

namespace WrapperLib
{
namespace
{
bool IsMainHostParam(uint32_t id)
{
    return IsVstParamId(id) && GetParamIdSlot(id) == 0;
}
} // namespace

void ProcessDataManager::KeepPlayedValue(uint32_t id, float value, uint32_t sequence, bool isBase)
{
    auto kept = std::find_if(mPlayedValues.begin(), mPlayedValues.end(), [id, isBase](const SPlayedValue& played) {
        return played.mParamId == id && played.mIsBase == isBase;
    });
    if (kept != mPlayedValues.end())
        *kept = SPlayedValue{id, value, sequence, isBase};
    else if (mPlayedValues.size() < mPlayedValues.capacity())
        mPlayedValues.push_back(SPlayedValue{id, value, sequence, isBase});
}

void ProcessDataManager::QueueHostPlayed(uint32_t id, const ParamDescriptor& descriptor, const SQueueLastPoint& last,
                                         IProcessMapping* mapping)
{
    if (!last.mOk)
        return;
    SHostPlayedEntry entry;
    entry.mParamId = id;
    entry.mValue = static_cast<float>(last.mValue);
    // Moved earlier in this block, then played: the host's own value stands, it needs no report.
    if (!mMovedHostValues.empty())
        mMovedHostValues.erase(std::remove_if(mMovedHostValues.begin(), mMovedHostValues.end(),
                                              [id](const SMovedHostValue& moved) { return moved.mParamId == id; }),
                               mMovedHostValues.end());
    if (mapping != nullptr)
    {
        // A target reads the mappables' values (for its base) and, being no mappable, writes
        // none: a refresh since the last road that may have written one still holds. A
        // parameter outside the mappings reads none either: its refresh waits for the end of
        // the walk, once, instead of a pass over the mappables for each.
        const bool target = !descriptor.mMappable && MayBeAmountTarget(*mapping, id);
        if (descriptor.mMappable || (target && !mMappablesFresh))
            RefreshPlayedMappables(*mapping);
        else if (!mMappablesFresh)
            mRefreshPending = true;
        float base = 0.0f;
        // Only the macros this side expands; other mappables move their targets on the
        // message thread, as before.
        if (descriptor.mMappable && descriptor.mMapAssignable)
        {
            entry.mKind = SHostPlayedEntry::kPlayedMapped;
            entry.mSequence = ++mPlayedSequence;
            KeepPlayedValue(id, entry.mValue, entry.mSequence, false);
        }
        else if (target && mapping->PlayedTargetBase(id, entry.mValue, mParamValueCache, base))
        {
            entry.mKind = SHostPlayedEntry::kPlayedMapped;
            entry.mHasBase = true;
            entry.mBase = base;
            entry.mSequence = ++mPlayedSequence;
            KeepPlayedValue(id, base, entry.mSequence, true);
        }
    }
    // A full ring drops the value: the host's next change of it brings it again.
    if (mSlotQueues->mHostPlayedValues.push(entry))
        mOutputQueuedInBlock = true;
}

bool ProcessDataManager::MayBeAmountTarget(IProcessMapping& mapping, uint32_t id)
{
    const uint32_t publication = mapping.PublicationCount();
    // Copied once per publication, known or not. The count is read first: a publication
    // during the copy makes the next call copy again.
    if (!mAmountTargetsCopied || publication != mAmountTargetsPublication)
    {
        mAmountTargetsKnown = mapping.CopyAmountTargets(mAmountTargets);
        mAmountTargetsPublication = publication;
        mAmountTargetsCopied = true;
    }
    return !mAmountTargetsKnown || std::binary_search(mAmountTargets.begin(), mAmountTargets.end(), id);
}

void ProcessDataManager::RefreshPlayedMappables(IProcessMapping& mapping)
{
    mRefreshPending = false;
    // Signed difference: the sequence may wrap.
    const uint32_t applied = mapping.AppliedPlayedSequence();
    mPlayedValues.erase(std::remove_if(mPlayedValues.begin(), mPlayedValues.end(),
                                       [applied](const SPlayedValue& played) {
                                           return static_cast<int32_t>(played.mSequence - applied) <= 0;
                                       }),
                        mPlayedValues.end());
    mapping.WritePublishedMappableValues(mParamValueCache, 0);
    for (const SPlayedValue& played : mPlayedValues)
        if (!played.mIsBase)
            if (float* cached = FindCachedValue(played.mParamId))
                *cached = played.mValue;
    mMappablesFresh = true;
}

void ProcessDataManager::ApplyPlayedBases(IProcessMapping& mapping)
{
    for (const SPlayedValue& played : mPlayedValues)
        if (played.mIsBase)
            mapping.OverrideBaseValue(played.mParamId, played.mValue, mBaseValues);
}

void ProcessDataManager::NoteMovedHostValues(int32_t sampleOffset)
{
    for (const SMappedTarget& target : mMappedTargets)
    {
        const auto id = static_cast<uint32_t>(target.mParamId);
        if (!IsMainHostParam(id))
            continue;
        auto kept = std::find_if(mMovedHostValues.begin(), mMovedHostValues.end(),
                                 [id](const SMovedHostValue& moved) { return moved.mParamId == id; });
        if (kept != mMovedHostValues.end())
            *kept = SMovedHostValue{id, sampleOffset, target.mValue};
        else if (mMovedHostValues.size() < mMovedHostValues.capacity())
            mMovedHostValues.push_back(SMovedHostValue{id, sampleOffset, target.mValue});
        SHostPlayedEntry entry;
        entry.mParamId = id;
        entry.mValue = target.mValue;
        entry.mKind = SHostPlayedEntry::kMoved;
        if (mSlotQueues->mHostPlayedValues.push(entry))
            mOutputQueuedInBlock = true;
    }
}

void ProcessDataManager::ReportMovedHostValues(Steinberg::Vst::ProcessData& data)
{
    if (mMovedHostValues.empty())
        return;
    if (Steinberg::Vst::IParameterChanges* out = data.outputParameterChanges)
        for (const SMovedHostValue& moved : mMovedHostValues)
        {
            Steinberg::int32 index = 0;
            Steinberg::Vst::ParamID id = moved.mParamId;
            Steinberg::Vst::IParamValueQueue* queue = out->addParameterData(id, index);
            Steinberg::int32 point = 0;
            if (queue != nullptr)
                queue->addPoint(moved.mSampleOffset, static_cast<double>(moved.mValue), point);
        }
    mMovedHostValues.clear();
}
} // namespace WrapperLib
