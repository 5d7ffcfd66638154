/*
 * Serves a host as component, audio processor and edit controller in one object, with plain
 * defaults for a derived effect to build on. The derived effect fills four bus lists, audio and
 * event for each direction, through the Add functions; the host's bus calls then find their list
 * through GetBusList and address a bus by its position in it. setupProcessing stores the format
 * the host has chosen, and the default process writes silence. terminate empties the lists before
 * the controller base shuts down.
 */
#include "platform/vst3/SingleComponentEffect.h"

#include <cstring>

namespace Steinberg
{
namespace Vst
{
namespace
{
constexpr int32 kDefaultMaxSamplesPerBlock = 1024;
constexpr SampleRate kDefaultSampleRate = 44100.0;

// The cast to the requested interface must come before the pointer is stored as void*: with
// several base classes, each interface can sit at its own address within the object, and the
// caller uses the stored address as that interface without further adjustment. The reference added
// here belongs to the caller.
template <class Interface, class Object>
tresult Answer(Object* object, void** obj)
{
    object->addRef();
    *obj = static_cast<Interface*>(object);
    return kResultOk;
}
} // namespace

SingleComponentEffect::SingleComponentEffect()
    : mAudioInputs(kAudio, kInput), mAudioOutputs(kAudio, kOutput), mEventInputs(kEvent, kInput),
      mEventOutputs(kEvent, kOutput)
{
    // A usable setup is in place from construction on, until setupProcessing replaces it.
    mProcessSetup.processMode = kRealtime;
    mProcessSetup.symbolicSampleSize = kSample32;
    mProcessSetup.maxSamplesPerBlock = kDefaultMaxSamplesPerBlock;
    mProcessSetup.sampleRate = kDefaultSampleRate;
}

SingleComponentEffect::~SingleComponentEffect() = default;

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context)
{
    return EditControllerEx1::initialize(context);
}

tresult PLUGIN_API SingleComponentEffect::terminate()
{
    // The buses go with the session that added them, so an effect that adds its buses in
    // initialize does not end up with them twice after a terminate and a second initialize.
    RemoveAllBusses();
    return EditControllerEx1::terminate();
}

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    // IPluginBase is answered by the component's copy, as every other base names the same
    // two functions.
    if (FUnknownPrivate::iidEqual(iid, IPluginBase::iid))
        return Answer<IComponent>(this, obj);
    if (FUnknownPrivate::iidEqual(iid, IComponent::iid))
        return Answer<IComponent>(this, obj);
    if (FUnknownPrivate::iidEqual(iid, IAudioProcessor::iid))
        return Answer<IAudioProcessor>(this, obj);
    if (FUnknownPrivate::iidEqual(iid, IProcessContextRequirements::iid))
        return Answer<IProcessContextRequirements>(this, obj);
    if (FUnknownPrivate::iidEqual(iid, IEditController::iid))
        return Answer<IEditController>(this, obj);
    if (FUnknownPrivate::iidEqual(iid, IEditController2::iid))
        return Answer<IEditController2>(this, obj);
    if (FUnknownPrivate::iidEqual(iid, IUnitInfo::iid))
        return Answer<IUnitInfo>(this, obj);
    // FUnknown, IDependent and FObject; IConnectionPoint is deliberately left out.
    return FObject::queryInterface(iid, obj);
}

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID /*classId*/)
{
    // The controller is this same object, reached through queryInterface, so there is no separate
    // class to name.
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode /*mode*/)
{
    return kNotImplemented;
}

// Returns the live list, not a copy. A direction other than kInput counts as output, and a media
// type other than audio or event gives null, which callers test before use.
BusList* SingleComponentEffect::GetBusList(MediaType type, BusDirection dir)
{
    if (type == kAudio)
        return dir == kInput ? &mAudioInputs : &mAudioOutputs;
    if (type == kEvent)
        return dir == kInput ? &mEventInputs : &mEventOutputs;
    return nullptr;
}

