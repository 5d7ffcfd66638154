// The host's MIDI controllers: which parameter stands for a controller, and what a change of
// a helper parameter does (bank select, RPN/NRPN, learned controllers with their rules).
#include "ControllerMidiTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/IPlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/IPresetBrowserController.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// One question to the controller and the expected answer. When mResult is a refusal, mParameter is
// not looked at, so those rows leave it empty.
struct SAssignmentCase
{
    const char* mName;
    std::function<void(MidiControllerFixture&)> mSetUp;
    int16_t mChannel;
    int16_t mController;
    Steinberg::tresult mResult;
    std::string mParameter; // "" : a helper; "+N": helper first + N
};

class MidiMappingTest : public MidiControllerFixture
{
protected:
    // Asks for the assignment and checks the answer. It does not run mSetUp; the caller does that
    // beforehand if the case needs it. A "+N" name is compared with the first helper id plus N,
    // any other name with the id of that parameter.
    void Ask(const SAssignmentCase& c)
    {
        // Starts from a value that no case expects, so an answer of kResultTrue that leaves the id
        // untouched is noticed.
        Steinberg::Vst::ParamID id = 0xDEADu;
        const Steinberg::tresult result = mController->getMidiControllerAssignment(0, c.mChannel, c.mController, id);
        EXPECT_EQ(result, c.mResult) << c.mName;
        if (c.mResult != Steinberg::kResultTrue)
            return;
        // Helpers lie in blocks of 130 per channel, so N is channel * 130 + controller: channel 2,
        // controller 7 gives 267, and channel 3, controller 74 gives 464.
        if (!c.mParameter.empty() && c.mParameter[0] == '+')
            EXPECT_EQ(id, mController->GetDescProxy().GetFirstMIDICCHelperVstIndex(0) +
                              static_cast<uint32_t>(std::stoi(c.mParameter.substr(1))))
                << c.mName;
        else
            EXPECT_EQ(id, IdOf(c.mParameter)) << c.mName;
    }
};

const auto kNothing = [](MidiControllerFixture&) {};

TEST_F(MidiMappingTest, WhichParameterStandsForAController)
{
    ASSERT_NO_FATAL_FAILURE(BuildMidi("<param name=\"OnlySlot1_VST3_CtrlModWheel\" defaultvalnorm=\"0\"/>"));
    // Item 0 means All and item 1 means channel 0, so this puts part 1 on channel 0 and part 2 on
    // channel 1. Channel 5 then belongs to neither part.
    const auto parts = [](MidiControllerFixture& f) {
        f.SelectItem("Slot1_MidiChannel", 1);
        f.SelectItem("Slot2_MidiChannel", 2);
    };
    const auto channelOne = [](MidiControllerFixture& f) { f.SelectItem("MIDI Channel", 1); };
    const auto lowerZone = [](MidiControllerFixture& f) { f.Set("MPE_Enabled", 1.0f); };
    // 20.5 / 120 lies in the middle of the step for controller 20, so a rounding error in the
    // division cannot tip it into a neighbouring step. The 0.5 in the note channel number below
    // serves the same end.
    const auto slide20 = [](MidiControllerFixture& f) {
        f.Set("MPE_Enabled", 1.0f);
        f.Set("MPE_SlideCC", 20.5f / 120.0f);
    };
    // Four note channels in the upper zone lie just under its global channel 15, so they are 11 to
    // 14. Channel 10 is therefore refused and channel 11 answered with helper 11 * 130 + 7 = 1437.
    const auto upperFour = [](MidiControllerFixture& f) {
        f.Set("MPE_Enabled", 1.0f);
        f.Set("MPE_GlobalChannel", 1.0f);
        f.Set("MPE_NoteChannelsNb", 3.5f / 15.0f);
    };
    const SAssignmentCase cases[] = {
        {"a helper", kNothing, 2, 7, Steinberg::kResultTrue, "+267"},
        {"MIDI Channel 1 refuses channel 2", channelOne, 2, 7, Steinberg::kResultFalse, ""},
        {"MIDI Channel 1 takes channel 0", channelOne, 0, 7, Steinberg::kResultTrue, "+7"},
        {"the mod wheel with both parts on All", kNothing, 0, 1, Steinberg::kResultTrue, "VST3_CtrlModWheel"},
        {"the mod wheel for part 1 only", parts, 0, 1, Steinberg::kResultTrue, "OnlySlot1_VST3_CtrlModWheel"},
        {"the mod wheel for no part", parts, 5, 1, Steinberg::kResultFalse, ""},
        {"controller 130", kNothing, 0, 130, Steinberg::kResultFalse, ""},
        {"channel 16", kNothing, 16, 7, Steinberg::kResultFalse, ""},
        {"a negative controller", kNothing, 0, -3, Steinberg::kResultFalse, ""},
        {"MPE pitch bend on a note channel", lowerZone, 3, 129, Steinberg::kResultTrue, "MPE_PitchBend_3"},
        {"MPE pitch bend on the global channel", lowerZone, 0, 129, Steinberg::kResultTrue, "VST3_PitchBend"},
        {"MPE slide controller 20", slide20, 3, 20, Steinberg::kResultTrue, "MPE_Brightness_3"},
        {"controller 74 beside slide 20", slide20, 3, 74, Steinberg::kResultTrue, "+464"},
        {"upper zone, channel 10", upperFour, 10, 7, Steinberg::kResultFalse, ""},
        {"upper zone, channel 11", upperFour, 11, 7, Steinberg::kResultTrue, "+1437"},
    };
    for (const SAssignmentCase& c : cases)
    {
        // The controller is shared by all rows, so everything a row may change is put back first.
        // mSetUp has to run after this reset, or its settings would be lost.
        for (const char* name : {"MIDI Channel", "Slot1_MidiChannel", "Slot2_MidiChannel"})
            SelectItem(name, 0);
        Set("MPE_Enabled", 0.0f);
        Set("MPE_GlobalChannel", 0.0f);
        Set("MPE_NoteChannelsNb", 1.0f);
        // 0.62 * 120 is 74.4, which stands for controller 74, the usual MPE slide controller.
        Set("MPE_SlideCC", 0.62f);
        c.mSetUp(*this);
        Ask(c);
    }
}

