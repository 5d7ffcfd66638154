#pragma once

// The message loop the plug-in runs for itself in a VST2 host, which turns none for it on
// Linux but an open editor's idle calls. One thread at a time serves it and is the
// controller's: a host call on the host's GUI thread takes that turn for its length.

namespace Vst2
{
class IMessageLoop
{
public:
    virtual ~IMessageLoop() = default;
    // The host's GUI thread enters and leaves one of its calls (re-entrant): it waits only for
    // the end of what the plug-in's own thread is serving, and is the controller's thread then.
    virtual void EnterHostCall() = 0;
    virtual void LeaveHostCall() = 0;
    // While the host drives the loop (an open editor's idle calls) the plug-in's thread serves
    // nothing.
    virtual void SetHostDriven(bool driven) = 0;
    // Ends the ticks and the plug-in's thread for this effect; harmless twice. The turns go on
    // working.
    virtual void Stop() = 0;
};
} // namespace Vst2
