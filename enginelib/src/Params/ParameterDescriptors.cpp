/*
 * Keeps the parameter tables of the instruments and gives a plug-in instance a view of them by
 * slot. A table is filled by appending: a parameter's position in the VST or internal list becomes
 * its slot-local id, and its name enters one map that both lists share. The tables sit in an array
 * common to the instances. A proxy maps slots to tables, holds overrides of its own, and converts
 * between names, slot-local ids and full ids. A slot yields parameters only after
 * SetInstrumentIndexForSlot has given it a table, which the constructor does for slot 0.
 */
#include "enginelib/src/Params/ParameterDescriptors.h"

#include "basictools/Assert.h"
#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "enginelib/src/Params/InstrumentKinds.h"
#include "enginelib/src/Params/PartParameterPrefix.h"

#include <cctype>
#include <limits>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
constexpr const char* kSourceName = SourceFileName(__FILE__);

// A line with the usual source header: "ParameterDescriptors.cpp:<line> [ <method> ] ...".
template <class... Args>
void LogWithSource(const char* category, int level, int line, const char* method,
                   const Args&... values)
{
    CSingleton<CLog>::Instance()->Log(category, level, kSourceName, ':', line, " [ ", method, " ] ",
                                      values...);
}

// A macro because __LINE__ has to expand where the message is logged; inside the function it would
// give the same line for every caller.
#define LOG_DESCRIPTORS(category, level, method, ...)                                              \
    LogWithSource(category, level, __LINE__, method, __VA_ARGS__)

// The preset kind whose part prefixes name slot parameters.
constexpr int32_t kSlotParamPresetKind = kInstrumentQuodeckV;
} // namespace

// ---------------------------------------------------------------------------------------
// InstrumentParamDesc

const HostTextPool& InstrumentParamDesc::GetHostTexts() const
{
    // The pool is built from the VST list as it stands at the first call, so the table should be
    // complete by then. Threads that call at the same time wait for the one that builds it, and
    // later calls reuse the result.
    std::call_once(mHostTextsOnce,
                   [this]() { mHostTexts = std::make_unique<const HostTextPool>(mVstParamDescriptors); });
    return *mHostTexts;
}

InstrumentParamDesc::InstrumentParamDesc()
{
    mParamIdsByName.max_load_factor(1.0f);
}

void InstrumentParamDesc::Reserve(uint32_t vstCount, uint32_t internalCount)
{
    // Room for the whole list up front keeps the descriptors from being moved while they are
    // appended, which would invalidate pointers to them.
    mVstParamDescriptors.reserve(vstCount);
    mInternalParamDescriptors.reserve(internalCount);
    // The names of both lists go into the one map, hence the sum; the cast makes the addition in
    // size_t rather than 32 bits.
    mParamIdsByName.reserve(static_cast<size_t>(vstCount) + internalCount);
}

void InstrumentParamDesc::AddParamName(const std::string& name, uint32_t id)
{
    // One map serves both lists, so an internal parameter cannot take the name of a VST parameter
    // either.
    if (mParamIdsByName.find(name) != mParamIdsByName.end())
        THROW_EXCEPTION(name + ": duplicate parameter name.");
    mNameStorage.push_back(name);
    // The key is a view of the stored copy, not of the caller's string. A stored name must
    // therefore keep its address and its text for as long as the map refers to it.
    mParamIdsByName.emplace(std::string_view(mNameStorage.back()), id);
}

template <class Descriptor>
void InstrumentParamDesc::AppendVst(Descriptor&& descriptor, bool isMidiHelper)
{
    // Read before the push, so the id equals the position the descriptor is about to take: the
    // third VST parameter gets id 2.
    const uint32_t index = GetVstParamCount();
    AddParamName(descriptor.mName, index);
    // Set only once the name is accepted, so a refused descriptor leaves the table as it was.
    if (isMidiHelper && mFirstMIDIHelper == kInvalidParamId)
        mFirstMIDIHelper = index;
    // Comes last because forwarding an rvalue moves the descriptor's name away, and AddParamName
    // still had to read it.
    mVstParamDescriptors.push_back(std::forward<Descriptor>(descriptor));
}

