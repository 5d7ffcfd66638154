// The controller's MIDI-learn services: learning an incoming controller, the assignment
// records and the host's restart, the selection services and the global takeover choice.
#include "ControllerMidiTestSupport.h"

#include <gmock/gmock.h>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Built on the shared MIDI controller fixture, which supplies the controller, a recording host and
// the recorded assignment notifications. The ids are looked up once here because the tests compare
// them with what the learn service reports.
class MidiLearnTest : public MidiControllerFixture
{
protected:
    void SetUp() override
    {
        MidiControllerFixture::SetUp();
        // ASSERT macros leave just the function they stand in, so without this wrapper a failed
        // build would go on to look up ids on a controller that was not set up.
        ASSERT_NO_FATAL_FAILURE(BuildMidi());
        mCutoff = IdOf("Cutoff");
        mResonance = IdOf("Resonance");
    }
    uint32_t mCutoff = 0;
    uint32_t mResonance = 0;
};

TEST_F(MidiLearnTest, LearningAControllerAnotherParameterHoldsMovesItAndTellsTheHostOnce)
{
    // The host hears of the new assignment once its call has returned, from the message loop.
    mController->GetMessaging().Start();
    // Resonance holds controller 7 of channel 0 first, so learning the same controller for Cutoff
    // has to take it away from an owner.
    ASSERT_TRUE(mMidi->GetMidiLearn().SetMIDICCAssigned(mResonance, 7, 0, false, false));
    // The assignment made by hand above has its own record. Clearing here leaves the two records
    // of the move for the comparison below.
    mRecords.mNotifications.clear();
    mMidi->GetMidiLearn().SetMidiAssignOn(true);
    mController->SetLastSelectedParameterId(mCutoff, false, false, nullptr);
    // The selection has to be in place before the controller moves, since it names the parameter
    // that will receive it.
    ASSERT_EQ(mController->MIDICCAssignmentParamChanged(), mCutoff);

    EXPECT_EQ(mController->setParamNormalized(Helper(7, 0), 0.5), Steinberg::kResultOk);
    int32_t controller = -1;
    int32_t channel = -1;
    EXPECT_TRUE(mMidi->GetMidiLearn().FindControllerForParam(mCutoff, controller, channel, false));
    EXPECT_EQ(std::make_pair(controller, channel), std::make_pair(7, 0));
    EXPECT_FALSE(mMidi->GetMidiLearn().FindControllerForParam(mResonance, controller, channel, false));
    EXPECT_TRUE(mHost.mRestarts.empty()) << "nothing inside the host's call";
    EXPECT_TRUE(TestWaits::PumpUntil([this] { return !mHost.mRestarts.empty(); }));
    // One entry for the whole move: releasing Resonance and assigning Cutoff do not restart the
    // host separately.
    EXPECT_EQ(mHost.mRestarts, (std::vector<Steinberg::int32>{32}));
    // Order matters: the old holder is released first, with -1 for controller and channel, and
    // then the new holder is recorded with 7 and 0.
    EXPECT_EQ(Records(), (std::vector<std::string>{std::to_string(mResonance) + " -1 -1 0.000000 1.000000 0 0",
                                                   std::to_string(mCutoff) + " 7 0 0.000000 1.000000 0 0"}));
    // The learned controller drives its parameter at once.
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.5f);

    // The same controller again changes and sends nothing.
    EXPECT_EQ(mController->setParamNormalized(Helper(7, 0), 0.6), Steinberg::kResultOk);
    // Runs whatever is still queued, so that a second restart, if one had been posted, would be
    // counted by the next line instead of arriving after the test.
    EXPECT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(mHost.mRestarts.size(), 1u);
    EXPECT_EQ(Records().size(), 2u);
    mController->GetMessaging().Stop();
}

TEST_F(MidiLearnTest, WithLearnOffNothingIsLearned)
{
    // Cutoff is selected while learn is on and learn then goes off, so the selection step itself
    // was made under valid conditions and the switch is what decides.
    mMidi->GetMidiLearn().SetMidiAssignOn(true);
    mController->SetLastSelectedParameterId(mCutoff, false, false, nullptr);
    mMidi->GetMidiLearn().SetMidiAssignOn(false);
    mController->setParamNormalized(Helper(9, 3), 0.5);
    EXPECT_TRUE(mMidi->GetMidiLearn().GetCurrentConfig(false).mCCAssignments.empty());
    EXPECT_TRUE(mHost.mRestarts.empty());
}

