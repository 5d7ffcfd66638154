/*
 * Implements, over plain containers, the interfaces through which a VST3 processor reads its input
 * during one block, and wires them into a ready ProcessData. A test constructs ProcessCall, fills
 * mParams, mEvents and the input channels, hands mData to the processor, then reads the output
 * channels and mOutputEvents. mData holds raw pointers into its sibling members, so the
 * ProcessCall must outlive the processing and stay where it was built. Single reads of a point or
 * an event can be made to fail by index, to exercise a processor's error handling.
 */
#pragma once

// A host's side of one VST3 process call, as tests build it: parameter changes, event lists
// and stereo buses over buffers the test owns.

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <array>
#include <deque>
#include <utility>
#include <vector>

namespace Vst3Fake
{
using namespace Steinberg;

// Objects live on the test's stack: reference counting does nothing.
#define VEXO_FAKE_FUNKNOWN                                                                                   \
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override                                      \
    {                                                                                                        \
        *obj = nullptr;                                                                                      \
        return kNoInterface;                                                                                 \
    }                                                                                                        \
    uint32 PLUGIN_API addRef() override { return 1; }                                                       \
    uint32 PLUGIN_API release() override { return 1; }

class ParamValueQueue final : public Vst::IParamValueQueue
{
public:
    explicit ParamValueQueue(Vst::ParamID id) : mId(id) {}
    VEXO_FAKE_FUNKNOWN
    Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32>(mPoints.size()); }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) override
    {
        // A refused index still counts in getPointCount: with three points and mFailingPoint 1, a
        // reader sees a count of 3, gets points 0 and 2, and kResultFalse for 1. On refusal the
        // out parameters keep whatever the caller had in them.
        if (index < 0 || index >= getPointCount() || index == mFailingPoint)
            return kResultFalse;
        sampleOffset = mPoints[static_cast<std::size_t>(index)].first;
        value = mPoints[static_cast<std::size_t>(index)].second;
        return kResultOk;
    }
    tresult PLUGIN_API addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) override
    {
        // Taken before the append, so it is the position of the new point. Points stay in call
        // order; nothing sorts them by offset or merges equal offsets.
        index = getPointCount();
        mPoints.emplace_back(sampleOffset, value);
        return kResultOk;
    }

    Vst::ParamID mId;
    std::vector<std::pair<int32, Vst::ParamValue>> mPoints;
    int32 mFailingPoint = -1; // getPoint refuses this index
};

class ParameterChanges : public Vst::IParameterChanges
{
public:
    VEXO_FAKE_FUNKNOWN
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(mQueues.size()); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        if (index < 0 || index >= getParameterCount())
            return nullptr;
        return &mQueues[static_cast<std::size_t>(index)];
    }
    // Appends a queue even when the id is already present, so two calls with one id give two
    // queues, each with its own index.
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID& id, int32& index) override
    {
        index = getParameterCount();
        mQueues.emplace_back(id);
        return &mQueues.back();
    }
    // One queue with the given points (offset, value).
    ParamValueQueue& Add(Vst::ParamID id, std::vector<std::pair<int32, Vst::ParamValue>> points)
    {
        // The points are stored as given, unsorted and unchecked. The returned reference stays
        // usable after further queues are added, for example to set mFailingPoint.
        mQueues.emplace_back(id);
        mQueues.back().mPoints = std::move(points);
        return mQueues.back();
    }

    std::deque<ParamValueQueue> mQueues; // deque: queue addresses stay valid
};

class EventList : public Vst::IEventList
{
public:
    VEXO_FAKE_FUNKNOWN
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(mEvents.size()); }
    tresult PLUGIN_API getEvent(int32 index, Vst::Event& e) override
    {
        if (index < 0 || index >= getEventCount() || index == mFailingEvent)
            return kResultFalse;
        e = mEvents[static_cast<std::size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Vst::Event& e) override
    {
        // A shallow copy: for an event kind that carries a pointer, such as a data event, the
        // bytes pointed to must stay alive as long as the list is read.
        mEvents.push_back(e);
        return kResultOk;
    }

    static Vst::Event NoteOn(int16 channel, int16 pitch, float velocity, int32 offset = 0)
    {
        // The braces zero what is not set below, such as the bus index and the flags.
        Vst::Event e{};
        e.type = Vst::Event::kNoteOnEvent;
        e.sampleOffset = offset;
        e.noteOn.channel = channel;
        e.noteOn.pitch = pitch;
        e.noteOn.velocity = velocity;
        // In VST3 an id of -1 means the note has none, so a processor has to match note-on and
        // note-off by channel and pitch.
        e.noteOn.noteId = -1;
        return e;
    }
    static Vst::Event NoteOff(int16 channel, int16 pitch, float velocity = 0.0f, int32 offset = 0)
    {
        Vst::Event e{};
        e.type = Vst::Event::kNoteOffEvent;
        e.sampleOffset = offset;
        e.noteOff.channel = channel;
        e.noteOff.pitch = pitch;
        e.noteOff.velocity = velocity;
        e.noteOff.noteId = -1;
        return e;
    }

    std::vector<Vst::Event> mEvents;
    // -1 equals no index that passes the range check, so nothing is refused by default.
    int32 mFailingEvent = -1; // getEvent refuses this index
};

