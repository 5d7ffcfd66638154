// Which controller is current and which output leads to it: selection by name, by a connected
// input and at start-up; the init actions a selection sends; the RPN and NRPN actions of MIDI
// learn; and the parameters the manager listens to.

#include "OutputMidiTestRig.h"

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "basictools/mididevices/SysExIds.h"

#include <gmock/gmock.h>

namespace
{
using WrapperLib::OutputMidiManager;

// Names pair up by position: the second input belongs to the second output. The init action makes
// each selection visible, as it sends item 3 with 127 to the output that was chosen.
const char* const kSelectionTastroTwo =
    "<controller name=\"Tastro Two\" midiname=\"Tastro Two MIDI\" midiname=\"Tastro Two MIDI 2\""
    " inputname=\"TT In\" inputname=\"TT In 2\">"
    "<action type=\"set_value\" version=\"1\" init=\"1\" itemid=\"3\"/></controller>";

class ControllerSelectionTest : public MidiTest::OutputMidiRig
{
protected:
    void SetUp() override
    {
        OutputMidiRig::SetUp();
        // The order matters, as it stands for the system's own order of ports, and "Pad A" comes
        // first.
        mPorts->mOutputNames = {"Pad A", "Tastro Two MIDI", "Tastro Two MIDI 2"};
    }

    // Init actions wait in the pacer, so a test has to tick until nothing is left before it looks
    // at what was sent. Tick does the work in the loop's condition, which is why the body is
    // empty.
    void Drain()
    {
        while (mManager.GetPacer().Tick())
        {
        }
    }

