// The mixer's part of each slot's processor data block: buffers, transport and the routing
// of the parts into the main processor.

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsMixer.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

namespace WrapperLib
{
namespace
{
// The musical position in quarter notes; while playing without a valid tempo or position it
// follows from the project time.
float MusicalPosition(const Steinberg::Vst::ProcessContext& context, float tempo, float sampleRate)
{
    using Steinberg::Vst::ProcessContext;
    const bool playing = (context.state & ProcessContext::kPlaying) != 0;
    const bool tempoValid = (context.state & ProcessContext::kTempoValid) != 0;
    const bool positionValid = (context.state & ProcessContext::kProjectTimeMusicValid) != 0;
    // While playing, the host's own position needs both flags; if either is missing it is worked
    // out below. While stopped, the host's value is taken whatever the flags say.
    if (!playing || (tempoValid && positionValid))
        return static_cast<float>(context.projectTimeMusic);
    // Written this way round, the test also catches a NaN rate, along with zero and negative ones,
    // before the division.
    if (!(sampleRate > 0.0f))
        return 0.0f;
    // Samples over rate are seconds, and tempo over 60 is quarter notes per second: 88200 samples
    // at 44100 Hz and 120 BPM are 2 s, so 4. The product is taken in double because a long
    // project's sample count exceeds what a float holds exactly.
    return static_cast<float>(static_cast<double>(context.projectTimeSamples) * tempo / (sampleRate * 60.0));
}
} // namespace

void PlugInsMixer::PrepareSlotBlock(Steinberg::Vst::ProcessData& data, uint32_t slot, PlugInHandler& handler,
                                    uint32_t slotCount)
{
    Processor::KelvoraProcessData& block = mSlots[slot].mData;
    const Processor::ProcessorInfo& info = handler.GetProcessorInfo();
    block.mOutputs = mOutputChannels[slot].data();
    block.mOutputNumber = 2;
    block.mInputs = mInputChannels[slot].data();
    block.mInputNumber = static_cast<int32_t>(info.mInputNumber);
    if (info.mVersion > 3)
    {
        block.mAuxInputs = mAuxInputChannels[slot].data();
        block.mAuxInputNumber = static_cast<int32_t>(info.mAuxInputNumber);
    }
    block.mSampleNumber = data.numSamples;

    const bool versionThree = info.mVersion >= 3;
    Processor::SBlockTransport& transport = versionThree ? block.mTransportV3 : block.mTransport;
    // The block outlives the call, so without a context rate, tempo and play state stay as the
    // last block left them.
    if (data.processContext != nullptr)
    {
        const Steinberg::Vst::ProcessContext& context = *data.processContext;
        transport.mSampleRate = static_cast<float>(context.sampleRate);
        const bool tempoValid = (context.state & Steinberg::Vst::ProcessContext::kTempoValid) != 0;
        transport.mTempo = tempoValid ? static_cast<float>(context.tempo) : 120.0f;
        transport.mPlaying = (context.state & Steinberg::Vst::ProcessContext::kPlaying) != 0 ? 1 : 0;
        if (versionThree)
            block.mMusicalPosition = MusicalPosition(context, transport.mTempo, transport.mSampleRate);
    }
    transport.mOffline = data.processMode == Steinberg::Vst::kOffline ? 1 : 0;
    // From version 3 on this copies the transport, so both members agree. For older processors it
    // assigns mTransport to itself and leaves mTransportV3 untouched.
    block.mTransport = transport;

    mProcessDataManager->SetUpKelvoraProcessData(data, block, slot, *mPlugInsManager);

    // The routing follows the manager's set-up so that the pointers and counts written here are
    // the ones the processor gets. With a single slot, slot 0 keeps its inputs from before.
    if (slot == 0 && slotCount >= 2)
    {
        // The parts render into the mixer's buffers and reach the main processor as inputs.
        block.mInputNumber = static_cast<int32_t>(2 * (slotCount - 1));
        for (uint32_t channel = 0; channel < 2 * (slotCount - 1); ++channel)
            mInputChannels[0][channel] = mPartBuffers[channel].data();
        block.mInputs = mInputChannels[0].data();
    }
    else if (slot != 0)
    {
        // Slot 1 writes buffers 0 and 1, slot 2 writes 2 and 3, the order in which slot 0 reads
        // them as inputs.
        mOutputChannels[slot][0] = mPartBuffers[2 * (slot - 1)].data();
        mOutputChannels[slot][1] = mPartBuffers[2 * (slot - 1) + 1].data();
        block.mOutputs = mOutputChannels[slot].data();
        block.mOutputNumber = 2;
    }
}
} // namespace WrapperLib
