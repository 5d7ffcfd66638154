// Building a slot's family mappings from its descriptors, writing a mapping's target, the
// page of a family in use and the evaluation of a destination's conditions.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingNames.h"
#include "wrapperlib/src/Macros/MappingTarget.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
// The number after a base of the given length (0 without digits).
int64_t NumberAfter(const std::string& name, size_t baseLength)
{
    // The clamp matters because substr throws when the start lies past the end of the string; a
    // name shorter than the base yields no digits and so 0.
    const std::string digits = name.substr(std::min(baseLength, name.size()));
    int64_t number = 0;
    for (const char c : digits)
    {
        // The size test runs before the multiplication, so the result stays near ten billion at
        // most and cannot overflow 64 bits. Parsing also ends at the first non-digit: "12b3" gives
        // 12.
        if (c < '0' || c > '9' || number > 1000000000)
            break;
        number = number * 10 + (c - '0');
    }
    return number;
}
} // namespace

// A mappable names only its first mapping parameter and a count, so ownership of the later ones is
// worked out from the number in the name. With base "Map", first parameter "Map5" and mNbMapping
// 4, "Map7" has offset 2 and is owned, while "Map9" has offset 4 and is not. InitializeSlot stores
// the result beside each mapping parameter.
uint32_t ParamMappingMgr::FindMappingOwner(uint32_t slot, const ParamDescriptor& descriptor) const
{
    const std::string base = MappingBaseName(descriptor.mName);
    // The tables of all slots are searched, because it is the effective slot of an entry that
    // counts, not the table holding it.
    for (const SlotMappings& tables : mSlots)
        for (const auto& entry : tables.mMappables)
        {
            const MappableInfo& info = entry.second;
            if (EffectiveSlot(info) != slot)
                continue;
            if (info.mMappingParamName == descriptor.mName)
                return entry.first;
            // A mappable with a single mapping can match by its exact name only.
            if (info.mNbMapping < 2 || MappingBaseName(info.mMappingParamName) != base)
                continue;
            const int64_t offset = NumberAfter(descriptor.mName, base.size()) -
                                   NumberAfter(info.mMappingParamName, base.size());
            if (offset >= 0 && static_cast<uint64_t>(offset) < info.mNbMapping)
                return entry.first;
        }
    return kNoMappingParam;
}

// Relies on envelope parameters arriving in a fixed order: the steps parameter, then all X values,
// then all Y values. With 3 points an envelope takes 7 parameters: the first is the steps, 2 to 4
// are X, 5 to 7 are Y, and the eighth opens the next envelope.
void ParamMappingMgr::PlaceEnvelopeParam(FamilyMappings& family, uint32_t paramId)
{
    if (family.mEnvelopes.empty())
    {
        // The point count is the item count of the family's first envelope parameter and is reused
        // for the family's later envelopes. If that parameter is not found the count is 0, and an
        // envelope is then full after one parameter.
        ParamInterface* parameter = FindParam(paramId);
        const int32_t items = parameter != nullptr ? parameter->GetItemCount() : 0;
        family.mEnvelopePointCount = items > 0 ? static_cast<uint64_t>(items) : 0;
    }
    if (family.mEnvelopes.empty() || family.mEnvelopes.back().mParamCount == 2 * family.mEnvelopes.back().mPointCount + 1)
    {
        MappingEnvelope envelope;
        envelope.mPointCount = family.mEnvelopePointCount;
        family.mEnvelopes.push_back(envelope);
    }
    MappingEnvelope& envelope = family.mEnvelopes.back();
    ++envelope.mParamCount;
    if (envelope.mStepsParamId == -1)
        envelope.mStepsParamId = static_cast<int32_t>(paramId);
    else if (envelope.mPointXParamIds.size() < envelope.mPointCount)
        envelope.mPointXParamIds.push_back(paramId);
    else if (envelope.mPointYParamIds.size() < envelope.mPointCount)
        envelope.mPointYParamIds.push_back(paramId);
}

