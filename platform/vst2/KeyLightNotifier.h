#pragma once

// The lights of a hardware keyboard's keys, as a VST2 host that drives them offers them to the
// plug-in, and what the controller asks before it relies on that host. A VST3 host offers none.

#include "platform/vst2/Vst2MessageLoop.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Vst2
{
class IKeyLightNotifier
{
public:
    // Colour numbers the controller's reactions use.
    static constexpr uint8_t kLowerZone = 1;
    static constexpr uint8_t kUpperZone = 6;
    static constexpr uint8_t kThirdZone = 10;
    static constexpr uint8_t kWholeKeyboard = 16;
    static constexpr uint8_t kSilentKey = 17;

    virtual ~IKeyLightNotifier() = default;
    virtual void SetKeyColour(uint32_t key, uint8_t colour) = 0;
    virtual void SetKeyPressed(uint32_t key, bool pressed) = 0;
    // Whether the effect offers the host an editor.
    virtual bool EffectHasEditor() const { return false; }
    // Whether the host answers the key-light hosts' capability query positively.
    virtual bool HostHasVendorCallbacks() const { return false; }
};

// What the wrapper asks of an edit controller that knows VST2 hosts. The controller lives in
// the same binary, so the wrapper reaches it by a cast of the controller it holds.
class IVst2AwareController
{
public:
    virtual ~IVst2AwareController() = default;
    // Not owned; lives as long as the wrapper, which hands null before it goes.
    virtual void SetKeyLightNotifier(IKeyLightNotifier* notifier) = 0;
    // Whether the editor may be built on the calling thread now (its toolkit's own thread).
    virtual bool CanBuildEditorHere() const = 0;
    // Whether the calling thread is the one the controller's values live on (may lock).
    virtual bool IsControllerThread() const = 0;
    // Any thread, without a lock: the value of the host parameter id as the controller last
    // published it; false for no such parameter.
    virtual bool ReadPublishedValue(uint32_t id, float& value) const = 0;
    // Runs task on that thread later, from its message loop; a loop that never turns never
    // runs it. Any thread but a real-time one: the posting may allocate.
    virtual void PostToControllerThread(std::function<void()> task) = 0;
    // The controller's thread: the MIDI channel a program change must come on to select a
    // preset, the one its channel setting takes (0 when it takes every channel).
    virtual int32_t ProgramChannel() = 0;
    // The controller's thread: the message loop of the plug-in's own for a host that turns none,
    // which runs tick on the controller's thread about every kTickMilliseconds until stopped.
    static constexpr int kTickMilliseconds = 20;
    virtual std::shared_ptr<IMessageLoop> MakeMessageLoop(std::function<void()> tick) = 0;
};
} // namespace Vst2
