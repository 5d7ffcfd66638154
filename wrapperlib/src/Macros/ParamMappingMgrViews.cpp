// Keeping the editor's parameter selectors in step with the mappings.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Macros/MappingViews.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

namespace WrapperLib
{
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

void ParamMappingMgr::SetBuildingEditor(bool on)
{
    mBuildingEditor = on;
    for (const SlotMappingEntry& entry : GetMappingsOfCurrentSlot())
        RefreshMappableComponents(static_cast<uint32_t>(entry.mMappableId), static_cast<uint32_t>(entry.mTarget),
                                  entry.mIndex);
    if (mCurrentPart < mSlots.size())
    {
        const std::vector<uint32_t> names = mSlots[mCurrentPart].mMacroNameParamIds;
        for (const uint32_t id : names)
            if (id != kNoMappingParam)
                OnMacroNameChanged(id);
    }
}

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

    std::string text;
    std::string prefix;
    if (targetId != kInvalidParamId)
    {
        uint32_t targetSlot = 0;
        if (mParameterDescriptors.GetSlotIdFromParamId(targetId, targetSlot) && targetSlot < 3)
        {
            BuildMappedParamName(targetId, text, prefix);
            prefix = info->second.mFamily->mSlotPrefixes[targetSlot];
        }
    }
    ParamInterface* mode = ReservedParam(MappingOptionalParam::kMapAssignModeOn);
    const bool modeOn = mode != nullptr && mode->GetValue().GetFloat() > 0.0f;
    const auto components = tables.mMappableComponents.find(mappableId);
    if (components == tables.mMappableComponents.end())
        return;
    for (IMappableComponent* component : components->second)
    {
        // A macro's own selector (no mapping index) shows the macro's name, also when the
        // refresh names no mapping (a renamed macro): it never shows a target.
        bool selectorOfIndex =
            component->GetMappingIndex() == mappingIndex && !(mappingIndex == -1 && info->second.mNbMapping >= 2);
        if (!selectorOfIndex && component->GetMappingIndex() == -1)
        {
            if (info->second.mNbMapping == 1)
                selectorOfIndex = true;
            else
            {
                std::string macroName;
                const SlotMappings& current = mSlots[mCurrentSlot < 3 ? mCurrentSlot : 0];
                for (size_t k = 0; k < current.mMacroParamIds.size(); ++k)
                    if (current.mMacroParamIds[k] == mappableId && k < current.mMacroNames.size())
                        macroName = current.mMacroNames[k];
                if (macroName.empty())
                    macroName = mParameterDescriptors.GetParamDisplayName(mappableId);
                component->SetTextWithoutNotification(macroName);
                component->Repaint();
            }
        }
        if (selectorOfIndex)
        {
            component->SetTextWithoutNotification(component->GetShowPrefix() && !text.empty() ? prefix + text : text);
            component->Repaint();
            component->SetParamDefined(!text.empty());
            if (!modeOn)
                component->EmitSignal("SetParamDefined", component->IsParamDefined() ? 1 : 0);
        }
    }
    const uint32_t described = targetId == kInvalidParamId ? mappableId : targetId;
    const ParamDescriptor& descriptor = mParameterDescriptors.GetDescriptorFromParamId(described);
    uint32_t first = 0;
    if (descriptor.mNbMapping <= 1 || !FindSlotParam(0, descriptor.mMappingParamName, first))
        return;
    bool defined = false;
    for (int32_t k = 0; k < descriptor.mNbMapping && !defined; ++k)
        defined = StoredTargetOf(first + static_cast<uint32_t>(k)) != -1;
    for (IMappableComponent* component : components->second)
        component->EmitSignal("SetAssociatedMacroDefined", defined ? 1 : 0);
}
} // namespace WrapperLib