    // Selects by the controller's names, as the selection parameter does.
    bool Select(const std::string& name)
    {
        // Empty names leave the ports to the manager: the first matching output, or the ports in
        // use when the controller is already current. A test that wants a given port fills in both
        // names, as the reselecting test does.
        std::string input;
        std::string output;
        const bool selected =
            mManager.SetCurrentController(mManager.FindController(name), mPorts->GetOutputs(), input, output);
        // Runs after the result is stored, so that the init actions have left before the caller
        // checks the ports.
        Drain();
        return selected;
    }
};

TEST_F(ControllerSelectionTest, ReselectingKeepsThePortsAndSendsTheInitActionsAgain)
{
    // Loading with this default name already selects the controller on its first port. Its init
    // message goes there, and the drain keeps it apart from those expected on the second port.
    Load(kSelectionTastroTwo, "Tastro Two");
    Drain();
    ASSERT_EQ(mManager.GetCurrentOutputName(), "Tastro Two MIDI");
    // The user moved to the second port; selecting the same controller again keeps it.
    std::string input = "TT In 2";
    std::string output = "Tastro Two MIDI 2";
    ASSERT_TRUE(mManager.SetCurrentController(mManager.FindController("Tastro Two"), mPorts->GetOutputs(), input,
                                              output));
    Drain();
    EXPECT_TRUE(Select("Tastro Two"));
    EXPECT_EQ(mManager.GetCurrentOutputName(), "Tastro Two MIDI 2");
    EXPECT_EQ(mManager.GetCurrentInputName(), "TT In 2");
    // Two messages: one from the explicit move to this port, one from selecting the controller
    // again.
    EXPECT_THAT(Sent("Tastro Two MIDI 2"), testing::ElementsAre(MidiTest::P1Value(3, 127), MidiTest::P1Value(3, 127)));
}

TEST_F(ControllerSelectionTest, PortMatchingPicksTheSystemsFirstMatch)
{
    struct SCase
    {
        const char* mName;
        const char* mController;
        bool mSelected;
        const char* mOutput;
    };
    // An empty name is contained in every port name, so with substr it takes the first port, "Pad
    // A". In the third row both ports match; the file names "Tastro Two MIDI 2" first, but the
    // system lists "Tastro Two MIDI" first, and that one is opened.
    const std::vector<SCase> cases = {
        {"names matching nothing", "<controller name=\"C\" midiname=\"Nowhere\"/>", false, ""},
        {"substr with an empty listed name", "<controller name=\"C\" midiname=\"\" substr=\"1\"/>", true, "Pad A"},
        {"two matches, the system's order wins",
         "<controller name=\"C\" midiname=\"Tastro Two MIDI 2\" midiname=\"Tastro Two MIDI\" substr=\"1\"/>", true,
         "Tastro Two MIDI"},
        {"an exact name without substr", "<controller name=\"C\" midiname=\"Tastro Two MIDI 2\"/>", true,
         "Tastro Two MIDI 2"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // No controller is called "None", so each row starts without an open output, and what
        // Select leaves behind is due to that row alone.
        Load(c.mController, "None");
        EXPECT_EQ(Select("C"), c.mSelected);
        // Holds for the failing row too: the name becomes current even when no port matches, and
        // only the output stays empty.
        EXPECT_EQ(mManager.GetCurrentController(), "C");
        EXPECT_EQ(mManager.GetCurrentOutputName(), c.mOutput);
        EXPECT_EQ(mManager.GetMidiOutput() != nullptr, c.mSelected);
    }
}

TEST_F(ControllerSelectionTest, AControllerMatchingNoOutputIsCurrentByNameWithoutInitActions)
{
    Load("<controller name=\"Ghost\" midiname=\"Nowhere\"><action type=\"set_value\" version=\"1\" init=\"1\""
         " itemid=\"3\"/></controller>",
         "None");
    // False means that no port was found, not that the choice was refused: the controller is still
    // current afterwards.
    EXPECT_FALSE(Select("Ghost"));
    EXPECT_EQ(mManager.GetCurrentController(), "Ghost");
    EXPECT_TRUE(mPorts->mOpened.empty());
    EXPECT_EQ(mManager.GetPacer().GetPendingCount(), 0u);
}

TEST_F(ControllerSelectionTest, AConnectedInputSelectsTheOutputAtItsPosition)
{
    Load(std::string("<controller name=\"Pad\" midiname=\"Pad A\"/>") + kSelectionTastroTwo, "Pad");
    // "TT In 2" is the second input name, so the second output is opened and not the first one
    // that matches.
    ASSERT_TRUE(mManager.OnDeviceConnected("TT In 2"));
    EXPECT_EQ(mManager.GetCurrentController(), "Tastro Two");
    EXPECT_EQ(mManager.GetCurrentOutputName(), "Tastro Two MIDI 2");
    EXPECT_EQ(mManager.GetCurrentInputName(), "TT In 2");

    // Only containing an input name selects nothing without substr.
    Load(std::string("<controller name=\"Pad\" midiname=\"Pad A\"/>") + kSelectionTastroTwo, "Pad");
    EXPECT_FALSE(mManager.OnDeviceConnected("TT In 2 (USB)"));
    EXPECT_EQ(mManager.GetCurrentController(), "Pad");
}

TEST_F(ControllerSelectionTest, DetectionTakesTheFirstControllerOfTheFileWithAnyMatch)
{
    Load("<controller name=\"First\" midiname=\"Tastro Two MIDI 2\"/>"
         "<controller name=\"Second\" midiname=\"Pad A\"/>",
         "None");
    // "Pad A" is the first port of the system and would lead to "Second". The controllers are
    // tried in the order of the file, though, so "First" wins with a port further down the list.
    EXPECT_EQ(mManager.DetectConnectedController(), "First");
    EXPECT_EQ(Logged("Device found : Tastro Two MIDI 2").size(), 1u);
    // The port names are read anew on each call, so changing the list is enough, without another
    // load. No match gives an empty name.
    mPorts->mOutputNames = {"Something else"};
    EXPECT_EQ(mManager.DetectConnectedController(), "");
}

// A generic controller matches every port: it is chosen by the user only, never at start nor
// by a connected input, and is chosen then like any other.
TEST_F(ControllerSelectionTest, AControllerWithDetectionOffWaitsForItsChoice)
{
    Load("<controller name=\"Generic\" midiname=\"\" substr=\"1\" detect=\"0\"/>"
         "<controller name=\"Second\" midiname=\"Pad A\"/>",
         "None");
    // The empty name with substr would match "Pad A" as well, and "Generic" stands first in the
    // file, so only detect="0" lets "Second" through.
    EXPECT_EQ(mManager.DetectConnectedController(), "Second");
    EXPECT_FALSE(mManager.OnDeviceConnected("Anything"));
    EXPECT_EQ(mManager.GetCurrentController(), "None");
    EXPECT_TRUE(Select("Generic"));
    EXPECT_EQ(mManager.GetCurrentOutputName(), mPorts->mOutputNames.front());
}

TEST_F(ControllerSelectionTest, InitActionsGetOneAndSendTheCurrentValuesAtTheirPlace)
{
    // Set before the load, because the init actions read it: 0.5 goes out as 64 on item 4 when
    // send_current_values has its turn.
    mOwner.LookUpParam(MidiTest::kCutoffId)->SetValue(WrapperLib::ParamValue(0.5f), 0);
    Load("<controller name=\"Pad\" midiname=\"Pad A\">"
         "<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"4\"/>"
         "<action type=\"rpn\" param=\"Res\" itemid=\"5\"/>"
         "<action type=\"set_value\" version=\"1\" init=\"1\"><item itemid=\"1\"/><item itemid=\"2\"/></action>"
         "<action type=\"send_current_values\" init=\"1\"/>"
         "<action type=\"set_value\" version=\"1\" init=\"1\" itemid=\"9\" onvalue=\"64\"/>"
         "<action type=\"set_value\" version=\"1\" init=\"1\" itemid=\"8\"/>"
         "</controller>",
         "Pad");
    Drain();
    // The list: every entry off, then the last one on; the RPN is not a value action.
    EXPECT_THAT(Sent("Pad A"), testing::ElementsAre(MidiTest::P1Value(1, 0), MidiTest::P1Value(2, 0), MidiTest::P1Value(2, 127), MidiTest::P1Value(4, 64),
                                                    MidiTest::P1Value(9, 64), MidiTest::P1Value(8, 127)));
}

// A MIDI-learn configuration manager whose current controller configuration the test fills.
class SelectionConfigsFake : public JuceKelvoraLib::MidiConfigManager
{
public:
    JuceKelvoraLib::MidiConfig& GetCurrentConfig(bool) override { return mConfig; }
    JuceKelvoraLib::MidiConfig mConfig;
};

TEST_F(ControllerSelectionTest, LearnedParameterNumbersBecomeActionsInAscendingKeyOrder)
{
    Load("<controller name=\"Tastro Two\" midiname=\"A\"/><controller name=\"Tastro Two\" midiname=\"B\"/>",
         "None");
    SelectionConfigsFake configs;
    configs.mConfig.SetName("Tastro Two");
    // Assigned as 5, 3, 7 so that the expected 3, 5, 7 can only come from sorting. The fourth
    // argument makes the number an NRPN.
    configs.mConfig.AssignParamNumber(5, 0, MidiTest::kCutoffId, false, true);
    configs.mConfig.AssignParamNumber(3, 0, MidiTest::kResId, false, true);
    configs.mConfig.AssignParamNumber(7, 0, MidiTest::kOtherId, true, true);
    mManager.AddMidiConfigActions(configs);

    const std::vector<OutputMidiManager::Controller>& controllers = mManager.GetControllers();
    ASSERT_EQ(controllers.size(), 3u); // and the absent default "None"
    EXPECT_TRUE(controllers[0].mParamActions.empty()) << "the last controller of the name takes them";
    const std::vector<OutputMidiManager::Action>& actions = controllers[1].mParamActions;
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].mType, OutputMidiManager::Action::kRpn);
    EXPECT_EQ(actions[0].mItemId, 3u);
    EXPECT_EQ(actions[0].mParamId, MidiTest::kResId);
    EXPECT_EQ(actions[1].mItemId, 5u);
    EXPECT_EQ(actions[1].mParamId, MidiTest::kCutoffId);
    EXPECT_EQ(actions[2].mType, OutputMidiManager::Action::kNrpn);
    EXPECT_EQ(actions[2].mItemId, 7u);

