// What a host saves is what it played: the built bundle in JUCE's VST3 host, a parameter changed
// only through the audio processor's parameter changes (as hosts do that tell the controller
// late or never), then the state JUCE's host takes after its message thread ran.

#include "HostedPluginAccess.h"
#include "HostedPluginTest.h"
#include "MessagePump.h"
#include "tests/support/Waits.h"
#include "FirstDifference.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace Steinberg;

// One point of one parameter: all a host block needs here.
class SinglePointQueue : public Vst::IParamValueQueue
{
public:
    SinglePointQueue(Vst::ParamID id, Vst::ParamValue value) : mId(id), mValue(value) {}
    Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    int32 PLUGIN_API getPointCount() override { return 1; }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) override
    {
        if (index != 0)
            return kResultFalse;
        sampleOffset = 0;
        value = mValue;
        return kResultOk;
    }
    tresult PLUGIN_API addPoint(int32, Vst::ParamValue, int32&) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface(const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    Vst::ParamID mId;
    Vst::ParamValue mValue;
};

class OneQueueChanges : public Vst::IParameterChanges
{
public:
    explicit OneQueueChanges(SinglePointQueue& queue) : mQueue(queue) {}
    int32 PLUGIN_API getParameterCount() override { return 1; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override { return index == 0 ? &mQueue : nullptr; }
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override { return nullptr; }
    tresult PLUGIN_API queryInterface(const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    SinglePointQueue& mQueue;
};

using DemoHost::ComponentOf;
using DemoHost::EditControllerOf;
using DemoHost::Named;

// A continuous automatable host parameter of the instrument's own (no bypass, no MIDI controller
// helper): the kind a host automates.
juce::HostedAudioProcessorParameter* OrdinaryParameter(juce::AudioPluginInstance& plugin)
{
    const juce::AudioProcessorParameter* bypass = plugin.getBypassParameter();
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
        if (parameter != bypass && parameter->isAutomatable() && !parameter->isMetaParameter() &&
            !parameter->isDiscrete() && !parameter->getName(64).startsWith("MIDI CC") &&
            parameter->getNumSteps() == juce::AudioProcessor::getDefaultNumParameterSteps())
            return dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter);
    return nullptr;
}

class HostStateTest : public DemoHost::HostedPluginTest
{
protected:
    // One block through the plug-in's own audio processor, its only parameter change (id, value).
    static bool ProcessWithChange(juce::AudioPluginInstance& plugin, Vst::ParamID id, double value)
    {
        ComponentOf visitor;
        plugin.getExtensions(visitor);
        if (visitor.mComponent == nullptr)
            return false;
        Vst::IAudioProcessor* processor = nullptr;
        if (visitor.mComponent->queryInterface(Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor)) !=
                kResultOk ||
            processor == nullptr)
            return false;

        std::vector<float> channels[4];
        float* pointers[4];
        for (int channel = 0; channel < 4; ++channel)
        {
            channels[channel].assign(kBlockSize, 0.0f);
            pointers[channel] = channels[channel].data();
        }
        Vst::AudioBusBuffers input{};
        input.numChannels = 2;
        input.channelBuffers32 = pointers;
        Vst::AudioBusBuffers output{};
        output.numChannels = 2;
        output.channelBuffers32 = pointers + 2;
        Vst::ProcessContext context{};
        context.sampleRate = kSampleRate;
        context.tempo = 120.0;
        context.state = Vst::ProcessContext::kTempoValid;
        SinglePointQueue queue(id, value);
        OneQueueChanges changes(queue);

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = kBlockSize;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = &changes;
        data.processContext = &context;
        const bool processed = processor->process(data) == kResultOk;
        processor->release();
        return processed;
    }

};

TEST_F(HostStateTest, ChangeGivenOnlyThroughProcessIsInTheStateTheHostSavesAndRestores)
{
    juce::AudioPluginInstance* played = Load();
    ASSERT_NE(played, nullptr);
    juce::HostedAudioProcessorParameter* parameter = OrdinaryParameter(*played);
    ASSERT_NE(parameter, nullptr);
    const int index = parameter->getParameterIndex();
    const float before = parameter->getValue();
    const float target = before > 0.5f ? 0.2f : 0.8f;
    const auto id = static_cast<Vst::ParamID>(parameter->getParameterID().getLargeIntValue());

    ASSERT_TRUE(ProcessWithChange(*played, id, target));

    // JUCE's host never hears of the change (nor does it pump the plug-in's own message loop):
    // the state it takes must hold what the plug-in played.
    DemoHost::DeliverPendingMessages();
    juce::MemoryBlock state;
    played->getStateInformation(state);
    juce::AudioPluginInstance* restored = Load();
    ASSERT_NE(restored, nullptr);
    restored->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    DemoHost::DeliverPendingMessages();
    const float heard = restored->getParameters()[index]->getValue();
    EXPECT_NEAR(heard, target, 1e-3f) << parameter->getName(64) << " was " << before;
}

