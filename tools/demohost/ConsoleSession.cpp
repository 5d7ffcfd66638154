/*
 * Finds the plug-in's bridge by an interface query, attaches a sink to it and asks for the
 * console. PlayBlock first runs the plug-in's messages, then hands the MIDI gathered in the sink
 * to processBlock, so a command can sound in the block that follows it directly. RunConsoleSession
 * paces these blocks by the clock; other callers may play them as fast as they like.
 */
#include "ConsoleSession.h"

#include "jucekelvoralib/src/Preset/Manager/StandaloneHostNotifier.h"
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

// The controller's bridge: JUCE hands out the VST3 component, which is the controller too.
Vexo::IStandaloneHostBridge* FindBridge(juce::AudioPluginInstance& plugin)
{
    // The cast holds only for a plug-in hosted as VST3, where JUCE's untyped pointer is the
    // component.
    auto* component = static_cast<Steinberg::Vst::IComponent*>(plugin.getPlatformSpecificData());
    if (component == nullptr)
        return nullptr;
    void* bridge = nullptr;
    // A successful query adds a reference, which the session's destructor gives back with
    // release().
    if (component->queryInterface(Vexo::IStandaloneHostBridge::iid, &bridge) != Steinberg::kResultOk)
        return nullptr;
    return static_cast<Vexo::IStandaloneHostBridge*>(bridge);
}

Vexo::IStandaloneHostBridge& BridgeOf(void* bridge)
{
    return *static_cast<Vexo::IStandaloneHostBridge*>(bridge);
}
} // namespace

// What the host hears from the plug-in: notices printed, MIDI kept for the next block.
class ConsoleSession::Sink : public JuceKelvoraLib::IStandaloneHost
{
public:
    void OnPlugInNotification(int32_t kind, const char* text) override
    {
        std::cout << "plug-in notice " << kind << ": " << (text != nullptr ? text : "") << std::endl;
    }
    void OnPlugInMidi(const uint8_t* bytes, size_t size) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Events are placed at sample 0, the start of the next block, in the order they arrive.
        mPending.addEvent(bytes, static_cast<int>(size), 0);
    }
    void TakeMidi(juce::MidiBuffer& into)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The swap hands the events over once; whatever `into` held before lands in mPending and
        // is dropped by the clear.
        into.swapWith(mPending);
        mPending.clear();
    }

private:
    std::mutex mMutex;
    juce::MidiBuffer mPending;
};

std::unique_ptr<ConsoleSession> ConsoleSession::Start(juce::AudioPluginInstance& plugin, int blockSize,
                                                      juce::String& error)
{
    Vexo::IStandaloneHostBridge* bridge = FindBridge(plugin);
    if (bridge == nullptr)
    {
        error = "the plug-in offers no stand-alone host bridge";
        return nullptr;
    }
    // The constructor is private, out of std::make_unique's reach.
    return std::unique_ptr<ConsoleSession>(new ConsoleSession(plugin, blockSize, bridge));
}

ConsoleSession::ConsoleSession(juce::AudioPluginInstance& plugin, int blockSize, void* bridge)
    : mPlugin(plugin),
      mSink(std::make_unique<Sink>()),
      mBridge(bridge),
      mBlock(std::max({plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 1}), blockSize)
{
    // The sink is attached before the console is asked for, so that a notice sent in answer has a
    // receiver.
    BridgeOf(mBridge).attachStandaloneHost(mSink.get());
    BridgeOf(mBridge).sendStandaloneHostEvent(kConsoleEvent, "");
}

ConsoleSession::~ConsoleSession()
{
    // Detached while the sink still exists: mSink is destroyed after this body, and the bridge
    // must not be used once released.
    BridgeOf(mBridge).attachStandaloneHost(nullptr);
    BridgeOf(mBridge).release();
}

void ConsoleSession::RunPendingMessages()
{
    BridgeOf(mBridge).runPendingMessages();
}

void ConsoleSession::PlayBlock(juce::AudioBuffer<float>& into, int offset, int frames)
{
    RunPendingMessages();
    // With 24000 frames in `into` and an offset of 23552, a block of 512 is cut to 448.
    frames = std::min({frames, into.getNumSamples() - offset, mBlock.getNumSamples()});
    juce::AudioBuffer<float> block(mBlock.getArrayOfWritePointers(), mBlock.getNumChannels(), frames);
    // mBlock's memory is reused and still holds the last block's output, which would otherwise go
    // in as input.
    block.clear();
    mMidi.clear();
    mSink->TakeMidi(mMidi);
    mPlugin.processBlock(block, mMidi);
    for (int channel = 0; channel < kConsoleOutputChannels && channel < block.getNumChannels(); ++channel)
        into.copyFrom(channel, offset, block, channel, 0, frames);
}

std::optional<juce::AudioBuffer<float>> RunConsoleSession(juce::AudioPluginInstance& plugin, double seconds,
                                                          double sampleRate, int blockSize, juce::String& error)
{
    std::unique_ptr<ConsoleSession> session = ConsoleSession::Start(plugin, blockSize, error);
    if (session == nullptr)
        return std::nullopt;
    std::cout << "console: serving for " << seconds << " s" << std::endl;
    const auto frameCount = static_cast<int>(std::llround(seconds * sampleRate));
    juce::AudioBuffer<float> rendered(kConsoleOutputChannels, frameCount);
    // Stays silent wherever no block is played, as after an early end of the loop.
    rendered.clear();
    const auto start = std::chrono::steady_clock::now();
    for (int done = 0; done < frameCount; done += blockSize)
    {
        // The block's time on the clock: until then the host's message loop runs.
        const auto due = start + std::chrono::duration<double>(done / sampleRate);
        // Due times count from the start, not from the last block, so delays do not add up: at
        // 48000 Hz the block at frame 512 is due after about 10.7 ms. A late block gives no
        // positive wait and is played at once.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
        if (wait.count() > 0 &&
            !juce::MessageManager::getInstance()->runDispatchLoopUntil(static_cast<int>(wait.count())))
            break;
        session->PlayBlock(rendered, done, blockSize);
    }
    return rendered;
}
} // namespace DemoHost
