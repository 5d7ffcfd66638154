#pragma once

// The meeting point of the message thread and the threads that process the slots: one
// storage block, allocated once, with per slot the arrays handed to the processor and the
// single-producer single-consumer rings that carry values both ways.

#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackRingBuffer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/MessageThreadWaker.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPool.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataRings.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataSlotQueues.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataNeighbours.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/SlotCacheHandOver.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace Steinberg
{
namespace Vst
{
struct ProcessData;
class IParameterChanges;
class IParamValueQueue;
}
} // namespace Steinberg

namespace WrapperLib
{
class PlugInHandler;
struct SCcRoute;

// Keeps the GUI runtime alive while it exists and drains the output rings on the message
// thread: every 20 ms while the audio side hands anything over, not at all while it hands
// nothing. The audio side wakes the message thread when it queues after the drains went idle.
class ProcessDataManager : public juce::Timer
{
public:
    static constexpr int kDrainPeriodMs = 20;
    static constexpr uint32_t kMaxOutputDataPerBlock = 512;
    static constexpr uint32_t kMaxReleasesPerTick = 4098;
    static constexpr uint32_t kMaxOutputEntriesPerTick = 514;
    static constexpr uint8_t kNoPartNote = 255;
    // Played targets whose base waits for the message thread, and moved host values per block.
    static constexpr std::size_t kMaxPlayedValues = 64;
    static constexpr std::size_t kMaxMovedHostValues = 256;
    static constexpr std::size_t kMaxBaseValues = 4096;
    static constexpr std::size_t kMaxAmountTargets = 1024;
    static constexpr std::size_t kMaxAmountRecords = 2048;

    ProcessDataManager();
    ProcessDataManager(const ProcessDataManager&) = delete;
    ProcessDataManager& operator=(const ProcessDataManager&) = delete;
    // Frees every queued data block; never lets a pool error escape.
    ~ProcessDataManager() override;

    // Message thread, once; a second call logs and replaces the controller.
    void SetUp(IProcessDataController* controller);
    bool IsSetUp() const { return mSetUp.load(); }

    // Processing set-up (no block running): every feedback stream of every slot follows the rate.
    void SetSampleRate(double rate);
    // Message thread, right after the slot's parameters were bound to its processor: the
    // value caches of the slot from the current values, and slot 0's all-sounds-off and
    // all-notes-off ids. Nothing for a slot without instrument. The caller holds every slot
    // whose block reads the caches (slot 0's load holds them all): they are written in place.
    void InitSlotParamCache(uint32_t slot);
    // The same for a part (slot 1 or 2) whose load holds only the part while slot 0 plays on
    // and reads the part's caches: the new caches are published, and the audio side takes
    // them over at its first block holding the part (AdoptSlotParamCache). Slot 0 and slots
    // outside the parts are written in place.
    void PublishSlotParamCache(uint32_t slot);
    // Audio side, right after it took part slot for the block, before any slot's set-up.
    void AdoptSlotParamCache(uint32_t slot) noexcept
    {
        if (slot != 0 && slot < mCacheHandOvers.size())
            mCacheHandOvers[slot].Adopt(mParamValueCache[slot]);
    }
    // Message thread: a part's caches published and not taken over yet.
    bool IsSlotParamCachePending(uint32_t slot) const
    {
        return slot < mCacheHandOvers.size() && mCacheHandOvers[slot].IsPending();
    }
    // Message thread, no block running: the slot holds exactly count feedback streams.
    void ResizeFeedbackStreams(uint32_t slot, uint32_t count);
    void SetFeedbackStreamCount(uint32_t slot, uint32_t count, double rate);
    // Null when index is not below the slot's stream count.
    FeedbackRingBuffer* GetFeedbackStream(uint32_t slot, uint32_t index);

    // Slot 0's mandatory parameter m (EMandatoryParam) as an item index of its list (centred:
    // around the middle item). outIndex is left alone when m is beyond the table, no
    // controller is set or the parameter is absent.
    virtual void GetMandatoryParamItemIndex(int32_t& outIndex, uint32_t m, bool centred);