template <class Descriptor>
void InstrumentParamDesc::AppendInternal(Descriptor&& descriptor)
{
    // Internal ids count from 0 with bit 31 set: the first is 0x80000000, the second 0x80000001.
    AddParamName(descriptor.mName, GetInternalParamCount() | kInternalParamIdFlag);
    mInternalParamDescriptors.push_back(std::forward<Descriptor>(descriptor));
}

void InstrumentParamDesc::AddVstParamDescriptor(const ParamDescriptor& descriptor, bool isMidiHelper)
{
    AppendVst(descriptor, isMidiHelper);
}

void InstrumentParamDesc::AddVstParamDescriptor(ParamDescriptor&& descriptor, bool isMidiHelper)
{
    AppendVst(std::move(descriptor), isMidiHelper);
}

void InstrumentParamDesc::AddInternalParamDescriptor(const ParamDescriptor& descriptor)
{
    AppendInternal(descriptor);
}

void InstrumentParamDesc::AddInternalParamDescriptor(ParamDescriptor&& descriptor)
{
    AppendInternal(std::move(descriptor));
}

// Takes a slot-local id: everything below bit 31 is used as the list index, without splitting off
// a slot. An index outside the list is logged and gives the table's default descriptor, so the
// reference can be used but may not belong to the id asked for.
const ParamDescriptor& InstrumentParamDesc::GetDescriptor(uint32_t inId) const
{
    if (IsInternalParamId(inId))
    {
        const uint32_t param_idx = inId & kParamIdValueMask;
        if (param_idx < mInternalParamDescriptors.size())
            return mInternalParamDescriptors[param_idx];
        LOG_DESCRIPTORS("internal", CLog::kError, "GetDescriptor", "out of range internal param idx ",
                        LOG_VAR(param_idx), LOG_VAR(mInternalParamDescriptors.size()));
        return mDefaultDescriptor;
    }
    if (inId < mVstParamDescriptors.size())
        return mVstParamDescriptors[inId];
    LOG_DESCRIPTORS("internal", CLog::kError, "GetDescriptor", "out of range vst param id ",
                    LOG_VAR(inId), LOG_VAR(mVstParamDescriptors.size()));
    return mDefaultDescriptor;
}

// The silent form of GetDescriptor: an unknown id gives nullptr and no log line. The pointer leads
// into a vector, so appending to that list can invalidate it.
const ParamDescriptor* InstrumentParamDesc::FindDescriptor(uint32_t id) const
{
    const std::vector<ParamDescriptor>& list =
        IsInternalParamId(id) ? mInternalParamDescriptors : mVstParamDescriptors;
    const uint32_t index = id & kParamIdValueMask;
    return index < list.size() ? &list[index] : nullptr;
}

ParamDescriptor* InstrumentParamDesc::FindDescriptor(uint32_t id)
{
    // The lists belong to this non-const object; the cast only takes off the const that sharing
    // the lookup put on.
    return const_cast<ParamDescriptor*>(std::as_const(*this).FindDescriptor(id));
}

const ParamDescriptor& InstrumentParamDesc::GetDescriptorForKelvoraMandatoryParameter(uint32_t id) const
{
    const ParamDescriptor* descriptor = FindDescriptor(id);
    // For callers that cannot go on without the parameter: an absent one throws instead of giving
    // the default descriptor.
    if (descriptor == nullptr)
        THROW_EXCEPTION("GetDescriptorForKelvoraMandatoryParameter");
    return *descriptor;
}

bool InstrumentParamDesc::FindParamIdByName(std::string_view name, uint32_t& outId) const
{
    const auto found = mParamIdsByName.find(name);
    // On a miss outId keeps what the caller had in it.
    if (found == mParamIdsByName.end())
        return false;
    outId = found->second;
    return true;
}

std::optional<uint32_t> InstrumentParamDesc::GetParamIdByName(std::string_view name) const
{
    uint32_t id = 0;
    if (FindParamIdByName(name, id))
        return id;
    return std::nullopt;
}