// Without an editor no host runs the plug-in's message loop: the host's own reads of values (its
// generic editor, its automation lanes) bring what process played to the parameter they read.
TEST_F(HostStateTest, HostReadsWithoutAnEditorFollowWhatProcessPlayed)
{
    juce::AudioPluginInstance* played = Load();
    ASSERT_NE(played, nullptr);
    juce::HostedAudioProcessorParameter* parameter = OrdinaryParameter(*played);
    ASSERT_NE(parameter, nullptr);
    const auto id = static_cast<Vst::ParamID>(parameter->getParameterID().getLargeIntValue());
    Vst::IEditController* controller = EditControllerOf(*played);
    ASSERT_NE(controller, nullptr);
    const double target = controller->getParamNormalized(id) > 0.5 ? 0.2 : 0.8;

    ASSERT_TRUE(ProcessWithChange(*played, id, target));

    // The plug-in drains at most once per period: the host's reads go on until one did.
    TestWaits::PollUntil([&] { return std::fabs(controller->getParamNormalized(id) - target) <= 1e-3; });
    EXPECT_NEAR(controller->getParamNormalized(id), target, 1e-3) << parameter->getName(64);
}

// A value set the way hosts set it, saved by JUCE's host and given to a new instance, is back.
TEST_F(HostStateTest, ValuesSetByTheHostComeBackInANewInstance)
{
    juce::AudioPluginInstance* saved = Load();
    ASSERT_NE(saved, nullptr);
    juce::HostedAudioProcessorParameter* ordinary = OrdinaryParameter(*saved);
    ASSERT_NE(ordinary, nullptr);
    const juce::String names[] = {"Input Level", ordinary->getName(64)};
    std::vector<std::pair<int, float>> set;
    for (const juce::String& name : names)
    {
        juce::AudioProcessorParameter* found = nullptr;
        for (juce::AudioProcessorParameter* parameter : saved->getParameters())
            if (parameter->getName(64) == name)
                found = parameter;
        ASSERT_NE(found, nullptr) << name;
        const float target = found->getValue() > 0.5f ? 0.25f : 0.75f;
        found->setValue(target);
        set.emplace_back(found->getParameterIndex(), target);
    }
    DemoHost::DeliverPendingMessages();
    juce::MemoryBlock state;
    saved->getStateInformation(state);

    juce::AudioPluginInstance* restored = Load();
    ASSERT_NE(restored, nullptr);
    restored->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    DemoHost::DeliverPendingMessages();
    for (const auto& [index, target] : set)
        EXPECT_NEAR(restored->getParameters()[index]->getValue(), target, 1e-3f)
            << restored->getParameters()[index]->getName(64);
}

// The product's first macro drives the cutoff by default: the host automating "Macro 1" from
// 0 to 1 opens the filter in the very block the change arrives in.
TEST_F(HostStateTest, TheHostsMacroAutomationIsHeardInTheBlockItArrivesIn)
{
    juce::AudioPluginInstance* plugin = Load();
    ASSERT_NE(plugin, nullptr);
    // "Macro 1", which the host lists under its default macro's name.
    juce::AudioProcessorParameter* macro = nullptr;
    for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
        if (parameter->getName(64) == "Brightness")
            macro = parameter;
    ASSERT_NE(macro, nullptr);
    const int channels = std::max(plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer(std::max(channels, 2), kBlockSize);
    // The level of one block's first two channels in dB.
    const auto play = [&](bool noteOn) {
        buffer.clear();
        juce::MidiBuffer midi;
        if (noteOn)
            midi.addEvent(juce::MidiMessage::noteOn(1, 96, 1.0f), 0);
        plugin->processBlock(buffer, midi);
        double sum = 0.0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < kBlockSize; ++i)
                sum += static_cast<double>(buffer.getSample(channel, i)) * buffer.getSample(channel, i);
        return 10.0 * std::log10(sum / (2.0 * kBlockSize) + 1e-20);
    };
    macro->setValueNotifyingHost(0.0f);
    double closed = play(true);
    for (int block = 0; block < 8; ++block)
        closed = play(false);
    macro->setValueNotifyingHost(1.0f);
    const double opened = play(false);
    EXPECT_GE(opened - closed, 10.0) << "closed " << closed << " dB, opened " << opened << " dB";
}

