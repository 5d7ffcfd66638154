// The wrapper's modes, its parameter queries and the instrument versions.

#include "wrapperlib/src/VST3/Presets/PresetParamWrapper.h"
#include "wrapperlib/src/VST3/Presets/VersionnedPresetConverter.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "enginelib/src/Params/InstrumentKinds.h"
#include "enginelib/src/Params/PartParameterPrefix.h"

namespace WrapperLib
{
namespace
{
constexpr int32_t kSourceStateRestore = 1;
// The preset-host product whose slot prefixes every slot conversion uses.
constexpr uint32_t kPrefixInstrument = kInstrumentQuodeckV;
} // namespace

PresetParamWrapper::PresetParamWrapper(JuceKelvoraLib::IPresetManager* manager, BaseController* controller)
    : mManager(manager), mController(controller)
{
}

// The one place that sets filter and source together. The filter decides which ids GetParameterIds
// lists, the source is handed to the controller with each value applied.
void PresetParamWrapper::SelectMode(uint64_t flags, int32_t source)
{
    // The mask 0x1FFFF keeps bits 0 to 16; a flag at bit 17 or above is dropped. Flags with
    // nothing inside the mask leave a filter of 0, for which GetParameterIds lists nothing.
    mFilter = (mFilter & ~kFilterMask) | (static_cast<uint32_t>(flags) & kFilterMask);
    mSource = source;
}

void PresetParamWrapper::ClearParameterFilter()
{
    mFilter = 0;
}

void PresetParamWrapper::SelectStateParameters()
{
    SelectMode(kSavedInState, kSourceStateRestore);
}

void PresetParamWrapper::SelectPresetParametersForLoad()
{
    SelectMode(kSavedInPreset, kSourcePresetLoad);
}

// Same filter and source as for a load, so a capture lists the same ids that a load applies. The
// source plays no part while values are only read.
void PresetParamWrapper::SelectPresetParametersForCapture()
{
    SelectMode(kSavedInPreset, kSourcePresetLoad);
}

void PresetParamWrapper::SelectPresetParameters()
{
    SelectMode(kSavedInPreset, kSourceProgrammatic);
}

void PresetParamWrapper::SelectMidiAssignableParameters()
{
    SelectMode(kMidiAssignable, kSourceProgrammatic);
}

// Null when the slot does not exist, holds no instrument or has no such parameter. The caller must
// test the result before using the descriptor; slot has a meaning only when it is not null.
const ParamDescriptor* PresetParamWrapper::ResolveDescriptor(unsigned paramId, uint32_t& slot) const
{
    const InstrumentParamDescProxy& descriptors = mController->GetDescProxy();
    if (!descriptors.GetSlotIdFromParamId(paramId, slot))
        return nullptr;
    // An id past the slot's lists names nothing: there is nothing to read or write.
    if (const InstrumentParamDesc* table = descriptors.GetCachedTable(slot))
        return table->FindDescriptor(GetSlotLocalParamId(paramId));
    // Reached only when no table is cached for the slot. The instrument is asked for first, so
    // that a table is requested only for a slot that has one.
    if (!descriptors.HasInstrument(slot))
        return nullptr;
    return descriptors.GetInstrumentParamDesc(slot).FindDescriptor(GetSlotLocalParamId(paramId));
}

// Valid only after Resolve succeeded, since slot 0 reads through the descriptor. The reference
// points into the descriptor or into this object and must not outlive either.
const std::string& PresetParamWrapper::SPresetParam::Key() const
{
    return mSlot == 0 ? mDescriptor->mName : mSlotKey;
}

bool PresetParamWrapper::Resolve(unsigned paramId, SPresetParam& param) const
{
    uint32_t slot = 0;
    param.mDescriptor = ResolveDescriptor(paramId, slot);
    if (param.mDescriptor == nullptr)
        return false;
    // For slot 0 mSlotKey stays empty and Key() answers with the descriptor's name, which spares
    // building a string for each parameter of that slot.
    param.mSlot = slot;
    if (slot != 0)
        param.mSlotKey = MakeSlotParamName(slot, param.mDescriptor->mName);
    return true;
}

bool PresetParamWrapper::ConvertPresetVersion(JuceKelvoraLib::PresetData& preset, unsigned slot)
{
    const InstrumentParamDescProxy& descriptors = mController->GetDescProxy();
    // A slot without an instrument has nothing to convert.
    if (!descriptors.HasInstrument(slot))
        return false;
    // Stands in for a slot the preset has no identity for. It is a named local so that the
    // reference below still refers to a living object during Convert.
    const JuceKelvoraLib::PresetDataId noIdentity;
    // Slot 0 is the preset itself; mSlotIds starts with slot 1, so slot 3 reads mSlotIds[2]. With
    // only two entries there, slot 3 gets the empty identity instead of a read past the end.
    const JuceKelvoraLib::PresetDataId& slotId =
        slot == 0 ? preset.mId : (slot - 1 < preset.mSlotIds.size() ? preset.mSlotIds[slot - 1] : noIdentity);
    const VersionnedPresetConverter::SContext context{descriptors,
                                                      descriptors.GetInstrumentParamDesc(slot),
                                                      WrapperLib::GetPartParameterPrefix(slot, kPrefixInstrument).mNamePrefix,
                                                      slot,
                                                      preset,
                                                      slotId};
    return VersionnedPresetConverter::Instance().Convert(context);
}

std::string PresetParamWrapper::GetParamDisplayName(unsigned paramId)
{
    return mController->GetDescProxy().GetDescriptorFromParamId(paramId).mDisplayName;
}

std::string PresetParamWrapper::GetParamName(unsigned paramId)
{
    return mController->GetDescProxy().GetDescriptorFromParamId(paramId).mName;
}

int PresetParamWrapper::GetParamSingleId(unsigned paramId)
{
    return mController->GetDescProxy().GetDescriptorFromParamId(paramId).mSingleId;
}

// Lists ids slot by slot in ascending order, within a slot the internal parameters before the host
// ones. Slots without an instrument add nothing.
std::vector<unsigned> PresetParamWrapper::GetParameterIds(unsigned slot)
{
    std::vector<unsigned> ids;
    // Without this test a filter of 0 would match every parameter, because (flags & 0) == 0 holds
    // for all flags.
    if (mFilter == 0)
        return ids;
    const InstrumentParamDescProxy& descriptors = mController->GetDescProxy();
    std::vector<uint32_t> slots;
    // Slot 0 stands for all slots here, not for the first one alone; any other number asks for
    // just that slot.
    if (slot != 0)
        slots.push_back(slot);
    else
        for (uint32_t s = 0; s < descriptors.GetSlotCount() && s < BaseController::kSlotCount; ++s)
            slots.push_back(s);

    // A parameter needs every bit of the filter: filter 5 takes flags 7 but not flags 4. The id is
    // built from the index in the full list, so parameters passed over still count.
    const auto append = [&ids, this](uint32_t s, const std::vector<ParamDescriptor>& list, bool isVst) {
        for (uint32_t index = 0; index < list.size(); ++index)
            if ((list[index].mFlags & mFilter) == mFilter)
                ids.push_back(BuildParamId(s, index, isVst));
    };
    std::vector<const InstrumentParamDesc*> tables;
    size_t most = 0;
    for (uint32_t s : slots)
    {
        const InstrumentParamDesc* table = descriptors.HasInstrument(s) ? &descriptors.GetInstrumentParamDesc(s) : nullptr;
        // Null entries are kept too, so that tables and slots stay aligned by position for the
        // loop below.
        tables.push_back(table);
        if (table != nullptr)
            most += table->GetInternalParamDescriptors().size() + table->GetVstParamDescriptors().size();
    }
    // Room for every id at once: growing the list as it fills was a third of the call.
    ids.reserve(most);
    for (size_t position = 0; position < slots.size(); ++position)
    {
        if (tables[position] == nullptr)
            continue;
        append(slots[position], tables[position]->GetInternalParamDescriptors(), false);
        append(slots[position], tables[position]->GetVstParamDescriptors(), true);
    }
    return ids;
}

// The plug-in's own id answers with the program version, any other with the version its descriptor
// table carries. An index without a table gives an empty string.
std::string PresetParamWrapper::GetInstrumentVersion(unsigned instrumentIndex)
{
    if (instrumentIndex == JuceKelvoraLib::kThisInstrumentId)
        return JuceKelvoraLib::kProgramVersion;
    const InstrumentParamDesc* table = InstrumentParamDescArray::Instance()->GetAt(instrumentIndex);
    return table != nullptr ? table->GetGeneratedVersion() : std::string();
}
} // namespace WrapperLib
