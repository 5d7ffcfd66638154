// Preferences applied while the plug-in starts reach the main processor before its first
// block; values set afterwards take the controller's own road to the processor.
#include "ControllerParametersTestSupport.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include <gmock/gmock.h>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Cutoff is a host parameter and Detune an internal one, both marked for the preference file, so
// both kinds are covered. Resonance has no such mark and serves as the one that preferences leave
// alone.
LoaderTest::SDescription SynthDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.25\" savedinpreffile=\"1\"/>"
                       "<param name=\"Resonance\" defaultvalnorm=\"0.5\"/>";
    description.mInternal = "<param name=\"Detune\" defaultvalnorm=\"0.5\" savedinpreffile=\"1\"/>";
    return description;
}

class ControllerProcessorTest : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        // GoogleTest creates a new fixture object for each test, so the counter must be static to
        // go on counting. It gives each test in the run a file name of its own.
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(BuildWithProcessor(SynthDescription(), "synth-" + std::to_string(++count) + ".xml"));
    }

    float Packet(const std::string& name, float value)
    {
        // The processor may hold a value in another form than the normalised one. Sending the
        // expected value through the same packet conversion lets the tests compare like with like.
        // The check is an EXPECT because ASSERT macros need a function returning void.
        Processor::ParameterPacket packet{};
        EXPECT_TRUE(Handler().CreateParameterPacket(mController->GetParamDescriptor(IdOf(name)), packet, value));
        return packet.mValue;
    }
};

TEST_F(ControllerProcessorTest, PreferenceAppliedDuringStartUpReachesTheMainProcessorAtOnce)
{
    mController->GetSlotPreferences(0).SetFloat("Cutoff", 0.7f);
    mController->GetSlotPreferences(0).SetFloat("Detune", 0.9f);
    // mInitialized has not been set here, which is what selects the direct way to the processor.
    // The next test sets it and sees the processor keep its old value.
    mController->GetSlotPreferences().Apply(0);

    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.7f);
    EXPECT_FLOAT_EQ(ProcessorValue("Cutoff"), Packet("Cutoff", 0.7f));
    EXPECT_FLOAT_EQ(ProcessorValue("Detune"), Packet("Detune", 0.9f));
    // No preference was set for Resonance, so the processor must still hold its default of 0.5.
    EXPECT_FLOAT_EQ(ProcessorValue("Resonance"), Packet("Resonance", 0.5f));
}

TEST_F(ControllerProcessorTest, AfterStartUpPreferencesLeaveTheProcessorToTheParameterRoad)
{
    const float before = ProcessorValue("Cutoff");
    mController->mInitialized = true;
    mController->GetSlotPreferences(0).SetFloat("Cutoff", 0.7f);
    mController->GetSlotPreferences().Apply(0);
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.7f);
    EXPECT_FLOAT_EQ(ProcessorValue("Cutoff"), before) << "no process-data manager: no road yet";
}

TEST_F(ControllerProcessorTest, MissingProcessorIsLoggedAndTheParametersStillTakeThePreferences)
{
    // Taken away after the fixture has built everything, so only the step from Apply to the
    // processor lacks its target.
    mController->mPlugInsManager.reset();
    mController->GetSlotPreferences(0).SetFloat("Cutoff", 0.7f);
    mController->GetSlotPreferences(0).SetFloat("Detune", 0.9f);
    mController->GetSlotPreferences().Apply(0);
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.7f);
    EXPECT_FLOAT_EQ(ValueOf("Detune"), 0.9f);
    // Two preferences were applied but one message is expected: the missing processor is reported
    // per Apply, not per parameter.
    EXPECT_THAT(Logged("invalid processor slot id"), testing::SizeIs(1));
}

TEST_F(ControllerProcessorTest, InitialisedControllerSendsChangesToTheProcessorExceptItsOwn)
{
    // This manager is what the previous tests lacked. It has to be bound to the controller before
    // changes can travel through it.
    mController->mProcessDataManager = std::make_unique<ProcessDataManager>();
    mController->mProcessDataManager->SetUp(mController);

    // Not yet initialised: the binding sends the values, a change alone does not.
    const float before = ProcessorValue("Resonance");
    mController->SetParamValue(kSourceProgrammatic, IdOf("Resonance"), 0.8f);
    EXPECT_FLOAT_EQ(ProcessorValue("Resonance"), before);

    mController->mInitialized = true;
    // A user's edit of a host parameter reaches the processor through the host; the
    // controller's own value, which the host does not hear as an edit, straight.
    mController->BeginParamEdit(kFirstControllerSource, IdOf("Resonance"));
    // The source decides the road. The same call with kSourceProgrammatic goes straight to the
    // processor, while this one, between BeginParamEdit and EndParamEdit, must leave it at the old
    // value.
    mController->SetParamValue(kFirstControllerSource, IdOf("Resonance"), 0.6f);
    mController->EndParamEdit(kFirstControllerSource, IdOf("Resonance"));
    EXPECT_FLOAT_EQ(ProcessorValue("Resonance"), before) << "a user's edit reaches the processor through the host";
    mController->SetParamValue(kSourceProgrammatic, IdOf("Resonance"), 0.7f);
    EXPECT_FLOAT_EQ(ProcessorValue("Resonance"), Packet("Resonance", 0.7f));
    mController->SetParamValue(kSourceProgrammatic, IdOf("Detune"), 0.2f);
    EXPECT_FLOAT_EQ(ProcessorValue("Detune"), Packet("Detune", 0.2f));

    // A value that came from the processor is not sent back to it.
    mController->SetParamValue(kSourceProcessor, IdOf("Detune"), 0.4f);
    EXPECT_FLOAT_EQ(ValueOf("Detune"), 0.4f);
    // The controller has taken 0.4 while the processor still shows the 0.2 sent earlier, which
    // proves that nothing was echoed.
    EXPECT_FLOAT_EQ(ProcessorValue("Detune"), Packet("Detune", 0.2f));
}
} // namespace
#endif
