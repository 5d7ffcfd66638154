#include "enginelib/src/KelvoraProcessor/Hosting/Rebufferizer.h"

#include "enginelib/src/KelvoraProcessor/Hosting/RebufferizerFloatMode.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cstring>
#include <iostream>

using Processor::KelvoraMIDIPacket;
using Processor::KelvoraProcessData;
using Processor::MessagePacket;
using Processor::ParameterPacket;

namespace WrapperLib
{
namespace
{
constexpr float kDefaultSampleRate = 44100.0f;
constexpr float kDefaultTempo = 120.0f;

void CopyChannels(float* const* to, uint32_t toOffset, const float* const* from,
                  uint32_t fromOffset, int32_t channels, uint32_t length)
{
    if (to == nullptr || from == nullptr)
        return;
    // The usual stereo pair without the loop.
    if (channels == 2 && to[0] != nullptr && from[0] != nullptr && to[1] != nullptr && from[1] != nullptr)
    {
        std::memcpy(to[0] + toOffset, from[0] + fromOffset, length * sizeof(float));
        std::memcpy(to[1] + toOffset, from[1] + fromOffset, length * sizeof(float));
        return;
    }
    for (int32_t channel = 0; channel < channels; ++channel)
        if (to[channel] != nullptr && from[channel] != nullptr)
            std::memcpy(to[channel] + toOffset, from[channel] + fromOffset, length * sizeof(float));
}

// A count of the host block beside the processor's: a negative count is never accepted.
bool Exceeds(int64_t count, uint32_t limit)
{
    return count < 0 || count > static_cast<int64_t>(limit);
}

// The largest sample offset of the host block's parameter points (-1 without points).
int32_t LastPointOffset(const ParameterPacket* points, uint32_t count)
{
    int32_t last = -1;
    for (uint32_t i = 0; i < count; ++i)
        last = std::max(last, points[i].mSampleOffset);
    return last;
}
} // namespace

void Rebufferizer::SChannels::Allocate(uint32_t count, uint32_t length)
{
    mSamples.AllocateZeroed(static_cast<size_t>(count) * length);
    mPointers.resize(count);
    for (uint32_t channel = 0; channel < count; ++channel)
        mPointers[channel] = mSamples.Data() + static_cast<size_t>(channel) * length;
}

void Rebufferizer::SChannels::Zero()
{
    mSamples.Zero();
}

Rebufferizer::Rebufferizer()
{
    mBlock.mTransport.mSampleRate = kDefaultSampleRate;
    mBlock.mTransport.mTempo = kDefaultTempo;
    mBlock.mTransportV3.mSampleRate = kDefaultSampleRate;
    mBlock.mTransportV3.mTempo = kDefaultTempo;
}

Rebufferizer::~Rebufferizer() = default;

bool Rebufferizer::Init(const Processor::ProcessorInfo& info)
{
    mInfo = info;
    mInputs.Allocate(info.mInputNumber);
    mAuxInputs.Allocate(info.mAuxInputNumber);
    mOutputs.Allocate(info.mOutputNumber, kStagingSize);
    mFeedback.Allocate(info.mFeedbackNumber, kStagingSize);
    // Channels beyond the host's keep the rebufferizer's own buffers.
    mRunInputs = mInputs.mPointers;
    mRunAuxInputs = mAuxInputs.mPointers;
    mRunOutputs.assign(info.mOutputNumber, nullptr);
    mRunFeedback.assign(info.mFeedbackNumber, nullptr);
    mStagingSilent = true;

    mParams.Allocate(kListCapacity);
    mMidi.Allocate(kListCapacity);
    mMessages.Allocate(kListCapacity);
    mLastValues.Allocate(kListCapacity);
    mChangedIndices.Allocate(kListCapacity);

    mBlock.mParamPackets = mParams.Data();
    mBlock.mMidiPackets = mMidi.Data();
    mBlock.mMessagePackets = mMessages.Data();
    mBlock.mParamPacketNumber = 0;
    mBlock.mMidiPacketNumber = 0;
    mBlock.mMessagePacketNumber = 0;

    mPosition = 0;
    mBlockTempo = 0.0f;
    mBlockPosition = 0.0f;
    mBlockPlaying = false;
    return true;
}

bool Rebufferizer::SetBufferSize(uint32_t size)
{
    if (size >= kChannelBufferSize)
    {
        CSingleton<CLog>::Instance()->Log("process", CLog::kError, "New buffer size (", size,
                                          ") is bigger than max allowed (", kChannelBufferSize,
                                          ")");
        return false;
    }
    // Without a single sample per block no sample would ever be consumed.
    if (size == 0)
    {
        CSingleton<CLog>::Instance()->Log("process", CLog::kError,
                                          "New buffer size (0) is smaller than min allowed (1)");
        return false;
    }
    mInfo.mBlockSize = size;
    mPosition = 0;
    mBlockTempo = 0.0f;
    mBlockPosition = 0.0f;
    mBlockPlaying = false;
    return true;
}

void Rebufferizer::Reset()
{
    // Hosts reset right after the set-up, often several times: zeros need no second fill.
    if (!mStagingSilent)
    {
        mOutputs.Zero();
        mFeedback.Zero();
        mStagingSilent = true;
    }
    mPosition = 0;
    mBlockTempo = 0.0f;
    mBlockPosition = 0.0f;
    mBlockPlaying = false;
}

bool Rebufferizer::Terminate()
{
    mParams.Release();
    mMidi.Release();
    mMessages.Release();
    mLastValues.Release();
    mChangedIndices.Release();
    for (SChannels* channels : {&mInputs, &mAuxInputs, &mOutputs, &mFeedback})
        std::vector<float*>().swap(channels->mPointers);
    for (std::vector<float*>* table : {&mRunInputs, &mRunAuxInputs, &mRunOutputs, &mRunFeedback})
        std::vector<float*>().swap(*table);
    mBlock.mParamPackets = nullptr;
    mBlock.mMidiPackets = nullptr;
    mBlock.mMessagePackets = nullptr;
    mBlock.mParamPacketNumber = 0;
    mBlock.mMidiPacketNumber = 0;
    return true;
}

bool Rebufferizer::CheckBlock(const KelvoraProcessData& block) const
{
    if (Exceeds(block.mInputNumber, mInfo.mInputNumber))
    {
        std::cout << "Data input (" << block.mInputNumber << ") bigger than rebufferizer init ("
                  << mInfo.mInputNumber << ")" << std::endl;
        return false;
    }
    if (Exceeds(block.mOutputNumber, mInfo.mOutputNumber))
    {
        std::cout << "Data output (" << block.mOutputNumber << ") bigger than rebufferizer init ("
                  << mInfo.mOutputNumber << ")" << std::endl;
        return false;
    }
    if (block.mFeedbackNumber != mInfo.mFeedbackNumber)
    {
        std::cout << "Data feedback (" << block.mFeedbackNumber
                  << ") not equal to rebufferizer init (" << mInfo.mFeedbackNumber << ")"
                  << std::endl;
        return false;
    }
    // More side-chain channels than buffers would be copied past the pointer table.
    if (mInfo.mVersion >= 4 && Exceeds(block.mAuxInputNumber, mInfo.mAuxInputNumber))
    {
        std::cout << "Data aux input (" << block.mAuxInputNumber
                  << ") bigger than rebufferizer init (" << mInfo.mAuxInputNumber << ")"
                  << std::endl;
        return false;
    }
    return true;
}

void Rebufferizer::TakeOverBlock(const KelvoraProcessData& block)
{
    const bool versionThree = mInfo.mVersion >= 3;
    mBlock.mTransport = block.mTransport;
    mBlock.mInputNumber = block.mInputNumber;
    mBlock.mOutputNumber = block.mOutputNumber;
    mBlock.mFeedbackNumber = block.mFeedbackNumber;
    mBlock.mAuxInputNumber = mInfo.mVersion >= 4 ? block.mAuxInputNumber : 0;
    if (versionThree)
    {
        mBlock.mTransportV3 = block.mTransportV3;
        mBlock.mMusicalPosition = block.mMusicalPosition;
    }
    mBlock.mSampleNumber = static_cast<int32_t>(mInfo.mBlockSize);
    mBlock.mInputs = mBlock.mInputNumber > 0 ? mInputs.mPointers.data() : nullptr;
    mBlock.mAuxInputs = mBlock.mAuxInputNumber > 0 ? mAuxInputs.mPointers.data() : nullptr;

    if (!versionThree)
    {
        mTempo = block.mTransport.mTempo;
        mPlaying = block.mTransport.mPlaying != 0;
        mMusicalBase = 0.0f;
        mMusicalStep = 0.0f;
        return;
    }
    mTempo = block.mTransportV3.mTempo;
    mPlaying = block.mTransportV3.mPlaying != 0;
    mMusicalBase = block.mMusicalPosition;
    const float sampleRate = block.mTransportV3.mSampleRate;
    // A missing sample rate leaves the position standing instead of making it infinite.
    mMusicalStep = sampleRate > 0.0f ? mTempo / (sampleRate * 60.0f) : 0.0f;
}

inline void Rebufferizer::StartInternalBlock(uint32_t hostPosition)
{
    mBlockTempo = mTempo;
    mBlockPosition = mPlaying ? static_cast<float>(hostPosition) * mMusicalStep + mMusicalBase : 0.0f;
    mBlockPlaying = mPlaying;
}

inline void Rebufferizer::GatherInput(const KelvoraProcessData& block, uint32_t hostPosition,
                                      uint32_t length)
{
    CopyChannels(mInputs.mPointers.data(), mPosition, block.mInputs, hostPosition,
                 block.mInputNumber, length);
    if (mInfo.mVersion >= 4)
        CopyChannels(mAuxInputs.mPointers.data(), mPosition, block.mAuxInputs, hostPosition,
                     block.mAuxInputNumber, length);
}

void Rebufferizer::DeliverOutput(KelvoraProcessData& block, uint32_t hostPosition,
                                 uint32_t length) const
{
    CopyChannels(block.mOutputs, hostPosition, mOutputs.mPointers.data(), mPosition,
                 block.mOutputNumber, length);
    CopyChannels(block.mFeedbackStreams, hostPosition, mFeedback.mPointers.data(), mPosition,
                 static_cast<int32_t>(block.mFeedbackNumber), length);
}

void Rebufferizer::DeliverStaged(KelvoraProcessData& block, uint32_t from, uint32_t length,
                                 uint32_t last, bool feedbackInPlace)
{
    CopyChannels(block.mOutputs, 0, mOutputs.mPointers.data(), from, block.mOutputNumber, length);
    if (!feedbackInPlace)
        CopyChannels(block.mFeedbackStreams, 0, mFeedback.mPointers.data(), from,
                     static_cast<int32_t>(block.mFeedbackNumber), length);
    if (last == 0)
        return;
    // Every channel the processor may have written moves, as it stayed in place before; the
    // feedback written in place left its last internal block where the carried one lives.
    const uint32_t size = mInfo.mBlockSize;
    for (float* channel : mOutputs.mPointers)
        std::memcpy(channel, channel + last, size * sizeof(float));
    if (!feedbackInPlace)
        for (float* channel : mFeedback.mPointers)
            std::memcpy(channel, channel + last, size * sizeof(float));
}

namespace
{
// A channel the host left out keeps the rebufferizer's own buffer, as when copying. A stereo
// pair, the usual table, is written without the loop: once per internal block and table.
inline void PointAt(float** table, float* const* own, float* const* host, int32_t count, uint32_t position)
{
    if (count == 2 && host != nullptr && host[0] != nullptr && host[1] != nullptr)
    {
        table[0] = host[0] + position;
        table[1] = host[1] + position;
        return;
    }
    for (int32_t channel = 0; channel < count; ++channel)
        table[channel] = host != nullptr && host[channel] != nullptr ? host[channel] + position : own[channel];
}

inline void Offset(float** table, float* const* own, size_t count, uint32_t offset)
{
    if (count == 2)
    {
        table[0] = own[0] + offset;
        table[1] = own[1] + offset;
        return;
    }
    for (size_t channel = 0; channel < count; ++channel)
        table[channel] = own[channel] + offset;
}
} // namespace

inline void Rebufferizer::PointAtHostInput(const KelvoraProcessData& block, uint32_t hostPosition)
{
    if (mBlock.mInputNumber > 0)
    {
        PointAt(mRunInputs.data(), mInputs.mPointers.data(), block.mInputs, mBlock.mInputNumber, hostPosition);
        mBlock.mInputs = mRunInputs.data();
    }
    if (mBlock.mAuxInputNumber > 0)
    {
        PointAt(mRunAuxInputs.data(), mAuxInputs.mPointers.data(), block.mAuxInputs, mBlock.mAuxInputNumber,
                hostPosition);
        mBlock.mAuxInputs = mRunAuxInputs.data();
    }
}

inline void Rebufferizer::RunInternalBlock(BlockProcessor& processor)
{
    mBlock.mOutputs = mRunOutputs.data();
    mBlock.mFeedbackStreams = mRunFeedback.data();
    if (mInfo.mVersion >= 3)
    {
        mBlock.mTransportV3.mTempo = mBlockTempo;
        mBlock.mTransportV3.mPlaying = mBlockPlaying ? 1 : 0;
        mBlock.mMusicalPosition = mBlockPosition;
    }
    mBlock.mTransport.mTempo = mBlockTempo;
    mBlock.mTransport.mPlaying = mBlockPlaying ? 1 : 0;
    mBlock.mParamPacketNumber = mParams.Count();
    mBlock.mMidiPacketNumber = mMidi.Count();
    mBlock.mMessagePacketNumber = 0;
    // A processor that reports no MIDI output must not have the last block's forwarded again.
    mBlock.mMidiOutPacketNumber = 0;
    processor(mBlock);
    mParams.Clear();
    mMidi.Clear();
    mBlock.mParamPacketNumber = 0;
    mBlock.mMidiPacketNumber = 0;
}

void Rebufferizer::RunWholeBlocks(KelvoraProcessData& block, uint32_t runs, bool feedbackInPlace, int32_t lastPoint,
                                  ParameterValueReader& reader, BlockProcessor& processor)
{
    const uint32_t blockSize = mInfo.mBlockSize;
    const auto need = static_cast<int32_t>(blockSize);
    const int32_t samples = block.mSampleNumber;
    float** runInputs = mRunInputs.data();
    float** runAuxInputs = mRunAuxInputs.data();
    float** runOutputs = mRunOutputs.data();
    float** runFeedback = mRunFeedback.data();
    float* const* ownInputs = mInputs.mPointers.data();
    float* const* ownAuxInputs = mAuxInputs.mPointers.data();
    float* const* ownOutputs = mOutputs.mPointers.data();
    float* const* ownFeedback = mFeedback.mPointers.data();
    const std::size_t outputCount = mRunOutputs.size();
    const std::size_t feedbackCount = mRunFeedback.size();
    // What earlier blocks left for the first internal block comes before its own points.
    if (!mLastValues.IsEmpty())
        AppendLastValues(block);
    // The runs an internal block's reach gives points to: those that start before the last
    // point's internal block ends.
    const int64_t reach = static_cast<int64_t>(lastPoint) + need;
    const int64_t pointRuns = reach > 0 ? (reach + need - 1) / need : 0;
    // Each run starts an internal block of this host block: its tempo and playing state. The
    // processor writes none of its block's input fields (the counts and the sample number are
    // set once per host block as well): what stays the same for every run is written once.
    mBlockTempo = mTempo;
    mBlockPlaying = mPlaying;
    const uint8_t playing = mPlaying ? 1 : 0;
    const bool versionThree = mInfo.mVersion >= 3;
    if (versionThree)
    {
        mBlock.mTransportV3.mTempo = mTempo;
        mBlock.mTransportV3.mPlaying = playing;
    }
    mBlock.mTransport.mTempo = mTempo;
    mBlock.mTransport.mPlaying = playing;
    mBlock.mOutputs = runOutputs;
    mBlock.mFeedbackStreams = runFeedback;
    mBlock.mMessagePacketNumber = 0;
    const int32_t inputCount = mBlock.mInputNumber;
    const int32_t auxCount = mBlock.mAuxInputNumber;
    if (inputCount > 0)
        mBlock.mInputs = runInputs;
    if (auxCount > 0)
        mBlock.mAuxInputs = runAuxInputs;
    // A stereo input the host hands whole, the usual one, is moved along without its tests.
    float* const* hostInputs = block.mInputs;
    const bool stereoInputs =
        inputCount == 2 && hostInputs != nullptr && hostInputs[0] != nullptr && hostInputs[1] != nullptr;
    for (uint32_t run = 0; run < runs; ++run)
    {
        const uint32_t hostPosition = run * blockSize;
        const auto h = static_cast<int32_t>(hostPosition);
        mBlockPosition = mPlaying ? static_cast<float>(hostPosition) * mMusicalStep + mMusicalBase : 0.0f;
        if (stereoInputs)
        {
            runInputs[0] = hostInputs[0] + hostPosition;
            runInputs[1] = hostInputs[1] + hostPosition;
        }
        else if (inputCount > 0)
            PointAt(runInputs, ownInputs, hostInputs, inputCount, hostPosition);
        if (auxCount > 0)
            PointAt(runAuxInputs, ownAuxInputs, block.mAuxInputs, auxCount, hostPosition);
        if (static_cast<int64_t>(run) < pointRuns)
            RebufferParameters(block.mParamPackets, block.mParamPacketNumber, mParams, mLastValues, h, need, 0, reader);
        if (block.mMidiPacketNumber != 0)
            RebufferEvents(block.mMidiPackets, block.mMidiPacketNumber, mMidi, samples, h, need, 0);
        // Written in place, the caller's feedback holds runs 0 to runs - 2; the last run's is
        // the carried block, in the rebufferizer's own buffers.
        const uint32_t offset = hostPosition + blockSize;
        Offset(runOutputs, ownOutputs, outputCount, offset);
        if (!feedbackInPlace)
            Offset(runFeedback, ownFeedback, feedbackCount, offset);
        else if (run + 1 < runs)
            Offset(runFeedback, block.mFeedbackStreams, feedbackCount, offset);
        else
            Offset(runFeedback, ownFeedback, feedbackCount, 0);
        // RunInternalBlock's steps, with what every run shares written above.
        if (versionThree)
            mBlock.mMusicalPosition = mBlockPosition;
        mBlock.mParamPacketNumber = mParams.Count();
        mBlock.mMidiPacketNumber = mMidi.Count();
        // A processor that reports no MIDI output must not have the last block's forwarded again.
        mBlock.mMidiOutPacketNumber = 0;
        processor(mBlock);
        mParams.Clear();
        mMidi.Clear();
        mBlock.mParamPacketNumber = 0;
        mBlock.mMidiPacketNumber = 0;
        if (mBlock.mMidiOutPacketNumber != 0)
            ForwardMidiOutput(block, hostPosition);
    }
    mPosition = 0;
}

void Rebufferizer::ForwardMidiOutput(KelvoraProcessData& block, uint32_t hostPosition) const
{
    if (block.mMidiOutPackets == nullptr || mBlock.mMidiOutPackets == nullptr)
        return;
    for (uint32_t i = 0; i < mBlock.mMidiOutPacketNumber; ++i)
    {
        // The host's array holds kMidiOutCapacity packets; the rest are dropped.
        if (block.mMidiOutPacketNumber >= Processor::kMidiOutCapacity)
            return;
        KelvoraMIDIPacket packet = mBlock.mMidiOutPackets[i];
        packet.mSampleOffset += static_cast<int32_t>(hostPosition);
        block.mMidiOutPackets[block.mMidiOutPacketNumber++] = packet;
    }
}

void Rebufferizer::AppendLastValues(const KelvoraProcessData& block)
{
    const uint32_t changed = std::min<uint32_t>(block.mParamPacketNumber, kListCapacity);
    for (uint32_t i = 0; i < changed; ++i)
        mChangedIndices.Data()[i] = block.mParamPackets[i].mIndex;
    std::sort(mChangedIndices.Data(), mChangedIndices.Data() + changed);
    for (const ParameterPacket& last : mLastValues)
        if (!std::binary_search(mChangedIndices.Data(), mChangedIndices.Data() + changed,
                                last.mIndex))
            mParams.Append(last);
}

void Rebufferizer::Remember(const KelvoraProcessData& block, int32_t lastPoint, ParameterValueReader& reader)
{
    const uint32_t blockSize = mInfo.mBlockSize;
    const int32_t sampleCount = block.mSampleNumber;
    if (sampleCount <= 0)
    {
        // Nothing was played: what was remembered still holds, and the block's own changes
        // (a host's parameter flush) join it for the next block.
        RememberLastPoints(block.mParamPackets, block.mParamPacketNumber, mLastValues);
        return;
    }
    mLastValues.Clear();
    // Every point before the carried internal block's reach was delivered already: a walk
    // would remember nothing (the common case of points at the block's start).
    const int32_t x = sampleCount - 1;
    const int32_t l = static_cast<int32_t>(blockSize - mPosition - 1);
    if (lastPoint < x - l)
        return;
    RebufferParameters(block.mParamPackets, block.mParamPacketNumber, mLastValues, mLastValues, x, l, -1, reader);
}

bool Rebufferizer::Process(KelvoraProcessData& block, ParameterValueReader reader,
                           BlockProcessor processor)
{
    const uint32_t blockSize = mInfo.mBlockSize;
    if (!mParams.IsAllocated() || blockSize == 0 || blockSize >= kChannelBufferSize)
        return false;
    if (!CheckBlock(block))
        return false;
    mStagingSilent = false;

    // Once per host block: subnormals cost the processor dearly, the mode switch costs little.
    ScopedDenormalFlush flush;
    TakeOverBlock(block);
    const uint32_t sampleCount = block.mSampleNumber > 0 ? static_cast<uint32_t>(block.mSampleNumber) : 0;
    const int32_t samples = static_cast<int32_t>(sampleCount);
    // Host sample h hears staged sample start + h: the carried internal block comes first,
    // each internal block run here lands one internal block after the one before.
    const uint32_t start = mPosition;
    const bool staged = static_cast<uint64_t>(sampleCount) + 2u * blockSize <= kStagingSize;
    // Run r of a whole block writes the caller's feedback at r internal blocks (its output is
    // heard one internal block late), the last run the carried block; the carried block of the
    // block before goes first.
    const uint32_t wholeRuns = staged && start == 0 && sampleCount % blockSize == 0 ? sampleCount / blockSize : 0;
    const bool feedbackInPlace = wholeRuns != 0 && mPrivateFeedback != nullptr &&
                                 block.mFeedbackStreams == mPrivateFeedback && !mRunFeedback.empty();
    if (feedbackInPlace)
        CopyChannels(block.mFeedbackStreams, 0, mFeedback.mPointers.data(), 0,
                     static_cast<int32_t>(block.mFeedbackNumber), blockSize);
    // Points all behind an internal block's reach give it nothing: the walk is skipped.
    const int32_t lastPoint = LastPointOffset(block.mParamPackets, block.mParamPacketNumber);
    uint32_t runs = 0;
    uint32_t hostPosition = 0;
    if (wholeRuns != 0)
    {
        RunWholeBlocks(block, wholeRuns, feedbackInPlace, lastPoint, reader, processor);
        runs = wholeRuns;
        hostPosition = sampleCount;
    }
    while (hostPosition < sampleCount)
    {
        if (mPosition == 0)
            StartInternalBlock(hostPosition);
        const uint32_t need = blockSize - mPosition;
        const uint32_t remaining = sampleCount - hostPosition;
        const int32_t h = static_cast<int32_t>(hostPosition);
        if (remaining < need)
        {
            // The block ends inside the internal block: gather what there is.
            GatherInput(block, hostPosition, remaining);
            if (mParams.IsEmpty())
                RebufferParameters(block.mParamPackets, block.mParamPacketNumber, mParams,
                                   mLastValues, h, static_cast<int32_t>(need),
                                   static_cast<int32_t>(mPosition), reader);
            if (block.mMidiPacketNumber != 0)
                RebufferEvents(block.mMidiPackets, block.mMidiPacketNumber, mMidi, samples, h,
                               static_cast<int32_t>(remaining), static_cast<int32_t>(mPosition));
            if (!staged)
                DeliverOutput(block, hostPosition, remaining);
            mPosition += remaining;
            break;
        }

        const bool inPlace = mPosition == 0;
        if (inPlace)
            PointAtHostInput(block, hostPosition);
        else
        {
            GatherInput(block, hostPosition, need);
            mBlock.mInputs = mBlock.mInputNumber > 0 ? mInputs.mPointers.data() : nullptr;
            mBlock.mAuxInputs = mBlock.mAuxInputNumber > 0 ? mAuxInputs.mPointers.data() : nullptr;
        }
        if (mPosition == 0)
        {
            if (hostPosition < blockSize && !mLastValues.IsEmpty())
                AppendLastValues(block);
            if (lastPoint > h - static_cast<int32_t>(need))
                RebufferParameters(block.mParamPackets, block.mParamPacketNumber, mParams,
                                   mLastValues, h, static_cast<int32_t>(need), 0, reader);
        }
        // Most blocks carry no event and most internal blocks send none: the walks are skipped.
        if (block.mMidiPacketNumber != 0)
            RebufferEvents(block.mMidiPackets, block.mMidiPacketNumber, mMidi, samples, h,
                           static_cast<int32_t>(need), static_cast<int32_t>(mPosition));
        if (!staged)
            DeliverOutput(block, hostPosition, need);
        ++runs;
        const uint32_t offset = staged ? runs * blockSize : 0;
        Offset(mRunOutputs.data(), mOutputs.mPointers.data(), mRunOutputs.size(), offset);
        if (!feedbackInPlace)
            Offset(mRunFeedback.data(), mFeedback.mPointers.data(), mRunFeedback.size(), offset);
        else if (runs < wholeRuns)
            Offset(mRunFeedback.data(), block.mFeedbackStreams, mRunFeedback.size(), offset);
        else
            Offset(mRunFeedback.data(), mFeedback.mPointers.data(), mRunFeedback.size(), 0);
        RunInternalBlock(processor);
        if (mBlock.mMidiOutPacketNumber != 0)
            ForwardMidiOutput(block, hostPosition);
        mPosition = 0;
        hostPosition += need;
    }
    if (staged)
        DeliverStaged(block, start, sampleCount, runs * blockSize, feedbackInPlace);

    Remember(block, lastPoint, reader);
    return true;
}
} // namespace WrapperLib
