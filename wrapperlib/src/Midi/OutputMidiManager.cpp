#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "wrapperlib/src/Midi/ActionSenders.h"
#include "wrapperlib/src/Midi/MidiOutputPort.h"
#include "basictools/Log.h"

namespace WrapperLib
{
OutputMidiManager::OutputMidiManager(IOutputMidiOwner* owner) : mOwner(owner) {}

OutputMidiManager::~OutputMidiManager() = default;

const OutputMidiManager::Controller& OutputMidiManager::FindController(const std::string& name) const
{
    for (const Controller& controller : mControllers)
        if (controller.mName == name)
            return controller;
    return mEmptyController;
}

void OutputMidiManager::SetCurrentController(const std::string& name)
{
    if (name != mCurrentControllerName)
    {
        mCurrentInputName.clear();
        mCurrentOutputName.clear();
    }
    mCurrentControllerName = name;
}

bool OutputMidiManager::OnDeviceConnected(const std::string& port)
{
    for (const Controller& controller : mControllers)
        for (size_t i = 0; i < controller.mOutputNames.size(); ++i)
            if (controller.mOutputNames[i] == port)
            {
                mCurrentControllerName = controller.mName;
                mCurrentOutputName = port;
                mCurrentInputName = i < controller.mInputNames.size() ? controller.mInputNames[i] : port;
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

void OutputMidiManager::ExecuteAction(const Action& action, const ParamValue& value)
{
    if (mMidiOutput == nullptr)
        return;
    CLog& log = *CSingleton<CLog>::Instance();
    if (action.mVersion != 1 && action.mVersion != 2)
    {
        log.Log("midi", CLog::kError, "OutputMidiManager: Unknown protocol version '", action.mVersion, "'");
        return;
    }
    if (action.mType > Action::kNrpn)
    {
        log.Log("midi", CLog::kError, "OutputMidiManager: Unknown action");
        return;
    }
    if (action.mType == Action::kSendCurrentValues)
    {
        SendCurrentValues();
        return;
    }
    if (const ActionSenders::Sender sender = ActionSenders::FindSender(action.mType, action.mVersion))
        sender(*mMidiOutput, action, value, mOwner);
    else
        log.Log("midi", CLog::kError, "OutputMidiManager: No action ", ActionSenders::TypeWord(action.mType),
                " for protocol version ", action.mVersion);
}

void OutputMidiManager::SendCurrentValues()
{
    // The owner paces the values on the message thread's timer rather than sleeping on it.
    if (mOwner != nullptr)
        mOwner->SendValuesToHardware();
}
} // namespace WrapperLib
