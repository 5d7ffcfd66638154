/*
 * Turns a USB vendor and product id into index pairs of MIDI ports. Find lists the sequencer's
 * ports, reads each port's sound card from sysfs, and takes the texts of a card whose ids match as
 * the device's own. After that it compares every port with those texts, so a port is chosen by its
 * texts or client name and not by its card's ids. The finder keeps no results between calls.
 */
#include "basictools/mididevices/UsbMidiPortFinder.h"

#include <array>
#include <fstream>
#include <utility>

namespace
{
// Sysfs attributes are short; more than this is not an attribute of ours.
constexpr std::streamsize kMaxAttributeBytes = 256;

// Pairs a USB product text with the different client name its port carries, which the plain name
// comparison would miss.
struct SUpdaterName
{
    const char* mUsbProduct;
    const char* mPortName;
};

constexpr std::array<SUpdaterName, 3> kUpdaterNames = {{
    {"Corvalen Updater", "Kelvora Corvalen"},
    {"Tastro-88 Updater", "Tastro 88"},
    {"POCKETA Updater", "Kelvora POCKETA"},
}};

constexpr uint16_t kGenericUpdaterProductId = 897;

// Takes one to four hex digits, so the value fits in 16 bits: "0381" goes through 0, 3 and 56 to
// 897. On failure id keeps its old value.
bool ParseHexId(const std::string& text, uint16_t& id)
{
    if (text.empty() || text.size() > 4)
        return false;
    unsigned value = 0;
    for (char c : text)
    {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        value = value * 16 + digit;
    }
    id = static_cast<uint16_t>(value);
    return true;
}
} // namespace

bool PortMatchesUsbDevice(uint16_t productId, const std::string& usbManufacturer,
                          const std::string& portManufacturer, const std::string& usbProduct,
                          const std::string& portModel, const std::string& portName)
{
    // Two empty texts would be equal here; for Find that cannot happen, as ReadCard puts default
    // texts in place of a USB card's empty ones.
    if (usbManufacturer == portManufacturer && usbProduct == portModel)
        return true;
    if (usbProduct == portName)
        return true;
    for (const SUpdaterName& names : kUpdaterNames)
        if (usbProduct == names.mUsbProduct && portName == names.mPortName)
            return true;
    return productId == kGenericUpdaterProductId && usbManufacturer == UsbMidiPortFinder::kDefaultManufacturer &&
           usbProduct == UsbMidiPortFinder::kDefaultProduct && portManufacturer == "Kelvora" &&
           portModel == "Updater";
}

UsbMidiPortFinder::UsbMidiPortFinder(std::unique_ptr<IAlsaPortWalk> walk, std::string sysfsRoot)
    : mWalk(std::move(walk)), mSysfsRoot(std::move(sysfsRoot))
{
}

std::string UsbMidiPortFinder::ReadAttribute(const std::string& folder, const char* name) const
{
    std::ifstream file(folder + "/" + name, std::ios::binary);
    if (!file)
        return {};
    std::string text(static_cast<size_t>(kMaxAttributeBytes), '\0');
    file.read(text.data(), kMaxAttributeBytes);
    text.resize(static_cast<size_t>(file.gcount()));
    // Sysfs ends a text with a newline, which would make ParseHexId fail and the exact comparisons
    // miss.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0'))
        text.pop_back();
    return text;
}

// For card 2 and root "/sys" the folder is "/sys/class/sound/card2/device/..": the device link is
// followed first, so ".." is the parent of what it points to, where a USB device keeps its ids.
// mUsb stays false when either id is missing or malformed.
UsbMidiPortFinder::SCardDevice UsbMidiPortFinder::ReadCard(int card) const
{
    SCardDevice device;
    if (card < 0)
        return device;
    // Only the card's number goes into the path: names come from devices and are not trusted.
    const std::string folder = mSysfsRoot + "/class/sound/card" + std::to_string(card) + "/device/..";
    if (!ParseHexId(ReadAttribute(folder, "idVendor"), device.mVendorId) ||
        !ParseHexId(ReadAttribute(folder, "idProduct"), device.mProductId))
        return device;
    device.mUsb = true;
    device.mManufacturer = ReadAttribute(folder, "manufacturer");
    device.mProduct = ReadAttribute(folder, "product");
    if (device.mManufacturer.empty())
        device.mManufacturer = kDefaultManufacturer;
    if (device.mProduct.empty())
        device.mProduct = kDefaultProduct;
    return device;
}

std::vector<UsbMidiDeviceManager::SPortIndexes> UsbMidiPortFinder::Find(uint16_t vendorId, uint16_t productId)
{
    std::vector<UsbMidiDeviceManager::SPortIndexes> pairs;
    if (mWalk == nullptr)
        return pairs;
    const std::vector<SAlsaPort> sources = mWalk->GetSources();
    const std::vector<SAlsaPort> destinations = mWalk->GetDestinations();

    // The device's texts: those of the first of its cards that names both.
    std::vector<SCardDevice> sourceDevices;
    std::vector<SCardDevice> destinationDevices;
    bool attached = false;
    bool named = false;
    SCardDevice usb;
    const auto note = [&](const SCardDevice& device) {
        if (!device.mUsb || device.mVendorId != vendorId || device.mProductId != productId || named)
            return;
        attached = true;
        usb = device;
        named = !device.mManufacturer.empty() && !device.mProduct.empty();
    };
    // One entry per port, USB or not, keeps the device lists parallel to the port lists for the
    // index loops below.
    for (const SAlsaPort& port : sources)
        note(sourceDevices.emplace_back(ReadCard(port.mCard)));
    for (const SAlsaPort& port : destinations)
        note(destinationDevices.emplace_back(ReadCard(port.mCard)));
    if (!attached)
        return pairs;

    const auto matches = [&](const SCardDevice& device, const SAlsaPort& port) {
        return PortMatchesUsbDevice(productId, usb.mManufacturer, device.mManufacturer, usb.mProduct,
                                    device.mProduct, port.mClientName);
    };
    for (size_t i = 0; i < sources.size(); ++i)
        if (matches(sourceDevices[i], sources[i]))
            pairs.push_back({static_cast<int64_t>(i), -1});
    // Each matching destination fills the first source still at -1: sources 0 and 2 with
    // destinations 1 and 3 give {0, 1} and {2, 3}. Matching destinations beyond the number of
    // sources are dropped.
    for (size_t i = 0; i < destinations.size(); ++i)
    {
        if (!matches(destinationDevices[i], destinations[i]))
            continue;
        for (UsbMidiDeviceManager::SPortIndexes& pair : pairs)
            if (pair.mDestination == -1)
            {
                pair.mDestination = static_cast<int64_t>(i);
                break;
            }
    }
    return pairs;
}
