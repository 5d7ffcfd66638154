#pragma once

// JUCE's event loop (its messages, timers and window events) served on a thread of the
// plug-in's own, for a host that turns none for it: a VST2 host on Linux gives the plug-in no
// loop but an open editor's idle calls. One thread at a time is JUCE's message thread, the
// controller's: a host call on the host's GUI thread takes that turn for its length, the
// plug-in's thread serves only between such calls and never while a host drives the loop.

namespace WrapperLib
{
namespace PluginMessageThread
{
// Keeps the process's thread serving while one lives: started with the first, joined with the
// last, whose thread is JUCE's message thread again after it.
class Use
{
public:
    Use();
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
};

// A host call (re-entrant): the calling thread takes the turn, waiting only for the end of the
// messages the plug-in's thread is serving, and is JUCE's message thread while the plug-in's
// thread runs.
void EnterHostCall();
void LeaveHostCall();

class HostCall
{
public:
    HostCall() { EnterHostCall(); }
    ~HostCall() { LeaveHostCall(); }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;
};

// While one lives the host turns the loop itself (an open editor's idle calls): the plug-in's
// thread serves nothing.
class HostDriven
{
public:
    HostDriven();
    ~HostDriven();
    HostDriven(const HostDriven&) = delete;
    HostDriven& operator=(const HostDriven&) = delete;
};

// Held by each controller while it lives. The plug-in's thread serves only while every controller
// is a VST2 effect's (each holds a Use): a VST3 host's instance has its calls on the host's GUI
// thread, which then is the controller's.
class ControllerLife
{
public:
    ControllerLife();
    ~ControllerLife();
    ControllerLife(const ControllerLife&) = delete;
    ControllerLife& operator=(const ControllerLife&) = delete;
};
} // namespace PluginMessageThread
} // namespace WrapperLib
