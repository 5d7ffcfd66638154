// The hardware echo through the plug-in controller: an edited parameter reaches the current
// controller's output, a learned control's parameter reaches the keyboard's display, and a
// controller chosen through "MIDI Controller" hears its init actions once.

#include "ControllerMidiTestSupport.h"
#include "ControllersDescriptionFiles.h"
#include "FakeMidiPorts.h"

#include "wrapperlib/src/Midi/ActionSenders.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "Waits.h"
#include "basictools/mididevices/MidiDevices.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"

#include <functional>
#include <iterator>

#include <gmock/gmock.h>

#include <thread>

namespace
{
using namespace ControllerTest;
using MidiPortsTest::Bytes;
using WrapperLib::OutputMidiManager;

// The fixture puts fake ports and a fake clock behind the controller's MIDI output. A test calls
// BuildWith with its own controllers description, changes a parameter, runs Drain to let the
// queued messages out, and reads from mPorts what each port was sent.
class HardwareEchoRoadTest : public MidiControllerFixture
{
protected:
    void SetUp() override
    {
        MidiControllerFixture::SetUp();
        // Set before BuildWith creates a controller, so that its output manager works on the fake
        // ports and clock.
        OutputMidiManager::SetDefaultEnvironment({mPorts, mClock});
    }

    void TearDown() override
    {
        // Null when the test has already released its controller, as the synth test does, or when
        // BuildWith stopped before creating one.
        if (mMidi != nullptr)
            mMidi->SubscribeReservedParameters(false);
        MidiControllerFixture::TearDown();
        // The default environment outlives a single test, so the fakes are taken out of it again.
        OutputMidiManager::SetDefaultEnvironment({});
    }

    // A controller whose "MIDI Controller" lists the description's controllers, set up as
    // initialize does: the MIDI configurations, then the hardware controllers.
    void BuildWith(const std::string& controllers, const std::string& defaultName)
    {
        // Gives each call files of its own: echo-road-1.xml and controllers-1.prefmidi.xml, then
        // the same with 2, and so on.
        static int count = 0;
        const std::string name = std::to_string(++count);
        LoaderTest::SDescription description = MidiDescription(
            "<param name=\"Level\" defaultvalnorm=\"0\"/>"
            "<param name=\"Freq\" defaultvalnorm=\"0\" mapping=\"linear\" mapping-min=\"20\" mapping-max=\"20000\""
            " unit=\"Hz\"/>");
        const std::string path = mDir.File("echo-road-" + name + ".xml");
        CoreTest::WriteFile(path, description.Text());
        // These are the choices of "MIDI Controller". With "None" as the default name they read
        // None, Pad, Shows, and the normalized value that picks one depends on this order.
        WrapperLib::ContentLoader loader(0, {defaultName, "Pad", "Shows"});
        ASSERT_EQ(loader.Load(path, "test host"), 1);
        mMidi = new MidiController;
        // Both pointers name the same object; mMidi keeps the derived type. Whoever releases it
        // early has to clear both.
        mController = mMidi;
        ASSERT_TRUE(mController->CreateAndAddAllParameters(0, 0));
        // Set by hand, since the steps of initialize are made one by one here.
        mController->mInitialized = true;
        mMidi->SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
        mMidi->SubscribeReservedParameters(true);
        mMidi->mControllersXML = mDir.File("controllers-" + name + ".prefmidi.xml");
        // The path is set and the file written before the two loads below that need them.
        CoreTest::WriteFile(mMidi->mControllersXML, ControllersTest::Description(controllers, defaultName));
        mMidi->LoadMidiConfigurations();
        mMidi->LoadHardwareControllers();
        Drain();
        // Drained first and cleared after, so that messages still queued from the set-up can't
        // turn up later in a test's own count.
        mPorts->ClearSent();
    }

    // Ticks the pacer until it reports nothing more to do. The pacer sends queued messages over
    // several ticks, so without this a test would look at the port too early.
    void Drain()
    {
        while (mController->GetHardware().GetOutputMidiManager().GetPacer().Tick())
        {
        }
    }

