// What a host and the plug-in hold agree, whatever the threads and orders a real host uses: the
// values a host seeds from the declared defaults, values set from the host's automation thread
// and played through process, a macro and one of its targets in the same block, in a host that
// copies the blocks' output changes into its own values. The built bundle in JUCE's VST3 host.

#include "HostBlockChanges.h"
#include "HostedPluginAccess.h"
#include "HostedPluginTest.h"
#include "MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace Steinberg;
using DemoHost::EditControllerOf;
using DemoHost::IdOf;
using DemoHost::Named;

bool IsHostAutomatable(juce::AudioPluginInstance& plugin, juce::AudioProcessorParameter& parameter)
{
    return parameter.isAutomatable() && &parameter != plugin.getBypassParameter();
}

class HostAutomationTest : public DemoHost::HostedPluginTest
{
protected:
    // One block as the host's audio thread plays it, the level of its first two channels in dB.
    static double PlayBlock(juce::AudioPluginInstance& plugin, int samples, bool noteOn)
    {
        const int channels = std::max({plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 2});
        juce::AudioBuffer<float> buffer(channels, samples);
        buffer.clear();
        juce::MidiBuffer midi;
        if (noteOn)
            midi.addEvent(juce::MidiMessage::noteOn(1, 60, 1.0f), 0);
        plugin.processBlock(buffer, midi);
        double sum = 0.0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < samples; ++i)
                sum += static_cast<double>(buffer.getSample(channel, i)) * buffer.getSample(channel, i);
        return 10.0 * std::log10(sum / (2.0 * samples) + 1e-20);
    }

    // On a thread of its own, as a host's automation and audio threads do.
    static void OnHostThread(const std::function<void()>& work)
    {
        std::thread thread(work);
        thread.join();
    }

    // Every automatable parameter's value as the host holds it equals the plug-in's own.
    static void ExpectHostAndPluginAgree(juce::AudioPluginInstance& plugin)
    {
        Vst::IEditController* controller = EditControllerOf(plugin);
        ASSERT_NE(controller, nullptr);
        for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
        {
            if (IsHostAutomatable(plugin, *parameter))
            {
                EXPECT_NEAR(parameter->getValue(), controller->getParamNormalized(IdOf(*parameter)), 1e-6)
                    << parameter->getName(64);
            }
        }
    }
};

// A host seeds its copy of the values from the declared defaults and saves them with a session:
// they are the values a new instance has, the default macro positions among them.
TEST_F(HostAutomationTest, ANewInstanceDeclaresTheValuesItStartsWith)
{
    juce::AudioPluginInstance* plugin = Load();
    ASSERT_NE(plugin, nullptr);
    for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
    {
        if (IsHostAutomatable(*plugin, *parameter))
        {
            EXPECT_NEAR(parameter->getDefaultValue(), parameter->getValue(), 1e-6) << parameter->getName(64);
        }
    }
}

// A session reopened without the plug-in's chunk: the host plays what it saved, every parameter
// at its declared default and the volume at 0.5, in the first block. The volume stays 0.5 (no
// macro played at another position moves it), and the session's volume is what the user hears.
TEST_F(HostAutomationTest, ASessionWithoutAChunkPlaysItsValuesAndKeepsTheVolume)
{
    juce::AudioPluginInstance* plugin = Load();
    ASSERT_NE(plugin, nullptr);
    juce::AudioProcessorParameter* volume = Named(*plugin, "Volume");
    ASSERT_NE(volume, nullptr);
    OnHostThread([&] {
        for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
            if (IsHostAutomatable(*plugin, *parameter))
                parameter->setValue(parameter == volume ? 0.5f : parameter->getDefaultValue());
        PlayBlock(*plugin, kBlockSize, true);
    });
    // The host's loop runs, then it asks for the state, which takes everything played.
    DemoHost::DeliverPendingMessages();
    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    DemoHost::DeliverPendingMessages();
    Vst::IEditController* controller = EditControllerOf(*plugin);
    ASSERT_NE(controller, nullptr);
    EXPECT_NEAR(controller->getParamNormalized(IdOf(*volume)), 0.5, 1e-6);
    EXPECT_NEAR(volume->getValue(), 0.5f, 1e-6f);

    double half = 0.0;
    for (int block = 0; block < 4; ++block)
        half = PlayBlock(*plugin, kBlockSize, false);
    OnHostThread([&] { volume->setValue(1.0f); });
    double full = 0.0;
    for (int block = 0; block < 4; ++block)
        full = PlayBlock(*plugin, kBlockSize, false);
    EXPECT_GE(full - half, 3.0) << "at 0.5 " << half << " dB, at 1.0 " << full << " dB";
}

