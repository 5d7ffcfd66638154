#pragma once

// How a stand-alone host application reaches the plug-in's controller on this platform: it asks
// the controller for this interface and attaches itself as the host sink, then sends its events.
// The controller stays one object (no connection points).

#include "pluginterfaces/base/funknown.h"

namespace JuceKelvoraLib
{
class IStandaloneHost;
}

namespace Vexo
{
class IStandaloneHostBridge : public Steinberg::FUnknown
{
public:
    // Null detaches. The sink is not owned and must stay until it is detached.
    virtual void PLUGIN_API attachStandaloneHost(JuceKelvoraLib::IStandaloneHost* host) = 0;
    // Kind 0: a MIDI device was connected (text: its name); kind 1: start the remote console.
    // Other kinds, and a kind 0 without text, do nothing.
    virtual void PLUGIN_API sendStandaloneHostEvent(Steinberg::int32 kind, const char* text) = 0;
    // Runs the plug-in's pending messages (the remote console's commands among them) on the
    // calling thread, for a host that shows no editor; call it from the host's GUI thread.
    virtual void PLUGIN_API runPendingMessages() = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IStandaloneHostBridge, 0x6B1E4C27, 0x93A84F05, 0xB2D1E7C4, 0x5F0A3D98)
} // namespace Vexo
