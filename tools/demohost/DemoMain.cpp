// vexo_demo_host: loads the Vexo V bundle through JUCE's VST3 hosting, plays a phrase through
// it into a 24-bit stereo WAV file, and checks that the plug-in gives back the state it is given;
// --self-test checks instead what a host relies on; --editor-screenshot shows the plug-in's
// editor in a window and writes what the screen shows there; --console attaches as the
// stand-alone host and plays what the plug-in's remote console hands over.

#include "ConsoleCheck.h"
#include "ConsoleClient.h"
#include "ConsoleSession.h"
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
#include "XErrorReport.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <optional>

namespace
{
using namespace DemoHost;

constexpr int kBlockSize = 512;
// Rendered after the last note-off so that the release is heard.
constexpr double kReleaseSeconds = 1.0;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoEditor = 3;
// How long the editor runs in the host's message loop before its pixels are read.
constexpr int kEditorMilliseconds = 1000;
constexpr uint32_t kConsoleReplyMilliseconds = 10000;
constexpr int kConsoleTurnMilliseconds = 5;
constexpr juce::uint32 kControllerDeadlineMilliseconds = 10000;
constexpr int kControllerTurnMilliseconds = 5;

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
std::unique_ptr<juce::AudioPluginInstance> LoadAndAnnounce(const juce::File& bundle, double sampleRate,
                                                           juce::PluginDescription& description, juce::String& error)
{
    std::unique_ptr<juce::AudioPluginInstance> plugin =
        LoadVst3Plugin(bundle, sampleRate, kBlockSize, description, error);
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
    std::unique_ptr<juce::AudioPluginInstance> plugin = LoadAndAnnounce(options.mPlugin, options.mSampleRate, description, error);
    if (plugin == nullptr)
        return Fail(error);
    plugin->enableAllBuses();
    plugin->prepareToPlay(options.mSampleRate, kBlockSize);
    std::optional<NoteHolder> held;
    if (options.mHoldNote)
        held.emplace(*plugin, *options.mHoldNote, options.mSampleRate, kBlockSize);
    // The console's lines: the host attaches as the stand-alone host once the editor shows,
    // and its message loop runs while each reply is awaited.
    std::unique_ptr<ConsoleSession> console;
    std::function<bool(juce::String&)> sendConsoleLines;
    if (!options.mConsoleLines.empty())
        sendConsoleLines = [&](juce::String& consoleError) {
            console = ConsoleSession::Start(*plugin, kBlockSize, consoleError);
            if (console == nullptr)
                return false;
            ConsoleClient client(kConsoleReplyMilliseconds);
            // Each reply is printed; a successful load answers nothing.
            for (const juce::String& line : options.mConsoleLines)
                client.Ask(line.toStdString(), [&] {
                    juce::MessageManager::getInstance()->runDispatchLoopUntil(kConsoleTurnMilliseconds);
                    console->RunPendingMessages();
                });
            return true;
        };
    // The control change once the editor shows: the blocks before it play into a plug-in whose
    // loaded state may not have reached its audio side yet. The loop then runs until a block
    // after it is done, so the host's parameter dispatch follows with the editor's settling.
    if (options.mSendController)
        sendConsoleLines = [&held, &options, consoleLines = std::move(sendConsoleLines)](juce::String& stepError) {
            const int before = held->GetBlockCount();
            held->SendController(options.mSendController->first, options.mSendController->second);
            const juce::uint32 end = juce::Time::getMillisecondCounter() + kControllerDeadlineMilliseconds;
            while (held->GetBlockCount() < before + 2)
                if (!juce::MessageManager::getInstance()->runDispatchLoopUntil(kControllerTurnMilliseconds) ||
                    juce::Time::getMillisecondCounter() > end)
                {
                    stepError = "the held note's blocks stopped before the control change was played";
                    return false;
                }
            return !consoleLines || consoleLines(stepError);
        };
    const SWindowSteps named{options.mWindowName, options.mWindowClicks, options.mWindowKeys,
                             options.mWindowScreenshot, options.mWindowDrags, options.mWindowOrder};
    const SScreenshot shot = TakeEditorScreenshot(*plugin, options.mEditorScreenshot, kEditorMilliseconds, options.mHoverAt,
                                                  options.mPress, options.mClicks, options.mKeys,
                                                  options.mControlClicks, options.mDragEnds, options.mWaitForColour, named,
                                                  sendConsoleLines);
    console.reset();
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
    if (options.mWindowScreenshot != juce::File())
        std::cout << "window screenshot: " << options.mWindowScreenshot.getFullPathName() << std::endl;
    return 0;
}

int RunConsole(const SDemoOptions& options)
{
    juce::String error;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> plugin =
        LoadAndAnnounce(options.mPlugin, options.mSampleRate, description, error);
    if (plugin == nullptr)
        return Fail(error);
    plugin->enableAllBuses();
    plugin->prepareToPlay(options.mSampleRate, kBlockSize);
    const std::optional<juce::AudioBuffer<float>> audio =
        RunConsoleSession(*plugin, options.mConsoleSeconds, options.mSampleRate, kBlockSize, error);
    plugin->releaseResources();
    if (!audio)
        return Fail(error);
    if (!AllFinite(*audio))
        return Fail("the plug-in's output holds samples that are not numbers (NaN or infinite)");
    const std::optional<SWavFacts> wav = WriteWav24(*audio, options.mSampleRate, options.mOutput, error);
    if (!wav)
        return Fail(error);
    std::cout << "wav: " << options.mOutput.getFullPathName() << std::endl;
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
    std::unique_ptr<juce::AudioPluginInstance> plugin = LoadAndAnnounce(options.mPlugin, options.mSampleRate, description, error);
    if (plugin == nullptr)
        return Fail(error);
    if (plugin->getTotalNumOutputChannels() == 0)
        return Fail("the plug-in \"" + description.name + "\" has no audio output");

    plugin->enableAllBuses();
    plugin->prepareToPlay(options.mSampleRate, kBlockSize);
    if (!DeliverPendingMessages())
        return Fail("the message loop was told to quit");

    const double seconds = options.mSeconds > 0.0 ? options.mSeconds : phrase->mLength + kReleaseSeconds;
    const auto frames = static_cast<juce::int64>(std::llround(seconds * options.mSampleRate));
    const juce::AudioBuffer<float> audio = RenderPhrase(*plugin, phrase->mEvents, options.mSampleRate, kBlockSize, frames);
    if (!AllFinite(audio))
        return Fail("the plug-in's output holds samples that are not numbers (NaN or infinite)");

    const std::optional<SWavFacts> wav = WriteWav24(audio, options.mSampleRate, options.mOutput, error);
    if (!wav)
        return Fail(error);
    const float peak = PeakLevel(audio);
    std::cout << "wav: " << options.mOutput.getFullPathName() << std::endl;
    std::cout << "length: " << Decimals(wav->mSeconds, 2) << " s (" << wav->mChannels << " channels, "
              << wav->mBitsPerSample << "-bit, " << Decimals(options.mSampleRate, 0) << " Hz)" << std::endl;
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
    DemoHost::InstallXErrorReport();
    if (options->mWriteUserMidiConfig)
        return WriteUserMidiConfiguration(options->mPlugin);
    if (options->mSelfTest)
        return RunSelfTest(options->mPlugin);
    if (options->mConsoleCheck)
        return RunConsoleCheck(options->mPlugin);
    if (options->mConsoleSeconds > 0.0)
        return RunConsole(*options);
    return options->mEditorScreenshot != juce::File() ? RunEditorScreenshot(*options) : Run(*options);
}