// Slot 0 has to be initialised before the parts, since a part copies lists from it. The result is
// false for a slot above 2 or when rebuilding the macro lists fails; in the latter case the family
// mappings are still built.
bool ParamMappingMgr::InitializeSlot(uint32_t slot, int32_t instrumentId)
{
    SnapshotScope snapshot(*this);
    if (slot > 2)
        return false;
    mCurrentSlot = slot;
    SlotMappings& tables = mSlots[slot];
    tables.mFamilyMappings.clear();
    const int32_t instrument = slot == 0 && instrumentId == 0 ? static_cast<int32_t>(JuceKelvoraLib::kThisInstrumentId)
                                                              : instrumentId;
    // An empty part ends here with its family mappings cleared and id 0, but it has already become
    // the current slot.
    if (instrument == 0)
    {
        tables.mInstrumentId = 0;
        return true;
    }
    bool result = true;
    if (slot != 0)
    {
        // This has to precede the loop below, where FindMappingOwner and FindMappableByName search
        // the mappables. For slot 0 the loop works with the mappables already in the tables.
        result = RebuildMacroLists(slot);
        BuildMappables(slot);
    }

    // Parameters are visited in index order, and that order fixes their position in each list;
    // entries at the same position belong together.
    const uint32_t count = mParameterDescriptors.GetInternalParamCount(slot);
    for (uint32_t index = 0; index < count; ++index)
    {
        const uint32_t id = BuildParamId(slot, index, false);
        const ParamDescriptor& descriptor = mParameterDescriptors.GetDescriptorFromParamId(id);
        if (descriptor.mIsMappingParam)
        {
            FamilyMappings& family = tables.mFamilyMappings[MappingBaseName(descriptor.mName)];
            // The two lists grow in step, so an owner is pushed even when none was found.
            family.mMappingParamIds.push_back(id);
            family.mOwnerIds.push_back(static_cast<int32_t>(FindMappingOwner(slot, descriptor)));
            continue;
        }
        const bool amount = descriptor.mIsMappingAmountParam;
        const bool envelope = descriptor.mIsMappingAmountEnvParam;
        const bool base = descriptor.mIsMappingBaseValueParam;
        const bool total = descriptor.mIsMappingTotalValueParam;
        const bool minimum = descriptor.mIsMappingMinValueParam;
        const bool maximum = descriptor.mIsMappingMaxValueParam;
        uint32_t mappable = 0;
        if (!(amount || envelope || base || total || minimum || maximum) ||
            !FindMappableByName(descriptor.mMappableParamName, static_cast<int32_t>(slot), mappable))
            continue;
        // The name search covers all slots' tables, so the id it finds may be missing from this
        // slot's own table; such a parameter is skipped.
        const auto entry = tables.mMappables.find(mappable);
        if (entry == tables.mMappables.end() || entry->second.mFamily == nullptr)
            continue;
        FamilyMappings& family = tables.mFamilyMappings[entry->second.mFamily->mName];
        // The first matching flag decides: a descriptor marked as both amount and base value lands
        // in the amount list only.
        if (amount)
            family.mAmountParamIds.push_back(id);
        else if (envelope)
            PlaceEnvelopeParam(family, id);
        else if (base)
            family.mBaseValueParamIds.push_back(id);
        else if (total)
            family.mTotalValueParamIds.push_back(id);
        else if (minimum)
            family.mMinValueParamIds.push_back(id);
        else
            family.mMaxValueParamIds.push_back(id);
    }

    if (slot != 0)
    {
        // A part shares the hardware mapping ranges of the main slot.
        const FamilyMappings& main = mSlots[0].mFamilyMappings["__HW_Mapped__"];
        // These are copies that replace whatever the loop collected here, so a later change to the
        // lists of slot 0 reaches a part only when the part is initialised again.
        FamilyMappings& part = tables.mFamilyMappings["__HW_Mapped__"];
        part.mTotalValueParamIds = main.mTotalValueParamIds;
        part.mMinValueParamIds = main.mMinValueParamIds;
        part.mMaxValueParamIds = main.mMaxValueParamIds;
    }

    for (auto& entry : tables.mFamilyMappings)
    {
        FamilyMappings& family = entry.second;
        // Amounts and envelopes are paired by position. The check must come before the resizing,
        // which would give both lists the same length and hide a mismatch.
        if (family.mAmountParamIds.size() != family.mEnvelopes.size())
            THROW_EXCEPTION("Inconsistency between macro amount and envelopes size");
        const size_t size = family.mMappingParamIds.size();
        // Pads the lists so that a mapping's position is valid in each of them. With 8 mapping
        // parameters and 4 amounts, the last 4 amounts become kNoMappingParam.
        family.mAmountParamIds.resize(size, kNoMappingParam);
        family.mBaseValueParamIds.resize(size, kNoMappingParam);
        family.mTotalValueParamIds.resize(size, kNoMappingParam);
        family.mEnvelopes.resize(size);
    }
    tables.mInstrumentId = instrument;
    return result;
}

