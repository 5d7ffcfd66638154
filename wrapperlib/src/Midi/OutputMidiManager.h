#pragma once

#include "wrapperlib/src/Midi/Clock.h"
#include "wrapperlib/src/Midi/ControlChangeQueue.h"
#include "wrapperlib/src/Midi/EchoPacer.h"
#include "wrapperlib/src/Midi/IMidiPortChoice.h"
#include "enginelib/src/Params/IParamListener.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/ParamValue.h"
#include "basictools/Singleton.h"
#include "basictools/XmlTools.h"
#include "basictools/mididevices/MidiPortDirectory.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MidiDevices;

namespace JuceKelvoraLib
{
class MidiConfigManager;
}

namespace WrapperLib
{
class IMidiOutputPort;
class ParamInterface;
struct ParamDescriptor;

namespace PortMatching
{
// A port name P matches a listed name L when equal, or, by substring, when L is empty or in P.
bool Matches(const std::string& port, const std::string& listed, bool substring);
} // namespace PortMatching

// What the output MIDI manager asks of the plug-in controller that owns it.
class IOutputMidiOwner
{
public:
    virtual ~IOutputMidiOwner() = default;
    // Null for an id that has no parameter.
    virtual ParamInterface* LookUpParam(uint32_t paramId) const = 0;
    // A default descriptor for an unknown id.
    virtual const ParamDescriptor& GetParamDescriptor(uint32_t paramId) const = 0;
    // The instance's own mapping of the parameter, through which its values are sent.
    virtual const MappingTools::PotardMapping& GetParamMapping(uint32_t paramId) const
    {
        return GetParamDescriptor(paramId).mMapping;
    }
    // The current controller's values, at the hardware's pace.
    virtual void SendValuesToHardware() = 0;
    // The walk of those values ends: the output it writes to goes (another controller, a
    // description read again, a device gone).
    virtual void StopSendingValues() {}
    // A preset is loading or a processing slot is busy: a synth controller hears nothing then.
    virtual bool IsLoadingOrBusy() const { return false; }
    // The index of slot 0's first MIDI controller helper parameter; kUnknownParam when none.
    virtual uint32_t GetFirstMidiCcHelperIndex() const { return 0xFFFFFFFFu; }
    // The MIDI channel (0..15) on which the current MIDI configuration lets that controller
    // number drive the parameter; -1 when it does not.
    virtual int32_t FindLearnedChannel(uint32_t paramId, uint32_t controller) const
    {
        (void)paramId;
        (void)controller;
        return -1;
    }
    // A synth device's Control Change, as the host's setParamNormalized would pass it. Message
    // thread.
    virtual void SetParamNormalizedFromDevice(uint32_t index, double value)
    {
        (void)index;
        (void)value;
    }
    // The file of the port choices could not be written.
    virtual void TellWriteFailure(const std::string& path) { (void)path; }
};

// Keeps the maker's hardware controllers in step with the parameters, over their MIDI output:
// holds the controllers description's records, the current controller and its output, echoes
// the changes of the parameters its actions name (message thread), and turns an action and a
// value into the messages of the action's protocol. A synth controller's Control Changes
// arrive on the MIDI input thread, which only queues them.
class OutputMidiManager : public IParamListener,
                          public juce::ChangeListener,
                          public juce::MidiInputCallback,
                          public IMidiPortChoice
{
public:
    // One action of a controller: what it sends and when.
    struct Action
    {
        enum Type : uint32_t
        {
            kSetValue = 0,
            kSetLed = 1,
            kSetLedColor = 2,
            kLcd = 3,
            kSendCurrentValues = 4,
            kRpn = 5,
            kNrpn = 6,
            // A plain Control Change, for controllers that speak no SysEx of the maker.
            kControlChange = 7,
        };
        // The kinds that carry a parameter's current value to the hardware.
        bool SendsValue() const { return mType == kSetValue || mType == kSetLed || mType == kControlChange; }
        // Changes that came from incoming MIDI: not echoed, echoed too, or the only ones echoed.
        enum EchoMode : int32_t
        {
            kEchoNotFromMidi = 0,
            kEchoAlsoFromMidi = 1,
            kEchoOnlyFromMidi = 2,
        };

        uint32_t mType = kSetValue;
        uint32_t mVersion = 1;
        // All bits set for init actions.
        uint32_t mParamId = 0xFFFFFFFFu;
        // 0 when the action has an item list.
        uint32_t mItemId = 0;
        // Hardware item ids; 0 stands for "no item" (all items off).
        std::vector<uint32_t> mItems;
        // -1 when not given, else 0..127.
        int32_t mOnValue = -1;
        int32_t mMidiEchoMode = kEchoNotFromMidi;
        // Nanoseconds of the monotonic clock.
        int64_t mLastIncomingMidiTime = 0;
    };

    // One hardware controller of the description.
    struct Controller
    {
        static constexpr uint32_t kDisplayValuesFlag = 1u << 0;

        std::string mName;
        std::vector<std::string> mOutputNames;
        std::vector<std::string> mInputNames;
        std::vector<Action> mParamActions;
        std::vector<Action> mInitActions;
        bool mOpenOutput = true;
        bool mSynth = false;
        bool mMidiForward = false;
        bool mSubstringMatch = false;
        // Chosen at start when one of its outputs is present; a controller that matches any
        // port (a generic one) waits for the user's choice instead.
        bool mDetect = true;
        uint32_t mFlags = 0;

        bool DisplaysValues() const { return (mFlags & kDisplayValuesFlag) != 0; }
    };

    // A parameter name to its id; 0xFFFFFFFF (-1) for a name it does not know.
    using ParamResolver = std::function<uint32_t(const std::string&)>;
    static constexpr uint32_t kUnknownParam = 0xFFFFFFFFu;

    // The ports and the clock of the managers made from now on; empty members keep the
    // system's (JUCE's MIDI devices, the steady clock). Tests put their fakes here.
    struct SEnvironment
    {
        std::shared_ptr<IMidiPortDirectory> mDirectory;
        std::shared_ptr<IClock> mClock;
    };
    static void SetDefaultEnvironment(SEnvironment environment);
    // This manager's; empty members keep what it has.
    void SetEnvironment(SEnvironment environment);

    // Values from the hardware are not sent back for this long.
    static constexpr int64_t kHoldBackNs = 50000000;

    explicit OutputMidiManager(IOutputMidiOwner* owner);
    ~OutputMidiManager() override;
    OutputMidiManager(const OutputMidiManager&) = delete;
    OutputMidiManager& operator=(const OutputMidiManager&) = delete;

    IOutputMidiOwner* GetOwner() const { return mOwner; }

    // The default controller's name, then every controller's name in file order; empty when
    // the file cannot be read or names no controller.
    static std::vector<std::string> ParseControllerNames(const std::string& path);
    // Reads the whole description and makes its default controller current. False when there
    // is no file or no controller; a malformed description empties the list and throws
    // CException on.
    bool LoadControllersFile(const std::string& path, const ParamResolver& resolver);
    bool LoadMIDIControllers(const XmlTools::Node* root, const std::string& path,
                             const ParamResolver& resolver);

    // Listens to every parameter a parameter action names; Terminate stops listening to the
    // ones it registered. An id the owner has no parameter for is skipped with a log line.
    void Initialize();
    void Terminate();
    // Appends the current MIDI-learn configuration's RPN and NRPN assignments, in ascending
    // key order, as actions of the last controller named like the configuration.
    void AddMidiConfigActions(JuceKelvoraLib::MidiConfigManager& configs);
    // The first controller of the file with a matching present output; empty when none.
    std::string DetectConnectedController();
    // Makes the controller current, matches its ports (the port the user chose for it while
    // that is listed) and sends its init actions.
    void SendControllerInit(const std::string& name);

    // The user's port for each controller, kept in this file: read now, written at each
    // choice. Empty keeps the choices in memory only.
    void SetPortChoicesFile(const std::string& path);
    // The present ports the controller's names match, in the system's order.
    std::vector<std::string> ListControllerPorts(const std::string& controller);
    // Empty when the user chose none for it.
    std::string GetChosenPort(const std::string& controller) const;
    // IMidiPortChoice. A port the current controller's names do not match is refused.
    bool CurrentControllerTakesPort() const override;
    std::vector<std::string> ListCurrentControllerPorts() override;
    std::string GetCurrentPort() const override { return mCurrentOutputName; }
    bool IsCurrentPortOpen() override;
    void ChoosePort(const std::string& port) override;

    // The first controller of that exact name, else the empty controller; never fails.
    const Controller& FindController(const std::string& name) const;
    const std::vector<Controller>& GetControllers() const { return mControllers; }

    // The controller becomes current; its ports are matched among outputs (an empty output
    // name matches by the controller's names), the output opened (a synth's comes from the
    // device registry) and its init actions sent. False when no port matched; it is still
    // current by name then.
    bool SetCurrentController(const Controller& controller, const std::vector<SMidiPortInfo>& outputs,
                              std::string& inputName, std::string& outputName);
    const std::string& GetCurrentController() const { return mCurrentControllerName; }
    const std::string& GetCurrentOutputName() const { return mCurrentOutputName; }
    // The controller one of whose input names the port matches is selected; false when none.
    // Controllers with "detect" off are skipped here as at start.
    bool OnDeviceConnected(const std::string& port);
    // The current input name, else the current controller's first input name, else "".
    std::string GetCurrentInputName() const;

    // Runs one action on the current output; nothing without an output.
    void ExecuteAction(const Action& action, const ParamValue& value);
    // Every "set_value" and "set_led" value of the current controller, through the owner.
    void SendCurrentValues();

    // A listened parameter changed; echoes it to the current controller by the echo rules.
    void ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source) override;
    // The device registry: a synth device came or went.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    // MIDI input thread: a synth's or a forwarding controller's message. Control Changes wait
    // for the message thread.
    void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;

