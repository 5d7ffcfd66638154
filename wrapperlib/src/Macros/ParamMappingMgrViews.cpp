// Keeping the editor's parameter selectors in step with the mappings.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Macros/MappingViews.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include <algorithm>

namespace WrapperLib
{
// Walks the family tables of mCurrentSlot and reports one entry per owner and repetition. An owner
// without a target still gets an entry, because the result of the target lookup is not tested; a
// selector can then be refreshed to blank as well as to a name.
std::vector<SlotMappingEntry> ParamMappingMgr::GetMappingsOfCurrentSlot()
{
    std::vector<SlotMappingEntry> entries;
    if (mCurrentSlot >= mSlots.size())
        return entries;
    for (const auto& entry : mSlots[mCurrentSlot].mFamilyMappings)
    {
        // The fixed driver mappings have no selectors of their own.
        if (entry.first == "__Mapped__")
            continue;
        const bool hardware = entry.first == "__HW_Mapped__";
        const FamilyMappings& family = entry.second;
        int32_t occurrence = 0;
        for (size_t i = 0; i < family.mOwnerIds.size(); ++i)
        {
            const int32_t owner = family.mOwnerIds[i];
            // Repetitions are counted from adjacent equal owners only. Owners 7, 7, -1, 7 give
            // occurrences 0, 1, 0, 0: the -1 hole breaks the run, and the last 7 starts again from
            // its first target.
            occurrence = i > 0 && owner != -1 && owner == family.mOwnerIds[i - 1] ? occurrence + 1 : 0;
            if (owner == -1)
                continue;
            uint32_t target = kInvalidParamId;
            GetNthMappedParamId(static_cast<uint32_t>(owner), target, static_cast<uint32_t>(occurrence));
            // A control's second target: what the mappable it drives drives in turn.
            uint32_t second = kInvalidParamId;
            if (hardware && target != kInvalidParamId && !GetMappedParamId(target, second))
                second = kInvalidParamId;
            entries.push_back({owner, static_cast<int32_t>(target), static_cast<int32_t>(second), occurrence});
        }
    }
    return entries;
}

// Sets the flag, then replays the refreshes whatever its new value: first the mappings of
// mCurrentSlot, then the macro names of mCurrentPart. The two indices are separate members and
// need not agree.
void ParamMappingMgr::SetBuildingEditor(bool on)
{
    mBuildingEditor = on;
    for (const SlotMappingEntry& entry : GetMappingsOfCurrentSlot())
        RefreshMappableComponents(static_cast<uint32_t>(entry.mMappableId), static_cast<uint32_t>(entry.mTarget),
                                  entry.mIndex);
    if (mCurrentPart < mSlots.size())
    {
        // A copy of the list, so the loop stays valid even if a name handler changes the slot's
        // own list.
        const std::vector<uint32_t> names = mSlots[mCurrentPart].mMacroNameParamIds;
        for (const uint32_t id : names)
            if (id != kNoMappingParam)
                OnMacroNameChanged(id);
    }
}

// Searches the current slot's macros, or those of slot 0 when the current index is 3 or more. The
// name list may be shorter than the id list, hence the bound on k; a macro with no name, or an
// empty one, falls back to its descriptor's name.
std::string ParamMappingMgr::MacroDisplayName(uint32_t macroId)
{
    const SlotMappings& current = mSlots[mCurrentSlot < 3 ? mCurrentSlot : 0];
    for (size_t k = 0; k < current.mMacroParamIds.size(); ++k)
        if (current.mMacroParamIds[k] == macroId && k < current.mMacroNames.size() && !current.mMacroNames[k].empty())
            return current.mMacroNames[k];
    return mParameterDescriptors.GetParamDisplayName(macroId);
}

// Turns a selector's position among the filled mappings into the stored index. With four places of
// which 0 and 2 are filled, shown 0 gives 0 and shown 1 gives 2, while shown 2 and 3 both give the
// first hole, 1. With no hole left, a position past the filled ones comes back unchanged.
int32_t ParamMappingMgr::StoredMappingIndex(uint32_t mappableId, int32_t shown)
{
    const int32_t count = mParameterDescriptors.GetDescriptorFromParamId(mappableId).mNbMapping;
    uint32_t slot = 0;
    if (shown < 0 || count < 2 || !mParameterDescriptors.GetSlotIdFromParamId(mappableId, slot) ||
        slot >= mSlots.size())
        return shown;
    const std::vector<uint32_t>& macros = mSlots[slot].mMacroParamIds;
    if (std::find(macros.begin(), macros.end(), mappableId) == macros.end())
        return shown; // a controller's mappings keep their places
    int32_t seen = 0;
    int32_t firstFree = -1;
    for (int32_t j = 0; j < count; ++j)
    {
        uint32_t target = kInvalidParamId;
        if (GetNthMappedParamId(mappableId, target, static_cast<uint32_t>(j)))
        {
            if (seen++ == shown)
                return j;
        }
        else if (firstFree == -1)
            firstFree = j;
    }
    return firstFree != -1 ? firstFree : shown;
}

// Redraws the selectors attached to one mappable. It does nothing unless the mappable's slot has
// both an information record and a component list for it. A negative mappingIndex refreshes a
// macro's name and leaves its target selectors alone.
void ParamMappingMgr::RefreshMappableComponents(uint32_t mappableId, uint32_t targetId, int32_t mappingIndex)
{
    if (mappableId == kInvalidParamId)
        return;
    uint32_t slot = 0;
    if (!mParameterDescriptors.GetSlotIdFromParamId(mappableId, slot) || slot >= mSlots.size())
        return;
    SlotMappings& tables = mSlots[slot];
    const auto info = tables.mMappables.find(mappableId);
    if (info == tables.mMappables.end())
        return;
    const auto components = tables.mMappableComponents.find(mappableId);
    if (components == tables.mMappableComponents.end())
        return;
    const bool macro = info->second.mNbMapping >= 2;
    ParamInterface* mode = ReservedParam(MappingOptionalParam::kMapAssignModeOn);
    const bool modeOn = mode != nullptr && mode->GetValue().GetFloat() > 0.0f;
    // Shows a target, or blank text when the id is invalid or its slot is not 0 to 2. Blank text
    // also marks the component as undefined.
    const auto showTarget = [&](IMappableComponent& component, uint32_t target) {
        std::string text;
        std::string prefix;
        uint32_t targetSlot = 0;
        if (target != kInvalidParamId && mParameterDescriptors.GetSlotIdFromParamId(target, targetSlot) &&
            targetSlot < 3)
        {
            BuildMappedParamName(target, text, prefix);
            // Replaces whatever prefix the name builder produced with the family's own one for the
            // target's slot.
            prefix = info->second.mFamily->mSlotPrefixes[targetSlot];
        }
        component.SetTextWithoutNotification(component.GetShowPrefix() && !text.empty() ? prefix + text : text);
        component.Repaint();
        component.SetParamDefined(!text.empty());
        // While assign mode is on, the defined state is still stored but not signalled. A missing
        // mode parameter counts as off.
        if (!modeOn)
            component.EmitSignal("SetParamDefined", component.IsParamDefined() ? 1 : 0);
    };
    for (IMappableComponent* component : components->second)
    {
        const int32_t index = component->GetMappingIndex();
        if (index == -1 && macro)
        {
            // A macro's own selector shows the macro's name, also when the refresh names no
            // mapping (a renamed macro): it never shows a target.
            component->SetTextWithoutNotification(MacroDisplayName(mappableId));
            component->Repaint();
        }
        else if (macro && index >= 0 && mappingIndex >= 0)
        {
            // A macro's selectors list the targets it has, without the gap a target taken by
            // another macro leaves: any change of one mapping can move them all.
            uint32_t target = kInvalidParamId;
            const int32_t stored = StoredMappingIndex(mappableId, index);
            if (!GetNthMappedParamId(mappableId, target, static_cast<uint32_t>(stored)))
                target = kInvalidParamId;
            showTarget(*component, target);
        }
        else if (!macro && (index == mappingIndex || index == -1))
            showTarget(*component, targetId);
    }
    // From here on the target's descriptor decides when there is a target, otherwise the
    // mappable's own.
    const uint32_t described = targetId == kInvalidParamId ? mappableId : targetId;
    const ParamDescriptor& descriptor = mParameterDescriptors.GetDescriptorFromParamId(described);
    uint32_t first = 0;
    if (descriptor.mNbMapping <= 1 || !FindSlotParam(0, descriptor.mMappingParamName, first))
        return;
    bool defined = false;
    // The mapping parameters are read as consecutive ids from the first one: with first 40 and
    // four mappings, 40 to 43. One stored target other than -1 is enough, so the search stops
    // there.
    for (int32_t k = 0; k < descriptor.mNbMapping && !defined; ++k)
        defined = StoredTargetOf(first + static_cast<uint32_t>(k)) != -1;
    for (IMappableComponent* component : components->second)
        component->EmitSignal("SetAssociatedMacroDefined", defined ? 1 : 0);
}
} // namespace WrapperLib