// Ties a controller number to a named parameter; a name the table lacks is ignored, and a second
// call for the same number replaces the first.
void InstrumentParamDesc::SetReservedParam(const std::string& name, int32_t controllerNumber)
{
    uint32_t id = 0;
    if (!FindParamIdByName(name, id))
        return;
    mReservedParams[controllerNumber] = id;
    // An internal id has bit 31 set and so fails this test: it is entered in the map, but its
    // descriptor keeps its flags.
    if (id < mVstParamDescriptors.size())
    {
        ParamDescriptor& descriptor = mVstParamDescriptors[id];
        // Replaces the whole word, not just the automation bit, so IsAutomatable answers false
        // from here on.
        descriptor.mVstFlags = kVstNoFlag;
        descriptor.mFlags &= ~kMidiAssignable;
    }
}

void InstrumentParamDesc::SetChannelControllerParam(const std::string& name, int32_t channel,
                                                    int32_t controllerNumber)
{
    uint32_t id = 0;
    // The channel and controller number form the key together; repeating a pair keeps the later
    // parameter.
    if (FindParamIdByName(name, id))
        mChannelControllerParams[{channel, controllerNumber}] = id;
}

int32_t InstrumentParamDesc::GetReservedControllerForParam(uint32_t id,
                                                           int32_t& outControllerNumber) const
{
    // The map is keyed by controller, so the search by parameter walks it in ascending order. A
    // parameter reserved for several controllers reports the lowest number. The return value is a
    // status, 0 for found and 1 for not found.
    for (const auto& [controllerNumber, reservedId] : mReservedParams)
    {
        if (reservedId == id)
        {
            outControllerNumber = controllerNumber;
            return 0;
        }
    }
    LOG_DESCRIPTORS("midi", CLog::kInfo, "GetReservedControllerForParam",
                    "BaseController::getMidiControllerAssignment : cannot found steinberg id for parameter",
                    id);
    return 1;
}

// The mandatory parameters are recognised by place, not by name: they end the internal list, and
// in the VST list they stand right before the first MIDI helper, or at the end without helpers.
// Appending others behind them would therefore change the answer.
bool InstrumentParamDesc::IsMandatoryParameter(uint32_t id) const
{
    if (IsInternalParamId(id))
    {
        const uint32_t count = GetInternalParamCount();
        // A shorter list would make the unsigned subtraction below wrap to a huge number.
        if (count < kMandatoryInternalParamCount)
            return false;
        return count - kMandatoryInternalParamCount <= (id & kParamIdValueMask);
    }
    const uint32_t end = mFirstMIDIHelper != kInvalidParamId ? mFirstMIDIHelper : GetVstParamCount();
    if (end < kMandatoryVstParamCount)
        return false;
    // Were the mandatory count 10 and the first helper 150, ids from 140 up would answer true,
    // helpers included.
    return end - kMandatoryVstParamCount <= id;
}

uint32_t InstrumentParamDesc::GetFirstMIDICCHelperVstIndex() const
{
    // The value compared with is kInvalidParamId, which the member holds until a helper is
    // appended.
    SoftAssert("internal", mFirstMIDIHelper != static_cast<uint32_t>(~0),
               "First midi helper index is not initialized ");
    return mFirstMIDIHelper;
}

bool InstrumentParamDesc::IsMidiCCHelper(uint32_t firstHelper, uint32_t index)
{
    // Summed in 64 bits: with firstHelper at kInvalidParamId a 32-bit sum would wrap round to a
    // small bound. The first comparison already turns down ordinary indexes in that case.
    return firstHelper <= index && static_cast<uint64_t>(index) < static_cast<uint64_t>(firstHelper) + kMidiCCHelperCount;
}

void InstrumentParamDesc::ClearMidiAssignableFlags(std::vector<ParamDescriptor>& descriptors)
{
    // The mask is 64 bits wide, like mFlags, so its complement clears bit 16 and keeps the rest.
    for (ParamDescriptor& descriptor : descriptors)
        descriptor.mFlags &= ~kMidiAssignable;
}

