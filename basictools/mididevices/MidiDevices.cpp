/*
 * Tracks which MIDI devices are connected, has their ports opened and hands their input to
 * subscribers. A USB event or RegisterSystemPort changes an entry's state, queues its name through
 * MarkChanged and sends a change message, which leads to ProcessChangedNames. That closes the
 * ports of a disconnected entry, or queues a connected one for the worker thread. The worker opens
 * the ports and posts them back to the message thread, which puts them into the entry and
 * announces it. Input is matched to an entry by its source under mDispatchMutex, the lock that
 * also covers swapping ports and changing callbacks.
 */
#include "basictools/mididevices/MidiDevices.h"

#include "basictools/Log.h"
#include "basictools/mididevices/DeviceDetector.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr const char* kCategory = "midi";

// Guards sEnvironment, which a registry copies once in its constructor; a later SetEnvironment
// does not reach it.
std::mutex sEnvironmentMutex;
MidiDevices::SEnvironment sEnvironment;

bool Contains(const std::vector<uint16_t>& ids, uint16_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
} // namespace

void MidiDevices::SetEnvironment(SEnvironment environment)
{
    std::lock_guard<std::mutex> lock(sEnvironmentMutex);
    sEnvironment = std::move(environment);
}

MidiDevices::MidiDevices()
{
    {
        std::lock_guard<std::mutex> lock(sEnvironmentMutex);
        mDirectory = sEnvironment.mDirectory;
        mSleeper = sEnvironment.mSleeper;
    }
    if (mDirectory == nullptr)
        mDirectory = CreateJuceMidiPortDirectory();
    if (mSleeper == nullptr)
    {
        // Kept under its own type as well, because the destructor has to interrupt it. A sleeper
        // from the environment is not interrupted there.
        mOwnSleeper = std::make_shared<InterruptibleSleeper>();
        mSleeper = mOwnSleeper;
    }
    // Creates the manager if there is none yet, so the destructor's GetInstance normally finds the
    // one used here.
    GetUsbMidiDeviceManager()->AddListener(this);
    addChangeListener(&mConnectionCallback);
}

MidiDevices::~MidiDevices()
{
    // Once RemoveListener has returned, the USB thread is no longer inside this registry.
    if (UsbMidiDeviceManager* manager = UsbMidiDeviceManager::GetInstance())
        manager->RemoveListener(this);
    // Calls already posted hold a copy of this flag and the registry's address; those that run
    // from now on see false and touch nothing.
    mAlive->store(false);
    {
        // Taken although mStopping is atomic: set without the lock, the flag could change between
        // the worker's test of its condition and its wait, and the notification would be lost.
        std::lock_guard<std::mutex> lock(mWorkerMutex);
        mStopping.store(true, std::memory_order_release);
    }
    if (mOwnSleeper != nullptr)
        mOwnSleeper->Interrupt();
    mWorkerCondition.notify_all();
    if (mWorker.joinable())
        mWorker.join();
    removeAllChangeListeners();
    // Inputs stop outside the dispatch lock: stopping waits for a delivery in progress.
    for (const std::unique_ptr<DeviceEntry>& entry : mEntries)
    {
        std::shared_ptr<IMidiInputDevice> input;
        {
            std::lock_guard<std::recursive_mutex> lock(mDispatchMutex);
            input = std::move(entry->mInput);
        }
        input.reset();
    }
}

void MidiDevices::RegisterDevice(const DeviceDescription& description)
{
    auto entry = std::make_unique<DeviceEntry>();
    // Copies just the description part; ports and callbacks start empty. The state is then reset,
    // whatever the caller passed, because a connection has to come in as a change.
    static_cast<DeviceDescription&>(*entry) = description;
    entry->mConnected = false;
    entry->mUpdaterMode = false;
    std::lock_guard<std::recursive_mutex> lock(mDispatchMutex);
    auto place = mEntries.end();
    // With entries A, B and system port X, a new device C goes before X, giving A, B, C, X; a
    // further system port goes to the end.
    if (!description.mSystemPort)
        place = std::find_if(mEntries.begin(), mEntries.end(),
                             [](const std::unique_ptr<DeviceEntry>& each) { return each->mSystemPort; });
    mEntries.insert(place, std::move(entry));
}

