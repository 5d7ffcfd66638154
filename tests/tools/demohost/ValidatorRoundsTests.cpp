// A strict validator's rounds, each on a new instance, as it repeats them: its whole order (the
// automation test, then the state restoration), run as the validator runs it: on a thread of
// its own, the state calls handed to the message thread, which meanwhile turns the host's loop
// (and so the host's timer that hands the blocks' output changes to the edit controller). The
// built bundle in JUCE's VST3 host.

#include "HostBlockChanges.h"
#include "HostedPluginAccess.h"
#include "HostedPluginTest.h"
#include "MessagePump.h"
#include "platform/vst3/IStandaloneHostBridge.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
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

std::vector<juce::AudioProcessorParameter*> AutomatedParameters(juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> parameters;
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
        if (ValidatorAutomates(plugin, *parameter))
            parameters.push_back(parameter);
    return parameters;
}

// What runs on the validator's thread calls the message thread as it does: the call handed over,
// the validator waiting for its end. The message thread turns its loop until the validator's
// work has ended, so the call always runs.
void OnMessageThread(const std::function<void()>& call)
{
    juce::WaitableEvent done;
    juce::MessageManager::callAsync([&] {
        call();
        done.signal();
    });
    done.wait(-1);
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

    // The validator's thread runs the work while the message thread turns the host's loop and,
    // for a host that runs it, the plug-in's own.
    static void OnValidatorThread(juce::AudioPluginInstance& plugin, bool pluginsLoop,
                                  const std::function<void()>& work)
    {
        Vexo::IStandaloneHostBridge* loop = pluginsLoop ? PluginsLoop(plugin) : nullptr;
        std::atomic<bool> finished{false};
        std::thread validator([&] {
            work();
            finished = true;
        });
        juce::MessageManager& messages = *juce::MessageManager::getInstance();
        while (!finished.load())
        {
            if (loop != nullptr)
                loop->runPendingMessages();
            messages.runDispatchLoopUntil(1);
        }
        validator.join();
        DemoHost::DeliverPendingMessages();
    }

    // The plug-in's run loop as a host serves it; the component holds it as long as it lives.
    static Vexo::IStandaloneHostBridge* PluginsLoop(juce::AudioPluginInstance& plugin)
    {
        DemoHost::ComponentOf visitor;
        plugin.getExtensions(visitor);
        void* bridge = nullptr;
        if (visitor.mComponent == nullptr ||
            visitor.mComponent->queryInterface(Vexo::IStandaloneHostBridge::iid, &bridge) != Steinberg::kResultOk)
        {
            ADD_FAILURE() << "no run loop for the plug-in's messages";
            return nullptr;
        }
        auto* loop = static_cast<Vexo::IStandaloneHostBridge*>(bridge);
        loop->release();
        return loop;
    }

    // Rounds of the validator's order, each on a new instance; the first that fails ends them.
    void ExpectRoundsPass(int rounds, bool pluginsLoop)
    {
        for (int round = 1; round <= rounds; ++round)
        {
            SCOPED_TRACE("round " + std::to_string(round));
            std::mt19937 random(0x1234567u + static_cast<unsigned>(round));
            juce::AudioPluginInstance* plugin = Load();
            ASSERT_NE(plugin, nullptr);
            std::vector<std::string> failures;
            OnValidatorThread(*plugin, pluginsLoop, [&] {
                Automation(*plugin, random);
                failures = RestorationFailures(*plugin, random);
            });
            ASSERT_EQ(failures, std::vector<std::string>());
            Release(plugin);
        }
    }

    // The validator's automation test: random values set between short blocks, in its host,
    // which copies the blocks' output changes into its own values.
    static void Automation(juce::AudioPluginInstance& plugin, std::mt19937& random)
    {
        const std::vector<juce::AudioProcessorParameter*> parameters = AutomatedParameters(plugin);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::uniform_int_distribution<size_t> pick(0, parameters.size() - 1);
        for (int change = 0; change < 10; ++change)
        {
            juce::AudioProcessorParameter* parameter = parameters[pick(random)];
            DemoHost::PlayCopyingOutputs(plugin, kSampleRate, 32, {{parameter, unit(random)}});
        }
    }

    // The validator's state restoration: the state taken, then parameter by parameter its value
    // read, a random one set and the state given back; the names of the parameters that did not
    // come back within its tolerance.
    static std::vector<std::string> RestorationFailures(juce::AudioPluginInstance& plugin, std::mt19937& random)
    {
        juce::MemoryBlock state;
        OnMessageThread([&] { plugin.getStateInformation(state); });
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<std::string> failures;
        for (juce::AudioProcessorParameter* parameter : AutomatedParameters(plugin))
        {
            const float before = parameter->getValue();
            parameter->setValue(unit(random));
            OnMessageThread([&] { plugin.setStateInformation(state.getData(), static_cast<int>(state.getSize())); });
            if (std::fabs(parameter->getValue() - before) > 0.1f)
                failures.push_back(parameter->getName(64).toStdString() + ": expected " + std::to_string(before) +
                                   ", got " + std::to_string(parameter->getValue()));
        }
        return failures;
    }
};

// The validator's whole order on a new instance each round: the automation test, then the state
// restoration, two hundred rounds in a row. A macro moved in a block moves its targets (Attack
// under "Time", Volume under "Movement") and the block reports them: the validator's host copies
// them into its own values and hands them to the edit controller later, as it does its own.
// The validator never runs the plug-in's loop.
TEST_F(ValidatorRoundsTest, TheValidatorsOrderPassesTwoHundredRoundsInARow)
{
    ExpectRoundsPass(200, false);
}

// The same order in a host that runs the plug-in's loop too, as a DAW does: nothing the drains
// apply there is told to the host, which set or was reported every value.
TEST_F(ValidatorRoundsTest, TheValidatorsOrderPassesInAHostThatRunsThePluginsLoop)
{
    ExpectRoundsPass(100, true);
}
} // namespace
