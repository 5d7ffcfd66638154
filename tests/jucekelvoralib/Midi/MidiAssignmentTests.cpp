// Look-ups of incoming controllers and the learn edits of the working configuration, with the
// table the audio side reads.
#include "MidiTestSupport.h"

#include <gmock/gmock.h>

using namespace JuceKelvoraLib;
using namespace MidiTest;

namespace
{
class AssignmentTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        // From here on the listener records, in order, what the manager announces; the tests
        // compare that record as a list of strings.
        mManager.AddListener(&mListener);
    }
    // Makes a hardware-controller configuration current.
    void SelectHardware(const std::string& name, const std::vector<std::array<int32_t, 3>>& assignments)
    {
        MidiConfig config(name);
        // Each triple is controller, channel, parameter. The parameter is held signed in the
        // array, hence the cast to the unsigned type that AssignCC takes.
        for (const auto& a : assignments)
            config.AssignCC(a[0], a[1], static_cast<uint32_t>(a[2]));
        mManager.AddConfig(name, config, true);
        mManager.SelectControllerConfig(name);
    }
    // Holds the announcements of mManager only; tests that build a manager of their own leave it
    // untouched.
    RecordingListener mListener;
};

TEST_F(AssignmentTest, TheHardwareConfigurationWinsUnlessItIsDefaultBesideANamedWorkingCopy)
{
    struct SCase
    {
        std::string mHardware;
        std::string mWorking; // "" : no name
        int32_t mExpected;
    };
    // Hardware drives 100 and the working copy 200 on the same key, so the id tells who won. A
    // hardware configuration named "Default" yields to a named working copy but not to an unnamed
    // one, and an empty hardware name means that none is selected.
    const SCase cases[] = {{"Keys", "Mine", 100}, {"Default", "Mine", 200}, {"Default", "", 100}, {"", "Mine", 200}};
    for (const SCase& c : cases)
    {
        Manager manager;
        MidiConfig hardware(c.mHardware);
        hardware.AssignCC(1, 0, 100);
        if (!c.mHardware.empty())
        {
            manager.AddConfig(c.mHardware, hardware, true);
            manager.SelectControllerConfig(c.mHardware);
        }
        // Unlike the hardware one, the working configuration is added and selected even with an
        // empty name, as that is one of the cases.
        MidiConfig working(c.mWorking);
        working.AssignCC(1, 0, 200);
        manager.AddConfig(c.mWorking, working, false);
        manager.SelectConfig(c.mWorking);
        int32_t id = 0;
        float min = 0.0f;
        float max = 0.0f;
        bool relative = true;
        int32_t mode = 9;
        manager.GetAssignmentForCC(1, 0, id, min, max, relative, mode, true);
        EXPECT_EQ(id, c.mExpected) << c.mHardware << "/" << c.mWorking;
        // The audio side's table holds the same answer.
        EXPECT_EQ(manager.GetAudioFace().GetAssignmentForCC(1, 0).mParamId, c.mExpected);
        // Neither side assigns controller 2. The variables still hold the first look-up's answer,
        // so the -1 shows that a miss writes its defaults instead of leaving the outputs alone.
        manager.GetAssignmentForCC(2, 0, id, min, max, relative, mode, true);
        EXPECT_EQ(std::make_tuple(id, min, max, relative, mode), std::make_tuple(-1, 0.0f, 1.0f, false, 0));
    }
}

