/*
 * Runs a JUCE message thread that loads three plug-in instances, pumps messages while another
 * thread uses them, then tears them down. The constructor starts Run on mThread and blocks until
 * Started reports the outcome, so loading is over when it returns. mMutex guards the two flags
 * that join the threads: mStarted goes from Run to the constructor, mStop from the destructor to
 * Run. A failed load still ends in the message loop, so the thread lives until destruction either
 * way.
 */
#include "HostSession.h"

#include "BenchJuceProcessor.h"
#include "MessagePump.h"
#include "PluginLoader.h"

#include <cstdlib>

namespace HostCompare
{
namespace
{
constexpr int kMessageLoopSliceMs = 5;

void SetEnvironment(const char* name, int value)
{
    // The last argument overwrites an earlier value, which Run needs because it sets the same
    // variables more than once.
    setenv(name, std::to_string(value).c_str(), 1);
}

std::vector<juce::AudioProcessorParameter*> Automatable(juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> chosen;
    // The pointers collected here belong to the plug-in, so they must be dropped before the
    // instance is destroyed.
    const juce::AudioProcessorParameter* bypass = plugin.getBypassParameter();
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
    {
        if (static_cast<int>(chosen.size()) == kMaxAutomated)
            break;
        if (parameter == bypass || !parameter->isAutomatable() || parameter->isMetaParameter() ||
            parameter->getName(64).startsWith("MIDI CC"))
            continue;
        chosen.push_back(parameter);
    }
    return chosen;
}
} // namespace

HostSession::HostSession(const std::filesystem::path& ours, const std::filesystem::path& juceWrapper,
                         int checkAllocationsPerBlock)
    : mThread([this, ours, juceWrapper, checkAllocationsPerBlock] { Run(ours, juceWrapper, checkAllocationsPerBlock); })
{
    std::unique_lock<std::mutex> lock(mMutex);
    // The wait releases the mutex so that Started can take it; the predicate also covers a thread
    // that finished loading before this line.
    mChanged.wait(lock, [this] { return mStarted; });
}

HostSession::~HostSession()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mThread.join();
}

void HostSession::Started(std::string error)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The message is stored before the flag is raised, so a woken constructor finds it complete.
    mError = std::move(error);
    mStarted = true;
    mChanged.notify_all();
}

bool HostSession::Load(const std::filesystem::path& bundle, SLoadedPlugin& plugin)
{
    juce::String error;
    plugin.mInstance = DemoHost::LoadVst3Plugin(juce::File(bundle.string()), kSampleRate, kBlockSize,
                                                plugin.mDescription, error);
    if (plugin.mInstance == nullptr)
    {
        Started(error.toStdString());
        return false;
    }
    plugin.mInstance->enableAllBuses();
    plugin.mInstance->prepareToPlay(kSampleRate, kBlockSize);
    plugin.mHostParameters = plugin.mInstance->getParameters().size();
    plugin.mAutomatable = Automatable(*plugin.mInstance);
    return true;
}

void HostSession::Run(std::filesystem::path ours, std::filesystem::path juceWrapper, int checkAllocationsPerBlock)
{
    juce::ScopedJuceInitialiser_GUI juce;
    {
        using namespace BenchJuceWrapper;
        // The wrapper adds host parameters of its own (bypass, MIDI controllers): an instance with
        // none of the processor's tells how many, and doubles as the counter's check.
        SetEnvironment(kParameterCountVariable, 0);
        SetEnvironment(kAllocationsVariable, checkAllocationsPerBlock);
        // A failed first load skips the second, so Started is called just once, with the first
        // error.
        const bool loaded = Load(ours, mOurs) && Load(juceWrapper, mAllocatingCheck);
        // Cleared before the next load, so that the instance compared with ours does not get the
        // check's allocation setting.
        SetEnvironment(kAllocationsVariable, 0);
        if (loaded)
        {
            // With 70 host parameters on our side and 20 on the bare wrapper, 50 are asked for,
            // and the wrapper's own 20 bring its total back to 70.
            const int own = mOurs.mHostParameters - mAllocatingCheck.mHostParameters;
            SetEnvironment(kParameterCountVariable, std::max(0, own));
            if (Load(juceWrapper, mJuceWrapper))
            {
                DemoHost::DeliverPendingMessages();
                Started(own < 0 ? "our plug-in has fewer host parameters than JUCE's wrapper adds by itself" : "");
            }
        }
    }

    juce::MessageManager& messages = *juce::MessageManager::getInstance();
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mStop)
                break;
        }
        // The loop runs in short slices because mStop is looked at only between them; a longer
        // slice would delay the join in the destructor.
        messages.runDispatchLoopUntil(kMessageLoopSliceMs);
    }
    for (SLoadedPlugin* plugin : {&mOurs, &mJuceWrapper, &mAllocatingCheck})
    {
        if (plugin->mInstance != nullptr)
            plugin->mInstance->releaseResources();
        // The raw parameter pointers go before the instances that own them.
        plugin->mAutomatable.clear();
    }
    DemoHost::DeliverPendingMessages();
    for (SLoadedPlugin* plugin : {&mOurs, &mJuceWrapper, &mAllocatingCheck})
        plugin->mInstance.reset();
    // Messages posted by the destructors are delivered while JUCE is still initialised; the
    // initialiser above ends with this function.
    DemoHost::DeliverPendingMessages();
}
} // namespace HostCompare
