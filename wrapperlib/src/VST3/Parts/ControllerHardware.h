#pragma once

// The controller's hardware side: the hardware keyboards' output (the values they ask for,
// their display, the key lights of a VST2 host), their preset browsing controls, the held
// part buttons, the one-shot parameter refresh of key-light hosts and the stand-alone host
// application's two ways in. Message thread; the object knows of the controller only what
// its hooks below offer, its reserved-id table and its preset manager.

#include "wrapperlib/src/VST3/Parts/HardwareControlDecoders.h"
#include "wrapperlib/src/VST3/Controller/ParametersModifierData.h"

#include "platform/vst2/KeyLightNotifier.h"
#include "enginelib/src/Params/ParamValue.h"
#include "wrapperlib/src/GUI/IStandaloneHostListener.h"
#include "wrapperlib/src/GUI/StandaloneHostNotifier.h"
#include "wrapperlib/src/Midi/OutputHWDisplay.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class IPresetManager;
}

namespace WrapperLib
{
class BaseController;
class ControllerValuesSender;
class JucedUIBuilder;
class ParamInterface;
class RemoteController;
class IConsoleHost;
struct ParamDescriptor;

// What the hardware side needs of its controller.
class IHardwareHooks
{
public:
    // Null for an id without parameter.
    virtual ParamInterface* LookUpParam(uint32_t paramId) const = 0;
    virtual float GetParamValue(uint32_t paramId) = 0;
    // The change road.
    virtual int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) = 0;
    virtual const ParamDescriptor& GetParamDescriptor(uint32_t paramId) const = 0;
    // The instance's own mapping and unit of the parameter (a layout may change them), which
    // every value sent or shown goes through.
    virtual const MappingTools::PotardMapping& GetParamMapping(uint32_t paramId) const
    {
        return GetParamDescriptor(paramId).mMapping;
    }
    virtual const std::string& GetParamUnit(uint32_t paramId) const { return GetParamDescriptor(paramId).mUnit; }
    // The slot's editor builder; null while the slot has no editor.
    virtual JucedUIBuilder* GetUIBuilder(uint32_t slot) const = 0;
    // Every parameter of the slot is announced again.
    virtual void NotifySlotParameters(uint32_t slot, int32_t reason) = 0;
    // The id of a reserved parameter of slot 0 by name; -1 when it does not exist.
    virtual int32_t ReservedId(const char* name) const = 0;
    // A host parameter's normalised value, an internal one's 4-byte float (else -1).
    virtual float ReadModifierValue(uint32_t paramId) = 0;
    virtual void CountHardwareEvent(const std::string& name) = 0;
    // The keyboard's display; a product may replace what it shows.
    virtual void ShowHardwareDisplayText(const std::string& text) = 0;
    // What the remote console reaches of the controller; null gives a console without one,
    // which a view must say on purpose.
    virtual IConsoleHost* GetConsoleHost() = 0;
    // A preset is loading or a processing slot is busy.
    virtual bool IsLoadingOrBusy() const { return false; }
    // Slot 0's first MIDI controller helper; 0xFFFFFFFF when none.
    virtual uint32_t GetFirstMidiCcHelperIndex() const { return 0xFFFFFFFFu; }
    // The host's road for a MIDI controller (setParamNormalized). Message thread.
    virtual void SetParamNormalizedFromDevice(uint32_t index, double value)
    {
        (void)index;
        (void)value;
    }
    // The channel (0..15) on which MIDI learn lets the controller number drive the parameter;
    // -1 when none.
    virtual int32_t FindLearnedChannel(uint32_t paramId, uint32_t controller) const
    {
        (void)paramId;
        (void)controller;
        return -1;
    }
    // A file of the user's settings could not be written.
    virtual void TellWriteFailure(const std::string& path) { (void)path; }
    // The id of the slot's parameter of that name; -1 when none.
    virtual int32_t FindSlotParamId(uint32_t slot, const std::string& name) const
    {
        (void)slot;
        (void)name;
        return -1;
    }
    // The mapping manager's name queries.
    virtual std::string GetMappedParamName(uint32_t paramId, bool withPrefix)
    {
        (void)paramId;
        (void)withPrefix;
        return {};
    }
    virtual bool GetMappedParamId(uint32_t paramId, uint32_t& outId)
    {
        (void)paramId;
        (void)outId;
        return false;
    }

protected:
    ~IHardwareHooks() = default;
};