// The audio side's table answers every key as the message thread's look-up does: overlapping,
// hardware-only, working-only, emptied and ranged keys, for each precedence between the two.
TEST_F(AssignmentTest, TheAudioTableMatchesTheLookUpOnEveryKey)
{
    const std::pair<std::string, std::string> cases[] = {{"Keys", "Mine"}, {"Default", "Mine"}, {"Default", ""}, {"", "Mine"}};
    for (const auto& [hardwareName, workingName] : cases)
    {
        Manager manager;
        MidiConfig hardware(hardwareName);
        // Key 1/0 is assigned on both sides, so it shows the precedence; 7/3 and 129/15 exist in
        // hardware only. The latter is the very last key: 129 + 15 * 130 = 2079.
        hardware.AssignCC(1, 0, 100);
        hardware.AssignCC(7, 3, 101);
        hardware.AssignCC(129, 15, 102);
        hardware.SetAssignmentRange(7, 3, 0.25f, 0.75f);
        if (!hardwareName.empty())
        {
            manager.AddConfig(hardwareName, hardware, true);
            manager.SelectControllerConfig(hardwareName);
        }
        MidiConfig working(workingName);
        working.AssignCC(1, 0, 200);
        working.AssignCC(64, 2, 201);
        working.AssignCC(0, 15, 202);
        // Assigned and then removed, so the table must show the key as unassigned and not keep its
        // old entry.
        working.AssignCC(5, 5, 203);
        working.RemoveCCAssignment(5, 5);
        // As a signed number this id is -1, the same value that stands for no parameter, so the
        // two look-ups must also agree on how they report it.
        working.AssignCC(9, 9, 0xFFFFFFFFu);
        working.SetAssignmentRange(64, 2, 0.5f, 1.0f);
        manager.AddConfig(workingName, working, false);
        manager.SelectConfig(workingName);
        // An edit made after the selection: the table must follow it too, not just the state at
        // the time of selecting.
        manager.SetAssignmentRange(1, 0, false, 0.0f, 0.5f);
        // Goes through the whole table, 16 channels of 130 controllers, because a key missed while
        // filling it would show up nowhere else.
        for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
            for (int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
            {
                const WrapperLib::SMidiLearnAssignment looked = LookUp(manager, controller, channel);
                const WrapperLib::SMidiLearnAssignment audio = manager.GetAudioFace().GetAssignmentForCC(controller, channel);
                // Fatal, so a table that is wrong throughout stops at its first bad key instead of
                // reporting up to 2080.
                ASSERT_EQ(std::make_tuple(audio.mParamId, audio.mLow, audio.mHigh, audio.mRelative, audio.mTakeoverMode),
                          std::make_tuple(looked.mParamId, looked.mLow, looked.mHigh, looked.mRelative,
                                          looked.mTakeoverMode))
                    << hardwareName << "/" << workingName << " controller " << controller << " channel " << channel;
            }
    }
}

TEST_F(AssignmentTest, ControllersOutsideTheTableAreRefusedWithASoftAssertion)
{
    // 130 is the first number past the last controller, 129. The negative one is -2 because -1 is
    // a valid argument: it asks for the parameter's assignment to be removed.
    for (int32_t controller : {130, -2})
    {
        EXPECT_FALSE(mManager.SetMIDICCAssigned(5, controller, 0, false, false));
        EXPECT_THAT(Logged("assert fail  => false"), ::testing::Not(::testing::IsEmpty())) << controller;
    }
    // A refusal leaves no trace: no entry is stored and no listener is told.
    EXPECT_TRUE(mManager.GetCurrentConfig(false).mCCAssignments.empty());
    EXPECT_TRUE(mListener.mCalls.empty());
}

TEST_F(AssignmentTest, RemovingLeavesRpnAndNrpnAssignmentsAlone)
{
    mManager.mCurrentConfig.AssignParamNumber(130, 0, 5, true, false);
    // Controller and channel -1 ask to take parameter 5 off its controller. It has none, so the
    // answer is false, and its parameter number assignment must survive.
    EXPECT_FALSE(mManager.SetMIDICCAssigned(5, -1, -1, false, false));
    EXPECT_EQ(mManager.mCurrentConfig.mNRPNAssignments.size(), 1u);
    uint32_t id = 0;
    // Look-ups by parameter number answer for a named configuration only, so the name has to be
    // set before the entry can be read back.
    mManager.mCurrentConfig.SetName("Named");
    EXPECT_TRUE(mManager.GetParamForNRPN(130, 0, id, false));
    EXPECT_EQ(id, 5u);
}

TEST_F(AssignmentTest, AnAssignmentResetsRangeAndRelativeAndIsAnnounced)
{
    ASSERT_TRUE(mManager.SetMIDICCAssigned(5, 7, 2, false, false));
    // The range is kept in steps of 1/127: 0.25 * 127 = 31.75 is stored as 32, and 0.75 * 127 =
    // 95.25 as 95. This edit is announced with the values passed in, but the next one with the
    // stored ones, 32/127 = 0.251969 and 95/127 = 0.748031.
    mManager.SetAssignmentRange(7, 2, false, 0.25f, 0.75f);
    mManager.SetAssignmentRelative(true, 7, 2, false);
    EXPECT_TRUE(mManager.IsAssignmentRelative(7, 2, false));
    ASSERT_TRUE(mManager.SetMIDICCAssigned(6, 7, 2, false, false));
    // An entry's key is controller plus 130 times channel, here 7 + 260 = 267.
    const MidiCCAssignment* entry = mManager.GetCurrentConfig(false).FindCC(7 + 2 * 130);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::make_tuple(entry->mParamId, entry->mMin, entry->mMax, entry->mRelative),
              std::make_tuple(6u, uint8_t{0}, uint8_t{127}, 0));
    // The switch to relative is told as an edit of the assignment, with the range as stored.
    EXPECT_EQ(mListener.mCalls,
              (std::vector<std::string>{"cc 5 7 2 0.000000 1.000000", "range 7 2 0.250000 0.750000",
                                        "range 7 2 0.251969 0.748031", "cc 6 7 2 0.000000 1.000000"}));
    // Removal goes by parameter, so the caller needn't know the key. The announcement does name
    // it, 7 on channel 2, with id -1 and an empty range.
    ASSERT_TRUE(mManager.SetMIDICCAssigned(6, -1, -1, false, false));
    EXPECT_EQ(mListener.mCalls.back(), "cc -1 7 2 0.000000 0.000000");
    EXPECT_EQ(AssignedId(7, 2), -1);
    EXPECT_EQ(mManager.GetAudioFace().GetAssignmentForCC(7, 2).mParamId, -1);
}

