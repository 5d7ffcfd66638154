// Audio side, after each processor's block: moves what the processor produced out of the block.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPosition.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/Log.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>

#include <algorithm>
#include <cstdlib>

namespace WrapperLib
{
namespace
{
constexpr uint8_t kNoteOffStatus = 0x80;
constexpr uint8_t kNoteOnStatus = 0x90;
constexpr float kVelocityScale = 1.0f / 127.0f;

bool IsNoteEvent(uint8_t status)
{
    // The upper four bits hold the message type and the lower four the channel: 0x93 is a note-on
    // on channel index 3.
    const uint8_t type = status & 0xF0;
    return type == kNoteOffStatus || type == kNoteOnStatus;
}

bool IsNoteOn(const Processor::KelvoraMIDIPacket& packet)
{
    // By MIDI convention a note-on with velocity 0 is a note-off, so it must not light a key or
    // start a note.
    return (packet.mStatus & 0xF0) == kNoteOnStatus && packet.mData2 != 0;
}

// The parameter of one key of a keyboard whose first key is base (an internal id: bit 31 set).
int32_t KeyId(int32_t base, uint32_t note)
{
    // With bit 31 set the base is negative as an int32_t; the sum is made unsigned so that the bit
    // stays a plain part of the id. Base 0x80000064 and note 60 give 0x800000A0.
    return static_cast<int32_t>(static_cast<uint32_t>(base) + note);
}

// The processor's MIDI output count, never beyond the slot's array.
uint32_t MidiOutCount(const Processor::KelvoraProcessData& block)
{
    return block.mMidiOutPackets == nullptr
               ? 0
               : std::min(block.mMidiOutPacketNumber, Processor::kMidiOutCapacity);
}

uint32_t MidiInCount(const Processor::KelvoraProcessData& block)
{
    return block.mMidiPackets == nullptr
               ? 0
               : std::min(block.mMidiPacketNumber, static_cast<uint32_t>(kMidiPacketCapacity));
}

// The processor's note events as VST3 events on bus 0; other messages stay inside.
void SendMidiOutput(const Processor::KelvoraProcessData& block, Steinberg::Vst::ProcessData& data)
{
    if (data.outputEvents == nullptr)
        return;
    // Events go to the host in the order the processor wrote them.
    const uint32_t count = MidiOutCount(block);
    for (uint32_t i = 0; i < count; ++i)
    {
        const Processor::KelvoraMIDIPacket& packet = block.mMidiOutPackets[i];
        if (!IsNoteEvent(packet.mStatus))
            continue;
        // Value-initialised, so the event fields not set below, such as the flags and the musical
        // position, are zero rather than stack contents.
        Steinberg::Vst::Event event{};
        event.busIndex = 0;
        event.sampleOffset = packet.mSampleOffset;
        const auto channel = static_cast<Steinberg::int16>(packet.mStatus & 0x0F);
        const auto pitch = static_cast<Steinberg::int16>(packet.mData1);
        // Velocity 127 becomes 1.0. A note-on with velocity 0 takes the note-off branch below and
        // carries 0 as its release velocity.
        const float velocity = packet.mData2 * kVelocityScale;
        if (IsNoteOn(packet))
        {
            event.type = Steinberg::Vst::Event::kNoteOnEvent;
            event.noteOn.channel = channel;
            event.noteOn.pitch = pitch;
            event.noteOn.velocity = velocity;
            event.noteOn.tuning = 0.0f;
            event.noteOn.length = 0;
            event.noteOn.noteId = 0;
        }
        else
        {
            event.type = Steinberg::Vst::Event::kNoteOffEvent;
            event.noteOff.channel = channel;
            event.noteOff.pitch = pitch;
            event.noteOff.velocity = velocity;
            event.noteOff.noteId = 0;
            event.noteOff.tuning = 0.0f;
        }
        data.outputEvents->addEvent(event);
    }
}
} // namespace

// Empties one processor's block into the slot's rings and the host's event list. The MIDI packets
// are read twice, for the host and for the keyboard display, and neither pass changes them. The
// signal comes last, after every step that can queue something.
void ProcessDataManager::TearDownKelvoraProcessData(Processor::KelvoraProcessData& block,
                                                    Steinberg::Vst::ProcessData& data, uint32_t slot,
                                                    IProcessorSlots& slots)
{
    // Everything below uses the slot as an array index, so a bad one has to stop here, before the
    // block is touched.
    if (slot >= kProcessDataSlotCount)
    {
        CSingleton<CLog>::Instance()->Log(
            "process", CLog::kError, PROCESS_DATA_POSITION("TearDownKelvoraProcessData"),
            "This function be called from the audio thread, OR the audio thread ID is wrong which means "
            "another functions has been called from the wrong thread");
        return;
    }
    // Outputs are named through the controller's tables; without it they cannot be placed.
    // Most blocks bring no output, no message and no note: their walks are skipped.
    if (mController != nullptr)
    {
        if (block.mOutputDataNumber != 0)
            QueueOutputData(block, slot);
        if (block.mOutputParamNumber != 0)
            QueueOutputParams(block, slot, slots);
    }
    // Either way the block ends without a message pointer: QueueReleasedMessages clears it after
    // handing the data over, and the other branch clears it when there was nothing to hand over.
    if (block.mMessagePacketNumber != 0)
        QueueReleasedMessages(block, slot);
    else
        block.mMessagePackets = nullptr;
    PushFeedbackSamples(block, slot);
    SendMidiOutput(block, data);
    if (MidiOutCount(block) != 0 || MidiInCount(block) != 0)
        QueueKeyboardNotes(block, slot);
    SignalQueuedOutputs();
}

// Sends the block's data messages on, each under the id the controller knows it by. A count above
// the limit is logged once and the messages past the limit are dropped.
void ProcessDataManager::QueueOutputData(Processor::KelvoraProcessData& block, uint32_t slot)
{
    CLog* log = CSingleton<CLog>::Instance();
    uint32_t count = block.mOutputData == nullptr ? 0 : block.mOutputDataNumber;
    if (count > kMaxOutputDataPerBlock)
    {
        log->Log("process", CLog::kError, PROCESS_DATA_POSITION("TearDownKelvoraProcessData"),
                 "overflow too many output messages");
        count = kMaxOutputDataPerBlock;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const Processor::MessagePacket& message = block.mOutputData[i];
        uint32_t paramId = 0;
        // An index the controller cannot place costs only its own message; the loop goes on with
        // the next.
        if (!mController->GetParamIdFromProcessorParamIndex(slot, message.mIndex, paramId))
        {
            log->Log("parameters", CLog::kError, PROCESS_DATA_POSITION("TearDownKelvoraProcessData"),
                     "Audio Engine parameter not found on processor (ProcessorParamId =", message.mIndex,
                     ")");
            continue;
        }
        // Whether a message may be lost is a property of its parameter, so it is looked up for
        // each message and left to QueueOutputMessage to apply.
        const bool canLose = mController->GetDescriptorFromParamId(paramId).mCanLoseMessageFromProcessor;
        // A full ring or a lost message: dropped, nothing to do here.
        QueueOutputMessage(slot, static_cast<int32_t>(paramId), message.mData, message.mSize, canLose);
    }
    block.mOutputDataNumber = 0;
}

// Sends the block's output values on, scaled from the processor's range to the parameter's. The
// queue keeps their order, and each keeps its sample offset.
void ProcessDataManager::QueueOutputParams(Processor::KelvoraProcessData& block, uint32_t slot,
                                           IProcessorSlots& slots)
{
    // After an overflow the slot waits for the drain; the count is left for the next set-up.
    if (mParamOutputOverflow[slot].load())
        return;
    const uint32_t count = block.mOutputParams == nullptr ? 0 : block.mOutputParamNumber;
    CLog* log = CSingleton<CLog>::Instance();
    // Looked up once: a missing handler is logged once per block, not per value.
    PlugInHandler* handler = count == 0 ? nullptr : GetHandler(slot, slots);
    for (uint32_t i = 0; i < count; ++i)
    {
        const Processor::ParameterPacket& packet = block.mOutputParams[i];
        uint32_t paramId = 0;
        if (!mController->GetParamIdFromProcessorParamIndex(slot, packet.mIndex, paramId))
        {
            log->Log("parameters", CLog::kError, PROCESS_DATA_POSITION("TearDownKelvoraProcessData"),
                     "Audio Engine parameter not found on processor (ProcessorParamId =", packet.mIndex, ")");
            continue;
        }
        float value = packet.mValue;
        // Without a handler the value goes out as the processor wrote it.
        if (handler != nullptr)
            value =
                handler->ScaleIProcessorValueToParam(mController->GetDescriptorFromParamId(paramId), value);
        if (!QueueOutputParam(slot,
                                             {static_cast<int32_t>(paramId), packet.mSampleOffset, value}))
        {
            // Values queued before the failure stay queued; this one and the rest of the block are
            // dropped, as the count is still cleared below. The flag makes later blocks return at
            // the top until it is reset.
            mParamOutputOverflow[slot].store(true);
            break;
        }
    }
    block.mOutputParamNumber = 0;
}

// Passes ownership of each message's data back to the message thread, or ends it here. The ring
// stores a copy of the packet with its data pointer, so after this loop exactly one owner is left.
void ProcessDataManager::QueueReleasedMessages(Processor::KelvoraProcessData& block, uint32_t slot)
{
    const uint32_t count =
        block.mMessagePackets == nullptr
            ? 0
            : std::min(block.mMessagePacketNumber, static_cast<uint32_t>(kMessagePacketCapacity));
    ReleaseRing& ring = mSlotQueues->mReleaseQueue[slot];
    // Keeps a true set earlier in the block: other steps share this flag, and a slot without
    // messages must not clear it.
    mOutputQueuedInBlock = mOutputQueuedInBlock || count != 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        Processor::MessagePacket& packet = block.mMessagePackets[i];
        // The processor is done with the data; when the message thread cannot take it back in
        // time, it is freed here rather than lost.
        if (!ring.push(packet))
            std::free(packet.mData);
        // The packet array outlives the block; a pointer left in it could lead to the same data
        // being freed twice.
        packet.mData = nullptr;
    }
    block.mMessagePacketNumber = 0;
    block.mMessagePackets = nullptr;
}

