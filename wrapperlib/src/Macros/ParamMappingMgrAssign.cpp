// The user's gestures on mappings: assigning a clicked parameter to the edited macro,
// choosing a target by name, choosing the edited macro, resetting a mapping.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Macros/MappingTarget.h"
#include "wrapperlib/src/Macros/MappingViews.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Log.h"

namespace WrapperLib
{
// Puts the clicked parameter behind the last target of the edited macro. An invalid id, a missing
// macro family, a family without mappings, a main parameter on a part's macro and a macro whose
// last mapping is taken all leave the mappings as they are. A parameter the macro already drives
// is just selected again, never added twice.
void ParamMappingMgr::AssignParamToMacro(uint32_t paramId)
{
    SnapshotScope snapshot(*this);
    if (paramId == kInvalidParamId)
        return;
    FamilyMappings family;
    if (!GetEditedMacroFamilyOfCurrentPart(family))
        return;
    uint32_t slot = 0;
    mParameterDescriptors.GetSlotIdFromParamId(paramId, slot);
    // Slot 0 holds the main parameters: a macro of the main slot may drive them, a part's macro
    // may not.
    if (slot == 0 && mCurrentPart != 0)
    {
        CLog::Instance()->Log("macro", CLog::kWarning, "Cannot assign main parameter on a macro of a part.");
        return;
    }
    const size_t count = family.mMappingParamIds.size();
    if (count == 0)
        return;
    const MappingFamily* description = nullptr;
    if (family.mOwnerIds[0] != -1)
        if (const MappableInfo* info = FindMappableEntry(static_cast<uint32_t>(family.mOwnerIds[0]), false))
            description = info->mFamily;
    const int32_t destSlot = description != nullptr ? description->mDestSlot : kDestSlotCurrent;
    // Targets are compared decoded: a part's stored index is not the clicked id.
    for (size_t i = 0; i < count; ++i)
        if (DecodeStoredTarget(StoredTargetOf(family.mMappingParamIds[i]), destSlot, mCurrentPart) == paramId)
        {
            SetSelectedParamId(static_cast<int32_t>(paramId));
            if (mMacroContentPanel != nullptr)
                mMacroContentPanel->RefreshRows();
            return;
        }
    // Walks back over the empty tail, so the new target follows the last one held and the stored
    // order stays. With targets A, none, B, none the walk goes from 4 to 3 and stops, as index 2
    // holds B; the new target goes to index 3.
    size_t free = count;
    while (free > 0 && StoredTargetOf(family.mMappingParamIds[free - 1]) == -1)
        --free;
    if (free == count)
        return; // the last mapping holds a target: the macro is full
    const int32_t macro = family.mOwnerIds[0];
    // From here MapSelectedMappable and WillAssignToMacro work on this macro.
    mSelectedMappableId = macro;
    SetMappedParameterModel(static_cast<uint32_t>(macro), paramId, static_cast<uint32_t>(free));
    SetSelectedParamId(static_cast<int32_t>(paramId));
    // With a panel, one assignment ends the gesture: mapping mode goes off and the selection made
    // just above is cleared. Without one, the parameter stays selected.
    if (mMacroContentPanel != nullptr)
    {
        SetMappingModeParam(false);
        SetSelectedParamId(-1);
        NotifyMacroAssignedParamIdChanged(-1, false);
        mMacroContentPanel->UpdateEnablement();
    }
}

// Looks the mappable up in slot 0 and the target in the family's destination slot. An unknown
// mappable changes no mapping and gives false; an unknown target also gives false, but the mapping
// is still written, with kInvalidParamId.
bool ParamMappingMgr::SetMappingByName(const std::string& mappableName, const std::string& targetName,
                                       uint32_t mappingNumber, int32_t depth)
{
    SnapshotScope snapshot(*this);
    SetMappingModeParam(false);
    uint32_t mappable = 0;
    if (!FindSlotParam(0, mappableName, mappable))
        return false;
    const MappableInfo* info = FindOwnSlotEntry(mappable);
    if (info == nullptr || info->mFamily == nullptr)
        return false;
    int32_t destSlot = info->mFamily->mDestSlot;
    // A negative destination is a marker, not a slot number, so the mappable's effective slot
    // replaces it.
    if (destSlot < 0)
        destSlot = static_cast<int32_t>(EffectiveSlot(*info));
    uint32_t target = kInvalidParamId;
    const bool found = FindSlotParam(destSlot, targetName, target);
    if (!found)
        target = kInvalidParamId;
    // Each step replaces a mappable target by what it drives itself; with depth 1, a macro as
    // target gives way to that macro's target. A mappable that drives nothing ends in
    // kInvalidParamId. After 8 steps the target reached so far is used.
    for (int32_t step = 0; found && step < depth; ++step)
    {
        if (step == kMaxMappingChain)
        {
            LogChainTooLong("SetMappingByName", mappable);
            break;
        }
        if (!mParameterDescriptors.GetDescriptorFromParamId(target).mMappable)
            break;
        uint32_t next = kInvalidParamId;
        if (!GetMappedParamId(target, next))
        {
            target = kInvalidParamId;
            break;
        }
        target = next;
    }
    SetMappedParameterModel(mappable, target, mappingNumber);
    if (mPresetManager != nullptr)
        mPresetManager->SelectSlot(0, 0, static_cast<unsigned>(-1));
    return found;
}

// The parameter holds a 0 .. 1 value, so the index is divided by the last index: macro 2 of 8
// gives 2 / 7, about 0.286. A single item would divide by zero and gets 0.
void ParamMappingMgr::SetEditedMacro(int32_t index)
{
    ParamInterface* edited = ReservedParam(MappingOptionalParam::kMacroEdited);
    if (edited == nullptr)
        return;
    const int32_t items = edited->GetItemCount();
    const float value = items > 1 ? static_cast<float>(index) / static_cast<float>(items - 1) : 0.0f;
    mParamManager.SetParamValue(kManagerEditSource, edited->GetId(), value);
}

// Writes the neutral values: full amount, range 0 .. 1 and a straight envelope from (0, 0) to (1,
// 1). The mapping parameter is not among the writes, so the mapping keeps its target. A record
// without an amount parameter is ignored as a whole, while other missing parameters are skipped
// one by one.
void ParamMappingMgr::ResetMapping(const MappableAmount& record)
{
    SnapshotScope snapshot(*this);
    if (record.mAmountParamId == kNoMappingParam)
        return;
    const auto write = [this](uint32_t id, float value) {
        if (id != kNoMappingParam)
            mParamManager.SetParamValue(kSourceMappingTarget, id, value);
    };
    write(record.mAmountParamId, 1.0f);
    write(record.mBaseValueParamId, 0.0f);
    write(record.mTotalValueParamId, 0.0f);
    write(record.mMinValueParamId, 0.0f);
    write(record.mMaxValueParamId, 1.0f);
    EnvelopeWriter envelope(mParamManager, kSourceMappingTarget, record.mEnvelope);
    envelope.Point(0, 0.0f, 0.0f);
    envelope.Point(1, 1.0f, 1.0f);
    envelope.Steps(1.0f);
}

void ParamMappingMgr::ReloadCurrentSlot()
{
    LoadCurrentSlot(kSourceProgrammatic, true, true);
}

// Going to part 0 while a part is still current ends mapping mode; the test reads mCurrentPart,
// not the edited part held before.
void ParamMappingMgr::SetEditedPart(int32_t part)
{
    mEditedPart = part;
    if (part == 0 && mCurrentPart != 0)
        SetMappingModeParam(false);
}

// Writes mapping 0 of the selected mappable, so a mappable must be selected before the call.
void ParamMappingMgr::MapSelectedMappable(uint32_t paramId)
{
    SetMappedParameterModel(static_cast<uint32_t>(mSelectedMappableId), paramId, 0);
    SetSelectedParamId(static_cast<int32_t>(paramId));
}

// True with nothing selected, for a macro (2 or more mappings), and for a single-mapping control
// that itself leads to a macro.
bool ParamMappingMgr::WillAssignToMacro()
{
    if (mSelectedMappableId == -1)
        return true;
    const uint32_t selected = static_cast<uint32_t>(mSelectedMappableId);
    return mParameterDescriptors.GetDescriptorFromParamId(selected).mNbMapping >= 2 || IsMappedToMacro(selected);
}
} // namespace WrapperLib
