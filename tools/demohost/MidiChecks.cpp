// The host's MIDI controllers through JUCE's VST3 hosting: JUCE asks the plug-in which
// parameter stands for each controller and sends the controllers as changes of it.

#include "MidiChecks.h"

#include "MessagePump.h"
#include "PitchMeter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace DemoHost
{
namespace
{
// Accepts 488.9 to 498.8 Hz for the bent note and 435.6 to 444.4 Hz for the centre. The ranges do
// not meet, so a wheel that changes nothing cannot pass both.
constexpr double kToleranceRatio = 0.01;
constexpr double kBentHz = 493.883; // two semitones above 440 Hz
constexpr double kCentreHz = 440.0;
constexpr double kWindowSeconds = 0.02;
constexpr double kMinVibratoCents = 30.0;
constexpr double kMaxStillCents = 2.0;
constexpr double kMinFilterDropDb = 20.0;
constexpr float kLoudVolume = 0.8f;
constexpr float kSoftVolume = 0.2f;
// Far smaller than the 0.6 between the two volumes, so one preset cannot be taken for the other.
constexpr float kVolumeTolerance = 0.01f;
// The start-up import waits for the preset database; a loaded machine takes its time.
constexpr auto kImportDeadline = std::chrono::seconds(40);
// A above middle C, 440 Hz in equal temperament: the pitch kCentreHz stands for.
constexpr int kPlayedNote = 69;
constexpr int kNextPresetController = 21;
constexpr int kPreviousPresetController = 22;
constexpr int kCutoffController = 74;
// The preset after "Default" in the list, the first by name after the featured presets, "Arp
// Pulse": ln(90) / ln(1000), 1800 Hz on the cutoff's range.
constexpr float kNextPresetCutoff = 0.651f;
constexpr float kDefaultCutoff = 0.8f;
// The two expected cutoffs lie 0.149 apart, so a step that did not happen is outside this
// tolerance.
constexpr float kCutoffTolerance = 0.01f;
constexpr double kPresetStepSeconds = 0.6;

// One line per result; the flush keeps it in order with other output if the process ends early.
void Report(bool passed, const juce::String& check, const juce::String& detail)
{
    std::cout << (passed ? "PASS " : "FAIL ") << check << ": " << detail << std::endl;
}

// seconds of output with the events sent in the first block.
juce::AudioBuffer<float> Render(const BlockRenderer& render, int blockSize, double sampleRate, double seconds,
                                const juce::MidiBuffer& events)
{
    // Rounded up to whole blocks, so the result may be longer than asked: 0.4 s at 48000 Hz in
    // blocks of 512 is 37.5 blocks, rendered as 38, or 19456 samples.
    const int blocks = static_cast<int>(std::ceil(seconds * sampleRate / blockSize));
    juce::AudioBuffer<float> out(1, blocks * blockSize);
    // Only channel 0 is kept. Nothing is reset between calls, so a held note or a controller's
    // value carries on into the next rendering.
    for (int block = 0; block < blocks; ++block)
        out.copyFrom(0, block * blockSize, render(block == 0 ? events : juce::MidiBuffer()), 0, 0, blockSize);
    return out;
}

// The message sits at sample 0, so it takes effect from the start of the block it is sent with.
juce::MidiBuffer One(const juce::MidiMessage& message)
{
    juce::MidiBuffer buffer;
    buffer.addEvent(message, 0);
    return buffer;
}

// The fundamental of the last part of the rendering, after the change settled.
double Fundamental(const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // The last quarter of a second. The rendering must be at least that long; the 0.4 s the
    // callers ask for leaves about 0.15 s for the pitch to settle. No measurable pitch gives 0,
    // which fails the ratio test in CheckPitchBend.
    const int count = static_cast<int>(0.25 * sampleRate);
    const std::optional<double> hz = MeasureFundamental(audio.getReadPointer(0, audio.getNumSamples() - count),
                                                        count, sampleRate, 50.0, 2000.0);
    return hz ? *hz : 0.0;
}

// The range of the pitch, in cents, measured over consecutive short windows.
double PitchSpanCents(const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // 960 samples at 48000 Hz, nearly nine periods of a 440 Hz note: enough to measure a pitch,
    // yet short beside the 200 ms period of a 5 Hz vibrato. A remainder shorter than a window is
    // left out.
    const int window = static_cast<int>(kWindowSeconds * sampleRate);
    double low = 1e9;
    double high = -1e9;
    for (int start = 0; start + window <= audio.getNumSamples(); start += window)
    {
        const std::optional<double> hz =
            MeasureFundamental(audio.getReadPointer(0, start), window, sampleRate, 300.0, 700.0);
        // One window without a pitch spoils the whole span. The negative value cannot be a real
        // span, and the caller must test for it.
        if (!hz)
            return -1.0;
        // The reference pitch cancels out in high - low; it only sets where zero lies.
        const double cents = 1200.0 * std::log2(*hz / kCentreHz);
        low = std::min(low, cents);
        high = std::max(high, cents);
    }
    return high - low;
}

double Rms(const juce::AudioBuffer<float>& audio, int from)
{
    return static_cast<double>(audio.getRMSLevel(0, from, audio.getNumSamples() - from));
}

// Sends no note of its own: a 440 Hz note must already be sounding. The top of the wheel is 16383
// and its centre 8192, and with a bend range of two semitones the top gives 440 * 2^(2/12) =
// 493.88 Hz. The centre comes second so that the following checks find the note unbent.
bool CheckPitchBend(const BlockRenderer& render, double rate, int block)
{
    const double bent = Fundamental(Render(render, block, rate, 0.4, One(juce::MidiMessage::pitchWheel(1, 16383))), rate);
    const double centre = Fundamental(Render(render, block, rate, 0.4, One(juce::MidiMessage::pitchWheel(1, 8192))), rate);
    const bool passed = std::fabs(bent / kBentHz - 1.0) <= kToleranceRatio &&
                        std::fabs(centre / kCentreHz - 1.0) <= kToleranceRatio;
    Report(passed, "pitch bend",
           "at its top " + juce::String(bent, 2) + " Hz (expected " + juce::String(kBentHz, 1) + "), at the centre " +
               juce::String(centre, 2) + " Hz (expected " + juce::String(kCentreHz, 1) + "), within 1 %");
    return passed;
}

// Needs the held note too. The 0.1 s renderings carry the controller change and are thrown away,
// so the glide to the new depth is not counted in the span. The wheel is left at 0, without
// vibrato for what follows.
bool CheckModWheel(const BlockRenderer& render, double rate, int block)
{
    // A little settling time, then two periods of the 5 Hz vibrato.
    Render(render, block, rate, 0.1, One(juce::MidiMessage::controllerEvent(1, 1, 127)));
    const double wide = PitchSpanCents(Render(render, block, rate, 0.4, {}), rate);
    Render(render, block, rate, 0.1, One(juce::MidiMessage::controllerEvent(1, 1, 0)));
    const double still = PitchSpanCents(Render(render, block, rate, 0.4, {}), rate);
    // The test for still >= 0 matters: the -1 of a window without a pitch would otherwise count as
    // under 2 cents.
    const bool passed = wide >= kMinVibratoCents && still >= 0.0 && still < kMaxStillCents;
    Report(passed, "modulation wheel",
           "pitch over 20 ms windows spans " + juce::String(wide, 1) + " cents at 127 (at least " +
               juce::String(kMinVibratoCents, 0) + "), " + juce::String(still, 2) + " cents at 0 (under " +
               juce::String(kMaxStillCents, 0) + ")");
    return passed;
}

// Where the plug-in keeps the user's files.
juce::File UserDataRoot()
{
    // An empty variable counts as unset, as the XDG base directory rules have it.
    const char* data = std::getenv("XDG_DATA_HOME");
    return data != nullptr && *data != 0
               ? juce::File(juce::String(data))
               : juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".local/share");
}

bool CheckBrightness(const BlockRenderer& render, double rate, int block)
{
    // The first 0.1 s is left out of both levels, since the filter may still be moving there.
    const int settled = static_cast<int>(0.1 * rate);
    const double dark = Rms(Render(render, block, rate, 0.3, One(juce::MidiMessage::controllerEvent(1, 74, 0))), settled);
    const double bright =
        Rms(Render(render, block, rate, 0.3, One(juce::MidiMessage::controllerEvent(1, 74, 127))), settled);
    // 20 dB means an RMS ten times higher at 127 than at 0. Complete silence at 0 has no finite
    // ratio and counts as 200 dB; the test for bright > 0 below keeps a note that is silent at
    // both ends from passing. The controller is left at 127.
    const double drop = dark > 0.0 ? 20.0 * std::log10(bright / dark) : 200.0;
    const bool passed = bright > 0.0 && drop >= kMinFilterDropDb;
    Report(passed, "CC 74",
           "output RMS at 0 is " + juce::String(drop, 1) + " dB below the RMS at 127 (at least " +
               juce::String(kMinFilterDropDb, 0) + " dB)");
    return passed;
}
} // namespace