// A host's own preset: the plug-in's state saved aside and given back later, in the same instance,
// after the host changed the value through its controller or through process only.
TEST_F(HostStateTest, AHostPresetGivenBackBringsItsValuesBack)
{
    for (const bool throughProcess : {false, true})
    {
        SCOPED_TRACE(throughProcess ? "changed through process" : "changed through the controller");
        juce::AudioPluginInstance* plugin = Load();
        ASSERT_NE(plugin, nullptr);
        auto* volume = dynamic_cast<juce::HostedAudioProcessorParameter*>(Named(*plugin, "Volume"));
        ASSERT_NE(volume, nullptr);
        const auto id = static_cast<Vst::ParamID>(volume->getParameterID().getLargeIntValue());
        Vst::IEditController* controller = EditControllerOf(*plugin);
        ASSERT_NE(controller, nullptr);
        volume->setValueNotifyingHost(0.25f);
        DemoHost::DeliverPendingMessages();
        // A host that reads the value back before saving.
        ASSERT_NEAR(controller->getParamNormalized(id), 0.25, 1e-6);
        juce::MemoryBlock preset;
        plugin->getStateInformation(preset);
        if (throughProcess)
            ASSERT_TRUE(ProcessWithChange(*plugin, id, 0.9));
        else
            volume->setValueNotifyingHost(0.9f);
        // Right away, as a host loads its preset: no message loop ran since the change.
        plugin->setStateInformation(preset.getData(), static_cast<int>(preset.getSize()));
        DemoHost::DeliverPendingMessages();
        EXPECT_NEAR(controller->getParamNormalized(id), 0.25, 1e-6);
        EXPECT_NEAR(volume->getValue(), 0.25f, 1e-6f);
    }
}

// The plug-in's own values of every automatable parameter, as its controller answers them.
std::vector<std::pair<Vst::ParamID, double>> ControllerValues(juce::AudioPluginInstance& plugin, Vst::IEditController& controller)
{
    std::vector<std::pair<Vst::ParamID, double>> values;
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
        if (parameter->isAutomatable() && parameter != plugin.getBypassParameter())
        {
            const auto id = static_cast<Vst::ParamID>(
                dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter)->getParameterID().getLargeIntValue());
            values.emplace_back(id, controller.getParamNormalized(id));
        }
    return values;
}

enum class MacroSetting
{
    kRandom,
    kDefault,
    kAtZero,
    kAtOne
};

// Every automatable parameter at random; the macros as asked.
void SetRandomValues(juce::AudioPluginInstance& plugin, std::mt19937& random, MacroSetting macros)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
    {
        if (!parameter->isAutomatable() || parameter == plugin.getBypassParameter())
            continue;
        const juce::String name = parameter->getName(64);
        const bool macro = name == "Brightness" || name == "Timbre" || name == "Time" || name == "Movement";
        const float value = unit(random);
        if (macro && macros == MacroSetting::kDefault)
            continue;
        parameter->setValueNotifyingHost(!macro ? value : macros == MacroSetting::kAtOne ? 1.0f : macros == MacroSetting::kAtZero ? 0.0f : value);
    }
    DemoHost::DeliverPendingMessages();
}

// A session reopened: every automatable parameter at random, the macros included, saved by one
// instance and given to a new one (or back to the same one over other values), then taken again:
// the same values and the same bytes.
TEST_F(HostStateTest, RandomValuesComeBackAndTheStateAgain)
{
    for (const MacroSetting macros : {MacroSetting::kRandom, MacroSetting::kDefault, MacroSetting::kAtZero, MacroSetting::kAtOne})
        for (const bool sameInstance : {false, true})
            for (unsigned seed = 1; seed <= 3; ++seed)
            {
                SCOPED_TRACE("macros " + std::to_string(static_cast<int>(macros)) + " same " +
                             std::to_string(sameInstance) + " seed " + std::to_string(seed));
                std::mt19937 random(seed);
                juce::AudioPluginInstance* saved = Load();
                ASSERT_NE(saved, nullptr);
                SetRandomValues(*saved, random, macros);
                Vst::IEditController* savedController = EditControllerOf(*saved);
                ASSERT_NE(savedController, nullptr);
                const auto values = ControllerValues(*saved, *savedController);
                juce::MemoryBlock state;
                saved->getStateInformation(state);

                juce::AudioPluginInstance* restored = sameInstance ? saved : Load();
                ASSERT_NE(restored, nullptr);
                if (sameInstance)
                    SetRandomValues(*restored, random, MacroSetting::kRandom);
                restored->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
                DemoHost::DeliverPendingMessages();
                Vst::IEditController* restoredController = EditControllerOf(*restored);
                ASSERT_NE(restoredController, nullptr);
                const auto back = ControllerValues(*restored, *restoredController);
                ASSERT_EQ(back.size(), values.size());
                for (size_t i = 0; i < values.size(); ++i)
                    EXPECT_NEAR(back[i].second, values[i].second, 1e-6)
                        << restored->getParameters()[static_cast<int>(i)]->getName(64);
                juce::MemoryBlock again;
                restored->getStateInformation(again);
                EXPECT_TRUE(again == state);
            }
}

