// Macros: the edited macro, whether macros are assigned or present in a preset, the default
// macro set of a two-part preset and the macro names.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Macros/MappingNames.h"

#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Macros/MappingTarget.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "enginelib/src/Params/PartParameterPrefix.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/MappedParameterBytes.h"

#include <algorithm>
#include <cstring>

namespace WrapperLib
{
namespace
{
// Answers macro questions from two sources: the live family tables in mSlots and the values stored
// in the edited preset, which can be read before a slot is loaded. SelectCurrentPart uses the
// preset queries to decide which defaults a slot gets. ResetMacrosToDefault then points the first
// four macros at what a part's hardware controls drive, so that part's tables must be filled by
// then. Macro numbers in names start at 1, while indexes into the tables start at 0. A changed
// macro name is copied into its slot's table before the components tied to the macro are
// refreshed.
struct SDefaultMacro
{
    const char* mName;
    size_t mHardwareMapping;
};
// Main macros 1 to 4 of a two-part preset: their names and the part's hardware control
// whose single mapping gives their target.
constexpr SDefaultMacro kDefaultMacros[] = {{"Brightness", 1}, {"Timbre", 3}, {"Time", 5}, {"Movement", 7}};

std::string PartPrefix(uint32_t part)
{
    return GetPartParameterPrefix(part, JuceKelvoraLib::kThisInstrumentId).mNamePrefix;
}

// A stored target in a preset's data value, read as exactly 4 bytes.
bool HoldsTarget(const std::map<std::string, std::string>& values, const std::string& name)
{
    // Three cases count as no target: the name is absent, its bytes can't be read as a number, or
    // the number is 0xFFFFFFFF, the 32-bit pattern of -1.
    const auto found = values.find(name);
    if (found == values.end())
        return false;
    const auto number = JuceKelvoraLib::ReadMappedBytes(found->second);
    return number.has_value() && *number != 0xFFFFFFFFu;
}
} // namespace

// Turns the normalised parameter value into a macro number starting at 1; 0 means the parameter
// doesn't exist.
uint32_t ParamMappingMgr::MacroEditedNumber()
{
    ParamInterface* edited = ReservedParam(MappingOptionalParam::kMacroEdited);
    if (edited == nullptr)
        return 0;
    const int32_t items = edited->GetItemCount();
    if (items < 1)
        return 1;
    // With 4 items, 0.5 gives index 2 and so macro 3. A value of 1.0 gives index 4, which the
    // clamp brings back to 3, so the top of the range is still macro 4.
    const int32_t index = static_cast<int32_t>(edited->GetValue().GetFloat() * static_cast<float>(items));
    return static_cast<uint32_t>(std::clamp(index, 0, items - 1)) + 1;
}

// Copies the edited macro's family from slot 0, whatever part is current. On false, out keeps its
// old content.
bool ParamMappingMgr::GetEditedMacroFamily(FamilyMappings& out)
{
    const auto found = mSlots[0].mFamilyMappings.find(MacroFamilyName(MacroEditedNumber()));
    if (found == mSlots[0].mFamilyMappings.end())
        return false;
    out = found->second;
    return true;
}

// Same lookup in the current part's own slot, which can lack a family that slot 0 has.
bool ParamMappingMgr::GetEditedMacroFamilyOfCurrentPart(FamilyMappings& out)
{
    if (mCurrentPart > 2)
        return false;
    const auto& families = mSlots[mCurrentPart].mFamilyMappings;
    const auto found = families.find(MacroFamilyName(MacroEditedNumber()));
    if (found == families.end())
        return false;
    out = found->second;
    return true;
}

void ParamMappingMgr::NotifyMacroAssignedParamIdChanged(int32_t paramId, bool assigned)
{
    ParamInterface* message = ReservedParam(MappingOptionalParam::kMacroAssignedParamIdChanged);
    if (message == nullptr)
        return;
    // The listener gets both facts in one data value of two 32-bit integers: the id, then 1 for
    // assigned or 0 for removed.
    const int32_t record[2] = {paramId, assigned ? 1 : 0};
    mParamManager.SetParamValue(kSourceProgrammatic, message->GetId(), ParamValue(record, sizeof record));
}

// Takes an index from 0 and looks at the current part's live tables. One mapping with a stored
// target is enough; a family whose mappings all hold -1 counts as unassigned.
bool ParamMappingMgr::IsMacroAssigned(uint32_t macroIndex)
{
    if (mCurrentPart > 2 || macroIndex >= mSlots[mCurrentPart].mMacroParamIds.size())
        return false;
    const auto& families = mSlots[mCurrentPart].mFamilyMappings;
    // Index 0 belongs to the family of macro 1.
    const auto found = families.find(MacroFamilyName(uint64_t{macroIndex} + 1));
    if (found == families.end())
        return false;
    for (const uint32_t mappingParam : found->second.mMappingParamIds)
        if (StoredTargetOf(mappingParam) != -1)
            return true;
    return false;
}

// A macro counts as present when its stored value is above 0 or when one of its 32 mapping entries
// holds a target. A macro stored at 0 with all its targets taken off therefore counts as absent.
bool ParamMappingMgr::PresetHasMacros(uint32_t part) const
{
    if (mPresetManager == nullptr)
        return false;
    const JuceKelvoraLib::PresetData& preset = mPresetManager->GetEditedPreset().mPreset;
    // A new instance's preset holds nothing yet: no name to build and look up.
    if (preset.mValues.empty() && preset.mStringValues.empty())
        return false;
    const std::string prefix = PartPrefix(part);
    for (uint32_t macro = 1; macro <= 4; ++macro)
    {
        const auto value = preset.mValues.find(prefix + "__Macro" + std::to_string(macro));
        if (value != preset.mValues.end() && value->second > 0.0f)
            return true;
        // Mapping entries are numbered from 1, so macro 2's entries end in 1 to 32 after the part
        // prefix and the family name.
        for (uint32_t k = 1; k <= 32 && !preset.mStringValues.empty(); ++k)
            if (HoldsTarget(preset.mStringValues, prefix + MacroFamilyName(macro) + std::to_string(k)))
                return true;
    }
    return false;
}

// Tests only that a mapping entry exists, so a stored "no target" counts too. That is how
// SelectCurrentPart tells macros the user emptied from macros the preset never had.
bool ParamMappingMgr::PresetHoldsMacroMappings(uint32_t part) const
{
    if (mPresetManager == nullptr)
        return false;
    const JuceKelvoraLib::PresetData& preset = mPresetManager->GetEditedPreset().mPreset;
    const std::string prefix = PartPrefix(part);
    for (uint32_t macro = 1; macro <= 4; ++macro)
        for (uint32_t k = 1; k <= 32 && !preset.mStringValues.empty(); ++k)
            if (preset.mStringValues.count(prefix + MacroFamilyName(macro) + std::to_string(k)) != 0)
                return true;
    return false;
}

// Parts other than 1 and 2 give false, so SelectCurrentPart sees slot 0 as having no stored
// hardware mappings. The entries are numbered 0 to 19, unlike the macro entries, which start at 1.
bool ParamMappingMgr::PresetHasHardwareMappings(uint32_t part) const
{
    if ((part != 1 && part != 2) || mPresetManager == nullptr)
        return false;
    const JuceKelvoraLib::PresetData& preset = mPresetManager->GetEditedPreset().mPreset;
    const std::string prefix = PartPrefix(part);
    for (uint32_t k = 0; k < 20; ++k)
        if (HoldsTarget(preset.mStringValues, prefix + "__HW_Mapped__" + std::to_string(k)))
            return true;
    return false;
}

// With parts 0 both parts get their defaults; 1 or 2 limits the reset to that part. The current
// slot and part are set to 0 for the duration and put back at the end.
void ParamMappingMgr::ResetMacrosToDefault(int32_t parts)
{
    SnapshotScope snapshot(*this);
    const uint32_t savedSlot = mCurrentSlot;
    const uint32_t savedPart = mCurrentPart;
    mCurrentSlot = 0;
    mCurrentPart = 0;
    // Follows two links in the part's slot: from the hardware entry's owner to the control it
    // drives, then from that control to its target. For "Brightness" this starts at mOwnerIds[1].
    // A break in the chain yields kInvalidParamId.
    const auto defaultTarget = [this](uint32_t partSlot, size_t hardware) {
        uint32_t target = kInvalidParamId;
        mCurrentSlot = partSlot;
        const auto family = mSlots[partSlot].mFamilyMappings.find("__HW_Mapped__");
        if (family != mSlots[partSlot].mFamilyMappings.end() && hardware < family->second.mOwnerIds.size())
        {
            const int32_t owner = family->second.mOwnerIds[hardware];
            uint32_t control = kInvalidParamId;
            if (owner != -1 && GetMappedParamId(static_cast<uint32_t>(owner), control) && control != kInvalidParamId)
                if (!GetMappedParamId(control, target))
                    target = kInvalidParamId;
        }
        // Back to slot 0 before returning, because the macro assignment that uses the result runs
        // there.
        mCurrentSlot = 0;
        return target;
    };
    const std::vector<uint32_t>& macros = mSlots[0].mMacroParamIds;
    for (size_t i = 0; i < macros.size() && i < 4; ++i)
    {
        if (mSlots[0].mFamilyMappings.count(MacroFamilyName(i + 1)) == 0)
            continue;
        // AssignParamToMacro receives just a target, so the macro must be made the edited one
        // first.
        SetEditedMacro(static_cast<int32_t>(i));
        if (parts == 0 || parts == 1)
        {
            // Names are written only along with part 1, so a reset of part 2 alone leaves them as
            // they are.
            AssignParamToMacro(defaultTarget(1, kDefaultMacros[i].mHardwareMapping));
            const uint32_t nameParam = i < mSlots[0].mMacroNameParamIds.size() ? mSlots[0].mMacroNameParamIds[i]
                                                                              : kNoMappingParam;
            if (nameParam != kNoMappingParam)
                mParamManager.SetParamValue(kSourceProgrammatic, nameParam,
                                            ParamValue(kDefaultMacros[i].mName, std::strlen(kDefaultMacros[i].mName)));
        }
        // With parts 0 this is the second assignment to the same macro, made after part 1's.
        if (parts == 0 || parts == 2)
            AssignParamToMacro(defaultTarget(2, kDefaultMacros[i].mHardwareMapping));
    }
    mCurrentSlot = savedSlot;
    mCurrentPart = savedPart;
}

// Brings the name table in line with the parameter and refreshes what depends on it. Names
// arriving while the editor is being built are ignored.
void ParamMappingMgr::OnMacroNameChanged(uint32_t paramId)
{
    uint32_t slot = 0;
    if (!mParameterDescriptors.GetSlotIdFromParamId(paramId, slot) || slot >= mSlots.size())
        return;
    if (mBuildingEditor || !mParameterDescriptors.GetDescriptorFromParamId(paramId).mIsMacroNameParam)
        return;
    SlotMappings& tables = mSlots[slot];
    const auto position = std::find(tables.mMacroNameParamIds.begin(), tables.mMacroNameParamIds.end(), paramId);
    if (position == tables.mMacroNameParamIds.end())
        return;
    // The same position k links the name parameter, the stored name and the macro parameter, so
    // these three lists must keep the same order.
    const size_t k = static_cast<size_t>(position - tables.mMacroNameParamIds.begin());
    mMacroMappingsEdited = true;
    std::string name;
    if (ParamInterface* parameter = FindParam(paramId))
    {
        const void* bytes = nullptr;
        uint64_t size = 0;
        parameter->GetValue().GetDataPointer(bytes, size);
        const char* text = static_cast<const char*>(bytes);
        // The text ends at the first zero byte or at the data's size, whichever comes first, so it
        // needs no terminator. Empty data gives an empty name.
        name.assign(text, size > 0 ? strnlen(text, size) : 0);
    }
    if (k < tables.mMacroNames.size())
        tables.mMacroNames[k] = name;
    if (k >= tables.mMacroParamIds.size())
        return;
    const uint32_t macro = tables.mMacroParamIds[k];
    RefreshMappableComponents(macro, kInvalidParamId, -1);
    RefreshMappedParamName(macro);
    std::vector<MappableAmount> drivers;
    // Controls that drive the macro have it as their target, so their components are refreshed as
    // well.
    GetAllMappablesAndAmountsForMapped(macro, drivers);
    for (const MappableAmount& driver : drivers)
        RefreshMappableComponents(driver.mMappableId, macro, -1);
}
} // namespace WrapperLib