void ProcessDataManager::PushFeedbackSamples(const Processor::KelvoraProcessData& block, uint32_t slot)
{
    std::vector<std::unique_ptr<FeedbackRingBuffer>>& streams = mSlotQueues->mFeedbackStreams[slot];
    // All or nothing: with 3 streams from the engine and 2 in the slot, none is pushed, not even
    // the two that would fit.
    if (block.mFeedbackNumber > streams.size())
    {
        CSingleton<CLog>::Instance()->Log("param", CLog::kError,
                                          PROCESS_DATA_POSITION("TearDownKelvoraProcessData"),
                                          "Too many feedback streams in the engine");
        return;
    }
    if (block.mFeedbackStreams == nullptr || block.mSampleNumber <= 0)
        return;
    // Converted only after the sign test above, since a negative count would become a huge
    // unsigned one.
    const auto samples = static_cast<std::size_t>(block.mSampleNumber);
    for (uint32_t i = 0; i < block.mFeedbackNumber; ++i)
        // What does not fit a full ring is lost: the readers only show the latest samples.
        streams[i]->Push(block.mFeedbackStreams[i], samples);
}

// Reduces the block's notes to one value per key, then queues only the keys that changed. Slots
// above 2 have no keyboard, and a missing main keyboard also stops a part's own lights.
void ProcessDataManager::QueueKeyboardNotes(const Processor::KelvoraProcessData& block, uint32_t slot)
{
    if (mController == nullptr || slot > 2)
        return;
    const int32_t base = mController->GetKeyboardNoteBaseId(slot);
    // A part's notes are also shown on the main keyboard.
    const int32_t mainBase = slot == 0 ? base : mController->GetKeyboardNoteBaseId(0);
    if (base == -1 || mainBase == -1)
        return;
    // The table is kept between blocks, so old entries must be cleared or the last block's keys
    // would be sent again.
    for (SKeyboardNote& note : mKeyboardNotes)
        note.mParamId = -1;
    // Output notes go first, so when a key appears in both lists the input note overwrites the
    // output one.
    CollectKeyboardNotes(block.mMidiOutPackets, MidiOutCount(block), slot, base);
    CollectKeyboardNotes(block.mMidiPackets, MidiInCount(block), slot, base);
    for (uint32_t note = 0; note < mKeyboardNotes.size(); ++note)
    {
        const SKeyboardNote& key = mKeyboardNotes[note];
        if (key.mParamId == -1)
            continue;
        QueueOutputParam(slot, {key.mParamId, key.mSampleOffset, key.mValue});
        // The main keyboard's copy goes through this slot's ring, not slot 0's, because a ring
        // allows only one producing thread.
        if (slot != 0)
            QueueOutputParam(slot, {KeyId(mainBase, note), 0, key.mValue});
    }
}

