#pragma once

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace JuceKelvoraLib
{
class IPresetManager;
}

namespace WrapperLib
{
// The macro and hardware mapping manager, as far as the GUI parameter controllers ask it:
// which parameter a mappable parameter currently drives, and how it is driven. The
// mapping tables are filled through the Set... operations by whoever loads the mappings.
class ParamMappingMgr
{
public:
    // Mapping modes above this number map nothing.
    static constexpr uint32_t kLastMappingMode = 2;

    // False at once in a mapping mode above 2; otherwise true and the mapped parameter's id
    // when a mapping covers the id.
    bool GetMappedParamId(uint32_t paramId, uint32_t& outMappedId) const
    {
        if (mMappingMode > kLastMappingMode)
            return false;
        const auto found = mMappedParamIds.find(paramId);
        if (found == mMappedParamIds.end())
            return false;
        outMappedId = found->second;
        return true;
    }
    bool IsDrivenByMultiMapping(uint32_t paramId) const
    {
        return mDrivenByMultiMapping.count(paramId) != 0;
    }
    bool IsDrivenByNonMappable(uint32_t paramId) const
    {
        return mDrivenByNonMappable.count(paramId) != 0;
    }
    // kInvalidParamId when nothing is selected.
    uint32_t GetSelectedMappableId() const { return mSelectedMappableId; }

    void SetMappingMode(uint32_t mode) { mMappingMode = mode; }
    void SetMappedParamId(uint32_t paramId, uint32_t mappedId) { mMappedParamIds[paramId] = mappedId; }
    void ClearMappedParamId(uint32_t paramId) { mMappedParamIds.erase(paramId); }
    void SetDrivenByMultiMapping(uint32_t paramId, bool driven)
    {
        Mark(mDrivenByMultiMapping, paramId, driven);
    }
    void SetDrivenByNonMappable(uint32_t paramId, bool driven)
    {
        Mark(mDrivenByNonMappable, paramId, driven);
    }
    void SetSelectedMappableId(uint32_t paramId) { mSelectedMappableId = paramId; }

    // Setting up a slot's mappings. No mapping description is read yet: there is nothing to
    // load, which counts as success, and nothing to build.
    bool LoadConfig(JuceKelvoraLib::IPresetManager* /*presetManager*/, uint32_t /*instrumentIndex*/)
    {
        return true;
    }
    void InitializeSlot(uint32_t /*slot*/, uint32_t /*catalogueId*/) {}
    void RebuildFamilyMappings(uint32_t /*slot*/) {}

    // Raised while a host state is applied: the family chosen before the state is complete
    // would be wrong.
    void SetSelectionSuspended(bool suspended) { mSelectionSuspended = suspended; }
    bool IsSelectionSuspended() const { return mSelectionSuspended; }

    // Family selection runs only while enabled (set at the end of the controller's start-up).
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }
    // Chooses the mapping family of a part and loads its mappings, once mappings are loaded
    // from their descriptions; until then it only records the part. Nothing happens while
    // selection is suspended.
    void SelectMappingFamily(uint32_t part)
    {
        if (mEnabled && !mSelectionSuspended)
            mSelectedPart = part;
    }
    uint32_t GetSelectedPart() const { return mSelectedPart; }
    void ResetAllFamilies() { mMappedParamIds.clear(); }

    // Mapping-edit mode of a slot (its mapping-edit parameter at 1.0): while any slot edits
    // its mappings, linked parameters do not follow one another.
    void SetMappingEditMode(uint32_t slot, bool on)
    {
        if (slot < mMappingEditModes.size())
            mMappingEditModes[slot] = on;
    }
    bool IsMappingEditModeOn() const
    {
        for (const bool on : mMappingEditModes)
            if (on)
                return true;
        return false;
    }