// Matches on the effective slot and full name; outId is left untouched when nothing matches.
bool ParamMappingMgr::FindMappableByName(const std::string& name, int32_t slot, uint32_t& outId) const
{
    for (const SlotMappings& tables : mSlots)
        for (const auto& entry : tables.mMappables)
            if (static_cast<int32_t>(EffectiveSlot(entry.second)) == slot && entry.second.mFullName == name)
            {
                outId = entry.first;
                return true;
            }
    return false;
}

// For a destination that is a part, the target is stored relative to its slot: parameter 25 of
// slot 2, whose id is 2 * kParamIdsPerSlot + 25, is stored as 25. For kDestSlotAny, slot 0 or
// kInvalidParamId the id is stored as it is.
void ParamMappingMgr::SetMappingTarget(uint32_t mappingParamId, int32_t destSlot, uint32_t targetId)
{
    SnapshotScope snapshot(*this);
    int32_t stored = static_cast<int32_t>(targetId);
    if (targetId != kInvalidParamId && destSlot != kDestSlotAny && destSlot != 0)
    {
        uint32_t slot = 0;
        const bool known = mParameterDescriptors.GetSlotIdFromParamId(targetId, slot);
        const bool mainSlot = (targetId & kParamIdValueMask) < kParamIdsPerSlot;
        if (known && (mainSlot || static_cast<int32_t>(slot) == destSlot))
            stored = static_cast<int32_t>(targetId - slot * kParamIdsPerSlot);
        else
        {
            CLog::Instance()->Log("parameters", CLog::kError, "Can't set mapping: paramid ", targetId,
                                  " doesn't belong to slot ", destSlot);
            // Nothing is written on refusal, so the mapping keeps its previous target;
            // SetMappedParameterModel detects this by reading the target back.
            return;
        }
    }
    mParamManager.SetParamValue(kSourceProgrammatic, mappingParamId, StoredTargetValue(stored));
}

uint32_t ParamMappingMgr::GetCurrentMappingPage(int32_t type) const
{
    switch (type)
    {
    case kMappingTypeDestinations:
        return 0;
    case kMappingTypeInstrument:
        // An emptied slot also gives page 0, as its instrument id is 0.
        return mCurrentSlot < mSlots.size() ? static_cast<uint32_t>(mSlots[mCurrentSlot].mInstrumentId) : 0;
    case kMappingTypeSlot:
        return mCurrentSlot;
    default:
        CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, " [ ", "GetCurrentMappingPage", " ] ",
                              "unknown param mapping type", type);
        throw std::out_of_range("unknown param mapping type" + std::to_string(type));
    }
}

