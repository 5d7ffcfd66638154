/*
 * Turns a block's MIDI and SysEx from the host into the event list and parameter changes that a
 * VST3 processor reads. ReadAssignments first fills the tables that map controllers and program
 * changes to parameters. For a block, Take and AddHostValue then collect input, Attach fits the
 * offsets to the block's length and hands the lists over, and Clear empties them once the
 * processor has finished. Events, points, queues and SysEx bytes all have fixed capacities, and
 * what no longer fits is dropped.
 */
#include "platform/vst2/Vst2EventInput.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <algorithm>
#include <cstring>

namespace Steinberg
{
namespace Vst
{
namespace
{
// Shared by the three lists: each answers for its own interface and for FUnknown. No reference is
// counted here, because the lists are members of the input and live as long as it does.
template <class Interface>
tresult QueryOwn(Interface* self, const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Interface::iid))
    {
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

// Maps seven bits onto 0 to 1: 127 gives 1.0 and 64 gives about 0.504. Higher bits are masked off.
ParamValue Seven(int value)
{
    return static_cast<ParamValue>(value & 0x7F) / 127.0;
}

// In a block of 64 frames lastFrame is 63, so 70 becomes 63 and -3 becomes 0.
int32 ClampFrame(int32 offset, int32 lastFrame)
{
    return std::max<int32>(0, std::min(offset, lastFrame));
}
} // namespace

tresult PLUGIN_API Vst2EventInput::EventList::queryInterface(const TUID iid, void** obj)
{
    return QueryOwn<IEventList>(this, iid, obj);
}

tresult PLUGIN_API Vst2EventInput::EventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= mCount)
        return kInvalidArgument;
    e = mEvents[static_cast<size_t>(index)];
    return kResultOk;
}

// Stores a copy, so the caller's event may go out of scope at once.
tresult PLUGIN_API Vst2EventInput::EventList::addEvent(Event& e)
{
    if (mCount >= kEventCapacity)
        return kOutOfMemory;
    mEvents[static_cast<size_t>(mCount++)] = e;
    return kResultOk;
}

void Vst2EventInput::EventList::Clamp(int32 lastFrame)
{
    for (int32 index = 0; index < mCount; ++index)
        mEvents[static_cast<size_t>(index)].sampleOffset =
            ClampFrame(mEvents[static_cast<size_t>(index)].sampleOffset, lastFrame);
}

tresult PLUGIN_API Vst2EventInput::ValueQueue::queryInterface(const TUID iid, void** obj)
{
    return QueryOwn<IParamValueQueue>(this, iid, obj);
}

tresult PLUGIN_API Vst2EventInput::ValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= mCount)
        return kInvalidArgument;
    sampleOffset = mPoints[static_cast<size_t>(index)].mOffset;
    value = mPoints[static_cast<size_t>(index)].mValue;
    return kResultOk;
}

// Only the last point is compared, so a value for an earlier frame becomes a new point in order of
// arrival. index tells the caller which point took the value, and is left alone when the queue is
// full.
tresult PLUGIN_API Vst2EventInput::ValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Two values at one frame: the later one is the one that holds.
    if (mCount > 0 && mPoints[static_cast<size_t>(mCount - 1)].mOffset == sampleOffset)
    {
        mPoints[static_cast<size_t>(mCount - 1)].mValue = value;
        index = mCount - 1;
        return kResultOk;
    }
    if (mCount >= kPointCapacity)
        return kOutOfMemory;
    index = mCount;
    mPoints[static_cast<size_t>(mCount++)] = {sampleOffset, value};
    return kResultOk;
}

void Vst2EventInput::ValueQueue::Clamp(int32 lastFrame)
{
    for (int32 index = 0; index < mCount; ++index)
        mPoints[static_cast<size_t>(index)].mOffset = ClampFrame(mPoints[static_cast<size_t>(index)].mOffset, lastFrame);
}

tresult PLUGIN_API Vst2EventInput::ParameterChanges::queryInterface(const TUID iid, void** obj)
{
    return QueryOwn<IParameterChanges>(this, iid, obj);
}

IParamValueQueue* PLUGIN_API Vst2EventInput::ParameterChanges::getParameterData(int32 index)
{
    return index >= 0 && index < mCount ? &mQueues[static_cast<size_t>(index)] : nullptr;
}

// Keeps one queue per parameter: a known id gets its existing queue, even when the table is full.
// A new id takes the next free slot, or null when there is none, so callers must check.
IParamValueQueue* PLUGIN_API Vst2EventInput::ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    for (int32 existing = 0; existing < mCount; ++existing)
        if (mQueues[static_cast<size_t>(existing)].getParameterId() == id)
        {
            index = existing;
            return &mQueues[static_cast<size_t>(existing)];
        }
    if (mCount >= kQueueCapacity)
        return nullptr;
    index = mCount;
    ValueQueue& queue = mQueues[static_cast<size_t>(mCount++)];
    queue.Reset(id);
    return &queue;
}

