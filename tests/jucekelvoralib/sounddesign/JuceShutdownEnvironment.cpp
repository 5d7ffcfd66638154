// JUCE's timer thread, which the browser's timers start, is stopped before the program's
// statics go: left running, it reads its destroyed lock at exit (the thread sanitizer's reports).

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

namespace
{
class JuceShutdown : public ::testing::Environment
{
public:
    void TearDown() override
    {
        juce::DeletedAtShutdown::deleteAll();
        juce::MessageManager::deleteInstance();
    }
};

[[maybe_unused]] ::testing::Environment* const kJuceShutdown = ::testing::AddGlobalTestEnvironment(new JuceShutdown);
} // namespace
