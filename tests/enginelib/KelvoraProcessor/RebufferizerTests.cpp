/*
 * Checks a rebufferizer that lets a processor with a fixed block size run under host blocks of any
 * size, at the price of one internal block of delay. A fake host builds numbered input, calls the
 * rebufferizer and keeps what comes back, while a fake processor echoes its input and records what
 * it received per internal block. Tests drive the host, then compare the two records with values
 * worked out from sample positions. Both records grow over a test, so an index into the heard
 * samples equals the host position as long as no call was refused.
 */
#include "enginelib/src/KelvoraProcessor/Hosting/Rebufferizer.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace WrapperLib;
using Processor::KelvoraMIDIPacket;
using Processor::KelvoraProcessData;
using Processor::ParameterPacket;

namespace
{
// Serves both as the block size the processor reports and as the delay the tests expect, so a
// sample sent at position t is heard at t + 256.
constexpr uint32_t kBlockSize = 256;

// What the processor saw of one internal block.
struct SSeenBlock
{
    // Kept as a list and not a map, because a pulse sets the same index twice in one block and
    // both values and their order matter.
    std::vector<std::pair<uint32_t, float>> mValues; // in the order they were set
    std::vector<KelvoraMIDIPacket> mEvents;
    int32_t mSampleNumber = 0;
    float mTempo = 0.0f;
    float mTempoV3 = 0.0f;
    float mMusicalPosition = 0.0f;
    bool mPlaying = false;
    // The start value -1 can't come out of the computation, so a zero found later was really
    // computed inside the block.
    float mFlushedResult = -1.0f; // a subnormal result computed inside the block
    float mFlushedInput = -1.0f;  // a subnormal input used inside the block
    // Only compared with the host's buffer range to learn which buffer was used; it isn't read
    // through after the block.
    const float* mFeedback = nullptr; // where the feedback stream was written
};

// A small fixed-block processor: its outputs repeat its inputs, its feedback stream is the
// first input plus the first side-chain channel, and it may emit MIDI output.
class EchoProcessor : public Processor::IProcessor_V4
{
public:
    // The version decides what the rebufferizer passes on: the tests expect the side-chain from
    // version 4 and the second transport copy from version 3.
    explicit EchoProcessor(uint32_t version = 4)
    {
        mInfo.mParameterNumber = 16;
        mInfo.mOutputNumber = 2;
        mInfo.mInputNumber = 2;
        mInfo.mFeedbackNumber = 1;
        mInfo.mBlockSize = kBlockSize;
        mInfo.mVersion = version;
        mInfo.mAuxInputNumber = 1;
    }

    const Processor::ProcessorInfo& GetInfo() override { return mInfo; }
    // The entry points that take a pointer refuse, so a test only gets sound through the overload
    // of ProcessBlock that takes a reference.
    bool Process(KelvoraProcessData*) override { return false; }
    bool SetUp(const Processor::SProcessSetUp&) override { return true; }
    bool Initialize(Processor::IProcessorHandler* handler) override
    {
        mProcessorHandler = handler;
        return true;
    }
    bool Terminate() override { return true; }
    // The map lookup inserts zero for an index that was never set, so an unknown parameter reads
    // as 0 and the call still succeeds.
    bool GetParameterValue(uint32_t index, float* value) override
    {
        *value = mValues[index];
        return true;
    }
    // Writes into the newest block record, so BeginParameterChanges must have run first; calling
    // back() on an empty vector is undefined. Tests that need a starting value therefore write
    // mValues directly before the first block.
    bool SetParameterValue(uint32_t index, float value) override
    {
        mValues[index] = value;
        mSeen.back().mValues.emplace_back(index, value);
        return true;
    }
    bool GetParameterData(uint32_t, void*, uint32_t*) override { return false; }
    bool SetParameterData(uint32_t, const void*, uint32_t*) override { return false; }
    bool GetParameterInfo(uint32_t, int32_t*, Processor::ProcessorParamInfo*) override { return false; }
    void Release() override {}
    void ProcessEvent(const KelvoraMIDIPacket& packet) override { mSeen.back().mEvents.push_back(packet); }
    // Opens the record for the coming block even when no parameter changes. This makes the size of
    // mSeen the number of internal blocks run so far, which many tests count on.
    void BeginParameterChanges() override { mSeen.emplace_back(); }
    void EndParameterChanges() override {}
    bool GetOutputParameters(ParameterPacket**, uint32_t*) override { return false; }
    bool GetOutputData(Processor::MessagePacket**, uint32_t*) override { return false; }
    bool GetOutputEvents(KelvoraMIDIPacket**, uint32_t*) override { return false; }
    uint32_t GetBlockSize(float) override { return kBlockSize; }
    bool ProcessBlock(KelvoraProcessData*) override { return false; }
    uint32_t GetProcessingBlockSize() override { return kBlockSize; }

