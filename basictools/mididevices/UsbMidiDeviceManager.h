#pragma once

#include <atomic>

// Watches the USB bus for the maker's MIDI devices. One manager exists per process: the MIDI
// devices registry installs it, and the last plug-in controller of the process deletes it.
class UsbMidiDeviceManager
{
public:
    virtual ~UsbMidiDeviceManager() = default;

    // Null while none is installed.
    static UsbMidiDeviceManager* GetInstance() { return sInstance.load(std::memory_order_acquire); }
    // Takes ownership; a previous manager is deleted.
    static void SetInstance(UsbMidiDeviceManager* manager)
    {
        delete sInstance.exchange(manager, std::memory_order_acq_rel);
    }
    static void DeleteInstance() { SetInstance(nullptr); }

private:
    static inline std::atomic<UsbMidiDeviceManager*> sInstance{nullptr};
};
