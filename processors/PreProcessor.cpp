/*
 * Applies one gain to the main input and writes the result to the outputs. SetParameterValue
 * stores normalised values in mValues, and Run turns them into a gain once per block, so a change
 * takes effect at the next block. The processor has no parameter, data or event output, so the
 * three GetOutput calls hand back empty lists.
 */
#include "processors/PreProcessor.h"

#include <algorithm>
#include <cstring>

namespace VexoSynth
{
using namespace Processor;

namespace
{
const char* const kNames[PreProcessor::kPreParamCount] = {"Input Trim", "Input Mute"};
// Mute has two states, matching the 0.5 threshold in Run; Trim is used there as a continuous
// value. The order must follow ParamIndex, as in kNames.
const uint32_t kValuesNb[PreProcessor::kPreParamCount] = {0, 2};

// Succeeds with an empty list, so the caller can tell "nothing to report" from a call with null
// arguments, which fails and writes nothing.
template <typename T>
bool NoOutput(T** list, uint32_t* count)
{
    if (list == nullptr || count == nullptr)
        return false;
    *list = nullptr;
    *count = 0;
    return true;
}
} // namespace

PreProcessor::PreProcessor()
{
    mInfo.mParameterNumber = kPreParamCount;
    mInfo.mOutputNumber = 2;
    mInfo.mInputNumber = 2;
    mInfo.mBlockSize = 64;
    mInfo.mVersion = 4;
}

bool PreProcessor::Initialize(IProcessorHandler* handler)
{
    mProcessorHandler = handler;
    return true;
}

bool PreProcessor::Terminate()
{
    mProcessorHandler = nullptr;
    return true;
}

bool PreProcessor::GetParameterValue(uint32_t index, float* value)
{
    if (index >= kPreParamCount || value == nullptr)
        return false;
    *value = mValues[index];
    return true;
}

bool PreProcessor::SetParameterValue(uint32_t index, float value)
{
    if (index >= kPreParamCount)
        return false;
    // The clamp keeps the gain in Run between 0 and 2: a value of 0.75 gives 1.5, and 3.0 is
    // stored as 1.0.
    mValues[index] = std::clamp(value, 0.0f, 1.0f);
    return true;
}

bool PreProcessor::GetParameterInfo(uint32_t position, int32_t* index, ProcessorParamInfo* info)
{
    if (position >= kPreParamCount || index == nullptr || info == nullptr)
        return false;
    std::strncpy(info->mName, kNames[position], kParamNameSize - 1);
    info->mValuesNb = kValuesNb[position];
    *index = static_cast<int32_t>(position);
    return true;
}

bool PreProcessor::GetOutputParameters(ParameterPacket** list, uint32_t* count)
{
    return NoOutput(list, count);
}

bool PreProcessor::GetOutputData(MessagePacket** list, uint32_t* count)
{
    return NoOutput(list, count);
}

bool PreProcessor::GetOutputEvents(KelvoraMIDIPacket** list, uint32_t* count)
{
    return NoOutput(list, count);
}

uint32_t PreProcessor::GetBlockSize(float sampleRate)
{
    // Both limits are exclusive: 48000 Hz still gives 64 frames, 96000 Hz gives 128 and 192000 Hz
    // gives 256.
    mInfo.mBlockSize = sampleRate > 96000.0f ? 256 : sampleRate > 48000.0f ? 128 : 64;
    return mInfo.mBlockSize;
}

bool PreProcessor::Run(KelvoraProcessData& block)
{
    if (block.mOutputs == nullptr || block.mSampleNumber < 0)
        return false;
    // Trim 0.5 is unity; up to +6 dB.
    const float gain = mValues[kMute] >= 0.5f ? 0.0f : 2.0f * mValues[kTrim];
    const int32_t frames = block.mSampleNumber;
    for (int32_t channel = 0; channel < block.mOutputNumber; ++channel)
    {
        float* output = block.mOutputs[channel];
        if (output == nullptr)
            continue;
        // An output without a matching input is filled with silence, so the host never reads old
        // samples from it.
        const float* input = block.mInputs != nullptr && channel < block.mInputNumber ? block.mInputs[channel] : nullptr;
        for (int32_t frame = 0; frame < frames; ++frame)
            output[frame] = input != nullptr ? input[frame] * gain : 0.0f;
    }
    // Clears whatever count the record came with, so that it is not taken for MIDI output of this
    // block.
    block.mMidiOutPacketNumber = 0;
    return true;
}
} // namespace VexoSynth
