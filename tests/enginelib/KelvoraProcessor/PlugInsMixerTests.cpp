// The processing mixer over real processors: which slots a block runs, how the parts reach
// the main processor, the worker thread of slot 2, the slot locks and the published load.
#include "LoaderTestSupport.h"
#include "ProcessDataTestSupport.h"
#include "Vst3ProcessDataFakes.h"

#include "enginelib/src/KelvoraProcessor/Hosting/IParametersModifier.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsMixer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR) && defined(VEXO_TEST_PROCESSORS_DIR)
namespace LoaderTest
{
namespace
{
using namespace WrapperLib;

constexpr int32_t kBlock = 512;

// The processors are bound by name in these tests: the slots need no descriptor tables.
class NoTables : public IParametersModifier
{
public:
    InstrumentParamDesc* GetSlotParamDesc(uint32_t) override { return nullptr; }
    float GetParamValue(uint32_t, bool*) override { return 0.0f; }
    void GetParamData(uint32_t, uint32_t& size, const void*& data, bool*) override
    {
        size = 0;
        data = nullptr;
    }
};

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

class PlugInsMixerTest : public ContentLoaderTest
{
protected:
    void SetUp() override
    {
        ContentLoaderTest::SetUp();
        Configure("LogInRelease 1\nprocess debug\ninit debug\nparameters error\n");
    }

    void TearDown() override
    {
        mMixer.reset();
        mDataManager.reset();
        mManager.reset();
        ContentLoaderTest::TearDown();
    }

    // The main processor and, with parts, the same synthesizer in slots 1 and 2.
    // A description is parsed once per path and process: a test that builds twice names
    // its second file.
    void Build(bool withParts, const std::string& name = "")
    {
        SDescription description;
        description.mProcessors =
            "<processor instance=\"main\" libname=\"vexosynth\" libpath=\"processors\" is_main=\"1\"/>";
        if (withParts)
            description.mProcessors +=
                "<processor instance=\"part\" libname=\"vexosynth\" libpath=\"processors\" is_main=\"0\"/>";
        ASSERT_EQ(Load(Write(name.empty() ? (withParts ? "parts.xml" : "single.xml") : name, description.Text())), 1) << ParseError();
        CSingleton<Kelvora::Resources>::Instance()->SetResourcesFolder(VEXO_TEST_INSTALLATION_DIR);
        mManager = std::make_unique<PlugInsManager>();
        ASSERT_TRUE(mManager->Init(&mTables));
        ASSERT_TRUE(mManager->LoadPlugInsFactories());
        if (withParts)
        {
            ASSERT_TRUE(mManager->InitPlugIns(1, 1, 0));
            ASSERT_TRUE(mManager->InitPlugIns(1, 2, 0));
        }
        mController.mHasInstrument[1] = withParts;
        mController.mHasInstrument[2] = withParts;
        mController.mHasMidiLearn = true;
        mDataManager = std::make_unique<ProcessDataManager>();
        mDataManager->SetUp(&mController);
        mMixer = std::make_unique<PlugInsMixer>(*mManager, *mDataManager);
        mMixer->SetController(&mController);
        mMixer->SetUpProcessing(48000.0f);
        // Attack 1 ms, the main processor passes its inputs (the parts) at full level.
        for (uint32_t slot = 0; slot < mManager->GetSlotCount(); ++slot)
        {
            SetProcessorValue(slot, "Attack", 0.0f);
            SetProcessorValue(slot, "Input Level", 1.0f);
        }
    }

    void SetProcessorValue(uint32_t slot, const std::string& name, float value)
    {
        uint32_t index = 0;
        ASSERT_TRUE(mManager->GetHandler(slot)->GetProcessorParamIndex(name, index)) << name;
        ASSERT_TRUE(mManager->GetHandler(slot)->SetParameterValue(index, value));
    }

    // A note for the slot, as the on-screen keyboard queues it.
    void QueueNote(uint32_t slot, uint8_t note, uint8_t velocity)
    {
        Processor::KelvoraMIDIPacket packet{};
        packet.mStatus = velocity != 0 ? 0x90 : 0x80;
        packet.mData1 = note;
        packet.mData2 = velocity;
        packet.mLength = 3;
        ASSERT_TRUE(mDataManager->GetSlotQueues().mMidiInputQueue[slot].push(packet));
    }

    // Runs blocks and returns the host's left channel of all of them.
    std::vector<float> Play(int blocks, bool multiCore = false)
    {
        std::vector<float> left;
        for (int i = 0; i < blocks; ++i)
        {
            Vst3Fake::ProcessCall call(kBlock);
            EXPECT_TRUE(mMixer->Process(call.mData, multiCore));
            const std::vector<float>& channel = call.mOutputs.Channel(0, 0);
            left.insert(left.end(), channel.begin(), channel.end());
        }
        return left;
    }