// Evaluates a first test and up to two further ones joined by "and". A comparison field of -1
// means unset, and in each test only the first field that is set counts. A test with no field set
// passes.
bool ParamMappingMgr::ConditionHolds(const MappingCondition& condition, int32_t slot, bool& found)
{
    found = true;
    // The literal "1" holds unconditionally; the further tests are not looked at.
    if (condition.mIf == "1")
        return true;
    CLog& log = *CLog::Instance();
    uint32_t tested = 0;
    if (!FindSlotParam(slot, condition.mIf, tested))
    {
        LogParamNotFound(log, condition.mIf, slot);
        found = false;
        return false;
    }
    const auto index = [this](uint32_t id) { return static_cast<float>(SelectedIndex(id)); };
    bool holds = true;
    if (condition.mSampleActive)
    {
        const bool sample = (mParameterDescriptors.GetDescriptorFromParamId(tested).mFlags & kIsAudioSampleObject) != 0;
        ParamInterface* parameter = FindParam(tested);
        // Without a sample name reader, or with an empty sample name, the condition fails.
        holds = sample && parameter != nullptr && mSampleNameReader &&
                !mSampleNameReader(slot, parameter->GetValue()).empty();
    }
    else
    {
        const float v = ParamFloat(tested);
        // Discrete fields compare the selected index, the others the parameter's float value. Both
        // bounds are inclusive: a value of 0.5 passes mGreaterThan 0.5 as well as mLessThan 0.5.
        if (condition.mDiscreteValue != -1.0f)
            holds = index(tested) == condition.mDiscreteValue;
        else if (condition.mNotDiscreteValue != -1.0f)
            holds = index(tested) != condition.mNotDiscreteValue;
        else if (condition.mValue != -1.0f)
            holds = v == condition.mValue;
        else if (condition.mGreaterThan != -1.0f)
            holds = v >= condition.mGreaterThan;
        else if (condition.mLessThan != -1.0f)
            holds = v <= condition.mLessThan;
    }
    // The third test is reached only through the second: without mAndIf, mAnd2If is ignored.
    if (condition.mAndIf.empty())
        return holds;
    uint32_t second = 0;
    if (!FindSlotParam(slot, condition.mAndIf, second))
    {
        LogParamNotFound(log, condition.mAndIf, slot);
        // Unlike a missing first parameter, a missing second one leaves found true: the first
        // result stands and the third test is skipped.
        return holds;
    }
    const float y = ParamFloat(second);
    if (condition.mAndGreaterThan != -1.0f)
        holds = holds && y >= condition.mAndGreaterThan;
    else if (condition.mAndLessThan != -1.0f)
        holds = holds && y <= condition.mAndLessThan;
    else if (condition.mAndDiscreteValue != -1.0f)
        holds = holds && index(second) == condition.mAndDiscreteValue;
    else if (condition.mAndNotDiscreteValue != -1.0f)
        holds = holds && index(second) != condition.mAndNotDiscreteValue;
    else if (condition.mAndValue != -1.0f)
        holds = holds && y == condition.mAndValue;
    else if (condition.mAndNotValue != -1.0f)
        holds = holds && y != condition.mAndNotValue;
    if (condition.mAnd2If.empty())
        return holds;
    uint32_t third = 0;
    if (!FindSlotParam(slot, condition.mAnd2If, third))
    {
        LogParamNotFound(log, condition.mAnd2If, slot);
        return holds;
    }
    const float z = ParamFloat(third);
    if (condition.mAnd2DiscreteValue != -1.0f)
        holds = holds && index(third) == condition.mAnd2DiscreteValue;
    else if (condition.mAnd2NotDiscreteValue != -1.0f)
        holds = holds && index(third) != condition.mAnd2NotDiscreteValue;
    else if (condition.mAnd2Value != -1.0f)
        holds = holds && z == condition.mAnd2Value;
    else if (condition.mAnd2NotValue != -1.0f)
        holds = holds && z != condition.mAnd2NotValue;
    return holds;
}

// Conditions are tried in order and the first to decide wins. If A fails without an else parameter
// and B fails with one, B's else parameter is returned with B's range, even if a later C would
// hold.
ResolvedMapping ParamMappingMgr::ResolveMapping(const Mapping& mapping, int32_t slot)
{
    for (const MappingCondition& condition : mapping.mConditions)
    {
        bool found = true;
        const bool holds = ConditionHolds(condition, slot, found);
        // A condition whose first parameter is missing ends the search, so later conditions are
        // not tried and the mapping's own name and range apply.
        if (!found)
            break;
        if (holds)
            return {condition.mParam, condition.mRange};
        if (!condition.mElseParam.empty())
            return {condition.mElseParam, condition.mRange};
    }
    return {mapping.mName, mapping.mRange};
}
} // namespace WrapperLib