juce::File UserPlaylistFile()
{
    return UserDataRoot().getChildFile("Kelvora/User/Playlist/plugin.concert.xml");
}

namespace
{
// Sends the program change until the plug-in's volume reads the expected value (the load
// happens on the message thread); false at the deadline.
bool LoadByProgramChange(const BlockRenderer& render, const std::function<void(int)>& programChange,
                         const std::function<float()>& volume, int program, float expected)
{
    const auto deadline = std::chrono::steady_clock::now() + kImportDeadline;
    while (std::chrono::steady_clock::now() < deadline)
    {
        // Sent again after every 20 polls without success, because a program change that comes
        // before the playlist has been imported may find nothing to load. Repeating is harmless
        // here: the number names a preset, not a step from the current one.
        programChange(program);
        render({});
        for (int poll = 0; poll < 20; ++poll)
        {
            // The load needs the message loop and the blocks need rendering, so the two take turns
            // on this thread. A loop told to quit ends the wait before the deadline.
            if (!DeliverPendingMessages())
                return false;
            render({});
            if (std::fabs(volume() - expected) <= kVolumeTolerance)
                return true;
        }
    }
    return false;
}

// The RMS of a held note once it is steady; the note is released afterwards.
double HeldNoteRms(const BlockRenderer& render, double rate, int block)
{
    // The level is taken from 0.3 s on, past the attack. The samples are already copied into
    // audio, so rendering the release next does not change them; it lets the note fade before
    // another preset is loaded.
    const juce::AudioBuffer<float> audio =
        Render(render, block, rate, 0.6, One(juce::MidiMessage::noteOn(1, kPlayedNote, static_cast<juce::uint8>(100))));
    Render(render, block, rate, 0.3, One(juce::MidiMessage::noteOff(1, kPlayedNote)));
    return Rms(audio, static_cast<int>(0.3 * rate));
}
} // namespace

