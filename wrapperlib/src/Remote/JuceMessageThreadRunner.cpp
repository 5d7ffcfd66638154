/*
 * Runs jobs on JUCE's message thread through one runner shared by the whole process, which holds
 * no state of its own.
 */
#include "wrapperlib/src/Remote/IMessageThreadRunner.h"

#include <juce_events/juce_events.h>

namespace WrapperLib
{
namespace
{
class JuceMessageThreadRunner : public IMessageThreadRunner
{
public:
    bool Exists() const override { return juce::MessageManager::getInstanceWithoutCreating() != nullptr; }
    bool IsMessageThread() const override
    {
        // Asking without creating keeps this query from bringing a manager into being on the
        // calling thread.
        const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->isThisTheMessageThread();
    }
    void Post(std::function<void()> job) override { juce::MessageManager::callAsync(std::move(job)); }
};
} // namespace

IMessageThreadRunner& GetJuceMessageThreadRunner()
{
    static JuceMessageThreadRunner runner;
    return runner;
}
} // namespace WrapperLib
