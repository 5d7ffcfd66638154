/*
 * Builds the process's USB MIDI manager on first demand, from the libusb backend and a port finder
 * over ALSA and sysfs.
 */
#include "basictools/mididevices/UsbMidiDeviceManager.h"

#include "basictools/mididevices/LibusbBackend.h"
#include "basictools/mididevices/LinuxUsbDeviceManager.h"

#include <mutex>

UsbMidiDeviceManager* GetUsbMidiDeviceManager()
{
    // Two registries made at once on two threads make one manager.
    static std::mutex creation;
    std::lock_guard<std::mutex> lock(creation);
    // Looked up under the lock, since SetInstance deletes the manager it replaces and an earlier
    // caller may still hold that pointer.
    if (UsbMidiDeviceManager* manager = UsbMidiDeviceManager::GetInstance())
        return manager;
    UsbMidiDeviceManager::SetInstance(new LinuxUsbDeviceManager(
        CreateLibusbBackend(), std::make_unique<UsbMidiPortFinder>(CreateAlsaPortWalk(), "/sys")));
    return UsbMidiDeviceManager::GetInstance();
}
