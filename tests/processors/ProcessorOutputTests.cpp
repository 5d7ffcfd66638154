// What the reference processor hands back to the host: the meter output parameter, the echo of
// its data parameter, its MIDI output and its feedback stream.

#include "ProcessorTestSupport.h"

#include <cstring>

namespace ProcessorTest
{
namespace
{
using namespace Processor;

// Events go in through ProcessEvent, the block runs through mV4, and whatever the processor keeps
// in its own lists is fetched afterwards with Taken. Open must come first and must name a library
// whose processor implements IProcessor_V4, because InternalBlock calls through mV4 without
// testing it.
class OutputTest : public ProcessorFixture
{
protected:
    // One internal block of 64 frames after the given events.
    KelvoraProcessData& InternalBlock(const std::vector<KelvoraMIDIPacket>& events = {})
    {
        // A packet's sample offset counts from the start of the block run next, so the events are
        // handed over before ProcessBlock and not after it.
        for (const KelvoraMIDIPacket& event : events)
            mProcessor->ProcessEvent(event);
        // The returned reference is to mBlock's single data structure. The next InternalBlock
        // resets it, so a test must read its results before running another block.
        KelvoraProcessData& block = mBlock.Prepare(64);
        EXPECT_TRUE(mV4->ProcessBlock(block));
        mBlock.Record();
        return block;
    }

    // The pointer to member lets one helper serve the data, parameter and event lists, with T
    // deduced from the getter. The packets are copied, but a MessagePacket's mData pointer is
    // copied as a pointer, so its bytes still belong to the processor and are compared before more
    // blocks run.
    template <typename T>
    static std::vector<T> Taken(bool (IProcessor::*take)(T**, uint32_t*), IProcessor& processor)
    {
        T* list = nullptr;
        uint32_t count = 0;
        EXPECT_TRUE((processor.*take)(&list, &count));
        return count > 0 ? std::vector<T>(list, list + count) : std::vector<T>();
    }

};

TEST_F(OutputTest, HarmonicsDataRoundTripsAndIsEchoedOnce)
{
    Open("vexosynth_v4");
    // Eighteen values are given for twenty bytes, so the last two are zero. The array is longer
    // than the 16 levels the parameter takes, which shows the surplus being ignored and the size
    // rewritten from 20 to 16.
    const uint8_t levels[20] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180};
    uint32_t size = sizeof levels;
    ASSERT_TRUE(mProcessor->SetParameterData(kHarmonics, levels, &size));
    EXPECT_EQ(size, 16u) << "takes the first 16 levels";

    // The size argument works in both directions: capacity going in, needed or used size coming
    // out. With 8 bytes the call fails but still answers 16, so a caller can allocate and ask
    // again.
    uint8_t small[8];
    size = sizeof small;
    EXPECT_FALSE(mProcessor->GetParameterData(kHarmonics, small, &size));
    EXPECT_EQ(size, 16u) << "tells the size it needs";
    uint8_t back[16] = {};
    size = sizeof back;
    ASSERT_TRUE(mProcessor->GetParameterData(kHarmonics, back, &size));
    EXPECT_EQ(std::memcmp(back, levels, 16), 0);
    // Value and data parameters do not mix: kVolume refuses data even though 4 bytes would fit a
    // float, and kHarmonics refuses to be read as a float.
    size = 4;
    EXPECT_FALSE(mProcessor->SetParameterData(kVolume, levels, &size));
    EXPECT_FALSE(mProcessor->GetParameterValue(kHarmonics, reinterpret_cast<float*>(back)));

    InternalBlock();
    const std::vector<MessagePacket> echoed = Taken(&IProcessor::GetOutputData, *mProcessor);
    // Exactly one packet also shows that the refused kVolume call above left no echo behind.
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0].mIndex, static_cast<int32_t>(kHarmonics));
    ASSERT_EQ(echoed[0].mSize, 16u);
    EXPECT_EQ(std::memcmp(echoed[0].mData, levels, 16), 0);
    // Taken once: neither a second take nor the next block repeats it.
    EXPECT_TRUE(Taken(&IProcessor::GetOutputData, *mProcessor).empty());
    InternalBlock();
    EXPECT_TRUE(Taken(&IProcessor::GetOutputData, *mProcessor).empty());
}

