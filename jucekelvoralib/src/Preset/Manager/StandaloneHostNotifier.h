#pragma once

// Here rather than beside the plug-in's views: the preset manager hands the notifier to the
// widgets of this library, which must not reach up into the plug-in layer.

#include <cstddef>
#include <cstdint>

namespace JuceKelvoraLib
{
// The stand-alone host application's side: what it hears from the plug-in.
class IStandaloneHost
{
public:
    virtual ~IStandaloneHost() = default;
    virtual void OnPlugInNotification(int32_t kind, const char* text) = 0;
    // One whole MIDI message to play (kind 2); a host that plays none drops it.
    virtual void OnPlugInMidi(const uint8_t* /*bytes*/, size_t /*size*/) {}
};

// Tells the attached stand-alone host application about the plug-in's events; none is
// attached at first, and the host is never owned.
class StandaloneHostNotifier
{
public:
    // Kind 1 carries the name of the hardware controller in use.
    static constexpr int32_t kHardwareControllerName = 1;
    // Kind 2 carries a MIDI message (SendMidiToHost).
    static constexpr int32_t kMidiMessage = 2;

    virtual ~StandaloneHostNotifier() = default;

    virtual void AttachHost(IStandaloneHost* host) { mHost = host; }
    virtual void DetachHost() { mHost = nullptr; }
    // Dropped while no host is attached.
    virtual void NotifyHost(int32_t kind, const char* text)
    {
        if (mHost != nullptr)
            mHost->OnPlugInNotification(kind, text);
    }
    // Dropped while no host is attached.
    virtual void SendMidiToHost(const uint8_t* bytes, size_t size)
    {
        if (mHost != nullptr)
            mHost->OnPlugInMidi(bytes, size);
    }
    IStandaloneHost* GetHost() const { return mHost; }

private:
    IStandaloneHost* mHost = nullptr;
};
} // namespace JuceKelvoraLib
