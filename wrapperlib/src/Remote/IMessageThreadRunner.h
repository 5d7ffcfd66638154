#pragma once

// Where the console's commands run: the message thread. The product posts them to JUCE's
// message manager; tests run the posted jobs when they choose.

#include <functional>

namespace WrapperLib
{
class IMessageThreadRunner
{
public:
    virtual ~IMessageThreadRunner() = default;
    // False while there is no message thread to run jobs on.
    virtual bool Exists() const = 0;
    virtual bool IsMessageThread() const = 0;
    // Queues the job; it runs later on the message thread (or never, when the loop ends first).
    virtual void Post(std::function<void()> job) = 0;
};

// JUCE's message manager, when one was created.
IMessageThreadRunner& GetJuceMessageThreadRunner();
} // namespace WrapperLib
