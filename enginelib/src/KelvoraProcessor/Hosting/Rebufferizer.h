#pragma once

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"
#include "enginelib/src/KelvoraProcessor/Hosting/RebufferizerCallbacks.h"
#include "enginelib/src/KelvoraProcessor/Hosting/RebufferizerPackets.h"

#include <cstdint>
#include <vector>

namespace WrapperLib
{
// Between host blocks of any size and a processor that works on blocks of one fixed size N:
// gathers the host's samples, parameter points and MIDI packets into an internal block, runs
// the processor whenever one is full and hands its output back one internal block later (the
// host hears the processor N samples late). Process runs on the audio thread and allocates
// nothing; everything else runs on the message thread while Process is kept away.
// An internal block that lies whole inside the host block reads the host's input in place; the
// processor's outputs are staged one internal block ahead and handed back to the host once per
// host block, after every input sample was read (hosts may process in place). The caller's own
// feedback streams (SetPrivateFeedback) are written in place when the host block is a whole
// number of internal blocks and starts one: only the carried internal block is copied to them.
class Rebufferizer
{
public:
    static constexpr uint32_t kChannelBufferSize = 4096; // N stays below it
    static constexpr uint32_t kListCapacity = 16384;
    // Output staging per channel: the carried internal block plus a whole host block and the
    // internal block that ends past it. Longer host blocks are handed back segment by segment.
    static constexpr uint32_t kStagingSize = 3 * kChannelBufferSize;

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
    // Host blocks whose feedback pointer table is `streams` hand feedback buffers of the
    // caller's own, each as long as the block and shared with no other channel; null: none.
    void SetPrivateFeedback(float* const* streams) { mPrivateFeedback = streams; }

private:
    struct SChannels
    {
        TrivialBuffer<float> mSamples; // kChannelBufferSize per channel, zeroed
        std::vector<float*> mPointers;

        void Allocate(uint32_t count, uint32_t length = kChannelBufferSize);
        void Zero();
    };

    bool CheckBlock(const Processor::KelvoraProcessData& block) const;
    void TakeOverBlock(const Processor::KelvoraProcessData& block);
    void StartInternalBlock(uint32_t hostPosition);
    void GatherInput(const Processor::KelvoraProcessData& block, uint32_t hostPosition,
                     uint32_t length);
    void DeliverOutput(Processor::KelvoraProcessData& block, uint32_t hostPosition,
                       uint32_t length) const;
    // The staged outputs [from, from + length) to the host block's start, then the last
    // internal block run (at staging offset last) becomes the carried one; the feedback streams
    // too unless they were written in place.
    void DeliverStaged(Processor::KelvoraProcessData& block, uint32_t from, uint32_t length,
                       uint32_t last, bool feedbackInPlace);
    // The processor's inputs for an internal block read in place at hostPosition.
    void PointAtHostInput(const Processor::KelvoraProcessData& block, uint32_t hostPosition);
    // outputOffset: where in the staging buffers the processor writes this internal block.
    void RunInternalBlock(BlockProcessor& processor);
    void ForwardMidiOutput(Processor::KelvoraProcessData& block, uint32_t hostPosition) const;
    // The usual host block: runs whole internal blocks from the block's start, each reading the
    // host's input in place and writing its output one internal block further in the staging.
    // The general loop's steps for that case, with its tables and counts taken once.
    void RunWholeBlocks(Processor::KelvoraProcessData& block, uint32_t runs, bool feedbackInPlace,
                        int32_t lastPoint, ParameterValueReader& reader, BlockProcessor& processor);
    void AppendLastValues(const Processor::KelvoraProcessData& block);
    // lastPoint: the block's largest point offset (-1 without points).
    void Remember(const Processor::KelvoraProcessData& block, int32_t lastPoint, ParameterValueReader& reader);

    Processor::ProcessorInfo mInfo{};
    SChannels mInputs;
    SChannels mAuxInputs;
    SChannels mOutputs;
    SChannels mFeedback;
    // The pointer tables handed to the processor for one internal block.
    std::vector<float*> mRunInputs;
    std::vector<float*> mRunAuxInputs;
    std::vector<float*> mRunOutputs;
    std::vector<float*> mRunFeedback;
    Processor::KelvoraProcessData mBlock{};
    ParameterList mParams;
    MidiList mMidi;
    TrivialBuffer<Processor::MessagePacket> mMessages; // stays empty: data goes straight in
    ParameterList mLastValues;
    TrivialBuffer<int32_t> mChangedIndices; // scratch: the host block's indices, sorted
    float* const* mPrivateFeedback = nullptr;
    uint32_t mPosition = 0;
    // The output and feedback buffers hold only zeros: no block ran since they were zeroed.
    bool mStagingSilent = false;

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
