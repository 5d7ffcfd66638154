// The remote console on the real controller: descriptors, values, the change road, the
// stand-alone host's MIDI and the preset browser it reaches.
#include "ControllerParametersTestSupport.h"

#include "wrapperlib/src/Remote/RemoteController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <gmock/gmock.h>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Sends text commands to the remote console of a real controller and checks both the returned text
// and what the command did to parameter values, recorded writes and host edits. The fixture builds
// a controller with one mapped parameter, has the console created through the hardware object, and
// Run passes each line to ExecuteCommand. A host that records MIDI is attached only in the note
// test, so the other tests show the console without a stand-alone host.
class MidiRecordingHost : public IStandaloneHost
{
public:
    void OnPlugInNotification(int32_t /*kind*/, const char* /*text*/) override {}
    // The bytes are copied into a new vector, one entry per call, so the messages can be compared
    // after the caller's buffer is gone.
    void OnPlugInMidi(const uint8_t* bytes, size_t size) override { mMessages.emplace_back(bytes, bytes + size); }
    std::vector<std::vector<uint8_t>> mMessages;
};

class ConsoleHostTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        // Shared by the fixture's tests, so each build gets a description file name of its own:
        // console-1.xml, console-2.xml and so on.
        static int count = 0;
        LoaderTest::SDescription description;
        // The linear range of 880 gives the numbers in the tests: 0.5 is 20 + 0.5 x 880 = 460, and
        // 240 is (240 - 20) / 880 = 0.25.
        description.mVst += "<param name=\"Cutoff\" defaultvalnorm=\"0.5\" mapping=\"linear\" mapping-min=\"20\" "
                            "mapping-max=\"900\"/>";
        ASSERT_NO_FATAL_FAILURE(Build(description, "console-" + std::to_string(++count) + ".xml"));
        mController->setComponentHandler(&mHostEdits);
        mController->mInitialized = true;
        // Commands only: these tests call the console themselves, and no channel opens in the
        // user's own runtime folder.
        mController->GetHardware().SetRemoteControllerFactory(
            [](IConsoleHost* host, const std::string&) { return std::make_unique<RemoteController>(host, ""); });
        // The event creates the console through the factory set just above, so the order matters;
        // the assertion then protects Run, which dereferences the console unchecked.
        mController->GetHardware().OnStandaloneHostEvent(IStandaloneHostListener::kStartRemoteConsole, nullptr);
        ASSERT_NE(mController->GetHardware().GetRemoteController(), nullptr);
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at a fatal failure, so the controller may not
        // exist.
        if (mController != nullptr)
        {
            mController->DetachHost();
            mController->mInitialized = false;
        }
        ParametersFixture::TearDown();
    }

    std::string Run(const std::string& line) { return mController->GetHardware().GetRemoteController()->ExecuteCommand(line); }

    HostRecorder mHostEdits;
};

TEST_F(ConsoleHostTest, ParametersAreReadAndSetThroughTheChangeRoad)
{
    EXPECT_EQ(Run("get Cutoff"), "Cutoff: 460.000000 (0.500000)\n");
    const uint32_t cutoff = IdOf("Cutoff");
    // Emptied so that the single write counted below can only come from the set command.
    mController->mWrites.clear();
    EXPECT_EQ(Run("set Cutoff 240"), "\"Cutoff\" -> 240.000000 (0.250000n)\n");
    ASSERT_EQ(mController->mWrites.size(), 1u);
    EXPECT_EQ(mController->mWrites[0].mId, cutoff);
    EXPECT_EQ(mController->mWrites[0].mSource, kSourceProgrammatic);
    EXPECT_FLOAT_EQ(mController->GetParamValue(cutoff), 0.25f);
    EXPECT_THAT(mHostEdits.mCalls, testing::Contains("perform " + std::to_string(cutoff) + " 0.250000"));
    EXPECT_EQ(Run("get _Slot0_Cutoff"), "_Slot0_Cutoff: 240.000000 (0.250000)\n");
}

// A layout gave this instance its own mapping of the parameter: the console reads, sets and
// offers the range through it, not through the description's.
TEST_F(ConsoleHostTest, ValuesAndRangesGoThroughTheInstancesOwnMapping)
{
    const uint32_t cutoff = IdOf("Cutoff");
    // Only the mapping changes, not the stored 0.5: it now reads 100 + 0.5 x 400 = 300.
    mController->SetParamMapping(cutoff, MappingTools::PotardMapping(1, -1, 100, 500, 0, 0));
    EXPECT_EQ(Run("get Cutoff"), "Cutoff: 300.000000 (0.500000)\n");
    EXPECT_EQ(Run("set Cutoff 200"), "\"Cutoff\" -> 200.000000 (0.250000n)\n");
    EXPECT_FLOAT_EQ(mController->GetParamValue(cutoff), 0.25f);
    // 600 lies inside the description's 20 to 900, so the refusal shows that the instance's own
    // limits are checked.
    EXPECT_EQ(Run("set Cutoff 600"), "Error: bad mapped value for param Cutoff: 600.\nShould be between 100.000000 and "
                                     "500.000000.\n");
}

TEST_F(ConsoleHostTest, NotesReachTheAttachedStandaloneHost)
{
    EXPECT_EQ(Run("note on 0 60 100"), "Error: midi commands only available in standalone.");
    MidiRecordingHost host;
    mController->AttachHost(&host);
    EXPECT_EQ(Run("note on 0 60 100"), "");
    // 0x90 is note on for channel 0, 0x3C is note 60 and 0x64 is velocity 100.
    EXPECT_THAT(host.mMessages, testing::ElementsAre(std::vector<uint8_t>{0x90, 0x3C, 0x64}));
}

TEST_F(ConsoleHostTest, LoadsWithoutABrowserSaySo)
{
    const std::string noBrowser = "Error: The preset Browser Controller hasn't been created yet";
    EXPECT_EQ(Run("load Saw"), noBrowser);
    // The first load runs before this manager is set, the second with a manager that was given no
    // browser: both give the same answer.
    mController->SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
    EXPECT_EQ(Run("load Saw"), noBrowser);
}
} // namespace
