#pragma once

// A VST2 effect over one VST3 instance made by a plug-in factory: the host talks to the
// effect record, the wrapper translates to the instance's component, processor and
// controller. The wrapper lives until the host's close call, which deletes it.

#include "platform/vst2/HostKeyLights.h"
#include "platform/vst2/Vst2EventInput.h"
#include "platform/vst2/NksHostNotifier.h"
#include "platform/vst2/Vst2Editor.h"
#include "platform/vst2/Vst2Interface.h"
#include "platform/vst2/Vst2ParameterTable.h"
#include "platform/vst2/Vst2PendingValues.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Steinberg
{
namespace Vst
{
class Vst2Wrapper
{
public:
    // The name the wrapper gives itself as the instance's host application.
    static constexpr const char* kHostName = "VST2 Wrapper";

    // Null when the factory has no such class, the instance cannot be made or does not
    // initialise. The wrapper keeps its own reference to the factory.
    static Vst2Wrapper* Create(IPluginFactory* factory, const TUID classId, int32 vst2UniqueId,
                               ::Vst2::HostCallback hostCallback);
    ~Vst2Wrapper();
    Vst2Wrapper(const Vst2Wrapper&) = delete;
    Vst2Wrapper& operator=(const Vst2Wrapper&) = delete;

    ::Vst2::Effect* GetEffect() { return &mEffect; }
    static Vst2Wrapper* FromEffect(::Vst2::Effect* effect);

    // The capability the key-light hosts announce.
    static constexpr const char* kVendorCallbacks = ::Vst2::NKSHostNotifier::kHostCapability;
    const ::Vst2::HostKeyLights& GetKeyLights() const { return mKeyLights; }
    // Null when the effect offers no editor.
    ::Vst2::Editor* GetEditor() { return mEditor.get(); }
    const Vst2ParameterTable& GetParameterTable() const { return mParameters; }
    // Answers the host's vendor-specific calls; sends properties to a capable host.
    ::Vst2::NKSHostNotifier& GetNksNotifier() { return mNks; }

private:
    // The instance's host context: the application name, nothing else.
    class HostApplication : public IHostApplication
    {
    public:
        tresult PLUGIN_API getName(String128 name) override;
        tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) override;
        tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
        // Owned by the wrapper, which outlives every reference the instance takes.
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
    };

    // The controller's edits, told to the VST2 host under the parameter's index; a parameter
    // the host does not see is told nothing.
    class ComponentHandler : public IComponentHandler
    {
    public:
        explicit ComponentHandler(Vst2Wrapper& wrapper) : mWrapper(wrapper) {}
        tresult PLUGIN_API beginEdit(ParamID id) override;
        tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) override;
        tresult PLUGIN_API endEdit(ParamID id) override;
        tresult PLUGIN_API restartComponent(int32 flags) override;
        tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
        // Owned by the wrapper, which takes it back from the controller before it goes.
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

    private:
        // Told only for a parameter the table lists.
        void TellHost(int32 opcode, ParamID id, float value = 0.0f);
        Vst2Wrapper& mWrapper;
    };

    // The host's call holds the controller's thread for its length where it takes a turn: on the
    // thread that made the effect, and for the dispatcher's calls that reach the controller on any
    // thread but the audio one.
    class HostCallTurn
    {
    public:
        HostCallTurn(Vst2Wrapper& wrapper, bool dispatcherCall, int32 opcode);
        ~HostCallTurn();
        HostCallTurn(const HostCallTurn&) = delete;
        HostCallTurn& operator=(const HostCallTurn&) = delete;

    private:
        // Kept: the close deletes the wrapper inside the turn.
        std::shared_ptr<::Vst2::IMessageLoop> mLoop;
    };

    Vst2Wrapper(IPluginFactory* factory, int32 vst2UniqueId, ::Vst2::HostCallback hostCallback);
    void SetUpParameters();
    bool Init(const TUID classId);
    void SetUpEditor();
    // The editor once the deferred probe has found one; null otherwise.
    ::Vst2::Editor* ProbedEditor();
    bool HostCanDo(const char* capability);
    // What the plug-in answers to the host's capability query.
    bool CanDo(const char* capability) const;
    void ReadClassTexts(const TUID classId);
    void DescribeBuses();

    intptr_t Dispatch(int32 opcode, int32 index, intptr_t value, void* ptr, float opt);
    void SetActive(bool active);
    // The processor's latency as the effect's initial delay; true when it changed.
    bool ReadLatency();
    // The host's chunk of the instance's states; the data stays valid until the next call.
    intptr_t GetChunk(void** data);
    // Whether one object is both the component and the controller.
    bool ControllerIsComponent() const;
    intptr_t SetChunk(const void* data, intptr_t size);
    void ProcessReplacing(float** inputs, float** outputs, int32 sampleFrames);
    void SetParameter(int32 index, float value);
    float GetParameter(int32 index);
    // The controller's value at index, whatever waits to be applied.
    float ControllerValue(int32 index);
    // Whether the calling thread is the controller's (its message thread).
    bool OnControllerThread();
    // Whether the calling thread played the last block and is not the controller's: it may
    // take no lock and make no allocation.
    bool OnAudioThread() const;
    // Controller's thread: the host's values set elsewhere, given to the controller in the
    // order they came.
    void ApplyPendingValues();
    // Controller's thread: the pending values, then the pending program.
    void CatchUp();
    // On the controller's thread: the host's values and program set elsewhere, if any wait.
    void CatchUpIfWaiting();
    // Any thread but the audio one: the controller's thread catches up from its message loop,
    // should no host call on that thread come first.
    void PostCatchUp();
    // Audio thread: the host's values the processor has not heard, into the block's changes.
    void PlayHostValues();
    // Any thread, without a lock: the answer to an opcode that reads only what the set-up
    // fixed or an atomic holds; false for the others.
    bool AnswerWithoutLock(int32 opcode, int32 index, intptr_t& answer) const;
    static std::string Utf8(const TChar* text);
    // The program list's names, read once at set-up.
    void ReadProgramNames();
    // Any thread: the host's program p, selected on the controller's thread, as a MIDI
    // program change p selects a preset.
    void SetProgram(intptr_t program);
    // Controller's thread: the program the host selected elsewhere, if one waits.
    void SelectPendingProgram();
    // The program's name; false outside the list.
    bool ProgramName(int32 program, std::string& name) const;

    // The name, units or value text of the parameter at index; false for an index outside the
    // table or a controller without that text.
    bool GetParamText(int32 opcode, int32 index, std::string& text);

    static intptr_t DispatcherCall(::Vst2::Effect* effect, int32_t opcode, int32_t index, intptr_t value,
                                   void* ptr, float opt);
    static void ProcessReplacingCall(::Vst2::Effect* effect, float** inputs, float** outputs,
                                     int32_t sampleFrames);
    static void SetParameterCall(::Vst2::Effect* effect, int32_t index, float value);
    static float GetParameterCall(::Vst2::Effect* effect, int32_t index);

    ::Vst2::Effect mEffect;
    ::Vst2::HostCallback mHostCallback;
    IPtr<IPluginFactory> mFactory;
    HostApplication mHostApplication;
    IPtr<IComponent> mComponent;
    IPtr<IAudioProcessor> mProcessor;
    IPtr<IEditController> mController;
    Vst2ParameterTable mParameters;
    Vst2EventInput mEventInput;
    ComponentHandler mComponentHandler{*this};
    bool mInitialised = false;
    bool mActive = false;
    bool mIsSynth = false;
    std::string mEffectName;
    std::string mVendor;
    double mSampleRate = 44100.0;
    int32 mBlockSize = 1024;
    std::vector<int32> mInputBusChannels;
    std::vector<int32> mOutputBusChannels;
    std::vector<AudioBusBuffers> mInputBuffers;
    std::vector<AudioBusBuffers> mOutputBuffers;
    std::vector<char> mChunk;
    bool mHostHasVendorCallbacks = false;
    ::Vst2::HostKeyLights mKeyLights;
    ::Vst2::NKSHostNotifier mNks;
    ::Vst2::IVst2AwareController* mAwareController = nullptr;
    std::unique_ptr<::Vst2::Editor> mEditor;
    // The set-up ran off the controller's GUI thread: the first editor opcode probes.
    bool mProbeDeferred = false;
    // The host's values set off the controller's thread, until that thread applies them.
    Vst2PendingValues mPendingValues;
    // The host's values the processor has not heard yet, given in the next block.
    Vst2PendingValues mUnplayedValues;
    // The program list's names, fixed at set-up.
    std::vector<std::string> mProgramNames;
    // The program the host selected last: what it reads back.
    std::atomic<int32> mProgram{0};
    // The program selected off the controller's thread until that thread selects it; -1 none.
    std::atomic<int32> mPendingProgram{-1};
    // Counts the chunk loads' starts and ends: odd while one runs.
    std::atomic<uint32> mLoads{0};
    // The thread of the last block: it posts nothing (a post may allocate).
    std::atomic<std::thread::id> mAudioThread{};
    // The last thread found to be the controller's.
    std::atomic<std::thread::id> mKnownControllerThread{};
    // The controller's thread when the controller cannot tell: the host's, which made the effect.
    std::thread::id mCreatorThread = std::this_thread::get_id();
    // The plug-in's own message loop, for a host that turns none: its tick catches up.
    std::shared_ptr<::Vst2::IMessageLoop> mLoop;
    // What a posted application reaches: emptied when the wrapper goes, on the same thread.
    std::shared_ptr<Vst2Wrapper*> mPostTarget = std::make_shared<Vst2Wrapper*>(this);
};
} // namespace Vst
} // namespace Steinberg