    bool ProcessBlock(KelvoraProcessData& block) override
    {
        SSeenBlock& seen = mSeen.back();
        seen.mSampleNumber = block.mSampleNumber;
        seen.mTempo = block.mTransport.mTempo;
        seen.mTempoV3 = block.mTransportV3.mTempo;
        seen.mMusicalPosition = block.mMusicalPosition;
        seen.mPlaying = block.mTransport.mPlaying != 0;
        // Volatile keeps the compiler from working out the products in advance, so they are
        // computed under the floating-point mode in force at this moment. Half of the smallest
        // normal float is subnormal and becomes zero only when such results are flushed.
        volatile float smallest = std::numeric_limits<float>::min();
        volatile float subnormal = std::numeric_limits<float>::denorm_min();
        seen.mFlushedResult = smallest * 0.5f;
        seen.mFlushedInput = subnormal * 2.0f;

        seen.mFeedback = block.mFeedbackStreams[0];
        // Mixing: every sample also tells the value of parameter 3, the events and the block count.
        float mix = 0.0f;
        if (mMixEverything)
        {
            // The current block's record already exists, so the first block counts as 1. With
            // parameter 3 at 0.5 and one note 60 at offset 4, the mix is 1000 + 3.5 + 60 + 0.5 =
            // 1064.
            mix = static_cast<float>(mSeen.size()) * 1000.0f + mValues[3] * 7.0f;
            for (const KelvoraMIDIPacket& event : seen.mEvents)
                mix += static_cast<float>(event.mData1) + 0.125f * static_cast<float>(event.mSampleOffset);
        }
        for (int32_t i = 0; i < block.mSampleNumber; ++i)
        {
            // The term 0.5 * i makes the added part differ from sample to sample, so output
            // shifted by even one sample shows up in a comparison.
            const float own = mMixEverything ? mix + 0.5f * static_cast<float>(i) : 0.0f;
            // An output channel without a matching input carries only the added part, which is
            // zero unless mMixEverything is set.
            for (int32_t c = 0; c < block.mOutputNumber; ++c)
                block.mOutputs[c][i] = (c < block.mInputNumber ? block.mInputs[c][i] : 0.0f) + own;
            const float aux = block.mAuxInputNumber > 0 ? block.mAuxInputs[0][i] : 0.0f;
            // The input is read after this sample's outputs were written. If the block's first
            // input and first output shared memory, the added part would cancel out of the
            // feedback, so this value also tells whether the two are separate.
            block.mFeedbackStreams[0][i] = block.mInputs[0][i] + aux - own;
        }
        // When nothing is emitted the two output fields stay as they came in. The test for events
        // reported once needs this, as it shows whether an old count is still standing there.
        if (mMidiOutPerBlock > 0 && (mEmitAlways || mSeen.size() == 1))
        {
            // The packets live in a member because the block only carries a pointer to them, which
            // must stay valid after this call returns. Each one sits at sample offset 5 of the
            // internal block.
            mMidiOut.assign(mMidiOutPerBlock, KelvoraMIDIPacket{0x90, 60, 100, 0, 5, 3, 0});
            block.mMidiOutPackets = mMidiOut.data();
            block.mMidiOutPacketNumber = mMidiOutPerBlock;
        }
        return true;
    }

    Processor::ProcessorInfo mInfo{};
    std::map<uint32_t, float> mValues;
    std::vector<SSeenBlock> mSeen;
    uint32_t mMidiOutPerBlock = 0;
    bool mEmitAlways = true;
    bool mMixEverything = false;
    std::vector<KelvoraMIDIPacket> mMidiOut;
};

// The host's first input channel carries sample number + 1, the second ten times that, the
// side-chain a hundred times that, so that every output sample tells where it came from.
float HostInput(int channel, int64_t sample)
{
    // Sample 9 gives 10, 100 and 1000 on the three channels. At the positions used here the values
    // and their sums are whole numbers far below 2 to the power 24, so float holds them exactly
    // and the tests may compare with plain equality.
    static const float kScale[] = {1.0f, 10.0f, 100.0f};
    return kScale[channel] * static_cast<float>(sample + 1);
}

// Drives a rebufferizer as the processor handler does, with host blocks of any size.
class Host
{
public:
    explicit Host(uint32_t version = 4) : mProcessor(version)
    {
        // Init comes first because it tells the rebufferizer the channel counts and version; the
        // buffer size is then chosen on top of that.
        mRebufferizer.Init(mProcessor.GetInfo());
        mRebufferizer.SetBufferSize(kBlockSize);
    }