void MidiDevices::RegisterSystemPort(const std::string& name)
{
    if (name.empty())
        return;
    const auto lists = [&](const std::vector<SMidiPortInfo>& ports) {
        return std::any_of(ports.begin(), ports.end(), [&](const SMidiPortInfo& port) { return port.mName == name; });
    };
    const bool listed = lists(mDirectory->GetInputs()) && lists(mDirectory->GetOutputs());
    DeviceEntry* entry = FindDevice(name);
    if (entry == nullptr)
    {
        DeviceDescription description;
        description.mName = name;
        description.mSystemPort = true;
        RegisterDevice(description);
        entry = FindDevice(name);
        CLog::Instance()->Log(kCategory, CLog::kNotice, "Registered MIDI port ", name);
    }
    // An entry of that name which is not a system port is left to its USB events. Choosing a port
    // again while its state is unchanged also ends here, so no second opening is queued.
    if (!entry->mSystemPort || entry->mConnected == listed)
        return;
    entry->mConnected = listed;
    MarkChanged(name);
    // The opening and the closing run from the change message, never inside the caller.
    sendChangeMessage();
}

MidiDevices::DeviceEntry* MidiDevices::FindDevice(const std::string& name)
{
    for (const std::unique_ptr<DeviceEntry>& entry : mEntries)
        if (entry->mName == name)
            return entry.get();
    return nullptr;
}

std::shared_ptr<IMidiOutputDevice> MidiDevices::GetDeviceOutput(const std::string& name)
{
    DeviceEntry* entry = FindDevice(name);
    // Null both for an unknown name and for a device without an open output. The shared pointer
    // keeps the output alive for the caller after the entry has let go of it.
    return entry != nullptr ? entry->mOutput : nullptr;
}

MidiDevices::DeviceEntry* MidiDevices::FindSubscriptionEntry(const std::string& name, const char* unknownText)
{
    // The entry's name is sought inside the given one: an entry "Pad" matches "Pad MIDI 1", but an
    // entry "Pad MIDI 1" does not match "Pad". The first match in entry order wins.
    for (const std::unique_ptr<DeviceEntry>& entry : mEntries)
        if (name.find(entry->mName) != std::string::npos)
            return entry.get();
    // An empty registry is the product's normal state: nothing to warn about.
    if (!mEntries.empty())
        CLog::Instance()->Log(kCategory, CLog::kWarning, unknownText, name);
    return nullptr;
}

MidiDevices::DeviceEntry* MidiDevices::SubscribeMidiCallback(juce::MidiInputCallback* callback,
                                                           const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(mDispatchMutex);
    DeviceEntry* entry = FindSubscriptionEntry(name, "Trying to subscribe a midi callback from unknown device ");
    // The registry may look up an entry this way but is not added: as its own subscriber it would
    // call itself without end for each message.
    if (entry == nullptr || callback == static_cast<juce::MidiInputCallback*>(this))
        return entry;
    std::vector<juce::MidiInputCallback*>& callbacks = entry->mCallbacks;
    if (std::find(callbacks.begin(), callbacks.end(), callback) != callbacks.end())
        CLog::Instance()->Log(kCategory, CLog::kWarning, "Trying to re-subscribe to a midi callback for device ", name);
    else
        callbacks.push_back(callback);
    return entry;
}

MidiDevices::DeviceEntry* MidiDevices::UnsubscribeMidiCallback(juce::MidiInputCallback* callback,
                                                             const std::string& name)
{
    DeviceEntry* entry = nullptr;
    bool close = false;
    {
        // Waits for a delivery in progress: the callback is not called once this returns.
        std::lock_guard<std::recursive_mutex> lock(mDispatchMutex);
        entry = FindSubscriptionEntry(name, "Trying to unsubscribe a midi callback from unknown device ");
        if (entry == nullptr)
            return nullptr;
        std::vector<juce::MidiInputCallback*>& callbacks = entry->mCallbacks;
        const auto found = std::find(callbacks.begin(), callbacks.end(), callback);
        if (found == callbacks.end())
            CLog::Instance()->Log(kCategory, CLog::kWarning,
                                  "Trying to unsubscribe an unknown midi callback for device ", name);
        else
            callbacks.erase(found);
        // A port the system lists stays open only while someone chose it.
        close = entry->mSystemPort && callbacks.empty() && entry->mConnected;
        // Cleared under the lock, before the ports close. A detection result still on its way is
        // then dropped, and choosing the listed port again counts as a change and reopens it.
        if (close)
            entry->mConnected = false;
    }
    // Outside the dispatch lock: stopping the input waits for a delivery in progress.
    if (close)
        ClosePorts(*entry, true);
    return entry;
}