class ControllerHardware : public StandaloneHostNotifier,
                           public IStandaloneHostListener,
                           private IOutputMidiOwner,
                           private IHardwareDisplayHost
{
public:
    static constexpr uint32_t kSlotCount = ParametersModifierData::kSlotCount;
    using RemoteControllerFactory = std::function<std::unique_ptr<RemoteController>(IConsoleHost*, const std::string&)>;

    // The table and the preset manager's holder are the controller's and outlive the object.
    ControllerHardware(IHardwareHooks& hooks,
                       const std::unique_ptr<JuceKelvoraLib::IPresetManager>& presetManager,
                       const ParametersModifierData::SlotIdTable<ParametersModifierData::kControllerInternalCount>&
                           controllerInternalIds);
    ~ControllerHardware() override;
    ControllerHardware(const ControllerHardware&) = delete;
    ControllerHardware& operator=(const ControllerHardware&) = delete;

    OutputMidiManager& GetOutputMidiManager() { return mOutputMidiManager; }
    OutputHWDisplay& GetHardwareDisplay() { return mHardwareDisplay; }
    const OutputHWDisplay& GetHardwareDisplay() const { return mHardwareDisplay; }
    // The browser's hardware controls, decoded by the selected hardware controller and the
    // host, with this instance's own tables.
    HardwareControlDecoders& GetDecoders() { return mHardwareDecoders; }
    const HardwareControlDecoders& GetDecoders() const { return mHardwareDecoders; }

    // --- Output to the keyboard.
    // The current hardware controller's value actions, one per timer tick.
    void SendValuesToHardware() override;
    void StopSendingValues() override;
    // A learned control moved target: a hardware that shows values shows it.
    void ShowLearnedChangeOnHardware(uint32_t target, float value);
    void ShowDisplayText(const std::string& text);
    // The hardware's preset browsing controls; false when the row ends the notification.
    bool ReactToHardwareBrowsing(uint32_t paramId, const ParamValue& value, int32_t source);

    // --- The key-light hosts. Not owned; null in a VST3 host. The VST2 wrapper hands its own.
    void SetKeyLightNotifier(Vst2::IKeyLightNotifier* notifier) { mKeyLightNotifier = notifier; }
    Vst2::IKeyLightNotifier* GetKeyLightNotifier() const { return mKeyLightNotifier; }
    // Whether the notifier's effect has an editor and its host answers the key-light query.
    bool IsNksHost() const;
    // The one-shot refresh an editor creation starts in a key-light host: 500 ms later every
    // parameter of slot 0 is announced again, for the host's own reading of the values.
    class NKSColorUpdaterTimer : public juce::Timer
    {
    public:
        explicit NKSColorUpdaterTimer(IHardwareHooks& hooks) : mHooks(hooks) {}
        // Public so that tests tick it without waiting.
        void timerCallback() override;

    private:
        IHardwareHooks& mHooks;
    };
    static constexpr int kNksRefreshDelayMs = 500;
    // Replaces a refresh that still waits.
    void StartNksRefresh();
    void StopNksRefresh() { mNksColorUpdaterTimer.reset(); }
    // Null until an editor is created in such a host.
    NKSColorUpdaterTimer* GetNksColorUpdaterTimer() const { return mNksColorUpdaterTimer.get(); }

    // --- The hardware's Live, Part 1 and Part 2 buttons while held, and whether a held one
    // was used with another control (its release then selects nothing).
    void SetHardwareButtonHeld(uint32_t slot, bool held)
    {
        if (slot < kSlotCount)
            mHardwareButtonHeld[slot] = held;
    }
    bool IsHardwareButtonHeld(uint32_t slot) const { return slot < kSlotCount && mHardwareButtonHeld[slot]; }
    void MarkHardwareButtonUsed() { mHardwareButtonUsed = true; }
    bool IsHardwareButtonUsed() const { return mHardwareButtonUsed; }

    // --- The stand-alone host: announces the current hardware controller on attach.
    void AttachHost(IStandaloneHost* host) override;
    void OnStandaloneHostEvent(int32_t kind, const char* text) override;
    RemoteController* GetRemoteController() const { return mRemoteController.get(); }
    // Stops the console's server before the controller it serves goes away.
    void StopRemoteConsole();
    // Creates the remote console of the standalone host's request; replaceable for tests.
    void SetRemoteControllerFactory(RemoteControllerFactory factory);

private:
    // What the output manager asks of the controller.
    ParamInterface* LookUpParam(uint32_t paramId) const override { return mHooks.LookUpParam(paramId); }
    const ParamDescriptor& GetParamDescriptor(uint32_t paramId) const override
    {
        return mHooks.GetParamDescriptor(paramId);
    }
    const MappingTools::PotardMapping& GetParamMapping(uint32_t paramId) const override
    {
        return mHooks.GetParamMapping(paramId);
    }
    const std::string& GetParamUnit(uint32_t paramId) const override { return mHooks.GetParamUnit(paramId); }
    bool IsLoadingOrBusy() const override { return mHooks.IsLoadingOrBusy(); }
    uint32_t GetFirstMidiCcHelperIndex() const override { return mHooks.GetFirstMidiCcHelperIndex(); }
    int32_t FindLearnedChannel(uint32_t paramId, uint32_t controller) const override
    {
        return mHooks.FindLearnedChannel(paramId, controller);
    }
    void SetParamNormalizedFromDevice(uint32_t index, double value) override
    {
        mHooks.SetParamNormalizedFromDevice(index, value);
    }
    void TellWriteFailure(const std::string& path) override { mHooks.TellWriteFailure(path); }

    // What the hardware display asks of the controller.
    int32_t GetDisplayParamId() const override { return mHooks.ReservedId("Hardware Display"); }
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        return mHooks.SetParamValue(source, paramId, value);
    }
    std::string GetParamName(uint32_t paramId) const override;
    int32_t FindSlotParamId(uint32_t slot, const std::string& name) const override
    {
        return mHooks.FindSlotParamId(slot, name);
    }
    std::string GetParamDataAsString(uint32_t paramId) const override;
    std::string GetMappedParamName(uint32_t paramId, bool withPrefix) override
    {
        return mHooks.GetMappedParamName(paramId, withPrefix);
    }
    bool GetMappedParamId(uint32_t paramId, uint32_t& outId) override { return mHooks.GetMappedParamId(paramId, outId); }
    void ShowMessage(const std::string& text) override;

    IHardwareHooks& mHooks;
    const std::unique_ptr<JuceKelvoraLib::IPresetManager>& mPresetManager;
    const ParametersModifierData::SlotIdTable<ParametersModifierData::kControllerInternalCount>&
        mControllerInternalParamIds;
    OutputMidiManager mOutputMidiManager;
    HardwareControlDecoders mHardwareDecoders;
    OutputHWDisplay mHardwareDisplay;
    std::unique_ptr<ControllerValuesSender> mValuesSender;
    Vst2::IKeyLightNotifier* mKeyLightNotifier = nullptr;
    std::unique_ptr<NKSColorUpdaterTimer> mNksColorUpdaterTimer;
    std::array<bool, kSlotCount> mHardwareButtonHeld{};
    bool mHardwareButtonUsed = false;
    std::unique_ptr<RemoteController> mRemoteController;
    RemoteControllerFactory mRemoteControllerFactory;
};
} // namespace WrapperLib
