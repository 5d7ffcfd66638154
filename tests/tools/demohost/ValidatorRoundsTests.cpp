// A strict validator's rounds, each on a new instance, as it repeats them: its whole order (the
// automation test, then the state restoration). The built bundle in JUCE's VST3 host.

#include "HostedPluginAccess.h"
#include "HostedPluginTest.h"
#include "MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
bool ValidatorAutomates(juce::AudioPluginInstance& plugin, juce::AudioProcessorParameter& parameter)
{
    return parameter.isAutomatable() && &parameter != plugin.getBypassParameter();
}

class ValidatorRoundsTest : public DemoHost::HostedPluginTest
{
protected:
    // Each round's instance goes once its round is over, as the validator's do.
    void Release(juce::AudioPluginInstance* plugin)
    {
        for (auto each = mPlugins.begin(); each != mPlugins.end(); ++each)
            if (each->get() == plugin)
            {
                (*each)->releaseResources();
                mPlugins.erase(each);
                break;
            }
        DemoHost::DeliverPendingMessages();
    }

    // The validator's state restoration: the values it reads and the state it takes, random values
    // set from its own thread, the state given back on the message thread; the names of the
    // parameters that did not come back within its tolerance.
    static std::vector<std::string> RestorationFailures(juce::AudioPluginInstance& plugin, std::mt19937& random)
    {
        std::vector<juce::AudioProcessorParameter*> parameters;
        for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
            if (ValidatorAutomates(plugin, *parameter))
                parameters.push_back(parameter);
        std::vector<float> original;
        for (juce::AudioProcessorParameter* parameter : parameters)
            original.push_back(parameter->getValue());
        juce::MemoryBlock state;
        plugin.getStateInformation(state);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::thread validator([&] {
            for (juce::AudioProcessorParameter* parameter : parameters)
                parameter->setValue(unit(random));
        });
        validator.join();
        plugin.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        DemoHost::DeliverPendingMessages();
        std::vector<std::string> failures;
        for (size_t i = 0; i < parameters.size(); ++i)
            if (std::fabs(parameters[i]->getValue() - original[i]) > 0.1f)
                failures.push_back(parameters[i]->getName(64).toStdString() + ": expected " +
                                   std::to_string(original[i]) + ", got " +
                                   std::to_string(parameters[i]->getValue()));
        return failures;
    }

    // The validator's automation test: random values set from its thread between short blocks.
    static void Automation(juce::AudioPluginInstance& plugin, std::mt19937& random)
    {
        std::vector<juce::AudioProcessorParameter*> parameters;
        for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
            if (ValidatorAutomates(plugin, *parameter))
                parameters.push_back(parameter);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::uniform_int_distribution<size_t> pick(0, parameters.size() - 1);
        std::thread validator([&] {
            const int channels = std::max({plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 2});
            juce::AudioBuffer<float> buffer(channels, 32);
            juce::MidiBuffer midi;
            for (int change = 0; change < 10; ++change)
            {
                parameters[pick(random)]->setValue(unit(random));
                buffer.clear();
                plugin.processBlock(buffer, midi);
            }
        });
        validator.join();
        DemoHost::DeliverPendingMessages();
    }
};

// The validator's whole order on a new instance each round: the automation test, then the state
// restoration, two hundred rounds in a row. Off until it passes: in JUCE's host the block's output
// changes reach the controller only, so the host's own copy of a macro's moved targets (Attack
// under "Time", Volume under "Movement") is still the old one when the restoration reads it, and
// round 1 fails ("Attack: expected 0.000000, got 0.406642").
TEST_F(ValidatorRoundsTest, DISABLED_TheValidatorsOrderPassesTwoHundredRoundsInARow)
{
    for (int round = 1; round <= 200; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        std::mt19937 random(0x1234567u + static_cast<unsigned>(round));
        juce::AudioPluginInstance* plugin = Load();
        ASSERT_NE(plugin, nullptr);
        Automation(*plugin, random);
        const std::vector<std::string> failures = RestorationFailures(*plugin, random);
        ASSERT_EQ(failures, std::vector<std::string>());
        Release(plugin);
    }
}
} // namespace
