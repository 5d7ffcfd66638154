#include "platform/vst2/Vst2Wrapper.h"

#include "platform/vst2/HostCanDo.h"
#include "platform/vst2/Vst2HostValue.h"

#include "basictools/Log.h"

#include "pluginterfaces/base/ustring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace Steinberg
{
namespace Vst
{
namespace
{
// At most size - 1 characters and the terminating zero.
void CopyText(void* destination, const std::string& text, size_t size)
{
    if (destination == nullptr || size == 0)
        return;
    char* out = static_cast<char*>(destination);
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// "major.minor.bugfix..." as major * 1000 + minor * 100 + bugfix * 10.
int32 VersionNumber(const char* text)
{
    int major = 0;
    int minor = 0;
    int bugfix = 0;
    if (std::sscanf(text, "%d.%d.%d", &major, &minor, &bugfix) < 1)
        return 0;
    return major * 1000 + minor * 100 + bugfix * 10;
}
} // namespace

tresult PLUGIN_API Vst2Wrapper::HostApplication::getName(String128 name)
{
    UString(name, 128).fromAscii(kHostName);
    return kResultTrue;
}

tresult PLUGIN_API Vst2Wrapper::HostApplication::createInstance(TUID /*cid*/, TUID /*iid*/, void** obj)
{
    if (obj != nullptr)
        *obj = nullptr;
    return kResultFalse;
}

tresult PLUGIN_API Vst2Wrapper::HostApplication::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IHostApplication::iid))
    {
        *obj = static_cast<IHostApplication*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

Vst2Wrapper* Vst2Wrapper::Create(IPluginFactory* factory, const TUID classId, int32 vst2UniqueId,
                                 ::Vst2::HostCallback hostCallback)
{
    if (factory == nullptr || hostCallback == nullptr)
        return nullptr;
    auto* wrapper = new Vst2Wrapper(factory, vst2UniqueId, hostCallback);
    if (!wrapper->Init(classId))
    {
        delete wrapper;
        return nullptr;
    }
    return wrapper;
}

Vst2Wrapper::Vst2Wrapper(IPluginFactory* factory, int32 vst2UniqueId, ::Vst2::HostCallback hostCallback)
    : mHostCallback(hostCallback), mFactory(factory),
      mKeyLights([this] { return (mEffect.flags & ::Vst2::kFlagHasEditor) != 0; },
                 [this] { return mHostHasVendorCallbacks; })
{
    mEffect.object = this;
    mEffect.uniqueID = vst2UniqueId;
    mEffect.dispatcher = &DispatcherCall;
    // Old hosts call the accumulating form; replacing is what this plug-in does.
    mEffect.process = &ProcessReplacingCall;
    mEffect.processReplacing = &ProcessReplacingCall;
    mEffect.setParameter = &SetParameterCall;
    mEffect.getParameter = &GetParameterCall;
}

Vst2Wrapper::~Vst2Wrapper()
{
    // A posted application that comes later finds no wrapper.
    mPostTarget.reset();
    // No tick after this, and the plug-in's thread goes with the last effect, before the instance.
    if (mLoop)
        mLoop->Stop();
    // A host may close the effect with its editor open: the view goes before the instance.
    mEditor.reset();
    if (mAwareController != nullptr)
        mAwareController->SetKeyLightNotifier(nullptr);
    mAwareController = nullptr;
    if (mActive)
        SetActive(false);
    // Nothing the instance does while it goes reaches a host that closed it.
    if (mController)
        mController->setComponentHandler(nullptr);
    mController = nullptr;
    mProcessor = nullptr;
    if (mComponent && mInitialised)
        mComponent->terminate();
    mComponent = nullptr;
}

Vst2Wrapper* Vst2Wrapper::FromEffect(::Vst2::Effect* effect)
{
    return effect != nullptr ? static_cast<Vst2Wrapper*>(effect->object) : nullptr;
}

bool Vst2Wrapper::Init(const TUID classId)
{
    IComponent* component = nullptr;
    if (mFactory->createInstance(classId, IComponent::iid, reinterpret_cast<void**>(&component)) != kResultOk ||
        component == nullptr)
        return false;
    mComponent = owned(component);
    const tresult initialised = mComponent->initialize(&mHostApplication);
    // terminate follows every initialize, a failed one too.
    mInitialised = true;
    if (initialised != kResultOk)
        return false;
    mProcessor = FUnknownPtr<IAudioProcessor>(mComponent);
    if (!mProcessor)
        return false;
    mController = FUnknownPtr<IEditController>(mComponent);

    mNks.Attach(&mEffect, mHostCallback);
    ReadClassTexts(classId);
    DescribeBuses();
    ReadLatency();
    mEffect.flags = ::Vst2::kFlagCanReplacing | ::Vst2::kFlagProgramChunks | (mIsSynth ? ::Vst2::kFlagIsSynth : 0);
    SetUpParameters();
    ReadProgramNames();
    SetUpEditor();
    // The host makes the effect on its GUI thread, mostly the controller's: known from now on.
    OnControllerThread();
    // A VST2 host on Linux turns no loop of the plug-in's but an open editor's idle calls: the
    // plug-in's own thread serves the messages and timers meanwhile, and the tick takes in what
    // the host set on its audio thread, which may post nothing.
    if (mAwareController != nullptr)
        mLoop = mAwareController->MakeMessageLoop([this] { CatchUpIfWaiting(); });
    return true;
}

bool Vst2Wrapper::HostCanDo(const char* capability)
{
    return ::Vst2::HostCanDo(mHostCallback, &mEffect, capability);
}

bool Vst2Wrapper::CanDo(const char* capability) const
{
    if (capability == nullptr)
        return false;
    // The host's MIDI is taken in; none is given out.
    const bool takesMidi = mComponent && mComponent->getBusCount(kEvent, kInput) > 0;
    if (takesMidi && (std::strcmp(capability, "receiveVstEvents") == 0 ||
                      std::strcmp(capability, "receiveVstMidiEvent") == 0))
        return true;
    return ::Vst2::NKSHostNotifier::HandlesCanDo(capability);
}

void Vst2Wrapper::SetUpEditor()
{
    if (!mController)
        return;
    mHostHasVendorCallbacks = HostCanDo(kVendorCallbacks);
    mAwareController = dynamic_cast<::Vst2::IVst2AwareController*>(mController.get());
    if (mAwareController != nullptr)
        mAwareController->SetKeyLightNotifier(&mKeyLights);
    mEditor = std::make_unique<::Vst2::Editor>(mController.get(), &mEffect, mHostCallback);
    // Offered while the probe runs, so that the controller's checks made inside it see an
    // editor; taken back when no view comes.
    mEffect.flags |= ::Vst2::kFlagHasEditor;
    if (mAwareController != nullptr && !mAwareController->CanBuildEditorHere())
    {
        mProbeDeferred = true;
        return;
    }
    if (!mEditor->Probe())
    {
        mEffect.flags &= ~::Vst2::kFlagHasEditor;
        mEditor.reset();
    }
}

::Vst2::Editor* Vst2Wrapper::ProbedEditor()
{
    if (mProbeDeferred && mEditor != nullptr)
    {
        mProbeDeferred = false;
        if (!mEditor->Probe())
        {
            mEffect.flags &= ~::Vst2::kFlagHasEditor;
            mEditor.reset();
        }
    }
    return mEditor.get();
}

void Vst2Wrapper::ReadClassTexts(const TUID classId)
{
    PFactoryInfo factoryInfo;
    if (mFactory->getFactoryInfo(&factoryInfo) == kResultOk)
        mVendor = factoryInfo.vendor;
    FUnknownPtr<IPluginFactory2> factory2(mFactory);
    const int32 count = mFactory->countClasses();
    for (int32 index = 0; index < count; ++index)
    {
        // Compared byte by byte: the record's id is aligned to four bytes only, and the SDK's
        // comparison loads eight at a time.
        PClassInfo2 info;
        if (!factory2 || factory2->getClassInfo2(index, &info) != kResultOk ||
            std::memcmp(info.cid, classId, sizeof(TUID)) != 0)
            continue;
        mEffectName = info.name;
        // VST2 hosts list instruments apart from effects.
        mIsSynth = std::strstr(info.subCategories, "Instrument") != nullptr;
        mEffect.version = VersionNumber(info.version);
        if (info.vendor[0] != '\0')
            mVendor = info.vendor;
        return;
    }
}

void Vst2Wrapper::DescribeBuses()
{
    auto channels = [this](BusDirection direction, std::vector<int32>& perBus) {
        const int32 count = mComponent->getBusCount(kAudio, direction);
        int32 total = 0;
        for (int32 index = 0; index < count; ++index)
        {
            BusInfo info{};
            const int32 busChannels = mComponent->getBusInfo(kAudio, direction, index, info) == kResultOk
                                          ? info.channelCount
                                          : 0;
            perBus.push_back(busChannels);
            total += busChannels;
            mComponent->activateBus(kAudio, direction, index, true);
        }
        return total;
    };
    mEffect.numInputs = channels(kInput, mInputBusChannels);
    mEffect.numOutputs = channels(kOutput, mOutputBusChannels);
    if (mComponent->getBusCount(kEvent, kInput) > 0)
        mComponent->activateBus(kEvent, kInput, 0, true);
    mInputBuffers.resize(mInputBusChannels.size());
    mOutputBuffers.resize(mOutputBusChannels.size());
}

bool Vst2Wrapper::AnswerWithoutLock(int32 opcode, int32 index, intptr_t& answer) const
{
    switch (opcode)
    {
    case ::Vst2::kEffCanBeAutomated:
        answer = mParameters.CanAutomate(index) ? 1 : 0;
        return true;
    case ::Vst2::kEffGetProgram:
        answer = mProgram.load();
        return true;
    default:
        return false;
    }
}

intptr_t Vst2Wrapper::Dispatch(int32 opcode, int32 index, intptr_t value, void* ptr, float opt)
{
    // The host's values and program set off the controller's thread are in place before any
    // call it makes there (a save first of all); a chunk it loads replaces those it set before.
    if (opcode == ::Vst2::kEffSetChunk)
    {
        mPendingValues.DropAll();
        mUnplayedValues.DropAll();
        mPendingProgram.store(-1);
    }
    CatchUpIfWaiting();
    switch (opcode)
    {
    case ::Vst2::kEffSetProgram:
        SetProgram(value);
        return 0;
    case ::Vst2::kEffGetProgramName:
    case ::Vst2::kEffGetProgramNameIndexed:
    {
        std::string name;
        const bool found = ProgramName(opcode == ::Vst2::kEffGetProgramName ? mProgram.load() : index, name);
        CopyText(ptr, name, ::Vst2::kProgramNameSize);
        return found ? 1 : 0;
    }
    case ::Vst2::kEffOpen:
        return 0;
    case ::Vst2::kEffSetSampleRate:
        mSampleRate = opt;
        return 0;
    case ::Vst2::kEffSetBlockSize:
        mBlockSize = static_cast<int32>(value);
        return 0;
    case ::Vst2::kEffMainsChanged:
        SetActive(value != 0);
        return 0;
    case ::Vst2::kEffEditGetRect:
        if (::Vst2::Editor* editor = ProbedEditor())
            return editor->GetRect(static_cast<::Vst2::Rect**>(ptr));
        return 0;
    case ::Vst2::kEffEditOpen:
        if (::Vst2::Editor* editor = ProbedEditor())
        {
            // The host's idle calls turn the loop while the editor is open.
            const intptr_t opened = editor->Open(ptr);
            if (mLoop && editor->IsOpen())
                mLoop->SetHostDriven(true);
            return opened;
        }
        return 0;
    case ::Vst2::kEffEditClose:
    {
        const intptr_t closed = mEditor != nullptr ? mEditor->Close() : 0;
        if (mLoop)
            mLoop->SetHostDriven(false);
        return closed;
    }
    case ::Vst2::kEffEditIdle:
        if (mEditor != nullptr && mEditor->IsOpen())
            mEditor->Idle();
        return 0;
    case ::Vst2::kEffGetParamName:
    case ::Vst2::kEffGetParamLabel:
    case ::Vst2::kEffGetParamDisplay:
    {
        // An index outside the table leaves an empty text, not what the buffer held.
        std::string text;
        const bool found = GetParamText(opcode, index, text);
        CopyText(ptr, text, ::Vst2::kParamTextSize);
        return found ? 1 : 0;
    }
    case ::Vst2::kEffGetChunk:
        return GetChunk(static_cast<void**>(ptr));
    case ::Vst2::kEffSetChunk:
    {
        // Odd while the chunk loads: the host's other threads leave their values to this one.
        mLoads.fetch_add(1, std::memory_order_acq_rel);
        const intptr_t loaded = SetChunk(ptr, value);
        // A value the host set while the chunk loaded, and which the chunk holds, is no new value
        // for the processor: played, it would derive the bases under the macros anew.
        mUnplayedValues.DropMatching([this](int32 at, float set) { return SameHostValue(set, ControllerValue(at)); });
        mLoads.fetch_add(1, std::memory_order_acq_rel);
        return loaded;
    }
    case ::Vst2::kEffGetPlugCategory:
        return mIsSynth ? ::Vst2::kCategorySynth : ::Vst2::kCategoryEffect;
    case ::Vst2::kEffGetEffectName:
        CopyText(ptr, mEffectName, ::Vst2::kEffectNameSize);
        return 1;
    case ::Vst2::kEffGetVendorString:
        CopyText(ptr, mVendor, ::Vst2::kVendorStringSize);
        return 1;
    case ::Vst2::kEffGetProductString:
        CopyText(ptr, mEffectName, ::Vst2::kProductStringSize);
        return 1;
    case ::Vst2::kEffGetVendorVersion:
        return mEffect.version;
    case ::Vst2::kEffVendorSpecific:
        return mNks.HandleVendorSpecific(index, value, ptr);
    case ::Vst2::kEffCanDo:
        return CanDo(static_cast<const char*>(ptr)) ? 1 : 0;
    case ::Vst2::kEffProcessEvents:
        if (ptr == nullptr)
            return 0;
        mEventInput.Take(*static_cast<const ::Vst2::Events*>(ptr));
        return 1;
    case ::Vst2::kEffGetVstVersion:
        return ::Vst2::kInterfaceVersion;
    default:
        return 0;
    }
}

void Vst2Wrapper::SetActive(bool active)
{
    if (active == mActive)
        return;
    if (active)
    {
        ProcessSetup setup{kRealtime, kSample32, mBlockSize, mSampleRate};
        mProcessor->setupProcessing(setup);
        mComponent->setActive(true);
        // The set-up may change it; the host reads it when the power comes on.
        ReadLatency();
        mProcessor->setProcessing(true);
    }
    else
    {
        mProcessor->setProcessing(false);
        mComponent->setActive(false);
    }
    mActive = active;
}

bool Vst2Wrapper::ReadLatency()
{
    const auto latency = static_cast<int32>(mProcessor->getLatencySamples());
    if (latency == mEffect.initialDelay)
        return false;
    mEffect.initialDelay = latency;
    return true;
}

void Vst2Wrapper::ProcessReplacing(float** inputs, float** outputs, int32 sampleFrames)
{
    mAudioThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    if (!mActive || sampleFrames <= 0)
    {
        mEventInput.Clear();
        return;
    }
    // The host's channel arrays are handed out bus by bus, in bus order.
    auto assign = [](std::vector<AudioBusBuffers>& buffers, const std::vector<int32>& perBus, float** channels) {
        int32 first = 0;
        for (size_t bus = 0; bus < buffers.size(); ++bus)
        {
            buffers[bus].numChannels = channels != nullptr ? perBus[bus] : 0;
            buffers[bus].silenceFlags = 0;
            buffers[bus].channelBuffers32 = channels != nullptr ? channels + first : nullptr;
            first += perBus[bus];
        }
    };
    assign(mInputBuffers, mInputBusChannels, inputs);
    assign(mOutputBuffers, mOutputBusChannels, outputs);

    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = sampleFrames;
    data.numInputs = static_cast<int32>(mInputBuffers.size());
    data.numOutputs = static_cast<int32>(mOutputBuffers.size());
    data.inputs = mInputBuffers.empty() ? nullptr : mInputBuffers.data();
    data.outputs = mOutputBuffers.empty() ? nullptr : mOutputBuffers.data();
    PlayHostValues();
    mEventInput.Attach(data, sampleFrames);
    mProcessor->process(data);
    mEventInput.Clear();
}

intptr_t Vst2Wrapper::DispatcherCall(::Vst2::Effect* effect, int32_t opcode, int32_t index, intptr_t value,
                                     void* ptr, float opt)
{
    Vst2Wrapper* wrapper = FromEffect(effect);
    if (wrapper == nullptr)
        return 0;
    // Nothing may unwind into the host.
    try
    {
        // Asked on the host's audio thread too: answered before anything that may lock or wait.
        intptr_t answer = 0;
        if (wrapper->AnswerWithoutLock(opcode, index, answer))
            return answer;
        const HostCallTurn turn(*wrapper, true, opcode);
        if (opcode == ::Vst2::kEffClose)
        {
            delete wrapper;
            return 1;
        }
        return wrapper->Dispatch(opcode, index, value, ptr, opt);
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("internal", CLog::kError, "VST2 opcode ", opcode, " failed: ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("internal", CLog::kError, "VST2 opcode ", opcode, " failed");
    }
    return 0;
}

void Vst2Wrapper::ProcessReplacingCall(::Vst2::Effect* effect, float** inputs, float** outputs,
                                       int32_t sampleFrames)
{
    if (Vst2Wrapper* wrapper = FromEffect(effect))
        wrapper->ProcessReplacing(inputs, outputs, sampleFrames);
}

void Vst2Wrapper::SetParameterCall(::Vst2::Effect* effect, int32_t index, float value)
{
    if (Vst2Wrapper* wrapper = FromEffect(effect))
    {
        const HostCallTurn turn(*wrapper, false, 0);
        wrapper->SetParameter(index, value);
    }
}

float Vst2Wrapper::GetParameterCall(::Vst2::Effect* effect, int32_t index)
{
    Vst2Wrapper* wrapper = FromEffect(effect);
    if (wrapper == nullptr)
        return 0.0f;
    const HostCallTurn turn(*wrapper, false, 0);
    return wrapper->GetParameter(index);
}

Vst2Wrapper::HostCallTurn::HostCallTurn(Vst2Wrapper& wrapper, bool dispatcherCall, int32 opcode)
{
    if (!wrapper.mLoop || wrapper.OnAudioThread())
        return;
    // Elsewhere than on the host's GUI thread, the calls that have a road of their own (values and
    // programs wait for the controller's thread, events for the next block) take no turn: a host's
    // MIDI or automation thread waits for nothing.
    const bool onHostsGuiThread = std::this_thread::get_id() == wrapper.mCreatorThread;
    const bool ownRoad = !dispatcherCall || opcode == ::Vst2::kEffSetProgram || opcode == ::Vst2::kEffProcessEvents;
    if (!onHostsGuiThread && ownRoad)
        return;
    mLoop = wrapper.mLoop;
    mLoop->EnterHostCall();
}

Vst2Wrapper::HostCallTurn::~HostCallTurn()
{
    if (mLoop)
        mLoop->LeaveHostCall();
}
} // namespace Vst
} // namespace Steinberg