TEST_F(MidiLearnTest, TheSelectionServices)
{
    // Switching learn on with the selection, and off again removing the assignment.
    mController->SetLastSelectedParameterId(mCutoff, false, true, nullptr);
    EXPECT_TRUE(mMidi->GetMidiLearn().IsMidiAssignOn());
    EXPECT_EQ(mMidi->GetMidiLearn().GetParamIdSelectedForMidiCCAssignment(), mCutoff);
    mController->ClearSelectedParamIdForMidiAssignment();
    EXPECT_EQ(mController->MIDICCAssignmentParamChanged(), kInvalidParamId);
    // The selection is kept in a float parameter. 4294967296 is 2^32, one past the largest
    // uint32_t, so it cannot be mistaken for an id.
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("CurrentParamIdSelectedForMidiCCAssignment")), 4294967296.0f);

    ASSERT_TRUE(mMidi->GetMidiLearn().SetMIDICCAssigned(mCutoff, 3, 1, false, false));
    mController->SetLastSelectedParameterId(mCutoff, true, true, nullptr);
    EXPECT_FALSE(mMidi->GetMidiLearn().IsMidiAssignOn());
    // The key of an assignment is controller + 130 * channel, so controller 3 of channel 1 is
    // found at 133. It survives although the removal was asked for, because learn was switched off
    // in the same call.
    EXPECT_NE(mMidi->GetMidiLearn().GetCurrentConfig(false).FindCC(3 + 130), nullptr) << "learn went off first";

    // Selecting "MIDI Assign" itself while learn is on clears the selection.
    mController->SetLastSelectedParameterId(mCutoff, false, true, nullptr);
    mController->SetLastSelectedParameterId(mMidi->GetMidiLearn().GetMidiAssignParamId(), false, false, nullptr);
    EXPECT_EQ(mMidi->GetMidiLearn().GetParamIdSelectedForMidiCCAssignment(), kInvalidParamId);

    // A parameter that is not midiassignable is never selected.
    mController->SetLastSelectedParameterId(IdOf("Fixed"), false, false, nullptr);
    EXPECT_EQ(mMidi->GetMidiLearn().GetParamIdSelectedForMidiCCAssignment(), kInvalidParamId);

    // Removing through the selection tells the host.
    mController->SetLastSelectedParameterId(mCutoff, true, false, nullptr);
    // The same request without the third argument set does remove the assignment.
    EXPECT_EQ(mMidi->GetMidiLearn().GetCurrentConfig(false).FindCC(3 + 130), nullptr);
    // A single restart in the whole test: assigning directly through the learn service did not
    // cause one. It is read right after the call, without pumping, unlike in the first test, where
    // messaging was started.
    EXPECT_EQ(mHost.mRestarts, (std::vector<Steinberg::int32>{32}));
    EXPECT_EQ(Records().back(), std::to_string(mCutoff) + " -1 -1 0.000000 1.000000 0 0");
}

TEST_F(MidiLearnTest, AnInternalParameterIsRefusedWithItsName)
{
    const uint32_t secret = IdOf("Secret");
    // The description reader refuses the flag on internal parameters; a built-in may carry it.
    const_cast<ParamDescriptor&>(mController->GetParamDescriptor(secret)).mFlags |= kMidiAssignable;
    mMidi->GetMidiLearn().SetMidiAssignOn(true);
    mController->SetLastSelectedParameterId(secret, false, false, nullptr);
    // The descriptor is put back before the checks, so a failing expectation cannot leave it
    // changed.
    const_cast<ParamDescriptor&>(mController->GetParamDescriptor(secret)).mFlags &= ~kMidiAssignable;
    EXPECT_EQ(mMidi->GetMidiLearn().GetParamIdSelectedForMidiCCAssignment(), kInvalidParamId);
    // The text is compared as logged, spelling included, so a change of the message has to be made
    // in both places.
    EXPECT_EQ(Logged("SetLastSelectedParameterId::Framework does not allow to perform MIDI assignement on a "
                     "internal parameter Secret")
                  .size(),
              1u);
}

TEST_F(MidiLearnTest, SelectionValuesThatAreNoIdReadAsNone)
{
    const uint32_t selection = IdOf("CurrentParamIdSelectedForMidiCCAssignment");
    // Converting a float outside the range of uint32_t is undefined in C++, so each value must be
    // caught before the cast. NaN needs its own case because it compares false with every bound.
    for (float value : {-1.0f, 4294967296.0f, 1e12f, std::numeric_limits<float>::quiet_NaN()})
    {
        mController->SetParamValue(kSourceProgrammatic, selection, value);
        EXPECT_EQ(mController->MIDICCAssignmentParamChanged(), kInvalidParamId) << value;
        EXPECT_EQ(mMidi->GetMidiLearn().GetParamIdSelectedForMidiCCAssignment(), kInvalidParamId) << value;
    }
}

