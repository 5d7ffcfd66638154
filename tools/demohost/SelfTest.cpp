/*
 * Loads a plug-in, runs a chain of checks on it and turns the outcome into an exit code, printing
 * a line for each result. The sound checks share one BlockPlayer and one held note: the pitch
 * check starts the note, the MIDI, preset and playlist checks work on it, and the automation check
 * silences it, so their order matters. The state check comes last. A separate entry point writes
 * the user's MIDI configuration, which the preset check needs and without which it counts as
 * skipped.
 */
#include "SelfTest.h"

#include "HostWindow.h"
#include "MessagePump.h"
#include "MidiChecks.h"
#include "PitchMeter.h"
#include "PluginLoader.h"
#include "StateRoundTrip.h"
#include "WavOutput.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace DemoHost
{
namespace
{
// A block lasts 512 / 48000 s, about 10.7 ms of sound.
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

// MIDI note 69 is the A that equal temperament tunes to 440 Hz, so this and kExpectedHz change
// together.
constexpr int kNote = 69;
constexpr int kVelocity = 100;
constexpr double kExpectedHz = 440.0;
// A relative error: 0.01 accepts 435.6 to 444.4 Hz. A semitone is about 6 %, so a neighbouring
// note fails.
constexpr double kPitchTolerance = 0.01;
// Past the attack and decay, where the held note is steady.
constexpr double kSteadyFromSeconds = 0.5;
// At 48000 Hz this is 24000 samples, well above what the pitch measurement needs for its lowest
// frequency of 50 Hz.
constexpr double kSteadySeconds = 0.5;

constexpr const char* kVolumeName = "Volume";
constexpr const char* kCutoffName = "Cutoff";
constexpr const char* kProgramChangeName = "VST_ProgramChange_0";
// Divides a program number into the 0 to 1 range of a host parameter: program 1 becomes 1 / 127,
// about 0.0079.
constexpr float kLastProgram = 127.0f;
// Below -100 dBFS counts as silence.
constexpr float kSilence = 1.0e-5f;

constexpr int kExitFailure = 1;

// Plays one block at a time with a note held, as a host's audio thread does.
class BlockPlayer
{
public:
    // The channel counts are read once here, so the buses must have their final layout before a
    // player is made. The plug-in is held by reference and must outlive the player.
    explicit BlockPlayer(juce::AudioPluginInstance& plugin)
        : mPlugin(plugin),
          mBlock(std::max({plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 1}), kBlockSize)
    {
    }

    // The first output of the next block.
    juce::AudioBuffer<float> Play(const juce::MidiBuffer& events = {})
    {
        // processBlock takes a buffer it may change, so the caller's events are copied.
        juce::MidiBuffer midi(events);
        // The buffer is reused and still holds the last output, which would otherwise be fed back
        // as input.
        mBlock.clear();
        mPlugin.processBlock(mBlock, midi);
        juce::AudioBuffer<float> output(1, kBlockSize);
        output.copyFrom(0, 0, mBlock, 0, 0, kBlockSize);
        return output;
    }

private:
    juce::AudioPluginInstance& mPlugin;
    juce::AudioBuffer<float> mBlock;
};

// The frame of the block from which on it is silent (its length when its end still sounds).
int SilentFrom(const juce::AudioBuffer<float>& audio)
{
    // Scans back from the end, so a quiet stretch in the middle does not count as silence. With
    // the last audible sample at index 99 the result is 100; a wholly silent block gives 0. A NaN
    // fails the comparison and counts as sounding.
    int frame = audio.getNumSamples();
    while (frame > 0 && std::fabs(audio.getSample(0, frame - 1)) <= kSilence)
        --frame;
    return frame;
}

double Rms(const juce::AudioBuffer<float>& audio)
{
    return static_cast<double>(audio.getRMSLevel(0, 0, audio.getNumSamples()));
}

juce::String Db(double level)
{
    // Zero is handled apart because its logarithm is not finite; a level of 0.1 reads "-20.0
    // dBFS".
    return level > 0.0 ? juce::String(20.0 * std::log10(level), 1) + " dBFS" : juce::String("-inf dBFS");
}

void Report(bool passed, const juce::String& check, const juce::String& detail)
{
    // The line is flushed at once, so results already reported stay visible if a later check
    // crashes.
    std::cout << (passed ? "PASS " : "FAIL ") << check << ": " << detail << std::endl;
}

// Needs an exact match of the name and returns the first one, or null; callers report the missing
// parameter themselves.
juce::AudioProcessorParameter* FindParameter(juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
        if (parameter->getName(1024) == name)
            return parameter;
    return nullptr;
}

// Holds the note long enough to be steady and measures its fundamental.
bool CheckPitch(BlockPlayer& player)
{
    // No note-off follows: the later checks rely on this note still sounding.
    juce::MidiBuffer noteOn;
    noteOn.addEvent(juce::MidiMessage::noteOn(1, kNote, static_cast<juce::uint8>(kVelocity)), 0);
    const int steadyFrom = static_cast<int>(kSteadyFromSeconds * kSampleRate);
    const int steadyCount = static_cast<int>(kSteadySeconds * kSampleRate);
    // Rounded up to whole blocks: 24000 + 24000 samples need 94 blocks, 48128 samples, so the
    // steady part lies fully inside the recording.
    const int blocks = (steadyFrom + steadyCount + kBlockSize - 1) / kBlockSize;

    juce::AudioBuffer<float> rendered(1, blocks * kBlockSize);
    for (int block = 0; block < blocks; ++block)
        rendered.copyFrom(0, block * kBlockSize, player.Play(block == 0 ? noteOn : juce::MidiBuffer()), 0, 0,
                          kBlockSize);
    // Tested before measuring, since one NaN would spread through the correlation sums and hide
    // the real cause.
    if (!AllFinite(rendered))
    {
        Report(false, "pitch", "the output holds samples that are not numbers (NaN or infinite)");
        return false;
    }

    const float* steady = rendered.getReadPointer(0, steadyFrom);
    const float peak = rendered.getMagnitude(0, steadyFrom, steadyCount);
    const std::optional<double> hz = MeasureFundamental(steady, steadyCount, kSampleRate, 50.0, 2000.0);
    const juce::String heard = "note " + juce::String(kNote) + " (peak " + Db(peak) + ")";
    if (!hz)
    {
        Report(false, "pitch", heard + " has no measurable fundamental; expected " + juce::String(kExpectedHz, 1) +
                                   " Hz");
        return false;
    }
    const double error = std::fabs(*hz / kExpectedHz - 1.0);
    Report(error <= kPitchTolerance, "pitch",
           heard + " sounds at " + juce::String(*hz, 2) + " Hz, expected " + juce::String(kExpectedHz, 1) +
               " Hz within " + juce::String(kPitchTolerance * 100.0, 0) + " % (off by " +
               juce::String(error * 100.0, 3) + " %)");
    return error <= kPitchTolerance;
}

// With the note still held, turns "Volume" to 0 through the host between two blocks: JUCE's
// host sends the change with the next block at its start. The plug-in's output lags its input
// by the latency it reports, so that block is silent from there on, and the next block is.
bool CheckAutomation(juce::AudioPluginInstance& plugin, BlockPlayer& player)
{
    juce::AudioProcessorParameter* volume = FindParameter(plugin, kVolumeName);
    if (volume == nullptr)
    {
        Report(false, "automation", "the plug-in has no parameter named \"" + juce::String(kVolumeName) + "\"");
        return false;
    }
    // Silence may begin as late as the latency, so with a latency of a whole block or more the
    // first block could not show the change.
    const int latency = plugin.getLatencySamples();
    if (latency < 0 || latency >= kBlockSize)
    {
        Report(false, "automation", "the plug-in reports a latency of " + juce::String(latency) +
                                        " samples; the check needs one below the block of " + juce::String(kBlockSize));
        return false;
    }
    // This block is played before the change and proves there was sound to silence; a plug-in
    // already silent would otherwise pass.
    const double before = Rms(player.Play());
    // Volume stays at 0 from here on, so a check that needs sound has to run earlier.
    volume->setValueNotifyingHost(0.0f);
    const juce::AudioBuffer<float> sameBlock = player.Play();
    const juce::AudioBuffer<float> nextBlock = player.Play();
    const double same = Rms(sameBlock);
    const float nextPeak = nextBlock.getMagnitude(0, 0, kBlockSize);

    const bool sounding = before > kSilence;
    const int silentFrom = SilentFrom(sameBlock);
    // With a latency of 64, sound may last through frame 63: SilentFrom then gives 64, which
    // passes, while 65 fails.
    const bool inBlock = silentFrom <= latency;
    const bool silent = nextPeak <= kSilence;
    const bool passed = sounding && inBlock && silent;
    Report(passed, "automation",
           "\"" + juce::String(kVolumeName) + "\" set to 0: block before " + Db(before) + " RMS (above " + Db(kSilence) +
               "); block sent with it " + Db(same) + " RMS, silent from frame " +
               juce::String(silentFrom) + " of " + juce::String(kBlockSize) + " (at most the reported latency, " +
               juce::String(latency) + "); next block peak " + Db(nextPeak) + " (at most " + Db(kSilence) + ")");
    return passed;
}

// The plug-in's editor in a host window: the plug-in's timers run on the window's run loop.
struct SOpenEditor
{
    std::unique_ptr<juce::AudioProcessorEditor> mEditor;
    std::unique_ptr<HostWindow> mWindow;

    ~SOpenEditor()
    {
        // The window shows the editor by reference, so it goes first. Messages are delivered after
        // both are gone, so that work queued by the closing is done before the next check.
        mWindow.reset();
        mEditor.reset();
        DeliverPendingMessages();
    }
};

// On failure the editor may exist without a window; the caller's SOpenEditor cleans up either case
// when it leaves scope.
bool OpenEditor(juce::AudioPluginInstance& plugin, SOpenEditor& open, const juce::String& check)
{
    open.mEditor.reset(plugin.createEditorIfNeeded());
    if (open.mEditor == nullptr || open.mEditor->getWidth() <= 0 || open.mEditor->getHeight() <= 0)
    {
        Report(false, check, "the plug-in's editor, whose window runs the plug-in's timers, did not open");
        return false;
    }
    open.mWindow = std::make_unique<HostWindow>();
    open.mWindow->Show(*open.mEditor);
    return true;
}

// With the user's MIDI configuration in place, CC 21 and 22 step through the browser's list.
bool CheckPresetSteps(juce::AudioPluginInstance& plugin, BlockPlayer& player)
{
    // A missing file counts as a pass, so the self-test also runs on a machine where no
    // configuration was prepared.
    if (!UserMidiConfigurationFile().existsAsFile())
    {
        Report(true, "preset steps by controller",
               "skipped: no user MIDI configuration at " + UserMidiConfigurationFile().getFullPathName());
        return true;
    }
    juce::AudioProcessorParameter* cutoff = FindParameter(plugin, kCutoffName);
    if (cutoff == nullptr)
    {
        Report(false, "preset steps by controller", "the plug-in has no \"" + juce::String(kCutoffName) + "\" parameter");
        return false;
    }
    // Lives until the check below has returned, which keeps the timers running for as long as it
    // waits.
    SOpenEditor open;
    if (!OpenEditor(plugin, open, "preset steps by controller"))
        return false;
    return CheckPresetStepsByController([&player](const juce::MidiBuffer& events) { return player.Play(events); },
                                        [cutoff] { return cutoff->getValue(); }, kSampleRate, kBlockSize);
}

// With the user's playlist file in place, program changes through the playlist rebuilt from
// it; the editor stays open meanwhile, so that the plug-in's timers run.
bool CheckPlaylistProgramChanges(juce::AudioPluginInstance& plugin, BlockPlayer& player)
{
    if (!UserPlaylistFile().existsAsFile())
    {
        Report(true, "program change", "skipped: no playlist file at " + UserPlaylistFile().getFullPathName());
        return true;
    }
    SOpenEditor open;
    if (!OpenEditor(plugin, open, "program change"))
        return false;
    juce::AudioProcessorParameter* volume = FindParameter(plugin, kVolumeName);
    // A host changes programs through the program-change parameter of the first channel.
    juce::AudioProcessorParameter* program = FindParameter(plugin, kProgramChangeName);
    if (volume == nullptr || program == nullptr)
    {
        Report(false, "program change", "the plug-in has no \"" + juce::String(kVolumeName) + "\" or \"" +
                                            juce::String(kProgramChangeName) + "\" parameter");
        return false;
    }
    // The lambdas hold the player by reference and the parameters by pointer, so they are valid
    // only during this call. Volume is read as the normalised 0 to 1 value.
    return CheckProgramChange(
        [&player](const juce::MidiBuffer& events) { return player.Play(events); },
        [program](int number) { program->setValueNotifyingHost(static_cast<float>(number) / kLastProgram); },
        [volume] { return volume->getValue(); }, kSampleRate, kBlockSize);
}

bool CheckState(juce::AudioPluginInstance& plugin)
{
    const SStateRoundTrip state = CheckStateRoundTrip(plugin);
    if (!state.mCompleted)
    {
        Report(false, "state", "the message loop was told to quit during the check");
        return false;
    }
    // Sizes and the first differing byte are printed so that a state cut short can be told from
    // one with a changed value.
    if (!state.Same())
    {
        Report(false, "state",
               "differs after being given back: " + juce::String(state.mFirstSize) + " bytes, then " +
                   juce::String(state.mSecondSize) + " bytes, first difference at byte " +
                   juce::String(state.mFirstDifference));
        return false;
    }
    Report(state.mFirstSize > 0, "state",
           juce::String(state.mFirstSize) + " bytes, the same after being given back" +
               (state.mFirstSize > 0 ? juce::String() : juce::String(" (but empty)")));
    // Two empty states are equal too, so equality alone is not enough: a plug-in that saves
    // nothing fails.
    return state.mFirstSize > 0;
}
} // namespace

int WriteUserMidiConfiguration(const juce::File& bundle)
{
    juce::String error;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> plugin =
        LoadVst3Plugin(bundle, kSampleRate, kBlockSize, description, error);
    // The instance is needed only to look up parameter ids, so it is never prepared for playing.
    // An empty text stands for a failed load or a missing parameter, with the reason in error.
    const juce::String text = plugin != nullptr ? MakeUserMidiConfiguration(*plugin, error) : juce::String();
    // The plug-in writes its own configuration when it goes: the new one is written after.
    plugin.reset();
    DeliverPendingMessages();
    const juce::File file = UserMidiConfigurationFile();
    // The conditions run in order: with an empty text the file is left untouched, and the folder
    // is made before the file is written.
    if (text.isEmpty() || !file.getParentDirectory().createDirectory() || !file.replaceWithText(text))
    {
        Report(false, "user MIDI configuration", text.isEmpty() ? error : "could not write " + file.getFullPathName());
        return kExitFailure;
    }
    Report(true, "user MIDI configuration", "written to " + file.getFullPathName());
    return 0;
}

int RunSelfTest(const juce::File& bundle)
{
    juce::String error;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> plugin =
        LoadVst3Plugin(bundle, kSampleRate, kBlockSize, description, error);
    // The null test comes first, since the channel count is read through the pointer. The
    // remaining checks listen to an output, so without one the test ends here.
    if (plugin == nullptr || plugin->getTotalNumOutputChannels() == 0)
    {
        Report(false, "load", plugin == nullptr ? error : "the plug-in \"" + description.name + "\" has no audio output");
        return kExitFailure;
    }
    Report(true, "load", description.name + " " + description.version + " from " + bundle.getFullPathName());

    // Buses are enabled before preparing, as the layout must be settled by then, and before the
    // player sizes its buffer.
    plugin->enableAllBuses();
    plugin->prepareToPlay(kSampleRate, kBlockSize);
    if (!DeliverPendingMessages())
    {
        Report(false, "load", "the message loop was told to quit");
        return kExitFailure;
    }

    BlockPlayer player(*plugin);
    bool passed = CheckPitch(player);
    // The note is still held; the automation check silences it.
    passed = CheckMidiControllers([&player](const juce::MidiBuffer& events) { return player.Play(events); },
                                  kSampleRate, kBlockSize) &&
             passed;
    // The call stands before "&& passed" so that each check runs even after an earlier one failed;
    // the other way round, the first failure would skip the rest.
    passed = CheckPresetSteps(*plugin, player) && passed;
    passed = CheckPlaylistProgramChanges(*plugin, player) && passed;
    passed = CheckAutomation(*plugin, player) && passed;
    passed = CheckState(*plugin) && passed;
    plugin->releaseResources();
    std::cout << (passed ? "self-test passed" : "self-test FAILED") << std::endl;
    return passed ? 0 : kExitFailure;
}
} // namespace DemoHost
