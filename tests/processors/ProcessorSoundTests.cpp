// The reference processor's sound, driven directly through the library interface: by host
// blocks (interface version 2) and by fixed internal blocks (version 4 and later).

#include "ProcessorTestSupport.h"

namespace ProcessorTest
{
namespace
{
using namespace Processor;

struct STimedEvent
{
    uint32_t mFrame; // from the start of the rendering
    KelvoraMIDIPacket mPacket;
};

struct STimedValue
{
    uint32_t mFrame;
    uint32_t mIndex;
    float mValue;
};

// One processor initialised and set up at 48 kHz, rendered either way.
class SoundTest : public ProcessorFixture
{
protected:
    // Host blocks of hostBlock frames, each with the events and values that fall into it.
    void RenderDirect(uint32_t frames, uint32_t hostBlock, const std::vector<STimedEvent>& events,
                      const std::vector<STimedValue>& values = {})
    {
        for (uint32_t start = 0; start < frames; start += hostBlock)
        {
            const uint32_t count = std::min(hostBlock, frames - start);
            std::vector<KelvoraMIDIPacket> midi;
            for (const STimedEvent& event : events)
                if (event.mFrame >= start && event.mFrame < start + count)
                {
                    midi.push_back(event.mPacket);
                    midi.back().mSampleOffset = static_cast<int32_t>(event.mFrame - start);
                }
            std::vector<ParameterPacket> params;
            for (const STimedValue& value : values)
                if (value.mFrame >= start && value.mFrame < start + count)
                    params.push_back({static_cast<int32_t>(value.mIndex), 0, value.mValue});
            ASSERT_TRUE(mProcessor->Process(&mBlock.Prepare(count, midi, params)));
            mBlock.Record();
        }
    }