#undef VEXO_FAKE_FUNKNOWN

// Audio buses over owned buffers: each bus has its channel count and blockSize samples.
class Buses
{
public:
    Buses(std::vector<int32> channelCounts, int32 blockSize)
    {
        // Both arrays get their final size before the loop, because each bus keeps a pointer into
        // mChannels that must stay valid.
        mChannels.resize(channelCounts.size());
        mBuses.resize(channelCounts.size());
        for (std::size_t bus = 0; bus < channelCounts.size(); ++bus)
        {
            const auto count = static_cast<std::size_t>(channelCounts[bus]);
            mSamples.emplace_back(count, std::vector<float>(static_cast<std::size_t>(blockSize), 0.0f));
            for (auto& channel : mSamples.back())
                mChannels[bus].push_back(channel.data());
            mBuses[bus].numChannels = channelCounts[bus];
            // Taken only after the inner loop is done, since push_back may move the pointer array
            // while it grows.
            mBuses[bus].channelBuffers32 = mChannels[bus].data();
        }
    }
    // A copy's buses would still point into the samples of the source. Deleting these also rules
    // out moves, and makes ProcessCall uncopyable as well.
    Buses(const Buses&) = delete;
    Buses& operator=(const Buses&) = delete;

    Vst::AudioBusBuffers* Data() { return mBuses.empty() ? nullptr : mBuses.data(); }
    int32 Count() const { return static_cast<int32>(mBuses.size()); }
    // Indexes are not checked. Change the samples in place but do not resize the vector, or the
    // channel pointers given to the processor would dangle.
    std::vector<float>& Channel(std::size_t bus, std::size_t channel) { return mSamples[bus][channel]; }

private:
    std::deque<std::vector<std::vector<float>>> mSamples;
    std::vector<std::vector<float*>> mChannels;
    std::vector<Vst::AudioBusBuffers> mBuses;
};

// A process call: stereo out, optional buses in, the fakes above and a context.
struct ProcessCall
{
    // ProcessCall(64) has one stereo output and no input; ProcessCall(64, {2, 1}, {2}) has a
    // stereo and a mono output and a stereo input. With no input buses, numInputs is 0 and inputs
    // is null.
    ProcessCall(int32 blockSize, std::vector<int32> outputs = {2}, std::vector<int32> inputs = {})
        : mOutputs(std::move(outputs), blockSize), mInputs(std::move(inputs), blockSize)
    {
        mData.numSamples = blockSize;
        mData.symbolicSampleSize = Vst::kSample32;
        mData.processMode = Vst::kRealtime;
        mData.numOutputs = mOutputs.Count();
        mData.outputs = mOutputs.Data();
        mData.numInputs = mInputs.Count();
        mData.inputs = mInputs.Data();
        mData.inputParameterChanges = &mParams;
        mData.inputEvents = &mEvents;
        mData.outputEvents = &mOutputEvents;
        mContext.sampleRate = 48000.0;
        mContext.tempo = 120.0;
        // Only the tempo is flagged as valid, and the transport is stopped because kPlaying is not
        // set. A test that needs a position or a time signature must fill the field and add its
        // flag.
        mContext.state = Vst::ProcessContext::kTempoValid;
        mData.processContext = &mContext;
    }

    Buses mOutputs;
    Buses mInputs;
    ParameterChanges mParams;
    EventList mEvents;
    EventList mOutputEvents;
    Vst::ProcessContext mContext{};
    Vst::ProcessData mData;
};
} // namespace Vst3Fake
