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
#include <cmath>
#include <cstring>

namespace WrapperLib
{
namespace
{
bool IsMainHostParam(uint32_t id)
{
    return IsVstParamId(id) && GetParamIdSlot(id) == 0;
}
} // namespace

void ProcessDataManager::QueuePlayedEntry(SHostPlayedEntry& entry)
{
    // The table first: the entry takes its stamp there. A full ring drops it, the table keeps
    // it as its parameter's latest.
    const bool kept = mSlotQueues->mHostPlayedLatest.Write(entry);
    const bool queued = mSlotQueues->mHostPlayedValues.push(entry);
    if (!queued)
        mPlayedRingOverflow.store(true, std::memory_order_release);
    if (queued || kept)
        mOutputQueuedInBlock = true;
}

bool ProcessDataManager::HasRoomForPlayed() const
{
    return mPlayedMappables.size() + mPlayedBases.size() < kMaxPlayedValues;
}

void ProcessDataManager::KeepPlayedMappable(uint32_t id, float value, uint32_t sequence)
{
    auto kept = std::find_if(mPlayedMappables.begin(), mPlayedMappables.end(),
                             [id](const SPlayedValue& played) { return played.mParamId == id; });
    if (kept != mPlayedMappables.end())
        *kept = SPlayedValue{id, value, sequence};
    else if (HasRoomForPlayed())
        mPlayedMappables.push_back(SPlayedValue{id, value, sequence});
}

void ProcessDataManager::KeepPlayedBase(const SPlayedBase& base)
{
    const uint32_t id = base.mParamId;
    auto kept = std::find_if(mPlayedBases.begin(), mPlayedBases.end(),
                             [id](const SPlayedBase& played) { return played.mParamId == id; });
    if (kept != mPlayedBases.end())
        *kept = base;
    else if (HasRoomForPlayed())
        mPlayedBases.push_back(base);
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
    if ((mMovedMask & MovedBit(id)) != 0)
    {
        mMovedHostValues.erase(std::remove_if(mMovedHostValues.begin(), mMovedHostValues.end(),
                                              [id](const SMovedHostValue& moved) { return moved.mParamId == id; }),
                               mMovedHostValues.end());
        mMovedMask = 0;
        for (const SMovedHostValue& moved : mMovedHostValues)
            mMovedMask |= MovedBit(moved.mParamId);
    }
    if (mapping != nullptr)
    {
        // A target reads the mappables' values (for its base) and, being no mappable, writes
        // none: a refresh since the last road that may have written one still holds, for a
        // mappable as well (its own road refreshes again before it reads them). A parameter
        // outside the mappings reads none either: its refresh waits for the end of the walk,
        // once, instead of a pass over the mappables for each.
        uint32_t copied = kNoTargetPosition;
        const bool target = !descriptor.mMappable && MayBeAmountTarget(*mapping, id, copied);
        if ((descriptor.mMappable || target) && !mMappablesFresh)
            RefreshPlayedMappables(*mapping);
        else if (!mMappablesFresh)
            mRefreshPending = true;
        SPlayedBase base;
        // Only the macros this side expands; other mappables move their targets on the
        // message thread, as before.
        if (descriptor.mMappable && descriptor.mMapAssignable)
        {
            entry.mKind = SHostPlayedEntry::kPlayedMapped;
            entry.mSequence = ++mPlayedSequence;
            KeepPlayedMappable(id, entry.mValue, entry.mSequence);
            // Its kept value is not in the caches yet.
            mMappablesFresh = false;
        }
        else if (target && (copied != kNoTargetPosition
                                ? CopiedTargetBase(mAmountTargets[copied], entry.mValue, base) ||
                                      mapping->PlayedTargetBase(id, mAmountTargets[copied].mPosition, entry.mValue,
                                                                mParamValueCache, base)
                                : mapping->PlayedTargetBase(id, kNoTargetPosition, entry.mValue, mParamValueCache,
                                                            base)))
        {
            entry.mKind = SHostPlayedEntry::kPlayedMapped;
            entry.mHasBase = true;
            entry.mBase = base.mBase;
            entry.mSequence = ++mPlayedSequence;
            base.mParamId = id;
            base.mSequence = entry.mSequence;
            KeepPlayedBase(base);
        }
    }
    QueuePlayedEntry(entry);
}

namespace
{
// A non-finite value counts as the neutral one, as the mappings' own rule takes it.
float PlayedFiniteOr(float value, float neutral)
{
    return std::isfinite(value) ? value : neutral;
}

} // namespace

void ProcessDataManager::IndexAmountTargets()
{
    // Twice the targets or more, a power of two: probes stay short.
    uint32_t bits = 4;
    while ((std::size_t{1} << bits) < 2 * mAmountTargets.size())
        ++bits;
    const std::size_t size = std::size_t{1} << bits;
    if (size > mAmountIndex.capacity())
    {
        mAmountTargetsKnown = false;
        return;
    }
    mAmountIndex.assign(size, SAmountSlot{0, kNoTargetPosition});
    mAmountIndexShift = 32 - bits;
    const uint32_t mask = static_cast<uint32_t>(size - 1);
    for (std::size_t entry = 0; entry < mAmountTargets.size(); ++entry)
    {
        const uint32_t id = mAmountTargets[entry].mId;
        uint32_t slot = AmountIndexSlot(id, mAmountIndexShift);
        while (mAmountIndex[slot].mEntry != kNoTargetPosition)
            slot = (slot + 1) & mask;
        mAmountIndex[slot] = SAmountSlot{id, static_cast<uint32_t>(entry)};
    }
}

void ProcessDataManager::CopyAmountTargets(IProcessMapping& mapping, uint32_t publication)
{
    // The count is read first: a publication during the copy makes the next call copy again.
    mAmountTargetsKnown = mapping.CopyAmountTargets(mAmountTargets, mAmountRecords, mAmountGeneration);
    if (mAmountTargetsKnown)
        IndexAmountTargets();
    mAmountTargetsPublication = publication;
    mAmountTargetsCopied = true;
}

bool ProcessDataManager::CopiedTargetBase(const SAmountTarget& target, float played, SPlayedBase& kept)
{
    // As PlayedTargetBase sums them: the same contributions in the same order.
    const bool tables = !mParamValueCache[0][0].empty();
    float sum = 0.0f;
    const SAmountRecord* first = mAmountRecords.data() + target.mFirstRecord;
    for (const SAmountRecord* record = first; record != first + target.mRecordCount; ++record)
    {
        float value = record->mMappableValue;
        if (tables)
            if (const float* cached = FindCachedValue(record->mMappableId))
                value = *cached;
        uint32_t bits = 0;
        uint32_t madeWith = 0;
        std::memcpy(&bits, &value, sizeof bits);
        std::memcpy(&madeWith, &record->mMappableValue, sizeof madeWith);
        if (bits != madeWith)
            return false;
        sum += record->mContribution;
    }
    kept.mBase = PlayedFiniteOr(PlayedFiniteOr(played, 0.0f) - sum, 0.0f);
    kept.mGeneration = mAmountGeneration;
    kept.mBaseIndex = target.mBaseIndex;
    return true;
}

void ProcessDataManager::RefreshPlayedMappables(IProcessMapping& mapping)
{
    mRefreshPending = false;
    const uint32_t applied = mapping.WritePublishedMappableValues(mParamValueCache, 0);
    // Signed difference: the sequence may wrap. Cleared against this number before, the lists
    // hold only later entries.
    if (!mClearedOnce || applied != mClearedThrough)
    {
        const auto held = [applied](uint32_t sequence) { return static_cast<int32_t>(sequence - applied) <= 0; };
        mPlayedMappables.erase(std::remove_if(mPlayedMappables.begin(), mPlayedMappables.end(),
                                              [&held](const SPlayedValue& played) { return held(played.mSequence); }),
                               mPlayedMappables.end());
        mPlayedBases.erase(std::remove_if(mPlayedBases.begin(), mPlayedBases.end(),
                                          [&held](const SPlayedBase& played) { return held(played.mSequence); }),
                           mPlayedBases.end());
        mClearedThrough = applied;
        mClearedOnce = true;
    }
    for (const SPlayedValue& played : mPlayedMappables)
        if (float* cached = FindCachedValue(played.mParamId))
            *cached = played.mValue;
    mMappablesFresh = true;
}

void ProcessDataManager::NoteMovedHostValues(int32_t sampleOffset)
{
    for (const SMappedTarget& target : mMappedTargets)
    {
        const auto id = static_cast<uint32_t>(target.mParamId);
        if (!IsMainHostParam(id))
            continue;
        const auto kept = (mMovedMask & MovedBit(id)) == 0
                              ? mMovedHostValues.end()
                              : std::find_if(mMovedHostValues.begin(), mMovedHostValues.end(),
                                             [id](const SMovedHostValue& moved) { return moved.mParamId == id; });
        if (kept != mMovedHostValues.end())
            *kept = SMovedHostValue{id, sampleOffset, target.mValue};
        else if (mMovedHostValues.size() < mMovedHostValues.capacity())
        {
            mMovedHostValues.push_back(SMovedHostValue{id, sampleOffset, target.mValue});
            mMovedMask |= MovedBit(id);
        }
        SHostPlayedEntry entry;
        entry.mParamId = id;
        entry.mValue = target.mValue;
        entry.mKind = SHostPlayedEntry::kMoved;
        QueuePlayedEntry(entry);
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
    mMovedMask = 0;
}
} // namespace WrapperLib
