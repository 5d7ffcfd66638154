#include "ConsoleSession.h"

#include "jucekelvoralib/src/Preset/StandaloneHostNotifier.h"
#include "platform/vst3/IStandaloneHostBridge.h"

#include <pluginterfaces/vst/ivstcomponent.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <mutex>

namespace DemoHost
{
namespace
{
constexpr int32_t kConsoleEvent = 1;
constexpr int kConsoleOutputChannels = 2;

// What the host hears from the plug-in: notices printed, MIDI kept for the next block.
class StandaloneHostSink : public JuceKelvoraLib::IStandaloneHost
{
public:
    void OnPlugInNotification(int32_t kind, const char* text) override
    {
        std::cout << "plug-in notice " << kind << ": " << (text != nullptr ? text : "") << std::endl;
    }
    void OnPlugInMidi(const uint8_t* bytes, size_t size) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPending.addEvent(bytes, static_cast<int>(size), 0);
    }
    void TakeMidi(juce::MidiBuffer& into)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        into.swapWith(mPending);
        mPending.clear();
    }

private:
    std::mutex mMutex;
    juce::MidiBuffer mPending;
};

// The controller's bridge: JUCE hands out the VST3 component, which is the controller too.
Vexo::IStandaloneHostBridge* FindBridge(juce::AudioPluginInstance& plugin)
{
    auto* component = static_cast<Steinberg::Vst::IComponent*>(plugin.getPlatformSpecificData());
    if (component == nullptr)
        return nullptr;
    void* bridge = nullptr;
    if (component->queryInterface(Vexo::IStandaloneHostBridge::iid, &bridge) != Steinberg::kResultOk)
        return nullptr;
    return static_cast<Vexo::IStandaloneHostBridge*>(bridge);
}
} // namespace

std::optional<juce::AudioBuffer<float>> RunConsoleSession(juce::AudioPluginInstance& plugin, double seconds,
                                                          double sampleRate, int blockSize, juce::String& error)
{
    Vexo::IStandaloneHostBridge* bridge = FindBridge(plugin);
    if (bridge == nullptr)
    {
        error = "the plug-in offers no stand-alone host bridge";
        return std::nullopt;
    }
    StandaloneHostSink sink;
    bridge->attachStandaloneHost(&sink);
    bridge->sendStandaloneHostEvent(kConsoleEvent, "");
    std::cout << "console: serving for " << seconds << " s" << std::endl;

    const auto frameCount = static_cast<int>(std::llround(seconds * sampleRate));
    juce::AudioBuffer<float> rendered(kConsoleOutputChannels, frameCount);
    rendered.clear();
    juce::AudioBuffer<float> block(
        std::max({plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 1}), blockSize);
    juce::MidiBuffer midi;
    const auto start = std::chrono::steady_clock::now();
    for (int done = 0; done < frameCount;)
    {
        // The block's time on the clock: until then the message loop runs the commands.
        const auto due = start + std::chrono::duration<double>(done / sampleRate);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
        if (wait.count() > 0 && !juce::MessageManager::getInstance()->runDispatchLoopUntil(static_cast<int>(wait.count())))
            break;
        bridge->runPendingMessages();
        const int frames = std::min(blockSize, frameCount - done);
        block.setSize(block.getNumChannels(), frames, false, false, true);
        block.clear();
        midi.clear();
        sink.TakeMidi(midi);
        plugin.processBlock(block, midi);
        for (int channel = 0; channel < kConsoleOutputChannels && channel < block.getNumChannels(); ++channel)
            rendered.copyFrom(channel, done, block, channel, 0, frames);
        done += frames;
    }
    bridge->attachStandaloneHost(nullptr);
    bridge->release();
    return rendered;
}
} // namespace DemoHost