    // The echoes waiting for their tick; tests drain it by hand.
    EchoPacer& GetPacer() { return mPacer; }

    const std::shared_ptr<IMidiOutputPort>& GetMidiOutput() const { return mMidiOutput; }
    // Tests record what is sent here.
    void SetMidiOutputForTest(std::shared_ptr<IMidiOutputPort> output) { mMidiOutput = std::move(output); }

private:
    // The readers of one controller element and its actions.
    void ReadController(const XmlTools::Node& node, const std::string& path, const ParamResolver& resolver);
    void ReadActions(const XmlTools::Node& node, Controller& controller, const ParamResolver& resolver);
    uint32_t ParseActionType(const XmlTools::Node& node, const std::string& context) const;
    uint32_t ParseActionVersion(const XmlTools::Node& node, uint32_t type, const std::string& context) const;
    void ParseActionAttributes(const XmlTools::Node& node, Action& action, const std::string& context) const;
    uint32_t ParseActionParam(const XmlTools::Node& node, const ParamResolver& resolver,
                              const std::string& context) const;
    void CheckItemCount(const Action& action, const std::string& context) const;

    Controller* FindCurrent();
    // One action of the notification, by the hold-back and synth rules.
    void SendEcho(size_t controller, Action& action, const ParamValue& value, bool synth);
    // Init actions at value 1.0; an init "send_current_values" sends the values at its place.
    void RunInitActions(size_t controller);
    // Sent at once for a synth, else through the pacer.
    void SendOrPace(const EchoPacer::SEntry& entry, bool synth);
    void SendPaced(const EchoPacer::SEntry& entry);
    void RegisterWithRegistry(const std::string& name);
    // A "midiforward" controller's Control Changes come from its input port's registry entry,
    // which the registry's scan may create only later: its announcement subscribes then.
    void ForwardInput(const std::string& port);
    void SubscribeForwardedInput();
    void StopForwarding();
    void PostPortOpening(const std::string& port);
    // The input name that goes with the port for this controller; empty when it does not match.
    static std::string InputForPort(const Controller& controller, const std::string& port);
    void ReadPortChoices();
    void WritePortChoices() const;
    void ReleaseOutput();
    std::vector<SMidiPortInfo> ListOutputs();
    IMidiPortDirectory& Directory();
    void ApplyControlChanges();

