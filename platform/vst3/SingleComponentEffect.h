#pragma once

// One object that is at once the VST3 edit controller, the component and the audio
// processor. Hosts meet it through three interfaces that each bring IPluginBase, so the
// interface lookup is written by hand; IConnectionPoint is never offered, since a host would
// connect the object to itself.

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/vst/vstbus.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg
{
namespace Vst
{
class SingleComponentEffect : public EditControllerEx1,
                              public IComponent,
                              public IAudioProcessor,
                              public IProcessContextRequirements
{
public:
    // Real-time mode, 32-bit samples, at most 1024 samples per block, 44100 Hz; no buses.
    SingleComponentEffect();
    ~SingleComponentEffect() override;

    // IPluginBase, reached through the component, the controller and the plug-in base alike.
    tresult PLUGIN_API initialize(FUnknown* context) override;
    // Also removes every bus: initialisation declares them.
    tresult PLUGIN_API terminate() override;

    // IComponent. There is no separate controller class.
    tresult PLUGIN_API getControllerClassId(TUID classId) override;
    tresult PLUGIN_API setIoMode(IoMode mode) override;
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info) override;
    tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult PLUGIN_API setActive(TBool state) override;

    // One state for the component and the controller: hosts call both, and the second call
    // must give what the first gave. Nothing to store here.
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;
    // The component's state has already reached this same object through setState.
    tresult PLUGIN_API setComponentState(IBStream* state) override;

    // IAudioProcessor.
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) override;
    tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 PLUGIN_API getLatencySamples() override { return 0; }
    // Refused for a sample size other than 32 bits; the set-up is kept otherwise.
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
    tresult PLUGIN_API setProcessing(TBool state) override;
    // Silence on every output.
    tresult PLUGIN_API process(ProcessData& data) override;
    uint32 PLUGIN_API getTailSamples() override { return kNoTail; }

    // IProcessContextRequirements: none unless a subclass needs context fields.
    uint32 PLUGIN_API getProcessContextRequirements() override { return 0; }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return EditControllerEx1::addRef(); }
    uint32 PLUGIN_API release() override { return EditControllerEx1::release(); }

    const ProcessSetup& GetProcessSetup() const { return mProcessSetup; }

    OBJ_METHODS(SingleComponentEffect, EditControllerEx1)

protected:
    // Buses start inactive; the host activates the ones it uses.
    AudioBus* AddAudioInput(const TChar* name, SpeakerArrangement arrangement,
                            BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);
    AudioBus* AddAudioOutput(const TChar* name, SpeakerArrangement arrangement,
                             BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);
    EventBus* AddEventInput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    EventBus* AddEventOutput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                             int32 flags = BusInfo::kDefaultActive);
    void RemoveAllBusses();

    // Null for a media type other than audio or event.
    BusList* GetBusList(MediaType type, BusDirection dir);

    ProcessSetup mProcessSetup;
    BusList mAudioInputs;
    BusList mAudioOutputs;
    BusList mEventInputs;
    BusList mEventOutputs;
};
} // namespace Vst
} // namespace Steinberg
