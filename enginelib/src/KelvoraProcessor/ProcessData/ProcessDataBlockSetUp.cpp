// Audio side, before each processor's block: completes the slot's processor data block with
// the host's buses, what the message thread queued, the host's automation and its notes.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataPosition.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/Log.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace WrapperLib
{
namespace
{
constexpr const char* kSetUpOperation = "SetUpKelvoraProcessData";
constexpr int32_t kMaxBoundChannels = 2; // the mixer's pointer arrays hold two channels per bus

int32_t ChannelCount(const Steinberg::Vst::AudioBusBuffers* buses, int32_t busCount, int32_t bus)
{
    if (buses == nullptr || bus >= busCount || buses[bus].numChannels < 0)
        return 0;
    return buses[bus].numChannels;
}

// Points the block's channel array at up to two channels of the bus; the number actually bound,
// so that the count handed to the processor never exceeds the pointers it can read.
int32_t BindChannels(float** pointers, const Steinberg::Vst::AudioBusBuffers& bus, int32_t channels)
{
    if (pointers == nullptr || bus.channelBuffers32 == nullptr)
        return 0;
    const int32_t bound = channels < kMaxBoundChannels ? channels : kMaxBoundChannels;
    for (int32_t channel = 0; channel < bound; ++channel)
    {
        if (bus.channelBuffers32[channel] == nullptr)
            return channel;
        pointers[channel] = bus.channelBuffers32[channel];
    }
    return bound;
}

void BindHostBuses(const Steinberg::Vst::ProcessData& data, Processor::KelvoraProcessData& block)
{
    CLog* log = CSingleton<CLog>::Instance();
    // As the mixer set the counts from the processor's information.
    const bool auxOnly = block.mAuxInputNumber != 0 && block.mInputNumber == 0;
    block.mSampleNumber = data.numSamples;
    const int32_t outputs = ChannelCount(data.outputs, data.numOutputs, 0);
    // Aux-only processors take their side chain from the first input bus, the others from the
    // second.
    const int32_t auxBus = auxOnly ? 0 : 1;
    const int32_t inputs = auxOnly ? 0 : ChannelCount(data.inputs, data.numInputs, 0);
    const int32_t aux = ChannelCount(data.inputs, data.numInputs, auxBus);

    if (data.outputs == nullptr || data.numOutputs <= 0)
    {
        log->Log("process", CLog::kInfo, PROCESS_DATA_POSITION(kSetUpOperation), "no output bus ...");
        // Nothing was bound: the processor must not read the mixer's arrays as host channels.
        block.mOutputNumber = 0;
        block.mInputNumber = 0;
        block.mInputs = nullptr;
        block.mAuxInputNumber = 0;
        block.mAuxInputs = nullptr;
        return;
    }

    if (inputs > kMaxBoundChannels)
        log->Log("process", CLog::kInfo, PROCESS_DATA_POSITION(kSetUpOperation), "nb of channels not supported: ",
                 inputs);
    block.mInputNumber = inputs > 0 ? BindChannels(block.mInputs, data.inputs[0], inputs) : 0;
    if (block.mInputNumber == 0)
        block.mInputs = nullptr;

    if (outputs < 1 || outputs > kMaxBoundChannels)
        log->Log("process", CLog::kInfo, PROCESS_DATA_POSITION(kSetUpOperation), "nb of channels not supported: ",
                 outputs);
    block.mOutputNumber = outputs > 0 ? BindChannels(block.mOutputs, data.outputs[0], outputs) : 0;

    if (aux > kMaxBoundChannels)
        log->Log("process", CLog::kInfo, PROCESS_DATA_POSITION(kSetUpOperation),
                 "nb of aux channels not supported: ", aux);
    block.mAuxInputNumber = aux > 0 ? BindChannels(block.mAuxInputs, data.inputs[auxBus], aux) : 0;
    if (block.mAuxInputNumber == 0)
        block.mAuxInputs = nullptr;
}
} // namespace

void ProcessDataManager::SetUpKelvoraProcessData(Steinberg::Vst::ProcessData& data,
                                                 Processor::KelvoraProcessData& block, uint32_t slot,
                                                 IProcessorSlots& slots)
{
    CLog* log = CSingleton<CLog>::Instance();
    if (!mSetUp.load())
        log->Log("message", CLog::kError, PROCESS_DATA_POSITION(kSetUpOperation), "you need to call setup first");
    if (slot >= kProcessDataSlotCount)
    {
        log->Log("process", CLog::kError, PROCESS_DATA_POSITION(kSetUpOperation),
                 "This function be called from the audio thread, OR the audio thread ID is wrong which means "
                 "another functions has been called from the wrong thread");
        return;
    }

    block.mMidiPacketNumber = 0;
    block.mMidiOutPacketNumber = 0;
    block.mParamPacketNumber = 0;
    block.mOutputParamNumber = 0;
    block.mOutputDataNumber = 0;
    block.mMessagePacketNumber = 0;

    BindHostBuses(data, block);

    block.mFeedbackNumber = 0;
    if (PlugInHandler* handler = GetHandler(slot, slots))
    {
        block.mFeedbackNumber = handler->GetFeedbackNumber();
        if (block.mFeedbackNumber != 0)
            block.mFeedbackStreams = handler->GetFeedbackBuffers();
    }

    TakeQueuedInput(block, slot);

    SlotQueues& queues = *mSlotQueues;
    block.mMidiPackets = queues.mMidiPackets[slot].data();
    block.mMidiOutPackets = queues.mMidiOutPackets[slot].data();
    block.mMidiOutPacketNumber = 0;

    if (data.inputParameterChanges != nullptr)
        ProcessHostParameterChanges(data, block, slot, slots);
    if (data.inputEvents != nullptr)
        ProcessHostEvents(data, block, slot);
    // What the host played reaches the message thread without waiting for the processor.
    SignalQueuedOutputs();
}

void ProcessDataManager::TakeQueuedInput(Processor::KelvoraProcessData& block, uint32_t slot)
{
    SlotQueues& queues = *mSlotQueues;
    block.mMessagePackets = queues.mMessagePackets[slot].data();
    block.mMessagePacketNumber = static_cast<uint32_t>(
        queues.mMessageInputQueue[slot].pop(block.mMessagePackets, kMessagePacketCapacity));

    // What the message thread queued goes first; the packets this thread deferred from the
    // previous block follow while there is room, the rest wait for the next block.
    Processor::ParameterPacket* params = queues.mParamPackets[slot].data();
    block.mParamPackets = params;
    std::size_t taken = queues.mParamInputQueue[slot].pop(params, kParamPacketCapacity);
    taken += queues.mDelayedParamQueue[slot].pop(params + taken, kParamPacketCapacity - taken);
    block.mParamPacketNumber = static_cast<uint32_t>(taken);

    queues.mMidiInputQueue[slot].consume_all(
        [&](const Processor::KelvoraMIDIPacket& packet) { ProcessMidiEventInSlots(slot, block, packet, true); });
}
} // namespace WrapperLib
