#pragma once

// What the processing path reads of the mappings: an immutable copy the message thread
// builds after each change and publishes whole, so that an audio block never sees a table
// half edited. Records point at envelopes kept in the copy instead of copying point lists.

#include "wrapperlib/src/Macros/MappingContribution.h"

#include <array>
#include <cstdint>
#include <vector>

namespace WrapperLib
{
// One mapping as its target sees it, with the values it had when the copy was made.
struct SProcessRecord
{
    uint32_t mMappableId = 0;
    float mMappableValue = 0.0f;
    float mAmount = 0.5f;
    bool mHasAmount = false;
    uint32_t mEnvelope = 0; // index in mEnvelopes
    // What the mapping adds at mMappableValue, so that a block whose value is still that one
    // reads it instead of running the envelope again.
    float mContribution = 0.0f;
};

struct SProcessTarget
{
    uint32_t mId = 0;
    // Where the target's base lives in the base copy (see MappingProcessSnapshot::mBases).
    uint32_t mBaseIndex = 0;
    bool mIsSwitch = false;
    bool mIsMappable = false;
    uint32_t mFirstRecord = 0;
    uint32_t mRecordCount = 0;
};

// A mappable and the decoded target of each of its mappings (kNoProcessTarget: none).
struct SProcessMappable
{
    uint32_t mId = 0;
    uint32_t mFirstTarget = 0;
    uint32_t mTargetCount = 0;
    // Its value when the copy was made.
    float mValue = 0.0f;
};

// Where a mappable's value lives in the audio side's caches of one slot: the host ([0]) or
// internal ([1]) table and the index in it, with its value when the copy was made.
struct SMappableCacheValue
{
    uint32_t mTable = 0;
    uint32_t mIndex = 0;
    float mValue = 0.0f;
};

constexpr uint32_t kNoProcessTarget = 0xFFFFFFFFu;

struct MappingProcessSnapshot
{
    uint32_t mGeneration = 0;
    std::vector<SProcessMappable> mMappables; // by increasing id
    // The same mappables by slot (0..2) as the caches place them, in the same order.
    std::array<std::vector<SMappableCacheValue>, 3> mSlotMappableValues;
    std::vector<uint32_t> mMappableTargets;
    std::vector<SProcessTarget> mTargets; // by increasing id
    std::vector<SProcessRecord> mRecords;
    std::vector<SEnvelopeValues> mEnvelopes;
    // The base values: first the manager's list in its order, then the current value of each
    // target that has no entry there yet (where a direct link's base lives during a block).
    std::vector<uint32_t> mBaseIds;
    std::vector<float> mBases;
    // The last played-target base the message thread had taken when this copy was made.
    uint32_t mAppliedPlayedSequence = 0;
    // "MapAssignModeOn" per family.
    std::array<bool, 3> mAssignMode{};
    // The parameters a host controller reaches in the parts, by the slot-0 parameter it moves.
    std::vector<std::pair<uint32_t, int32_t>> mLinks; // by increasing first id

    const SProcessMappable* FindMappable(uint32_t id) const;
    const SProcessTarget* FindTarget(uint32_t id) const;
};
} // namespace WrapperLib
