#pragma once

#include "wrapperlib/src/KelvoraProcessor/ProcessorContract.h"
#include "wrapperlib/src/KelvoraProcessor/RebufferizerCallbacks.h"
#include "wrapperlib/src/KelvoraProcessor/RebufferizerPackets.h"

#include <cstdint>
#include <vector>

namespace WrapperLib
{
// Between host blocks of any size and a processor that works on blocks of one fixed size N:
// gathers the host's samples, parameter points and MIDI packets into an internal block, runs
// the processor whenever one is full and hands its output back one internal block later (the
// host hears the processor N samples late). Process runs on the audio thread and allocates
// nothing; everything else runs on the message thread while Process is kept away.
class Rebufferizer
{
public:
    static constexpr uint32_t kChannelBufferSize = 4096; // N stays below it
    static constexpr uint32_t kListCapacity = 16384;

    Rebufferizer();
    virtual ~Rebufferizer();
    Rebufferizer(const Rebufferizer&) = delete;
    Rebufferizer& operator=(const Rebufferizer&) = delete;

    // Takes the processor's channel counts and allocates every buffer and list, zeroed.
    bool Init(const Processor::ProcessorInfo& info);
    // Refuses 0 and sizes of kChannelBufferSize or more (logged), keeping N.
    bool SetBufferSize(uint32_t size);
    // Silences the output and feedback buffers and starts a new internal block.
    void Reset();
    // Releases the lists and pointer tables; the channel buffers remain.
    bool Terminate();

    // One host block. False, with a message on the standard output, when its channel counts do
    // not match the processor's; false without a message when not initialised or N unusable.
    bool Process(Processor::KelvoraProcessData& block, ParameterValueReader reader,
                 BlockProcessor processor);

    const Processor::ProcessorInfo& GetInfo() const { return mInfo; }
    uint32_t GetBufferSize() const { return mInfo.mBlockSize; }
    // Samples already gathered into the current internal block.
    uint32_t GetPosition() const { return mPosition; }

private:
    struct SChannels
    {
        std::vector<float> mSamples; // kChannelBufferSize per channel
        std::vector<float*> mPointers;

        void Allocate(uint32_t count);
        void Zero();
    };

    bool CheckBlock(const Processor::KelvoraProcessData& block) const;
    void TakeOverBlock(const Processor::KelvoraProcessData& block);
    void StartInternalBlock(uint32_t hostPosition);
    void GatherInput(const Processor::KelvoraProcessData& block, uint32_t hostPosition,
                     uint32_t length);
    void DeliverOutput(Processor::KelvoraProcessData& block, uint32_t hostPosition,
                       uint32_t length) const;
    void RunInternalBlock(BlockProcessor& processor);
    void ForwardMidiOutput(Processor::KelvoraProcessData& block, uint32_t hostPosition) const;
    void AppendLastValues(const Processor::KelvoraProcessData& block);
    void Remember(const Processor::KelvoraProcessData& block, ParameterValueReader& reader);

    Processor::ProcessorInfo mInfo{};
    SChannels mInputs;
    SChannels mAuxInputs;
    SChannels mOutputs;
    SChannels mFeedback;
    Processor::KelvoraProcessData mBlock{};
    ParameterList mParams;
    MidiList mMidi;
    std::vector<Processor::MessagePacket> mMessages; // stays empty: data goes straight in
    ParameterList mLastValues;
    std::vector<int32_t> mChangedIndices; // scratch: the host block's indices, sorted
    uint32_t mPosition = 0;

    // The transport of the internal block being gathered.
    float mBlockTempo = 0.0f;
    float mBlockPosition = 0.0f;
    bool mBlockPlaying = false;

    // The host block's transport basis: tempo, musical position and its advance per sample.
    float mTempo = 0.0f;
    float mMusicalBase = 0.0f;
    float mMusicalStep = 0.0f;
    bool mPlaying = false;
};
} // namespace WrapperLib
