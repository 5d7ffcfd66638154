// The MIDI a VST2 host hands over for the next blocks, as the VST2 entry's event input turns it
// into the lists a VST3 processor reads, under a controller that maps a controller number,
// channel pressure and pitch bend of every channel and has a program-change parameter. The
// input is records: a kind byte, then a MIDI event (status, two data bytes, frame, detune,
// note-off velocity), a SysEx dump (its length, frame, bytes), a value the host set, or the end
// of a block (its frames). At each block's end every event and point lies within the block,
// every value is normalised, and nothing exceeds the lists' fixed sizes.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "platform/vst2/Vst2EventInput.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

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

constexpr ParamID kProgramParam = 1000;

class MappedController : public EditController, public IMidiMapping
{
public:
    MappedController()
    {
        parameters.addParameter(STR16("Program"), nullptr, 127, 0, ParameterInfo::kIsProgramChange, kProgramParam);
    }
    tresult PLUGIN_API getMidiControllerAssignment(int32 bus, int16 channel, CtrlNumber number, ParamID& id) override
    {
        if (bus != 0 || (number % 3 != 0 && number != kAfterTouch && number != kPitchBend))
            return kResultFalse;
        // Few enough that the changes' fixed list of queues fills.
        id = static_cast<ParamID>(channel * kCountCtrlNumber + number) % 97;
        return kResultTrue;
    }
    OBJ_METHODS(MappedController, EditController)
    DEFINE_INTERFACES
        DEF_INTERFACE(IMidiMapping)
    END_DEFINE_INTERFACES(EditController)
    REFCOUNT_METHODS(EditController)
};

void CheckBlock(ProcessData& data, int32 frames)
{
    const int32 last = frames > 0 ? frames - 1 : 0;
    IEventList& events = *data.inputEvents;
    if (events.getEventCount() > Vst2EventInput::kEventCapacity)
        std::abort();
    for (int32 index = 0; index < events.getEventCount(); ++index)
    {
        Event event{};
        if (events.getEvent(index, event) != kResultOk || event.sampleOffset < 0 || event.sampleOffset > last)
            std::abort();
        if (event.type == Event::kDataEvent && (event.data.size == 0 || event.data.bytes == nullptr))
            std::abort();
    }
    IParameterChanges& changes = *data.inputParameterChanges;
    if (changes.getParameterCount() > Vst2EventInput::kQueueCapacity)
        std::abort();
    for (int32 index = 0; index < changes.getParameterCount(); ++index)
    {
        IParamValueQueue* queue = changes.getParameterData(index);
        if (queue == nullptr || queue->getPointCount() > Vst2EventInput::kPointCapacity)
            std::abort();
        for (int32 point = 0; point < queue->getPointCount(); ++point)
        {
            int32 offset = -1;
            ParamValue value = -1.0;
            if (queue->getPoint(point, offset, value) != kResultOk || offset < 0 || offset > last || !(value >= 0.0) ||
                !(value <= 1.0))
                std::abort();
        }
    }
}
} // namespace

int Vst2Events(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    static MappedController* controller = new MappedController();
    // Large: the event input holds its lists and 64 kB of SysEx in place.
    static std::unique_ptr<Vst2EventInput> input = [] {
        auto made = std::make_unique<Vst2EventInput>();
        made->ReadAssignments(controller);
        return made;
    }();
    SInputReader reader{data, size};
    std::vector<::Vst2::MidiEvent> midi;
    std::vector<::Vst2::MidiSysexEvent> sysex;
    std::vector<std::vector<char>> dumps;
    midi.reserve(size);
    sysex.reserve(size);
    dumps.reserve(size);
    std::vector<::Vst2::Event*> pointers;
    // The host's record: the count, then a pointer per event.
    const auto hand = [&] {
        std::vector<char> record(sizeof(::Vst2::Events) + pointers.size() * sizeof(::Vst2::Event*));
        auto* events = reinterpret_cast<::Vst2::Events*>(record.data());
        events->numEvents = static_cast<int32_t>(pointers.size());
        if (!pointers.empty())
            std::memcpy(events->events, pointers.data(), pointers.size() * sizeof(::Vst2::Event*));
        input->Take(*events);
        pointers.clear();
    };
    while (!reader.Done())
    {
        switch (reader.Byte() % 4)
        {
        case 0:
        {
            ::Vst2::MidiEvent event;
            for (int i = 0; i < 3; ++i)
                event.midiData[i] = static_cast<char>(reader.Byte());
            event.deltaFrames = reader.Short();
            event.detune = static_cast<char>(reader.Byte());
            event.noteOffVelocity = static_cast<char>(reader.Byte());
            midi.push_back(event);
            pointers.push_back(reinterpret_cast<::Vst2::Event*>(&midi.back()));
            break;
        }
        case 1:
        {
            const size_t claimed = static_cast<uint16_t>(reader.Short()) * size_t(2);
            ::Vst2::MidiSysexEvent event;
            event.deltaFrames = reader.Short();
            const size_t length = std::min(claimed, reader.Left());
            // The claimed length beyond the input is zeros: a host's buffer is as long as it says.
            dumps.emplace_back(claimed, 0);
            if (length > 0)
                std::memcpy(dumps.back().data(), reader.mData + reader.mAt, length);
            reader.mAt += length;
            event.dumpBytes = static_cast<int32_t>(claimed);
            event.sysexDump = claimed > 0 ? dumps.back().data() : nullptr;
            sysex.push_back(event);
            pointers.push_back(reinterpret_cast<::Vst2::Event*>(&sysex.back()));
            break;
        }
        case 2:
        {
            hand();
            const ParamID id = reader.Byte();
            input->AddHostValue(id, reader.Byte() / 255.0);
            break;
        }
        default:
        {
            hand();
            const int32 frames = reader.Short();
            ProcessData block;
            input->Attach(block, frames);
            CheckBlock(block, frames);
            input->Clear();
            break;
        }
        }
    }
    hand();
    ProcessData block;
    input->Attach(block, 512);
    CheckBlock(block, 512);
    input->Clear();
    return 0;
}
} // namespace VexoFuzz
