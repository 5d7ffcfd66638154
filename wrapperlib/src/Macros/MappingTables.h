#pragma once

// The per-slot tables of the mapping manager and the records its queries hand out.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace WrapperLib
{
struct MappingFamily;
class IMappableComponent;

constexpr uint32_t kNoMappingParam = 0xFFFFFFFFu;

// The envelope of one mapping: a steps parameter, then point count X and Y parameters.
struct MappingEnvelope
{
    int32_t mStepsParamId = -1;
    std::vector<uint32_t> mPointXParamIds;
    std::vector<uint32_t> mPointYParamIds;
    uint32_t mParamCount = 0;
    uint64_t mPointCount = 0;
};

// The parameters of one family in one slot; the lists run parallel to mMappingParamIds.
struct FamilyMappings
{
    std::vector<uint32_t> mMappingParamIds;
    std::vector<int32_t> mOwnerIds;
    std::vector<uint32_t> mAmountParamIds;
    std::vector<uint32_t> mBaseValueParamIds;
    std::vector<uint32_t> mTotalValueParamIds;
    std::vector<uint32_t> mMinValueParamIds;
    std::vector<uint32_t> mMaxValueParamIds;
    std::vector<MappingEnvelope> mEnvelopes;
    uint64_t mEnvelopePointCount = 0;
    std::set<std::string> mCustomTargetNames;
};

struct MappableInfo
{
    const MappingFamily* mFamily = nullptr; // owned by the manager's family list
    std::string mFullName;
    std::string mMappingParamName;
    uint64_t mNbMapping = 1;
    int32_t mMappedSlot = -1;
};

struct SlotMappings
{
    int32_t mSlotIndex = 0;
    int32_t mInstrumentId = 0;
    bool mSelectButtonHeld = false;
    std::map<std::string, FamilyMappings> mFamilyMappings;
    std::vector<uint32_t> mMacroParamIds;
    std::vector<uint32_t> mMacroNameParamIds;
    std::vector<std::string> mMacroNames;
    std::map<uint32_t, MappableInfo> mMappables;
    std::map<uint32_t, std::vector<IMappableComponent*>> mMappableComponents; // not owned
    std::set<uint32_t> mListenedParamIds;
};

// One mapping as its target sees it.
struct MappableAmount
{
    uint32_t mMappableId = kNoMappingParam;
    float mMappableValue = -1.0f;
    uint32_t mBaseValueParamId = kNoMappingParam;
    uint32_t mTotalValueParamId = kNoMappingParam;
    uint32_t mMinValueParamId = kNoMappingParam;
    uint32_t mMaxValueParamId = kNoMappingParam;
    uint32_t mAmountParamId = kNoMappingParam; // none: a direct link
    MappingEnvelope mEnvelope;
};

struct SlotMappingEntry
{
    int32_t mMappableId = -1;
    int32_t mTarget = -1;
    int32_t mSecondTarget = -1;
    int32_t mIndex = 0;
};
} // namespace WrapperLib