// Two orders real hosts use. A: a macro and its target set from the automation thread and played
// in one block, the state taken later on the message thread. B: a value set from the automation
// thread still waiting in the host while the message thread moves another macro. Afterwards the
// host holds what the plug-in holds, and the state taken then brings it back.
TEST_F(HostAutomationTest, ValuesSetFromTheHostsAutomationThreadAgreeWithThePluginsAndComeBack)
{
    const std::vector<std::pair<std::string, std::function<void(juce::AudioPluginInstance&)>>> sequences = {
        {"a macro and its target played in one block",
         [](juce::AudioPluginInstance& plugin) {
             OnHostThread([&] {
                 DemoHost::PlayCopyingOutputs(plugin, kSampleRate, kBlockSize,
                                              {{Named(plugin, "Volume"), 0.2f}, {Named(plugin, "Movement"), 0.9f}});
             });
         }},
        {"a value waiting in the host while a macro moves on the message thread",
         [](juce::AudioPluginInstance& plugin) {
             OnHostThread([&] { Named(plugin, "Volume")->setValue(0.2f); });
             Named(plugin, "Brightness")->setValue(0.1f);
         }},
    };
    for (const auto& [name, sequence] : sequences)
    {
        SCOPED_TRACE(name);
        juce::AudioPluginInstance* plugin = Load();
        ASSERT_NE(plugin, nullptr);
        for (const char* used : {"Volume", "Movement", "Brightness"})
            ASSERT_NE(Named(*plugin, used), nullptr) << used;
        sequence(*plugin);
        juce::MemoryBlock state;
        plugin->getStateInformation(state);
        DemoHost::DeliverPendingMessages();
        ExpectHostAndPluginAgree(*plugin);

        std::vector<float> read;
        for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
            read.push_back(parameter->getValue());
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
            if (IsHostAutomatable(*plugin, *parameter))
                parameter->setValue(unit(random));
        plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        DemoHost::DeliverPendingMessages();
        for (int i = 0; i < plugin->getParameters().size(); ++i)
        {
            juce::AudioProcessorParameter* parameter = plugin->getParameters()[i];
            if (IsHostAutomatable(*plugin, *parameter))
            {
                EXPECT_NEAR(parameter->getValue(), read[static_cast<size_t>(i)], 1e-6) << parameter->getName(64);
            }
        }
    }
}

// A strict validator's rounds replayed: ten random parameters, macros and targets alike, set from
// its thread with a short block after each, the blocks' output changes copied; then, parameter by parameter, the host's value read,
// a random one set and the state taken at the start given back: the value read is back.
TEST_F(HostAutomationTest, AValidatorsAutomationThenStateRestorationRoundsAllPass)
{
    juce::AudioPluginInstance* plugin = Load();
    ASSERT_NE(plugin, nullptr);
    std::vector<juce::AudioProcessorParameter*> automatable;
    for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
        if (IsHostAutomatable(*plugin, *parameter) && !parameter->getName(64).startsWith("MIDI CC"))
            automatable.push_back(parameter);
    ASSERT_FALSE(automatable.empty());
    for (unsigned seed = 1; seed <= 50; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::uniform_int_distribution<size_t> pick(0, automatable.size() - 1);
        OnHostThread([&] {
            for (int change = 0; change < 10; ++change)
            {
                juce::AudioProcessorParameter* parameter = automatable[pick(random)];
                DemoHost::PlayCopyingOutputs(*plugin, kSampleRate, 32, {{parameter, unit(random)}});
            }
        });
        DemoHost::DeliverPendingMessages();
        juce::MemoryBlock state;
        plugin->getStateInformation(state);
        DemoHost::DeliverPendingMessages();
        for (juce::AudioProcessorParameter* parameter : automatable)
        {
            const float before = parameter->getValue();
            parameter->setValue(unit(random));
            plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
            DemoHost::DeliverPendingMessages();
            ASSERT_NEAR(parameter->getValue(), before, 0.1f) << parameter->getName(64) << " not restored";
        }
    }
}