    // Thread processing the slot, before the processor's block: completes the block with the
    // host's buses, the queued messages, values and notes, the host's automation and events.
    void SetUpKelvoraProcessData(Steinberg::Vst::ProcessData& data, Processor::KelvoraProcessData& block,
                                 uint32_t slot, IProcessorSlots& slots);
    // One normalised value of one plug-in parameter to the processor of its slot: into the
    // block now, or (deferred) into the slot's delayed ring for the next block.
    void AddParameterPacketOnAudioEngineQueue(Processor::KelvoraProcessData& block, IProcessorSlots& slots,
                                              uint32_t paramId, int32_t sampleOffset, bool deferred,
                                              float value);
    // One MIDI packet into the slot's input array, with the part settings for slots 1 and 2.
    void ProcessMidiEventInSlots(uint32_t slot, Processor::KelvoraProcessData& block,
                                 const Processor::KelvoraMIDIPacket& packet, bool fromQueue);

    // Thread processing the slot, right after the processor's block: moves its outputs into
    // the rings, the feedback streams and the host's output events.
    void TearDownKelvoraProcessData(Processor::KelvoraProcessData& block, Steinberg::Vst::ProcessData& data,
                                    uint32_t slot, IProcessorSlots& slots);
    // The note events of a packet array into the keyboard display entries.
    void CollectKeyboardNotes(const Processor::KelvoraMIDIPacket* packets, uint32_t count, uint32_t slot,
                              int32_t base);
    // Message thread: applies what the processors produced, then keeps the drains going every
    // 20 ms while the audio side queues, and stops them after a period without anything queued.
    void timerCallback() override;
    // Audio side: the block queued something for the message thread that no ring shows (a
    // feedback poll). Heard of at the next SignalQueuedOutputs.
    void NoteOutputQueued() { mOutputQueuedInBlock = true; }
    // Audio side, after a block's pushes: wakes the message thread's drains when the block
    // queued anything and they have gone idle. One test of a flag when nothing was queued; no
    // lock and no allocation either way.
    void SignalQueuedOutputs()
    {
        if (mOutputQueuedInBlock)
            SignalOutputs();
    }
    // Message thread: whether the drains are idle, waiting for the audio side to queue.
    bool AreDrainsIdle() const { return mDrainsIdle.load(); }
    // Message thread: the drain's share of what the host played, in the order it was played,
    // as each tick of the drains applies it.
    void TakeOverHostPlayedValues() { DrainHostPlayedValues(); }
    // Message thread, inside a host's call (a preset load's too): only the latest value and
    // base of each parameter the audio side played or moved since the last one taken, a short
    // pass whatever the ring holds; the ring's older entries are passed over after it.
    void TakeLatestPlayedValues();
    // Message thread, inside a host's call that reads what the plug-in holds (a state, a
    // value): the pass above, then DrainIfDue, within each tick's bounds.
    void TakeForHostCall();
    // Message thread, from the host's own calls into the controller: the drain above once its
    // period has passed since the last drain. Without an editor no Linux host runs the plug-in's
    // message loop, so these calls keep outputs, released blocks and host-played values moving.
    // A drain whose controller calls reach the host, and the host calling back, drain nothing.
    void DrainIfDue();
    // Any thread: whether DrainIfDue could drain now. Lets a caller skip the message-thread test,
    // which takes a lock, on every call between two drains.
    bool DrainMayBeDue() const;
    // Any thread: whether the audio side played or moved a value since the last one taken (a
    // hint: the message thread's take decides).
    bool HasUntakenPlayedValues() const;

    // Empties every ring of the slot, freeing queued data. Only while the slot is locked
    // against processing (or processing has stopped).
    void ClearSlotQueues(uint32_t slot);

    // Message thread (the ring's reader): forgets the output values the slot's processing
    // queued and the message thread has not applied yet.
    void DropQueuedOutputParams(uint32_t slot);