    // The names match the midiname values in the descriptions; a controller reaches its output
    // through that name.
    std::shared_ptr<MidiPortsTest::FakeDirectory> mPorts =
        std::make_shared<MidiPortsTest::FakeDirectory>(std::vector<std::string>{"Pad A", "Shows Out"});
    // Tests move the time themselves by adding to mNow.
    std::shared_ptr<MidiPortsTest::FakeClock> mClock = std::make_shared<MidiPortsTest::FakeClock>();
};

TEST_F(HardwareEchoRoadTest, AnEditorChangeReachesTheControllerAsAnRpnAndAHostChangeDoesNot)
{
    ASSERT_NO_FATAL_FAILURE(BuildWith("<controller name=\"Pad\" midiname=\"Pad A\">"
                                      "<action type=\"rpn\" param=\"Level\" itemid=\"5\"/></controller>",
                                      "Pad"));
    ASSERT_EQ(mController->GetHardware().GetOutputMidiManager().GetCurrentOutputName(), "Pad A");
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Level"), 1.0f);
    Drain();
    // Controllers 0x64 and 0x65 select RPN 5, the itemid, low byte first. Then 0x26 and 0x06 carry
    // the value, low 7 bits first: 0x3F * 128 + 0x7F = 8191 for a parameter at 1.0.
    EXPECT_THAT(mPorts->Sent("Pad A"), testing::ElementsAre(Bytes{0xB0, 0x64, 0x05}, Bytes{0xB0, 0x65, 0x00},
                                                            Bytes{0xB0, 0x26, 0x7F}, Bytes{0xB0, 0x06, 0x3F}));
    mPorts->ClearSent();
    // Twice the hold-back time passes, so the silence expected below comes from the source of the
    // change and not from the hold-back.
    mClock->mNow += OutputMidiManager::kHoldBackNs * 2;
    // From 1.0 to 0.0, a real change of value, so only its source sets it apart from the one that
    // was echoed.
    mController->SetParamValue(WrapperLib::kSourceHost, IdOf("Level"), 0.0f);
    Drain();
    EXPECT_TRUE(mPorts->Sent("Pad A").empty());
}

TEST_F(HardwareEchoRoadTest, ALearnedControlsParameterReachesTheKeyboardsDisplayAtEachRefresh)
{
    ASSERT_NO_FATAL_FAILURE(BuildWith("<controller name=\"Shows\" midiname=\"Shows Out\"><flags display_values=\"1\"/>"
                                      "<action type=\"lcd\" version=\"2\" param=\"Hardware Display\"/></controller>",
                                      "Shows"));
    // Control change 21 on channel 0 is bound to Freq, and the host then moves the helper
    // parameter of that pair, not Freq itself.
    ASSERT_TRUE(mMidi->GetMidiLearn().SetMIDICCAssigned(IdOf("Freq"), 21, 0, false, false));
    ASSERT_EQ(mController->setParamNormalized(Helper(21, 0), 0.5), Steinberg::kResultOk);

    // The display sender's bytes for the text.
    ControllersTest::RecordingMidiPort expected;
    // The linear mapping from 20 to 20000 gives 20 + 0.5 * 19980 = 10010 at 0.5.
    const std::string text = "Freq:\n10010 Hz";
    // The expected bytes come from the real sender writing to a recording port, so the test
    // follows a change of the message format and checks only that this text is sent.
    WrapperLib::ActionSenders::DisplayString(expected, OutputMidiManager::Action{},
                                             WrapperLib::ParamValue(text.data(), text.size()), nullptr);
    ASSERT_EQ(expected.mMessages.size(), 1u);

    WrapperLib::OutputHWDisplay& display = mController->GetHardware().GetHardwareDisplay();
    // The text is the same in both rounds and the port is cleared in between, so the second round
    // passes only if an unchanged text is sent again.
    for (const int timer : {WrapperLib::OutputHWDisplay::kFirstRefreshTimer, WrapperLib::OutputHWDisplay::kLastRefreshTimer})
    {
        SCOPED_TRACE(timer);
        mPorts->ClearSent();
        display.timerCallback(timer);
        EXPECT_EQ(display.GetTopLine() + "\n" + display.GetBottomLine(), text);
        Drain();
        EXPECT_THAT(mPorts->Sent("Shows Out"), testing::ElementsAre(expected.mMessages[0]));
    }
}

TEST_F(HardwareEchoRoadTest, ChoosingTheControllerSendsItsInitActionsOnce)
{
    ASSERT_NO_FATAL_FAILURE(BuildWith("<controller name=\"Pad\" midiname=\"Pad A\">"
                                      "<action type=\"set_value\" version=\"1\" init=\"1\" itemid=\"3\"/></controller>",
                                      "None"));
    const std::vector<std::string>& items =
        mController->GetParamDescriptor(IdOf("MIDI Controller")).GetItemTexts();
    ASSERT_THAT(items, testing::ElementsAre("None", "Pad", "Shows"));
    // With three items, 0.5 stands for index 0.5 * 2 = 1, which is "Pad".
    mController->SetParamValue(WrapperLib::kSourceProgrammatic,
                               IdOf("MIDI Controller"), 0.5f);
    Drain();
    EXPECT_EQ(mController->GetHardware().GetOutputMidiManager().GetCurrentController(), "Pad");
    // The description has one init action, so a second message would mean the init ran twice.
    EXPECT_EQ(mPorts->Sent("Pad A").size(), 1u);
}
TEST_F(HardwareEchoRoadTest, SendingTheCurrentValuesWalksTheValueActionsAndNothingWithoutOne)
{
    ASSERT_NO_FATAL_FAILURE(BuildWith("<controller name=\"Pad\" midiname=\"Pad A\">"
                                      "<action type=\"set_value\" version=\"1\" param=\"Level\" itemid=\"1\"/>"
                                      "<action type=\"rpn\" param=\"Level\" itemid=\"5\"/>"
                                      "<action type=\"set_led\" version=\"1\" param=\"Level\" itemid=\"2\"/>"
                                      "</controller>"
                                      "<controller name=\"Shows\" midiname=\"Shows Out\">"
                                      "<action type=\"rpn\" param=\"Level\" itemid=\"5\"/></controller>",
                                      "Pad"));
    // Starts a walk that sends from the message thread, which is why the port is still empty on
    // the next line.
    mController->GetHardware().GetOutputMidiManager().SendCurrentValues();
    EXPECT_TRUE(mPorts->Sent("Pad A").empty()) << "one value per tick of the message thread";
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return mPorts->Sent("Pad A").size() >= 2; }));
    // Two messages for three actions: set_value and set_led count, while the rpn action is left
    // out of the walk.
    EXPECT_EQ(mPorts->Sent("Pad A").size(), 2u);

    // Makes "Shows" the current controller. Its only action is an rpn, so the walk that follows
    // has nothing to send.
    mController->GetHardware().GetOutputMidiManager().SendControllerInit("Shows");
    Drain();
    mController->GetHardware().GetOutputMidiManager().SendCurrentValues();
    TestWaits::PumpFor(20);
    EXPECT_TRUE(mPorts->Sent("Shows Out").empty());
}