int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
    const BusList* list = GetBusList(type, dir);
    // An unknown media type reads as having no buses, not as an error.
    return list != nullptr ? static_cast<int32>(list->size()) : 0;
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                                     BusInfo& info)
{
    BusList* list = GetBusList(type, dir);
    if (list == nullptr || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    // Type and direction are taken from the request, which chose the list; the bus fills in its
    // own details.
    info.mediaType = type;
    info.direction = dir;
    return list->at(static_cast<size_t>(index))->getInfo(info) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo& /*inInfo*/, RoutingInfo& /*outInfo*/)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index,
                                                      TBool state)
{
    BusList* list = GetBusList(type, dir);
    if (list == nullptr || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    // This marks the bus and nothing more: the default process silences an output whether or not
    // it is active.
    list->at(static_cast<size_t>(index))->setActive(state);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::setActive(TBool /*state*/)
{
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setState(IBStream* /*state*/)
{
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getState(IBStream* /*state*/)
{
    // Succeeds with nothing written, so a caller that saves an effect without its own state gets
    // an empty stream and no error.
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setComponentState(IBStream* /*state*/)
{
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                             SpeakerArrangement* outputs, int32 numOuts)
{
    // The bus counts are fixed by what was added: with one input and one output bus, a request for
    // one input and two outputs is refused with kResultFalse. All checks come before the first
    // change, so a refused request leaves every arrangement as it was.
    if (numIns < 0 || numOuts < 0 || static_cast<size_t>(numIns) != mAudioInputs.size() ||
        static_cast<size_t>(numOuts) != mAudioOutputs.size())
        return kResultFalse;
    // A null array is accepted where its count is zero, as for an instrument without audio inputs.
    if ((numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr))
        return kInvalidArgument;
    // The cast relies on the audio lists holding AudioBus objects, which is what AddAudioInput and
    // AddAudioOutput put there. The arrangement itself is taken as given.
    for (int32 index = 0; index < numIns; ++index)
        static_cast<AudioBus*>(mAudioInputs[static_cast<size_t>(index)].get())->setArrangement(inputs[index]);
    for (int32 index = 0; index < numOuts; ++index)
        static_cast<AudioBus*>(mAudioOutputs[static_cast<size_t>(index)].get())->setArrangement(outputs[index]);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index,
                                                            SpeakerArrangement& arr)
{
    // No media type is passed, because speaker arrangements belong to audio buses alone.
    BusList& list = dir == kInput ? mAudioInputs : mAudioOutputs;
    if (index < 0 || index >= static_cast<int32>(list.size()))
        return kInvalidArgument;
    arr = static_cast<AudioBus*>(list[static_cast<size_t>(index)].get())->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    // Matches the default process, which touches the 32-bit channel buffers only.
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
    // The call is virtual, so an override that accepts another sample size widens this check too.
    // A refused setup leaves the stored one in force.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    mProcessSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool /*state*/)
{
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::process(ProcessData& data)
{
    // A host may call without outputs, for instance to pass on parameter changes; that is no
    // error.
    if (data.outputs == nullptr)
        return kResultOk;
    // A negative sample count is treated as zero, since converting it to size_t would give a huge
    // length. For 512 samples this is 2048 bytes per channel.
    const size_t bytes = static_cast<size_t>(data.numSamples > 0 ? data.numSamples : 0) * sizeof(Sample32);
    for (int32 bus = 0; bus < data.numOutputs; ++bus)
    {
        AudioBusBuffers& buffers = data.outputs[bus];
        for (int32 channel = 0; channel < buffers.numChannels; ++channel)
            if (buffers.channelBuffers32 != nullptr && buffers.channelBuffers32[channel] != nullptr)
                std::memset(buffers.channelBuffers32[channel], 0, bytes);
        // One bit per channel marks it silent: two channels give (1 << 2) - 1 = 3. Shifting a
        // 64-bit value by 64 is undefined in C++, so 64 channels or more take all ones directly.
        buffers.silenceFlags = buffers.numChannels >= 64 ? ~uint64(0) : (uint64(1) << buffers.numChannels) - 1;
    }
    return kResultOk;
}

AudioBus* SingleComponentEffect::AddAudioInput(const TChar* name, SpeakerArrangement arrangement,
                                               BusType busType, int32 flags)
{
    auto* bus = new AudioBus(name, busType, flags, arrangement);
    // owned takes over the reference the new bus was created with, without adding one. The list
    // therefore holds the bus, and the returned pointer is borrowed. The order of the calls sets
    // the index the host uses.
    mAudioInputs.emplace_back(owned(bus));
    return bus;
}

AudioBus* SingleComponentEffect::AddAudioOutput(const TChar* name, SpeakerArrangement arrangement,
                                                BusType busType, int32 flags)
{
    auto* bus = new AudioBus(name, busType, flags, arrangement);
    mAudioOutputs.emplace_back(owned(bus));
    return bus;
}

EventBus* SingleComponentEffect::AddEventInput(const TChar* name, int32 channels, BusType busType,
                                               int32 flags)
{
    auto* bus = new EventBus(name, busType, flags, channels);
    // Here the number is the event channel count, where an audio bus takes a speaker arrangement.
    mEventInputs.emplace_back(owned(bus));
    return bus;
}

EventBus* SingleComponentEffect::AddEventOutput(const TChar* name, int32 channels, BusType busType,
                                                int32 flags)
{
    auto* bus = new EventBus(name, busType, flags, channels);
    mEventOutputs.emplace_back(owned(bus));
    return bus;
}

// Drops the lists' references, so pointers returned by the Add functions must not be used
// afterwards unless the caller holds a reference of its own. Calling it on empty lists does
// nothing.
void SingleComponentEffect::RemoveAllBusses()
{
    mAudioInputs.clear();
    mAudioOutputs.clear();
    mEventInputs.clear();
    mEventOutputs.clear();
}
} // namespace Vst
} // namespace Steinberg
