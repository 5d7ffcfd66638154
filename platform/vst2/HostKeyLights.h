#pragma once

// The key-light notifier the VST2 wrapper hands its controller. The host protocol that would
// carry the lights to the hardware is not defined here yet: the lights are kept, key by key,
// and nothing is sent to the host.

#include "platform/vst2/KeyLightNotifier.h"

#include <array>
#include <functional>
#include <utility>

namespace Vst2
{
class HostKeyLights : public IKeyLightNotifier
{
public:
    static constexpr uint32_t kKeyCount = 128;

    HostKeyLights(std::function<bool()> hasEditor, std::function<bool()> hostHasVendorCallbacks)
        : mHasEditor(std::move(hasEditor)), mHostHasVendorCallbacks(std::move(hostHasVendorCallbacks))
    {
        mColours.fill(0);
        mPressed.fill(false);
    }

    void SetKeyColour(uint32_t key, uint8_t colour) override
    {
        if (key < kKeyCount)
            mColours[key] = colour;
    }
    void SetKeyPressed(uint32_t key, bool pressed) override
    {
        if (key < kKeyCount)
            mPressed[key] = pressed;
    }
    bool EffectHasEditor() const override { return mHasEditor && mHasEditor(); }
    bool HostHasVendorCallbacks() const override { return mHostHasVendorCallbacks && mHostHasVendorCallbacks(); }

    // 0 for a key out of range.
    uint8_t GetKeyColour(uint32_t key) const { return key < kKeyCount ? mColours[key] : 0; }
    bool IsKeyPressed(uint32_t key) const { return key < kKeyCount && mPressed[key]; }

private:
    std::function<bool()> mHasEditor;
    std::function<bool()> mHostHasVendorCallbacks;
    std::array<uint8_t, kKeyCount> mColours;
    std::array<bool, kKeyCount> mPressed;
};
} // namespace Vst2
