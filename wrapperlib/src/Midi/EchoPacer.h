#pragma once

// Spaces the messages to a hardware controller: the hardware takes one action per millisecond,
// so sends wait here and one goes per tick of a message-thread timer, in the order they came.
// A later value of the same action replaces its waiting one, so a fast drag never builds a
// backlog. Message thread.

#include "enginelib/src/Params/ParamValue.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace WrapperLib
{
class EchoPacer : private juce::Timer
{
public:
    // One waiting send: an action by its place in the manager's lists, and its value.
    struct SEntry
    {
        size_t mController = 0;
        // Init actions replace nothing and are replaced by nothing.
        bool mInit = false;
        size_t mAction = 0;
        ParamValue mValue;
    };
    using Send = std::function<void(const SEntry&)>;

    explicit EchoPacer(Send send) : mSend(std::move(send)) {}
    ~EchoPacer() override { stopTimer(); }
    EchoPacer(const EchoPacer&) = delete;
    EchoPacer& operator=(const EchoPacer&) = delete;

    void Push(const SEntry& entry);
    // Drops every waiting send (the actions they name are about to change).
    void Clear();
    // Sends the oldest waiting entry; false when none waits. The timer calls it; tests too.
    bool Tick();
    size_t GetPendingCount() const { return mPending.size() - mNext; }

private:
    void timerCallback() override;

    Send mSend;
    std::vector<SEntry> mPending;
    size_t mNext = 0;
};
} // namespace WrapperLib