TEST_F(HardwareEchoRoadTest, AWalkOfValuesEndsWhenAnotherControllerIsChosenOrTheDescriptionIsReadAgain)
{
    // Both controllers on one port: an old walk's values would reach the new controller.
    ASSERT_NO_FATAL_FAILURE(BuildWith("<controller name=\"Pad\" midiname=\"Pad A\">"
                                      "<action type=\"set_value\" version=\"1\" param=\"Level\" itemid=\"1\"/>"
                                      "<action type=\"set_value\" version=\"1\" param=\"Freq\" itemid=\"2\"/>"
                                      "<action type=\"set_led\" version=\"1\" param=\"Level\" itemid=\"3\"/>"
                                      "</controller>"
                                      "<controller name=\"Shows\" midiname=\"Pad A\"/>",
                                      "Pad"));
    OutputMidiManager& manager = mController->GetHardware().GetOutputMidiManager();
    // Each entry is one way to end a walk, with the name shown in a failure.
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"another controller", [&] { manager.SendControllerInit("Shows"); }},
        {"the description again", [&] { mMidi->LoadHardwareControllers(); }},
    };
    for (const auto& [what, road] : roads)
    {
        SCOPED_TRACE(what);
        // Each round starts from "Pad" again, because the first one leaves "Shows" chosen.
        manager.SendControllerInit("Pad");
        Drain();
        manager.SendCurrentValues();
        // Runs before the message thread has been pumped, so the walk's three values are still to
        // come.
        road();
        Drain();
        // Drops what the change of controller or the new read sent itself; whatever arrives after
        // this belongs to the old walk.
        mPorts->ClearSent();
        // The old walk's ticks would come now, one a millisecond.
        TestWaits::PumpFor(30);
        EXPECT_TRUE(mPorts->Sent("Pad A").empty()) << mPorts->Sent("Pad A").size() << " values of the old walk";
    }
}

TEST_F(HardwareEchoRoadTest, ASynthsControlChangeReachesItsLearnedParameterOnTheMessageThread)
{
    // The USB manager and the device environment are replaced before BuildWith reads a controller
    // marked as a synth.
    UsbMidiDeviceManager::SetInstance(new MidiPortsTest::QuietUsbManager);
    MidiDevices::SetEnvironment({mPorts, nullptr});
    ASSERT_NO_FATAL_FAILURE(BuildWith("<controller name=\"Pad\" midiname=\"Pad A\" synth=\"1\"/>", "Pad"));
    ASSERT_TRUE(mMidi->GetMidiLearn().SetMIDICCAssigned(IdOf("Level"), 74, 0, false, false));
    ParamValueRecorder level;
    mController->FindParam(IdOf("Level"))->AddListener(&level);

    // Channel 5 on the device: the synth's controllers go through the first channel's helpers.
    std::thread input([&] {
        // Called from a second thread, as device input would be. The listener is then waited for
        // by pumping the message loop on the test's own thread.
        mController->GetHardware().GetOutputMidiManager().handleIncomingMidiMessage(nullptr,
                                                                      juce::MidiMessage::controllerEvent(5, 74, 127));
    });
    input.join();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !level.mNotifications.empty(); }));
    // The control's top value, 127, becomes the normalized 1.0.
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Level")), 1.0f);
    EXPECT_EQ(level.mNotifications.back().mSource, WrapperLib::kSourceMidi);
    // The recorder is a local of this test, so it has to leave the parameter before it goes out of
    // scope.
    mController->FindParam(IdOf("Level"))->RemoveListener(&level);

    // The controller is taken down here and not in TearDown, so that it lets go before the device
    // environment and the USB manager are removed. The null pointer makes TearDown skip its own
    // unsubscribing.
    mMidi->SubscribeReservedParameters(false);
    mMidi->release();
    mMidi = nullptr;
    mController = nullptr;
    MidiDevices::SetEnvironment({});
    UsbMidiDeviceManager::DeleteInstance();
}
} // namespace
