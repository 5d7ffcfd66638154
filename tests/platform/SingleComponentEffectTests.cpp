// The single object a host meets as component, processor and controller.
#include <gtest/gtest.h>

#include "platform/vst3/SingleComponentEffect.h"

#include "pluginterfaces/base/ustring.h"

#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Counts its destructions; declares buses the way an initialisation does.
class TestEffect : public SingleComponentEffect
{
public:
    explicit TestEffect(int& destroyed) : mDestroyed(destroyed) {}
    ~TestEffect() override { ++mDestroyed; }

    // Public so tests can add buses without going through initialize; until then the bus counts
    // are 0.
    void DeclareBuses()
    {
        AddAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo);
        AddAudioInput(STR16("Sidechain"), SpeakerArr::kStereo, kAux, 0);
        AddEventInput(STR16("Midi In"), 16);
    }

private:
    int& mDestroyed;
};

// Owns one reference to a new effect; the test sees whether it was destroyed.
struct EffectFixture : ::testing::Test
{
    // A null mEffect means the test has already given up the reference.
    void TearDown() override
    {
        if (mEffect != nullptr)
            mEffect->release();
    }

    // Declared first: mEffect's initialiser binds a reference to it, and it has to outlive the
    // effect.
    int mDestroyed = 0;
    TestEffect* mEffect = new TestEffect(mDestroyed);
};

// Returns an interface with a reference the caller must release, or null when the object refuses.
// The cast from void* is right because queryInterface hands back a pointer already adjusted to the
// asked interface.
template <class Interface>
Interface* Query(FUnknown* object)
{
    void* answer = nullptr;
    if (object->queryInterface(Interface::iid, &answer) != kResultOk)
        return nullptr;
    return static_cast<Interface*>(answer);
}
} // namespace

using SingleComponentEffectTest = EffectFixture;

TEST_F(SingleComponentEffectTest, StartsWithTheSetUpDefaults)
{
    const ProcessSetup& setup = mEffect->GetProcessSetup();
    EXPECT_EQ(setup.processMode, kRealtime);
    EXPECT_EQ(setup.symbolicSampleSize, kSample32);
    EXPECT_EQ(setup.maxSamplesPerBlock, 1024);
    EXPECT_DOUBLE_EQ(setup.sampleRate, 44100.0);
    EXPECT_EQ(mEffect->getBusCount(kAudio, kOutput), 0);
    EXPECT_EQ(mEffect->getBusCount(kEvent, kInput), 0);
}

TEST_F(SingleComponentEffectTest, AnswersEveryRoleButNeverTheConnectionPoint)
{
    // The effect inherits FUnknown along several paths, so a cast through one role is needed to
    // make the conversion unambiguous. This pointer is the identity the roles are checked against.
    FUnknown* identity = Query<FUnknown>(static_cast<IComponent*>(mEffect));
    ASSERT_NE(identity, nullptr);
    struct Case
    {
        const char* name;
        const TUID& iid;
    };
    const Case answered[] = {{"IComponent", IComponent::iid},
                             {"IAudioProcessor", IAudioProcessor::iid},
                             {"IEditController", IEditController::iid},
                             {"IEditController2", IEditController2::iid},
                             {"IUnitInfo", IUnitInfo::iid},
                             {"IPluginBase", IPluginBase::iid},
                             {"IProcessContextRequirements", IProcessContextRequirements::iid}};
    for (const Case& c : answered)
    {
        void* answer = nullptr;
        ASSERT_EQ(mEffect->queryInterface(c.iid, &answer), kResultOk) << c.name;
        auto* asked = static_cast<FUnknown*>(answer);
        // Every role leads back to one object.
        FUnknown* back = Query<FUnknown>(asked);
        // The interface pointers themselves may differ, since each role can sit at its own place
        // in the object; the FUnknown answers are what can be compared.
        EXPECT_EQ(back, identity) << c.name;
        // Both queries added a reference; a missed release would show in the final count of 1.
        back->release();
        asked->release();
    }

    void* connection = reinterpret_cast<void*>(1);
    EXPECT_EQ(mEffect->queryInterface(IConnectionPoint::iid, &connection), kNoInterface);
    EXPECT_EQ(connection, nullptr);
    identity->release();
    EXPECT_EQ(mEffect->getRefCount(), 1);
}

TEST_F(SingleComponentEffectTest, InitialiseThroughAnyRoleIsOneOperation)
{
    // owned takes over the new object's first reference without adding one, so the count is 1
    // before initialize.
    IPtr<FObject> context = owned(new FObject);
    // IComponent and IEditController each derive from IPluginBase, giving the effect two such
    // bases; a host may call either.
    IPluginBase* viaComponent = static_cast<IComponent*>(mEffect);
    IPluginBase* viaController = static_cast<IEditController*>(mEffect);
    EXPECT_EQ(viaComponent->initialize(context.get()), kResultOk);
    // The host context is already kept: the second entry refuses.
    EXPECT_EQ(viaController->initialize(context.get()), kResultFalse);
    EXPECT_EQ(mEffect->getHostContext(), static_cast<FUnknown*>(context.get()));
    // Ended through the other role than the one that began it, which works because both share one
    // host context.
    EXPECT_EQ(viaController->terminate(), kResultOk);
    EXPECT_EQ(mEffect->getHostContext(), nullptr);
    // The refused second initialize must not have kept a reference, or the count would be above 1
    // here.
    EXPECT_EQ(context->getRefCount(), 1);
}

