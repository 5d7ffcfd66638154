#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// Watches the USB bus for the maker's MIDI devices and finds the MIDI ports of an attached one.
// One manager exists per process: the MIDI devices registry installs it, and the last plug-in
// controller of the process deletes it.
class UsbMidiDeviceManager
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void DeviceArrived(uint16_t vendorId, uint16_t productId, bool notifyNow) = 0;
        virtual void DeviceLeft(uint16_t vendorId, uint16_t productId) = 0;
    };

    // One MIDI source of the device, and the destination paired with it (-1 when none).
    struct SPortIndexes
    {
        int64_t mSource = 0;
        int64_t mDestination = -1;
        bool operator==(const SPortIndexes& other) const
        {
            return mSource == other.mSource && mDestination == other.mDestination;
        }
    };

    virtual ~UsbMidiDeviceManager() = default;

    // Attached devices of that id are reported at once, on the calling thread, with the flag.
    virtual void StartWatching(uint16_t vendorId, uint16_t productId, bool notifyNow) = 0;
    virtual void StopWatching(uint16_t vendorId, uint16_t productId) = 0;
    // Indexes in the order of JUCE's MIDI input and output listings; empty when not attached.
    virtual std::vector<SPortIndexes> GetMidiPortIndexes(uint16_t vendorId, uint16_t productId) = 0;
    // The listener added last is told first. Listeners are called with the manager's listener
    // lock held: they must not add or remove listeners.
    virtual void AddListener(Listener* listener) = 0;
    // Removes every occurrence.
    virtual void RemoveListener(Listener* listener) = 0;

    // Null while none is installed.
    static UsbMidiDeviceManager* GetInstance() { return sInstance.load(std::memory_order_acquire); }
    // Takes ownership; a previous manager is deleted.
    static void SetInstance(UsbMidiDeviceManager* manager)
    {
        delete sInstance.exchange(manager, std::memory_order_acq_rel);
    }
    static void DeleteInstance() { SetInstance(nullptr); }

protected:
    // Not owned; the most recently added first.
    std::vector<Listener*> mListeners;

private:
    static inline std::atomic<UsbMidiDeviceManager*> sInstance{nullptr};
};

// The installed manager; the system's (libusb, ALSA, sysfs) is installed when none is
// (defined beside that manager, LinuxUsbDeviceManager.cpp).
UsbMidiDeviceManager* GetUsbMidiDeviceManager();
