// Synth controllers: driven through the device registry, their output comes from it, and their
// Control Changes reach the plug-in's MIDI controller parameters on the message thread only.

#include "OutputMidiTestRig.h"

#include "Waits.h"
#include "basictools/mididevices/MidiDevices.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"

#include <thread>

namespace
{
// The index of a Control Change is this plus its number: 74 becomes 5074, 7 becomes 5007.
constexpr uint32_t kSynthFirstHelper = 5000;

class SynthControllerTest : public MidiTest::OutputMidiRig
{
protected:
    void SetUp() override
    {
        OutputMidiRig::SetUp();
        // This thread is the message thread, as the host's is.
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        // The fakes have to be in place before the manager is made and loaded, because loading
        // selects the synth, and a synth takes its output from the registry.
        UsbMidiDeviceManager::SetInstance(new MidiPortsTest::QuietUsbManager);
        MidiDevices::SetEnvironment({mPorts, nullptr});
        // The synth's port is on offer, so a missing output in the tests is not due to a missing
        // port name.
        mPorts->mOutputNames = {"Pad A", "Synth Out"};
        mOwner.mFirstHelper = kSynthFirstHelper;
        mSynthManager = std::make_unique<WrapperLib::OutputMidiManager>(&mOwner);
        mSynthManager->SetEnvironment({mPorts, mClock});
        // Loading selects the default controller.
        ASSERT_TRUE(ControllersTest::Load(*mSynthManager, mDir,
                                          "<controller name=\"Synth\" midiname=\"Synth Out\" inputname=\"Synth In\""
                                          " synth=\"1\"><action type=\"set_value\" version=\"1\" param=\"Cutoff\""
                                          " itemid=\"4\"/></controller>",
                                          "Synth", ControllersTest::Resolver({{"Cutoff", MidiTest::kCutoffId}})));
    }

    void TearDown() override
    {
        // The manager goes first, while the registry's environment and the USB manager it was
        // loaded with still stand.
        mSynthManager.reset();
        MidiDevices::SetEnvironment({});
        UsbMidiDeviceManager::DeleteInstance();
        OutputMidiRig::TearDown();
    }

    // On a thread of its own, as the MIDI input thread delivers.
    static void DeliverFromAnotherThread(WrapperLib::OutputMidiManager& manager,
                                         const std::vector<juce::MidiMessage>& messages)
    {
        std::thread input([&] {
            for (const juce::MidiMessage& message : messages)
                manager.handleIncomingMidiMessage(nullptr, message);
        });
        // The thread uses the arguments by reference, so it must end before this returns.
        // Afterwards each message has been handed over, and whatever the manager queued waits for
        // the message loop, which does not run during the join.
        input.join();
    }

    // Made and freed between the registry's fakes.
    std::unique_ptr<WrapperLib::OutputMidiManager> mSynthManager;
};

TEST_F(SynthControllerTest, ASynthMissingFromTheRegistryGetsItsPortNamesButNoOutput)
{
    EXPECT_EQ(mSynthManager->GetCurrentController(), "Synth");
    EXPECT_EQ(mSynthManager->GetCurrentOutputName(), "Synth Out");
    EXPECT_EQ(mSynthManager->GetMidiOutput(), nullptr);
    EXPECT_TRUE(mPorts->mOpened.empty()) << "a synth's output is the registry's";
    // For a synth with an output, a host change would go out at once; here it has nowhere to go.
    mSynthManager->ParamChangedNotification(MidiTest::kCutoffId, WrapperLib::ParamValue(1.0f), 0);
    EXPECT_TRUE(Sent("Synth Out").empty());
}

TEST_F(SynthControllerTest, ControlChangesReachTheControllerOnTheMessageThreadOnly)
{
    // The index is built from the number alone, so events on channel 5 and channel 1 are treated
    // alike.
    DeliverFromAnotherThread(*mSynthManager, {juce::MidiMessage::noteOn(1, 60, 1.0f),
                                         juce::MidiMessage::controllerEvent(5, 74, 10),
                                         juce::MidiMessage::controllerEvent(1, 7, 3),
                                         juce::MidiMessage::controllerEvent(5, 74, 127)});
    EXPECT_TRUE(mOwner.mDeviceChanges.empty()) << "nothing on the input thread";
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return mOwner.mDeviceChanges.size() >= 2; }));
    // Pumps once more after the second change, so that a surplus third one could still arrive and
    // fail the exact count.
    ASSERT_TRUE(TestWaits::PumpQueued());
    // The Note On does nothing; a later value of 74 replaced the waiting one, in its place.
    ASSERT_EQ(mOwner.mDeviceChanges.size(), 2u);
    EXPECT_EQ(mOwner.mDeviceChanges[0].mIndex, kSynthFirstHelper + 74);
    // The expected value repeats the arithmetic in float and widens the result afterwards, so that
    // an exact comparison holds whatever the rounding.
    EXPECT_EQ(mOwner.mDeviceChanges[0].mValue, static_cast<double>(127.0f * (1.0f / 127.0f)));
    EXPECT_TRUE(mOwner.mDeviceChanges[0].mOnMessageThread);
    EXPECT_EQ(mOwner.mDeviceChanges[1].mIndex, kSynthFirstHelper + 7);
}