TEST_F(SingleComponentEffectTest, BusesAreDescribedActivatedAndArrangedUntilTerminate)
{
    mEffect->DeclareBuses();
    ASSERT_EQ(mEffect->getBusCount(kAudio, kOutput), 1);
    ASSERT_EQ(mEffect->getBusCount(kAudio, kInput), 1);
    ASSERT_EQ(mEffect->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(mEffect->getBusCount(kEvent, kOutput), 0);

    BusInfo info{};
    ASSERT_EQ(mEffect->getBusInfo(kAudio, kOutput, 0, info), kResultTrue);
    EXPECT_EQ(info.mediaType, kAudio);
    EXPECT_EQ(info.direction, kOutput);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, kMain);
    EXPECT_EQ(String(info.name), String("Stereo Out"));
    ASSERT_EQ(mEffect->getBusInfo(kEvent, kInput, 0, info), kResultTrue);
    // For an event bus the channel count is the 16 given when it was declared, not a speaker
    // count.
    EXPECT_EQ(info.channelCount, 16);
    EXPECT_EQ(mEffect->getBusInfo(kAudio, kOutput, 1, info), kInvalidArgument);
    EXPECT_EQ(mEffect->getBusInfo(kAudio, kOutput, -1, info), kInvalidArgument);
    EXPECT_EQ(mEffect->activateBus(kAudio, kInput, 0, true), kResultTrue);
    EXPECT_EQ(mEffect->activateBus(kEvent, kOutput, 0, true), kInvalidArgument);

    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    // Inputs come first, then outputs: the stereo sidechain becomes mono and the main output stays
    // stereo.
    EXPECT_EQ(mEffect->setBusArrangements(&mono, 1, &stereo, 1), kResultTrue);
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(mEffect->getBusArrangement(kInput, 0, arrangement), kResultTrue);
    EXPECT_EQ(arrangement, SpeakerArr::kMono);
    // A count that does not match the buses is refused and changes nothing.
    EXPECT_EQ(mEffect->setBusArrangements(&stereo, 1, nullptr, 0), kResultFalse);
    ASSERT_EQ(mEffect->getBusArrangement(kInput, 0, arrangement), kResultTrue);
    EXPECT_EQ(arrangement, SpeakerArr::kMono);

    mEffect->terminate();
    EXPECT_EQ(mEffect->getBusCount(kAudio, kOutput), 0);
    EXPECT_EQ(mEffect->getBusCount(kEvent, kInput), 0);
}

TEST_F(SingleComponentEffectTest, SetUpKeepsOnly32BitProcessing)
{
    // All four fields differ from the defaults, so a refused setup that was stored anyway would
    // show as 48000.
    ProcessSetup doubles{kOffline, kSample64, 512, 48000.0};
    EXPECT_EQ(mEffect->setupProcessing(doubles), kResultFalse);
    EXPECT_DOUBLE_EQ(mEffect->GetProcessSetup().sampleRate, 44100.0);
    ProcessSetup floats{kOffline, kSample32, 512, 48000.0};
    EXPECT_EQ(mEffect->setupProcessing(floats), kResultOk);
    EXPECT_EQ(mEffect->GetProcessSetup().maxSamplesPerBlock, 512);
    EXPECT_DOUBLE_EQ(mEffect->GetProcessSetup().sampleRate, 48000.0);
    EXPECT_EQ(mEffect->canProcessSampleSize(kSample64), kResultFalse);
}

TEST_F(SingleComponentEffectTest, ProcessWritesSilenceAndMarksIt)
{
    // Non-zero samples, so zeros afterwards must have been written by process.
    std::vector<float> left(64, 0.5f);
    std::vector<float> right(64, -0.5f);
    float* channels[] = {left.data(), right.data()};
    AudioBusBuffers output;
    output.numChannels = 2;
    output.channelBuffers32 = channels;
    ProcessData data;
    data.numSamples = 64;
    data.numOutputs = 1;
    data.outputs = &output;
    EXPECT_EQ(mEffect->process(data), kResultOk);
    EXPECT_EQ(left, std::vector<float>(64, 0.0f));
    EXPECT_EQ(right, std::vector<float>(64, 0.0f));
    // One bit per channel, bits 0 and 1 for the two channels: 1 + 2 = 3.
    EXPECT_EQ(output.silenceFlags, 3u);
}

TEST_F(SingleComponentEffectTest, ComponentAndControllerStateGiveTheSameAnswerTwice)
{
    // Both interfaces declare getState and setState, so each is called through its own pointer.
    IComponent* component = mEffect;
    IEditController* controller = mEffect;
    // Null streams are accepted, and the second pass shows that no call alters the answer of a
    // later one.
    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_EQ(component->getState(nullptr), kResultOk);
        EXPECT_EQ(controller->getState(nullptr), kResultOk);
        EXPECT_EQ(component->setState(nullptr), kResultOk);
        EXPECT_EQ(controller->setComponentState(nullptr), kResultOk);
        EXPECT_EQ(controller->setState(nullptr), kResultOk);
    }
}

TEST_F(SingleComponentEffectTest, LastReleaseThroughAnyRoleDestroysOnce)
{
    // Query adds a second reference, so the release below leaves the object alive.
    IAudioProcessor* processor = Query<IAudioProcessor>(static_cast<IComponent*>(mEffect));
    ASSERT_NE(processor, nullptr);
    static_cast<IComponent*>(mEffect)->release();
    // Keeps TearDown from releasing the reference given up above.
    mEffect = nullptr;
    EXPECT_EQ(mDestroyed, 0);
    processor->release();
    EXPECT_EQ(mDestroyed, 1);
}
