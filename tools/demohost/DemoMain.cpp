// vexo_demo_host: loads the Vexo V bundle through JUCE's VST3 hosting, plays a phrase through
// it into a 24-bit stereo WAV file, and checks that the plug-in gives back the state it is given;
// --self-test checks instead what a host relies on; --editor-screenshot shows the plug-in's
// editor in a window and writes what the screen shows there.

#include "DemoOptions.h"
#include "DemoPhrase.h"
#include "EditorScreenshot.h"
#include "MessagePump.h"
#include "NoteHolder.h"
#include "PhraseRenderer.h"
#include "PluginLoader.h"
#include "SelfTest.h"
#include "StateRoundTrip.h"
#include "WavOutput.h"
#include "WindowPixels.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <iostream>
#include <optional>

namespace
{
using namespace DemoHost;

constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
// Rendered after the last note-off so that the release is heard.
constexpr double kReleaseSeconds = 1.0;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoEditor = 3;
// How long the editor runs in the host's message loop before its pixels are read.
constexpr int kEditorMilliseconds = 1000;

int Fail(const juce::String& message)
{
    std::cerr << "vexo_demo_host: " << message << std::endl;
    return kExitFailure;
}

juce::String Decimals(double value, int decimals)
{
    return juce::String(value, decimals);
}

// The plug-in of the bundle, its name, version and maker printed; null, with error set, when it
// does not load.
std::unique_ptr<juce::AudioPluginInstance> LoadAndAnnounce(const juce::File& bundle,
                                                           juce::PluginDescription& description, juce::String& error)
{
    std::unique_ptr<juce::AudioPluginInstance> plugin =
        LoadVst3Plugin(bundle, kSampleRate, kBlockSize, description, error);
    if (plugin != nullptr)
        std::cout << "plug-in: " << description.name << " " << description.version << " ("
                  << description.manufacturerName << ") from " << bundle.getFullPathName() << std::endl;
    return plugin;
}

int RunEditorScreenshot(const SDemoOptions& options)
{
    juce::String error;
    if (!HasXDisplay(error))
        return Fail(error);
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> plugin = LoadAndAnnounce(options.mPlugin, description, error);
    if (plugin == nullptr)
        return Fail(error);
    plugin->enableAllBuses();
    plugin->prepareToPlay(kSampleRate, kBlockSize);
    std::optional<NoteHolder> held;
    if (options.mHoldNote)
        held.emplace(*plugin, *options.mHoldNote, kSampleRate, kBlockSize);
    const SScreenshot shot = TakeEditorScreenshot(*plugin, options.mEditorScreenshot, kEditorMilliseconds, options.mHoverAt,
                                                  options.mPress, options.mClicks, options.mKeys,
                                                  options.mControlClicks, options.mDragEnds, options.mWaitForColour);
    held.reset();
    plugin->releaseResources();
    if (shot.mResult == EScreenshot::kNoEditor)
    {
        std::cerr << "vexo_demo_host: " << shot.mError << std::endl;
        return kExitNoEditor;
    }
    if (shot.mResult != EScreenshot::kWritten)
        return Fail(shot.mError);
    std::cout << "screenshot: " << options.mEditorScreenshot.getFullPathName() << std::endl;
    std::cout << "editor: " << shot.mWidth << " x " << shot.mHeight << std::endl;
    return 0;
}

int Run(const SDemoOptions& options)
{
    juce::String error;
    std::optional<SPhrase> phrase = BuiltInPhrase();
    if (options.mMidiFile != juce::File())
        phrase = LoadMidiFilePhrase(options.mMidiFile, error);
    if (!phrase)
        return Fail(error);

    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> plugin = LoadAndAnnounce(options.mPlugin, description, error);
    if (plugin == nullptr)
        return Fail(error);
    if (plugin->getTotalNumOutputChannels() == 0)
        return Fail("the plug-in \"" + description.name + "\" has no audio output");

    plugin->enableAllBuses();
    plugin->prepareToPlay(kSampleRate, kBlockSize);
    if (!DeliverPendingMessages())
        return Fail("the message loop was told to quit");

    const double seconds = options.mSeconds > 0.0 ? options.mSeconds : phrase->mLength + kReleaseSeconds;
    const auto frames = static_cast<juce::int64>(std::llround(seconds * kSampleRate));
    const juce::AudioBuffer<float> audio = RenderPhrase(*plugin, phrase->mEvents, kSampleRate, kBlockSize, frames);
    if (!AllFinite(audio))
        return Fail("the plug-in's output holds samples that are not numbers (NaN or infinite)");

    const std::optional<SWavFacts> wav = WriteWav24(audio, kSampleRate, options.mOutput, error);
    if (!wav)
        return Fail(error);
    const float peak = PeakLevel(audio);
    std::cout << "wav: " << options.mOutput.getFullPathName() << std::endl;
    std::cout << "length: " << Decimals(wav->mSeconds, 2) << " s (" << wav->mChannels << " channels, "
              << wav->mBitsPerSample << "-bit, " << Decimals(kSampleRate, 0) << " Hz)" << std::endl;
    std::cout << "peak: " << (peak > 0.0f ? Decimals(ToDbfs(peak), 1) : juce::String("-inf")) << " dBFS"
              << (peak > 1.0f ? " (above full scale: the file clips)" : "") << std::endl;

    const SStateRoundTrip state = CheckStateRoundTrip(*plugin);
    plugin->releaseResources();
    if (!state.mCompleted)
        return Fail("the message loop was told to quit during the state check");
    if (!state.Same())
        return Fail("the state differs after being given back: " + juce::String(state.mFirstSize) + " bytes, then " +
                    juce::String(state.mSecondSize) + " bytes, first difference at byte " +
                    juce::String(state.mFirstDifference));
    std::cout << "state: " << state.mFirstSize << " bytes, the same after being given back" << std::endl;

    if (peak <= 0.0f)
        return Fail("the render is silent (peak 0): the plug-in made no sound");
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));
    juce::String error;
    const std::optional<SDemoOptions> options = ParseDemoOptions(args, error);
    if (!options)
    {
        std::cerr << "vexo_demo_host: " << error << "\n" << DemoUsage();
        return kExitUsage;
    }
    if (options->mShowHelp)
    {
        std::cout << DemoUsage();
        return 0;
    }

    // JUCE's message manager for the host's side; the plug-in and its module go before it does.
    juce::ScopedJuceInitialiser_GUI juce;
    if (options->mWriteUserMidiConfig)
        return WriteUserMidiConfiguration(options->mPlugin);
    if (options->mSelfTest)
        return RunSelfTest(options->mPlugin);
    return options->mEditorScreenshot != juce::File() ? RunEditorScreenshot(*options) : Run(*options);
}
