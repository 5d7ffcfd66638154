#pragma once

#include "Params/ParamId.h"

#include <cstdint>
#include <map>
#include <set>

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

    // Set once the user has changed macros or mapping amounts; a preset capture stores the
    // macro-dependent parameters only then.
    void SetMacrosEdited(bool edited) { mMacrosEdited = edited; }
    bool AreMacrosEdited() const { return mMacrosEdited; }

private:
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
};
} // namespace WrapperLib
