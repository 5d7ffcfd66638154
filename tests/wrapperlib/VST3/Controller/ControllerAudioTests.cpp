// The host's audio calls on the real plug-in: which blocks are played, which are silence,
// the warm-up after a load, the bus arrangements and the latency.
#include "PresetPluginTestSupport.h"
#include "ControllerParametersTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace WrapperLib;

namespace
{
// A stale buffer: what the host would play if a block left its outputs alone.
constexpr float kStale = 0.5f;

// Overwrites both channels of the first output bus with one value, so a later check can tell a
// block that was written from one that was left alone. The call must have at least two output
// channels.
void FillStale(Vst3Fake::ProcessCall& call)
{
    for (size_t channel = 0; channel < 2; ++channel)
    {
        std::vector<float>& samples = call.mOutputs.Channel(0, channel);
        std::fill(samples.begin(), samples.end(), kStale);
    }
}

// Compares exactly, without a tolerance: 0 and 0.5 have exact float forms, so a silent or
// untouched buffer matches to the bit. One differing sample in either channel is enough for false.
bool AllEqual(Vst3Fake::ProcessCall& call, float value)
{
    for (size_t channel = 0; channel < 2; ++channel)
        for (float sample : call.mOutputs.Channel(0, channel))
            if (sample != value)
                return false;
    return true;
}

// The controller's flags the tests set, reached without widening the controller's interface.
struct FlagAccess : BaseController
{
        // Naming the member through the derived struct is what grants access. The result is a
        // plain BaseController member pointer, so it works on any controller, not just on a
        // FlagAccess.
        static constexpr std::atomic<bool> BaseController::*kInitialized = &FlagAccess::mInitialized;
};

TEST(ControllerAudioWithoutProcessing, BlockIsSilenceNotTheHostsStaleBuffer)
{
    // The controller is used as constructed, with no setup call before process.
    Steinberg::IPtr<ControllerTest::ProbeController> controller =
        Steinberg::owned(new ControllerTest::ProbeController);
    Vst3Fake::ProcessCall call(256);
    FillStale(call);
    // Having nothing to play is not an error: the call still answers kResultOk, and the 0.5 in the
    // buffers must have become 0.
    EXPECT_EQ(controller->process(call.mData), Steinberg::kResultOk);
    EXPECT_TRUE(AllEqual(call, 0.0f));
}

TEST(ControllerAudioBuses, OnlyAStereoPairIsAccepted)
{
    using namespace Steinberg::Vst;
    Steinberg::IPtr<ControllerTest::ProbeController> controller =
        Steinberg::owned(new ControllerTest::ProbeController);
    struct SCase
    {
        const char* mName;
        std::vector<SpeakerArrangement> mInputs;
        std::vector<SpeakerArrangement> mOutputs;
        Steinberg::tresult mResult;
    };
    // The first output decides when there is one: stereo passes, while mono, empty and 5.1 fail.
    // An input must be stereo too, even beside a valid output, and having no outputs at all is
    // accepted.
    const SCase cases[] = {
        {"stereo out", {}, {SpeakerArr::kStereo}, Steinberg::kResultOk},
        {"mono out", {}, {SpeakerArr::kMono}, Steinberg::kResultFalse},
        {"empty out", {}, {SpeakerArr::kEmpty}, Steinberg::kResultFalse},
        {"5.1 out", {}, {SpeakerArr::k51}, Steinberg::kResultFalse},
        {"stereo in and out", {SpeakerArr::kStereo}, {SpeakerArr::kStereo}, Steinberg::kResultOk},
        {"mono in, stereo out", {SpeakerArr::kMono}, {SpeakerArr::kStereo}, Steinberg::kResultFalse},
        {"no outputs, stereo in", {SpeakerArr::kStereo}, {}, Steinberg::kResultOk},
        {"no outputs, mono in", {SpeakerArr::kMono}, {}, Steinberg::kResultFalse},
        {"only the first output counts", {}, {SpeakerArr::kStereo, SpeakerArr::kMono}, Steinberg::kResultOk},
    };
    // Each case is copied because setBusArrangements takes non-const arrangement pointers, which
    // the const table could not supply.
    for (SCase c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(controller->setBusArrangements(c.mInputs.data(), static_cast<Steinberg::int32>(c.mInputs.size()),
                                                 c.mOutputs.data(), static_cast<Steinberg::int32>(c.mOutputs.size())),
                  c.mResult);
    }
}

#if defined(VEXO_TEST_INSTALLATION_DIR)
// Needs the installed plug-in content, so these tests are built only when the installation
// directory is defined.
class ControllerAudioTest : public PresetPluginTest::PluginFixture
{
protected:
    // Plays a block with a note on at its start over a stale buffer.
    bool PlaysSound(Vst3Fake::ProcessCall& call)
    {
        // The stale fill comes before process, otherwise a block that writes nothing could pass
        // for silence or for sound.
        FillStale(call);
        call.mEvents.mEvents.push_back(Vst3Fake::EventList::NoteOn(0, 60, 1.0f, 0));
        EXPECT_EQ(mController->process(call.mData), Steinberg::kResultOk);
        // Sound means neither all zeros nor all 0.5: the first would be silence, the second a
        // buffer nobody wrote to.
        return !AllEqual(call, 0.0f) && !AllEqual(call, kStale);
    }
};

TEST_F(ControllerAudioTest, EmptyBlockLeavesTheBuffersAlone)
{
    Vst3Fake::ProcessCall call(64);
    FillStale(call);
    // The buffers keep their 64 samples and only the announced length drops to 0, so the check
    // below can still see a write to any of them.
    call.mData.numSamples = 0;
    EXPECT_EQ(mController->process(call.mData), Steinberg::kResultOk);
    EXPECT_TRUE(AllEqual(call, kStale));
}

TEST_F(ControllerAudioTest, BlocksUpToTheMixersLimitArePlayedLargerOnesAreSilence)
{
    Vst3Fake::ProcessCall largest(4096);
    EXPECT_TRUE(PlaysSound(largest));

    // One sample over the limit: 4096 plays and 4097 does not. The refused block is zeroed and
    // logged, while process still answers kResultOk inside PlaysSound.
    Vst3Fake::ProcessCall tooLarge(4097);
    EXPECT_FALSE(PlaysSound(tooLarge));
    EXPECT_TRUE(AllEqual(tooLarge, 0.0f));
    EXPECT_THAT(Logged("PlugInsMixer : the requested buffer period is too high : "), testing::Not(testing::IsEmpty()));
}

TEST_F(ControllerAudioTest, BlocksAreSilenceWhileAStateIsAppliedOrBeforeInitialisation)
{
    {
        Vst3Fake::ProcessCall call(kBlock);
        EXPECT_TRUE(PlaysSound(call));
    }
    // The same note sounded a moment ago, so silence in the next block can come only from this
    // flag.
    mController->GetHostState().SetApplying(true);
    {
        Vst3Fake::ProcessCall call(kBlock);
        EXPECT_FALSE(PlaysSound(call));
        EXPECT_TRUE(AllEqual(call, 0.0f));
    }
    // Lowered before the initialized flag is cleared, so that each silent block has a single
    // cause.
    mController->GetHostState().SetApplying(false);
    (mController->*FlagAccess::kInitialized).store(false);
    {
        Vst3Fake::ProcessCall call(kBlock);
        EXPECT_FALSE(PlaysSound(call));
        EXPECT_TRUE(AllEqual(call, 0.0f));
    }
    (mController->*FlagAccess::kInitialized).store(true);
}

TEST_F(ControllerAudioTest, WarmUpEndsAfterFiftyMillisecondsOfAudio)
{
    // A reference to the live atomic, so each load below sees what process left there. The test
    // starts the warm-up by storing 1 and expects 2 once it has ended.
    std::atomic<int32_t>& state = mController->GetSlotWarmUpState(0);
    state.store(1);
    Vst3Fake::ProcessCall almost(2204);
    almost.mContext.sampleRate = 44100.0;
    mController->process(almost.mData);
    EXPECT_EQ(state.load(), 1) << "2204 samples at 44.1 kHz";

    // One more sample completes the count: 2204 + 1 = 2205. The warm-up is therefore summed over
    // blocks and does not depend on how the host cuts them.
    Vst3Fake::ProcessCall last(1);
    last.mContext.sampleRate = 44100.0;
    mController->process(last.mData);
    EXPECT_EQ(state.load(), 2) << "trunc(0.05 x 44100) = 2205 samples";

    // A refused block does not count.
    state.store(1);
    // 4097 samples would be well past the 2205 needed, so a state still at 1 shows that the
    // refused block added nothing.
    Vst3Fake::ProcessCall refused(4097);
    refused.mContext.sampleRate = 44100.0;
    mController->process(refused.mData);
    EXPECT_EQ(state.load(), 1);
}

class ControllerLatencyTest : public ControllerTest::ProcessorFixture
{
};

TEST_F(ControllerLatencyTest, VersionFourProcessorReportsItsOwnLatency)
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers;
    description.mProcessors = "<processor instance=\"synth\" libname=\"vexosynth_block4095\" libpath=\"processors\"/>";
    ASSERT_NO_FATAL_FAILURE(Build(description, "latency-v4.xml"));
    CSingleton<Resources>::Instance()->SetResourcesFolder(VEXO_TEST_INSTALLATION_DIR);
    // No plug-ins manager has been set up yet: the latency falls back to 0 and the failed slot
    // lookup is logged once.
    EXPECT_EQ(mController->getLatencySamples(), 0u);
    EXPECT_THAT(Logged("invalid processor slot id"), testing::SizeIs(1));

    // The steps build on each other: the manager is initialised, then the factories are loaded,
    // then the binding is checked. Each is asserted, because the latency read afterwards means
    // nothing if one of them failed.
    mController->mPlugInsManager = std::make_unique<PlugInsManager>();
    ASSERT_TRUE(mController->mPlugInsManager->Init(mController));
    ASSERT_TRUE(mController->mPlugInsManager->LoadPlugInsFactories());
    ASSERT_TRUE(mController->mPlugInsManager->CheckBinding(0, 1));
    EXPECT_EQ(mController->getLatencySamples(), 4095u);
}
#endif
} // namespace