void InstrumentParamDesc::SetVersion(uint8_t major, uint8_t minor, uint8_t bugfix)
{
    mVersionMajor = major;
    mVersionMinor = minor;
    mVersionBugfix = bugfix;
}

// Shared by the setters below, which pass their own name so that the log line points at the
// caller.
ParamDescriptor* InstrumentParamDesc::FindDescriptorForBinding(uint32_t inParamId, const char* method)
{
    ParamDescriptor* descriptor = FindDescriptor(inParamId);
    if (descriptor != nullptr)
        return descriptor;
    if (IsInternalParamId(inParamId))
    {
        const uint32_t param_index = inParamId & kParamIdValueMask;
        LOG_DESCRIPTORS("parameters", CLog::kError, method, "out of range internal param index ",
                        LOG_VAR(param_index));
    }
    else
    {
        LOG_DESCRIPTORS("parameters", CLog::kError, method, "out of range vst param index ",
                        LOG_VAR(inParamId));
    }
    return nullptr;
}

bool InstrumentParamDesc::SetDescriptorPlugInsBinding(uint32_t id, int32_t processorIndex)
{
    ParamDescriptor* descriptor = FindDescriptorForBinding(id, "SetDescriptorPlugInsBinding");
    if (descriptor == nullptr)
        return false;
    // Every instance binds the same processor to the same table: only a value that differs
    // is written, so later instances never write memory that running audio threads read.
    if (descriptor->mProcessorParamIndex != processorIndex)
        descriptor->mProcessorParamIndex = processorIndex;
    // The reverse map follows the same rule and is touched only where it differs. When two
    // parameters are bound to one processor index, the later id stays.
    const auto found = mParamIdsByProcessorIndex.find(processorIndex);
    if (found == mParamIdsByProcessorIndex.end())
        mParamIdsByProcessorIndex.emplace(processorIndex, id);
    else if (found->second != id)
        found->second = id;
    return true;
}

bool InstrumentParamDesc::SetShouldBeSentToEngine(uint32_t id, bool value)
{
    ParamDescriptor* descriptor = FindDescriptorForBinding(id, "SetShouldBeSentToEngine");
    if (descriptor == nullptr)
        return false;
    // Compared before writing for the same reason as the processor index: the table is shared with
    // instances that are already running.
    if (descriptor->mTransmittedToProcessor != value)
        descriptor->mTransmittedToProcessor = value;
    return true;
}

bool InstrumentParamDesc::FindParamIdByProcessorIndex(int32_t processorIndex, uint32_t& outId) const
{
    const auto found = mParamIdsByProcessorIndex.find(processorIndex);
    if (found == mParamIdsByProcessorIndex.end())
        return false;
    // The id comes out as it was bound, without a slot; the proxy adds the slot.
    outId = found->second;
    return true;
}

ItemList* InstrumentParamDesc::CreateItemList()
{
    // Each list is allocated on its own, so the raw pointers that descriptors keep stay good when
    // mItemLists grows. The table remains the owner.
    mItemLists.push_back(std::make_unique<ItemList>());
    return mItemLists.back().get();
}

// ---------------------------------------------------------------------------------------
// InstrumentParamDescArray

InstrumentParamDescArray::InstrumentParamDescArray() = default;
InstrumentParamDescArray::~InstrumentParamDescArray() = default;

void InstrumentParamDescArray::EnsureCount(uint32_t count)
{
    // Only ever grows the array. Tables are separate allocations, so the addresses that proxies
    // keep for their slots survive the growth.
    while (mInstruments.size() < count)
        mInstruments.push_back(std::make_unique<InstrumentParamDesc>());
}

InstrumentParamDesc& InstrumentParamDescArray::At(uint32_t index)
{
    // at() throws std::out_of_range for an index past the end, which FindTable relies on.
    return *mInstruments.at(index);
}

const InstrumentParamDesc& InstrumentParamDescArray::At(uint32_t index) const
{
    return *mInstruments.at(index);
}

InstrumentParamDesc* InstrumentParamDescArray::GetAt(uint32_t index)
{
    // Index 0 is turned down here like one past the end, while At does return instrument 0.
    if (index == 0 || index >= mInstruments.size())
        return nullptr;
    return mInstruments[index].get();
}