TEST_F(SynthControllerTest, AFloodOfControlChangesHoldsOneValuePerNumber)
{
    std::vector<juce::MidiMessage> flood;
    // 50 rounds of 128 numbers make 6400 messages. The message thread waits in the join meanwhile
    // and takes nothing out, so each number keeps one entry with the value of the last round, 49.
    for (int round = 0; round < 50; ++round)
        for (int number = 0; number < 128; ++number)
            flood.push_back(juce::MidiMessage::controllerEvent(1, number, round % 128));
    DeliverFromAnotherThread(*mSynthManager, flood);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mOwner.mDeviceChanges.empty(); }));
    ASSERT_TRUE(TestWaits::PumpQueued());
    ASSERT_EQ(mOwner.mDeviceChanges.size(), 128u);
    EXPECT_EQ(mOwner.mDeviceChanges.back().mValue, static_cast<double>(49.0f * (1.0f / 127.0f)));
}

TEST_F(SynthControllerTest, ASynthsConnectionNoticesLeaveAnotherControllersOutputAsItIs)
{
    ASSERT_TRUE(ControllersTest::Load(*mSynthManager, mDir,
                                      "<controller name=\"Synth\" midiname=\"Synth Out\" inputname=\"Synth In\""
                                      " synth=\"1\"/><controller name=\"Pad\" midiname=\"Pad A\"/>",
                                      "Synth", ControllersTest::Resolver({{"Cutoff", MidiTest::kCutoffId}})));
    // The synth was current: the manager listens to the registry from now on.
    mSynthManager->SendControllerInit("Pad");
    ASSERT_NE(mSynthManager->GetMidiOutput(), nullptr);
    ASSERT_EQ(mSynthManager->GetCurrentOutputName(), "Pad A");

    // Holding the reference keeps the registry alive to the end of the test, across the arrival
    // and the departure.
    CRefCountedSingleton<MidiDevices>::Ref registry;
    MidiDevices::DeviceDescription synth;
    // The same name as the controller, so the notices are about the synth that was current before
    // the pad.
    synth.mName = "Synth";
    synth.mVendorId = 0x1c75;
    synth.mProductIds = {0x0400};
    registry->RegisterDevice(synth);
    registry->DeviceArrived(0x1c75, 0x0400, false);
    // The arrival has to be handled before the departure is reported, or the device would not be
    // seen going from connected to gone.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return registry->FindDevice("Synth")->mConnected; }));
    registry->DeviceLeft(0x1c75, 0x0400);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !registry->FindDevice("Synth")->mConnected; }));
    // Lets reactions still queued run before the output is checked.
    ASSERT_TRUE(TestWaits::PumpQueued());

    EXPECT_NE(mSynthManager->GetMidiOutput(), nullptr) << "the synth's departure took the pad's output";
    EXPECT_EQ(mSynthManager->GetCurrentOutputName(), "Pad A");
}

TEST_F(SynthControllerTest, AControlChangeStillQueuedWhenTheManagerGoesDoesNothing)
{
    DeliverFromAnotherThread(*mSynthManager, {juce::MidiMessage::controllerEvent(1, 74, 127)});
    // No message loop has run since the delivery, so the change is still waiting when the manager
    // is freed. The pump below then runs with the manager gone, and nothing may reach the owner,
    // which is still alive.
    mSynthManager.reset();
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_TRUE(mOwner.mDeviceChanges.empty());
}
} // namespace
