#pragma once

// The vendor-specific VST2 calls of NKS-capable hosts: the host reads, describes and sets the
// plug-in's properties through the effect's vendor-specific opcode, and the plug-in can send a
// property back through the host callback once the host has declared itself capable.

#include "platform/vst2/Vst2Interface.h"

#include <cstdint>

namespace Vst2
{
class NKSHostNotifier
{
public:
    // The upper half of the call's index.
    static constexpr uint32_t kSelectorGet = 0x4E49;      // "NI"
    static constexpr uint32_t kSelectorDescribe = 0x4E69; // "Ni"
    static constexpr uint32_t kSelectorSet = 0x6E69;      // "ni"
    static constexpr uint32_t kSelectorSend = 0x4B49;     // "KI", the plug-in's own calls
    // The size of a describe answer: the size as 64 bits, then the settable byte.
    static constexpr intptr_t kDescribeSize = 9;
    static constexpr const char* kCanDo = "NKSCallbacks";
    static constexpr const char* kHostCapability = "NIMKPIVendorSpecificCallbacks";

    // Either may be null until the wrapper has made them.
    explicit NKSHostNotifier(Effect* effect = nullptr, HostCallback hostCallback = nullptr);
    virtual ~NKSHostNotifier() = default;
    NKSHostNotifier(const NKSHostNotifier&) = delete;
    NKSHostNotifier& operator=(const NKSHostNotifier&) = delete;

    void Attach(Effect* effect, HostCallback hostCallback);

    virtual bool SendProperty20(uint8_t a, uint8_t b);
    virtual bool SendProperty19(uint8_t a, uint8_t b);
    virtual bool SendProperty22(uint8_t a);
    // True when the host answered the call with 1; false without a capable host with an
    // editor shown to it.
    virtual bool SendToHost(uint16_t id, const void* data, intptr_t size);

    // 1 when the call was understood and answered, else 0 (and nothing written).
    intptr_t HandleVendorSpecific(int32_t index, intptr_t value, void* buffer);
    // Exactly "NKSCallbacks", case and all; false for null.
    static bool HandlesCanDo(const char* text);

    bool ViewModeChanged() const { return mViewModeChanged; }

private:
    intptr_t Get(uint32_t id, intptr_t size, void* buffer) const;
    static intptr_t Describe(uint32_t id, intptr_t size, void* buffer);
    intptr_t Set(uint32_t id, intptr_t size, const void* buffer);

    Effect* mEffect = nullptr;
    HostCallback mHostCallback = nullptr;
    bool mViewModeChanged = false;
};
} // namespace Vst2
