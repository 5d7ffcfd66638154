#pragma once

// Runs JUCE's messages, timers and window events on the host's GUI thread: the file
// descriptors of JUCE's event loop are registered with the run loop the host's plug frame
// offers, and the thread that serves them becomes JUCE's message thread.

#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <vector>

namespace WrapperLib
{
class HostRunLoop
{
public:
    HostRunLoop();
    ~HostRunLoop();
    HostRunLoop(const HostRunLoop&) = delete;
    HostRunLoop& operator=(const HostRunLoop&) = delete;

    // Registers with the frame's run loop (none, or a frame without one: nothing); a frame
    // registered before is left first.
    void Attach(Steinberg::IPlugFrame* frame);
    // Unregisters every descriptor from the run loop; harmless when none is attached.
    void Detach();
    bool IsAttached() const;

    // For a host without a run loop to offer (the stand-alone host without the editor, the
    // plug-in's own message thread): the calling thread becomes JUCE's message thread and serves
    // the descriptors ready now.
    static void ServeReadyDescriptors();
    // The descriptors JUCE's event loop serves now (none without a GUI runtime); any thread.
    static std::vector<int> RegisteredDescriptors();

    // The process's one handler serves every registered run loop (the first one known
    // gets the descriptors); exposed for tests.
    class Handler;

private:
    Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
};
} // namespace WrapperLib
