/*
 * Reports arrivals and departures of watched USB ids to listeners, and asks the port finder for a
 * device's MIDI ports. The constructor starts the backend and registers for hot-plug events; the
 * first StartWatching starts the thread that handles them. An event goes from the backend to
 * OnHotplug, which drops unwatched ids and notifies the listeners. StartWatching itself reports
 * matching devices that are already attached, on the calling thread. After a failed start mRunning
 * stays false and StartWatching does nothing.
 */
#include "basictools/mididevices/LinuxUsbDeviceManager.h"

#include "basictools/mididevices/LibusbBackend.h"

#include <algorithm>
#include <mutex>
#include <utility>

LinuxUsbDeviceManager::LinuxUsbDeviceManager(std::unique_ptr<IUsbBackend> backend,
                                             std::unique_ptr<UsbMidiPortFinder> finder)
    : mBackend(std::move(backend)), mFinder(std::move(finder))
{
    if (mBackend == nullptr || !mBackend->Init())
    {
        mBackend.reset();
        return;
    }
    // The enumeration runs the handler here, once per attached device; nothing is watched yet.
    if (!mBackend->HasHotplug() ||
        !mBackend->RegisterHotplug([this](SUsbDeviceId device, bool arrived) { OnHotplug(device, arrived); }))
    {
        // Init succeeded on this path, so Exit has to balance it; a backend whose Init failed is
        // dropped above without Exit.
        mBackend->Exit();
        mBackend.reset();
        return;
    }
    // The event thread waits for the first watch: with nothing watched it could report nothing.
    mRunning = true;
}

void LinuxUsbDeviceManager::StartEventThread()
{
    std::lock_guard<std::mutex> lock(mThreadMutex);
    // Checked under mThreadMutex: later watches find the thread joinable and start no second one,
    // and once the destructor has set mStop no thread can start behind its join.
    if (mEventThread.joinable() || mStop.load(std::memory_order_acquire))
        return;
    try
    {
        mEventThread = std::thread([this] { EventThread(); });
    }
    catch (const std::system_error&)
    {
        // Without its thread the manager reports what StartWatching finds, and no events.
    }
}

LinuxUsbDeviceManager::~LinuxUsbDeviceManager()
{
    if (mBackend != nullptr)
    {
        // Set before the interrupt, so that the woken thread sees it and leaves its loop instead
        // of starting another round.
        mStop.store(true, std::memory_order_release);
        // Ends the round the thread waits in, so that destruction does not wait for its time-out.
        mBackend->Interrupt();
        std::lock_guard<std::mutex> lock(mThreadMutex);
        if (mEventThread.joinable())
            mEventThread.join();
        // After the join no event round is running; the callback goes before Exit ends the library
        // it is registered with.
        mBackend->DeregisterHotplug();
        mBackend->Exit();
    }
    std::lock_guard<std::mutex> watchLock(mWatchMutex);
    mWatched.clear();
    std::lock_guard<std::mutex> listenerLock(mListenerMutex);
    mListeners.clear();
}

void LinuxUsbDeviceManager::EventThread()
{
    while (!mStop.load(std::memory_order_acquire))
        mBackend->HandleEvents(kEventRound);
}

bool LinuxUsbDeviceManager::IsWatched(SUsbDeviceId device)
{
    std::lock_guard<std::mutex> lock(mWatchMutex);
    return mWatched.count(Key(device.mVendorId, device.mProductId)) != 0;
}

void LinuxUsbDeviceManager::OnHotplug(SUsbDeviceId device, bool arrived)
{
    // IsWatched has released mWatchMutex when it returns, so the listener lock below is not nested
    // in it.
    if (!IsWatched(device))
        return;
    // Held through the calls, so RemoveListener waits for a notification in progress. The mutex is
    // not recursive: a listener that adds or removes listeners from inside a notification would
    // deadlock.
    std::lock_guard<std::mutex> lock(mListenerMutex);
    for (Listener* listener : mListeners)
    {
        if (arrived)
            listener->DeviceArrived(device.mVendorId, device.mProductId, false);
        else
            listener->DeviceLeft(device.mVendorId, device.mProductId);
    }
}

void LinuxUsbDeviceManager::StartWatching(uint16_t vendorId, uint16_t productId, bool notifyNow)
{
    if (!mRunning)
        return;
    StartEventThread();
    const std::vector<SUsbDeviceId> attached = mBackend->GetAttachedDevices();
    {
        std::lock_guard<std::mutex> lock(mWatchMutex);
        mWatched.insert(Key(vendorId, productId));
    }
    // Two attached units with the same ids notify each listener twice.
    for (const SUsbDeviceId& device : attached)
    {
        if (device.mVendorId != vendorId || device.mProductId != productId)
            continue;
        std::lock_guard<std::mutex> lock(mListenerMutex);
        for (Listener* listener : mListeners)
            listener->DeviceArrived(vendorId, productId, notifyNow);
    }
}

void LinuxUsbDeviceManager::StopWatching(uint16_t vendorId, uint16_t productId)
{
    std::lock_guard<std::mutex> lock(mWatchMutex);
    mWatched.erase(Key(vendorId, productId));
}

std::vector<UsbMidiDeviceManager::SPortIndexes> LinuxUsbDeviceManager::GetMidiPortIndexes(uint16_t vendorId,
                                                                                          uint16_t productId)
{
    std::lock_guard<std::mutex> lock(mWatchMutex);
    if (mFinder == nullptr)
        return {};
    return mFinder->Find(vendorId, productId);
}

void LinuxUsbDeviceManager::AddListener(Listener* listener)
{
    std::lock_guard<std::mutex> lock(mListenerMutex);
    // Goes to the front: the listener added last is notified first.
    mListeners.insert(mListeners.begin(), listener);
}

void LinuxUsbDeviceManager::RemoveListener(Listener* listener)
{
    std::lock_guard<std::mutex> lock(mListenerMutex);
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

UsbMidiDeviceManager* GetUsbMidiDeviceManager()
{
    // Two registries made at once on two threads make one manager.
    static std::mutex creation;
    std::lock_guard<std::mutex> lock(creation);
    if (UsbMidiDeviceManager* manager = UsbMidiDeviceManager::GetInstance())
        return manager;
    UsbMidiDeviceManager::SetInstance(new LinuxUsbDeviceManager(
        CreateLibusbBackend(), std::make_unique<UsbMidiPortFinder>(CreateAlsaPortWalk(), "/sys")));
    return UsbMidiDeviceManager::GetInstance();
}
