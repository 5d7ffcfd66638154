#pragma once

// Sends the parameters of a hardware controller's value actions one by one, one action per
// millisecond tick of a message-thread timer: the hardware takes them in at its own pace
// without the editor or the host waiting. A new walk replaces the one in progress.

#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

namespace WrapperLib
{
class ControllerValuesSender : private juce::Timer
{
public:
    using Entry = OutputMidiManager::Action;
    using Send = std::function<void(const Entry&)>;

    explicit ControllerValuesSender(Send send) : mSend(std::move(send)) {}
    ~ControllerValuesSender() override { stopTimer(); }
    ControllerValuesSender(const ControllerValuesSender&) = delete;
    ControllerValuesSender& operator=(const ControllerValuesSender&) = delete;

    void Start(std::vector<Entry> entries);
    void Stop();
    bool IsSending() const { return isTimerRunning(); }

private:
    void timerCallback() override;

    Send mSend;
    std::vector<Entry> mEntries;
    size_t mNext = 0;
};
} // namespace WrapperLib