bool CheckProgramChange(const BlockRenderer& render, const std::function<void(int)>& programChange,
                        const std::function<float()>& volume, double sampleRate, int blockSize)
{
    // Programs count from 0, so 1 is the second preset, the soft one.
    if (!LoadByProgramChange(render, programChange, volume, 1, kSoftVolume))
    {
        Report(false, "program change",
               "program change 1 did not load the playlist's second preset (Volume " + juce::String(volume(), 3) +
                   ", expected " + juce::String(kSoftVolume, 1) + ") within " +
                   juce::String(static_cast<int>(kImportDeadline.count())) + " s");
        return false;
    }
    const double soft = HeldNoteRms(render, sampleRate, blockSize);
    // The volume has just been read as 0.2, so reading 0.8 now shows that this second load took
    // place.
    if (!LoadByProgramChange(render, programChange, volume, 0, kLoudVolume))
    {
        Report(false, "program change",
               "program change 0 did not load the playlist's first preset (Volume " + juce::String(volume(), 3) + ")");
        return false;
    }
    const double loud = HeldNoteRms(render, sampleRate, blockSize);
    // The note is held again, as the checks after this one expect it.
    Render(render, blockSize, sampleRate, 0.6,
           One(juce::MidiMessage::noteOn(1, kPlayedNote, static_cast<juce::uint8>(100))));
    // A silent note on either side gives 0 dB, which is below the limit and fails the check.
    const double drop = soft > 0.0 && loud > 0.0 ? 20.0 * std::log10(loud / soft) : 0.0;
    // Half the decibels between the two volumes: 20 * log10(0.8 / 0.2) is 12.04 dB, so at least
    // 6.02 dB is asked for. The volume parameter need not map to gain exactly.
    const double expected = 0.5 * 20.0 * std::log10(static_cast<double>(kLoudVolume) / kSoftVolume);
    const bool passed = loud > 0.0 && drop >= expected;
    Report(passed, "program change",
           "the playlist's copies at Volume 0.8 and 0.2: the note after program change 1 is " + juce::String(drop, 1) +
               " dB below the note after 0 (at least " + juce::String(expected, 1) + " dB)");
    return passed;
}

juce::File UserMidiConfigurationFile()
{
    return UserDataRoot().getChildFile("Kelvora/Vexo V/tmp/plugin.prefmidi.xml");
}