    // Internal blocks: values and events first, one by one, then the block.
    void RenderInternal(uint32_t frames, const std::vector<STimedEvent>& events,
                        const std::vector<STimedValue>& values = {})
    {
        ASSERT_NE(mV4, nullptr);
        for (uint32_t start = 0; start < frames; start += mInternalSize)
        {
            mProcessor->BeginParameterChanges();
            for (const STimedValue& value : values)
                if (value.mFrame >= start && value.mFrame < start + mInternalSize)
                    mProcessor->SetParameterValue(value.mIndex, value.mValue);
            mProcessor->EndParameterChanges();
            for (const STimedEvent& event : events)
                if (event.mFrame >= start && event.mFrame < start + mInternalSize)
                {
                    KelvoraMIDIPacket packet = event.mPacket;
                    packet.mSampleOffset = static_cast<int32_t>(event.mFrame - start);
                    mProcessor->ProcessEvent(packet);
                }
            ASSERT_TRUE(mV4->ProcessBlock(mBlock.Prepare(mInternalSize)));
            mBlock.Record();
        }
    }

};

const uint32_t kNoteOn = 4800;     // 100 ms of silence first
const uint32_t kNoteOff = kNoteOn + 48000;
const uint32_t kLength = kNoteOff + 48000 * 3;

const std::vector<STimedEvent> kNote69 = {{kNoteOn, Midi(0x90, 69, 100, 0)}, {kNoteOff, Midi(0x80, 69, 0, 0)}};

TEST_F(SoundTest, Note69SoundsAt440HzWithSilenceBeforeAndADecayingTail)
{
    Open("vexosynth_v2");
    RenderDirect(kLength, 480, kNote69);
    const std::vector<float>& out = mBlock.mLeft;
    ASSERT_EQ(out.size(), kLength);

    for (uint32_t i = 0; i < kNoteOn; ++i)
        ASSERT_EQ(out[i], 0.0f) << "before the note, at " << i;
    EXPECT_NE(out[kNoteOn + 1], 0.0f);

    double binWidth = 0.0;
    const double strongest = StrongestFrequency(out, kNoteOn + 4800, 32768, kRate, binWidth);
    EXPECT_NEAR(strongest, 440.0, binWidth);

    // After the release the level falls window by window and ends in silence.
    const size_t window = 480;
    float previous = Rms(out, kNoteOff - window, window);
    EXPECT_GT(previous, 0.01f);
    size_t ringing = 0;
    for (size_t start = kNoteOff + window; previous > 0.0f && start + window < kLength; start += window)
    {
        const float level = Rms(out, start, window);
        if (level > 0.0f)
            ++ringing;
        EXPECT_LT(level, previous) << "at " << start;
        previous = level;
    }
    EXPECT_GE(ringing, 10u) << "a tail of at least 100 ms";
    for (size_t i = kLength - 4800; i < kLength; ++i)
        ASSERT_EQ(out[i], 0.0f) << "the tail should have ended, at " << i;
    EXPECT_EQ(mBlock.mRight, mBlock.mLeft);
}

// Event offsets inside blocks place each note on the same sample whatever the blocks are.
TEST_F(SoundTest, InternalBlocksSoundLikeHostBlocks)
{
    const std::vector<STimedEvent> phrase = {{1000, Midi(0x90, 60, 90, 0)},  {1003, Midi(0x90, 64, 80, 0)},
                                             {5000, Midi(0x90, 67, 127, 0)}, {9000, Midi(0x80, 60, 0, 0)},
                                             {9001, Midi(0x90, 64, 0, 0)},   {12000, Midi(0x80, 67, 0, 0)}};
    const std::vector<STimedValue> values = {{0, kWaveform, 1.0f / 3.0f}, {6400, kCutoff, 0.5f}};
    Open("vexosynth_v2");
    RenderDirect(19200, 64, phrase, values);
    const std::vector<float> direct = mBlock.mLeft;

    Open("vexosynth_v5");
    ASSERT_EQ(mInternalSize, 64u);
    RenderInternal(19200, phrase, values);
    ASSERT_EQ(mBlock.mLeft.size(), direct.size());
    for (size_t i = 0; i < direct.size(); ++i)
        ASSERT_EQ(mBlock.mLeft[i], direct[i]) << "at " << i;
    EXPECT_GT(Rms(direct, 5000, 4000), 0.01f);
}

// The host's controllers arrive as pulses 1 then 0: notes off lets the tail ring, sounds off
// cuts it.
TEST_F(SoundTest, AllNotesOffReleasesAndAllSoundsOffCuts)
{
    const std::vector<STimedEvent> chord = {{0, Midi(0x90, 60, 100, 0)}, {0, Midi(0x90, 67, 100, 0)}};
    for (const uint32_t controller : {kAllNotesOff, kAllSoundsOff})
    {
        Open("vexosynth");
        const std::vector<STimedValue> pulse = {{6400, controller, 1.0f}, {6400, controller, 0.0f}};
        RenderInternal(9600, chord, pulse);
        const std::vector<float>& out = mBlock.mLeft;
        EXPECT_GT(Rms(out, 5760, 640), 0.01f);
        if (controller == kAllNotesOff)
        {
            EXPECT_GT(Rms(out, 6400, 640), 0.001f);
            EXPECT_LT(Rms(out, 8960, 640), Rms(out, 6400, 640));
        }
        else
        {
            EXPECT_EQ(Rms(out, 6400, 3200), 0.0f);
        }
    }
}

struct SShortNote
{
    const char* mName;
    const char* mLibrary;
    bool mInternal;    // internal blocks, else host blocks of 480 frames
    uint32_t mFrame;   // where the note starts
    uint8_t mOffStatus; // 0x80, or a note-on of velocity 0
};

// A note whose off arrives at the frame of its on (a very short note in a DAW, a note that starts
// where playback starts) sounds as the note one frame long: its attack, then its release.
TEST_F(SoundTest, ANoteOffAtTheFrameOfItsNoteOnSoundsItsAttackAndRelease)
{
    const SShortNote notes[] = {
        {"host blocks, mid-block", "vexosynth_v2", false, 1000, 0x80},
        {"host blocks, at a block's first frame", "vexosynth_v2", false, 960, 0x80},
        {"host blocks, at a block's last frame", "vexosynth_v2", false, 959, 0x80},
        {"host blocks, the off a note-on of velocity 0", "vexosynth_v2", false, 1000, 0x90},
        {"internal blocks, mid-block", "vexosynth_v5", true, 1000, 0x80},
        {"internal blocks, at a block's first frame", "vexosynth_v5", true, 1024, 0x80},
    };
    const uint32_t frames = 48000;
    for (const SShortNote& note : notes)
    {
        SCOPED_TRACE(note.mName);
        const auto render = [&](uint32_t offFrame) {
            Open(note.mLibrary);
            const std::vector<STimedEvent> events = {{note.mFrame, Midi(0x90, 69, 127, 0)},
                                                     {offFrame, Midi(note.mOffStatus, 69, 0, 0)}};
            if (note.mInternal)
                RenderInternal(frames, events);
            else
                RenderDirect(frames, 480, events);
            return mBlock.mLeft;
        };
        const std::vector<float> oneFrame = render(note.mFrame + 1);
        const std::vector<float> sameFrame = render(note.mFrame);
        ASSERT_EQ(sameFrame.size(), oneFrame.size());
        for (size_t i = 0; i < sameFrame.size(); ++i)
            ASSERT_EQ(sameFrame[i], oneFrame[i]) << "at " << i;
        EXPECT_GT(Rms(sameFrame, note.mFrame, 480), 1e-3f) << "the release's first 10 ms";
        EXPECT_EQ(Rms(sameFrame, frames - 4800, 4800), 0.0f) << "the release has ended";
    }
}

// Two unison oscillators with the full spread sit 25 cents either side of the note.
TEST_F(SoundTest, UnisonSpreadsTheOscillatorsAroundTheNote)
{
    Open("vexosynth_v2");
    const uint32_t kUnison = 2, kDetune = 3;
    RenderDirect(48000, 480, {{0, Midi(0x90, 69, 100, 0)}}, {{0, kUnison, 1.0f / 3.0f}, {0, kDetune, 1.0f}});
    double binWidth = 0.0;
    const double strongest = StrongestFrequency(mBlock.mLeft, 4800, 32768, kRate, binWidth);
    const double low = 440.0 * std::pow(2.0, -25.0 / 1200.0);
    const double high = 440.0 * std::pow(2.0, 25.0 / 1200.0);
    EXPECT_TRUE(std::fabs(strongest - low) <= binWidth || std::fabs(strongest - high) <= binWidth) << strongest;
}

// Pitch bend moves the note by up to two semitones either way, centred on 0.5.
TEST_F(SoundTest, PitchBendMovesTheNoteTwoSemitones)
{
    const std::pair<float, double> cases[] = {{1.0f, 493.88}, {0.5f, 440.0}, {0.0f, 392.0}};
    for (const auto& [bend, frequency] : cases)
    {
        Open("vexosynth_v2");
        RenderDirect(48000, 480, {{0, Midi(0x90, 69, 100, 0)}}, {{0, kPitchBend, bend}});
        double binWidth = 0.0;
        const double strongest = StrongestFrequency(mBlock.mLeft, 4800, 32768, kRate, binWidth);
        EXPECT_NEAR(strongest, frequency, binWidth) << bend;
    }
}

TEST_F(SoundTest, VolumeZeroIsSilentAndInputIsMixedIn)
{
    Open("vexosynth_v2");
    std::vector<float> input(256, 0.5f);
    float* inputs[2] = {input.data(), input.data()};
    KelvoraProcessData& block =
        mBlock.Prepare(256, {Midi(0x90, 69, 100, 0)}, {{static_cast<int32_t>(kVolume), 0, 0.0f},
                                                        {static_cast<int32_t>(kInputLevel), 0, 0.5f}});
    block.mInputs = inputs;
    block.mInputNumber = 2;
    ASSERT_TRUE(mProcessor->Process(&block));
    mBlock.Record();
    for (size_t i = 0; i < 256; ++i)
        ASSERT_FLOAT_EQ(mBlock.mLeft[i], 0.25f) << i;
}

TEST_F(SoundTest, AdditiveWaveformFollowsTheHarmonicsData)
{
    Open("vexosynth_v2");
    // Only the third harmonic: note 69 then sounds at 1320 Hz.
    const uint8_t levels[3] = {0, 0, 255};
    MessagePacket message{};
    message.mIndex = static_cast<int32_t>(kHarmonics);
    message.mSize = sizeof levels;
    message.mData = const_cast<uint8_t*>(levels);
    ASSERT_TRUE(mProcessor->Process(&mBlock.Prepare(64, {}, {{static_cast<int32_t>(kWaveform), 0, 1.0f},
                                                              {static_cast<int32_t>(kCutoff), 0, 1.0f}},
                                                     {message})));
    mBlock.ClearRecordings();
    RenderDirect(48000, 512, {{0, Midi(0x90, 69, 100, 0)}});
    double binWidth = 0.0;
    const double strongest = StrongestFrequency(mBlock.mLeft, 4800, 32768, kRate, binWidth);
    EXPECT_NEAR(strongest, 1320.0, binWidth);
}
} // namespace
} // namespace ProcessorTest
