#pragma once

// Wakes the message thread from any thread, the audio side included: an event counter whose
// descriptor JUCE's event loop watches (and, in a host, the host's run loop through it). Waking
// is one write of eight bytes: no lock, no allocation, no message object. The callback runs on
// the message thread, once for any number of wakes since it last ran.

#include <functional>

namespace WrapperLib
{
class MessageThreadWaker
{
public:
    // Message thread, with JUCE's GUI runtime alive for the waker's life.
    explicit MessageThreadWaker(std::function<void()> onWake);
    ~MessageThreadWaker();
    MessageThreadWaker(const MessageThreadWaker&) = delete;
    MessageThreadWaker& operator=(const MessageThreadWaker&) = delete;

    // Any thread. Without a descriptor (the system refused one) nothing happens: the owner's
    // other roads (the host's calls) still reach the message thread.
    void Wake() const noexcept;
    bool IsWorking() const { return mFd >= 0; }

private:
    void OnReadable() const;

    int mFd = -1;
    std::function<void()> mOnWake;
};
} // namespace WrapperLib
