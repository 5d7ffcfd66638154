#pragma once

// Finds the MIDI ports of an attached USB device: each ALSA sequencer port leads through its
// sound card to the card's USB device in sysfs, whose ids and texts are compared with the
// device's. Sysfs is read rather than the device opened, since users usually may not open it.

#include "basictools/mididevices/UsbMidiDeviceManager.h"

#include <memory>
#include <string>
#include <vector>

// One sequencer port as JUCE lists it: its client's name and sound card (-1 for none).
struct SAlsaPort
{
    std::string mClientName;
    int mCard = -1;
};

// The sequencer's ports in JUCE's order: sources are JUCE's MIDI inputs, destinations its outputs.
class IAlsaPortWalk
{
public:
    virtual ~IAlsaPortWalk() = default;
    virtual std::vector<SAlsaPort> GetSources() = 0;
    virtual std::vector<SAlsaPort> GetDestinations() = 0;
};

std::unique_ptr<IAlsaPortWalk> CreateAlsaPortWalk();

// Whether a MIDI port belongs to the USB device: the rules for the device's own texts, its
// firmware-update names and the generic updater. Exact, case-sensitive comparisons.
bool PortMatchesUsbDevice(uint16_t productId, const std::string& usbManufacturer,
                          const std::string& portManufacturer, const std::string& usbProduct,
                          const std::string& portModel, const std::string& portName);

class UsbMidiPortFinder
{
public:
    // The folder that holds "class/sound" ("/sys" on the system).
    UsbMidiPortFinder(std::unique_ptr<IAlsaPortWalk> walk, std::string sysfsRoot);

    std::vector<UsbMidiDeviceManager::SPortIndexes> Find(uint16_t vendorId, uint16_t productId);

    // What the driver calls a device that gives no texts of its own.
    static constexpr const char* kDefaultProduct = "USB MIDI Device";
    static constexpr const char* kDefaultManufacturer = "Generic";

private:
    struct SCardDevice
    {
        bool mUsb = false;
        uint16_t mVendorId = 0;
        uint16_t mProductId = 0;
        std::string mManufacturer;
        std::string mProduct;
    };

    SCardDevice ReadCard(int card) const;
    std::string ReadAttribute(const std::string& folder, const char* name) const;

    std::unique_ptr<IAlsaPortWalk> mWalk;
    std::string mSysfsRoot;
};
