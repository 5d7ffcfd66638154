#include "enginelib/src/Params/InstrumentParamDescProxy.h"

#include <algorithm>

namespace WrapperLib
{
// Per-instance overrides of what an instance shows for a parameter. They are kept here and
// never written into the shared descriptors, which other instances and audio threads read.

bool InstrumentParamDescProxy::SetNameOverride(uint32_t id, const std::string& displayName)
{
    if (ResolveDescriptor(id) == nullptr)
        return false;
    mOverrides[id].mDisplayName = displayName;
    return true;
}

bool InstrumentParamDescProxy::SetMappingOverride(uint32_t id, const MappingTools::PotardMapping& mapping)
{
    if (ResolveDescriptor(id) == nullptr)
        return false;
    mOverrides[id].mMapping = mapping;
    PublishMappingsForAudio();
    return true;
}

bool InstrumentParamDescProxy::SetUnitOverride(uint32_t id, const std::string& unit)
{
    if (ResolveDescriptor(id) == nullptr)
        return false;
    mOverrides[id].mUnit = unit;
    return true;
}

void InstrumentParamDescProxy::ClearOverrides(uint32_t id)
{
    if (mOverrides.erase(id) != 0)
        PublishMappingsForAudio();
}

void InstrumentParamDescProxy::ClearAllOverrides()
{
    mOverrides.clear();
    PublishMappingsForAudio();
}

void InstrumentParamDescProxy::PublishMappingsForAudio()
{
    auto snapshot = std::make_unique<MappingSnapshot>();
    for (const auto& [id, entry] : mOverrides)
        if (entry.mMapping)
            snapshot->emplace_back(id, *entry.mMapping);
    std::sort(snapshot->begin(), snapshot->end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    mAudioMappings.store(snapshot.get());
    mMappingSnapshots.push_back(std::move(snapshot));
    // A reader counted now may hold any earlier snapshot; one that comes later finds the new one.
    if (mAudioMappingReaders.load() == 0)
        mMappingSnapshots.erase(mMappingSnapshots.begin(), mMappingSnapshots.end() - 1);
}

MappingTools::PotardMapping InstrumentParamDescProxy::GetParamMappingForAudio(uint32_t id) const
{
    mAudioMappingReaders.fetch_add(1);
    const MappingSnapshot* snapshot = mAudioMappings.load();
    if (snapshot != nullptr)
    {
        const auto found = std::lower_bound(snapshot->begin(), snapshot->end(), id,
                                            [](const auto& entry, uint32_t key) { return entry.first < key; });
        if (found != snapshot->end() && found->first == id)
        {
            const MappingTools::PotardMapping mapping = found->second;
            mAudioMappingReaders.fetch_sub(1);
            return mapping;
        }
    }
    mAudioMappingReaders.fetch_sub(1);
    return GetDescriptorFromParamId(id).mMapping;
}

const InstrumentParamDescProxy::SParamOverride* InstrumentParamDescProxy::FindOverride(uint32_t id) const
{
    // Most instances override nothing: no hashing then.
    if (mOverrides.empty())
        return nullptr;
    const auto found = mOverrides.find(id);
    return found != mOverrides.end() ? &found->second : nullptr;
}

const std::string* InstrumentParamDescProxy::FindNameOverride(uint32_t id) const
{
    const SParamOverride* entry = FindOverride(id);
    return entry != nullptr && entry->mDisplayName ? &*entry->mDisplayName : nullptr;
}

const MappingTools::PotardMapping* InstrumentParamDescProxy::FindMappingOverride(uint32_t id) const
{
    const SParamOverride* entry = FindOverride(id);
    return entry != nullptr && entry->mMapping ? &*entry->mMapping : nullptr;
}

const std::string* InstrumentParamDescProxy::FindUnitOverride(uint32_t id) const
{
    const SParamOverride* entry = FindOverride(id);
    return entry != nullptr && entry->mUnit ? &*entry->mUnit : nullptr;
}

const std::string& InstrumentParamDescProxy::GetParamDisplayName(uint32_t id) const
{
    if (const std::string* name = FindNameOverride(id))
        return *name;
    return GetDescriptorFromParamId(id).mDisplayName;
}

const MappingTools::PotardMapping& InstrumentParamDescProxy::GetParamMapping(uint32_t id) const
{
    if (const MappingTools::PotardMapping* mapping = FindMappingOverride(id))
        return *mapping;
    return GetDescriptorFromParamId(id).mMapping;
}

InstrumentParamDescProxy::SShownParam
InstrumentParamDescProxy::GetShownParamWithOverrides(uint32_t id, const ParamDescriptor& descriptor) const
{
    const SParamOverride* entry = FindOverride(id);
    if (entry == nullptr)
        return ShownAsDescribed(descriptor);
    return {descriptor, entry->mDisplayName ? *entry->mDisplayName : descriptor.mDisplayName,
            entry->mUnit ? *entry->mUnit : descriptor.mUnit, entry->mMapping ? *entry->mMapping : descriptor.mMapping};
}

const std::string& InstrumentParamDescProxy::GetParamUnit(uint32_t id) const
{
    if (const std::string* unit = FindUnitOverride(id))
        return *unit;
    return GetDescriptorFromParamId(id).mUnit;
}
} // namespace WrapperLib