// ---------------------------------------------------------------------------------------
// InstrumentParamDescProxy

InstrumentParamDescProxy::InstrumentParamDescProxy(uint32_t slotCount)
    : mSlotToDescriptorsIndex(slotCount, -1), mSlotTables(slotCount)
{
    // No slot has a table yet, matching the -1 each one starts with in the index list.
    for (std::atomic<InstrumentParamDesc*>& table : mSlotTables)
        table.store(nullptr);
    // The array first, so that slot 0 can keep the address of instrument 0.
    InstrumentParamDescArray* array = InstrumentParamDescArray::Instance();
    if (array->GetCount() == 0)
        array->EnsureCount(1);
    // With a slotCount of 0 this logs, returns false and leaves the proxy without slots.
    SetInstrumentIndexForSlot(0, 0);
}

bool InstrumentParamDescProxy::SetInstrumentIndexForSlot(uint32_t inSlotId, int32_t instrumentIndex)
{
    if (inSlotId >= mSlotToDescriptorsIndex.size())
    {
        LOG_DESCRIPTORS("internal", CLog::kError, "SetInstrumentIndexForSlot", "out of range slot id ",
                        LOG_VAR(inSlotId), LOG_VAR(mSlotToDescriptorsIndex.size()));
        return false;
    }
    // Any negative index means an empty slot and is stored as -1, so -1 and -5 do not count as a
    // change.
    const int32_t index = instrumentIndex < 0 ? -1 : instrumentIndex;
    if (mSlotToDescriptorsIndex[inSlotId] != index)
    {
        // The slot's ids now name other parameters: its overrides no longer apply.
        for (auto it = mOverrides.begin(); it != mOverrides.end();)
            it = GetParamIdSlot(it->first) == inSlotId ? mOverrides.erase(it) : std::next(it);
        // Called after the loop, when the slot's old overrides are already gone from the map.
        PublishMappingsForAudio();
    }
    mSlotToDescriptorsIndex[inSlotId] = index;
    InstrumentParamDescArray* array = InstrumentParamDescArray::Instance();
    // The release order makes what was written to the table before this store visible to a thread
    // that loads the pointer with acquire. An index beyond the array is recorded with a null
    // table; GetInstrumentParamDesc then asks the array by index, which succeeds once EnsureCount
    // has created the table.
    mSlotTables[inSlotId].store(index >= 0 && static_cast<uint32_t>(index) < array->GetCount()
                                    ? &array->At(static_cast<uint32_t>(index))
                                    : nullptr,
                                std::memory_order_release);
    return true;
}

int32_t InstrumentParamDescProxy::GetInstrumentIndexForSlot(uint32_t slot) const
{
    // -1 stands both for an empty slot and for a slot number out of range, so HasInstrument is
    // false for either.
    return slot < mSlotToDescriptorsIndex.size() ? mSlotToDescriptorsIndex[slot] : -1;
}

bool InstrumentParamDescProxy::HasInstrument(uint32_t slot) const
{
    return GetInstrumentIndexForSlot(slot) >= 0;
}

// Tries the kept pointer first. Failing that, it takes the logging path and turns its exception
// into nullptr, so the lookups built on it need only a null test.
const InstrumentParamDesc* InstrumentParamDescProxy::FindTable(uint32_t inSlotId) const
{
    if (const InstrumentParamDesc* table = TableOf(inSlotId))
        return table;
    try
    {
        return &GetInstrumentParamDesc(inSlotId);
    }
    catch (const std::out_of_range&)
    {
        return nullptr;
    }
}

