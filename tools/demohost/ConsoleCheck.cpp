/*
 * Loads the bundle, starts a ConsoleSession on it and sends console lines whose replies and sound
 * are then measured. While ConsoleClient awaits a reply, ConsoleDriver keeps playing blocks, and
 * those run the plug-in's messages. The checks share one plug-in and depend on their order, since
 * the cutoff set by one stays in force for the next.
 */
#include "ConsoleCheck.h"

#include "ConsoleClient.h"
#include "ConsoleSession.h"
#include "PitchMeter.h"
#include "PluginLoader.h"

#include <chrono>
#include <cmath>
#include <future>
#include <iostream>

namespace DemoHost
{
namespace
{
constexpr double kCheckRate = 48000.0;
constexpr int kCheckBlock = 512;
constexpr uint32_t kReplyTimeoutMs = 10000;

class ConsoleDriver
{
public:
    explicit ConsoleDriver(ConsoleSession& session)
        : mSession(session), mClient(kReplyTimeoutMs), mScratch(2, kCheckBlock)
    {
    }

    // The reply, the plug-in played and its messages run while the client waits.
    std::string Ask(const std::string& line)
    {
        return mClient.Ask(line, [this] { mSession.PlayBlock(mScratch, 0, kCheckBlock); });
    }

    juce::AudioBuffer<float> Play(double seconds)
    {
        juce::AudioBuffer<float> audio(2, static_cast<int>(seconds * kCheckRate));
        // The last block may be shorter, as PlayBlock cuts it to what is left: 0.3 s is 14400
        // frames, 28 blocks of 512 and one of 64.
        for (int done = 0; done < audio.getNumSamples(); done += kCheckBlock)
            mSession.PlayBlock(audio, done, kCheckBlock);
        return audio;
    }

private:
    ConsoleSession& mSession;
    ConsoleClient mClient;
    juce::AudioBuffer<float> mScratch;
};

// The mapped value of a get reply, "Name: value (normalized)"; NaN when there is none.
double MappedValue(const std::string& reply)
{
    const size_t colon = reply.find(": ");
    // For "Cutoff: 440 (0.5)" atof starts after the colon and space and stops at the next blank,
    // giving 440. NaN fails the callers' tolerance comparisons, so a reply without a value cannot
    // pass.
    return colon == std::string::npos ? std::nan("") : std::atof(reply.c_str() + colon + 2);
}

double ConsoleRms(const juce::AudioBuffer<float>& audio)
{
    return audio.getRMSLevel(0, 0, audio.getNumSamples());
}

bool ReportCheck(const char* name, bool passed, const juce::String& detail)
{
    std::cout << (passed ? "ok      " : "FAILED  ") << name << ": " << detail << std::endl;
    return passed;
}

// The pitch of a held note: its attack skipped, then measured; all notes released after.
double PitchOf(ConsoleDriver& console, const std::string& noteOn)
{
    console.Ask(noteOn);
    console.Play(0.3);
    const juce::AudioBuffer<float> held = console.Play(0.5);
    console.Ask("note off 0 all");
    console.Play(1.0);
    return MeasureFundamental(held.getReadPointer(0), held.getNumSamples(), kCheckRate, 50.0, 2000.0).value_or(0.0);
}

// Leaves the cutoff set. The level is taken after 0.3 s of attack, and the second played after the
// note-off lets the sound fade before the next measurement.
double LevelWithCutoff(ConsoleDriver& console, const std::string& cutoff)
{
    console.Ask("set Cutoff " + cutoff);
    console.Ask("note on 0 A3 100");
    console.Play(0.3);
    const double level = ConsoleRms(console.Play(0.5));
    console.Ask("note off 0 all");
    console.Play(1.0);
    return level;
}
} // namespace

int RunConsoleCheck(const juce::File& bundle)
{
    juce::String error;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> plugin =
        LoadVst3Plugin(bundle, kCheckRate, kCheckBlock, description, error);
    if (plugin == nullptr)
    {
        ReportCheck("load", false, error);
        return 1;
    }
    plugin->enableAllBuses();
    plugin->prepareToPlay(kCheckRate, kCheckBlock);
    bool passed = true;
    {
        std::unique_ptr<ConsoleSession> session = ConsoleSession::Start(*plugin, kCheckBlock, error);
        if (session == nullptr)
        {
            ReportCheck("bridge", false, error);
            return 1;
        }
        ConsoleDriver console(*session);

        const std::string initial = console.Ask("get Cutoff");
        // &= does not short-circuit, so later checks still run and report after one has failed.
        passed &= ReportCheck("get Cutoff", std::abs(MappedValue(initial) - 5023.8) <= 0.1 &&
                                           initial.find("(0.800000)") != std::string::npos,
                         initial);
        console.Ask("set Cutoff 440");
        const std::string after = console.Ask("get Cutoff");
        passed &= ReportCheck("set Cutoff 440", std::abs(MappedValue(after) - 440.0) <= 0.01, after);

        console.Ask("set Cutoff 20000");
        const double noted = PitchOf(console, "note on 0 A3 100");
        passed &= ReportCheck("note on 0 A3 100", std::abs(noted / 440.0 - 1.0) <= 0.01,
                         juce::String(noted, 2) + " Hz");
        // The bytes are hexadecimal: 0x45 is 69, the MIDI number of the 440 Hz A, and 0x64 is 100,
        // so the same pitch is expected as above.
        const double raw = PitchOf(console, "midi 90 45 64");
        passed &= ReportCheck("midi 90 45 64", std::abs(raw / 440.0 - 1.0) <= 0.01, juce::String(raw, 2) + " Hz");

        const double closed = LevelWithCutoff(console, "20");
        const double open = LevelWithCutoff(console, "20000");
        // 20 dB means that open is at least ten times closed. A closed level of exactly 0 has no
        // ratio: drop stays 0 and the check passes on closed == 0.0 instead.
        const double drop = closed > 0.0 && open > 0.0 ? 20.0 * std::log10(open / closed) : 0.0;
        passed &= ReportCheck("cutoff 20 against 20000", open > 0.0 && (closed == 0.0 || drop >= 20.0),
                         juce::String(drop, 1) + " dB quieter");
    }
    // The session has detached at the end of the scope above, before the plug-in's resources go.
    plugin->releaseResources();
    return passed ? 0 : 1;
}
} // namespace DemoHost