    // One host block of samples frames starting at mPosition; its output is appended.
    bool Run(int32_t samples, std::vector<ParameterPacket> params = {},
             std::vector<KelvoraMIDIPacket> midi = {})
    {
        // A negative count would turn into a huge size after the cast, so it is treated as no
        // frames, while the block itself still carries the number as given.
        const size_t frames = samples > 0 ? static_cast<size_t>(samples) : 0;
        for (int c = 0; c < 3; ++c)
        {
            // The input is built anew on every call, since a host working in place has had its
            // previous input overwritten by output.
            mIn[c].assign(frames, 0.0f);
            for (size_t i = 0; i < frames; ++i)
                mIn[c][i] = HostInput(c, mPosition + static_cast<int64_t>(i));
        }
        // The marker -99 isn't a value the input formula can give, so samples the rebufferizer
        // left alone can be told from silence.
        for (auto* channel : {&mOut[0], &mOut[1], &mFeedbackOut})
            channel->assign(frames, -99.0f);
        float* inputs[] = {mIn[0].data(), mIn[1].data()};
        float* aux[] = {mIn[2].data()};
        // A host processing in place hands the same buffers as inputs and outputs.
        float* outputs[] = {mInPlace ? mIn[0].data() : mOut[0].data(), mInPlace ? mIn[1].data() : mOut[1].data()};
        // The same table every block: a caller's own feedback buffers.
        mFeedbackTable[0] = mFeedbackOut.data();
        // The table is a member so that its address stays the same between calls, which lets a
        // test register it with SetPrivateFeedback beforehand. Its entry is refreshed above
        // because assigning a larger size may move the buffer.
        float** feedback = mFeedbackTable;

        // Starts from the template, so a change a test makes to channel counts or transport holds
        // for every later call, while buffers, sizes and packets are filled in per call.
        KelvoraProcessData block = mTemplate;
        block.mInputs = inputs;
        block.mAuxInputs = aux;
        block.mOutputs = outputs;
        block.mFeedbackStreams = feedback;
        block.mSampleNumber = samples;
        block.mParamPackets = params.data();
        block.mParamPacketNumber = static_cast<uint32_t>(params.size());
        block.mMidiPackets = midi.data();
        block.mMidiPacketNumber = static_cast<uint32_t>(midi.size());
        // There is one slot more than the capacity, and the status 0xFF marks it as unwritten. A
        // write past the capacity thus lands in owned memory and is seen by the test.
        mMidiOut.assign(Processor::kMidiOutCapacity + 1, KelvoraMIDIPacket{0xFF, 0, 0, 0, -1, 0, 0});
        block.mMidiOutPackets = mMidiOut.data();
        block.mMidiOutPacketNumber = 0;

        auto read = [this](uint32_t index) {
            float value = 0.0f;
            return mProcessor.GetParameterValue(index, &value) ? value : 0.0f;
        };
        // The order matters: BeginParameterChanges opens the record that the values, the events
        // and ProcessBlock all write to. Events come after the parameters, and the block last, so
        // that its mix already includes both.
        auto run = [this](KelvoraProcessData& internal) {
            mProcessor.BeginParameterChanges();
            for (uint32_t p = 0; p < internal.mParamPacketNumber; ++p)
                mProcessor.SetParameterValue(static_cast<uint32_t>(internal.mParamPackets[p].mIndex),
                                             internal.mParamPackets[p].mValue);
            mProcessor.EndParameterChanges();
            for (uint32_t e = 0; e < internal.mMidiPacketNumber; ++e)
                mProcessor.ProcessEvent(internal.mMidiPackets[e]);
            // The block goes on by reference, so the MIDI output fields the processor sets are
            // visible to the rebufferizer.
            return mProcessor.ProcessBlock(internal);
        };
        // Remembers where this call's records begin, so that blocks from earlier calls aren't
        // counted again below.
        const size_t seenBefore = mProcessor.mSeen.size();
        const bool result = mRebufferizer.Process(block, ParameterValueReader(read), BlockProcessor(run));
        mMidiOutCount = block.mMidiOutPacketNumber;
        // One entry per host call, including those with no events, so that two hosts can be
        // compared call by call.
        mMidiOutCounts.push_back(mMidiOutCount);
        // Internal blocks the processor wrote straight into the host's feedback stream.
        for (size_t k = seenBefore; k < mProcessor.mSeen.size(); ++k)
        {
            const float* written = mProcessor.mSeen[k].mFeedback;
            // A pointer inside the frames of the host's feedback buffer means the processor wrote
            // there directly. With an empty host block the range is empty and nothing is counted.
            mFeedbackWrittenInPlace += written >= feedback[0] && written < feedback[0] + frames ? 1 : 0;
        }
        for (size_t i = 0; i < frames; ++i)
        {
            // Read through the table and not from mOut, because in place the result lies in the
            // input buffers.
            mHeard[0].push_back(outputs[0][i]);
            mHeard[1].push_back(outputs[1][i]);
            mHeardFeedback.push_back(mFeedbackOut[i]);
        }
        // A refused call doesn't advance the position, so the same input would be offered again.
        // Its samples were still appended above, so after a refusal positions no longer match
        // indexes into mHeard.
        if (result)
            mPosition += static_cast<int64_t>(frames);
        return result;
    }

    // The values the processor received for one index, block by block.
    std::vector<std::vector<float>> ValuesOf(uint32_t index) const
    {
        std::vector<std::vector<float>> values;
        for (const SSeenBlock& seen : mProcessor.mSeen)
        {
            // A block that received nothing for this index still gets an empty entry, so entry k
            // belongs to internal block k.
            values.emplace_back();
            for (const auto& [i, value] : seen.mValues)
                if (i == index)
                    values.back().push_back(value);
        }
        return values;
    }

    EchoProcessor mProcessor;
    Rebufferizer mRebufferizer;
    // Must be changed before Run is called to have an effect on that call.
    KelvoraProcessData mTemplate = MakeTemplate();
    int64_t mPosition = 0;
    bool mInPlace = false;
    std::vector<float> mIn[3];
    std::vector<float> mOut[2];
    std::vector<float> mFeedbackOut;
    std::vector<KelvoraMIDIPacket> mMidiOut;
    uint32_t mMidiOutCount = 0;
    std::vector<uint32_t> mMidiOutCounts;
    int mFeedbackWrittenInPlace = 0;
    float* mFeedbackTable[1] = {};
    std::vector<float> mHeard[2];
    std::vector<float> mHeardFeedback;

private:
    // Describes a playing transport at 48000 samples per second and tempo 120, in both copies. The
    // counts match what the processor reports, so a block built from this is accepted unless a
    // test alters it.
    static KelvoraProcessData MakeTemplate()
    {
        KelvoraProcessData block{};
        block.mTransport = {0, 48000.0f, 120.0f, 1};
        block.mTransportV3 = block.mTransport;
        block.mInputNumber = 2;
        block.mOutputNumber = 2;
        block.mFeedbackNumber = 1;
        block.mAuxInputNumber = 1;
        return block;
    }
};

// Builds a packet with a fixed status and velocity, so tests tell notes apart by mData1 and by
// their offset alone.
KelvoraMIDIPacket Note(uint8_t note, int32_t offset)
{
    return KelvoraMIDIPacket{0x90, note, 100, 0, offset, 3, 0};
}

class RebufferizerTest : public CoreTest::LogTest
{
protected:
    // The base class must be set up first, since this override replaces its SetUp and the log
    // lines searched below come from it.
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nprocess debug\n");
    }