void MidiDevices::AddConnectionListener(juce::ChangeListener* listener)
{
    mConnectionCallback.addChangeListener(listener);
}

void MidiDevices::RemoveConnectionListener(juce::ChangeListener* listener)
{
    mConnectionCallback.removeChangeListener(listener);
}

void MidiDevices::handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message)
{
    // No copy and no allocation: this runs for every message of the device.
    std::lock_guard<std::recursive_mutex> lock(mDispatchMutex);
    // The lock is recursive, so a callback may subscribe or unsubscribe from inside this loop
    // without deadlock. A source that belongs to no entry, such as an input not yet handed over by
    // detection, reaches nobody.
    for (const std::unique_ptr<DeviceEntry>& entry : mEntries)
    {
        if (entry->mInput == nullptr || entry->mInput->GetSource() != source)
            continue;
        // A callback may unsubscribe on this thread: the length is read again each time.
        for (size_t i = 0; i < entry->mCallbacks.size(); ++i)
            entry->mCallbacks[i]->handleIncomingMidiMessage(source, message);
    }
}

void MidiDevices::PostToMessageThread(std::function<void()> call)
{
    // The flag is captured as a shared pointer, so it can still be read after the registry is
    // gone; call, which may hold the registry's address, runs only if it is true.
    juce::MessageManager::callAsync([alive = mAlive, call = std::move(call)] {
        if (alive->load())
            call();
    });
}

void MidiDevices::DeviceArrived(uint16_t vendorId, uint16_t productId, bool notifyNow)
{
    // Announcing at once is for a caller on the message thread: the listeners and the
    // detection's hand-over run there, never on the USB thread.
    if (notifyNow && juce::MessageManager::existsAndIsCurrentThread())
    {
        HandleArrival(vendorId, productId, true);
        return;
    }
    PostToMessageThread([this, vendorId, productId] { HandleArrival(vendorId, productId, false); });
}

void MidiDevices::DeviceLeft(uint16_t vendorId, uint16_t productId)
{
    PostToMessageThread([this, vendorId, productId] { HandleRemoval(vendorId, productId); });
}

void MidiDevices::HandleArrival(uint16_t vendorId, uint16_t productId, bool notifyNow)
{
    for (const std::unique_ptr<DeviceEntry>& entry : mEntries)
    {
        // The walk ends at the first entry of another vendor. Ports made by RegisterSystemPort
        // have vendor id 0 and would end it early if they came first, hence the order
        // RegisterDevice keeps.
        if (entry->mVendorId != vendorId)
            return;
        const bool normal = Contains(entry->mProductIds, productId);
        if (!normal && !Contains(entry->mUpdaterProductIds, productId))
            continue;
        if (entry->mConnected)
            return;
        entry->mConnected = true;
        entry->mUpdaterMode = !normal;
        entry->mProductId = productId;
        MarkChanged(entry->mName);
        // The synchronous message runs ProcessChangedNames before this returns, so the detection
        // is already queued then; the ports still open later, on the worker.
        if (notifyNow)
            sendSynchronousChangeMessage();
        else
            sendChangeMessage();
        return;
    }
}

void MidiDevices::HandleRemoval(uint16_t vendorId, uint16_t productId)
{
    for (const std::unique_ptr<DeviceEntry>& entry : mEntries)
    {
        if (entry->mVendorId != vendorId)
            return;
        if (!Contains(entry->mProductIds, productId) && !Contains(entry->mUpdaterProductIds, productId))
            continue;
        entry->mConnected = false;
        entry->mUpdaterMode = false;
        MarkChanged(entry->mName);
        sendChangeMessage();
        return;
    }
}

void MidiDevices::MarkChanged(const std::string& name)
{
    mLastChangedDeviceName = name;
    // Change messages coalesce: every change is kept, so that each is handled in turn.
    mChangedNames.push_back(name);
}

void MidiDevices::ConnectionCallback::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source == static_cast<juce::ChangeBroadcaster*>(&mOwner))
        mOwner.ProcessChangedNames();
}

