#pragma once

// The USB device manager of this platform: libusb's hot-plug events for the watched ids, ALSA
// and sysfs for the ports of an attached device.

#include "basictools/mididevices/IUsbBackend.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"
#include "basictools/mididevices/UsbMidiPortFinder.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

class LinuxUsbDeviceManager : public UsbMidiDeviceManager
{
public:
    // A bus that does not start, or has no hot-plug events, leaves a manager that reports
    // nothing and runs no thread. The event thread starts with the first watch.
    LinuxUsbDeviceManager(std::unique_ptr<IUsbBackend> backend, std::unique_ptr<UsbMidiPortFinder> finder);
    ~LinuxUsbDeviceManager() override;
    LinuxUsbDeviceManager(const LinuxUsbDeviceManager&) = delete;
    LinuxUsbDeviceManager& operator=(const LinuxUsbDeviceManager&) = delete;

    void StartWatching(uint16_t vendorId, uint16_t productId, bool notifyNow) override;
    void StopWatching(uint16_t vendorId, uint16_t productId) override;
    std::vector<SPortIndexes> GetMidiPortIndexes(uint16_t vendorId, uint16_t productId) override;
    void AddListener(Listener* listener) override;
    void RemoveListener(Listener* listener) override;

    bool HasEventThread()
    {
        std::lock_guard<std::mutex> lock(mThreadMutex);
        return mEventThread.joinable();
    }

    static constexpr std::chrono::milliseconds kEventRound{1000};

private:
    static uint32_t Key(uint16_t vendorId, uint16_t productId)
    {
        return static_cast<uint32_t>(vendorId) * 65536u + productId;
    }
    bool IsWatched(SUsbDeviceId device);
    void OnHotplug(SUsbDeviceId device, bool arrived);
    void EventThread();
    void StartEventThread();

    std::unique_ptr<IUsbBackend> mBackend;
    std::unique_ptr<UsbMidiPortFinder> mFinder;
    bool mRunning = false;
    std::atomic<bool> mStop{false};
    // Guards the watched set; never held while the listener lock is taken.
    std::mutex mWatchMutex;
    // Guards the listener list and every notification.
    std::mutex mListenerMutex;
    std::set<uint32_t> mWatched;
    // Guards the thread's start against the destructor's join.
    std::mutex mThreadMutex;
    std::thread mEventThread;
};