    // Looks for a part of a line, so whatever the log puts before or after the message doesn't
    // matter.
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// ---------------------------------------------------------------------------------------------
// Audio

TEST_F(RebufferizerTest, HostHearsTheProcessorExactlyOneBlockLateAtAnyHostBlockSize)
{
    // 4000 and 9000: host blocks longer than the output staging, whole internal blocks in between.
    for (const bool inPlace : {false, true})
    for (int32_t hostBlock : {512, 100, 256, 37, 1000, 1, 4000, 9000})
    {
        SCOPED_TRACE("host block " + std::to_string(hostBlock) + (inPlace ? " in place" : ""));
        Host host;
        host.mInPlace = inPlace;
        // At least two host blocks run, so that even the 9000 sample case checks the carry from
        // one call to the next, here over 18000 samples.
        const int64_t total = std::max<int64_t>(3000, 2 * hostBlock);
        while (host.mPosition < total)
        {
            ASSERT_TRUE(host.Run(hostBlock));
            // The processor runs as soon as, and only when, a whole block has been gathered.
            ASSERT_EQ(host.mProcessor.mSeen.size(), static_cast<size_t>(host.mPosition / kBlockSize));
        }
        for (int64_t t = 0; t < host.mPosition; ++t)
        {
            // Sample 256 has source 0 and must read 1 on the first channel; the 256 samples before
            // it have a negative source and must be silent.
            const int64_t source = t - kBlockSize;
            const bool silent = source < 0;
            ASSERT_EQ(host.mHeard[0][t], silent ? 0.0f : HostInput(0, source)) << "sample " << t;
            ASSERT_EQ(host.mHeard[1][t], silent ? 0.0f : HostInput(1, source)) << "sample " << t;
            ASSERT_EQ(host.mHeardFeedback[t],
                      silent ? 0.0f : HostInput(0, source) + HostInput(2, source))
                << "sample " << t;
        }
        for (const SSeenBlock& seen : host.mProcessor.mSeen)
            EXPECT_EQ(seen.mSampleNumber, static_cast<int32_t>(kBlockSize));
    }
}

// The processor runs when the running total passes a multiple of 256: 300 samples after the third
// call, 600 after the sixth. What remains then is 600 - 512 = 88 gathered samples.
TEST_F(RebufferizerTest, HostBlocksOf100RunTheProcessorOnTheThird)
{
    Host host;
    std::vector<size_t> runs;
    for (int i = 0; i < 6; ++i)
    {
        host.Run(100);
        runs.push_back(host.mProcessor.mSeen.size());
    }
    EXPECT_EQ(runs, (std::vector<size_t>{0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(host.mRebufferizer.GetPosition(), 600u % kBlockSize);
}

// Before the reset 900 samples have gone in, so 132 are gathered but not yet processed. The reset
// drops them along with the pending output: samples 900 to 1155 are silent, and sample 1156 brings
// back the input of sample 900.
TEST_F(RebufferizerTest, AfterResetTheNextBlockIsSilence)
{
    Host host;
    for (int i = 0; i < 3; ++i)
        host.Run(300);
    host.mRebufferizer.Reset();
    const int64_t resetAt = host.mPosition;
    host.Run(512);
    host.Run(512);
    for (int64_t t = resetAt; t < host.mPosition; ++t)
    {
        const int64_t source = t - kBlockSize;
        const float expected = t - resetAt < kBlockSize ? 0.0f : HostInput(0, source);
        ASSERT_EQ(host.mHeard[0][t], expected) << "sample " << t;
        ASSERT_EQ(host.mHeardFeedback[t], t - resetAt < kBlockSize ? 0.0f
                                                                   : HostInput(0, source) + HostInput(2, source));
    }
}

// The host still offers a side-chain channel here. The echo adds any side-chain it is given, so
// feedback equal to the first input alone shows that none arrived.
TEST_F(RebufferizerTest, SideChainIsOnlyTakenFromVersionFour)
{
    Host host(3);
    host.Run(512);
    host.Run(512);
    for (int64_t t = kBlockSize; t < host.mPosition; ++t)
        ASSERT_EQ(host.mHeardFeedback[t], HostInput(0, t - kBlockSize)) << "sample " << t;
}

// ---------------------------------------------------------------------------------------------
// Parameters

// The internal block that starts at host position 50 of the second host block.
struct SParamCase
{
    // Used in the trace output, so a failure names its case.
    const char* mName;
    std::vector<ParameterPacket> mPoints;
    float mCurrentValue; // the processor's value before the block
    float mAtFifty;      // what the block starting at 50 receives
    // Empty when no point lies after the internal block's start, as there is then nothing left to
    // deliver.
    std::vector<float> mAt306; // what the next block receives
};

// The first call leaves 206 samples gathered, so the next internal block starts 256 - 206 = 50
// samples into the second call. Between 0.2 at 10 and 0.6 at 90 the value there is 0.2 + 40 / 80 *
// 0.4 = 0.4. The third block starts at 306, past the last point, and gets that point's own value.
TEST_F(RebufferizerTest, ParameterPointsAreInterpolatedAtTheInternalBlockStart)
{
    const std::vector<SParamCase> cases = {
        {"two points around the start", {{7, 10, 0.2f}, {7, 90, 0.6f}}, 0.0f, 0.4f, {0.6f}},
        // Without an earlier point the processor's own value is the start of the ramp.
        {"one later point", {{7, 90, 0.6f}}, 0.3f, 0.3f + 50.0f * (0.3f / 90.0f), {0.6f}},
        {"a point at the start", {{7, 50, 0.9f}}, 0.0f, 0.9f, {}},
        {"an earlier point", {{7, 20, 0.7f}}, 0.0f, 0.7f, {}},
    };
    for (const SParamCase& test : cases)
    {
        SCOPED_TRACE(test.mName);
        Host host;
        host.mProcessor.mValues[7] = test.mCurrentValue;
        host.Run(206);
        host.Run(512, test.mPoints);
        host.Run(256);
        const std::vector<std::vector<float>> values = host.ValuesOf(7);
        ASSERT_EQ(values.size(), 3u);
        EXPECT_TRUE(values[0].empty()); // completed at 50: its changes were taken earlier
        ASSERT_EQ(values[1].size(), 1u);
        EXPECT_FLOAT_EQ(values[1][0], test.mAtFifty);
        EXPECT_EQ(values[2], test.mAt306);
    }
}

// Both points lie on the same sample, so keeping only the last value would lose the pulse. With
// host blocks of 100 the internal block completes in the third call, so the pair must be
// remembered across calls and then be delivered just once.
TEST_F(RebufferizerTest, PulseAtTheBlockStartArrivesOnceAsOneThenZero)
{
    for (int32_t hostBlock : {512, 100, 256})
    {
        SCOPED_TRACE("host block " + std::to_string(hostBlock));
        Host host;
        host.Run(hostBlock, {{3, 0, 1.0f}, {3, 0, 0.0f}, {4, 0, 0.25f}});
        while (host.mPosition < 2048)
            host.Run(hostBlock);
        std::vector<std::vector<float>> received;
        for (const std::vector<float>& values : host.ValuesOf(3))
            if (!values.empty())
                received.push_back(values);
        EXPECT_EQ(received, (std::vector<std::vector<float>>{{1.0f, 0.0f}}));
        EXPECT_EQ(host.ValuesOf(4).front(), (std::vector<float>{0.25f}));
    }
}

// The block starting at sample 0 lies before the point at 200, so it receives the processor's own
// 0.1, the start of the ramp. The value 0.7 has to be kept for the block that starts at 256.
TEST_F(RebufferizerTest, ChangeLateInTheHostBlockReachesTheNextInternalBlock)
{
    Host host;
    host.mProcessor.mValues[4] = 0.1f;
    host.Run(256, {{4, 200, 0.7f}});
    host.Run(256);
    EXPECT_EQ(host.ValuesOf(4), (std::vector<std::vector<float>>{{0.1f}, {0.7f}}));
}

// The flush must neither run the processor nor discard the 0.7 still waiting from the call before.
// A pair of values on one index in an empty block is reduced to its last value, so index 6 arrives
// as a single 0, unlike the pulse in a block with samples.
TEST_F(RebufferizerTest, EmptyHostBlockKeepsRememberedValuesAndAddsItsOwnChanges)
{
    Host host;
    host.mProcessor.mValues[4] = 0.1f;
    host.Run(256, {{4, 200, 0.7f}});
    // A host's parameter flush: changes without samples.
    ASSERT_TRUE(host.Run(0, {{5, 0, 0.9f}, {6, 0, 1.0f}, {6, 0, 0.0f}}));
    EXPECT_EQ(host.mProcessor.mSeen.size(), 1u);
    host.Run(256);
    ASSERT_EQ(host.mProcessor.mSeen.size(), 2u);
    std::map<uint32_t, std::vector<float>> second;
    for (const auto& [index, value] : host.mProcessor.mSeen[1].mValues)
        second[index].push_back(value);
    EXPECT_EQ(second, (std::map<uint32_t, std::vector<float>>{{4, {0.7f}}, {5, {0.9f}}, {6, {0.0f}}}));
}

// A host block of whole internal blocks lets the processor write the caller's own feedback
// buffers in place: the host hears and sees bit for bit what the staged road gives, whatever
// sizes come before and after, with parameter points and events on the block edges.
TEST_F(RebufferizerTest, FeedbackWrittenInPlaceIsExactlyTheStagedFeedback)
{
    const std::vector<std::vector<int32_t>> sequences = {
        {512, 512, 256, 768},                 // whole internal blocks only
        {100, 412, 512, 37, 219, 256, 0, 512}, // back on the internal grid after odd sizes
        {300, 300, 300, 124, 1024},            // off the grid, then on it
    };
    for (const bool inPlaceHost : {false, true})
    for (const std::vector<int32_t>& sizes : sequences)
    {
        SCOPED_TRACE(std::string(inPlaceHost ? "host in place, " : "") + "first size " + std::to_string(sizes[0]));
        Host direct;
        Host staged;
        // Only this host registers its table; the other one runs the same calls without it and
        // gives the reference.
        direct.mRebufferizer.SetPrivateFeedback(direct.mFeedbackTable);
        for (Host* host : {&direct, &staged})
        {
            host->mInPlace = inPlaceHost;
            host->mProcessor.mMixEverything = true;
            host->mProcessor.mMidiOutPerBlock = 1;
        }
        // Each sequence adds up to 2048 samples, eight internal blocks, so the second round starts
        // on the internal grid again, but now with real output pending instead of silence.
        for (int round = 0; round < 2; ++round)
            for (const int32_t size : sizes)
            {
                // Points and notes at the host block's first and last samples and on the
                // internal block edges inside it.
                const int32_t last = std::max(size - 1, 0);
                // The host offset at which the next internal block begins. With 100 samples
                // gathered it is 156, and with none gathered it is 256, which lies outside a host
                // block of 256.
                const auto edge = static_cast<int32_t>(kBlockSize) - static_cast<int32_t>(direct.mRebufferizer.GetPosition());
                // The remainder by 997 gives a value from 0 up to but not including 1 that changes
                // with the position, so a parameter taken from the wrong call alters the mix.
                const float step = static_cast<float>(direct.mPosition % 997) / 997.0f;
                std::vector<ParameterPacket> params = {{3, 0, step}, {3, last, 1.0f - step}};
                std::vector<KelvoraMIDIPacket> midi = {Note(60, 0), Note(61, last)};
                if (edge < size)
                {
                    // Inserted in the middle to keep the offsets in rising order: 0, edge - 1,
                    // edge, last. The first of the new notes belongs to the block being finished,
                    // the second to the one after it.
                    midi.insert(midi.begin() + 1, {Note(62, edge - 1), Note(63, edge)});
                    params.insert(params.begin() + 1, ParameterPacket{3, edge, 0.25f});
                }
                ASSERT_TRUE(direct.Run(size, params, midi));
                ASSERT_TRUE(staged.Run(size, params, midi));
            }
        ASSERT_EQ(direct.mHeard[0].size(), staged.mHeard[0].size());
        for (size_t t = 0; t < direct.mHeard[0].size(); ++t)
        {
            ASSERT_EQ(direct.mHeard[0][t], staged.mHeard[0][t]) << "sample " << t;
            ASSERT_EQ(direct.mHeard[1][t], staged.mHeard[1][t]) << "sample " << t;
            ASSERT_EQ(direct.mHeardFeedback[t], staged.mHeardFeedback[t]) << "sample " << t;
        }
        EXPECT_EQ(direct.ValuesOf(3), staged.ValuesOf(3));
        EXPECT_EQ(direct.mMidiOutCounts, staged.mMidiOutCounts);
        // The road compared really ran, and only where it may.
        EXPECT_EQ(staged.mFeedbackWrittenInPlace, 0);
        EXPECT_GT(direct.mFeedbackWrittenInPlace, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// MIDI

TEST_F(RebufferizerTest, EventsKeepTheirOrderAndTimingAcrossInternalBlocks)
{
    // {absolute sample, note}; two notes share sample 5 and must stay in this order.
    const std::vector<std::pair<int64_t, uint8_t>> events = {
        {0, 60}, {5, 62}, {5, 61}, {99, 63}, {100, 64}, {255, 65}, {256, 66}, {300, 67}, {511, 68}, {777, 69}};
    for (int32_t hostBlock : {512, 100, 37, 256})
    {
        SCOPED_TRACE("host block " + std::to_string(hostBlock));
        Host host;
        while (host.mPosition < 1024)
        {
            std::vector<KelvoraMIDIPacket> midi;
            // Converts an absolute sample to an offset in this host block. Sample 300 with host
            // blocks of 256 falls in the second call at offset 44.
            for (const auto& [sample, note] : events)
                if (sample >= host.mPosition && sample < host.mPosition + hostBlock)
                    midi.push_back(Note(note, static_cast<int32_t>(sample - host.mPosition)));
            host.Run(hostBlock, {}, midi);
        }
        std::vector<std::pair<int64_t, uint8_t>> received;
        // Turns the offsets back into absolute samples: the event at 777 should be found in
        // internal block 3 at offset 9, as 3 * 256 + 9 = 777. Comparing whole lists also catches
        // lost, doubled or swapped events.
        for (size_t k = 0; k < host.mProcessor.mSeen.size(); ++k)
            for (const KelvoraMIDIPacket& packet : host.mProcessor.mSeen[k].mEvents)
                received.emplace_back(static_cast<int64_t>(k) * kBlockSize + packet.mSampleOffset,
                                      packet.mData1);
        EXPECT_EQ(received, events);
    }
}

TEST_F(RebufferizerTest, EventPastTheHostBlockEndLandsOnTheLastSampleOfTheSegment)
{
    // {samples gathered before, internal offset expected}
    for (const auto& [before, expected] : std::vector<std::pair<int32_t, int32_t>>{{0, 255}, {100, 99}})
    {
        SCOPED_TRACE("gathered before " + std::to_string(before));
        Host host;
        if (before > 0)
            host.Run(before);
        host.Run(256, {}, {Note(70, 300)});
        // Completes the internal block that was left unfinished, as its events only reach the
        // processor when it runs.
        host.Run(256);
        std::vector<int32_t> offsets;
        for (const SSeenBlock& seen : host.mProcessor.mSeen)
            for (const KelvoraMIDIPacket& packet : seen.mEvents)
                offsets.push_back(packet.mSampleOffset);
        EXPECT_EQ(offsets, (std::vector<int32_t>{expected}));
    }
}

// One host block of 512 holds two internal blocks, each reporting an event at its own offset 5.
// The second must be moved by the 256 samples before it.
TEST_F(RebufferizerTest, ProcessorMidiOutputIsPlacedInTheHostBlock)
{
    Host host;
    host.mProcessor.mMidiOutPerBlock = 1;
    host.Run(512);
    ASSERT_EQ(host.mMidiOutCount, 2u);
    EXPECT_EQ(host.mMidiOut[0].mSampleOffset, 5);
    EXPECT_EQ(host.mMidiOut[1].mSampleOffset, 5 + 256);
    EXPECT_EQ(host.mMidiOut[1].mData1, 60);
}

// The two internal blocks offer 400 events together; the host's list must fill up to the capacity
// and then stop.
TEST_F(RebufferizerTest, ProcessorMidiOutputStopsAtTheHostCapacity)
{
    Host host;
    host.mProcessor.mMidiOutPerBlock = 200;
    host.Run(512);
    EXPECT_EQ(host.mMidiOutCount, Processor::kMidiOutCapacity);
    EXPECT_EQ(host.mMidiOut[Processor::kMidiOutCapacity].mStatus, 0xFF); // past the end: untouched
}

TEST_F(RebufferizerTest, MidiOutputReportedOnceIsNotForwardedAgain)
{
    Host host;
    host.mProcessor.mMidiOutPerBlock = 1;
    host.mProcessor.mEmitAlways = false; // sets the block's output fields in its first block only
    // The second internal block leaves the output fields alone, so the count from the first must
    // have been cleared in between, or the same event would be forwarded twice.
    host.Run(512);
    EXPECT_EQ(host.mMidiOutCount, 1u);
    host.Run(512);
    EXPECT_EQ(host.mMidiOutCount, 0u);
}

// ---------------------------------------------------------------------------------------------
// Transport

TEST_F(RebufferizerTest, EachInternalBlockGetsTheMusicalPositionOfItsStart)
{
    struct SCase
    {
        uint32_t mVersion;
        bool mPlaying;
        std::vector<float> mPositions;
        float mTempo;
    };
    // Beats per sample: tempo divided by the samples in a minute. Over 256 samples this comes to
    // about 0.0107, so the second block starts near 8.0107.
    const float step = 120.0f / (48000.0f * 60.0f);
    // From version 3 the transport comes from the block's second copy and its position;
    // below, the first copy's tempo and no position.
    for (const SCase& test : std::vector<SCase>{{4, true, {8.0f, 256 * step + 8.0f}, 120.0f},
                                                {4, false, {0.0f, 0.0f}, 120.0f},
                                                {2, true, {0.0f, 0.0f}, 90.0f}})
    {
        SCOPED_TRACE("version " + std::to_string(test.mVersion));
        Host host(test.mVersion);
        // The two copies get different tempos so that the result tells which one was used.
        host.mTemplate.mTransport.mTempo = 90.0f;
        host.mTemplate.mTransportV3.mTempo = 120.0f;
        host.mTemplate.mTransportV3.mPlaying = test.mPlaying ? 1 : 0;
        host.mTemplate.mMusicalPosition = 8.0f;
        host.Run(512);
        ASSERT_EQ(host.mProcessor.mSeen.size(), 2u);
        for (size_t k = 0; k < 2; ++k)
        {
            const SSeenBlock& seen = host.mProcessor.mSeen[k];
            EXPECT_FLOAT_EQ(seen.mMusicalPosition, test.mPositions[k]);
            // This is read from the first copy as the processor sees it. From version 3 it must
            // show 120 although the host put 90 there, so the second copy has to be written over
            // it.
            EXPECT_EQ(seen.mTempo, test.mTempo);
            EXPECT_EQ(seen.mPlaying, test.mPlaying);
            if (test.mVersion >= 3)
            {
                EXPECT_EQ(seen.mTempoV3, test.mTempo);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Floating-point mode

TEST_F(RebufferizerTest, DenormalsAreFlushedInsideTheBlockAndTheCallersModeComesBack)
{
    const int oldRounding = std::fegetround();
    // A rounding mode other than the usual one shows that the caller's own mode is restored, and
    // not merely a default.
    std::fesetround(FE_UPWARD);
    Host host;
    host.Run(256);
    const int rounding = std::fegetround();
    volatile float smallest = std::numeric_limits<float>::min();
    volatile float subnormal = std::numeric_limits<float>::denorm_min();
    // Computed after the call and with the same products as inside the block. They must be
    // subnormal again, which shows that flushing ended with the call.
    const float resultAfter = smallest * 0.5f;
    const float inputAfter = subnormal * 2.0f;
    // Restored before the first assertion, because a failing one leaves the test at once and would
    // carry the changed mode into later tests.
    std::fesetround(oldRounding);

    ASSERT_EQ(host.mProcessor.mSeen.size(), 1u);
    EXPECT_EQ(host.mProcessor.mSeen[0].mFlushedResult, 0.0f);
    EXPECT_EQ(host.mProcessor.mSeen[0].mFlushedInput, 0.0f);
    EXPECT_EQ(rounding, FE_UPWARD);
    EXPECT_EQ(std::fpclassify(resultAfter), FP_SUBNORMAL);
    EXPECT_EQ(std::fpclassify(inputAfter), FP_SUBNORMAL);
}

// ---------------------------------------------------------------------------------------------
// Refusals

TEST_F(RebufferizerTest, HostBlockThatDoesNotMatchTheProcessorIsRefusedUntouched)
{
    struct SCase
    {
        // A plain function pointer is enough, since lambdas without captures convert to it.
        void (*mChange)(KelvoraProcessData&);
        const char* mMessage;
    };
    const std::vector<SCase> cases = {
        {[](KelvoraProcessData& b) { b.mInputNumber = 3; }, "Data input (3) bigger than rebufferizer init (2)\n"},
        {[](KelvoraProcessData& b) { b.mOutputNumber = 3; }, "Data output (3) bigger than rebufferizer init (2)\n"},
        {[](KelvoraProcessData& b) { b.mFeedbackNumber = 0; }, "Data feedback (0) not equal to rebufferizer init (1)\n"},
        {[](KelvoraProcessData& b) { b.mAuxInputNumber = 2; }, "Data aux input (2) bigger than rebufferizer init (1)\n"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mMessage);
        Host host;
        // Gathers 100 samples first, so that a refusal which disturbed the position would be
        // noticed.
        host.Run(100);
        // Capture starts only now, so the expected text must come from the refused call alone.
        CoreTest::CoutCapture cout;
        test.mChange(host.mTemplate);
        EXPECT_FALSE(host.Run(512));
        EXPECT_EQ(cout.Text(), test.mMessage);
        EXPECT_TRUE(host.mProcessor.mSeen.empty());
        EXPECT_EQ(host.mRebufferizer.GetPosition(), 100u);
        // The marker is still in every sample, so a refused call writes no output, not even
        // silence.
        EXPECT_EQ(host.mOut[0], std::vector<float>(512, -99.0f));
    }
}

TEST_F(RebufferizerTest, BufferSizeMustBeBetweenOneAnd4095)
{
    struct SCase
    {
        uint32_t mSize;
        bool mAccepted;
        const char* mMessage;
    };
    for (const SCase& test : std::vector<SCase>{
             {4095, true, nullptr},
             {1, true, nullptr},
             {4096, false, "New buffer size (4096) is bigger than max allowed (4096)"},
             {0, false, "New buffer size (0) is smaller than min allowed (1)"}})
    {
        SCOPED_TRACE(test.mSize);
        Host host;
        host.Run(100);
        // An accepted size starts gathering from zero again, while a refused one keeps both the
        // old size and the 100 samples gathered.
        EXPECT_EQ(host.mRebufferizer.SetBufferSize(test.mSize), test.mAccepted);
        EXPECT_EQ(host.mRebufferizer.GetBufferSize(), test.mAccepted ? test.mSize : kBlockSize);
        EXPECT_EQ(host.mRebufferizer.GetPosition(), test.mAccepted ? 0u : 100u);
        if (test.mMessage != nullptr)
        {
            EXPECT_TRUE(Logged(test.mMessage));
        }
    }
}

// The delay follows the buffer size, so here it is one sample: the tenth output is the ninth
// input, which has the value 9.
TEST_F(RebufferizerTest, SizeOfOneRunsTheProcessorOnEverySample)
{
    Host host;
    ASSERT_TRUE(host.mRebufferizer.SetBufferSize(1));
    host.Run(10);
    EXPECT_EQ(host.mProcessor.mSeen.size(), 10u);
    EXPECT_EQ(host.mHeard[0][0], 0.0f);
    EXPECT_EQ(host.mHeard[0][9], HostInput(0, 8));
}

TEST_F(RebufferizerTest, ProcessIsRefusedWithoutUsableSetUp)
{
    struct SCase
    {
        const char* mName;
        void (*mPrepare)(Host&);
    };
    // The host's constructor has already set a valid size, so each case has to undo that, by
    // calling Init with an unusable size or by Terminate.
    const std::vector<SCase> cases = {
        {"block size 0 from the processor, never set up",
         [](Host& h) {
             Processor::ProcessorInfo info = h.mProcessor.GetInfo();
             info.mBlockSize = 0;
             h.mRebufferizer.Init(info);
         }},
        {"block size past the buffers, never set up",
         [](Host& h) {
             Processor::ProcessorInfo info = h.mProcessor.GetInfo();
             info.mBlockSize = 5000;
             h.mRebufferizer.Init(info);
         }},
        {"terminated", [](Host& h) { h.mRebufferizer.Terminate(); }},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mName);
        Host host;
        test.mPrepare(host);
        EXPECT_FALSE(host.Run(512));
        EXPECT_TRUE(host.mProcessor.mSeen.empty());
    }

    // Never initialized at all. The block callback would return true, so the false result has to
    // come from the rebufferizer itself.
    Rebufferizer fresh;
    KelvoraProcessData block{};
    auto read = [](uint32_t) { return 0.0f; };
    auto run = [](KelvoraProcessData&) { return true; };
    EXPECT_FALSE(fresh.Process(block, ParameterValueReader(read), BlockProcessor(run)));
}

TEST_F(RebufferizerTest, InitAgainAfterTerminateWorks)
{
    Host host;
    host.Run(512);
    host.mRebufferizer.Terminate();
    host.mRebufferizer.Init(host.mProcessor.GetInfo());
    host.mRebufferizer.SetBufferSize(kBlockSize);
    // Position 512 at this point. Silence there shows that output pending from before Terminate is
    // gone, and sample 768 must bring back the input of sample 512, the first one given after the
    // new Init.
    const int64_t start = host.mPosition;
    ASSERT_TRUE(host.Run(512));
    EXPECT_EQ(host.mHeard[0][start], 0.0f);
    EXPECT_EQ(host.mHeard[0][start + kBlockSize], HostInput(0, start));
}
} // namespace