    // Thread processing the slot: one output parameter for the message thread, which is woken
    // when its drains are idle; false (and a log line) when the ring is full.
    bool AddParameterPacketOnOutputQueue(uint32_t slot, const SOutputParamEntry& entry)
    {
        const bool queued = QueueOutputParam(slot, entry);
        SignalQueuedOutputs();
        return queued;
    }
    // Thread processing the slot: copies one output data message into the slot's pool, or
    // into a malloc block when it does not fit there (dropped instead when canLose), and wakes
    // the message thread as above. False when nothing was queued.
    bool AddMessageOnOutputQueue(uint32_t slot, int32_t paramId, const void* data, uint64_t size, bool canLose)
    {
        const bool queued = QueueOutputMessage(slot, paramId, data, size, canLose);
        SignalQueuedOutputs();
        return queued;
    }
    // Message thread: the next output data message, false when there is none. Throws
    // std::logic_error "forgot to free" when the previous pool block was not given back.
    bool PopOutputMessage(uint32_t slot, SOutputDataEntry& entry);
    // Message thread, in pop order: gives the message's data back (see DataPool::Release).
    void FreeOutputMessage(uint32_t slot, SOutputDataEntry& entry);

    // The handler of the slot, or null (logged) when the slot is beyond the list.
    PlugInHandler* GetHandler(uint32_t slot, IProcessorSlots& slots) const;

    // Message thread: sends one value (a float) or data parameter to the processor of its
    // slot: into the rings once audio has started, straight to the handler before. Keyboard
    // key parameters become notes.
    bool PushParamDataFromProcessorNotify(uint32_t paramId, const void* data, uint64_t size,
                                          IProcessorSlots& slots);

    // The audio side's view of the storage block.
    SlotQueues& GetSlotQueues() { return *mSlotQueues; }
    const SlotParamValueCache& GetParamValueCache() const { return mParamValueCache; }
    int32_t GetAllSoundsOffId() const { return mAllSoundsOffId; }
    int32_t GetAllNotesOffId() const { return mAllNotesOffId; }
    uint8_t GetPartNote(uint32_t slot, uint32_t note) const { return mPartNoteMap[slot][note]; }
    bool IsParamOutputOverflow(uint32_t slot) const { return mParamOutputOverflow[slot]; }

private:
    bool PushKeyboardNote(uint32_t slot, uint32_t paramId, float value);
    bool PushDataParameter(uint32_t slot, const ParamDescriptor& descriptor, const void* data,
                           uint64_t size, IProcessorSlots& slots);
    bool PushValueParameter(uint32_t slot, const ParamDescriptor& descriptor, float value,
                            IProcessorSlots& slots);