// Throws std::out_of_range for an unknown slot, for an empty one, and, through At, for an index
// the array has not reached. The first two are logged before the throw.
const InstrumentParamDesc& InstrumentParamDescProxy::GetInstrumentParamDesc(uint32_t inSlotId) const
{
    if (inSlotId >= mSlotToDescriptorsIndex.size())
    {
        LOG_DESCRIPTORS("parameters", CLog::kError, "GetInstrumentParamDesc", "out of range slot id ",
                        LOG_VAR(inSlotId), LOG_VAR(mSlotToDescriptorsIndex.size()));
        throw std::out_of_range("out of range slot id");
    }
    const int32_t index = mSlotToDescriptorsIndex[inSlotId];
    if (index < 0)
    {
        LOG_DESCRIPTORS("parameters", CLog::kError, "GetInstrumentParamDesc", "slot ", inSlotId,
                        " is not mapped to an InstrumentParamDesc");
        throw std::out_of_range("empty slot");
    }
    if (const InstrumentParamDesc* table = TableOf(inSlotId))
        return *table;
    return InstrumentParamDescArray::Instance()->At(static_cast<uint32_t>(index));
}

InstrumentParamDesc& InstrumentParamDescProxy::GetInstrumentParamDesc(uint32_t slot)
{
    // Tables are owned, writable, by the array; this view only hands them out.
    return const_cast<InstrumentParamDesc&>(std::as_const(*this).GetInstrumentParamDesc(slot));
}

uint32_t InstrumentParamDescProxy::GetVstParamCount(uint32_t slot) const
{
    const InstrumentParamDesc* table = FindTable(slot);
    // A slot without a table counts 0 parameters, so a loop over them simply does not run.
    return table != nullptr ? table->GetVstParamCount() : 0;
}

uint32_t InstrumentParamDescProxy::GetInternalParamCount(uint32_t slot) const
{
    const InstrumentParamDesc* table = FindTable(slot);
    return table != nullptr ? table->GetInternalParamCount() : 0;
}

bool InstrumentParamDescProxy::IsIndexOutOfRange(uint32_t inSlotId, uint32_t inSlotParamIdx,
                                                 bool isVst) const
{
    const InstrumentParamDesc* table = FindTable(inSlotId);
    // Without a table every index is out of range, so callers need no separate test for an empty
    // slot.
    if (table == nullptr)
        return true;
    const uint32_t count = isVst ? table->GetVstParamCount() : table->GetInternalParamCount();
    if (inSlotParamIdx < count)
        return false;
    CSingleton<CLog>::Instance()->Log(
        "parameters", CLog::kError,
        isVst ? "InstrumentParamDescProxy: out of range vst param index "
              : "InstrumentParamDescProxy: out of range internal param index ",
        LOG_VAR(inSlotParamIdx), LOG_VAR(inSlotId));
    return true;
}

const ParamDescriptor& InstrumentParamDescProxy::GetDescriptor(uint32_t slot, uint32_t slotLocalId) const
{
    const InstrumentParamDesc* table = FindTable(slot);
    // Two defaults are possible: the proxy's own when the slot has no table, and the table's when
    // the table does not hold the id.
    return table != nullptr ? table->GetDescriptor(slotLocalId) : mDefaultDescriptor;
}

// Takes a full id: 120005 decodes to slot 2, VST index 5. The range check comes before the table
// is asked, so a miss gives the proxy's own default and not the table's; ResolveDescriptor
// recognises a miss by that address.
const ParamDescriptor& InstrumentParamDescProxy::GetDescriptorOutsideTables(uint32_t id) const
{
    const SParamIdParts parts = DecodeParamId(id);
    // Everything the tables do not hold goes the logged way.
    if (IsIndexOutOfRange(parts.mSlot, parts.mIndex, parts.mIsVst))
        return mDefaultDescriptor;
    const InstrumentParamDesc* table = FindTable(parts.mSlot);
    return table != nullptr ? table->GetDescriptor(GetSlotLocalParamId(id)) : mDefaultDescriptor;
}

bool InstrumentParamDescProxy::MakeParamId(uint32_t slot, uint32_t index, bool isVst,
                                           uint32_t& outId) const
{
    // Checked before building, because BuildParamId would turn an oversized index into an id of
    // the next slot. Slot 2 with index 5 gives 120005, plus bit 31 for an internal parameter.
    if (IsIndexOutOfRange(slot, index, isVst))
        return false;
    outId = BuildParamId(slot, index, isVst);
    return true;
}

