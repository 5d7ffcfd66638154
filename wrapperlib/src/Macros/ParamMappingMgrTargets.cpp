// Changing which parameter a mapping drives: the undo step, the old target given back its
// own value, one macro per target, a new macro target's start values, no cycles.

#include "wrapperlib/src/Macros/MappingNames.h"
#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Macros/MappingTarget.h"
#include "wrapperlib/src/Macros/MappingViews.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Log.h"

namespace WrapperLib
{
const MappingFamily* ParamMappingMgr::FindFamilyByName(const std::string& name) const
{
    for (const MappingFamily& family : mMappingFamilies)
        if (family.mName == name)
            return &family;
    return nullptr;
}

bool ParamMappingMgr::ReachesMappable(uint32_t from, uint32_t mappableId, int depth)
{
    if (from == mappableId)
        return true;
    if (depth >= kMaxMappingChain)
        return true; // a chain this long is refused like a cycle
    const MappableInfo* info = FindMappableEntry(from, false);
    if (info == nullptr)
        return false;
    for (uint32_t j = 0; j < info->mNbMapping; ++j)
    {
        uint32_t target = kNoMappingParam;
        if (GetNthMappedParamId(from, target, j) && ReachesMappable(target, mappableId, depth + 1))
            return true;
    }
    return false;
}

std::string ParamMappingMgr::ReleaseTargetFromOtherMacros(uint32_t targetId, uint32_t mappableId,
                                                          uint32_t mappingIndex)
{
    std::string takenFrom;
    ParamInterface* edited = ReservedParam(MappingOptionalParam::kMacroEdited);
    const int32_t macros = edited != nullptr ? edited->GetItemCount() : 0;
    for (uint32_t slot = 0; slot < mSlots.size(); ++slot)
        for (int32_t i = 1; i <= macros; ++i)
        {
            const std::string name = MacroFamilyName(static_cast<uint64_t>(i));
            const auto lists = mSlots[slot].mFamilyMappings.find(name);
            const MappingFamily* family = FindFamilyByName(name);
            if (lists == mSlots[slot].mFamilyMappings.end() || family == nullptr)
                continue;
            // Copied: clearing a mapping below writes the parameters, never these lists, but
            // the loop must not depend on that.
            const FamilyMappings mappings = lists->second;
            std::map<int32_t, uint32_t> occurrences;
            for (size_t j = 0; j < mappings.mMappingParamIds.size(); ++j)
            {
                const int32_t owner = j < mappings.mOwnerIds.size() ? mappings.mOwnerIds[j] : -1;
                const uint32_t number = occurrences[owner]++;
                if (owner == -1 || (static_cast<uint32_t>(owner) == mappableId && number == mappingIndex))
                    continue;
                // Stored indexes are decoded with the family's destination: a part's index 25
                // is not slot 0's parameter 25.
                const int32_t stored = StoredTargetOf(mappings.mMappingParamIds[j]);
                if (stored != -1 && DecodeStoredTarget(stored, family->mDestSlot, slot) == targetId)
                {
                    SetMappedParameterModel(static_cast<uint32_t>(owner), kNoMappingParam, number);
                    if (takenFrom.empty())
                        takenFrom = MacroDisplayName(static_cast<uint32_t>(owner));
                }
            }
        }
    return takenFrom;
}

void ParamMappingMgr::SetMappedParameterModel(uint32_t mappableId, uint32_t targetId, uint32_t mappingIndex)
{
    SnapshotScope snapshot(*this);
    uint32_t slot = 0;
    if (!mParameterDescriptors.GetSlotIdFromParamId(mappableId, slot) || slot >= mSlots.size())
        return;
    const auto entry = mSlots[slot].mMappables.find(mappableId);
    if (entry == mSlots[slot].mMappables.end())
        return;
    const uint64_t count = entry->second.mNbMapping;
    if (mappingIndex == kNoMappingParam)
    {
        if (count > 1)
            return;
        mappingIndex = 0;
    }
    if (mappingIndex >= count)
        return;
    SMappingPosition position;
    MappableAmount record;
    uint32_t mappingParam = kNoMappingParam;
    if (!LocateMapping(mappableId, entry->second, mappingIndex, position) ||
        !GetMappingOfMappable(mappableId, mappingIndex, mappingParam, record))
        return;
    // A target of a part emptied since (an undo step may name one), or of no parameter at
    // all, would be stored and then fail every reader of the mapping.
    if (targetId != kNoMappingParam && FindParam(targetId) == nullptr)
    {
        CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, " [ SetMappedParameterModel ] ",
                              "Mapping ", mParameterDescriptors.GetParamDisplayName(mappableId), " to parameter id ",
                              targetId, ": no such parameter; refused");
        return;
    }
    if (targetId != kNoMappingParam && ReachesMappable(targetId, mappableId, 0))
    {
        CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, " [ SetMappedParameterModel ] ",
                              "Mapping ", mParameterDescriptors.GetParamDisplayName(mappableId), " to ",
                              mParameterDescriptors.GetParamDisplayName(targetId),
                              " would make a mappable drive itself; refused");
        return;
    }
    mMacroMappingsEdited = true;
    int32_t destSlot = entry->second.mFamily->mDestSlot;
    if (destSlot == kDestSlotCurrent)
        destSlot = static_cast<int32_t>(position.mListsSlot);
    const uint32_t oldTarget = TargetAt(position);

    SetMappingTarget(mappingParam, destSlot, targetId);
    // What the mapping drives from now on, read back as every reader decodes it: a slot-0 id
    // given to a part's mapping is stored as an index and so drives the part's parameter of
    // that index; a target of another slot is refused and leaves the mapping as it was, as
    // does a slot-0 id standing for the target the mapping already has.
    const uint32_t taken = TargetAt(position);
    if (targetId != kNoMappingParam && taken == oldTarget && oldTarget != targetId)
        return;
    JuceKelvoraLib::IPresetManager::IUndoSystem* undo = mPresetManager != nullptr ? mPresetManager->GetUndoSystem() : nullptr;
    if (undo != nullptr && !undo->IsBusy() && oldTarget != taken)
    {
        const auto step = [this, mappableId, mappingIndex](uint32_t target) {
            return [this, mappableId, mappingIndex, target]() {
                SetMappedParameterModel(mappableId, target, mappingIndex);
                mSelectedMappableId = static_cast<int32_t>(mappableId);
                return true;
            };
        };
        undo->AddLambdaChange(step(taken), step(oldTarget),
                              mParameterDescriptors.GetParamDisplayName(mappableId) + " : " +
                                  GetMappedParamName(oldTarget, true) + " --> " + GetMappedParamName(taken, true));
    }

    if (oldTarget != kNoMappingParam)
    {
        if (count < 2)
            OnMappableParamChanged(kSourceProgrammatic, oldTarget, BaseValueOf(oldTarget));
        else
        {
            const float value = ParamFloat(oldTarget);
            ResetMapping(record);
            OnMappedParamSet(kSourceProgrammatic, oldTarget, value);
        }
    }
    std::string takenFrom;
    if (taken != kNoMappingParam)
    {
        ListenToParam(taken);
        if (count < 2)
            OnMappableParamChanged(kSourceProgrammatic, taken, BaseValueOf(taken));
        else
        {
            takenFrom = ReleaseTargetFromOtherMacros(taken, mappableId, mappingIndex);
            const float value = ParamFloat(taken);
            ResetMapping(record);
            const auto write = [this](uint32_t id, float v) {
                if (id != kNoMappingParam)
                    mParamManager.SetParamValue(kSourceMappingTarget, id, v);
            };
            write(record.mTotalValueParamId, value);
            write(record.mAmountParamId, 1.0f);
            write(record.mMinValueParamId, 0.0f);
            write(record.mMaxValueParamId, 1.0f);
            UpdateMacroMappingRange(kSourceProgrammatic, -1, static_cast<int32_t>(mappingIndex));
        }
    }
    RefreshMappableComponents(mappableId, taken, static_cast<int32_t>(mappingIndex));
    RefreshMappedParamName(mappableId);
    for (const SlotMappingEntry& driver : GetMappingsOfCurrentSlot())
        if (driver.mTarget == static_cast<int32_t>(mappableId))
        {
            RefreshMappableComponents(static_cast<uint32_t>(driver.mMappableId), mappableId,
                                      static_cast<int32_t>(mappingIndex));
            break;
        }
    if (mMacroContentPanel != nullptr)
    {
        mMacroContentPanel->RefreshRows();
        // One macro per target: the user is told which macro lost it (an undo step says so
        // in its own message).
        if (!takenFrom.empty() && (undo == nullptr || !undo->IsBusy()))
            mMacroContentPanel->ShowMessage(GetMappedParamName(taken, false) + ": taken from " + takenFrom);
    }
}
} // namespace WrapperLib
