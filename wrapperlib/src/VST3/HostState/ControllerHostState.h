#pragma once

// The host state of the plug-in: the current preset as a preset text archive, written for the
// host and read back from it. Reading keeps the received record as the pending state for the
// message thread; the object knows of the controller only what its hooks below offer.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "wrapperlib/src/VST3/HostState/StateInputs.h"

#include "pluginterfaces/base/funknown.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Steinberg
{
class IBStream;
}

namespace WrapperLib
{
struct SWrittenState;

// What the host state needs of its controller.
class IHostStateHooks
{
public:
    // The current preset with the state's values, identity and modified mark.
    virtual JuceKelvoraLib::PresetData CaptureCurrentPreset() = 0;
    // What that capture reads, for a written state to be given again while it is unchanged;
    // false when the hooks cannot tell (the state is then captured and written each time).
    virtual bool ReadStateInputs(SStateInputs& /*inputs*/) { return false; }
    // The capture made from those inputs.
    virtual JuceKelvoraLib::PresetData MakeStateRecord(const SStateInputs& /*inputs*/) { return CaptureCurrentPreset(); }
    // Called before a capture: what the host played last is what it saves.
    virtual void PrepareStateCapture() = 0;
    virtual void StateWritten(const JuceKelvoraLib::PresetData& state) = 0;
    // Where the debug copies go; "" writes none.
    virtual const std::string& StateDebugFolder() const = 0;
    // The host delivers every state twice: only every second one is applied.
    virtual bool DeliversStatesTwice() const = 0;
    // The one host that gives the component's state apart from the controller's.
    virtual bool GivesComponentStateApart() const = 0;
    // A state was read into the pending state: the message thread is to apply it.
    virtual void StateReceived() = 0;

protected:
    ~IHostStateHooks() = default;
};

class ControllerHostState
{
public:
    static constexpr const char* kModifiedKey = "__STATE__RESERVED__MODIFIED";
    // A state larger than this is refused rather than read into memory.
    static constexpr int64_t kMaxBytes = 64 * 1024 * 1024;
    // readState's results.
    static constexpr int32_t kReadOk = 0;
    static constexpr int32_t kReadFailed = 1;
    static constexpr int32_t kReadEmpty = 2;

    explicit ControllerHostState(IHostStateHooks& hooks) : mHooks(hooks) {}
    ControllerHostState(const ControllerHostState&) = delete;
    ControllerHostState& operator=(const ControllerHostState&) = delete;

    // getState, setState, setComponentState and readState of the host calls.
    Steinberg::tresult Write(Steinberg::IBStream* state);
    Steinberg::tresult Receive(Steinberg::IBStream* state);
    Steinberg::tresult ReceiveComponentState(Steinberg::IBStream* state);
    // The record is only replaced when the state was read.
    int32_t Read(Steinberg::IBStream* state, JuceKelvoraLib::PresetData& record);
    // The record Write writes: the received state while it waits for the message thread,
    // else the current preset.
    JuceKelvoraLib::PresetData Capture();

    // The pending state: set by Receive, cleared once the message thread has applied it.
    const JuceKelvoraLib::PresetData& GetPendingState() const { return mPendingState; }
    // The pending state for the load that applies it, which converts it in place.
    JuceKelvoraLib::PresetData& PendingStateToApply() { return mPendingState; }
    bool IsPending() const { return mPending.load(); }
    void ClearPending() { mPending.store(false); }
    // A state was received since construction (never cleared).
    bool WasReceived() const { return mReceived; }
    // Set while a received state is applied on the message thread; read by the audio side
    // and by the undo gestures.
    bool IsApplying() const { return mApplying.load(); }
    void SetApplying(bool applying) { mApplying.store(applying); }
    // setState calls that had a stream.
    int32_t GetCallCount() const { return mCallCount; }

private:
    // The pending state, else the current preset, written: the process's last one again when
    // it was written from equal inputs.
    std::shared_ptr<const SWrittenState> WrittenState();

    IHostStateHooks& mHooks;
    JuceKelvoraLib::PresetData mPendingState;
    // The maps of the pending state last replaced, whose entries the next read reuses.
    std::map<std::string, float> mSpareValues;
    std::map<std::string, std::string> mSpareStringValues;
    // Read only in the host that gives it apart; merged into the next pending state.
    JuceKelvoraLib::PresetData mComponentState;
    std::atomic<bool> mPending{false};
    std::atomic<bool> mApplying{false};
    bool mReceived = false;
    int32_t mCallCount = 0;
};
} // namespace WrapperLib
