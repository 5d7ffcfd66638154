#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace HostCompare
{
inline constexpr double kSampleRate = 48000.0;
inline constexpr int kBlockSize = 512;
inline constexpr int kMaxAutomated = 64;

// One plug-in as JUCE's VST3 host sees it, prepared to play.
struct SLoadedPlugin
{
    std::unique_ptr<juce::AudioPluginInstance> mInstance;
    juce::PluginDescription mDescription;
    // The first automatable host parameters that are neither bypass nor MIDI controller ones:
    // those the benchmark automates.
    std::vector<juce::AudioProcessorParameter*> mAutomatable;
    int mHostParameters = 0;
};

// JUCE's message thread, as a host has it: it loads and prepares the plug-ins, then runs the
// message loop (the host's parameter updates to the controllers, the plug-ins' own timers)
// until destruction, while the benchmark's thread plays the audio thread.
class HostSession
{
public:
    // Ours, then JUCE's wrapper with as many host parameters, then a JUCE wrapper instance that
    // allocates in every block (the counter's check).
    HostSession(const std::filesystem::path& ours, const std::filesystem::path& juceWrapper,
                int checkAllocationsPerBlock);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Empty when all plug-ins are loaded and prepared; else why not.
    const std::string& Error() const { return mError; }
    SLoadedPlugin& Ours() { return mOurs; }
    SLoadedPlugin& JuceWrapper() { return mJuceWrapper; }
    SLoadedPlugin& AllocatingCheck() { return mAllocatingCheck; }

private:
    void Run(std::filesystem::path ours, std::filesystem::path juceWrapper, int checkAllocationsPerBlock);
    bool Load(const std::filesystem::path& bundle, SLoadedPlugin& plugin);
    void Started(std::string error);

    SLoadedPlugin mOurs;
    SLoadedPlugin mJuceWrapper;
    SLoadedPlugin mAllocatingCheck;
    std::string mError;

    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mStarted = false;
    bool mStop = false;
    std::thread mThread;
};
} // namespace HostCompare
