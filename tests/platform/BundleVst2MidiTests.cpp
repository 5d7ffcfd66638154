// The installed bundle in a VST2 host: the notes the host sends through the event opcode play
// at their pitch from their frame, its controllers reach the sound, and the host's parameter
// list holds the synth's own parameters.
#include "BundleInstance.h"
#include "BundleVst2TestHost.h"
#include "PitchMeter.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
using BundleTest::SMidi;
using BundleTest::Vst2TestHost;

constexpr float kSilence = 1e-6f; // -120 dBFS

double NoteHz(int note)
{
    return 440.0 * std::exp2((note - 69) / 12.0);
}

double Cents(double hz, double reference)
{
    return 1200.0 * std::log2(hz / reference);
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

class BundleVst2MidiTest : public BundleTest::InstalledBundle
{
protected:
    std::unique_ptr<Vst2TestHost> Open()
    {
        // Loads the module; its VST3 instance is not needed.
        Steinberg::Vst::IComponent* unused = CreateInstance();
        EXPECT_NE(unused, nullptr) << Log();
        if (unused != nullptr)
            unused->release();
        if (mModule == nullptr)
            return nullptr;
        auto host = std::make_unique<Vst2TestHost>(mModule->Find<BundleTest::Vst2MainProc>("VSTPluginMain"));
        EXPECT_NE(host->Effect(), nullptr) << Log();
        return host->Effect() != nullptr ? std::move(host) : nullptr;
    }

    // The fundamental of a steady stretch of the sound.
    static double Pitch(const std::vector<float>& samples, size_t from, size_t count, double lowestHz = 40.0)
    {
        const std::optional<double> hz = DemoHost::MeasureFundamental(
            samples.data() + from, static_cast<int>(count), Vst2TestHost::kSampleRate, lowestHz, 4000.0);
        return hz.value_or(0.0);
    }
};

TEST_F(BundleVst2MidiTest, TheEntryTakesTheHostsMidiAndOffersNoneBack)
{
    std::unique_ptr<Vst2TestHost> host = Open();
    ASSERT_TRUE(host);
    char events[] = "receiveVstEvents";
    char midi[] = "receiveVstMidiEvent";
    char sends[] = "sendVstEvents";
    char sendsMidi[] = "sendVstMidiEvent";
    EXPECT_EQ(host->Dispatch(Vst2::kEffCanDo, 0, 0, events), 1);
    EXPECT_EQ(host->Dispatch(Vst2::kEffCanDo, 0, 0, midi), 1);
    EXPECT_EQ(host->Dispatch(Vst2::kEffCanDo, 0, 0, sends), 0);
    EXPECT_EQ(host->Dispatch(Vst2::kEffCanDo, 0, 0, sendsMidi), 0);
}

TEST_F(BundleVst2MidiTest, ABlockWithoutEventsStaysSilent)
{
    std::unique_ptr<Vst2TestHost> host = Open();
    ASSERT_TRUE(host);
    host->Start();
    EXPECT_EQ(host->Send({}), 1);
    EXPECT_LT(Peak(host->PlayFrames(8 * Vst2TestHost::kBlockSize)), kSilence);
}

// Each note sounds from its own frame of its block, at its pitch; its note off ends it.
TEST_F(BundleVst2MidiTest, ANoteSentByTheEventOpcodeSoundsAtItsPitchFromItsFrame)
{
    struct SCase
    {
        int mNote;
        int mVelocity;
        int mDeltaFrames;
    };
    for (const SCase& note : {SCase{69, 100, 0}, SCase{57, 64, 137}, SCase{81, 127, 511}})
    {
        SCOPED_TRACE(testing::Message() << "note " << note.mNote << " at frame " << note.mDeltaFrames);
        std::unique_ptr<Vst2TestHost> host = Open();
        ASSERT_TRUE(host);
        host->Start();
        ASSERT_LT(Peak(host->Play()), kSilence);
        ASSERT_EQ(host->Send({{0x90, note.mNote, note.mVelocity, note.mDeltaFrames}}), 1);
        std::vector<float> sound = host->PlayFrames(16384);
        const auto first = std::find_if(sound.begin(), sound.end(), [](float s) { return std::fabs(s) >= kSilence; });
        ASSERT_NE(first, sound.end()) << "the note makes no sound";
        // The host knows the processor's latency from the effect and plays the sound that much
        // earlier.
        const long onset = (first - sound.begin()) - host->Effect()->initialDelay;
        EXPECT_GE(onset, note.mDeltaFrames);
        EXPECT_LE(onset, note.mDeltaFrames + 1);
        EXPECT_NEAR(Cents(Pitch(sound, 4096, 8192), NoteHz(note.mNote)), 0.0, 10.0);

        ASSERT_EQ(host->Send({{0x80, note.mNote, 0, 0}}), 1);
        host->PlayFrames(static_cast<int>(Vst2TestHost::kSampleRate * 6));
        EXPECT_LT(Peak(host->Play()), kSilence) << "the note off ends the note";
    }
}

TEST_F(BundleVst2MidiTest, PitchBendAndTheModulationWheelReachTheSound)
{
    std::unique_ptr<Vst2TestHost> host = Open();
    ASSERT_TRUE(host);
    host->Start();
    // The bend at its top: two semitones up.
    ASSERT_EQ(host->Send({{0xE0, 0x7F, 0x7F, 0}, {0x90, 69, 100, 0}}), 1);
    std::vector<float> bent = host->PlayFrames(16384);
    EXPECT_NEAR(Cents(Pitch(bent, 4096, 8192), NoteHz(69)), 200.0, 10.0);

    // Back to the middle, then the wheel up: a vibrato of 5 Hz moves the pitch either way.
    const auto spread = [&](const std::vector<float>& sound) {
        double low = 1e9;
        double high = 0.0;
        for (size_t from = 0; from + 2048 <= sound.size(); from += 1024)
        {
            const double hz = Pitch(sound, from, 2048, 200.0);
            low = std::min(low, hz);
            high = std::max(high, hz);
        }
        return Cents(high, low);
    };
    ASSERT_EQ(host->Send({{0xE0, 0x00, 0x40, 0}}), 1);
    host->PlayFrames(4096);
    const std::vector<float> plain = host->PlayFrames(22050);
    EXPECT_NEAR(Cents(Pitch(plain, 0, 8192), NoteHz(69)), 0.0, 10.0);
    EXPECT_LT(spread(plain), 10.0);
    ASSERT_EQ(host->Send({{0xB0, 1, 127, 0}}), 1);
    host->PlayFrames(4096);
    EXPECT_GT(spread(host->PlayFrames(22050)), 50.0);
}

// A note whose off comes at the frame of its on (a DAW's very short note, or a note that starts
// where playback starts): it sounds as the note one frame long does, its attack and its release.
TEST_F(BundleVst2MidiTest, ANoteOffAtTheFrameOfItsNoteOnSoundsItsAttackAndRelease)
{
    struct SCase
    {
        const char* mName;
        int mFrame;
    };
    const SCase cases[] = {
        {"at the block's first frame", 0},
        {"inside the block", 300},
        {"at the block's last frame", Vst2TestHost::kBlockSize - 1},
    };
    for (const SCase& note : cases)
    {
        SCOPED_TRACE(note.mName);
        const auto play = [&](int offFrame) {
            std::unique_ptr<Vst2TestHost> host = Open();
            std::vector<float> sound;
            if (!host)
                return sound;
            host->Start();
            std::vector<SMidi> messages = {{0x90, 69, 127, note.mFrame}};
            if (offFrame < Vst2TestHost::kBlockSize)
                messages.push_back({0x80, 69, 0, offFrame});
            EXPECT_EQ(host->Send(messages), 1);
            sound = host->Play();
            if (offFrame >= Vst2TestHost::kBlockSize)
                EXPECT_EQ(host->Send({{0x80, 69, 0, offFrame - Vst2TestHost::kBlockSize}}), 1);
            const std::vector<float> rest = host->PlayFrames(static_cast<int>(Vst2TestHost::kSampleRate));
            sound.insert(sound.end(), rest.begin(), rest.end());
            return sound;
        };
        const std::vector<float> sameFrame = play(note.mFrame);
        const std::vector<float> oneFrameLater = play(note.mFrame + 1);
        ASSERT_FALSE(sameFrame.empty());
        ASSERT_EQ(sameFrame.size(), oneFrameLater.size());
        for (size_t i = 0; i < sameFrame.size(); ++i)
            ASSERT_NEAR(sameFrame[i], oneFrameLater[i], 1e-6f) << "at " << i;
        EXPECT_GT(Peak(sameFrame), 1e-3f) << "the note makes no sound";
        EXPECT_LT(Peak(std::vector<float>(sameFrame.end() - 4096, sameFrame.end())), kSilence)
            << "the release ends";
    }
}

// The synth's parameters by the indexes they had since the first release: a session stores
// automation by index.
TEST_F(BundleVst2MidiTest, TheParameterListHoldsTheSynthsOwnParametersByTheirIndexes)
{
    std::unique_ptr<Vst2TestHost> host = Open();
    ASSERT_TRUE(host);
    const std::vector<std::string> names = {"Volume",  "Waveform", "Unison",  "Detune",      "Cutoff",
                                            "Resonance", "Attack", "Decay",   "Sustain",     "Release",
                                            "Input Level", "Brightness", "Timbre", "Time", "Movement"};
    ASSERT_EQ(host->Effect()->numParams, static_cast<int32_t>(names.size()));
    for (size_t index = 0; index < names.size(); ++index)
        EXPECT_EQ(host->ParamText(Vst2::kEffGetParamName, static_cast<int32_t>(index)), names[index]) << index;
    EXPECT_EQ(host->ParamText(Vst2::kEffGetParamName, static_cast<int32_t>(names.size())), "");

    // Every one of them is the host's to write.
    Vst2::Effect* effect = host->Effect();
    for (int32_t index = 0; index < effect->numParams; ++index)
    {
        const float before = effect->getParameter(effect, index);
        const float wanted = before < 0.5f ? 1.0f : 0.0f;
        effect->setParameter(effect, index, wanted);
        EXPECT_NEAR(effect->getParameter(effect, index), wanted, 1e-6) << names[static_cast<size_t>(index)];
    }
}
} // namespace