bool InstrumentParamDescProxy::GetSlotIdFromParamId(uint32_t id, uint32_t& outSlotId) const
{
    // Written even when the result is false. With three slots, id 180007 decodes to slot 3 and
    // fails; a slot in range passes even if it is empty.
    outSlotId = GetParamIdSlot(id);
    if (outSlotId < mSlotToDescriptorsIndex.size())
        return true;
    LOG_DESCRIPTORS("internal", CLog::kError, "GetSlotIdFromParamId", "out of range slot id ",
                    LOG_VAR(outSlotId), LOG_VAR(mSlotToDescriptorsIndex.size()));
    return false;
}

bool InstrumentParamDescProxy::GetParamIdFromProcessorParamIndex(uint32_t slot, int32_t processorIndex,
                                                                 uint32_t& outId) const
{
    const InstrumentParamDesc* table = FindTable(slot);
    if (table == nullptr)
        return false;
    uint32_t stored = 0;
    if (!table->FindParamIdByProcessorIndex(processorIndex, stored))
        return false;
    // The table stores the id without a slot, so it is taken apart and rebuilt for this one: a
    // stored 7 in slot 1 becomes 60007.
    const uint32_t index = stored & kParamIdValueMask;
    const bool isVst = IsVstParamId(stored);
    if (IsIndexOutOfRange(slot, index, isVst))
        return false;
    outId = BuildParamId(slot, index, isVst);
    return true;
}

bool InstrumentParamDescProxy::FindParamIdByName(uint32_t slot, std::string_view name,
                                                 uint32_t& outId) const
{
    const InstrumentParamDesc* table = FindTable(slot);
    // Gives the slot-local id as the table stores it. FindSlotParamIdByName returns the full id
    // instead; for slot 0 the two are equal.
    return table != nullptr && table->FindParamIdByName(name, outId);
}

std::optional<uint32_t> InstrumentParamDescProxy::GetParamIdByName(uint32_t slot,
                                                                   std::string_view name) const
{
    uint32_t id = 0;
    if (FindParamIdByName(slot, name, id))
        return id;
    return std::nullopt;
}

bool InstrumentParamDescProxy::FindSlotParamIdByName(uint32_t slot, std::string_view name,
                                                     uint32_t& outId) const
{
    uint32_t id = 0;
    if (!FindParamIdByName(slot, name, id))
        return false;
    // Adds the slot and keeps bit 31: index 12 in slot 1 becomes 60012. The local id keeps outId
    // unwritten on a miss.
    outId = MakeFullParamId(slot, id);
    return true;
}

std::optional<uint32_t> InstrumentParamDescProxy::GetSlotParamIdByName(uint32_t slot,
                                                                       std::string_view name) const
{
    uint32_t id = 0;
    if (FindSlotParamIdByName(slot, name, id))
        return id;
    return std::nullopt;
}

