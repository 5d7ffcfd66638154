/*
 * Holds the manager's life cycle, its listening to parameters and the dispatch of actions to the
 * MIDI output. Initialize attaches to the parameters that the loaded controllers name, so the
 * controllers must be loaded first, and Terminate detaches from them. ExecuteAction checks an
 * action and passes it to the sender for its type and version, or to the owner when all current
 * values are wanted. Ports and clock come from a shared default environment that each manager
 * copies when it is made.
 */
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "wrapperlib/src/Midi/ActionSenders.h"
#include "wrapperlib/src/Midi/MidiOutputPort.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "basictools/Log.h"
#include "basictools/mididevices/MidiDevices.h"

#include <mutex>
#include <set>

namespace WrapperLib
{
namespace OutputMidiEnvironment
{
// A function-local static is built on first use, so this works even during static initialisation.
std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Returns an unguarded reference: callers hold Mutex() for as long as they use it.
OutputMidiManager::SEnvironment& Default()
{
    static OutputMidiManager::SEnvironment environment;
    return environment;
}
} // namespace OutputMidiEnvironment

void OutputMidiManager::SetDefaultEnvironment(SEnvironment environment)
{
    const std::lock_guard<std::mutex> lock(OutputMidiEnvironment::Mutex());
    OutputMidiEnvironment::Default() = std::move(environment);
}

void OutputMidiManager::SetEnvironment(SEnvironment environment)
{
    if (environment.mDirectory != nullptr)
        mDirectory = std::move(environment.mDirectory);
    if (environment.mClock != nullptr)
        mClock = std::move(environment.mClock);
}

OutputMidiManager::OutputMidiManager(IOutputMidiOwner* owner) : mOwner(owner)
{
    {
        // The pointers are copied under the lock, so a later SetDefaultEnvironment does not reach
        // this manager.
        const std::lock_guard<std::mutex> lock(OutputMidiEnvironment::Mutex());
        mDirectory = OutputMidiEnvironment::Default().mDirectory;
        mClock = OutputMidiEnvironment::Default().mClock;
    }
    // The system's ports are opened only when a selection first needs them.
    if (mClock == nullptr)
        mClock = std::make_shared<SteadyClock>();
}

OutputMidiManager::~OutputMidiManager()
{
    mAlive->store(false);
    mPacer.Clear();
    // The registry outlives this manager while other instances use it: it must not call a
    // destroyed one. After the unsubscription no input callback runs any more.
    if (mListensToRegistry)
    {
        mDevices->RemoveConnectionListener(this);
        for (const std::string& name : mSubscribedDevices)
            mDevices->UnsubscribeMidiCallback(this, name);
        StopForwarding();
    }
    mMidiOutput.reset();
}

IMidiPortDirectory& OutputMidiManager::Directory()
{
    if (mDirectory == nullptr)
        mDirectory = CreateJuceMidiPortDirectory();
    return *mDirectory;
}

std::vector<SMidiPortInfo> OutputMidiManager::ListOutputs()
{
    return Directory().GetOutputs();
}

const OutputMidiManager::Controller& OutputMidiManager::FindController(const std::string& name) const
{
    for (const Controller& controller : mControllers)
        if (controller.mName == name)
            return controller;
    // Either result is a reference into this manager; one into mControllers does not survive a
    // reload of the list.
    return mEmptyController;
}

OutputMidiManager::Controller* OutputMidiManager::FindCurrent()
{
    for (Controller& controller : mControllers)
        if (controller.mName == mCurrentControllerName)
            return &controller;
    return nullptr;
}

void OutputMidiManager::Initialize()
{
    if (mOwner == nullptr)
        return;
    // Covers every controller, not just the current one, so a switch needs no new registration.
    // The set attaches once per id: two controllers naming parameter 7 give one listener.
    std::set<uint32_t> ids;
    for (const Controller& controller : mControllers)
        for (const Action& action : controller.mParamActions)
            ids.insert(action.mParamId);
    for (const uint32_t id : ids)
    {
        // A learned assignment may name a parameter that does not exist (a part left empty).
        ParamInterface* parameter = mOwner->LookUpParam(id);
        if (parameter == nullptr)
        {
            CSingleton<CLog>::Instance()->Log("midi", CLog::kWarning,
                                              "OutputMidiManager::Initialize: no parameter ", id, ", not echoed");
            continue;
        }
        parameter->AttachListener(this);
        mRegisteredParams.push_back(id);
    }
}

void OutputMidiManager::Terminate()
{
    if (mOwner == nullptr)
        return;
    // Exactly what Initialize registered: a reload of the description since then changes
    // the actions, not the registrations.
    for (const uint32_t id : mRegisteredParams)
        if (ParamInterface* parameter = mOwner->LookUpParam(id))
            parameter->DetachListener(this);
    // With the list empty, a second Terminate detaches nothing.
    mRegisteredParams.clear();
}

void OutputMidiManager::ExecuteAction(const Action& action, const ParamValue& value)
{
    // Comes first, so that without an output even an invalid action stays unlogged and no values
    // are requested.
    if (mMidiOutput == nullptr)
        return;
    CLog& log = *CSingleton<CLog>::Instance();
    if (action.mVersion != 1 && action.mVersion != 2)
    {
        log.Log("midi", CLog::kError, "OutputMidiManager: Unknown protocol version '", action.mVersion, "'");
        return;
    }
    // kControlChange is the highest type; one added after it needs this bound moved, or it is
    // refused here.
    if (action.mType > Action::kControlChange)
    {
        log.Log("midi", CLog::kError, "OutputMidiManager: Unknown action");
        return;
    }
    // Handled before the sender lookup because it yields many values, which the owner sends at its
    // own pace.
    if (action.mType == Action::kSendCurrentValues)
    {
        SendCurrentValues();
        return;
    }
    // Type and version can each be valid and still have no sender together; that pair is logged
    // and nothing is sent.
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

// The sources stop before the port goes: first the owner's walk of values, then the waiting
// echoes. Otherwise leftovers meant for the old controller could reach the next output. The port
// object itself lives on while others share it.
void OutputMidiManager::ReleaseOutput()
{
    if (mOwner != nullptr)
        mOwner->StopSendingValues();
    mPacer.Clear();
    mMidiOutput.reset();
}
} // namespace WrapperLib