// Writes each note event into its key's place, so the last event of a key wins: a note-on at
// velocity 100 followed by its note-off in the same block leaves 0. Sample offsets are dropped and
// 0 is stored.
void ProcessDataManager::CollectKeyboardNotes(const Processor::KelvoraMIDIPacket* packets, uint32_t count,
                                              uint32_t slot, int32_t base)
{
    if (packets == nullptr || slot >= kProcessDataSlotCount)
        return;
    const bool isPart = slot == 1 || slot == 2;
    for (uint32_t i = 0; i < count; ++i)
    {
        const Processor::KelvoraMIDIPacket& packet = packets[i];
        if (!IsNoteEvent(packet.mStatus))
            continue;
        uint32_t note = packet.mData1;
        // The note indexes the table below, so one past its end is logged and skipped.
        if (note >= mKeyboardNotes.size())
        {
            CSingleton<CLog>::Instance()->Log("parameters", CLog::kError,
                                              PROCESS_DATA_POSITION("CollectKeyboardNotes"),
                                              "[Audio Engine output] midi event sending note ", note);
            continue;
        }
        // The map goes from the played key to the one sent, so it is searched backwards by value:
        // if entry 60 holds 72, a packet with note 72 lights key 60. When several played keys send
        // the same note, the highest is taken. Without a match the note is shown as it is.
        if (isPart)
        {
            // The key shown is the one the host played, before the part's transposition.
            for (uint32_t incoming = mPartNoteMap[slot].size(); incoming-- > 0;)
            {
                const uint8_t sent = mPartNoteMap[slot][incoming];
                if (sent != kNoPartNote && sent == note)
                {
                    note = incoming;
                    break;
                }
            }
        }
        // A note-off stores 0 whatever its release velocity, which is what releases the key on the
        // display.
        const float value = IsNoteOn(packet) ? packet.mData2 * kVelocityScale : 0.0f;
        mKeyboardNotes[note] = SKeyboardNote{KeyId(base, note), 0, value};
    }
}
} // namespace WrapperLib