    // A configuration whose name no controller has adds nothing, and the three actions added
    // before stay as they were.
    configs.mConfig.SetName("Nobody");
    mManager.AddMidiConfigActions(configs);
    EXPECT_EQ(mManager.GetControllers()[1].mParamActions.size(), 3u);
}

TEST_F(ControllerSelectionTest, AnAssignmentOfAMissingParameterIsSkippedAndTerminateLeavesNoListener)
{
    Load("<controller name=\"Pad\" midiname=\"Pad A\"/>", "Pad");
    SelectionConfigsFake configs;
    configs.mConfig.SetName("Pad");
    configs.mConfig.AssignParamNumber(5, 0, MidiTest::kCutoffId, false, true);
    // A part left empty: no parameter has this id.
    configs.mConfig.AssignParamNumber(6, 0, 4242, false, true);
    mManager.AddMidiConfigActions(configs);
    {
        // A manager of its own, on the fixture's owner, so that it can be destroyed while the
        // parameters live on and can still notify.
        auto manager = std::make_unique<OutputMidiManager>(&mOwner);
        // Comes before the load, which already selects a controller and opens its port through
        // this environment.
        manager->SetEnvironment({mPorts, mClock});
        ASSERT_TRUE(ControllersTest::Load(*manager, mDir, "<controller name=\"Pad\" midiname=\"Pad A\"/>", "Pad"));
        manager->AddMidiConfigActions(configs);
        manager->Initialize();
        EXPECT_EQ(Logged("OutputMidiManager::Initialize: no parameter 4242").size(), 1u);
        // Drops what was sent up to here, so that the count below covers the notification alone.
        mPorts->ClearSent();
        mOwner.LookUpParam(MidiTest::kCutoffId)->NotifyListeners(2);
        while (manager->GetPacer().Tick())
        {
        }
        // One RPN is four Control Changes. The missing parameter 4242 cost one log line and did
        // not keep Cutoff from being listened to.
        EXPECT_EQ(Sent("Pad A").size(), 4u) << "one RPN";
        // A reload does not renew the registrations; Terminate removes what Initialize added.
        ASSERT_TRUE(ControllersTest::Load(*manager, mDir, "<controller name=\"Pad\" midiname=\"Pad A\"/>", "Pad"));
        // Must come before the manager is destroyed at the end of the block, or the parameter
        // would be left with a listener that no longer exists.
        manager->Terminate();
    }
    // The freed manager hears nothing (AddressSanitizer would see it).
    mOwner.LookUpParam(MidiTest::kCutoffId)->NotifyListeners(2);
}
} // namespace
