#pragma once

// The USB bus as the device manager uses it: libusb's hot-plug events and device list. Tests
// put a scripted bus here.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

struct SUsbDeviceId
{
    uint16_t mVendorId = 0;
    uint16_t mProductId = 0;
};

class IUsbBackend
{
public:
    // Runs inside RegisterHotplug (once per attached device) and inside HandleEvents.
    using HotplugHandler = std::function<void(SUsbDeviceId device, bool arrived)>;

    virtual ~IUsbBackend() = default;
    // The default context; false leaves the bus unusable.
    virtual bool Init() = 0;
    virtual bool HasHotplug() = 0;
    // Arrivals and removals of any device, the attached ones enumerated first.
    virtual bool RegisterHotplug(HotplugHandler handler) = 0;
    virtual void DeregisterHotplug() = 0;
    // Blocks until events were handled, the time-out passed or Interrupt was called. An
    // interrupt that comes before the call ends the next call at once.
    virtual void HandleEvents(std::chrono::milliseconds timeout) = 0;
    virtual void Interrupt() = 0;
    virtual std::vector<SUsbDeviceId> GetAttachedDevices() = 0;
    virtual void Exit() = 0;
};