    NoTables mTables;
    ProcessDataTest::FakeController mController;
    std::unique_ptr<PlugInsManager> mManager;
    std::unique_ptr<ProcessDataManager> mDataManager;
    std::unique_ptr<PlugInsMixer> mMixer;
};

TEST_F(PlugInsMixerTest, BlocksAboveTheLimitAreRefusedWithoutTakingAnySlot)
{
    Build(false);
    Vst3Fake::ProcessCall tooLong(4097);
    tooLong.mOutputs.Channel(0, 0)[0] = 0.5f;
    EXPECT_FALSE(mMixer->Process(tooLong.mData, false));
    EXPECT_TRUE(WasLogged("PlugInsMixer : the requested buffer period is too high : 4097"));
    EXPECT_EQ(tooLong.mOutputs.Channel(0, 0)[0], 0.5f);
    EXPECT_EQ(mManager->GetSlotState(0).load(), 0);

    Vst3Fake::ProcessCall longest(4096);
    EXPECT_TRUE(mMixer->Process(longest.mData, false));
    EXPECT_EQ(mManager->GetSlotState(0).load(), 0);
}

TEST_F(PlugInsMixerTest, SingleProcessorPlaysItsNoteAndFollowsTheRate)
{
    Build(false);
    EXPECT_EQ(mMixer->GetFeedbackPeriod(), 1440);
    QueueNote(0, 69, 100);
    const std::vector<float> left = Play(8);
    EXPECT_GT(Peak(left), 0.05f);
    // The block carried the host's rate and the default tempo.
    EXPECT_FLOAT_EQ(mMixer->GetSlotBlock(0).mTransport.mSampleRate, 48000.0f);
    EXPECT_FLOAT_EQ(mMixer->GetSlotBlock(0).mTransport.mTempo, 120.0f);
}

// Blocks of 500 samples leave part of an internal block staged between host blocks: a set-up
// after playing must start from empty buffers, as a new instance does, even when it repeats
// the set-up before it.
TEST_F(PlugInsMixerTest, ASetUpAfterPlayingStartsAsAFreshMixer)
{
    const auto playNote = [this]() {
        QueueNote(0, 69, 100);
        std::vector<float> left;
        for (int i = 0; i < 4; ++i)
        {
            Vst3Fake::ProcessCall call(500);
            EXPECT_TRUE(mMixer->Process(call.mData, false));
            const std::vector<float>& channel = call.mOutputs.Channel(0, 0);
            left.insert(left.end(), channel.begin(), channel.end());
        }
        return left;
    };
    Build(false);
    const std::vector<float> fresh = playNote();
    ASSERT_GT(Peak(fresh), 0.05f);

    TearDown();
    SetUp();
    Build(false, "played.xml");
    mMixer->SetUpProcessing(48000.0f);
    playNote();
    mMixer->SetUpProcessing(48000.0f);
    mMixer->SetUpProcessing(48000.0f);
    EXPECT_EQ(playNote(), fresh);
}

TEST_F(PlugInsMixerTest, PartsRenderIntoTheMainProcessorsInputs)
{
    Build(true);
    ASSERT_EQ(mManager->GetSlotCount(), 3u);
    QueueNote(1, 60, 100);
    EXPECT_GT(Peak(Play(8)), 0.05f);

    // Without the main processor's input level the part is not heard (once the main
    // processor's own block has passed).
    SetProcessorValue(0, "Input Level", 0.0f);
    Play(2);
    EXPECT_EQ(Peak(Play(2)), 0.0f);
}

TEST_F(PlugInsMixerTest, LockedSlotsAreSkippedAndALockedMainSlotSilencesTheBlock)
{
    Build(true);
    QueueNote(1, 60, 100);
    Play(2);

    // A part held by the message thread is left out: its buffers stay silent.
    mMixer->LockSlot(true, 1);
    EXPECT_EQ(mManager->GetSlotState(1).load(), 2);
    Play(2);
    EXPECT_EQ(Peak(Play(2)), 0.0f);
    mMixer->LockSlot(false, 1);
    EXPECT_GT(Peak(Play(2)), 0.05f);

    mMixer->LockSlot(true, 0);
    Vst3Fake::ProcessCall call(kBlock);
    EXPECT_FALSE(mMixer->Process(call.mData, false));
    mMixer->LockSlot(false, 0);

    // A pending request is honoured even while the slot is free.
    mManager->GetLockRequest(0).store(true);
    EXPECT_FALSE(mMixer->Process(call.mData, false));
    EXPECT_EQ(mManager->GetSlotState(0).load(), 0);
    mManager->GetLockRequest(0).store(false);
    EXPECT_TRUE(mMixer->Process(call.mData, false));
}

TEST_F(PlugInsMixerTest, TheWorkerThreadGivesTheSameAudioAsTheAudioThread)
{
    Build(true);
    QueueNote(1, 60, 100);
    QueueNote(2, 67, 90);
    const std::vector<float> serial = Play(12, false);

    // The same phrase again from fresh processors, slot 2 on the worker.
    TearDown();
    SetUp();
    Build(true, "parts-again.xml");
    mMixer->SetParallelProcessing(true);
    ASSERT_TRUE(mMixer->IsWorkerRunning());
    QueueNote(1, 60, 100);
    QueueNote(2, 67, 90);
    const std::vector<float> parallel = Play(12, true);
    EXPECT_GT(Peak(parallel), 0.05f);
    EXPECT_EQ(serial, parallel);

    // Locking slot 2 stops the worker, unlocking starts it again.
    mMixer->LockSlot(true, 2);
    EXPECT_FALSE(mMixer->IsWorkerRunning());
    mMixer->LockSlot(false, 2);
    EXPECT_TRUE(mMixer->IsWorkerRunning());
    mMixer->SetParallelProcessing(false);
    EXPECT_FALSE(mMixer->IsWorkerRunning());
}

TEST_F(PlugInsMixerTest, TheLoadIsPublishedEveryHalfSecondOfAudio)
{
    Build(false);
    mMixer->SetCpuParamId(static_cast<int32_t>(ProcessDataTest::InternalId(0, 6)));
    auto cpuEntries = [this] {
        int count = 0;
        SOutputParamEntry entry;
        while (mDataManager->GetSlotQueues().mParamOutputQueue[0].pop(entry))
            if (entry.mParamId == static_cast<int32_t>(ProcessDataTest::InternalId(0, 6)))
            {
                ++count;
                EXPECT_GT(entry.mValue, 0.0f);
            }
        return count;
    };
    Play(46); // 23552 samples: not yet half a second at 48 kHz
    EXPECT_EQ(cpuEntries(), 0);
    Play(1);
    EXPECT_EQ(cpuEntries(), 1);
    EXPECT_GT(mMixer->GetLoad(), 0.0f);
}

TEST_F(PlugInsMixerTest, LearnTablesAreResetOnceWhenTheTransportStarts)
{
    Build(false);
    auto run = [this](bool playing, int32_t mode) {
        Vst3Fake::ProcessCall call(kBlock);
        call.mData.processMode = mode;
        if (playing)
            call.mContext.state |= Steinberg::Vst::ProcessContext::kPlaying;
        mMixer->Process(call.mData, false);
    };
    run(false, Steinberg::Vst::kRealtime);
    EXPECT_EQ(mController.mMidiLearn.mResets, 0);
    run(true, Steinberg::Vst::kRealtime);
    run(true, Steinberg::Vst::kRealtime);
    EXPECT_EQ(mController.mMidiLearn.mResets, 1);
    run(false, Steinberg::Vst::kRealtime);
    run(true, Steinberg::Vst::kRealtime);
    EXPECT_EQ(mController.mMidiLearn.mResets, 2);
    // Offline rendering resets once at its first block, playing or not.
    run(false, Steinberg::Vst::kRealtime);
    run(false, Steinberg::Vst::kOffline);
    run(false, Steinberg::Vst::kOffline);
    EXPECT_EQ(mController.mMidiLearn.mResets, 3);
}

// The message thread locks and unlocks slots and sends values while the audio thread plays
// with the worker on; the values arrive and nothing is processed while a slot is held.
TEST_F(PlugInsMixerTest, MessageThreadAndAudioThreadShareTheSlotsSafely)
{
    Build(true);
    mMixer->SetParallelProcessing(true);
    QueueNote(1, 60, 100);
    QueueNote(2, 64, 100);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        while (!stop.load())
        {
            Vst3Fake::ProcessCall call(kBlock);
            if (mMixer->Process(call.mData, true))
                blocks.fetch_add(1);
        }
    });
    for (int round = 0; round < 40; ++round)
    {
        const uint32_t slot = static_cast<uint32_t>(round % 3);
        mMixer->LockSlot(true, slot);
        // While held, the slot's processor can be talked to directly.
        SetProcessorValue(slot, "Cutoff", (round % 2) != 0 ? 0.3f : 0.7f);
        mMixer->LockSlot(false, slot);
        const int seen = blocks.load();
        while (blocks.load() == seen)
            std::this_thread::yield();
    }
    stop.store(true);
    audio.join();
    // One block played after each of the 40 releases; the audio thread may stop right after.
    EXPECT_GE(blocks.load(), 40);
    EXPECT_TRUE(mMixer->IsWorkerRunning());
}
// The host switches processing on and off (the worker starts and stops) while the audio
// thread keeps asking whether the worker runs and handing it blocks: no block waits for a
// worker that is gone, and the worker's state is the last one asked for.
TEST_F(PlugInsMixerTest, TheWorkerStartsAndStopsWhileTheAudioThreadPlays)
{
    Build(true);
    QueueNote(1, 60, 100);
    QueueNote(2, 64, 100);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        while (!stop.load())
        {
            Vst3Fake::ProcessCall call(kBlock);
            if (mMixer->Process(call.mData, true))
                blocks.fetch_add(1);
        }
    });
    for (int round = 0; round < 30; ++round)
    {
        mMixer->SetParallelProcessing(round % 2 == 0);
        EXPECT_EQ(mMixer->IsWorkerRunning(), round % 2 == 0);
        const int seen = blocks.load();
        while (blocks.load() < seen + 2)
            std::this_thread::yield();
    }
    stop.store(true);
    audio.join();
    EXPECT_FALSE(mMixer->IsWorkerRunning());
    EXPECT_GE(blocks.load(), 60);
}

} // namespace
} // namespace LoaderTest
#endif
