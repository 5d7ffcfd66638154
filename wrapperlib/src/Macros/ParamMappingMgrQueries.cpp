// The read side of the mapping manager: targets of mappables, the mappables of a target,
// display names along mapping chains, and whether a driver drives a macro.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingTarget.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "basictools/Log.h"

#include <iostream>

namespace WrapperLib
{
// Answers lookups in the mapping tables of the slots, in both directions: from a mappable to its
// nth target and from a target back to the records that drive it. The forward lookups meet in
// NthTarget, which finds the entry, locates the mapping and decodes the stored target; it refuses
// while mCurrentSlot is above 2, and on failure may leave kInvalidParamId in the output. Display
// names and macro numbers follow the forward direction through several mappings under a depth
// limit. A changed name travels the other way, from a target to the mappables linked to it.
bool ParamMappingMgr::NthTarget(uint32_t mappableId, uint32_t& outTargetId, uint32_t mappingNumber, bool skipMacros)
{
    if (mCurrentSlot > 2)
        return false;
    const MappableInfo* info = FindMappableEntry(mappableId, skipMacros);
    SMappingPosition position;
    if (info == nullptr || !LocateMapping(mappableId, *info, mappingNumber, position))
        return false;
    outTargetId = TargetAt(position);
    return outTargetId != kInvalidParamId;
}

bool ParamMappingMgr::GetNthMappedParamId(uint32_t mappableId, uint32_t& outTargetId, uint32_t mappingNumber)
{
    return NthTarget(mappableId, outTargetId, mappingNumber, false);
}

// Takes the first mapping and sets the skipMacros flag for the entry lookup, so its answer can
// differ from that of GetNthMappedParamId with number 0.
bool ParamMappingMgr::GetMappedParamId(uint32_t mappableId, uint32_t& outTargetId)
{
    return NthTarget(mappableId, outTargetId, 0, true);
}

// The name is looked up with slot 0, whatever the current slot is.
bool ParamMappingMgr::GetMappedParamIdByName(const std::string& mappableName, uint32_t& outTargetId,
                                             uint32_t mappingNumber)
{
    uint32_t mappable = 0;
    if (mCurrentSlot > 2 || !FindMappableByName(mappableName, 0, mappable))
        return false;
    return GetNthMappedParamId(mappable, outTargetId, mappingNumber);
}

// Finds one mapping of a mappable in the current slot's family lists. Those lists run in parallel,
// so the position found in the owner list selects the matching entry in the others.
bool ParamMappingMgr::GetMappingOfMappable(uint32_t mappableId, uint32_t mappingNumber, uint32_t& outMappingParamId,
                                           MappableAmount& record)
{
    if (mCurrentSlot > 2)
        return false;
    const MappableInfo* info = FindOwnSlotEntry(mappableId);
    if (info == nullptr || info->mNbMapping <= mappingNumber || info->mFamily == nullptr)
        return false;
    const auto family = mSlots[mCurrentSlot].mFamilyMappings.find(info->mFamily->mName);
    if (family == mSlots[mCurrentSlot].mFamilyMappings.end())
        return false;
    const FamilyMappings& lists = family->second;
    uint32_t seen = 0;
    // Starts at the list size, which stands for not found.
    size_t position = lists.mOwnerIds.size();
    // The counter moves only on entries of this mappable, because the owner test comes first. With
    // owners 7, 9, 7, mapping 1 of mappable 7 is at position 2.
    for (size_t i = 0; i < lists.mOwnerIds.size(); ++i)
        if (lists.mOwnerIds[i] == static_cast<int32_t>(mappableId) && seen++ == mappingNumber)
        {
            position = i;
            break;
        }
    if (position >= lists.mOwnerIds.size() || position >= lists.mMappingParamIds.size())
        return false;
    outMappingParamId = lists.mMappingParamIds[position];
    record.mMappableId = mappableId;
    // No amount at this position means a plain mapping, which is a success. The display ids and
    // the envelope in the record are left as the caller passed them.
    if (position >= lists.mAmountParamIds.size())
    {
        record.mAmountParamId = kNoMappingParam;
        return true;
    }
    const auto at = [position](const std::vector<uint32_t>& ids) {
        return position < ids.size() ? ids[position] : kNoMappingParam;
    };
    record.mBaseValueParamId = at(lists.mBaseValueParamIds);
    record.mTotalValueParamId = at(lists.mTotalValueParamIds);
    record.mMinValueParamId = at(lists.mMinValueParamIds);
    record.mMaxValueParamId = at(lists.mMaxValueParamIds);
    record.mAmountParamId = lists.mAmountParamIds[position];
    // An empty envelope list is valid and gives the default envelope. A list that has entries but
    // ends before this position makes the call fail, although the outputs have already been
    // written.
    if (lists.mEnvelopes.empty())
        record.mEnvelope = MappingEnvelope();
    else if (position < lists.mEnvelopes.size())
        record.mEnvelope = lists.mEnvelopes[position];
    else
        return false;
    return true;
}

// Searches all slots, not just the current one, and appends to list without clearing it, so a
// caller that reuses a vector must empty it first.
void ParamMappingMgr::GetAllMappablesAndAmountsForMapped(uint32_t mappedId, std::vector<MappableAmount>& list)
{
    for (uint32_t slot = 0; slot < mSlots.size(); ++slot)
        for (const auto& entry : mSlots[slot].mFamilyMappings)
        {
            const MappingFamily* family = nullptr;
            // The family supplies the destination slot needed to decode a stored target. Lists of
            // an unknown family can't be decoded and are skipped.
            for (const MappingFamily& candidate : mMappingFamilies)
                if (candidate.mName == entry.first)
                {
                    family = &candidate;
                    break;
                }
            if (family == nullptr)
            {
                CLog::Instance()->Log("parameters", CLog::kDebug, LOG_SOURCE, " [ ",
                                      "GetAllMappablesAndAmountsForMapped", " ] ", "Can't find mapping family ",
                                      entry.first);
                continue;
            }
            const FamilyMappings& lists = entry.second;
            for (size_t i = 0; i < lists.mMappingParamIds.size(); ++i)
            {
                const uint32_t target =
                    DecodeStoredTarget(StoredTargetOf(lists.mMappingParamIds[i]), family->mDestSlot, slot);
                if (target != mappedId)
                    continue;
                // A missing owner becomes -1, which turns into 0xFFFFFFFF as an unsigned id.
                const int32_t owner = i < lists.mOwnerIds.size() ? lists.mOwnerIds[i] : -1;
                // Slot mappings count only for the current part. The owner must be a mappable of
                // slot 0; a negative mMappedSlot means the slot the list belongs to. With -1 in
                // the lists of slot 2, the record is kept only while mCurrentPart is 2.
                if (family->mType == kMappingTypeSlot)
                {
                    const auto main = mSlots[0].mMappables.find(static_cast<uint32_t>(owner));
                    if (main == mSlots[0].mMappables.end())
                        continue;
                    const int32_t mapped = main->second.mMappedSlot < 0 ? static_cast<int32_t>(slot)
                                                                        : main->second.mMappedSlot;
                    if (mapped != static_cast<int32_t>(mCurrentPart))
                        continue;
                }
                const auto at = [i](const std::vector<uint32_t>& ids) { return i < ids.size() ? ids[i] : kNoMappingParam; };
                MappableAmount amount;
                amount.mMappableId = static_cast<uint32_t>(owner);
                amount.mBaseValueParamId = at(lists.mBaseValueParamIds);
                amount.mTotalValueParamId = at(lists.mTotalValueParamIds);
                amount.mMinValueParamId = at(lists.mMinValueParamIds);
                amount.mMaxValueParamId = at(lists.mMaxValueParamIds);
                amount.mAmountParamId = at(lists.mAmountParamIds);
                // Without an entry here the record keeps its default envelope.
                if (i < lists.mEnvelopes.size())
                    amount.mEnvelope = lists.mEnvelopes[i];
                list.push_back(amount);
            }
        }
}

// The chain appends to prefix and never clears it, so callers should pass it in empty.
void ParamMappingMgr::BuildMappedParamName(uint32_t paramId, std::string& name, std::string& prefix)
{
    BuildMappedParamNameChain(paramId, name, prefix, 0);
}

// Each level overwrites the name and adds to the prefix. The result is the name at the end of the
// chain, preceded by the prefixes in the order in which the chain was followed.
void ParamMappingMgr::BuildMappedParamNameChain(uint32_t paramId, std::string& name, std::string& prefix, int depth)
{
    if (depth >= kMaxMappingChain)
    {
        LogChainTooLong("BuildMappedParamName", paramId);
        name.clear();
        return;
    }
    const int32_t slot = static_cast<int32_t>(mCurrentSlot);
    // The starting name; an alias, a display rule or a macro name may replace it below.
    name = mParameterDescriptors.GetParamDisplayName(paramId);
    const ParamMappingInstrumentData* data = nullptr;
    if (mCurrentSlot < mSlots.size() && mSlots[mCurrentSlot].mInstrumentId >= 0 &&
        static_cast<uint32_t>(mSlots[mCurrentSlot].mInstrumentId) < kMappingInstrumentCount)
        data = &mInstrumentData[static_cast<uint32_t>(mSlots[mCurrentSlot].mInstrumentId)];
    if (data != nullptr)
    {
        // Compares the ids that names resolve to in the current slot, not the texts.
        const auto names = [this, slot, paramId](const std::string& text) {
            uint32_t id = 0;
            return FindSlotParam(slot, text, id) && id == paramId;
        };
        const DisplayRule* rule = nullptr;
        // The first rule that fits wins. One without a condition fits at once, so it must come
        // after the conditional rules for the same parameter, or they are never reached.
        for (const DisplayRule& candidate : data->mDisplayRules)
        {
            if (!names(candidate.mParam))
                continue;
            uint32_t condition = 0;
            if (candidate.mCondParam.empty() ||
                (FindSlotParam(slot, candidate.mCondParam, condition) && FindParam(condition) != nullptr &&
                 FindParam(condition)->HasItems() && SelectedIndex(condition) == candidate.mCondDiscreteValue))
            {
                rule = &candidate;
                break;
            }
        }
        const ParamNameAlias* alias = nullptr;
        for (const ParamNameAlias& candidate : data->mNameAliases)
            if (names(candidate.mName))
            {
                alias = &candidate;
                break;
            }
        uint32_t display = 0;
        // An alias goes before a rule. If its display parameter can't be found, the starting name
        // stays and the rule isn't tried.
        if (alias != nullptr)
        {
            if (FindSlotParam(slot, alias->mDisplayParamName, display))
                if (ParamInterface* parameter = FindParam(display))
                {
                    const void* bytes = nullptr;
                    uint64_t size = 0;
                    parameter->GetValue().GetDataPointer(bytes, size);
                    // Built from pointer and size, so the data needs no terminating zero.
                    name.assign(static_cast<const char*>(bytes), size);
                }
        }
        else if (rule != nullptr)
            name = rule->mDisplayName;
    }
    // A parameter that isn't mappable ends the chain under the name found so far.
    if (!mParameterDescriptors.GetDescriptorFromParamId(paramId).mMappable)
        return;
    const MappableInfo* own = FindOwnSlotEntry(paramId);
    if (own == nullptr)
        return;
    // A macro ends the chain too: with several targets there is no single one to be named after.
    // It takes its entry in the slot's macro names, or its descriptor's name if the result is
    // empty.
    if (own->mNbMapping >= 2)
    {
        if (mCurrentSlot < mSlots.size())
        {
            const SlotMappings& tables = mSlots[mCurrentSlot];
            for (size_t k = 0; k < tables.mMacroParamIds.size(); ++k)
                if (tables.mMacroParamIds[k] == paramId && k < tables.mMacroNames.size())
                    name = tables.mMacroNames[k];
        }
        if (name.empty())
            name = mParameterDescriptors.GetParamDisplayName(paramId);
        return;
    }
    uint32_t target = kInvalidParamId;
    if (!GetNthMappedParamId(paramId, target, 0))
    {
        // No target, no name. The prefix may already hold text, which is why GetMappedParamName
        // tests the name before joining the two.
        name.clear();
        return;
    }
    uint32_t targetSlot = 0;
    // The prefix depends on the slot of the target, and there are prefixes for slots 0 to 2 only.
    if (mParameterDescriptors.GetSlotIdFromParamId(target, targetSlot) && targetSlot < 3 && own->mFamily != nullptr)
        prefix += own->mFamily->mSlotPrefixes[targetSlot];
    BuildMappedParamNameChain(target, name, prefix, depth + 1);
}

std::string ParamMappingMgr::GetMappedParamName(uint32_t paramId, bool withPrefix)
{
    if (paramId == kInvalidParamId)
        return {};
    std::string name;
    std::string prefix;
    BuildMappedParamName(paramId, name, prefix);
    if (!withPrefix)
        return name;
    return name.empty() ? std::string() : prefix + name;
}

// Updates this parameter's name, then goes up to the mappables linked to it, whose names come from
// the end of their chain. Drivers with an amount are left out, since they only modulate the
// target.
void ParamMappingMgr::RefreshMappedParamName(uint32_t paramId)
{
    if (paramId == kInvalidParamId)
        return;
    if (ParamInterface* parameter = FindParam(paramId))
    {
        const std::string name = GetMappedParamName(paramId, true);
        // The name is set only when it differs, so an unchanged one causes no call.
        if (parameter->GetName() != name)
            parameter->SetName(name);
    }
    std::vector<MappableAmount> drivers;
    GetAllMappablesAndAmountsForMapped(paramId, drivers);
    for (const MappableAmount& driver : drivers)
        if (driver.mMappableId != kNoMappingParam && driver.mAmountParamId == kNoMappingParam &&
            driver.mMappableId != paramId)
            RefreshMappedParamName(driver.mMappableId);
}

bool ParamMappingMgr::GetMacroNumber(uint32_t paramId, uint32_t& outMacroNumber)
{
    return GetMacroNumberChain(paramId, outMacroNumber, 0);
}

// Returns the number of the first macro met along the chain, beginning with the parameter itself.
// On failure outMacroNumber is left unchanged.
bool ParamMappingMgr::GetMacroNumberChain(uint32_t paramId, uint32_t& outMacroNumber, int depth)
{
    if (depth >= kMaxMappingChain)
    {
        LogChainTooLong("GetMacroNumber", paramId);
        return false;
    }
    uint32_t slot = 0;
    // Looks in the parameter's own slot, which needn't be the current one and can change from step
    // to step.
    if (mParameterDescriptors.GetSlotIdFromParamId(paramId, slot) && slot < mSlots.size())
    {
        const std::vector<uint32_t>& macros = mSlots[slot].mMacroParamIds;
        for (size_t k = 0; k < macros.size(); ++k)
            if (macros[k] == paramId)
            {
                // Numbers start at 1: the first macro in the list gets 1, not 0.
                outMacroNumber = static_cast<uint32_t>(k + 1);
                return true;
            }
    }
    uint32_t target = kInvalidParamId;
    if (!GetMappedParamId(paramId, target))
        return false;
    return GetMacroNumberChain(target, outMacroNumber, depth + 1);
}

// Looks one mapping ahead and doesn't follow a chain: a control linked to a single mapping that
// leads to a macro gives false.
bool ParamMappingMgr::IsMappedToMacro(uint32_t paramId)
{
    if (FindOwnSlotEntry(paramId) == nullptr)
        return false;
    uint32_t target = kInvalidParamId;
    // A failed lookup hands out no target: not mapped to a macro.
    if (!NthTarget(paramId, target, 0, false) || target == kInvalidParamId)
        return false;
    return mParameterDescriptors.GetDescriptorFromParamId(target).mNbMapping > 1;
}

bool ParamMappingMgr::IsMappedToPlainParam(uint32_t paramId)
{
    if (FindOwnSlotEntry(paramId) == nullptr)
        return false;
    uint32_t target = kInvalidParamId;
    // The result can be ignored: on failure target is still, or has been set to, kInvalidParamId,
    // which the next test catches.
    NthTarget(paramId, target, 0, false);
    if (target == kInvalidParamId)
    {
        // Without a located mapping there is nothing to answer from.
        const MappableInfo* info = FindMappableEntry(paramId, false);
        SMappingPosition position;
        if (info == nullptr || mCurrentSlot > 2 || !LocateMapping(paramId, *info, 0, position))
            return false;
        // The mapping exists but stores no usable target. It counts as plain only while the
        // current part is 0.
        return mCurrentPart == 0;
    }
    return !mParameterDescriptors.GetDescriptorFromParamId(target).mMappable;
}

// Registers this manager once per parameter in the current slot; the set of ids prevents a second
// registration there.
void ParamMappingMgr::ListenToParam(uint32_t paramId)
{
    if (paramId == kInvalidParamId || mCurrentSlot >= mSlots.size())
        return;
    if (mSlots[mCurrentSlot].mListenedParamIds.count(paramId) != 0)
        return;
    // Throws std::out_of_range for an id that names no parameter.
    ParamInterface* parameter = mParamManager.GetParamInterface(paramId);
    // Recorded only after the lookup above has succeeded. If that throws, the id isn't marked as
    // listened to and a later call can try again.
    mSlots[mCurrentSlot].mListenedParamIds.insert(paramId);
    parameter->AddListener(this);
}

// Prints the parameter, its first target and, if that is mappable, the target's own target to
// standard output. It goes no further down the chain.
void ParamMappingMgr::DumpParamMapping(uint32_t paramId)
{
    const ParamDescriptor& descriptor = mParameterDescriptors.GetDescriptorFromParamId(paramId);
    std::cout << "ParamName: " << descriptor.mName << " mappable : " << (descriptor.mMappable ? 1 : 0) << std::endl;
    uint32_t target = kInvalidParamId;
    if (!GetMappedParamId(paramId, target) || target == kInvalidParamId)
        return;
    const ParamDescriptor& mapped = mParameterDescriptors.GetDescriptorFromParamId(target);
    std::cout << "Mapped: " << mapped.mName << std::endl;
    std::cout << "Mapped - NbMapping: " << mapped.mNbMapping << std::endl;
    std::cout << "Mapped - Mappable:" << (mapped.mMappable ? 1 : 0) << std::endl;
    if (!mapped.mMappable)
        return;
    uint32_t second = kInvalidParamId;
    if (GetMappedParamId(target, second) && second != kInvalidParamId)
        std::cout << "MappedMapped: " << mParameterDescriptors.GetDescriptorFromParamId(second).mName << std::endl;
    else
        std::cout << "MappedMapped: " << "NONE" << std::endl;
}

void ParamMappingMgr::LogParamNotFound(CLog& log, const std::string& name, int32_t slot)
{
    if (log.IsEnabled("parameters", CLog::kError))
        log.Log("parameters", CLog::kError, "ParamMappingMgr: Can't find parameter '", name, "' in slot ", slot);
}
} // namespace WrapperLib
