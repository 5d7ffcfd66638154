#pragma once

#include "enginelib/src/Params/HostTextPool.h"
#include "enginelib/src/Params/MidiControllerSpace.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "basictools/Singleton.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace WrapperLib
{
// All descriptors of one instrument: the host and internal lists, the name index, the
// reserved and channel controllers, the processor bindings, the stream parameters and the
// item lists. Every id argument is a slot-local id (index, bit 31 for internal).
// Filled once per process while the description is parsed; read afterwards from the
// message thread and, for lookups, from the audio thread. It takes no lock.
class InstrumentParamDesc
{
public:
    // The MIDI CC helpers: one per channel (16) and controller number (0..129).
    static constexpr uint32_t kMidiCCHelperCount = kMidiChannels * kControllersPerChannel;
    static constexpr uint32_t kMidiCCHelpersPerChannel = kControllersPerChannel;
    // The mandatory parameters: the last 80 host parameters before the helpers, and the
    // last 54 internal parameters.
    static constexpr uint32_t kMandatoryVstParamCount = 80;
    static constexpr uint32_t kMandatoryInternalParamCount = 54;

    InstrumentParamDesc();
    InstrumentParamDesc(const InstrumentParamDesc&) = delete;
    InstrumentParamDesc& operator=(const InstrumentParamDesc&) = delete;

    void Reserve(uint32_t vstCount, uint32_t internalCount);

    // Registers name -> id; a name already present throws CException
    // "<name>: duplicate parameter name.".
    void AddParamName(const std::string& name, uint32_t id);

    // Append a descriptor; a duplicate name throws and appends nothing. The first helper
    // added (isMidiHelper) sets the first-helper index.
    void AddVstParamDescriptor(const ParamDescriptor& descriptor, bool isMidiHelper = false);
    void AddVstParamDescriptor(ParamDescriptor&& descriptor, bool isMidiHelper = false);
    void AddInternalParamDescriptor(const ParamDescriptor& descriptor);
    void AddInternalParamDescriptor(ParamDescriptor&& descriptor);

    uint32_t GetVstParamCount() const { return static_cast<uint32_t>(mVstParamDescriptors.size()); }
    uint32_t GetInternalParamCount() const
    {
        return static_cast<uint32_t>(mInternalParamDescriptors.size());
    }
    const std::vector<ParamDescriptor>& GetVstParamDescriptors() const { return mVstParamDescriptors; }
    const std::vector<ParamDescriptor>& GetInternalParamDescriptors() const
    {
        return mInternalParamDescriptors;
    }
    // The host parameters' titles and units in the host's form, made at the first call (from
    // any thread) once the list is complete.
    const HostTextPool& GetHostTexts() const;

    // The descriptor of the id, or the default descriptor after an error line. Success is
    // one bounds check and one indexed access.
    const ParamDescriptor& GetDescriptor(uint32_t id) const;
    // The descriptor of the id, or null (silently) when the id names nothing.
    const ParamDescriptor* FindDescriptor(uint32_t id) const;
    ParamDescriptor* FindDescriptor(uint32_t id);
    const ParamDescriptor& GetDefaultDescriptor() const { return mDefaultDescriptor; }
    // The descriptor of the id; an id out of range throws CException
    // "GetDescriptorForKelvoraMandatoryParameter".
    const ParamDescriptor& GetDescriptorForKelvoraMandatoryParameter(uint32_t id) const;

    // Name lookups hash the view without copying it.
    bool FindParamIdByName(std::string_view name, uint32_t& outId) const;
    std::optional<uint32_t> GetParamIdByName(std::string_view name) const;

    // Maps a host controller number to the named parameter (an unknown name does nothing);
    // a host parameter registered so loses its host flags and kMidiAssignable.
    void SetReservedParam(const std::string& name, int32_t controllerNumber);
    // Maps (channel, controller number) to the named parameter; channel -1 is every channel.
    void SetChannelControllerParam(const std::string& name, int32_t channel, int32_t controllerNumber);
    // 0 and the lowest controller number mapped to the id; 1 (and an info line) when none.
    int32_t GetReservedControllerForParam(uint32_t id, int32_t& outControllerNumber) const;
    const std::map<int32_t, uint32_t>& GetReservedParams() const { return mReservedParams; }
    const std::map<std::pair<int32_t, int32_t>, uint32_t>& GetChannelControllerParams() const
    {
        return mChannelControllerParams;
    }

    void AddStreamParamId(uint32_t id) { mStreamParamIds.insert(id); }
    const std::set<uint32_t>& GetStreamParamIds() const { return mStreamParamIds; }

    bool IsMandatoryParameter(uint32_t id) const;

    // The host index of the first helper; a soft assertion and 0xFFFFFFFF when none exists.
    uint32_t GetFirstMIDICCHelperVstIndex() const;
    static bool IsMidiCCHelper(uint32_t firstHelper, uint32_t index);
    static void ClearMidiAssignableFlags(std::vector<ParamDescriptor>& descriptors);

    void SetVersion(uint8_t major, uint8_t minor, uint8_t bugfix);
    uint8_t GetVersionMajor() const { return mVersionMajor; }
    uint8_t GetVersionMinor() const { return mVersionMinor; }
    uint8_t GetVersionBugfix() const { return mVersionBugfix; }
    void SetGeneratedVersion(const std::string& text) { mGeneratedVersion = text; }
    const std::string& GetGeneratedVersion() const { return mGeneratedVersion; }

    // Binds the id's descriptor to a processor parameter index (a later id for the same
    // index replaces the earlier one); false after an error line for an id out of range.
    bool SetDescriptorPlugInsBinding(uint32_t id, int32_t processorIndex);
    // Sets mTransmittedToProcessor; false after an error line for an id out of range.
    bool SetShouldBeSentToEngine(uint32_t id, bool value);
    // The slot-local id bound to a processor index: read-only, no allocation.
    bool FindParamIdByProcessorIndex(int32_t processorIndex, uint32_t& outId) const;
    const std::map<int32_t, uint32_t>& GetParamIdsByProcessorIndex() const
    {
        return mParamIdsByProcessorIndex;
    }

    // A new empty list (automatic values on), owned by the table for its whole life.
    ItemList* CreateItemList();
    uint32_t GetItemListCount() const { return static_cast<uint32_t>(mItemLists.size()); }

private:
    // Logs the out-of-range line of a binding setter; the descriptor or null.
    ParamDescriptor* FindDescriptorForBinding(uint32_t id, const char* method);
    template <class Descriptor>
    void AppendVst(Descriptor&& descriptor, bool isMidiHelper);
    template <class Descriptor>
    void AppendInternal(Descriptor&& descriptor);

    std::vector<ParamDescriptor> mVstParamDescriptors;
    std::map<int32_t, uint32_t> mReservedParams;
    std::map<std::pair<int32_t, int32_t>, uint32_t> mChannelControllerParams;
    std::vector<ParamDescriptor> mInternalParamDescriptors;
    std::set<uint32_t> mStreamParamIds;
    std::vector<std::unique_ptr<ItemList>> mItemLists;
    std::string mGeneratedVersion;
    ParamDescriptor mDefaultDescriptor;
    uint32_t mFirstMIDIHelper = kInvalidParamId;
    uint8_t mVersionMajor = 0;
    uint8_t mVersionMinor = 0;
    uint8_t mVersionBugfix = 0;
    // Keys view the names in mNameStorage, whose elements never move.
    std::unordered_map<std::string_view, uint32_t> mParamIdsByName;
    std::deque<std::string> mNameStorage;
    std::map<int32_t, uint32_t> mParamIdsByProcessorIndex;
    mutable std::once_flag mHostTextsOnce;
    mutable std::unique_ptr<const HostTextPool> mHostTexts;
};

// The descriptor tables of the process, by instrument index (0 is the plug-in's own
// instrument). Tables are appended, never removed, and never move once created: the names and
// texts every instance hands its host stay valid while any instance lives, and they come from
// the description, read once per process, not from the editor's layouts.
class InstrumentParamDescArray : public CSingleton<InstrumentParamDescArray>
{
    friend class CSingleton<InstrumentParamDescArray>;

public:
    ~InstrumentParamDescArray() override;

    uint32_t GetCount() const { return static_cast<uint32_t>(mInstruments.size()); }
    // Appends empty tables until there are at least count.
    void EnsureCount(uint32_t count);
    // The table at index; throws std::out_of_range at or beyond the count.
    InstrumentParamDesc& At(uint32_t index);
    const InstrumentParamDesc& At(uint32_t index) const;
    // The table at index, or null for index 0 and at or beyond the count.
    InstrumentParamDesc* GetAt(uint32_t index);

private:
    InstrumentParamDescArray();

    std::vector<std::unique_ptr<InstrumentParamDesc>> mInstruments;
};
} // namespace WrapperLib
