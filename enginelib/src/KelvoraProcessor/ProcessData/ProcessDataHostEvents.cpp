// Audio side: the host's note events of one block turned into processor MIDI packets and
// filtered by the instrument's MIDI channel.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPosition.h"

#include "basictools/Log.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>

#include <cstring>

namespace WrapperLib
{
namespace
{
// ProcessHostEvents walks the host's event list in order, has each event converted by
// SteinbergToKelvoraMIDIPacket, and hands the packets that pass the channel filter to
// ProcessMidiEventInSlots. The conversion answers false for whatever yields no packet, and the
// loop then moves on to the next event. Two channel numberings meet here: packets carry 0 to 15 in
// the low half of the status byte, while the selected channel counts from 1 and keeps 0 for no
// filtering. The room left in the block is worked out once, before the first event is read.
constexpr const char* kSetUpOperation = "SetUpKelvoraProcessData";

// The product is truncated, not rounded, then clamped to 0..127: 0.5 gives 63.5 and so 63, and
// only 1.0 or more gives 127.
uint8_t ToMidiByte(float normalised)
{
    const int32_t value = static_cast<int32_t>(normalised * 127.0f);
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 127 ? 127 : value));
}

// Data events carry MIDI the processors receive another way, or not at all: only logged.
void LogDataEvent(CLog& log, const Steinberg::Vst::DataEvent& event)
{
    // An empty or null payload reads as 0, which matches none of the status ranges below and keeps
    // the default text.
    const uint8_t first = event.size > 0 && event.bytes != nullptr ? event.bytes[0] : 0;
    const char* text = "send data event not implemented";
    // The event type is tested before the ranges, so a SysEx event is reported as such whatever
    // its first byte is.
    if (event.type == Steinberg::Vst::DataEvent::kMidiSysEx || first >= 0xF0)
        text = "Receive Sysex Data : ignored";
    else if (first >= 0xA0 && first <= 0xAF)
        text = "Receive Polyphonic aftertouch event : ignored";
    else if (first >= 0xB0 && first <= 0xBF)
        text = "Receive CC event : ignored";
    else if (first >= 0xC0 && first <= 0xCF)
        text = "Receive Program change event : already processed in processor";
    else if (first >= 0xD0 && first <= 0xDF)
        text = "Receive Channel Aftertouch event : ignored";
    else if (first >= 0xE0 && first <= 0xEF)
        text = "Receive Pitchbend event : ignored";
    log.Log("midi", CLog::kNotice, PROCESS_DATA_POSITION(kSetUpOperation), text);
}

// A channel message of three bytes; false for pitches outside 0..127, which no processor's
// note tables hold.
bool MakeChannelPacket(uint8_t type, int16_t channel, int16_t pitch, float amount, int32_t offset,
                       Processor::KelvoraMIDIPacket& packet)
{
    if (pitch < 0 || pitch > 127)
        return false;
    // The reset comes after the pitch check: when false is returned, the caller's packet is left
    // as it was.
    packet = Processor::KelvoraMIDIPacket{};
    // The mask keeps a channel above 15 from spilling into the message type. Type 0x90 on channel
    // 2 gives 0x92.
    packet.mStatus = static_cast<uint8_t>(type | (channel & 0x0F));
    packet.mData1 = static_cast<uint8_t>(pitch);
    packet.mData2 = ToMidiByte(amount);
    packet.mSampleOffset = offset;
    packet.mLength = 3;
    return true;
}