TEST_F(MidiLearnTest, TheTakeoverChoiceSetsTheGlobalModeForItsFirstThreeItems)
{
    // The last entry repeats 2: item 3 changes nothing, so the mode of item 2 stays. The check
    // therefore depends on the items being chosen in ascending order.
    const int expected[] = {0, 1, 2, 2};
    for (int item = 0; item < 4; ++item)
    {
        SelectItem("MIDITakeOverMode", item, 4);
        EXPECT_EQ(mMidi->GetMidiLearn().GetGlobalTakeoverMode(), expected[item]) << item;
    }
}

TEST_F(MidiLearnTest, DeletingAConfigurationClearsTheSelectionFirst)
{
    mMidi->GetMidiLearn().SetParamIdSelectedForMidiCCAssignment(mCutoff);
    // This test adds no configuration called "Mine", so the selection is cleared even when the
    // name given is not one it created.
    mMidi->GetMidiLearn().DeleteConfig("Mine");
    EXPECT_EQ(mMidi->GetMidiLearn().GetParamIdSelectedForMidiCCAssignment(), kInvalidParamId);
    EXPECT_EQ(mMidi->GetMidiLearn().GetCurrentConfigName(), "Empty");
}

TEST_F(MidiLearnTest, TheUsersFilesKeepOnlyAssignableParametersOfTheMainSlot)
{
    const std::string path = mDir.File("user.prefmidi.xml");
    // Five assignments on channel 0, one per case, so each lookup key below equals its controller
    // number: an assignable parameter, one that is not assignable, and three ids written as plain
    // numbers.
    CoreTest::WriteFile(path, "<rootnode><defaultmidiconfig name=\"U\"/><midiconfig name=\"U\">"
                              "<assignment controller=\"1\" channel=\"0\" paramid=\"" + std::to_string(mCutoff) + "\"/>"
                              "<assignment controller=\"2\" channel=\"0\" paramid=\"" + std::to_string(IdOf("Fixed")) + "\"/>"
                              "<assignment controller=\"3\" channel=\"0\" paramid=\"59999\"/>"
                              "<assignment controller=\"4\" channel=\"0\" paramid=\"120007\"/>"
                              "<assignment controller=\"5\" channel=\"0\" paramid=\"180000\"/>"
                              "</midiconfig></rootnode>");
    // The check must be installed before the load, since it is asked about the ids while the file
    // is read.
    mMidi->GetMidiLearn().SetUserParamCheck([this](uint32_t id) { return mMidi->GetMidiLearn().IsUserAssignableParam(id); });
    ASSERT_TRUE(mMidi->GetMidiLearn().LoadPluginConfigs(path));
    const JuceKelvoraLib::MidiConfig& config = mMidi->GetMidiLearn().GetCurrentConfig(false);
    EXPECT_NE(config.FindCC(1), nullptr);
    EXPECT_EQ(config.FindCC(2), nullptr);
    EXPECT_EQ(config.FindCC(3), nullptr);
    EXPECT_NE(config.FindCC(4), nullptr) << "a part's parameter is kept as it is";
    // This id is refused although it is larger than the one just kept, so the check is not a plain
    // lower bound.
    EXPECT_EQ(config.FindCC(5), nullptr);
}

TEST_F(MidiLearnTest, ABadHardwareControllerFileFailsTheStartWithItsMessage)
{
    mMidi->mDataFolder = mDir.File("data");
    mMidi->mControllersXML = mDir.File("controllers.prefmidi.xml");
    // The XML is well formed, so it is the content that is refused and not the syntax.
    CoreTest::WriteFile(mMidi->mControllersXML, "<rootnode><midiconfig name=\"Keys\"/></rootnode>");
    // Caught by hand instead of with EXPECT_THROW because the text of the exception is checked as
    // well. FAIL() returns from the test, so a load that does not throw cannot pass.
    try
    {
        mMidi->LoadMidiConfigurations();
        FAIL() << "no exception";
    }
    catch (const std::exception& error)
    {
        // The path belongs to the message, so the user can tell which file stopped the start.
        EXPECT_THAT(error.what(),
                    ::testing::HasSubstr("Failed to load controller MIDI Config on file " + mMidi->mControllersXML));
    }
}
} // namespace