    // Block set-up helpers.
    // As AddParameterPacketOnAudioEngineQueue; known: paramId's descriptor when the caller has it.
    void AddParameterPacket(Processor::KelvoraProcessData& block, IProcessorSlots& slots, uint32_t paramId,
                            const ParamDescriptor* known, int32_t sampleOffset, bool deferred, float value);
    void TakeQueuedInput(Processor::KelvoraProcessData& block, uint32_t slot);
    void ProcessHostParameterChanges(Steinberg::Vst::ProcessData& data, Processor::KelvoraProcessData& block,
                                     uint32_t slot, IProcessorSlots& slots);
    // The last point of a host queue once it has been read (publishing reads it first).
    struct SQueueLastPoint
    {
        bool mRead = false;
        bool mOk = false;
        int32_t mOffset = 0;
        double mValue = 0.0;
        // Point point of the queue (pointCount points), from here when it is the last one read.
        bool ReadPoint(Steinberg::Vst::IParamValueQueue& queue, int32_t point, int32_t pointCount,
                       int32_t& offset, double& value) const;
    };
    // What every queue of one block's walk asks of the slots: asked once per block (each
    // parameter slot's handler and host descriptors when a queue first needs them).
    struct SBlockRoute
    {
        uint32_t mSlot = 0;
        bool mFollowLinks = false;
        int32_t mSlotProcessorId = -1;
        std::size_t mSlotCount = 0;
        // By the id's slot: bit s set once entry s below is filled.
        uint32_t mKnownHandlers = 0;
        uint32_t mKnownDescriptors = 0;
        std::array<PlugInHandler*, kProcessDataSlotCount> mHandlers{};
        std::array<const ParamDescriptor*, kProcessDataSlotCount> mDescriptors{};
        std::array<uint32_t, kProcessDataSlotCount> mDescriptorCounts{};
    };
    // The descriptor of a host queue's parameter, from the block's descriptor arrays when the
    // controller offers them.
    const ParamDescriptor& RouteDescriptor(SBlockRoute& route, uint32_t id);
    // The handler a parameter's packets are made by (its own slot's), null when the id has no
    // usable slot or the slot no handler.
    PlugInHandler* RouteHandler(SBlockRoute& route, uint32_t id, IProcessorSlots& slots);
    // The queues of most blocks: a parameter that only keeps its value for the block, or one
    // whose points reach its processor as they are. False, with nothing done, when the queue
    // needs the general road (which logs what is wrong).
    bool ProcessOrdinaryQueue(Steinberg::Vst::IParamValueQueue& queue, uint32_t id, int32_t pointCount,
                              const ParamDescriptor& descriptor, Processor::KelvoraProcessData& block,
                              SBlockRoute& route, IProcessorSlots& slots, const SQueueLastPoint& last);
    bool IsPulseId(uint32_t id) const
    {
        return (mAllSoundsOffId != -1 && id == static_cast<uint32_t>(mAllSoundsOffId)) ||
               (mAllNotesOffId != -1 && id == static_cast<uint32_t>(mAllNotesOffId));
    }
    // MIDI learn's road of a controller helper's queue.
    struct SCcHelperRoad
    {
        IProcessMidiLearn* mLearn = nullptr;
        const SCcRoute* mRoute = nullptr;
    };
    // A controller helper's queue: its learnt assignment, then the parameter's road.
    void ProcessCcHelperQueue(Steinberg::Vst::ProcessData& data, Steinberg::Vst::IParamValueQueue& queue,
                              uint32_t id, int32_t pointCount, Processor::KelvoraProcessData& block,
                              SBlockRoute& route, IProcessorSlots& slots, uint32_t firstCcHelper);
    // The points of a queue whose parameter goes to its processor as it is (no mapping, no
    // follower, no item scaling): one packet each, the handler looked up once. False, with
    // nothing done, when the parameter needs the general road.
    bool SendPlainQueue(Steinberg::Vst::IParamValueQueue& queue, uint32_t paramId, const ParamDescriptor& descriptor,
                        int32_t pointCount, Processor::KelvoraProcessData& block, SBlockRoute& route,
                        IProcessorSlots& slots, const SQueueLastPoint& last);
    // The values of a queue whose parameter only keeps them for the block (no packet): the
    // last point's, once, when it reads; point by point otherwise.
    void CacheQueueValues(Steinberg::Vst::IParamValueQueue& queue, uint32_t paramId, int32_t pointCount,
                          const SQueueLastPoint& last);
    // The points of one queue for parameter effectiveId (descriptor: its descriptor); cc: the
    // controller road, or null.
    void ProcessHostParamQueue(Steinberg::Vst::IParamValueQueue& queue, uint32_t effectiveId,
                               const ParamDescriptor& descriptor, int32_t pointCount,
                               Processor::KelvoraProcessData& block, SBlockRoute& route, IProcessorSlots& slots,
                               const SQueueLastPoint& last, const SCcHelperRoad* cc);
    // The targets of a mapped parameter for one value, kept to those this slot sends.
    // movedOffset: the host parameters among the targets are noted as moved at that offset.
    void CollectSlotTargets(IProcessMapping& mapping, uint32_t paramId, float value, uint32_t slot,
                            bool updatePartCaches, const int32_t* movedOffset = nullptr);
    // known: the target's descriptor as its collection found it for knownSlot (null: looked up).
    bool CreateTargetPacket(const SMappedTarget& target, const ParamDescriptor* known, uint32_t knownSlot,
                            int32_t sampleOffset, IProcessorSlots& slots, Processor::ParameterPacket& packet,
                            uint32_t& sentId, float& sentValue);
    void ExpandMappedParam(Processor::KelvoraProcessData& block, uint32_t slot, IProcessorSlots& slots,
                           uint32_t paramId, const ParamDescriptor& descriptor);
    void ProcessHostEvents(Steinberg::Vst::ProcessData& data, Processor::KelvoraProcessData& block, uint32_t slot);
    // Slot 0's "MIDI Channel" as 1..16, 0 for every channel.
    int32_t GetSelectedMidiChannel() const;
    void AppendMidiPacket(uint32_t slot, Processor::KelvoraProcessData& block,
                          const Processor::KelvoraMIDIPacket& packet);