// The level a block of notes plays at once the changes are taken: one instance gets a macro and
// one of its targets in the same block, the other the macro first and then the target alone at
// the value the first instance reports. The host holds that value, and both sound the same.
TEST_F(HostAutomationTest, AMacroAndItsTargetInOneBlockSoundAsTheValueTheHostIsTold)
{
    const auto prepared = [this] {
        juce::AudioPluginInstance* plugin = Load();
        if (plugin != nullptr)
        {
            PlayBlock(*plugin, kBlockSize, true);
            for (int block = 0; block < 8; ++block)
                PlayBlock(*plugin, kBlockSize, false);
        }
        return plugin;
    };
    const auto levelAfter = [](juce::AudioPluginInstance& plugin) {
        double level = 0.0;
        for (int block = 0; block < 4; ++block)
            level = PlayBlock(plugin, kBlockSize, false);
        return level;
    };

    juce::AudioPluginInstance* together = prepared();
    ASSERT_NE(together, nullptr);
    juce::AudioProcessorParameter* volume = Named(*together, "Volume");
    juce::AudioProcessorParameter* movement = Named(*together, "Movement");
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(movement, nullptr);
    OnHostThread(
        [&] { DemoHost::PlayCopyingOutputs(*together, kSampleRate, kBlockSize, {{volume, 1.0f}, {movement, 0.0f}}); });
    juce::MemoryBlock ignored;
    together->getStateInformation(ignored);
    DemoHost::DeliverPendingMessages();
    Vst::IEditController* controller = EditControllerOf(*together);
    ASSERT_NE(controller, nullptr);
    const double told = controller->getParamNormalized(IdOf(*volume));
    EXPECT_NEAR(volume->getValue(), told, 1e-6);
    const double togetherLevel = levelAfter(*together);

    juce::AudioPluginInstance* apart = prepared();
    ASSERT_NE(apart, nullptr);
    OnHostThread([&] {
        Named(*apart, "Movement")->setValue(0.0f);
        PlayBlock(*apart, kBlockSize, false);
        Named(*apart, "Volume")->setValue(static_cast<float>(told));
        PlayBlock(*apart, kBlockSize, false);
    });
    const double apartLevel = levelAfter(*apart);
    EXPECT_NEAR(togetherLevel, apartLevel, 0.5) << "volume told " << told;
}

// A host that takes the processor's output changes on its audio thread hears of a macro's moves
// in the block they are made: the targets it moved, at the values the controller then holds, and
// nothing for the macro the host itself played.
TEST_F(HostAutomationTest, TheBlockThatMovesAMacrosTargetsReportsThemInItsOutputChanges)
{
    juce::AudioPluginInstance* plugin = Load();
    ASSERT_NE(plugin, nullptr);
    juce::AudioProcessorParameter* volume = Named(*plugin, "Volume");
    juce::AudioProcessorParameter* movement = Named(*plugin, "Movement");
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(movement, nullptr);
    Vst::IEditController* controller = EditControllerOf(*plugin);
    ASSERT_NE(controller, nullptr);
    const double before = controller->getParamNormalized(IdOf(*volume));

    const auto reported = DemoHost::ProcessChanges(*plugin, HostedPluginTest::kSampleRate, HostedPluginTest::kBlockSize, {{IdOf(*movement), 0.0}});
    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    const auto found = reported.find(IdOf(*volume));
    ASSERT_NE(found, reported.end());
    EXPECT_GT(std::fabs(found->second - before), 1e-3) << "the macro moved the volume";
    EXPECT_NEAR(found->second, controller->getParamNormalized(IdOf(*volume)), 1e-6);
    EXPECT_EQ(reported.count(IdOf(*movement)), 0u);
}
} // namespace