    IOutputMidiOwner* mOwner;
    std::string mCurrentControllerName;
    std::string mCurrentInputName;
    std::string mCurrentOutputName;
    std::vector<Controller> mControllers;
    Controller mEmptyController;
    std::shared_ptr<IMidiOutputPort> mMidiOutput;
    CRefCountedSingleton<MidiDevices>::DeferredRef mDevices;
    // The registry knows this manager as a listener, and as callback of these devices.
    bool mListensToRegistry = false;
    std::vector<std::string> mSubscribedDevices;
    // The input port a forwarding controller listens to; empty when none.
    std::string mForwardedInput;
    bool mForwardSubscribed = false;
    // Its port went away since the selection: when it comes back, the controller is selected
    // again (a new port to open, the values to send).
    bool mForwardedInputLost = false;
    std::vector<uint32_t> mRegisteredParams;
    // Controller name to the port the user chose for it.
    std::map<std::string, std::string> mChosenPorts;
    std::string mPortChoicesFile;
    std::shared_ptr<IMidiPortDirectory> mDirectory;
    std::shared_ptr<IClock> mClock;
    EchoPacer mPacer{[this](const EchoPacer::SEntry& entry) { SendPaced(entry); }};
    ControlChangeQueue mControlChanges;
    std::atomic<bool> mControlChangesPosted{false};
    // Cleared by the destructor: a posted drain that runs later does nothing.
    std::shared_ptr<std::atomic<bool>> mAlive = std::make_shared<std::atomic<bool>>(true);
};
} // namespace WrapperLib
