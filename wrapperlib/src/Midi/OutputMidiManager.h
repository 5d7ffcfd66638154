#pragma once

#include "enginelib/src/Params/ParamValue.h"
#include "basictools/XmlTools.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace WrapperLib
{
class IMidiOutputPort;
class ParamInterface;
struct ParamDescriptor;

// What the output MIDI manager asks of the plug-in controller that owns it.
class IOutputMidiOwner
{
public:
    virtual ~IOutputMidiOwner() = default;
    // Null for an id that has no parameter.
    virtual ParamInterface* LookUpParam(uint32_t paramId) const = 0;
    // A default descriptor for an unknown id.
    virtual const ParamDescriptor& GetParamDescriptor(uint32_t paramId) const = 0;
    // The current controller's values, at the hardware's pace.
    virtual void SendValuesToHardware() = 0;
};

// Keeps the maker's hardware controllers in step with the parameters, over their MIDI output:
// holds the controllers description's records, the current controller and its output, and
// turns an action and a value into the messages of the action's protocol.
class OutputMidiManager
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
        };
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
        uint32_t mFlags = 0;

        bool DisplaysValues() const { return (mFlags & kDisplayValuesFlag) != 0; }
    };

    // A parameter name to its id; 0xFFFFFFFF (-1) for a name it does not know.
    using ParamResolver = std::function<uint32_t(const std::string&)>;
    static constexpr uint32_t kUnknownParam = 0xFFFFFFFFu;

    explicit OutputMidiManager(IOutputMidiOwner* owner);
    virtual ~OutputMidiManager();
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

    // Nothing listens yet: the echo of parameter changes to the hardware is not built.
    void Initialize() {}
    void Terminate() {}
    template <class Assignments>
    void SelectControllerForPort(Assignments& /*assignments*/)
    {
    }
    // Empty when no controller is connected.
    std::string DetectConnectedController() { return {}; }
    // Makes the controller current by name; its ports are chosen once devices are matched.
    void SendControllerInit(const std::string& name) { SetCurrentController(name); }

    // The first controller of that exact name, else the empty controller; never fails.
    const Controller& FindController(const std::string& name) const;
    const std::vector<Controller>& GetControllers() const { return mControllers; }

    // Makes the controller current; its connected port is not known until one connects.
    void SetCurrentController(const std::string& name);
    const std::string& GetCurrentController() const { return mCurrentControllerName; }
    // The controller one of whose output names is the port becomes current; false when none.
    bool OnDeviceConnected(const std::string& port);
    // The current input name, else the current controller's first input name, else "".
    std::string GetCurrentInputName() const;

    // Runs one action on the current output; nothing without an output.
    void ExecuteAction(const Action& action, const ParamValue& value);
    // Every "set_value" and "set_led" value of the current controller, through the owner.
    void SendCurrentValues();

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

    IOutputMidiOwner* mOwner;
    std::string mCurrentControllerName;
    std::string mCurrentInputName;
    std::string mCurrentOutputName;
    std::vector<Controller> mControllers;
    Controller mEmptyController;
    std::shared_ptr<IMidiOutputPort> mMidiOutput;
};
} // namespace WrapperLib