// The packet may be used only when this returns true. Data events and unknown types are logged and
// return false.
bool SteinbergToKelvoraMIDIPacket(CLog& log, const Steinberg::Vst::Event& event,
                                  Processor::KelvoraMIDIPacket& packet)
{
    switch (event.type)
    {
    case Steinberg::Vst::Event::kNoteOnEvent:
        if (!MakeChannelPacket(0x90, event.noteOn.channel, event.noteOn.pitch, event.noteOn.velocity,
                               event.sampleOffset, packet))
            return false;
        log.Log("midi", CLog::kNotice, "SteinbergToKelvoraMIDIPacket", ':', __LINE__, " send note ON ",
                event.noteOn.pitch, " vel ", static_cast<int32_t>(packet.mData2));
        return true;
    case Steinberg::Vst::Event::kNoteOffEvent:
        if (!MakeChannelPacket(0x80, event.noteOff.channel, event.noteOff.pitch, event.noteOff.velocity,
                               event.sampleOffset, packet))
            return false;
        log.Log("midi", CLog::kNotice, "SteinbergToKelvoraMIDIPacket", ':', __LINE__, " send note OFF");
        return true;
    case Steinberg::Vst::Event::kPolyPressureEvent:
        return MakeChannelPacket(0xA0, event.polyPressure.channel, event.polyPressure.pitch,
                                 event.polyPressure.pressure, event.sampleOffset, packet);
    case Steinberg::Vst::Event::kDataEvent:
        LogDataEvent(log, event.data);
        return false;
    default:
        log.Log("midi", CLog::kInfo, PROCESS_DATA_POSITION(kSetUpOperation),
                "This case is not handled here, steinberg event type is ", event.type);
        return false;
    }
}
} // namespace

// A missing controller, an id of -1 or a failed read all give 0, so every channel is let through.
// Otherwise the value is scaled by 16 and truncated: 0.1875 gives 3, and 1.0 gives 16.
int32_t ProcessDataManager::GetSelectedMidiChannel() const
{
    if (mController == nullptr)
        return 0;
    const int32_t id = mController->GetMidiChannelParamId();
    float value = 0.0f;
    if (id == -1 || !mController->GetParamFloat(static_cast<uint32_t>(id), value))
        return 0;
    return static_cast<int32_t>(value * 16.0f);
}

// The event list is dereferenced without a check, so the caller must make sure that inputEvents is
// not null.
void ProcessDataManager::ProcessHostEvents(Steinberg::Vst::ProcessData& data, Processor::KelvoraProcessData& block,
                                           uint32_t slot)
{
    CLog* log = CSingleton<CLog>::Instance();
    Steinberg::Vst::IEventList& events = *data.inputEvents;
    int32_t count = events.getEventCount();
    // Both operands are made signed before subtracting, so a block already past its capacity gives
    // a negative number, caught by the test on count below, instead of a huge unsigned one.
    const int32_t capacity = static_cast<int32_t>(kMidiPacketCapacity) - static_cast<int32_t>(block.mMidiPacketNumber);
    if (count > capacity)
    {
        log->Log("process", CLog::kError, PROCESS_DATA_POSITION(kSetUpOperation),
                 "too many midi messages in input, overflow, some message are ignored");
        // The cut drops the end of the host's list. It limits events read, not packets made, so
        // events that are later filtered out still use up room.
        count = capacity;
    }
    if (count <= 0)
        return;
    // Read once, so all events of the block are filtered against the same channel.
    const int32_t selected = GetSelectedMidiChannel();
    for (int32_t index = 0; index < count; ++index)
    {
        Steinberg::Vst::Event event{};
        if (events.getEvent(index, event) != Steinberg::kResultOk)
        {
            log->Log("process", CLog::kError, PROCESS_DATA_POSITION(kSetUpOperation), "error when reading event");
            // A failed read costs only that event; the ones after it are still processed.
            continue;
        }
        Processor::KelvoraMIDIPacket packet{};
        if (!SteinbergToKelvoraMIDIPacket(*log, event, packet))
            continue;
        const int32_t channel = packet.mStatus & 0x0F;
        log->Log("midi", CLog::kInfo, PROCESS_DATA_POSITION(kSetUpOperation), "Note on channel ", channel,
                 " - selected channel = ", selected);
        // With 3 selected, an event on channel 2 passes because 2 + 1 is 3, and one on channel 3
        // is dropped.
        if (selected == 0 || selected == channel + 1)
            ProcessMidiEventInSlots(slot, block, packet, false);
    }
}
} // namespace WrapperLib
