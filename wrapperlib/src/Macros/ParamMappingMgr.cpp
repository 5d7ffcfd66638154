// The mapping manager's construction and the small services its Parts share: parameter
// access, subscriptions, the mapping lookup.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingProcessPath.h"

#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Macros/MappingTarget.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "basictools/Log.h"

#include <algorithm>
#include <stdexcept>

namespace WrapperLib
{
ParamMappingMgr::ParamMappingMgr(IParamManager& paramManager, JuceKelvoraLib::MidiConfigManager& midiConfigManager,
                                 InstrumentParamDescProxy& descriptors, OutputMidiManager& outputMidiManager)
    : mParamManager(paramManager), mMidiConfigManager(midiConfigManager), mParameterDescriptors(descriptors),
      mOutputMidiManager(outputMidiManager), mProcessPath(std::make_unique<MappingProcessPath>())
{
    mBaseValues.reserve(100);
}

// Defined here because deleting mProcessPath needs the complete MappingProcessPath, which this
// file includes.
ParamMappingMgr::~ParamMappingMgr() = default;

ParamInterface* ParamMappingMgr::FindParam(uint32_t paramId)
{
    // Turns the manager's out_of_range for an unknown id into null, so that callers can test for
    // absence. Other exceptions pass through.
    try
    {
        return mParamManager.GetParamInterface(paramId);
    }
    catch (const std::out_of_range&)
    {
        return nullptr;
    }
}

ParamInterface* ParamMappingMgr::ReservedParam(int32_t index)
{
    return mParamManager.GetMandatoryParam(index, 0);
}

ParamInterface* ParamMappingMgr::RequiredReservedParam(int32_t index)
{
    // Asks before getting, so an absent parameter comes back as null and Subscribe can skip it.
    if (!mParamManager.HasReservedInternalParam(index, 0))
        return nullptr;
    return mParamManager.GetReservedInternalParam(index, 0);
}

// The result is -1 both for an unknown parameter and for one that stores no target; callers cannot
// tell the two apart.
int32_t ParamMappingMgr::StoredTargetOf(uint32_t mappingParamId)
{
    ParamInterface* parameter = FindParam(mappingParamId);
    return parameter != nullptr ? ReadStoredTarget(parameter->GetValue()) : -1;
}

float ParamMappingMgr::ParamFloat(uint32_t paramId)
{
    ParamInterface* parameter = FindParam(paramId);
    return parameter != nullptr ? parameter->GetValue().GetFloat() : 0.0f;
}

// Maps a value from 0 to 1 onto the parameter's items. With 4 items, 0.5 gives 2, and 1.0 gives 4,
// which is clamped to the last index, 3. An unknown parameter or one without items gives 0.
int32_t ParamMappingMgr::SelectedIndex(uint32_t paramId)
{
    ParamInterface* parameter = FindParam(paramId);
    if (parameter == nullptr)
        return 0;
    const int32_t count = parameter->GetItemCount();
    // Must come before the clamp, whose upper bound would otherwise be below its lower one, which
    // std::clamp does not allow.
    if (count < 1)
        return 0;
    const int32_t index = static_cast<int32_t>(parameter->GetValue().GetFloat() * static_cast<float>(count));
    return std::clamp(index, 0, count - 1);
}

bool ParamMappingMgr::FindSlotParam(int32_t slot, const std::string& name, uint32_t& outId) const
{
    // A negative slot would become a huge number in the unsigned cast below.
    if (slot < 0)
        return false;
    return mParameterDescriptors.FindSlotParamIdByName(static_cast<uint32_t>(slot), name, outId);
}

// Adds or removes this object as listener on one fixed set of parameters. Both directions build
// the list in the same way, so what was added is also what gets removed. Returns how many of them
// exist.
size_t ParamMappingMgr::Subscribe(bool on)
{
    std::vector<ParamInterface*> parameters;
    for (const int32_t index : {MappingRequiredParam::kMidiAssign, MappingRequiredParam::kMidiControllerName})
        parameters.push_back(RequiredReservedParam(index));
    for (const int32_t index :
         {MappingOptionalParam::kMapAssignModeOn, MappingOptionalParam::kMapControllerTab,
          MappingOptionalParam::kMacroEdited, MappingOptionalParam::kCurrentMapAssignTargetParamId,
          MappingOptionalParam::kMacroMinMaxMode})
        parameters.push_back(ReservedParam(index));
    if (ParamInterface* first = ReservedParam(MappingOptionalParam::kControllerTabSelect1))
    {
        parameters.push_back(first);
        // The other two tab selectors are found by position: their ids must directly follow that
        // of the first.
        parameters.push_back(FindParam(first->GetId() + 1));
        parameters.push_back(FindParam(first->GetId() + 2));
    }
    size_t count = 0;
    for (ParamInterface* parameter : parameters)
    {
        if (parameter == nullptr)
            continue;
        if (on)
            parameter->AddListener(this);
        else
            parameter->RemoveListener(this);
        ++count;
    }
    return count;
}

void ParamMappingMgr::StopListening(uint32_t paramId)
{
    if (ParamInterface* parameter = FindParam(paramId))
        parameter->RemoveListener(this);
    // The base values are dropped even when the parameter itself can no longer be found, so no
    // entry is left behind for its id.
    mBaseValues.erase(std::remove_if(mBaseValues.begin(), mBaseValues.end(),
                                     [paramId](const auto& entry) { return entry.first == paramId; }),
                      mBaseValues.end());
}

// A negative mapped slot means "follow the current slot", so the result for such an entry changes
// with mCurrentSlot.
uint32_t ParamMappingMgr::EffectiveSlot(const MappableInfo& info) const
{
    return info.mMappedSlot < 0 ? mCurrentSlot : static_cast<uint32_t>(info.mMappedSlot);
}

// Searches the slots in order and returns the first match. With skipMacros, an entry with two or
// more mappings is passed over and the search goes on in the next slots. The pointer leads into
// the slot's own table and must not be kept once that entry is erased.
const MappableInfo* ParamMappingMgr::FindMappableEntry(uint32_t mappableId, bool skipMacros) const
{
    for (const SlotMappings& slot : mSlots)
    {
        const auto found = slot.mMappables.find(mappableId);
        if (found == slot.mMappables.end() || (skipMacros && found->second.mNbMapping >= 2))
            continue;
        return &found->second;
    }
    return nullptr;
}

const MappableInfo* ParamMappingMgr::FindOwnSlotEntry(uint32_t paramId) const
{
    uint32_t slot = 0;
    if (!mParameterDescriptors.GetSlotIdFromParamId(paramId, slot) || slot >= mSlots.size())
        return nullptr;
    const auto found = mSlots[slot].mMappables.find(paramId);
    return found != mSlots[slot].mMappables.end() ? &found->second : nullptr;
}

// Finds the nth mapping of a mappable, counted from 0, in the lists of its family. With owners 7,
// 9, 7, mapping 1 of mappable 7 is at position 2. On false, out is left unchanged.
bool ParamMappingMgr::LocateMapping(uint32_t mappableId, const MappableInfo& info, uint32_t mappingNumber,
                                    SMappingPosition& out) const
{
    if (mappingNumber >= info.mNbMapping || info.mFamily == nullptr)
        return false;
    const uint32_t listsSlot = EffectiveSlot(info);
    if (listsSlot >= mSlots.size())
        return false;
    const auto family = mSlots[listsSlot].mFamilyMappings.find(info.mFamily->mName);
    if (family == mSlots[listsSlot].mFamilyMappings.end())
        return false;
    const std::vector<int32_t>& owners = family->second.mOwnerIds;
    uint32_t seen = 0;
    for (size_t i = 0; i < owners.size(); ++i)
    {
        // The counter moves only for entries this mappable owns, because the right side is not
        // evaluated for others.
        if (owners[i] != static_cast<int32_t>(mappableId) || seen++ != mappingNumber)
            continue;
        // The owners and the mapping parameter ids are parallel lists; a position beyond the
        // second has no parameter to read.
        if (i >= family->second.mMappingParamIds.size())
            return false;
        out = SMappingPosition{&info, &family->second, i, listsSlot};
        return true;
    }
    return false;
}

// Takes a position that LocateMapping has filled, and does not check its pointers or index again.
// The lists' slot matters when the family's destination slot is "current".
uint32_t ParamMappingMgr::TargetAt(const SMappingPosition& position)
{
    const int32_t stored = StoredTargetOf(position.mFamily->mMappingParamIds[position.mPosition]);
    return DecodeStoredTarget(stored, position.mInfo->mFamily->mDestSlot, position.mListsSlot);
}

bool ParamMappingMgr::HasMappings(uint32_t paramId) const
{
    return FindOwnSlotEntry(paramId) != nullptr;
}

// The component is bound only if the slot already has a list for this mappable; otherwise the call
// does nothing. Adding it twice stores it twice.
void ParamMappingMgr::AddMappableComponent(uint32_t slot, uint32_t mappableId, IMappableComponent* component)
{
    if (slot >= mSlots.size())
        return;
    const auto found = mSlots[slot].mMappableComponents.find(mappableId);
    if (found != mSlots[slot].mMappableComponents.end())
        found->second.push_back(component);
}

// Goes through every slot, since a component may be bound in several places, and removes each
// occurrence. The manager only references components, so this must run before one is destroyed.
void ParamMappingMgr::RemoveMappableComponent(IMappableComponent* component)
{
    for (SlotMappings& slot : mSlots)
        for (auto& entry : slot.mMappableComponents)
            entry.second.erase(std::remove(entry.second.begin(), entry.second.end(), component), entry.second.end());
}

void ParamMappingMgr::LogChainTooLong(const char* operation, uint32_t paramId) const
{
    CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, " [ ", operation, " ] ",
                          "Mapping chain of parameter ", paramId, " is longer than ", kMaxMappingChain,
                          " steps: a mappable reaches itself; stopped");
}
} // namespace WrapperLib