void Vst2EventInput::ParameterChanges::Clamp(int32 lastFrame)
{
    for (int32 index = 0; index < mCount; ++index)
        mQueues[static_cast<size_t>(index)].Clamp(lastFrame);
}

// May be run again when the controller changes its mapping. The cells are relaxed atomics, so a
// reader on another thread sees each one whole, but may meet old and new cells side by side.
void Vst2EventInput::ReadAssignments(IEditController* controller)
{
    FUnknownPtr<IMidiMapping> mapping(controller);
    for (int32 channel = 0; channel < kChannels; ++channel)
        for (int32 number = 0; number < kCountCtrlNumber; ++number)
        {
            ParamID id = kNoParamId;
            // Put back to kNoParamId after a refusal, since the call may have written to id.
            // Without a mapping interface every cell ends up unassigned.
            if (!mapping || mapping->getMidiControllerAssignment(0, static_cast<int16>(channel),
                                                                 static_cast<CtrlNumber>(number), id) != kResultTrue)
                id = kNoParamId;
            mAssignments[Cell(channel, number)].store(id, std::memory_order_relaxed);
            // The proxies are gathered on the first read alone. Later reads change the atomics but
            // leave this container as it was.
            if (!mProxiesRead && id != kNoParamId)
                mProxies.insert(id);
        }

    // The program-change parameters, one per channel in the controller's order.
    int32 channel = 0;
    const int32 count = controller != nullptr ? controller->getParameterCount() : 0;
    for (int32 index = 0; index < count && channel < kChannels; ++index)
    {
        ParameterInfo info{};
        if (controller->getParameterInfo(index, info) != kResultOk || (info.flags & ParameterInfo::kIsProgramChange) == 0)
            continue;
        // The position among the program-change parameters decides the channel: the third one
        // found serves channel 2. Its step count is needed to normalise program numbers.
        mProgramSteps[static_cast<size_t>(channel)].store(info.stepCount, std::memory_order_relaxed);
        mPrograms[static_cast<size_t>(channel++)].store(info.id, std::memory_order_relaxed);
        if (!mProxiesRead)
            mProxies.insert(info.id);
    }
    // Channels left over are emptied, so that a repeated read keeps no parameter from an earlier
    // one. Their step counts may stay, as ProgramChange also checks the id.
    for (; channel < kChannels; ++channel)
        mPrograms[static_cast<size_t>(channel)].store(kNoParamId, std::memory_order_relaxed);
    mProxiesRead = true;
}

// Scales the program to the parameter's range: with 127 steps program 64 gives 64/127, and with 3
// steps program 5 is held at 3 and gives 1.0. On false, value is untouched, but id may have been
// written.
bool Vst2EventInput::ProgramChange(int32 channel, int32 program, ParamID& id, ParamValue& value) const
{
    if (channel < 0 || channel >= kChannels)
        return false;
    const int32 steps = mProgramSteps[static_cast<size_t>(channel)].load(std::memory_order_relaxed);
    id = mPrograms[static_cast<size_t>(channel)].load(std::memory_order_relaxed);
    if (steps <= 0 || id == kNoParamId)
        return false;
    value = static_cast<ParamValue>(std::max(0, std::min(program, steps))) / steps;
    return true;
}

void Vst2EventInput::Take(const ::Vst2::Events& events)
{
    // The host's list runs past the two pointers the record declares.
    const ::Vst2::Event* const* list = events.events;
    for (int32_t index = 0; index < events.numEvents; ++index)
    {
        // Records of different kinds share their leading fields, so type is read through the
        // common record before the cast to the full one.
        const ::Vst2::Event* event = list[index];
        if (event == nullptr)
            continue;
        if (event->type == ::Vst2::kMidiType)
            TakeMidi(*reinterpret_cast<const ::Vst2::MidiEvent*>(event));
        else if (event->type == ::Vst2::kSysExType)
            TakeSysEx(*reinterpret_cast<const ::Vst2::MidiSysexEvent*>(event));
    }
}

