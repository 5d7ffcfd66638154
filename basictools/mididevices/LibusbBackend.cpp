/*
 * Wraps libusb's default context as an IUsbBackend: plug and unplug events, a list of attached
 * devices and the event handling that delivers the events. Init comes before the other calls and
 * Exit ends them. RegisterHotplug stores one handler, which the static OnHotplug calls with a
 * device's vendor and product id; later events reach it only while some thread runs HandleEvents.
 * Interrupt makes a waiting HandleEvents return early.
 */
#include "basictools/mididevices/LibusbBackend.h"

#include <libusb.h>

#include <utility>

namespace
{
class LibusbBackend : public IUsbBackend
{
public:
    bool Init() override { return libusb_init(nullptr) == LIBUSB_SUCCESS; }

    bool HasHotplug() override { return libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0; }

    bool RegisterHotplug(HotplugHandler handler) override
    {
        // Stored before registering: LIBUSB_HOTPLUG_ENUMERATE calls OnHotplug for attached devices
        // before the registration returns, and OnHotplug drops events while mHandler is empty.
        mHandler = std::move(handler);
        const int events = LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT;
        mRegistered = libusb_hotplug_register_callback(nullptr, events, LIBUSB_HOTPLUG_ENUMERATE,
                                                       LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
                                                       LIBUSB_HOTPLUG_MATCH_ANY, &LibusbBackend::OnHotplug,
                                                       this, &mHandle) == LIBUSB_SUCCESS;
        return mRegistered;
    }

    void DeregisterHotplug() override
    {
        // mHandle is valid only after a successful registration; clearing the flag afterwards
        // makes a second call do nothing.
        if (mRegistered)
            libusb_hotplug_deregister_callback(nullptr, mHandle);
        mRegistered = false;
    }

    void HandleEvents(std::chrono::milliseconds timeout) override
    {
        // timeval takes whole seconds and the rest in microseconds: 1500 ms gives tv_sec 1 and
        // tv_usec 500000.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
        timeval wait{};
        wait.tv_sec = static_cast<time_t>(seconds.count());
        wait.tv_usec = static_cast<suseconds_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(timeout - seconds).count());
        libusb_handle_events_timeout(nullptr, &wait);
    }

    void Interrupt() override { libusb_interrupt_event_handler(nullptr); }

    std::vector<SUsbDeviceId> GetAttachedDevices() override
    {
        std::vector<SUsbDeviceId> devices;
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(nullptr, &list);
        // On failure count is negative and list stays null, so the loop and the freeing are
        // skipped and the result is empty.
        for (ssize_t i = 0; i < count; ++i)
        {
            libusb_device_descriptor descriptor{};
            if (libusb_get_device_descriptor(list[i], &descriptor) == LIBUSB_SUCCESS)
                devices.push_back({descriptor.idVendor, descriptor.idProduct});
        }
        // The 1 also drops the reference the list holds on each device; only copied ids leave this
        // method.
        if (list != nullptr)
            libusb_free_device_list(list, 1);
        return devices;
    }

    void Exit() override { libusb_exit(nullptr); }

private:
    // Runs on the event thread, and on the registering thread for the enumeration. Returning 0
    // keeps the callback registered.
    static int LIBUSB_CALL OnHotplug(libusb_context*, libusb_device* device, libusb_hotplug_event event,
                                     void* user) noexcept
    {
        auto* self = static_cast<LibusbBackend*>(user);
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS || !self->mHandler)
            return 0;
        try
        {
            self->mHandler({descriptor.idVendor, descriptor.idProduct},
                           event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED);
        }
        catch (...)
        {
            // A listener's failure must not unwind through libusb.
        }
        return 0;
    }

    HotplugHandler mHandler;
    libusb_hotplug_callback_handle mHandle = 0;
    bool mRegistered = false;
};
} // namespace

std::unique_ptr<IUsbBackend> CreateLibusbBackend()
{
    return std::make_unique<LibusbBackend>();
}