// Returns the XML text that assigns three controllers to the plug-in's parameters; writing it to a
// file is left to the caller. An empty string means failure, with error naming the first title not
// found.
juce::String MakeUserMidiConfiguration(juce::AudioPluginInstance& plugin, juce::String& error)
{
    struct SAssignment
    {
        int mController;
        const char* mTitle;
    };
    juce::String assignments;
    for (const SAssignment& assignment :
         {SAssignment{kNextPresetController, "Next Preset"}, SAssignment{kPreviousPresetController, "Previous Preset"},
          SAssignment{kCutoffController, "Cutoff"}})
    {
        juce::String id;
        // Identifiers are looked up by exact title in the loaded plug-in. A parameter that is not
        // a hosted one has no identifier to give and leaves id empty.
        for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
            if (parameter->getName(1024) == assignment.mTitle)
                if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter))
                    id = hosted->getParameterID();
        if (id.isEmpty())
        {
            error = "the plug-in has no \"" + juce::String(assignment.mTitle) + "\" parameter";
            return {};
        }
        assignments += "\t\t<assignment controller=\"" + juce::String(assignment.mController) + "\" channel=\"0\" paramid=\"" +
                       id + "\" min=\"0.000000\" max=\"1.000000\" isrelative=\"0\"/>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n\t<defaultmidiconfig name=\"User\"/>\n"
           "\t<midiconfig name=\"User\">\n" +
           assignments + "\t</midiconfig>\n</rootnode>\n";
}

namespace
{
// Sends the controller once, then renders blocks while messages are delivered until the
// cutoff reads the expected value, at the earliest after the blocks of kPresetStepSeconds;
// the value read at the deadline otherwise.
float CutoffAfterController(const BlockRenderer& render, const std::function<float()>& cutoff, double rate, int block,
                            int controller, float expected)
{
    // Sent once only, unlike the program change: another press would step on to a further preset.
    render(One(juce::MidiMessage::controllerEvent(1, controller, 127)));
    // At 48000 Hz in blocks of 512 this is 56.25, rounded up to 57 blocks. Waiting them out even
    // when the value already matches means that a second, unwanted step arriving in that time
    // shows up in the result.
    const int settled = static_cast<int>(std::ceil(kPresetStepSeconds * rate / block));
    const auto deadline = std::chrono::steady_clock::now() + kImportDeadline;
    for (int rendered = 1;; ++rendered)
    {
        if (!DeliverPendingMessages())
            return cutoff();
        render({});
        const bool arrived = std::fabs(cutoff() - expected) <= kCutoffTolerance;
        // The deadline returns whatever the cutoff reads, so the caller has to compare it again.
        if ((arrived && rendered >= settled) || std::chrono::steady_clock::now() >= deadline)
            return cutoff();
    }
}
} // namespace

// The default preset must be loaded at the start. The second step sets out from where the first
// one ended, so the order of the two calls matters.
bool CheckPresetStepsByController(const BlockRenderer& render, const std::function<float()>& cutoff,
                                  double sampleRate, int blockSize)
{
    const float next =
        CutoffAfterController(render, cutoff, sampleRate, blockSize, kNextPresetController, kNextPresetCutoff);
    const float previous =
        CutoffAfterController(render, cutoff, sampleRate, blockSize, kPreviousPresetController, kDefaultCutoff);
    const bool passed =
        std::fabs(next - kNextPresetCutoff) <= kCutoffTolerance && std::fabs(previous - kDefaultCutoff) <= kCutoffTolerance;
    Report(passed, "preset steps by controller",
           "after CC " + juce::String(kNextPresetController) + " (Next Preset) Cutoff reads " + juce::String(next, 3) +
               " (\"Arp Pulse\", expected " + juce::String(kNextPresetCutoff, 3) + "), after CC " +
               juce::String(kPreviousPresetController) + " (Previous Preset) " + juce::String(previous, 3) +
               " (\"Default\", expected " + juce::String(kDefaultCutoff, 3) + "), within " +
               juce::String(kCutoffTolerance, 2));
    return passed;
}

// Expects the 440 Hz note to be held throughout, as none of the three checks starts it.
bool CheckMidiControllers(const BlockRenderer& render, double sampleRate, int blockSize)
{
    bool passed = CheckPitchBend(render, sampleRate, blockSize);
    // The call stands to the left of && so that it runs and reports even when an earlier check has
    // failed.
    passed = CheckModWheel(render, sampleRate, blockSize) && passed;
    passed = CheckBrightness(render, sampleRate, blockSize) && passed;
    return passed;
}
} // namespace DemoHost
