#pragma once

// A VST2 effect's share of the plug-in's own message thread: the thread kept serving while the
// effect lives, the effect's tick on the controller's thread, the host's turns, and the
// editor's idle calls taking over while it is open.

#include "wrapperlib/src/GUI/PluginMessageThread.h"

#include "platform/vst2/Vst2MessageLoop.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace WrapperLib
{
class OwnMessageLoop final : public Vst2::IMessageLoop, private juce::Timer
{
public:
    // Made on the controller's thread; tick runs there every period until Stop.
    OwnMessageLoop(std::function<void()> tick, int periodMilliseconds);
    ~OwnMessageLoop() override;
    OwnMessageLoop(const OwnMessageLoop&) = delete;
    OwnMessageLoop& operator=(const OwnMessageLoop&) = delete;

    void EnterHostCall() override { PluginMessageThread::EnterHostCall(); }
    void LeaveHostCall() override { PluginMessageThread::LeaveHostCall(); }
    void SetHostDriven(bool driven) override;
    void Stop() override;

private:
    void timerCallback() override;

    std::function<void()> mTick;
    std::unique_ptr<PluginMessageThread::Use> mUse;
    std::unique_ptr<PluginMessageThread::HostDriven> mDriven;
};
} // namespace WrapperLib