void MidiDevices::Announce(const std::string& name)
{
    // Keeps the registry while the listeners run; the reference goes with the next message, so
    // that a last release never deletes the registry inside its own broadcast. Taken only here,
    // in a posted message: never inside a USB notification, whose lock the registry's creation
    // and deletion take under the reference lock.
    auto keep = std::make_shared<CRefCountedSingleton<MidiDevices>::Ref>();
    // Set again because later changes may have overwritten it: after A and then B changed it holds
    // B, but listeners called for A must read A.
    mLastChangedDeviceName = name;
    mConnectionCallback.sendSynchronousChangeMessage();
    juce::MessageManager::callAsync([keep] {});
}

void MidiDevices::ProcessChangedNames()
{
    while (!mChangedNames.empty())
    {
        const std::string name = std::move(mChangedNames.front());
        mChangedNames.pop_front();
        DeviceEntry* entry = FindDevice(name);
        if (entry == nullptr)
            continue;
        // The state is read now, not as it was when the name was queued. A device that arrived and
        // left before this runs is queued twice, and both rounds find it disconnected. A connected
        // one is announced only once its ports are found.
        if (entry->mConnected)
        {
            QueueDetection(*entry);
            continue;
        }
        ClosePorts(*entry, true);
        PostToMessageThread([this, name] { Announce(name); });
    }
}

void MidiDevices::ClosePorts(DeviceEntry& entry, bool logClose)
{
    std::shared_ptr<IMidiInputDevice> input;
    std::shared_ptr<IMidiOutputDevice> output;
    {
        // Taking the ports out under the lock ends delivery to this entry. Stop has to come after
        // the lock is released: it waits for a delivery in progress, which may itself be waiting
        // for this lock.
        std::lock_guard<std::recursive_mutex> lock(mDispatchMutex);
        input = std::move(entry.mInput);
        output = std::move(entry.mOutput);
    }
    if (input != nullptr)
    {
        if (logClose)
            CLog::Instance()->Log(kCategory, CLog::kNotice, "Close device ", input->GetName());
        input->Stop();
    }
}

void MidiDevices::QueueDetection(const DeviceEntry& entry)
{
    std::lock_guard<std::mutex> lock(mWorkerMutex);
    // Copies the description, so the worker never reads an entry that the message thread may
    // change. The thread starts with the first job and serves the later ones too.
    mJobs.push_back({entry.mName, entry});
    if (!mWorker.joinable())
        mWorker = std::thread([this] { WorkerLoop(); });
    mWorkerCondition.notify_one();
}

void MidiDevices::WorkerLoop()
{
    // Lives as long as the thread and holds on to the registry's members, which is why the
    // destructor joins the worker before they go.
    DeviceDetector detector(*mDirectory, *mSleeper, mStopping, this);
    for (;;)
    {
        SDetectionJob job;
        {
            std::unique_lock<std::mutex> lock(mWorkerMutex);
            mWorkerCondition.wait(lock, [this] { return mStopping.load() || !mJobs.empty(); });
            // Stopping wins over waiting jobs: what is still queued is not detected.
            if (mStopping.load())
                return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
        }
        SDetectionResult result;
        // An exception that left the thread function would end the process. After one, the
        // default-made result is posted.
        try
        {
            result = job.mDescription.mSystemPort ? detector.OpenPair(job.mName) : detector.Run(job.mDescription);
        }
        catch (const std::exception& error)
        {
            CLog::Instance()->Log(kCategory, CLog::kError, "Device detection failed: ", error.what());
        }
        if (mStopping.load())
            return;
        PostToMessageThread([this, name = job.mName, result = std::move(result)] {
            DeviceEntry* entry = FindDevice(name);
            // The device left while it was detected: its ports go with this message.
            if (entry == nullptr || !entry->mConnected)
                return;
            if (!result.mFound)
            {
                ClosePorts(*entry, false);
                return;
            }
            // Started before the entry gets it; messages that arrive in between match no entry and
            // are dropped.
            if (result.mInput != nullptr)
                result.mInput->Start();
            std::shared_ptr<IMidiInputDevice> oldInput;
            std::shared_ptr<IMidiOutputDevice> oldOutput;
            {
                // Only the swap is locked. The old ports are released after it, since stopping an
                // input can wait for a delivery that needs this lock. The announcement comes last,
                // so that listeners find the new ports in the entry.
                std::lock_guard<std::recursive_mutex> lock(mDispatchMutex);
                oldInput = std::exchange(entry->mInput, result.mInput);
                oldOutput = std::exchange(entry->mOutput, result.mOutput);
            }
            oldInput.reset();
            Announce(name);
        });
    }
}
