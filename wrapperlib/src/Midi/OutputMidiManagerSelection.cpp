// Which controller is current and which ports lead to it: selection by name and by a connected
// input, the detection at start-up, the RPN and NRPN actions of MIDI learn, and the synth
// controllers that the device registry drives (their output, their connections, their
// Control Changes).

#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "wrapperlib/src/Midi/MidiOutputPort.h"
#include "jucekelvoralib/src/Midi/MidiConfig.h"
#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "basictools/Log.h"
#include "basictools/mididevices/MidiDevices.h"

#include <algorithm>
#include <unordered_map>

namespace WrapperLib
{
namespace PortMatching
{
// Names are compared as bytes.
bool Matches(const std::string& port, const std::string& listed, bool substring)
{
    return port == listed || (substring && (listed.empty() || port.find(listed) != std::string::npos));
}

std::shared_ptr<IMidiOutputPort> Wrap(std::shared_ptr<IMidiOutputDevice> device)
{
    return device != nullptr ? std::make_shared<DeviceMidiOutputPort>(std::move(device)) : nullptr;
}

// The set assignments' keys, ascending: the maps' own order differs between runs.
std::vector<int32_t> SortedKeys(const std::unordered_map<int32_t, JuceKelvoraLib::MidiParamNumberAssignment>& map)
{
    std::vector<int32_t> keys;
    for (const auto& [key, assignment] : map)
        if (assignment.mSendByAction)
            keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}
} // namespace PortMatching

void OutputMidiManager::SendControllerInit(const std::string& name)
{
    const Controller& controller = FindController(name);
    const std::vector<SMidiPortInfo> outputs = ListOutputs();
    std::string input;
    std::string output;
    // The user's port, while it is there; else the first port the names match.
    const std::string chosen = GetChosenPort(name);
    const bool listed = std::any_of(outputs.begin(), outputs.end(),
                                    [&](const SMidiPortInfo& port) { return port.mName == chosen; });
    if (!chosen.empty() && listed && !InputForPort(controller, chosen).empty())
    {
        input = InputForPort(controller, chosen);
        output = chosen;
    }
    SetCurrentController(controller, outputs, input, output);
}

bool OutputMidiManager::SetCurrentController(const Controller& controller, const std::vector<SMidiPortInfo>& outputs,
                                             std::string& inputName, std::string& outputName)
{
    CSingleton<CLog>::Instance()->Log("midi", CLog::kNotice, "OutputMidiManager::SetCurrentController ",
                                      controller.mName);
    if (mMidiOutput != nullptr && controller.mName == mCurrentControllerName && inputName.empty() &&
        outputName.empty())
        for (const SMidiPortInfo& port : outputs)
            if (port.mName == mCurrentOutputName)
            {
                inputName = mCurrentInputName;
                outputName = mCurrentOutputName;
                break;
            }
    mCurrentControllerName = controller.mName;
    mCurrentInputName.clear();
    mCurrentOutputName.clear();
    ReleaseOutput();
    StopForwarding();
    if (!controller.mOpenOutput || controller.mOutputNames.empty())
        return false;

    int index = -1;
    if (!outputName.empty())
    {
        for (size_t i = 0; i < outputs.size() && index < 0; ++i)
            if (outputs[i].mName == outputName)
                index = static_cast<int>(i);
    }
    else
        for (size_t i = 0; i < outputs.size() && index < 0; ++i)
            for (const std::string& listed : controller.mOutputNames)
                if (PortMatching::Matches(outputs[i].mName, listed, controller.mSubstringMatch))
                {
                    inputName = outputs[i].mName;
                    outputName = outputs[i].mName;
                    index = static_cast<int>(i);
                    break;
                }

    if (controller.mSynth)
    {
        RegisterWithRegistry(controller.mName);
        MidiDevices::DeviceEntry* device = mDevices->FindDevice(controller.mName);
        mMidiOutput = PortMatching::Wrap(device != nullptr ? device->mOutput : nullptr);
    }
    if (index < 0)
        return false;
    mCurrentInputName = inputName;
    mCurrentOutputName = outputName;
    if (!controller.mSynth)
    {
        std::unique_ptr<IMidiOutputDevice> opened = Directory().OpenOutput(outputs[static_cast<size_t>(index)].mIdentifier);
        mMidiOutput = PortMatching::Wrap(std::shared_ptr<IMidiOutputDevice>(std::move(opened)));
        if (controller.mMidiForward)
            ForwardInput(inputName);
    }
    if (&controller != &mEmptyController)
        RunInitActions(static_cast<size_t>(&controller - mControllers.data()));
    return true;
}

bool OutputMidiManager::OnDeviceConnected(const std::string& port)
{
    for (const Controller& controller : mControllers)
    {
        // A generic controller matches every port: only the user chooses it.
        if (!controller.mDetect)
            continue;
        bool found = false;
        std::string output;
        const std::vector<std::string>& inputs = controller.mInputNames;
        for (size_t i = 0; i < inputs.size() && !found; ++i)
            if (inputs[i] == port)
            {
                found = true;
                output = i < controller.mOutputNames.size() ? controller.mOutputNames[i] : std::string();
            }
        if (!found && controller.mSubstringMatch)
            for (const std::string& input : inputs)
                if (input.empty() || port.find(input) != std::string::npos)
                {
                    found = true;
                    output = port;
                    break;
                }
        if (!found)
            continue;
        std::string input = port;
        SetCurrentController(controller, ListOutputs(), input, output);
        return true;
    }
    return false;
}

std::string OutputMidiManager::GetCurrentInputName() const
{
    if (!mCurrentInputName.empty())
        return mCurrentInputName;
    const Controller& current = FindController(mCurrentControllerName);
    return current.mInputNames.empty() ? std::string() : current.mInputNames.front();
}

std::string OutputMidiManager::DetectConnectedController()
{
    const std::vector<SMidiPortInfo> outputs = ListOutputs();
    CLog& log = *CSingleton<CLog>::Instance();
    for (const SMidiPortInfo& port : outputs)
        log.Log("midi", CLog::kNotice, "Device found : ", port.mName);
    for (const Controller& controller : mControllers)
        for (const std::string& listed : controller.mOutputNames)
            for (const SMidiPortInfo& port : outputs)
                if (controller.mDetect && PortMatching::Matches(port.mName, listed, controller.mSubstringMatch))
                    return controller.mName;
    return {};
}

void OutputMidiManager::AddMidiConfigActions(JuceKelvoraLib::MidiConfigManager& configs)
{
    const JuceKelvoraLib::MidiConfig& config = configs.GetCurrentConfig(true);
    const std::string name = config.GetName();
    Controller* target = nullptr;
    for (Controller& controller : mControllers)
        if (controller.mName == name)
            target = &controller;
    if (target == nullptr)
        return;
    // The list grows: waiting sends must not name its old places.
    mPacer.Clear();
    const auto append = [&](const std::unordered_map<int32_t, JuceKelvoraLib::MidiParamNumberAssignment>& map,
                            uint32_t type) {
        for (const int32_t key : PortMatching::SortedKeys(map))
        {
            Action action;
            action.mType = type;
            action.mVersion = 1;
            action.mParamId = map.at(key).mParamId;
            action.mItemId = static_cast<uint32_t>(key);
            action.mOnValue = -1;
            action.mMidiEchoMode = Action::kEchoNotFromMidi;
            target->mParamActions.push_back(action);
        }
    };
    append(config.mRPNAssignments, Action::kRpn);
    append(config.mNRPNAssignments, Action::kNrpn);
}

void OutputMidiManager::RegisterWithRegistry(const std::string& name)
{
    // The registry keeps each listener and callback once.
    mDevices->AddConnectionListener(this);
    mListensToRegistry = true;
    mDevices->SubscribeMidiCallback(this, name);
    if (std::find(mSubscribedDevices.begin(), mSubscribedDevices.end(), name) == mSubscribedDevices.end())
        mSubscribedDevices.push_back(name);
}

void OutputMidiManager::PostPortOpening(const std::string& port)
{
    // The registry's creation and its listing wait for the message loop: a host's initialize
    // and an editor that opens meanwhile do not.
    // A choice changed before the opening runs opens nothing: the pair would stay open, as only
    // an unsubscription closes it, and none would come.
    juce::MessageManager::callAsync([this, alive = mAlive, port] {
        if (alive->load() && mForwardedInput == port)
            mDevices->RegisterSystemPort(port);
    });
}

void OutputMidiManager::ForwardInput(const std::string& port)
{
    mDevices->AddConnectionListener(this);
    mListensToRegistry = true;
    mForwardedInput = port;
    mForwardedInputLost = false;
    SubscribeForwardedInput();
    // Only the chosen port opens; one plugged in again since is found again here.
    PostPortOpening(port);
}

void OutputMidiManager::SubscribeForwardedInput()
{
    if (mForwardedInput.empty() || mForwardSubscribed || mDevices->FindDevice(mForwardedInput) == nullptr)
        return;
    mForwardSubscribed = mDevices->SubscribeMidiCallback(this, mForwardedInput) != nullptr;
}

void OutputMidiManager::StopForwarding()
{
    // Waits for a delivery in progress: no Control Change of the old port is queued after this.
    if (mForwardSubscribed)
        mDevices->UnsubscribeMidiCallback(this, mForwardedInput);
    mForwardSubscribed = false;
    mForwardedInput.clear();
    mForwardedInputLost = false;
}

void OutputMidiManager::changeListenerCallback(juce::ChangeBroadcaster*)
{
    const std::string& changedName = mDevices->GetLastChangedDeviceName();
    if (!mForwardedInput.empty() && changedName == mForwardedInput)
    {
        const MidiDevices::DeviceEntry* port = mDevices->FindDevice(changedName);
        if (port == nullptr)
            return;
        if (!port->mConnected)
        {
            mForwardedInputLost = true;
            return;
        }
        SubscribeForwardedInput();
        if (mForwardedInputLost)
            SendControllerInit(std::string(mCurrentControllerName));
        return;
    }
    // A notice concerns the current controller only when it names that controller's own device:
    // the output of any other controller, a non-synth one included, stays as it is.
    const std::string name = mDevices->GetLastChangedDeviceName();
    if (name != mCurrentControllerName || !FindController(name).mSynth)
        return;
    MidiDevices::DeviceEntry* changed = mDevices->FindDevice(name);
    if (changed == nullptr)
        return;
    if (changed->mConnected)
        mMidiOutput = PortMatching::Wrap(changed->mOutput);
    else if (mMidiOutput != nullptr)
        ReleaseOutput();
}

void OutputMidiManager::handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message)
{
    // The input thread touches nothing of the controller: the message thread applies the
    // change, where MIDI learn decodes it.
    if (!message.isController())
        return;
    mControlChanges.Push(static_cast<uint8_t>(message.getControllerNumber()),
                         static_cast<uint8_t>(message.getControllerValue()));
    if (mControlChangesPosted.exchange(true))
        return;
    juce::MessageManager::callAsync([this, alive = mAlive] {
        if (alive->load())
            ApplyControlChanges();
    });
}

void OutputMidiManager::ApplyControlChanges()
{
    // Cleared before the queue is read: a change pushed meanwhile posts its own drain.
    mControlChangesPosted.store(false);
    ControlChangeQueue::Batch batch;
    const size_t count = mControlChanges.TakeAll(batch);
    if (mOwner == nullptr)
        return;
    const uint32_t first = mOwner->GetFirstMidiCcHelperIndex();
    if (first == kUnknownParam)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        const float value = static_cast<float>(batch[i].mValue) * (1.0f / 127.0f);
        mOwner->SetParamNormalizedFromDevice(first + batch[i].mNumber, static_cast<double>(value));
    }
}
} // namespace WrapperLib
