#include "MessagePump.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace DemoHost
{
bool DeliverPendingMessages()
{
    // Messages arrive in the order they were posted: once this one has run, the earlier ones have.
    auto delivered = std::make_shared<std::atomic<bool>>(false);
    if (!juce::MessageManager::callAsync([delivered] { delivered->store(true); }))
        return false;
    juce::MessageManager& messages = *juce::MessageManager::getInstance();
    while (!delivered->load())
    {
        if (!messages.runDispatchLoopUntil(1))
            return false;
    }
    return true;
}
} // namespace DemoHost
