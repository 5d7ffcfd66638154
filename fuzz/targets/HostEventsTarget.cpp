// A VST3 host's events of one block (notes, key pressure, data events such as SysEx, and kinds
// the processors take another way), as the processing side turns them into the MIDI packets
// of the slot's processor. The input is records: a kind byte, then the channel, the pitch, the
// amount and the frame; a data event's bytes follow its length. The packets stay within the
// block's array and each is a whole channel message. (The kind byte: the event's type in the
// low four bits, a data event's SysEx mark in the fifth, its other types above.)

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataRings.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace VexoFuzz
{
namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

class HostEventList : public IEventList
{
public:
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(mEvents.size()); }
    tresult PLUGIN_API getEvent(int32 index, Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return kInvalidArgument;
        e = mEvents[static_cast<size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Event& e) override
    {
        mEvents.push_back(e);
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<Event> mEvents;
};

// No processor in any slot: the packets stay in the block.
class EmptySlots : public WrapperLib::IProcessorSlots
{
public:
    std::size_t GetSlotCount() const override { return 1; }
    WrapperLib::PlugInHandler* GetSlotHandler(std::size_t) override { return nullptr; }
    int32_t GetSlotProcessorId(std::size_t) const override { return -1; }
};

} // namespace

int HostEvents(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    static WrapperLib::ProcessDataManager* manager = new WrapperLib::ProcessDataManager();
    static EmptySlots slots;
    SInputReader reader{data, size};
    HostEventList events;
    std::vector<std::vector<uint8>> dumps;
    dumps.reserve(size);
    while (!reader.Done())
    {
        Event event{};
        const uint8_t kind = reader.Byte();
        event.type = static_cast<uint16>(kind & 0x0f);
        event.sampleOffset = reader.Short();
        const int16 channel = reader.Short();
        const int16 pitch = reader.Short();
        // Beyond 0 … 1 too: a host's float is whatever it sends.
        const float amount = static_cast<float>(static_cast<int8_t>(reader.Byte())) / 64.0f;
        switch (event.type)
        {
        case Event::kNoteOnEvent:
            event.noteOn = {channel, pitch, 0.0f, amount, 0, -1};
            break;
        case Event::kNoteOffEvent:
            event.noteOff = {channel, pitch, amount, -1, 0.0f};
            break;
        case Event::kPolyPressureEvent:
            event.polyPressure = {channel, pitch, amount, -1};
            break;
        case Event::kDataEvent:
        {
            const size_t claimed = reader.Byte();
            const size_t length = std::min(claimed, reader.Left());
            dumps.emplace_back(reader.mData + reader.mAt, reader.mData + reader.mAt + length);
            reader.mAt += length;
            event.data = {static_cast<uint32>(length), (kind & 16) != 0 ? DataEvent::kMidiSysEx : uint32(kind >> 5),
                          length > 0 ? dumps.back().data() : nullptr};
            break;
        }
        default:
            break;
        }
        events.mEvents.push_back(event);
    }
    ProcessData block;
    block.numSamples = 256;
    block.inputEvents = &events;
    Processor::KelvoraProcessData processed{};
    manager->SetUpKelvoraProcessData(block, processed, 0, slots);
    if (processed.mMidiPacketNumber > WrapperLib::kMidiPacketCapacity ||
        (processed.mMidiPacketNumber > 0 && processed.mMidiPackets == nullptr))
        std::abort();
    for (uint32_t index = 0; index < processed.mMidiPacketNumber; ++index)
    {
        const Processor::KelvoraMIDIPacket& packet = processed.mMidiPackets[index];
        if (packet.mLength != 3 || packet.mStatus < 0x80 || packet.mData1 > 127 || packet.mData2 > 127)
            std::abort();
    }
    return 0;
}
} // namespace VexoFuzz
