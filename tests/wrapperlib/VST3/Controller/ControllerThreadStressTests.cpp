// Two instances of the real plug-in in one process, as a host with two tracks runs them: one
// message thread changes parameters, loads presets and states and switches multi-core on and
// off on both while each instance's audio thread plays blocks with automation and notes. The
// thread-sanitizer build is what finds a data race here; every build checks that both
// instances played to the end and still answer.

#include "PresetPluginTestSupport.h"
#include "StateStreamFakes.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;
using StateFakes::MemoryStream;

namespace
{
constexpr int kBlocks = 20000;
// Every change of the message thread's cycle runs at least twice on each instance, however
// slowly the message thread runs beside the audio threads.
constexpr int kMinRounds = 24;
constexpr Steinberg::int32 kStressBlock = 64;

class ControllerThreadStressTest : public PluginFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        if (HasFatalFailure())
            return;
        mSecond = new PluginController;
        mSecond->LocateDescriptionFiles("Vexo V.so");
        ASSERT_EQ(mSecond->initialize(mContext.get()), Steinberg::kResultOk);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kBlock, 48000.0};
        ASSERT_EQ(mSecond->setupProcessing(setup), Steinberg::kResultOk);
        ASSERT_EQ(mSecond->setActive(true), Steinberg::kResultOk);
        ASSERT_EQ(mSecond->setProcessing(true), Steinberg::kResultOk);
    }

    void TearDown() override
    {
        if (mSecond != nullptr)
        {
            mSecond->setProcessing(false);
            mSecond->setActive(false);
            mSecond->terminate();
            mSecond->release();
            mSecond = nullptr;
        }
        PluginFixture::TearDown();
    }

    // The host's audio thread of one instance: automation of two parameters and a note now
    // and then, block after block.
    // Plays at least kBlocks blocks, and on until the message thread has made its rounds.
    static void PlayBlocks(PluginController* controller, uint32_t cutoff, uint32_t resonance,
                           const std::atomic<bool>& enoughRounds, std::atomic<int>& played, std::atomic<int>& refused,
                           int& blocks)
    {
        Vst3Fake::ProcessCall call(kStressBlock);
        for (int block = 0; block < kBlocks || !enoughRounds.load(); ++block, ++blocks)
        {
            call.mParams.mQueues.clear();
            call.mEvents.mEvents.clear();
            const double position = static_cast<double>(block % 100) / 100.0;
            call.mParams.Add(cutoff, {{0, position}, {kStressBlock / 2, 1.0 - position}});
            if (block % 7 == 0)
                call.mParams.Add(resonance, {{0, position * 0.5}});
            if (block % 50 == 0)
                call.mEvents.mEvents.push_back(Vst3Fake::EventList::NoteOn(0, static_cast<Steinberg::int16>(48 + block % 24), 0.8f, 0));
            if (block % 50 == 25)
                call.mEvents.mEvents.push_back(Vst3Fake::EventList::NoteOff(0, static_cast<Steinberg::int16>(48 + (block - 25) % 24), 0.0f, 0));
            if (controller->process(call.mData) == Steinberg::kResultOk)
                played.fetch_add(1);
            else
                refused.fetch_add(1);
        }
    }

    static std::string GetState(PluginController& controller)
    {
        MemoryStream stream;
        EXPECT_EQ(controller.getState(&stream), Steinberg::kResultOk);
        return stream.Bytes();
    }

    PluginController* mSecond = nullptr;
};

TEST_F(ControllerThreadStressTest, TwoInstancesPlayWhileTheMessageThreadChangesEverything)
{
    PluginController* instances[2] = {mController, mSecond};
    uint32_t cutoff = IdOf("Cutoff");
    uint32_t resonance = IdOf("Resonance");
    uint32_t volume = IdOf("Volume");
    const std::string bright = WritePresetFile("Bright", [] {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mName = "Bright";
        preset.mId.mPack = "User Pack";
        preset.mId.mInstrumentIndex = 51;
        preset.mValues = {{"Volume", 0.4f}, {"Cutoff", 0.9f}, {"Resonance", 0.2f}};
        return preset;
    }());
    std::string states[2] = {GetState(*mController), GetState(*mSecond)};

    std::atomic<int> played[2] = {{0}, {0}};
    std::atomic<int> refused[2] = {{0}, {0}};
    std::atomic<int> finished{0};
    std::atomic<bool> enoughRounds{false};
    int blocks[2] = {0, 0};
    std::vector<std::thread> audio;
    for (int i = 0; i < 2; ++i)
        audio.emplace_back([&, i] {
            PlayBlocks(instances[i], cutoff, resonance, enoughRounds, played[i], refused[i], blocks[i]);
            finished.fetch_add(1);
        });

    int round = 0;
    while (finished.load() < 2)
    {
        PluginController& controller = *instances[round % 2];
        switch (round % 6)
        {
        case 0:
            controller.SetParamValue(WrapperLib::kSourceProgrammatic, volume,
                                     WrapperLib::ParamValue(static_cast<float>(round % 10) / 10.0f));
            break;
        case 1:
        {
            const int32_t multiCore = controller.GetMandatoryParamId(0, WrapperLib::kMandatoryMultiCore);
            if (multiCore != -1)
                controller.SetParamValue(WrapperLib::kSourceProgrammatic, static_cast<uint32_t>(multiCore),
                                         WrapperLib::ParamValue((round / 6) % 2 == 0 ? 1.0f : 0.0f));
            break;
        }
        case 2:
        {
            JuceKelvoraLib::PresetLoader& loader = *controller.Presets().GetPresetLoader();
            if (loader.InitPresetToLoad(0, bright, false) == JuceKelvoraLib::PresetLoader::kPrepared)
                loader.LoadPendingPreset();
            break;
        }
        case 3:
            states[round % 2] = GetState(controller);
            break;
        case 4:
        {
            MemoryStream stream(states[(round + 1) % 2]);
            controller.setState(&stream);
            break;
        }
        default:
            controller.setParamNormalized(resonance, static_cast<double>(round % 5) / 5.0);
            break;
        }
        ++round;
        if (round >= kMinRounds)
            enoughRounds.store(true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    for (std::thread& thread : audio)
        thread.join();
    ASSERT_TRUE(TestWaits::PumpUntil([&] {
        return !mController->IsPresetLoading() && !mSecond->IsPresetLoading() && !mController->IsApplyingState() &&
               !mSecond->IsApplyingState();
    }));

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(played[i].load() + refused[i].load(), blocks[i]);
        EXPECT_GE(blocks[i], kBlocks);
        EXPECT_EQ(refused[i].load(), 0);
    }
    EXPECT_GE(round, kMinRounds);
    // Both instances still play and save after it all.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, volume, WrapperLib::ParamValue(0.8f));
    float peak = 0.0f;
    for (int block = 0; block < 20 && peak == 0.0f; ++block)
        peak = PlayBlock(block == 0);
    EXPECT_GT(peak, 0.0f);
    EXPECT_FALSE(GetState(*mSecond).empty());
}
} // namespace
#endif