TEST_F(MidiMappingTest, APartOnlyControllerWithoutItsTwinIsRefused)
{
    // Built without the extra parameter of the test above, so there is no mod wheel that belongs
    // to part 1 alone. The answer must then be a refusal and not the shared mod wheel, which would
    // move part 2 as well.
    ASSERT_NO_FATAL_FAILURE(BuildMidi());
    SelectItem("Slot1_MidiChannel", 1);
    SelectItem("Slot2_MidiChannel", 2);
    Ask({"no twin", kNothing, 0, 1, Steinberg::kResultFalse, ""});
}

// A playlist of a given number of banks that records what it is asked.
class RecordingPlaylist : public JuceKelvoraLib::IPlaylistController
{
public:
    SPlaylistEntry GetCurrentPlaylist() const override { return {}; }
    int32_t FindPlaylistIndexByName(const std::string&) const override { return -1; }
    void SelectPreset(int32_t, bool, bool) override {}
    int32_t GetRowCount() const override { return 3; }
    void SelectPresetInCurrentBank(int32_t index) override { mCalls.push_back("preset " + std::to_string(index)); }
    // Taken from mBanks, so a test can shrink the number of banks between two messages.
    int32_t GetBankCount() const override { return mBanks; }
    void SetCurrentBank(int32_t bank) override { mCalls.push_back("bank " + std::to_string(bank)); }
    int32_t mBanks = 4;
    std::vector<std::string> mCalls;
};

// Owns its playlist as a member and returns the address of it, so the playlist lives exactly as
// long as the browser.
class FakeBrowser : public JuceKelvoraLib::IPresetBrowserController
{
public:
    JuceKelvoraLib::IPlaylistController* GetPlaylistController() override { return &mPlaylist; }
    RecordingPlaylist mPlaylist;
};

class HelperChangeTest : public MidiMappingTest
{
protected:
    void SetUp() override
    {
        MidiMappingTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(BuildMidi());
        mCutoff = IdOf("Cutoff");
        mCutoffNotes.mNotifications.clear();
        // Attached last, after the parameters are built, so that only changes made by the test
        // itself are recorded.
        mController->FindParam(mCutoff)->AddListener(&mCutoffNotes);
    }
    // Sends a controller value the way the host does, through the helper parameter, and expects it
    // to be accepted. Tests that expect a refusal call setParamNormalized themselves. Values are
    // normalised, so data byte n is written as n / 127.
    void Send(int32_t controller, int32_t channel, double value)
    {
        EXPECT_EQ(mController->setParamNormalized(Helper(controller, channel), value), Steinberg::kResultOk)
            << controller;
    }
    uint32_t mCutoff = 0;
    ParamValueRecorder mCutoffNotes;
};