    // The cache entry of a parameter id (host or internal by bit 31), null when outside.
    // Inline: the audio thread asks it for every point the host sends.
    float* FindCachedValue(uint32_t paramId)
    {
        constexpr uint32_t kIdSlotSize = 60000;
        constexpr uint32_t kInternalBit = 0x80000000u;
        const uint32_t plain = paramId & ~kInternalBit;
        const uint32_t slot = plain / kIdSlotSize;
        if (slot >= mParamValueCache.size())
            return nullptr;
        std::vector<float>& cache = mParamValueCache[slot][(paramId & kInternalBit) != 0 ? 1 : 0];
        const uint32_t index = plain - slot * kIdSlotSize;
        return index < cache.size() ? &cache[index] : nullptr;
    }

    // Tear-down and drain helpers. The two pushes leave the wake to the end of the tear-down.
    bool QueueOutputParam(uint32_t slot, const SOutputParamEntry& entry);
    bool QueueOutputMessage(uint32_t slot, int32_t paramId, const void* data, uint64_t size, bool canLose);
    void QueueOutputData(Processor::KelvoraProcessData& block, uint32_t slot);
    void QueueOutputParams(Processor::KelvoraProcessData& block, uint32_t slot, IProcessorSlots& slots);
    void QueueReleasedMessages(Processor::KelvoraProcessData& block, uint32_t slot);
    void PushFeedbackSamples(const Processor::KelvoraProcessData& block, uint32_t slot);
    void QueueKeyboardNotes(const Processor::KelvoraProcessData& block, uint32_t slot);
    void FreeReleasedMessages(uint32_t slot);
    // Both give back every entry they take, whatever the controller does with it.
    void DrainOutputData(uint32_t slot);
    void DrainOutputParams(uint32_t slot);
    // Audio side, once per host block for each changed ordinary host parameter (the caller
    // leaves out the MIDI controller helpers and the sound and note pulses): reads the queue's
    // last point, which QueueHostPlayed hands over.
    void ReadHostPlayedPoint(Steinberg::Vst::IParamValueQueue& queue, int32_t pointCount, SQueueLastPoint& last);
    // Audio side, slot 0: the played value on its way to the controller, with what the block
    // does with it (a macro it expands, a target whose base it derives).
    void QueueHostPlayed(uint32_t id, const ParamDescriptor& descriptor, const SQueueLastPoint& last,
                         IProcessMapping* mapping);
    // Audio side: the macros' values in the caches are the published ones, but for those the
    // host played since (kept until the published tables hold them).
    void RefreshPlayedMappables(IProcessMapping& mapping);
    // The refresh left for later (mRefreshPending), before a road that reads or writes the
    // mappables' entries and at the end of the walk.
    void FlushPendingRefresh(IProcessMapping* mapping)
    {
        if (mRefreshPending && mapping != nullptr)
            RefreshPlayedMappables(*mapping);
    }
    // Whether PlayedTargetBase may find a base for the parameter (true when not known), with
    // its entry in mAmountTargets when known (else kNoTargetPosition). Inline: asked for every
    // played parameter.
    bool MayBeAmountTarget(IProcessMapping& mapping, uint32_t id, uint32_t& entry)
    {
        // Copied once per publication, known or not.
        const uint32_t publication = mapping.PublicationCount();
        if (!mAmountTargetsCopied || publication != mAmountTargetsPublication)
            CopyAmountTargets(mapping, publication);
        entry = kNoTargetPosition;
        if (!mAmountTargetsKnown)
            return true;
        const auto mask = static_cast<uint32_t>(mAmountIndex.size() - 1);
        for (uint32_t slot = AmountIndexSlot(id, mAmountIndexShift);; slot = (slot + 1) & mask)
        {
            const SAmountSlot& found = mAmountIndex[slot];
            if (found.mEntry == kNoTargetPosition)
                return false;
            if (found.mId == id)
            {
                entry = found.mEntry;
                return true;
            }
        }
    }
    // Fibonacci hashing: the ids of one slot differ in their low bits.
    static uint32_t AmountIndexSlot(uint32_t id, uint32_t shift)
    {
        return static_cast<uint32_t>((id * 0x9E3779B1u) >> shift);
    }
    // The amount targets' copy and its index, made again when its publication is another.
    void CopyAmountTargets(IProcessMapping& mapping, uint32_t publication);
    void IndexAmountTargets();
    // A played target's base from the copy, when every mappable it sums still has, bit for bit,
    // the value the copy's contributions were taken at (false: the tables are asked).
    bool CopiedTargetBase(const SAmountTarget& target, float played, SPlayedBase& kept);
    bool HasRoomForPlayed() const;
    void KeepPlayedMappable(uint32_t id, float value, uint32_t sequence);
    void KeepPlayedBase(const SPlayedBase& base);
    // Audio side, slot 0: the host parameters among a macro's targets, kept for the block's
    // report to the host and queued for the controller.
    void NoteMovedHostValues(int32_t sampleOffset);
    // Audio side, slot 0, end of the block's walk: the moved values in the host's output changes.
    void ReportMovedHostValues(Steinberg::Vst::ProcessData& data);
    void DrainHostPlayedValues();
    // Audio side: one played or moved value into the table, then the ring.
    void QueuePlayedEntry(SHostPlayedEntry& entry);
    // Message thread, inside ApplyHostPlayedBatch: one value to its parameter.
    void ApplyPlayedEntry(const SHostPlayedEntry& entry);
    // Message thread: the table's entries newer than what was taken, oldest first, taken into
    // mLatestPlayed (false: none), then applied.
    bool CollectLatestPlayedValues();
    void ApplyLatestPlayedValues();
    // The drain itself; the pacing after it.
    void Drain();
    void PaceDrains();
    // Message thread: any output ring of a processed slot, or the host-played ring, holds entries.
    bool HasQueuedOutputs() const;
    void SignalOutputs();
    void OnWoken();