// Nothing changes, so nothing is marked: the reserved name stays.
TEST_F(AssignmentTest, RelativeOnAnUnassignedKeyUnderDefaultChangesNothing)
{
    AddConfig("Default", {{{74, 0, 4}}});
    mManager.SelectConfig("Default");
    // Controller 20 has no entry. The call must not create one, nor mark the configuration as
    // modified.
    mManager.SetAssignmentRelative(true, 20, 0, false);
    EXPECT_EQ(mManager.GetCurrentConfigName(), "Default");
    EXPECT_FALSE(mManager.IsCurrentConfigModified(false));
    EXPECT_EQ(mManager.GetCurrentConfig(false).mCCAssignments.size(), 1u);
    EXPECT_FALSE(mManager.IsAssignmentRelative(74, 0, false));
    EXPECT_TRUE(mListener.mCalls.empty());
}

TEST_F(AssignmentTest, ParameterNumbersNeedANamedConfiguration)
{
    // The entry is written straight into the working configuration, which has no name yet; the
    // same look-up fails now and succeeds once the name is set.
    mManager.mCurrentConfig.AssignParamNumber(2, 3, 9, false, false);
    uint32_t id = 77;
    EXPECT_FALSE(mManager.GetParamForRPN(2, 3, id, false));
    mManager.mCurrentConfig.SetName("Named");
    EXPECT_TRUE(mManager.GetParamForRPN(2, 3, id, false));
    EXPECT_EQ(id, 9u);
    // The same number and channel as the other kind of parameter number find nothing, and neither
    // does the hardware side: the lists are separate.
    EXPECT_FALSE(mManager.GetParamForNRPN(2, 3, id, false));
    EXPECT_FALSE(mManager.GetParamForRPN(2, 3, id, true));
}

TEST_F(AssignmentTest, TheAudioTableFollowsSelectionsRangesAndTheHardwareConfiguration)
{
    AddConfig("A", {{{10, 0, 1}}});
    AddConfig("B", {{{10, 0, 2}}});
    mManager.SelectConfig("A");
    EXPECT_EQ(mManager.GetAudioFace().GetAssignmentForCC(10, 0).mParamId, 1);
    mManager.SelectConfig("B");
    EXPECT_EQ(mManager.GetAudioFace().GetAssignmentForCC(10, 0).mParamId, 2);
    mManager.SetAssignmentRange(10, 0, false, 0.5f, 1.0f);
    // 0.5 * 127 = 63.5 is stored as 64, so the table gives 64/127, slightly above the 0.5 that was
    // asked for.
    const WrapperLib::SMidiLearnAssignment audio = mManager.GetAudioFace().GetAssignmentForCC(10, 0);
    EXPECT_FLOAT_EQ(audio.mLow, 64.0f / 127.0f);
    EXPECT_FLOAT_EQ(audio.mHigh, 1.0f);
    // Both the hardware and the working configuration have names other than "Default" here, so the
    // hardware one takes over the key.
    SelectHardware("Keys", {{{10, 0, 3}}});
    EXPECT_EQ(mManager.GetAudioFace().GetAssignmentForCC(10, 0).mParamId, 3);
    // A controller just past the table gets the answer for an unassigned key, not the entry of the
    // next channel.
    EXPECT_EQ(mManager.GetAudioFace().GetAssignmentForCC(130, 0).mParamId, -1);
}
} // namespace