namespace
{
// Reads an unsigned decimal number as the standard conversion does (white space and a sign
// accepted, a minus negating modulo 2^64); false without digits or on overflow.
bool ReadUnsigned(std::string_view text, size_t& position, uint64_t& value)
{
    size_t i = position;
    // The casts matter because isspace and isdigit are undefined for a negative char, which a byte
    // above 127 can be.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const size_t digitsStart = i;
    uint64_t number = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    {
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        // Tests before multiplying, since an unsigned overflow would pass unnoticed. With number
        // at 1844674407370955161, a digit 5 reaches exactly the 64-bit maximum and is accepted; a
        // digit 6 lowers the limit to ...160 and is refused.
        if (number > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    if (i == digitsStart)
        return false;
    // Two's complement negation: "-1" gives 2^64 - 1. The outputs are written only here, so a
    // failed read leaves position and value as they were.
    value = negative ? (~number + 1) : number;
    position = i;
    return true;
}
} // namespace

// Reads the slot from the name itself: "_Slot2_Gain" looks up "Gain" in slot 2 and returns a full
// id. A name without the prefix is looked up whole in slot 0.
bool InstrumentParamDescProxy::FindParamIdByPrefixedName(std::string_view name, uint32_t& outId) const
{
    constexpr std::string_view kPrefix = "_Slot";
    uint32_t slot = 0;
    std::string_view key = name;
    if (name.substr(0, kPrefix.size()) == kPrefix)
    {
        size_t position = kPrefix.size();
        uint64_t number = 0;
        // A prefix without a number, or without an underscore after it, is not a slot prefix:
        // "_Slot2" stays whole and is searched in slot 0.
        if (ReadUnsigned(name, position, number) && position < name.size() && name[position] == '_')
        {
            // A number beyond every slot still fails in the lookup, with its log line.
            slot = static_cast<uint32_t>(
                std::min<uint64_t>(number, std::numeric_limits<uint32_t>::max()));
            key = name.substr(position + 1);
        }
    }
    uint32_t id = 0;
    if (!FindParamIdByName(slot, key, id))
        return false;
    outId = MakeFullParamId(slot, id);
    return true;
}

// Returns a status, 0 when found and 1 otherwise. outId receives the id as the table stores it,
// without the slot, and is untouched on failure.
int32_t InstrumentParamDescProxy::GetReservedParam(uint32_t slot, int32_t controllerNumber,
                                                   uint32_t& outId) const
{
    const InstrumentParamDesc* table = FindTable(slot);
    if (table == nullptr)
        return 1;
    const std::map<int32_t, uint32_t>& reserved = table->GetReservedParams();
    const auto found = reserved.find(controllerNumber);
    if (found != reserved.end())
    {
        outId = found->second;
        return 0;
    }
    LOG_DESCRIPTORS("midi", CLog::kInfo, "GetReservedParam",
                    "BaseController::getMidiControllerAssignment : VST reserved not defined in "
                    "parameter for steinberg id",
                    controllerNumber);
    return 1;
}

int32_t InstrumentParamDescProxy::GetChannelControllerParam(uint32_t slot, int32_t channel,
                                                            int32_t controllerNumber,
                                                            uint32_t& outId) const
{
    const InstrumentParamDesc* table = FindTable(slot);
    if (table == nullptr)
        return 1;
    const auto& controllers = table->GetChannelControllerParams();
    const auto found = controllers.find({channel, controllerNumber});
    // An unassigned pair is reported by the status alone, without the log line GetReservedParam
    // writes.
    if (found == controllers.end())
        return 1;
    outId = found->second;
    return 0;
}

uint32_t InstrumentParamDescProxy::GetFirstMIDICCHelperVstIndex(uint32_t slot) const
{
    const InstrumentParamDesc* table = FindTable(slot);
    // An absent table gives the same kInvalidParamId that a table without helpers holds.
    return table != nullptr ? table->GetFirstMIDICCHelperVstIndex() : kInvalidParamId;
}

const ParamDescriptor* InstrumentParamDescProxy::ResolveDescriptor(uint32_t id) const
{
    const ParamDescriptor& descriptor = GetDescriptorFromParamId(id);
    // A miss is known by address, not by content: a real descriptor may hold only default values
    // and still counts as found.
    return &descriptor != &mDefaultDescriptor ? &descriptor : nullptr;
}

bool InstrumentParamDescProxy::SetReversedLinkParamId(uint32_t id, uint32_t linkId)
{
    // Tested first because GetInstrumentParamDesc throws for a slot without a table; with this, an
    // unknown id returns false.
    if (ResolveDescriptor(id) == nullptr)
        return false;
    ParamDescriptor* descriptor =
        GetInstrumentParamDesc(GetParamIdSlot(id)).FindDescriptor(GetSlotLocalParamId(id));
    // Every instance sets the same link; leaving an equal value alone keeps later instances
    // from writing memory that running audio threads read.
    if (descriptor != nullptr && descriptor->mReversedLinkParamId != linkId)
        descriptor->mReversedLinkParamId = linkId;
    return descriptor != nullptr;
}

std::string MakeSlotParamName(uint32_t slot, const std::string& name)
{
    // The prefix comes from one fixed preset kind, whatever instrument the slot holds.
    return GetPartParameterPrefix(static_cast<int32_t>(slot), kSlotParamPresetKind).mNamePrefix + name;
}
} // namespace WrapperLib
