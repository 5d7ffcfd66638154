#pragma once

// What the process-data manager and the mixer need of their neighbours, kept narrow so that
// the controller, the processor-slot manager, the mapping manager and MIDI learn can plug in
// (and tests can fake them).

#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/KelvoraProcessor/Hosting/RebufferizerCallbacks.h"
#include "enginelib/src/Params/ParamValue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace WrapperLib
{
class PlugInHandler;

// Entries of the controller's per-slot table of mandatory internal parameters read by the
// audio side.
enum EMandatoryParam : uint32_t
{
    kMandatoryKeyboardNote1 = 0, // first of the slot's 128 key parameters
    kMandatoryPresetLoading = 4,
    kMandatoryMultiCore = 21,
    kMandatorySlot1LowNote = 29,
    kMandatorySlot1HighNote = 30,
    kMandatorySlot1MidiChannel = 31,
    kMandatorySlot1Transpose = 32,
    kMandatorySlot1TransposeOctave = 33,
    kMandatorySlot2LowNote = 34, // the Slot2_ entries follow in the same order
    kMandatoryParamCount = 46,
};

// Per slot 0..2: the last value sent to the processor for each host parameter ([0]) and each
// internal parameter ([1]), by index inside the slot.
using SlotParamValueCache = std::array<std::array<std::vector<float>, 2>, 3>;

// What a block did with a host parameter, on its way to the controller's parameters.
struct SHostPlayedEntry
{
    enum EKind : uint8_t
    {
        kPlayed = 0,       // played by the host: the controller takes the host's road
        kPlayedMapped = 1, // a macro or a mapping target played by the host; its moves were made
        kMoved = 2,        // a target a macro or control moved in the block
    };
    uint32_t mParamId = 0;
    float mValue = 0.0f;
    // A played target's new base under its mappings (mHasBase), and the number that tells the
    // audio side when the published tables hold it.
    float mBase = 0.0f;
    uint32_t mSequence = 0;
    // Its place among everything the audio side played or moved (PlayedValueTable); 0: none.
    uint64_t mStamp = 0;
    uint8_t mKind = kPlayed;
    bool mHasBase = false;
};

// A target's base the host played, kept by the audio side until the published tables hold
// it, with where the tables that derived it keep it: a hint, valid for that publication only.
struct SPlayedBase
{
    uint32_t mParamId = 0;
    float mBase = 0.0f;
    uint32_t mSequence = 0;
    uint32_t mGeneration = 0; // of the tables mBaseIndex belongs to; 0: none
    uint32_t mBaseIndex = 0;
};

// An amount mapping of a target as one publication holds it: its mappable, the mappable's
// value then and what the mapping adds at that value.
struct SAmountRecord
{
    uint32_t mMappableId = 0;
    float mMappableValue = 0.0f;
    float mContribution = 0.0f;
};

// An amount target of one publication: its place in that publication's target list, where its
// base lives, and its amount mappings in order (mRecordCount of them from mFirstRecord).
struct SAmountTarget
{
    uint32_t mId = 0;
    uint32_t mPosition = 0;
    uint32_t mBaseIndex = 0;
    uint32_t mFirstRecord = 0;
    uint32_t mRecordCount = 0;
};
constexpr uint32_t kNoTargetPosition = 0xFFFFFFFFu;

// One target of a mapped (macro) parameter.
struct SMappedTarget
{
    int32_t mParamId = -1;
    float mValue = 0.0f;
};

// The macro and hardware mapping manager, as the audio side asks it. Called on the thread
// processing a slot: no allocation beyond the reserved vectors, no lock.
class IProcessMapping
{
public:
    virtual ~IProcessMapping() = default;

    // Family 0..2: set while "MapAssignModeOn" is 1 for that family.
    virtual bool IsAssignModeOn(uint32_t family) const = 0;
    // Whether any of the three families is in assign mode.
    virtual bool IsAnyAssignModeOn() const { return IsAssignModeOn(0) || IsAssignModeOn(1) || IsAssignModeOn(2); }
    virtual void StoreBaseValues(std::vector<float>& baseValues) = 0;
    // The targets (id, value) of a mapped parameter for the given value, read against the
    // caches of the values last sent.
    virtual void CollectMappedTargets(uint32_t paramId, float value, const SlotParamValueCache& caches,
                                      std::vector<SMappedTarget>& targets,
                                      std::vector<float>& baseValues) = 0;
    // The n-th mapped counterpart of a parameter; false when there is none.
    virtual bool GetNthMappedParamId(uint32_t paramId, uint32_t& outId, uint32_t n) const = 0;
    // The published base copy with the kept played bases written over it, in one read of the
    // tables (a base whose hint is of another publication is looked up again; none is written
    // when the copy could not be made).
    virtual void StorePlayedBaseValues(std::vector<float>& baseValues, const std::vector<SPlayedBase>& played)
    {
        (void)played;
        StoreBaseValues(baseValues);
    }
    // A host-played value of a mapping target is its total: the base under its mappings is
    // the played value less their contributions, read against the caches, into kept.mBase
    // with where the tables keep it (kept's hint). position: the target's place in the
    // publication CopyAmountTargets read, kNoTargetPosition when not known (looked up). False
    // when the parameter is no target with an amount mapping.
    virtual bool PlayedTargetBase(uint32_t paramId, uint32_t position, float played,
                                  const SlotParamValueCache& caches, SPlayedBase& kept) const
    {
        (void)paramId;
        (void)position;
        (void)played;
        (void)caches;
        (void)kept;
        return false;
    }
    // How many times the tables were published: a plain read, for the audio side's copies of
    // what a publication holds.
    virtual uint32_t PublicationCount() const { return 0; }
    // The targets, by increasing id, PlayedTargetBase finds a base for (those with an amount
    // mapping), with their places and amount mappings, into out and records without growing
    // them, and the generation of the tables they come from; false when they do not fit (or
    // are not known): PlayedTargetBase is then asked for each parameter.
    virtual bool CopyAmountTargets(std::vector<SAmountTarget>& out, std::vector<SAmountRecord>& records,
                                   uint32_t& generation) const
    {
        out.clear();
        records.clear();
        generation = 0;
        return false;
    }
    // In one read of the tables: the published value of each mappable of the slot into the
    // caches (the audio side sees a macro's value only when the host plays it; the message
    // thread moves it too), and the last played sequence number the message thread had
    // applied when it published them (values and bases played up to it are in the tables).
    virtual uint32_t WritePublishedMappableValues(SlotParamValueCache& caches, uint32_t slot) const
    {
        (void)caches;
        (void)slot;
        return 0;
    }
};

// The MIDI-learn assignment of one controller number and channel.
struct SMidiLearnAssignment
{
    int32_t mParamId = -1; // -1: not assigned
    float mLow = 0.0f;
    float mHigh = 1.0f;
    bool mRelative = false;
    int32_t mTakeoverMode = 0;
};

// MIDI learn, as the audio side asks it (thread processing the slot; no allocation).
class IProcessMidiLearn
{
public:
    virtual ~IProcessMidiLearn() = default;

    // Controller number 0..129, channel 0..15.
    virtual SMidiLearnAssignment GetAssignmentForCC(int32_t controllerNumber, int32_t channel) const = 0;
    // Applies the takeover mode to an incoming value (value in-out); false: do not send it.
    virtual bool ApplyTakeover(int32_t controllerNumber, int32_t channel, int32_t takeoverMode,
                               float& value, float incoming) = 0;
    // Puts the last-value tables back to unassigned (transport start, first offline block).
    virtual void ResetLastValueTables() = 0;
};

// The controller, as the process-data manager and the mixer read it. Unless a line says
// otherwise the reads may come from the audio side and neither lock nor allocate.
class IProcessDataController
{
public:
    virtual ~IProcessDataController() = default;

    // Message thread: the host has called process since the flag was last cleared.
    virtual bool IsAudioStarted() const = 0;
    // The slot's mandatory internal parameter of the given entry (EMandatoryParam), -1 when
    // absent (the bits of an internal id otherwise).
    virtual int32_t GetMandatoryParamId(uint32_t slot, uint32_t index) const = 0;
    // The id of slot 0's built-in internal parameter "MIDI Channel", -1 when absent.
    virtual int32_t GetMidiChannelParamId() const = 0;
    virtual bool GetSlotIdFromParamId(uint32_t paramId, uint32_t& slot) const = 0;
    // A descriptor with an empty name when the id has none.
    virtual const ParamDescriptor& GetDescriptorFromParamId(uint32_t paramId) const = 0;
    // The slot's host parameter descriptors as one array, index i being the host id
    // slot * 60000 + i: what GetDescriptorFromParamId gives for those ids. False when the
    // controller answers id by id only. Valid until the slot's instrument changes, which
    // never happens while the slot is processed.
    virtual bool GetHostDescriptors(uint32_t /*slot*/, const ParamDescriptor*& first, uint32_t& count) const
    {
        first = nullptr;
        count = 0;
        return false;
    }
    virtual bool GetParamIdFromProcessorParamIndex(uint32_t slot, int32_t processorIndex,
                                                   uint32_t& outId) const = 0;
    // The host index of the slot's first MIDI CC helper parameter, 0xFFFFFFFF when none.
    virtual uint32_t GetFirstMIDICCHelperVstIndex(uint32_t slot) const = 0;
    // The slot has an instrument (its entry of the slot-to-descriptor table is not negative).
    virtual bool HasInstrument(uint32_t slot) const = 0;
    // Message thread: the slot's number of host (isVst) or internal parameters.
    virtual uint32_t GetParamCount(uint32_t slot, bool isVst) const = 0;
    // The current value of a parameter as bytes: a float gives its 4 bytes. False (size 0,
    // data null) for an id without parameter.
    virtual bool GetParamBytes(uint32_t paramId, const void*& data, uint32_t& size) const = 0;
    // Message thread: the float of each of the slot's host (isVst) or internal parameters, by
    // index, as GetParamBytes gives it; an entry of data or of no parameter keeps its value.
    // False when the controller answers id by id only.
    virtual bool ReadSlotParamFloats(uint32_t /*slot*/, bool /*isVst*/, std::vector<float>& /*values*/) const
    {
        return false;
    }
    // Audio side: the float value published for the audio side, never read from the parameter
    // object itself; false for data or an id without parameter.
    virtual bool GetParamFloat(uint32_t paramId, float& out) const
    {
        const void* data = nullptr;
        uint32_t size = 0;
        if (!GetParamBytes(paramId, data, size) || size != sizeof(float) || data == nullptr)
            return false;
        std::memcpy(&out, data, sizeof(float));
        return true;
    }
    // The ids of the parameters that follow the given one; out is emptied first.
    virtual void GetLinkedParamIds(uint32_t paramId, std::vector<int32_t>& out) const = 0;
    // False when no parameter has followers: a block's changes then ask for none.
    virtual bool HasLinkedParams() const { return true; }
    // Null when there is none.
    virtual IProcessMapping* GetProcessMapping() = 0;
    virtual IProcessMidiLearn* GetProcessMidiLearn() = 0;
    // The editor shows the slot (the feedback of "while visible" requests is polled then).
    virtual bool IsEditorVisible(uint32_t slot) const = 0;

    // Message thread: the controller's single entry for parameter changes (source 3: the
    // change comes from the processor). The result is the controller's; the drain ignores it.
    virtual int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) = 0;
    // Message thread: a value the host played through a block becomes the host parameter's
    // value, as the host's own change of it on the controller would.
    virtual void ApplyHostPlayedValue(uint32_t paramId, float value)
    {
        (void)paramId;
        (void)value;
    }
    // Message thread: a value the audio side took care of in a block, a macro or mapping
    // target the host played or a target its mappings moved there; the controller takes it as
    // it is, without moving anything again.
    virtual void ApplyProcessMappedValue(const SHostPlayedEntry& entry) { ApplyHostPlayedValue(entry.mParamId, entry.mValue); }
    // Message thread: runs one drain of the values above, which a controller may wrap so that
    // what they change is published once per drain rather than once per value.
    virtual void ApplyHostPlayedBatch(CallableRef<void()> drain) { drain(); }
    // Message thread, after each drain of the output rings: publishes what the mixer gathered
    // in the feedback double buffer.
    virtual void ApplyProcessorOutputs() = 0;

    // The id of the slot's "KeyboardNote1", -1 when absent.
    int32_t GetKeyboardNoteBaseId(uint32_t slot) const
    {
        return GetMandatoryParamId(slot, kMandatoryKeyboardNote1);
    }
};

// The per-slot processor handlers of the processor-slot manager.
class IProcessorSlots
{
public:
    virtual ~IProcessorSlots() = default;

    virtual std::size_t GetSlotCount() const = 0;
    // Null when the slot holds no handler.
    virtual PlugInHandler* GetSlotHandler(std::size_t slot) = 0;
    // The processor id loaded in the slot, -1 when none.
    virtual int32_t GetSlotProcessorId(std::size_t slot) const = 0;
};
} // namespace WrapperLib