void Vst2EventInput::TakeMidi(const ::Vst2::MidiEvent& midi)
{
    // The bytes may be signed chars: without the cast a status of 0x90 would come out negative.
    const int status = static_cast<uint8>(midi.midiData[0]);
    const int channel = status & 0x0F;
    const int first = static_cast<uint8>(midi.midiData[1]) & 0x7F;
    const int second = static_cast<uint8>(midi.midiData[2]) & 0x7F;
    const int32 offset = midi.deltaFrames;
    Event event{};
    event.busIndex = 0;
    event.sampleOffset = offset;
    switch (status & 0xF0)
    {
    case 0x90:
        // Velocity 0 falls through to the note off.
        if (second > 0)
        {
            event.type = Event::kNoteOnEvent;
            // The last two fields are a length of 0 and a note id of -1, meaning that neither is
            // known.
            event.noteOn = {static_cast<int16>(channel), static_cast<int16>(first),
                            static_cast<float>(midi.detune), static_cast<float>(Seven(second)), 0, -1};
            mEvents.addEvent(event);
            return;
        }
        // A note on without velocity ends the note.
        [[fallthrough]];
    case 0x80:
        event.type = Event::kNoteOffEvent;
        // A true note off carries its velocity in the third byte. For a note on with velocity 0
        // that byte is 0, so the host's separate noteOffVelocity is used.
        event.noteOff = {static_cast<int16>(channel), static_cast<int16>(first),
                         static_cast<float>(Seven((status & 0xF0) == 0x80 ? second : midi.noteOffVelocity)), -1,
                         static_cast<float>(midi.detune)};
        mEvents.addEvent(event);
        return;
    case 0xA0:
        event.type = Event::kPolyPressureEvent;
        event.polyPressure = {static_cast<int16>(channel), static_cast<int16>(first),
                              static_cast<float>(Seven(second)), -1};
        mEvents.addEvent(event);
        return;
    case 0xB0:
        // A controller without a parameter yields kNoParamId, which AddChange ignores.
        AddChange(mAssignments[Cell(channel, first)].load(std::memory_order_relaxed), offset, Seven(second));
        return;
    case 0xC0:
    {
        ParamID program = kNoParamId;
        ParamValue value = 0.0;
        if (ProgramChange(channel, first, program, value))
            AddChange(program, offset, value);
        return;
    }
    case 0xD0:
        // Channel pressure has a single data byte, so the value is in first. Its cell lies beyond
        // those of controllers 0 to 127, as does the one for pitch bend.
        AddChange(mAssignments[Cell(channel, kAfterTouch)].load(std::memory_order_relaxed), offset, Seven(first));
        return;
    case 0xE0:
        // The low seven bits come first: 0 and 64 make 8192, the centre, which becomes about 0.5,
        // and 16383 becomes 1.0.
        AddChange(mAssignments[Cell(channel, kPitchBend)].load(std::memory_order_relaxed), offset,
                  static_cast<ParamValue>((second << 7) | first) / 16383.0);
        return;
    default:
        return;
    }
}

void Vst2EventInput::TakeSysEx(const ::Vst2::MidiSysexEvent& sysex)
{
    // Compared with the room left rather than by adding sizes, which cannot overflow. A message
    // that does not fit is dropped whole, never cut short.
    if (sysex.sysexDump == nullptr || sysex.dumpBytes <= 0 ||
        static_cast<size_t>(sysex.dumpBytes) > kSysExCapacity - mSysExUsed)
        return;
    // Copied: the processor may read the bytes after the host has let go of its own.
    uint8* bytes = mSysEx.data() + mSysExUsed;
    std::memcpy(bytes, sysex.sysexDump, static_cast<size_t>(sysex.dumpBytes));
    mSysExUsed += static_cast<size_t>(sysex.dumpBytes);
    Event event{};
    event.sampleOffset = sysex.deltaFrames;
    event.type = Event::kDataEvent;
    // The event points into mSysEx, so the bytes must stay put until Clear.
    event.data = {static_cast<uint32>(sysex.dumpBytes), DataEvent::kMidiSysEx, bytes};
    mEvents.addEvent(event);
}

void Vst2EventInput::AddChange(ParamID id, int32 offset, ParamValue value)
{
    if (id == kNoParamId)
        return;
    int32 index = 0;
    if (IParamValueQueue* queue = mChanges.addParameterData(id, index))
        queue->addPoint(offset, value, index);
}

// The host's value is a fallback at frame 0: a parameter that already has a point in this block
// keeps it. It therefore has to come after the block's MIDI has been taken.
void Vst2EventInput::AddHostValue(ParamID id, ParamValue value)
{
    int32 index = 0;
    IParamValueQueue* queue = mChanges.addParameterData(id, index);
    if (queue != nullptr && queue->getPointCount() == 0)
        queue->addPoint(0, value, index);
}

void Vst2EventInput::Attach(ProcessData& data, int32 sampleFrames)
{
    // Offsets are fitted here because Take does not know the block's length. With 0 frames
    // lastFrame is 0, so offsets stay valid numbers.
    const int32 lastFrame = std::max<int32>(0, sampleFrames - 1);
    mEvents.Clamp(lastFrame);
    mChanges.Clamp(lastFrame);
    // data receives pointers to members, not copies, so the lists must not be cleared before
    // processing ends.
    data.inputEvents = &mEvents;
    data.inputParameterChanges = &mChanges;
}

void Vst2EventInput::Clear()
{
    mEvents.Clear();
    mChanges.Clear();
    // The next SysEx overwrites the buffer from its start, so pointers from the finished block are
    // no longer good.
    mSysExUsed = 0;
}
} // namespace Vst
} // namespace Steinberg