TEST_F(HelperChangeTest, ValuesOutsideTheRangeAreRefusedOrIgnored)
{
    EXPECT_EQ(mController->setParamNormalized(mCutoff, 1.5), Steinberg::kResultFalse);
    // A negative value is answered with kResultOk yet changes nothing, while 1.5 is refused
    // outright. In both cases Cutoff stays at 0.25 and its listener hears nothing.
    EXPECT_EQ(mController->setParamNormalized(mCutoff, -1.0), Steinberg::kResultOk);
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.25f);
    EXPECT_TRUE(mCutoffNotes.mNotifications.empty());
}

TEST_F(HelperChangeTest, AnNrpnSequenceDrivesItsParameterWithTheMidiSource)
{
    JuceKelvoraLib::MidiConfig keys("Keys");
    // The parameter number 130 is sent in two halves as 1 * 128 + 2, which is why controller 99
    // carries 1 and controller 98 carries 2 below.
    keys.AssignParamNumber(130, 0, mCutoff, true, false);
    mMidi->AddConfig("Keys", keys, true);
    mMidi->SelectControllerConfig("Keys");
    Send(99, 0, 1.0 / 127);
    Send(98, 0, 2.0 / 127);
    // The low data byte goes first. The high byte on controller 6 is what completes the value, so
    // the order of these two lines matters.
    Send(38, 0, 5.0 / 127);
    Send(6, 0, 10.0 / 127);
    ASSERT_FALSE(mCutoffNotes.mNotifications.empty());
    const auto& last = mCutoffNotes.mNotifications.back();
    EXPECT_EQ(last.mSource, kSourceMidi);
    // 10 * 128 + 5, decoded as a signed 14-bit value of a linear parameter: 1285 / 8192.
    EXPECT_NEAR(last.mValue.GetFloat(), 1285.0f / 8192.0f, 1e-5);

    // Data entry before its low byte completes nothing.
    mCutoffNotes.mNotifications.clear();
    Send(99, 0, 1.0 / 127);
    Send(98, 0, 2.0 / 127);
    Send(6, 0, 10.0 / 127);
    EXPECT_TRUE(mCutoffNotes.mNotifications.empty());
    // The low byte coming late does not complete the value either: only controller 6 does that,
    // and it has already passed.
    Send(38, 0, 5.0 / 127);
    EXPECT_TRUE(mCutoffNotes.mNotifications.empty());

    // A channel change between the low and the high data byte drops the low one.
    Send(99, 0, 1.0 / 127);
    Send(98, 0, 2.0 / 127);
    Send(38, 0, 5.0 / 127);
    // Sent on channel 1 while the three messages before it went out on channel 0.
    Send(6, 1, 10.0 / 127);
    EXPECT_TRUE(mCutoffNotes.mNotifications.empty());
}

TEST_F(HelperChangeTest, BankSelectMakesTheBankCurrentWhenThereIsOne)
{
    auto browser = std::make_unique<FakeBrowser>();
    // Taken before the browser is handed over. Moving the unique_ptr does not move the object, so
    // the reference stays good as long as the preset manager keeps the browser.
    RecordingPlaylist& playlist = browser->mPlaylist;
    mMidi->GetPresetManager()->SetPresetBrowserController(std::move(browser));
    Send(0, 0, 3.0 / 127);
    // With four banks, index 3 was the last valid one. With three banks the same message points
    // past the end and must be dropped, so the list still holds a single call.
    playlist.mBanks = 3;
    Send(0, 0, 3.0 / 127);
    EXPECT_EQ(playlist.mCalls, (std::vector<std::string>{"bank 3"}));
    // Controller 32 is the low byte of bank select in the MIDI standard; it must not choose a bank
    // of its own.
    Send(32, 0, 0.5);
    EXPECT_EQ(playlist.mCalls.size(), 1u);
}

TEST_F(HelperChangeTest, ProgramChangeAndBankSelectWithoutABrowserFailWithoutThrowing)
{
    // Calls the controller directly because Send would demand kResultOk. The missing browser has
    // to surface as kResultFalse and a log line, since an exception must not reach the host.
    EXPECT_EQ(mController->setParamNormalized(Helper(0, 0), 3.0 / 127), Steinberg::kResultFalse);
    EXPECT_EQ(mController->setParamNormalized(IdOf("VST_ProgramChange_0"), 3.0 / 127), Steinberg::kResultFalse);
    EXPECT_THAT(Logged("The preset Browser Controller hasn't been created yet"), ::testing::Not(::testing::IsEmpty()));
}

