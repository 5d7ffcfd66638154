// The host's audio calls: when a block is processed at all, when it is silence, and how a
// slot leaves its warm-up after a preset load.

#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/VST3/Controller/BaseControllerMessageListener.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsMixer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "basictools/Log.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <exception>

namespace WrapperLib
{
namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int32_t kWarmingUp = 1;
constexpr int32_t kWarmedUp = 2;
constexpr double kHighestSupportedSampleRate = 96000.0;

CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

// Only the block's own samples: the buffers may be longer than the block.
void WriteSilence(ProcessData& data)
{
    if (data.outputs == nullptr)
        return;
    const auto samples = static_cast<size_t>(data.numSamples);
    for (int32 bus = 0; bus < data.numOutputs; ++bus)
    {
        AudioBusBuffers& buffers = data.outputs[bus];
        for (int32 channel = 0; channel < buffers.numChannels; ++channel)
        {
            if (data.symbolicSampleSize == kSample64)
            {
                if (buffers.channelBuffers64 != nullptr && buffers.channelBuffers64[channel] != nullptr)
                    std::fill_n(buffers.channelBuffers64[channel], samples, 0.0);
            }
            else if (buffers.channelBuffers32 != nullptr && buffers.channelBuffers32[channel] != nullptr)
            {
                std::fill_n(buffers.channelBuffers32[channel], samples, 0.0f);
            }
        }
    }
}

bool IsStereoPair(SpeakerArrangement arrangement)
{
    return SpeakerArr::getChannelCount(arrangement) == 2;
}
} // namespace

tresult PLUGIN_API BaseController::process(ProcessData& data)
{
    // Set once: a locked store in every block would cost more than the test.
    if (!mAudioStarted.load(std::memory_order_relaxed))
        mAudioStarted.store(true);
    // A block of no samples is a host's parameter flush: its changes are played all the same.
    if (data.numSamples < 0)
        return kResultOk;
    try
    {
        const bool played = ProcessBlock(data);
        // A waiting preset load may go on: this block, and what it saw of the load, is over.
        // Only a state that says "requested" changes: the others are not written.
        for (std::atomic<int32_t>& state : mSlotLoadStates)
        {
            int32_t requested = 1;
            if (state.load(std::memory_order_relaxed) == requested)
                state.compare_exchange_strong(requested, 0);
        }
        // Whatever was not played is silence, never the host's stale buffers.
        if (!played || !mInitialized.load())
            WriteSilence(data);
        return kResultOk;
    }
    catch (...)
    {
        Logger().Log("internal", CLog::kError, "Unknown error in BaseProcessr process");
        return kResultFalse;
    }
}

bool BaseController::ProcessBlock(ProcessData& data)
{
    if (mPlugInsMixer == nullptr || mProcessDataManager == nullptr || mPlugInsManager == nullptr)
        return false;
    if (mHostState.IsApplying())
        return false;
    const bool played = mPlugInsMixer->Process(data, mMultiCore.load());
    if (played)
        AdvanceWarmUp(data);
    return played;
}

void BaseController::AdvanceWarmUp(const ProcessData& data)
{
    // Without a process context there is no rate to count 50 ms in: the count waits.
    if (data.processContext == nullptr || data.processContext->sampleRate <= 0.0)
        return;
    const auto needed = static_cast<int32_t>(0.05 * data.processContext->sampleRate);
    const uint32_t slots = std::min<uint32_t>(static_cast<uint32_t>(mPlugInsManager->GetSlotCount()), kSlotCount);
    for (uint32_t slot = 0; slot < slots; ++slot)
    {
        // The state first: only while it says "warming up" does the load road wait, its
        // processors in place; at any other time a part load may be replacing the handler.
        if (mWarmUpStates[slot].load() != kWarmingUp || mPlugInsManager->GetHandler(slot) == nullptr)
            continue;
        mWarmUpSamples[slot] += data.numSamples;
        if (mWarmUpSamples[slot] >= needed)
        {
            mWarmUpSamples[slot] = 0;
            mWarmUpStates[slot].store(kWarmedUp);
        }
    }
}

tresult PLUGIN_API BaseController::setupProcessing(ProcessSetup& setup)
{
    CLog& log = Logger();
    log.Log("init", CLog::kNotice, "BaseController::setupProcessing");
    tresult result = SingleComponentEffect::setupProcessing(setup);
    if (result != kResultOk)
    {
        log.Log("init", CLog::kError, "AudioEffect::setupProcessing failed ");
        result = kResultFalse;
    }
    // The processors are set up even for a refused sample size: the host may retry with
    // another without setting the rate again.
    if (mPlugInsMixer != nullptr)
        mPlugInsMixer->SetUpProcessing(static_cast<float>(setup.sampleRate));
    else
        log.Log("init", CLog::kError, "No plugin mixer at this stage ");
    // The engine is made for rates up to 96 kHz: above, the user is warned once the editor shows.
    if (setup.sampleRate > kHighestSupportedSampleRate)
        mMessaging.Post(BaseControllerMessageListener::eHighSampleRateWarning, 0, 0.0f);
    if (mProcessDataManager != nullptr)
    {
        // Changing the rate recreated the feedback rings: their old addresses are gone.
        mProcessDataManager->SetSampleRate(setup.sampleRate);
        const uint32_t slots = mPlugInsManager == nullptr ? 1 : static_cast<uint32_t>(mPlugInsManager->GetSlotCount());
        for (uint32_t slot = 0; slot < slots && slot < kSlotCount; ++slot)
            if (HasInstrument(slot))
            {
                // A description fault must not leave through the host's call.
                try
                {
                    BindStreamParameters(slot);
                }
                catch (const std::exception& error)
                {
                    log.Log("init", CLog::kError, "stream parameters of slot ", slot, " not bound: ", error.what());
                }
            }
    }
    return result;
}

tresult PLUGIN_API BaseController::setActive(TBool state)
{
    // The start-up values reach the parameters without the change road that keeps the flag.
    mMultiCore.store(ReadMultiCoreParameter());
    if (mPlugInsMixer != nullptr)
        mPlugInsMixer->SetParallelProcessing(state != 0);
    return kResultOk;
}

tresult PLUGIN_API BaseController::setProcessing(TBool /*state*/)
{
    return kResultOk;
}

tresult PLUGIN_API BaseController::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                      SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns != 0 && (inputs == nullptr || !IsStereoPair(inputs[0])))
        return kResultFalse;
    if (numOuts != 0 && (outputs == nullptr || !IsStereoPair(outputs[0])))
        return kResultFalse;
    return kResultOk;
}

uint32 PLUGIN_API BaseController::getLatencySamples()
{
    if (mPlugInsManager == nullptr || mPlugInsManager->GetSlotCount() == 0)
    {
        Logger().Log("process", CLog::kError, "invalid processor slot id");
        return 0;
    }
    const PlugInHandler* handler = mPlugInsManager->GetHandler(0);
    // A version-4 processor answers its own; older ones state it in their information.
    return handler != nullptr ? handler->GetEffectiveBlockSize() : 0;
}
} // namespace WrapperLib
