#pragma once

// The MIDI a VST2 host sends for the next block, given to the processor as a VST3 host gives
// it: notes, key pressure and SysEx in the block's event list; controllers, channel pressure,
// pitch bend and program changes as changes of the parameters the controller's MIDI mapping
// names for them. Every store has a fixed size, so the audio thread allocates nothing; what
// does not fit in a block is dropped.

#include "platform/vst2/Vst2Interface.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <atomic>
#include <unordered_set>

namespace Steinberg
{
namespace Vst
{
// The lists live inside the wrapper: counted references would mean nothing.
#define VST2_EVENT_INPUT_UNKNOWN                                                                   \
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;                       \
    uint32 PLUGIN_API addRef() override { return 1; }                                              \
    uint32 PLUGIN_API release() override { return 1; }

class Vst2EventInput
{
public:
    static constexpr int32 kEventCapacity = 1024;
    static constexpr int32 kQueueCapacity = 64;
    static constexpr int32 kPointCapacity = 256;
    static constexpr size_t kSysExCapacity = 64 * 1024;
    static constexpr int32 kChannels = 16;

    // Message thread: the controller's assignments, read at set-up and again whenever it
    // tells they changed. A controller without a MIDI mapping leaves only notes.
    void ReadAssignments(IEditController* controller);
    // The parameters that stand for MIDI controllers and programs: a VST2 host sends MIDI for
    // those, so they are no parameters of its. Filled by the first ReadAssignments.
    const std::unordered_set<ParamID>& MidiProxies() const { return mProxies; }

    // Any thread: the change a MIDI program change of program on channel makes, the channel's
    // program-change parameter and its value; false when the channel has none.
    bool ProgramChange(int32 channel, int32 program, ParamID& id, ParamValue& value) const;

    // Audio thread: the host's events for the next block, added to those taken before it.
    void Take(const ::Vst2::Events& events);
    // Audio thread: a value the host set since the last block, at the block's first frame, as
    // a VST3 host gives it. A parameter the block's MIDI changes already keeps MIDI's values.
    void AddHostValue(ParamID id, ParamValue value);
    // Audio thread: the block's lists in data; an event past the block's end is played at
    // its last frame.
    void Attach(ProcessData& data, int32 sampleFrames);
    // Audio thread, once the block is played.
    void Clear();

private:
    class EventList : public IEventList
    {
    public:
        int32 PLUGIN_API getEventCount() override { return mCount; }
        tresult PLUGIN_API getEvent(int32 index, Event& e) override;
        tresult PLUGIN_API addEvent(Event& e) override;
        VST2_EVENT_INPUT_UNKNOWN
        void Clamp(int32 lastFrame);
        void Clear() { mCount = 0; }

    private:
        std::array<Event, kEventCapacity> mEvents{};
        int32 mCount = 0;
    };

    class ValueQueue : public IParamValueQueue
    {
    public:
        ParamID PLUGIN_API getParameterId() override { return mId; }
        int32 PLUGIN_API getPointCount() override { return mCount; }
        tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
        tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override;
        VST2_EVENT_INPUT_UNKNOWN
        void Reset(ParamID id)
        {
            mId = id;
            mCount = 0;
        }
        void Clamp(int32 lastFrame);

    private:
        struct SPoint
        {
            int32 mOffset;
            ParamValue mValue;
        };
        ParamID mId = kNoParamId;
        std::array<SPoint, kPointCapacity> mPoints{};
        int32 mCount = 0;
    };

    class ParameterChanges : public IParameterChanges
    {
    public:
        int32 PLUGIN_API getParameterCount() override { return mCount; }
        IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
        IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override;
        VST2_EVENT_INPUT_UNKNOWN
        void Clamp(int32 lastFrame);
        void Clear() { mCount = 0; }

    private:
        std::array<ValueQueue, kQueueCapacity> mQueues{};
        int32 mCount = 0;
    };

    void TakeMidi(const ::Vst2::MidiEvent& midi);
    void TakeSysEx(const ::Vst2::MidiSysexEvent& sysex);
    void AddChange(ParamID id, int32 offset, ParamValue value);
    static size_t Cell(int32 channel, int32 controller)
    {
        return static_cast<size_t>(channel) * kCountCtrlNumber + static_cast<size_t>(controller);
    }

    EventList mEvents;
    ParameterChanges mChanges;
    std::array<uint8, kSysExCapacity> mSysEx{};
    size_t mSysExUsed = 0;
    // Per channel and controller number (the VST3 numbering: CCs, after touch, pitch bend)
    // the parameter the controller assigns; kNoParamId for none (and nothing before the first
    // ReadAssignments, which the wrapper makes at set-up). Written by the message thread, read
    // by the audio thread, cell by cell.
    std::array<std::atomic<ParamID>, kChannels * kCountCtrlNumber> mAssignments{};
    // Per channel the program-change parameter and its step count.
    std::array<std::atomic<ParamID>, kChannels> mPrograms{};
    std::array<std::atomic<int32>, kChannels> mProgramSteps{};
    std::unordered_set<ParamID> mProxies;
    bool mProxiesRead = false;
};
} // namespace Vst
} // namespace Steinberg

#undef VST2_EVENT_INPUT_UNKNOWN
