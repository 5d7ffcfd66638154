#pragma once

#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "enginelib/src/Params/ParamDescriptor.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace WrapperLib
{
// One plug-in instance's view of the descriptor tables: each of its slots shows one
// instrument table of InstrumentParamDescArray (slot 0 always instrument 0), or none (-1).
// Ids are full parameter ids unless a slot-local id is named. Lookups by id never fail:
// an id that names nothing yields this proxy's default descriptor after a log line.
//
// The tables are shared by every instance of the process and read by audio threads, so
// what one instance changes at run time about a parameter (its shown name, mapping or unit)
// is kept here, per instance, as an override; the shared descriptor is never rewritten.
// Readers that show or convert values (the GUI parameter controller, the parameters) ask
// GetParamDisplayName / GetParamMapping / GetParamUnit, which answer the override first and
// the descriptor's field otherwise.
//
// Threads: GetDescriptorFromParamId, GetSlotIdFromParamId and
// GetParamIdFromProcessorParamIndex may run on the audio thread; on success they neither
// allocate, lock nor log. Everything else, the overrides included, is message-thread only.
// No lock is taken.
class InstrumentParamDescProxy
{
public:
    explicit InstrumentParamDescProxy(uint32_t slotCount);
    InstrumentParamDescProxy(const InstrumentParamDescProxy&) = delete;
    InstrumentParamDescProxy& operator=(const InstrumentParamDescProxy&) = delete;

    // -1 empties the slot. Pointing a slot at another instrument drops that slot's
    // overrides, since its ids then name other parameters. False after a log line when
    // the slot does not exist.
    bool SetInstrumentIndexForSlot(uint32_t slot, int32_t instrumentIndex);
    // -1 for an empty or missing slot.
    int32_t GetInstrumentIndexForSlot(uint32_t slot) const;
    bool HasInstrument(uint32_t slot) const;
    uint32_t GetSlotCount() const { return static_cast<uint32_t>(mSlotToDescriptorsIndex.size()); }

    // The slot's table; a missing or empty slot logs and throws std::out_of_range
    // ("out of range slot id" / "empty slot").
    const InstrumentParamDesc& GetInstrumentParamDesc(uint32_t slot) const;
    InstrumentParamDesc& GetInstrumentParamDesc(uint32_t slot);

    // 0 for a missing or empty slot.
    uint32_t GetVstParamCount(uint32_t slot) const;
    uint32_t GetInternalParamCount(uint32_t slot) const;
    // True (after a log line) when the slot is missing or empty or the index is not below
    // the chosen list's size.
    bool IsIndexOutOfRange(uint32_t slot, uint32_t index, bool isVst) const;

    const ParamDescriptor& GetDescriptor(uint32_t slot, uint32_t slotLocalId) const;
    const ParamDescriptor& GetDescriptorFromParamId(uint32_t id) const
    {
        // The audio thread's path, inline: the cached table and two bounds checks.
        const SParamIdParts parts = DecodeParamId(id);
        if (const InstrumentParamDesc* table = TableOf(parts.mSlot))
            {
                const std::vector<ParamDescriptor>& list =
                    parts.mIsVst ? table->GetVstParamDescriptors() : table->GetInternalParamDescriptors();
                if (parts.mIndex < list.size())
                    return list[parts.mIndex];
            }
        return GetDescriptorOutsideTables(id);
    }
    const ParamDescriptor& GetDefaultDescriptor() const { return mDefaultDescriptor; }
    // The slot's table as GetInstrumentParamDesc gives it, without its checks and logs; null
    // when the slot shows none the array holds (GetInstrumentParamDesc then decides).
    const InstrumentParamDesc* GetCachedTable(uint32_t slot) const
    {
        return TableOf(slot);
    }
    // The slot's host parameter descriptors as GetDescriptorFromParamId finds them; false (and
    // nothing) for a missing or empty slot.
    bool GetVstDescriptorList(uint32_t slot, const ParamDescriptor*& first, uint32_t& count) const
    {
        first = nullptr;
        count = 0;
        const InstrumentParamDesc* table = TableOf(slot);
        if (table == nullptr)
            return false;
        const std::vector<ParamDescriptor>& list = table->GetVstParamDescriptors();
        first = list.data();
        count = static_cast<uint32_t>(list.size());
        return true;
    }

    // True and slot * 60000 + index (bit 31 when not isVst); false when out of range.
    bool MakeParamId(uint32_t slot, uint32_t index, bool isVst, uint32_t& outId) const;
    // Writes the id's slot; true when that slot exists, even if it is empty.
    bool GetSlotIdFromParamId(uint32_t id, uint32_t& outSlot) const;
    // True and the full id bound to the processor index in the slot.
    bool GetParamIdFromProcessorParamIndex(uint32_t slot, int32_t processorIndex,
                                           uint32_t& outId) const;

    // Slot-local ids; false for an unknown name or a missing or empty slot.
    bool FindParamIdByName(uint32_t slot, std::string_view name, uint32_t& outId) const;
    std::optional<uint32_t> GetParamIdByName(uint32_t slot, std::string_view name) const;
    // The same with slot * 60000 added (bit 31 kept).
    bool FindSlotParamIdByName(uint32_t slot, std::string_view name, uint32_t& outId) const;
    std::optional<uint32_t> GetSlotParamIdByName(uint32_t slot, std::string_view name) const;
    // "_Slot<n>_<name>" resolves <name> in slot n, anything else the whole name in slot 0;
    // true and the full id when found.
    bool FindParamIdByPrefixedName(std::string_view name, uint32_t& outId) const;

    // 0 and the slot-local id of a reserved host controller; 1 when there is none (the
    // output is left alone).
    int32_t GetReservedParam(uint32_t slot, int32_t controllerNumber, uint32_t& outId) const;
    // 0 and the slot-local id of the exact (channel, controller) pair; 1 when none.
    int32_t GetChannelControllerParam(uint32_t slot, int32_t channel, int32_t controllerNumber,
                                      uint32_t& outId) const;
    // 0xFFFFFFFF for a missing or empty slot.
    uint32_t GetFirstMIDICCHelperVstIndex(uint32_t slot) const;

    // Per-instance overrides. Each setter is true when the id names a descriptor of this
    // instance and stores the override; for any other id it changes nothing and is false.
    // The shared descriptor is left as the description made it.
    bool SetNameOverride(uint32_t id, const std::string& displayName);
    bool SetMappingOverride(uint32_t id, const MappingTools::PotardMapping& mapping);
    bool SetUnitOverride(uint32_t id, const std::string& unit);
    // Drops every override of one id, or of all ids.
    void ClearOverrides(uint32_t id);
    void ClearAllOverrides();

    // The override when one is set, else null.
    const std::string* FindNameOverride(uint32_t id) const;
    const MappingTools::PotardMapping* FindMappingOverride(uint32_t id) const;
    const std::string* FindUnitOverride(uint32_t id) const;

    // The override first, else the descriptor's mDisplayName / mMapping / mUnit (the
    // default descriptor's for an id that names nothing).
    const std::string& GetParamDisplayName(uint32_t id) const;
    const MappingTools::PotardMapping& GetParamMapping(uint32_t id) const;
    const std::string& GetParamUnit(uint32_t id) const;
    // The three answers above with the descriptor, from one lookup: what an instance shows
    // for a parameter as it makes it.
    struct SShownParam
    {
        const ParamDescriptor& mDescriptor;
        const std::string& mDisplayName;
        const std::string& mUnit;
        const MappingTools::PotardMapping& mMapping;
    };
    // What an instance without overrides shows: the descriptor's own texts and mapping.
    static SShownParam ShownAsDescribed(const ParamDescriptor& descriptor)
    {
        return {descriptor, descriptor.mDisplayName, descriptor.mUnit, descriptor.mMapping};
    }
    // The same for the id of the entry at index of the slot's own list (host or internal), which
    // the caller already holds: without overrides no look-up at all.
    SShownParam GetShownParam(uint32_t id, const std::vector<ParamDescriptor>& slotList, uint32_t index) const
    {
        if (!mOverrides.empty())
            return GetShownParam(id);
        return ShownAsDescribed(slotList[index]);
    }
    SShownParam GetShownParam(uint32_t id) const
    {
        const ParamDescriptor& descriptor = GetDescriptorFromParamId(id);
        if (mOverrides.empty())
            return ShownAsDescribed(descriptor);
        return GetShownParamWithOverrides(id, descriptor);
    }
    // Audio side: the same answer as GetParamMapping, read from a copy of the overrides
    // published for the audio side; never locks, never allocates.
    MappingTools::PotardMapping GetParamMappingForAudio(uint32_t id) const;

    // The controller's names for the mapping and unit changes: the same per-instance
    // overrides as SetMappingOverride and SetUnitOverride.
    bool SetParamMapping(uint32_t id, const MappingTools::PotardMapping& mapping)
    {
        return SetMappingOverride(id, mapping);
    }
    bool SetParamUnit(uint32_t id, const std::string& unit) { return SetUnitOverride(id, unit); }

    // Writes the descriptor's mReversedLinkParamId (the link is the description's, the same
    // for every instance); the field is only written when it changes. False for an id that
    // names nothing.
    bool SetReversedLinkParamId(uint32_t id, uint32_t linkId);

private:
    struct SParamOverride
    {
        std::optional<std::string> mDisplayName;
        std::optional<MappingTools::PotardMapping> mMapping;
        std::optional<std::string> mUnit;
    };

    // The slot's table or null, after the log lines of GetInstrumentParamDesc.
    const InstrumentParamDesc* FindTable(uint32_t slot) const;
    // GetDescriptorFromParamId for an id the cached tables do not hold: logged.
    const ParamDescriptor& GetDescriptorOutsideTables(uint32_t id) const;
    // The id's descriptor or null, logging as GetDescriptorFromParamId does.
    const ParamDescriptor* ResolveDescriptor(uint32_t id) const;
    const SParamOverride* FindOverride(uint32_t id) const;
    SShownParam GetShownParamWithOverrides(uint32_t id, const ParamDescriptor& descriptor) const;

    // The mapping overrides as the audio side reads them: sorted by id, never changed once
    // published.
    using MappingSnapshot = std::vector<std::pair<uint32_t, MappingTools::PotardMapping>>;
    // Message thread, after every change of the overrides.
    void PublishMappingsForAudio();

    std::vector<int32_t> mSlotToDescriptorsIndex;
    ParamDescriptor mDefaultDescriptor;
    // Tables never move once created, so the slots keep their addresses: the audio
    // thread then never reads the array's list, which another instance's parse may grow.
    // Atomic: a part's load re-points its slot while slot 0's block reads through it (a
    // table is never freed while the process runs, so the old one stays readable).
    std::vector<std::atomic<InstrumentParamDesc*>> mSlotTables;
    InstrumentParamDesc* TableOf(uint32_t slot) const
    {
        return slot < mSlotTables.size() ? mSlotTables[slot].load(std::memory_order_acquire) : nullptr;
    }
    std::unordered_map<uint32_t, SParamOverride> mOverrides;
    // The published snapshot; earlier ones are freed once no audio-side reader is inside.
    std::atomic<const MappingSnapshot*> mAudioMappings{nullptr};
    mutable std::atomic<int32_t> mAudioMappingReaders{0};
    std::vector<std::unique_ptr<const MappingSnapshot>> mMappingSnapshots;
};

// The slot's parameter-name prefix followed by the name: unchanged for slot 0,
// "_Slot" + slot + "_" + name otherwise. FindParamIdByPrefixedName reads it back.
std::string MakeSlotParamName(uint32_t slot, const std::string& name);
} // namespace WrapperLib