TEST_F(OutputTest, HeldNotesReportTheirFrequenciesOnceAndTheirReleaseZeros)
{
    Open("vexosynth_v4");
    // Collects the frequency reports among the output data, four floats or 16 bytes each, and
    // drops other messages. It drains the list, so a second call without a block in between finds
    // nothing.
    const auto reportedFrequencies = [&] {
        std::vector<std::vector<float>> reports;
        for (const MessagePacket& message : Taken(&IProcessor::GetOutputData, *mProcessor))
        {
            if (message.mIndex != static_cast<int32_t>(kScopeFrequencies))
                continue;
            EXPECT_EQ(message.mSize, 16u);
            std::vector<float> hz(4);
            // The payload is reached through a byte pointer, so it is copied into floats rather
            // than read through a cast.
            std::memcpy(hz.data(), message.mData, 16);
            reports.push_back(hz);
        }
        return reports;
    };
    InternalBlock();
    EXPECT_TRUE(reportedFrequencies().empty()) << "nothing held, nothing changed";

    InternalBlock({Midi(0x90, 69, 100, 0)});
    EXPECT_EQ(reportedFrequencies(), (std::vector<std::vector<float>>{{440.0f, 0.0f, 0.0f, 0.0f}}));
    InternalBlock();
    EXPECT_TRUE(reportedFrequencies().empty()) << "reported only when they change";

    // Lowest first, whatever the order of the keys.
    InternalBlock({Midi(0x90, 81, 100, 0), Midi(0x90, 57, 100, 1)});
    // Notes 57 and 81 lie an octave below and above note 69, giving 220 and 880 Hz. These are
    // exact in float, which is why the vectors can be compared with plain equality. Two keys
    // pressed in one block make one report.
    EXPECT_EQ(reportedFrequencies(), (std::vector<std::vector<float>>{{220.0f, 440.0f, 880.0f, 0.0f}}));
    // Three releases in one block also give a single report, with the four slots back at zero.
    InternalBlock({Midi(0x80, 81, 0, 0), Midi(0x80, 57, 0, 0), Midi(0x80, 69, 0, 0)});
    EXPECT_EQ(reportedFrequencies(), (std::vector<std::vector<float>>{{0.0f, 0.0f, 0.0f, 0.0f}}));

    // An output: what the host sends to it changes nothing.
    const float sent[4] = {100.0f, 0.0f, 0.0f, 0.0f};
    uint32_t size = sizeof sent;
    EXPECT_TRUE(mProcessor->SetParameterData(kScopeFrequencies, sent, &size));
    InternalBlock();
    EXPECT_TRUE(reportedFrequencies().empty());
}

TEST_F(OutputTest, HarmonicsAndFrequenciesChangedInOneBlockBothArrive)
{
    Open("vexosynth_v4");
    const uint8_t levels[16] = {1, 2, 3};
    uint32_t size = sizeof levels;
    ASSERT_TRUE(mProcessor->SetParameterData(kHarmonics, levels, &size));
    InternalBlock({Midi(0x90, 69, 100, 0)});
    const std::vector<MessagePacket> data = Taken(&IProcessor::GetOutputData, *mProcessor);
    // Both changes share one list, harmonics first, so neither replaces the other. The size is
    // asserted because the lines below index both entries.
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].mIndex, static_cast<int32_t>(kHarmonics));
    EXPECT_EQ(std::memcmp(data[0].mData, levels, 16), 0);
    EXPECT_EQ(data[1].mIndex, static_cast<int32_t>(kScopeFrequencies));
    float hz = 0.0f;
    std::memcpy(&hz, data[1].mData, sizeof hz);
    EXPECT_FLOAT_EQ(hz, 440.0f);
}

TEST_F(OutputTest, MeterReportsThePeakOfTheBlocksSinceTheLastTake)
{
    Open("vexosynth_v4");
    InternalBlock();
    EXPECT_TRUE(Taken(&IProcessor::GetOutputParameters, *mProcessor).empty()) << "silence reports nothing";

    // Two blocks run without a take between them, so the reported value has to cover both and not
    // just the latest.
    InternalBlock({Midi(0x90, 69, 127, 0)});
    InternalBlock();
    // The recording also holds the first silent block, which cannot raise the peak. The left
    // channel alone is scanned, so the expected value holds as long as the right one is not
    // louder.
    float peak = 0.0f;
    for (float sample : mBlock.mLeft)
        peak = std::max(peak, std::fabs(sample));
    const std::vector<ParameterPacket> reported = Taken(&IProcessor::GetOutputParameters, *mProcessor);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].mIndex, static_cast<int32_t>(kMeter));
    EXPECT_FLOAT_EQ(reported[0].mValue, peak);
    EXPECT_GT(peak, 0.0f);
    EXPECT_TRUE(Taken(&IProcessor::GetOutputParameters, *mProcessor).empty());

    // Starts below any level, so a call that succeeds without writing would fail the check. The
    // reading stays positive although the output list has just been drained.
    float meter = -1.0f;
    ASSERT_TRUE(mProcessor->GetParameterValue(kMeter, &meter));
    EXPECT_GT(meter, 0.0f);
    EXPECT_TRUE(mProcessor->SetParameterValue(kMeter, 0.5f)) << "values sent back are accepted";
}