    // Keeps the GUI runtime (and its message thread) alive while a manager exists.
    juce::ScopedJuceInitialiser_GUI mGuiRuntime;
    std::atomic<bool> mSetUp{false};
    IProcessDataController* mController = nullptr;
    std::unique_ptr<SlotQueues> mSlotQueues;
    // Set by the audio side on a full parameter output ring, cleared by the drain.
    std::array<std::atomic<bool>, kProcessDataSlotCount> mParamOutputOverflow{};
    // Audio-side scratch, reserved at construction.
    std::vector<SMappablePoint> mMappablePoints;
    std::vector<float> mBaseValues;
    std::vector<SMappedTarget> mMappedTargets;
    // The kept targets' descriptors, in the same order, as CollectSlotTargets found them.
    std::vector<const ParamDescriptor*> mMappedTargetDescriptors;
    std::vector<SMappedTarget> mMappingRecords;
    std::vector<int32_t> mLinkedParamIds;
    // Audio side: the macros and the bases of targets the host played, with their sequence
    // numbers, until the published tables hold them; kMaxPlayedValues for both lists together.
    struct SPlayedValue
    {
        uint32_t mParamId = 0;
        float mValue = 0.0f;
        uint32_t mSequence = 0;
    };
    std::vector<SPlayedValue> mPlayedMappables;
    std::vector<SPlayedBase> mPlayedBases;
    uint32_t mPlayedSequence = 0;
    // The applied sequence the kept lists were last cleared against: while the tables report
    // the same, nothing kept since can be in them (every later entry has a later number).
    uint32_t mClearedThrough = 0;
    bool mClearedOnce = false;
    // Audio side: the mappables' cache entries are as the last refresh left them. Only the
    // block's walk keeps it: it clears it at its start and after every road that may write
    // one of them, so that a run of ordinary played parameters refreshes once, not each.
    bool mMappablesFresh = false;
    // Audio side, slot 0: a refresh a played parameter outside the mappings left to the end
    // of the walk (or to a controller's road that reads the caches first).
    bool mRefreshPending = false;
    // Audio side, slot 0: the amount targets of the mappings as of mAmountTargetsPublication,
    // so that a played parameter outside them is known without a read of the tables, and
    // their places, indexed by id in an open-addressed table of twice their count or more
    // (both reserved at construction).
    std::vector<SAmountTarget> mAmountTargets;
    std::vector<SAmountRecord> mAmountRecords;
    uint32_t mAmountGeneration = 0;
    struct SAmountSlot
    {
        uint32_t mId = 0;
        uint32_t mEntry = 0; // in mAmountTargets; kNoTargetPosition: empty
    };
    std::vector<SAmountSlot> mAmountIndex;
    uint32_t mAmountIndexShift = 32;
    uint32_t mAmountTargetsPublication = 0;
    bool mAmountTargetsKnown = false;
    bool mAmountTargetsCopied = false;
    // Audio side: slot 0's host parameters the block's mappings moved, last value each.
    struct SMovedHostValue
    {
        uint32_t mParamId = 0;
        int32_t mSampleOffset = 0;
        float mValue = 0.0f;
    };
    std::vector<SMovedHostValue> mMovedHostValues;
    // One bit per id modulo 64 of each moved value: a played parameter whose bit is clear was
    // not moved, without a pass over the list.
    uint64_t mMovedMask = 0;
    static uint64_t MovedBit(uint32_t id) { return uint64_t{1} << (id & 63u); }
    SlotParamValueCache mParamValueCache;
    // The parts' caches on their way from the message thread (index 0 unused).
    std::array<SlotCacheHandOver, std::tuple_size_v<SlotParamValueCache>> mCacheHandOvers;
    // The slot's caches from the current values, as InitSlotParamCache writes them.
    SlotCacheHandOver::Tables ReadSlotParamCache(uint32_t slot);
    void ReadSlot0NotesOffIds();
    int32_t mAllSoundsOffId = -1;
    int32_t mAllNotesOffId = -1;
    std::array<SKeyboardNote, 128> mKeyboardNotes{};
    std::array<std::array<uint8_t, 128>, kProcessDataSlotCount> mPartNoteMap{};
    // Message thread: a drain is running; when the last one started (also read by DrainMayBeDue).
    bool mDraining = false;
    // Message thread: the host's played values are being applied. Each one is a host change
    // that first takes over what was played before it: without this, the later entries would
    // be applied before the one being applied, and an older value would win.
    bool mTakingOverHostPlayed = false;
    // Message thread: the table's write count when it was last read or the ring brought all of
    // it (the drains are idle only once it is the table's), and what the last read took.
    // Written on the message thread, read as a hint from any thread.
    std::atomic<uint32_t> mSeenPlayedWrites{0};
    // Set by the audio side when the played ring had no room, taken by the drain.
    std::atomic<bool> mPlayedRingOverflow{false};
    std::vector<SHostPlayedEntry> mLatestPlayed;
    std::atomic<bool> mDrained{false};
    std::atomic<uint32_t> mLastDrainMs{0};
    // Audio side only: this block queued something.
    bool mOutputQueuedInBlock = false;
    // Set by the audio side when it queued, taken by each pacing of the drains.
    std::atomic<bool> mOutputsArrived{false};
    // The drains have stopped; the audio side that finds it set clears it and wakes them.
    std::atomic<bool> mDrainsIdle{true};
    MessageThreadWaker mWaker{[this] { OnWoken(); }};
};
} // namespace WrapperLib