TEST_F(HelperChangeTest, ARelativeAssignmentMovesByOneStepOfItsRangeAndStopsAtItsEnd)
{
    ASSERT_TRUE(mMidi->SetMIDICCAssigned(mCutoff, 20, 0, false, false));
    mMidi->SetAssignmentRange(20, 0, false, 0.2f, 0.6f);
    mMidi->SetAssignmentRelative(true, 20, 0, false);
    mController->SetParamValue(kSourceProgrammatic, mCutoff, 0.5f);
    // Range ends are stored as whole steps of 127: 0.2 * 127 = 25.4 becomes 25 and 0.6 * 127 =
    // 76.2 becomes 76. The checks therefore use these values and not 0.2 and 0.6.
    const float low = 25.0f / 127.0f;  // 0.2 as stored
    const float high = 76.0f / 127.0f; // 0.6 as stored
    // A relative message counts from the centre 64, so 65 is one step up. A step is the range
    // divided by 127, here 51/127/127 or about 0.0032, which takes 0.5 to about 0.5032.
    Send(20, 0, 65.0 / 127);
    EXPECT_NEAR(mController->GetParamValue(mCutoff), 0.5f + (high - low) / 127.0f, 1e-5);
    // 0 means 64 steps down, about 0.2024, which leads to about 0.3008. The same message again
    // would reach about 0.098, below the range, so the value stops at its lower end.
    Send(20, 0, 0.0);
    EXPECT_NEAR(mController->GetParamValue(mCutoff), 0.5f + (high - low) / 127.0f - 64.0f / 127.0f * (high - low), 1e-4);
    Send(20, 0, 0.0);
    EXPECT_NEAR(mController->GetParamValue(mCutoff), low, 1e-6);
    // 127 is 63 steps up, about 0.199 each time, so three messages already cover the whole range.
    // The many repeats show that the value stays at the upper end and does not wrap or drift.
    for (int i = 0; i < 60; ++i)
        Send(20, 0, 127.0 / 127);
    EXPECT_NEAR(mController->GetParamValue(mCutoff), high, 1e-6);
    EXPECT_EQ(mCutoffNotes.mNotifications.back().mSource, kSourceMidi);
}

TEST_F(HelperChangeTest, ARangeScalesTheControllerAndTakeoverHoldsItBack)
{
    ASSERT_TRUE(mMidi->SetMIDICCAssigned(mCutoff, 21, 0, false, false));
    mMidi->SetAssignmentRange(21, 0, false, 0.5f, 1.0f);
    Send(21, 0, 0.5);
    // The lower end 0.5 is stored as 64/127, since 63.5 is rounded up. Half of the controller's
    // travel then gives about 0.504 + 0.248 = 0.752.
    EXPECT_NEAR(mController->GetParamValue(mCutoff), 64.0f / 127 + 0.5f * (1.0f - 64.0f / 127), 1e-6);

    // The mode is set on the assignment in the current configuration, and the parameter is then
    // moved away from the controller by another source, which is the situation takeover deals
    // with.
    mMidi->mCurrentConfig.FindCC(21)->mTakeoverMode = JuceKelvoraLib::e_hook;
    mController->SetParamValue(kSourceProgrammatic, mCutoff, 0.9f);
    mCutoffNotes.mNotifications.clear();
    Send(21, 0, 0.0); // 0.504 against 0.9: held back, the position only shown
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.9f);
    // Exactly one notification, and it has the show-only source: the view learns where the
    // controller stands while the stored value stays at 0.9.
    ASSERT_EQ(mCutoffNotes.mNotifications.size(), 1u);
    EXPECT_EQ(mCutoffNotes.mNotifications[0].mSource, kSourceShowOnly);
}

TEST_F(HelperChangeTest, AnUnassignedControllerOnlyLogs)
{
    // Send also checks for kResultOk, so a controller that nobody assigned is no error for the
    // host. The log line names the helper's id, not the controller number.
    Send(22, 4, 0.5);
    EXPECT_THAT(Logged(" Param midi " + std::to_string(Helper(22, 4)) + " not assigned"), ::testing::Not(::testing::IsEmpty()));
    EXPECT_TRUE(mCutoffNotes.mNotifications.empty());
}
} // namespace