    // The change entries of the parameter change road. Until the mapping descriptions are
    // read there are no mappings to drive: each entry keeps the latest value it was given,
    // which is what the mappings will start from once they exist.
    void OnSingleMappingSourceChanged(int32_t /*source*/, uint32_t paramId, const ParamValue& value)
    {
        mSourceValues[paramId] = value;
    }
    void OnMultiMappingSourceChanged(int32_t /*source*/, uint32_t paramId, const ParamValue& value)
    {
        mSourceValues[paramId] = value;
    }
    void OnMappingAmountChanged(int32_t /*source*/, uint32_t paramId, const ParamValue& value)
    {
        mAmounts[paramId] = value;
    }
    // The parameter a mapping's base- or total-value parameter stands for, by the mapping's
    // reference name and index.
    bool FindMappingTarget(const std::string& reference, int32_t mappingIndex, uint32_t& outTargetId) const
    {
        const auto found = mMappingTargets.find({reference, mappingIndex});
        if (found == mMappingTargets.end())
            return false;
        outTargetId = found->second;
        return true;
    }
    void SetMappingTarget(const std::string& reference, int32_t mappingIndex, uint32_t targetId)
    {
        mMappingTargets[{reference, mappingIndex}] = targetId;
    }
    void OnBaseValueChanged(int32_t /*source*/, uint32_t targetId, const ParamValue& value)
    {
        mBaseValues[targetId] = value;
    }
    // A mapping's range changed (mapping -1: every mapping of the index).
    void UpdateMappingRange(int32_t mappingIndex, int32_t /*mapping*/) { mRangeUpdates.insert(mappingIndex); }
    void UpdateMacroName(uint32_t paramId) { mMacroNameUpdates.insert(paramId); }
    // Non-empty when the id drives mappings.
    bool HasMappings(uint32_t paramId) const { return mMappedParamIds.count(paramId) != 0; }

    // What the entries were given last; false when never.
    bool GetSourceValue(uint32_t paramId, ParamValue& out) const { return Read(mSourceValues, paramId, out); }
    bool GetAmount(uint32_t paramId, ParamValue& out) const { return Read(mAmounts, paramId, out); }
    bool GetBaseValue(uint32_t targetId, ParamValue& out) const { return Read(mBaseValues, targetId, out); }
    bool WasRangeUpdated(int32_t mappingIndex) const { return mRangeUpdates.count(mappingIndex) != 0; }
    bool WasMacroNameUpdated(uint32_t paramId) const { return mMacroNameUpdates.count(paramId) != 0; }

    // Set once the user has changed macros or mapping amounts; a preset capture stores the
    // macro-dependent parameters only then.
    void SetMacrosEdited(bool edited) { mMacrosEdited = edited; }
    bool AreMacrosEdited() const { return mMacrosEdited; }

private:
    static bool Read(const std::map<uint32_t, ParamValue>& values, uint32_t paramId, ParamValue& out)
    {
        const auto found = values.find(paramId);
        if (found == values.end())
            return false;
        out = found->second;
        return true;
    }
    static void Mark(std::set<uint32_t>& ids, uint32_t paramId, bool on)
    {
        if (on)
            ids.insert(paramId);
        else
            ids.erase(paramId);
    }

    uint32_t mMappingMode = 0;
    std::map<uint32_t, uint32_t> mMappedParamIds; // ordered by id, as the mapping tables are
    std::set<uint32_t> mDrivenByMultiMapping;
    std::set<uint32_t> mDrivenByNonMappable;
    uint32_t mSelectedMappableId = kInvalidParamId;
    bool mSelectionSuspended = false;
    bool mEnabled = false;
    uint32_t mSelectedPart = 0;
    bool mMacrosEdited = false;
    std::array<bool, 3> mMappingEditModes{};
    std::map<uint32_t, ParamValue> mSourceValues;
    std::map<uint32_t, ParamValue> mAmounts;
    std::map<uint32_t, ParamValue> mBaseValues;
    std::map<std::pair<std::string, int32_t>, uint32_t> mMappingTargets;
    std::set<int32_t> mRangeUpdates;
    std::set<uint32_t> mMacroNameUpdates;
};
} // namespace WrapperLib