// A strict validator's round: random values set on the host's side, the values the host then
// reads kept, other random values, the state given back: the host reads what it kept.
TEST_F(HostStateTest, WhatTheHostReadsBeforeSavingItReadsAfterRestoring)
{
    juce::AudioPluginInstance* plugin = Load();
    ASSERT_NE(plugin, nullptr);
    for (unsigned seed = 1; seed <= 5; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<juce::AudioProcessorParameter*> parameters;
        for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
            if (parameter->isAutomatable() && parameter != plugin->getBypassParameter())
                parameters.push_back(parameter);
        for (juce::AudioProcessorParameter* parameter : parameters)
            parameter->setValue(unit(random));
        DemoHost::DeliverPendingMessages();
        std::vector<float> read;
        for (juce::AudioProcessorParameter* parameter : parameters)
            read.push_back(parameter->getValue());
        juce::MemoryBlock state;
        plugin->getStateInformation(state);
        for (juce::AudioProcessorParameter* parameter : parameters)
            parameter->setValue(unit(random));
        plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        DemoHost::DeliverPendingMessages();
        for (size_t i = 0; i < parameters.size(); ++i)
            EXPECT_NEAR(parameters[i]->getValue(), read[i], 1e-6f) << parameters[i]->getName(64);
    }
}
// A session whose macros stand away from zero, played as a host plays it: the macros, the
// targets they drive and Cutoff (0.8, then 0.3) set by the host, each heard by the processor in
// the blocks that follow; saved, given to a new instance that plays, saved again: the same bytes.
TEST_F(HostStateTest, AStateWithMacrosAwayFromZeroPlayedSavedAndRestoredComesBackByteForByte)
{
    const auto named = [](juce::AudioPluginInstance& plugin, const juce::String& name) {
        for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
            if (parameter->getName(64) == name)
                return parameter;
        ADD_FAILURE() << name;
        return static_cast<juce::AudioProcessorParameter*>(nullptr);
    };
    const auto play = [](juce::AudioPluginInstance& plugin, int blocks) {
        const int channels = std::max(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer(std::max(channels, 2), kBlockSize);
        for (int block = 0; block < blocks; ++block)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            plugin.processBlock(buffer, midi);
        }
        DemoHost::DeliverPendingMessages();
    };
    std::mt19937 random(2174);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const float macroValue : {0.37f, 0.5f, 0.77f})
    {
        SCOPED_TRACE("macros at " + std::to_string(macroValue));
        juce::AudioPluginInstance* saved = Load();
        ASSERT_NE(saved, nullptr);
        for (const char* macro : {"Brightness", "Timbre", "Time", "Movement"})
        {
            juce::AudioProcessorParameter* parameter = named(*saved, macro);
            ASSERT_NE(parameter, nullptr);
            parameter->setValueNotifyingHost(macroValue);
            play(*saved, 2);
        }
        for (const char* target : {"Resonance", "Detune", "Sustain", "Attack", "Decay", "Release", "Volume"})
        {
            juce::AudioProcessorParameter* parameter = named(*saved, target);
            ASSERT_NE(parameter, nullptr);
            parameter->setValueNotifyingHost(unit(random));
            play(*saved, 1);
        }
        juce::AudioProcessorParameter* cutoff = named(*saved, "Cutoff");
        ASSERT_NE(cutoff, nullptr);
        cutoff->setValueNotifyingHost(0.8f);
        play(*saved, 4);
        cutoff->setValueNotifyingHost(0.3f);
        play(*saved, 8);
        juce::MemoryBlock state;
        saved->getStateInformation(state);
        const std::string first(static_cast<const char*>(state.getData()), state.getSize());

        juce::AudioPluginInstance* restored = Load();
        ASSERT_NE(restored, nullptr);
        // Given to the new instance, played, taken again.
        const auto reload = [&](const std::string& bytes) {
            restored->setStateInformation(bytes.data(), static_cast<int>(bytes.size()));
            DemoHost::DeliverPendingMessages();
            play(*restored, 8);
            juce::MemoryBlock taken;
            restored->getStateInformation(taken);
            return std::string(static_cast<const char*>(taken.getData()), taken.getSize());
        };
        const std::string once = reload(first);
        const std::string twice = reload(once);
        EXPECT_EQ(TestSupport::FirstDifference(first, once), "") << "the first load changed the state";
        EXPECT_EQ(TestSupport::FirstDifference(once, twice), "") << "the second load changed the state";
        juce::AudioProcessorParameter* restoredCutoff = named(*restored, "Cutoff");
        ASSERT_NE(restoredCutoff, nullptr);
        EXPECT_FLOAT_EQ(restoredCutoff->getValue(), 0.3f);
    }
}
} // namespace
