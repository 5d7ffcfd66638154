/*
 * Drives a SynthEngine from the host's calls and collects what it reports back. Process takes a
 * block that carries its own data, parameter and MIDI lists; ProcessBlock instead uses the values
 * already set and the events queued by ProcessEvent. Both render through RenderBlock and end in
 * FinishBlock, which queues the meter, harmonics and scope messages in mOutputs. The host receives
 * these in the block record or through the GetOutput calls.
 */
#include "processors/ReferenceProcessor.h"

#include "processors/ProcessorTiming.h"

#include <algorithm>
#include <cstring>

namespace VexoSynth
{
using namespace Processor;

namespace
{
constexpr uint32_t kOutputChannels = 2;
// Two stereo pairs: the host's input, or the two parts of a multi-part instrument.
constexpr uint32_t kInputChannels = 4;
constexpr uint32_t kFeedbackStreams = 2; // the mono mix twice: for the oscilloscope and the spectrum

// The low four bits hold the MIDI channel, so 0x93 is masked to 0x90 and counts as a note-on on
// any channel.
bool IsNoteMessage(uint8_t status)
{
    const uint8_t type = status & 0xF0;
    return type == 0x80 || type == 0x90;
}

// Frames [start, start + count) of the outputs. The silent variant keeps everything around the
// synthesis (parameters, notes, their echoes) and writes zeros: a yardstick for the layers that
// carry the processor.
void RenderFrames(SynthEngine& engine, float* const* outputs, uint32_t outputCount, const float* const* inputs,
                  uint32_t inputCount, uint32_t start, uint32_t count, float* feedback)
{
#ifdef VEXO_SILENT_PROCESSOR
    (void)engine;
    (void)inputs;
    (void)inputCount;
    // start is an offset into the whole block, not into a segment, so successive calls fill
    // adjoining ranges of the same buffers.
    for (uint32_t channel = 0; channel < outputCount; ++channel)
        if (outputs[channel] != nullptr)
            std::fill(outputs[channel] + start, outputs[channel] + start + count, 0.0f);
    if (feedback != nullptr)
        std::fill(feedback + start, feedback + start + count, 0.0f);
#else
    engine.Render(outputs, outputCount, inputs, inputCount, start, count, feedback);
#endif
}
} // namespace

ReferenceProcessor::ReferenceProcessor()
{
    mInfo.mParameterNumber = kParamCount;
    mInfo.mOutputNumber = kOutputChannels;
    mInfo.mInputNumber = kInputChannels;
    mInfo.mFeedbackNumber = kFeedbackStreams;
    mInfo.mBlockSize = mBlockSize;
    mInfo.mVersion = kInterfaceVersion;
    mInfo.mAuxInputNumber = 0;
    // From version 5 the MIDI output travels with each internal block.
    mInfo.mRebufferedOutputEvents = kInterfaceVersion >= 5 ? 1 : 0;
}

bool ReferenceProcessor::Initialize(IProcessorHandler* handler)
{
#ifdef VEXO_FAULT_INIT
    (void)handler;
    // This variant fails here to let a host's handling of a refused initialisation be tested.
    return false;
#else
    mProcessorHandler = handler;
    if (handler != nullptr)
        handler->Log("Vexo V processor ready", kLogNotice);
    return true;
#endif
}

bool ReferenceProcessor::Terminate()
{
    mEngine.Reset();
    mOutputs.Clear();
    // Events still queued belong to the ended session; left in place, they would play in the first
    // block after a restart.
    mPendingCount = 0;
    mProcessorHandler = nullptr;
    return true;
}

// Output and events from before the set-up are dropped, since their sample offsets refer to blocks
// of the old configuration.
bool ReferenceProcessor::SetUp(const SProcessSetUp& setUp)
{
    mEngine.SetSampleRate(setUp.mSampleRate);
    mOutputs.Clear();
    mPendingCount = 0;
    return true;
}

bool ReferenceProcessor::GetParameterInfo(uint32_t position, int32_t* index, ProcessorParamInfo* info)
{
    if (position >= kParamCount || index == nullptr || info == nullptr)
        return false;
#ifdef VEXO_FAULT_PARAM_INFO
    // The fault variants below disturb single entries: one parameter without information, or the
    // input level reported under the cutoff's name or index.
    if (position == kUnison)
        return false;
#endif
    const char* name = ParamSpec(position).mName;
    int32_t reported = static_cast<int32_t>(position);
#ifdef VEXO_FAULT_DUPLICATE_NAME
    if (position == kInputLevel)
        name = ParamSpec(kCutoff).mName;
#endif
#ifdef VEXO_FAULT_DUPLICATE_INDEX
    if (position == kInputLevel)
        reported = static_cast<int32_t>(kCutoff);
#endif
    std::strncpy(info->mName, name, kParamNameSize - 1);
    info->mName[kParamNameSize - 1] = '\0';
    info->mValuesNb = ParamSpec(position).mValuesNb;
    *index = reported;
    return true;
}

bool ReferenceProcessor::GetParameterValue(uint32_t index, float* value)
{
    if (value == nullptr)
        return false;
    // The meter is answered from the peak FinishBlock stored for the last block; the engine
    // handles the other indices.
    if (index == kMeter)
    {
        *value = mMeter;
        return true;
    }
    return mEngine.GetParameter(index, *value);
}

bool ReferenceProcessor::SetParameterValue(uint32_t index, float value)
{
    // Process also calls this while its own timer runs. The shared depth count lets only the
    // outermost timer add its ticks, so the time is not counted twice.
    VEXO_TIMED_ENTRY;
    // The meter is an output: values sent back to it are accepted and have no effect.
    if (index == kMeter)
        return true;
    return mEngine.SetParameter(index, value);
}

// Can be called twice: a null buffer or one that is too small returns false but leaves the needed
// size in *size, and a second call with that much room gets the bytes.
bool ReferenceProcessor::GetParameterData(uint32_t index, void* buffer, uint32_t* size)
{
    if (index != kHarmonics || size == nullptr)
        return false;
    if (buffer == nullptr || *size < kHarmonicCount)
    {
        *size = kHarmonicCount; // what it would take
        return false;
    }
    std::memcpy(buffer, mEngine.GetHarmonics().data(), kHarmonicCount);
    *size = kHarmonicCount;
    return true;
}

bool ReferenceProcessor::SetParameterData(uint32_t index, const void* data, uint32_t* size)
{
    VEXO_TIMED_ENTRY;
    // The scope's frequencies are an output: data sent back to them has no effect.
    if (index == kScopeFrequencies)
        return true;
    // Null data is accepted together with size 0. On success *size is replaced by the count the
    // engine returns, so the caller must pass a variable it can afford to have changed.
    if (index != kHarmonics || size == nullptr || (data == nullptr && *size > 0))
        return false;
    *size = mEngine.SetHarmonics(static_cast<const uint8_t*>(data), *size);
    mHarmonicsChanged = true; // reported back with the next block
    return true;
}

void ReferenceProcessor::ProcessEvent(const KelvoraMIDIPacket& packet)
{
    VEXO_TIMED_ENTRY;
    // Events beyond the queue's capacity are dropped. ProcessInternalBlock empties the queue with
    // each block.
    if (mPendingCount < mPendingEvents.size())
        mPendingEvents[mPendingCount++] = packet;
}

bool ReferenceProcessor::GetOutputParameters(ParameterPacket** list, uint32_t* count)
{
    return mOutputs.TakeParameters(list, count);
}

bool ReferenceProcessor::GetOutputData(MessagePacket** list, uint32_t* count)
{
    return mOutputs.TakeData(list, count);
}

bool ReferenceProcessor::GetOutputEvents(KelvoraMIDIPacket** list, uint32_t* count)
{
    return mOutputs.TakeMidi(list, count);
}

// Splits the block at the events, so that each one takes effect at its own sample: the audio up to
// the event is rendered first, then the engine gets the message. Events should come in order of
// offset, since rendered audio can't be revisited.
bool ReferenceProcessor::RenderBlock(KelvoraProcessData& block, const KelvoraMIDIPacket* events,
                                     uint32_t eventCount)
{
    if (block.mOutputs == nullptr || block.mOutputNumber < 0 || block.mSampleNumber < 0)
        return false;
    const uint32_t frames = static_cast<uint32_t>(block.mSampleNumber);
    const uint32_t outputs = static_cast<uint32_t>(block.mOutputNumber);
    // A missing input array or a negative channel count becomes zero inputs, so the unsigned count
    // can't wrap to a huge number.
    const uint32_t inputs = block.mInputs != nullptr ? static_cast<uint32_t>(std::max(0, block.mInputNumber)) : 0;
    float* feedback = nullptr;
    if (block.mFeedbackStreams != nullptr && block.mFeedbackNumber > 0)
        feedback = block.mFeedbackStreams[0];

    uint32_t position = 0;
    for (uint32_t i = 0; events != nullptr && i < eventCount; ++i)
    {
        const KelvoraMIDIPacket& event = events[i];
        // Limits the offset to the part not yet rendered. In a block of 64 frames, offsets 10, 5
        // and 100 become 10, 10 and 64: the second event renders no frames, the third renders 54.
        // As position never exceeds frames, the clamp's bounds stay in order.
        const uint32_t offset =
            std::clamp<uint32_t>(static_cast<uint32_t>(std::max(0, event.mSampleOffset)), position, frames);
        RenderFrames(mEngine, block.mOutputs, outputs, block.mInputs, inputs, position, offset - position, feedback);
        position = offset;
        // HandleMidi stands first because every event must reach the engine; only notes it accepts
        // are echoed.
        if (!mEngine.HandleMidi(event.mStatus, event.mData1, event.mData2) || !IsNoteMessage(event.mStatus))
            continue;
        KelvoraMIDIPacket echo{};
        echo.mStatus = event.mStatus;
        echo.mData1 = event.mData1;
        echo.mData2 = event.mData2;
        // An event moved to the end of the block would lie one past the last frame, so its echo
        // goes to frame 63 of 64. The test for zero frames keeps frames - 1 from wrapping.
        echo.mSampleOffset = static_cast<int32_t>(frames > 0 ? std::min(offset, frames - 1) : 0);
        echo.mLength = 3;
        // The echo goes to two places: the list behind GetOutputEvents and the array an internal
        // block attaches to its record. When either is full the echo is lost there, but the note
        // still sounds.
        mOutputs.AddMidi(echo);
        if (mBlockMidiCount < mBlockMidi.size())
            mBlockMidi[mBlockMidiCount++] = echo;
    }
    // Renders what follows the last event, or the whole block when there was none.
    RenderFrames(mEngine, block.mOutputs, outputs, block.mInputs, inputs, position, frames - position, feedback);
    // Each stream's ring has one reader, so every further stream carries the same mono mix.
    for (uint32_t stream = 1; block.mFeedbackStreams != nullptr && stream < block.mFeedbackNumber; ++stream)
    {
        float* copy = block.mFeedbackStreams[stream];
        if (copy == nullptr)
            continue;
        // Without a first stream there is no mix to copy, so the further streams get silence
        // instead of keeping old samples.
        if (feedback != nullptr)
            std::copy(feedback, feedback + frames, copy);
        else
            std::fill(copy, copy + frames, 0.0f);
    }
    return true;
}

// Must run after rendering, because the peak and the held notes are those the block left in the
// engine.
void ReferenceProcessor::FinishBlock()
{
    mMeter = mEngine.TakePeak();
    mOutputs.AddMeter(kMeter, mMeter);
    // The flag gathers any number of changes since the last report into one message with the
    // engine's current harmonics, which may differ from the bytes that were sent in.
    if (mHarmonicsChanged)
    {
        mOutputs.SetData(kHarmonics, mEngine.GetHarmonics().data(), kHarmonicCount);
        mHarmonicsChanged = false;
    }
    const std::array<float, kScopeNoteCount> held = mEngine.GetHeldNoteFrequencies();
    // Compared with the last reported set, so a held chord causes one message and not one per
    // block.
    if (held != mScopeFrequencies)
    {
        mScopeFrequencies = held;
        // SetData takes bytes, so the floats are copied in their memory layout; it copies them
        // again, which lets this buffer be local.
        uint8_t bytes[sizeof held];
        std::memcpy(bytes, held.data(), sizeof held);
        mOutputs.SetData(kScopeFrequencies, bytes, sizeof held);
    }
}

bool ReferenceProcessor::Process(KelvoraProcessData* block)
{
    VEXO_TIMED_ENTRY;
    if (block == nullptr)
        return false;
    // The host's own block: its lists are this block's input, its output fields this
    // block's output.
    mOutputs.Clear();
    mBlockMidiCount = 0;
    for (uint32_t i = 0; block->mMessagePackets != nullptr && i < block->mMessagePacketNumber; ++i)
    {
        const MessagePacket& message = block->mMessagePackets[i];
        // A copy, because SetParameterData writes the accepted size back and the host's message
        // must stay unchanged.
        uint32_t size = static_cast<uint32_t>(message.mSize);
        // A negative index is skipped; cast to unsigned it would become a very large parameter
        // number.
        if (message.mIndex >= 0)
            SetParameterData(static_cast<uint32_t>(message.mIndex), message.mData, &size);
    }
    // Parameter changes take effect at the block start.
    for (uint32_t i = 0; block->mParamPackets != nullptr && i < block->mParamPacketNumber; ++i)
        if (block->mParamPackets[i].mIndex >= 0)
            SetParameterValue(static_cast<uint32_t>(block->mParamPackets[i].mIndex), block->mParamPackets[i].mValue);
    // On failure FinishBlock is skipped, so a pending harmonics change stays flagged for a later
    // block.
    if (!RenderBlock(*block, block->mMidiPackets, block->mMidiPacketNumber))
        return false;
    FinishBlock();

    // Parameters and data are handed over as pointers into mOutputs, valid until a later block
    // overwrites them, while MIDI is copied into the host's array. All three lists count as taken
    // afterwards, so GetOutput calls find them empty.
    mOutputs.TakeParameters(&block->mOutputParams, &block->mOutputParamNumber);
    mOutputs.TakeData(&block->mOutputData, &block->mOutputDataNumber);
    KelvoraMIDIPacket* midi = nullptr;
    uint32_t midiCount = 0;
    mOutputs.TakeMidi(&midi, &midiCount);
    block->mMidiOutPacketNumber = 0;
    if (block->mMidiOutPackets != nullptr)
    {
        // The host's array needs room for kMidiOutCapacity packets; the record gives no size to
        // check against.
        block->mMidiOutPacketNumber = std::min(midiCount, kMidiOutCapacity);
        std::copy(midi, midi + block->mMidiOutPacketNumber, block->mMidiOutPackets);
    }
    return true;
}

// Uses StartBlock where Process uses Clear: several internal blocks may run before the host
// collects, and lists it has not taken yet must survive.
bool ReferenceProcessor::ProcessInternalBlock(KelvoraProcessData& block)
{
    // Parameters and events came through the calls before this one; the block's own lists
    // are not read.
    mOutputs.StartBlock();
    if (mInfo.mRebufferedOutputEvents != 0)
        mOutputs.DiscardMidi(); // the block record carries it instead
    mBlockMidiCount = 0;
    const bool rendered = RenderBlock(block, mPendingEvents.data(), mPendingCount);
    // Emptied even when rendering was refused, so that old events don't play in the next block.
    mPendingCount = 0;
    FinishBlock();
    // Points into this object, so the host must read the packets before the next block. Below
    // version 5 the count is 0 and the echoes are fetched through GetOutputEvents.
    block.mMidiOutPackets = mBlockMidi.data();
    block.mMidiOutPacketNumber = mInfo.mRebufferedOutputEvents != 0 ? mBlockMidiCount : 0;
    return rendered;
}

#if VEXO_PROCESSOR_VERSION >= 2
uint32_t ReferenceProcessor::GetBlockSize(float sampleRate)
{
#ifdef VEXO_PROCESSOR_BLOCK_SIZE
    (void)sampleRate;
    // A build with a fixed size ignores the sample rate.
    mBlockSize = VEXO_PROCESSOR_BLOCK_SIZE;
#else
    // About 1.3 ms at any rate.
    mBlockSize = sampleRate > 96000.0f ? 256 : sampleRate > 48000.0f ? 128 : 64;
#endif
    // Keeps the published information equal to the returned size; the two would otherwise disagree
    // after a rate change.
    mInfo.mBlockSize = mBlockSize;
    return mBlockSize;
}
#endif

#if VEXO_PROCESSOR_VERSION >= 3
// The pointer form adds just the null check; both forms share ProcessInternalBlock and so behave
// alike.
bool ReferenceProcessor::ProcessBlock(KelvoraProcessData* block)
{
    VEXO_TIMED_ENTRY;
    return block != nullptr && ProcessInternalBlock(*block);
}
#endif

#if VEXO_PROCESSOR_VERSION >= 4
bool ReferenceProcessor::ProcessBlock(KelvoraProcessData& block)
{
    VEXO_TIMED_ENTRY;
    return ProcessInternalBlock(block);
}

uint32_t ReferenceProcessor::GetProcessingBlockSize()
{
    // The host writes the block size it settled on into the object at set-up.
    const uint32_t hostSize = GetHostInfo(kInterfaceVersion).mBlockSize;
    // Zero means the host has set no size, and the processor's own choice from GetBlockSize
    // applies.
    return hostSize != 0 ? hostSize : mBlockSize;
}
#endif
} // namespace VexoSynth