TEST_F(OutputTest, NotesAreEchoedThroughTheRoadOfTheVersion)
{
    // The controller event between the two notes must be filtered out, so three events go in and
    // two come back.
    const std::vector<KelvoraMIDIPacket> events = {Midi(0x90, 69, 100, 5), Midi(0xB0, 7, 100, 6),
                                                   Midi(0x80, 69, 0, 40)};
    // A fatal assertion inside the lambda leaves only the lambda, which is enough to keep
    // packets[0] and packets[1] from being read when the count is wrong.
    auto check = [](const KelvoraMIDIPacket* packets, uint32_t count) {
        ASSERT_EQ(count, 2u) << "notes only";
        EXPECT_EQ(packets[0].mStatus, 0x90);
        EXPECT_EQ(packets[0].mData1, 69);
        EXPECT_EQ(packets[0].mSampleOffset, 5);
        EXPECT_EQ(packets[0].mLength, 3u);
        EXPECT_EQ(packets[1].mStatus, 0x80);
        EXPECT_EQ(packets[1].mSampleOffset, 40);
    };

    // Version 5: with each internal block.
    Open("vexosynth_v5");
    KelvoraProcessData& block5 = InternalBlock(events);
    check(block5.mMidiOutPackets, block5.mMidiOutPacketNumber);
    // The packet count does not carry over: a block without events reports zero.
    EXPECT_EQ(InternalBlock().mMidiOutPacketNumber, 0u);

    // Version 4: through the processor's own list; the block says none.
    Open("vexosynth_v4");
    KelvoraProcessData& block4 = InternalBlock(events);
    EXPECT_EQ(block4.mMidiOutPacketNumber, 0u);
    const std::vector<KelvoraMIDIPacket> echoed = Taken(&IProcessor::GetOutputEvents, *mProcessor);
    check(echoed.data(), static_cast<uint32_t>(echoed.size()));

    // Processed directly: into the host's array.
    Open("vexosynth_v2");
    // Here the events travel inside the block instead of through ProcessEvent, and the echo goes
    // to the array that Prepare attached to it.
    KelvoraProcessData& direct = mBlock.Prepare(64, events);
    ASSERT_TRUE(mProcessor->Process(&direct));
    check(direct.mMidiOutPackets, direct.mMidiOutPacketNumber);
}

TEST_F(OutputTest, BothFeedbackStreamsAreTheMonoMix)
{
    Open("vexosynth");
    InternalBlock({Midi(0x90, 57, 100, 0)});
    InternalBlock();
    // Two blocks of 64 frames make 128 samples per stream.
    ASSERT_EQ(mBlock.mFeedback.size(), 128u);
    ASSERT_EQ(mBlock.mSecondFeedback.size(), 128u);
    bool sounding = false;
    for (size_t i = 0; i < mBlock.mFeedback.size(); ++i)
    {
        EXPECT_FLOAT_EQ(mBlock.mFeedback[i], 0.5f * (mBlock.mLeft[i] + mBlock.mRight[i])) << i;
        // The second buffer starts out filled with -7, so a stream the processor never wrote could
        // not match the first.
        EXPECT_EQ(mBlock.mSecondFeedback[i], mBlock.mFeedback[i]) << i;
        sounding = sounding || mBlock.mFeedback[i] != 0.0f;
    }
    // Without a nonzero sample the comparisons above would also pass on pure silence.
    EXPECT_TRUE(sounding);
}

TEST_F(OutputTest, RefusesBlocksWithoutOutputs)
{
    Open("vexosynth_v2");
    KelvoraProcessData& block = mBlock.Prepare(64);
    // Cleared after Prepare, which sets the pointer again each time. The output count still says
    // 2, so the refusal has to come from the pointer.
    block.mOutputs = nullptr;
    EXPECT_FALSE(mProcessor->Process(&block));
    EXPECT_FALSE(mProcessor->Process(nullptr));
}
} // namespace
} // namespace ProcessorTest
