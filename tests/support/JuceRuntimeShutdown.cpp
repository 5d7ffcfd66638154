// Linked into every test program: when the tests end, JUCE's singletons go on the main thread,
// its timer thread among them, before the exit handlers destroy the static objects that thread
// still uses. A fixture that only needs a message thread makes the message manager without a
// runtime holder (ScopedJuceInitialiser_GUI), and nothing else would end that thread.
// A program without JUCE compiles this file to nothing.

#if __has_include(<juce_events/juce_events.h>)
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

namespace
{
class JuceRuntimeShutdown : public ::testing::Environment
{
public:
    void TearDown() override
    {
        juce::DeletedAtShutdown::deleteAll();
        juce::MessageManager::deleteInstance();
    }
};

::testing::Environment* const kJuceRuntimeShutdown = ::testing::AddGlobalTestEnvironment(new JuceRuntimeShutdown);
} // namespace
#endif
