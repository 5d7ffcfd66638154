// The registry on the system's MIDI ports: a device made of JUCE's virtual ports is found by
// its name, its MIDI reaches a subscriber and the registry's output reaches it. Needs the ALSA
// sequencer, which containers and CI machines lack: there the case is skipped.
#include "RegistryRig.h"

#include "AlsaSequencer.h"

using namespace MidiDevicesTest;

namespace
{
class RecordingCallback : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override
    {
        if (message.isNoteOn())
            mNotes.fetch_add(1);
        if (message.isController())
            mControllers.fetch_add(1);
    }
    std::atomic<int> mNotes{0};
    std::atomic<int> mControllers{0};
};

class VirtualPortsTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // The system's ports, the test's clock.
        MidiDevices::SetEnvironment({nullptr, mSleeper});
    }
};
} // namespace

TEST_F(VirtualPortsTest, ADeviceOnVirtualPortsIsFoundByNameAndExchangesMidi)
{
    if (!AlsaSequencer::Opens())
        GTEST_SKIP() << "/dev/snd/seq does not open here: JUCE's virtual MIDI ports need the ALSA sequencer";
    RecordingCallback device;
    // The device's side: what it sends is a MIDI input of the system, what it receives an output.
    std::unique_ptr<juce::MidiOutput> deviceOut = juce::MidiOutput::createNewDevice(kTastroPort);
    std::unique_ptr<juce::MidiInput> deviceIn = juce::MidiInput::createNewDevice(kTastroPort, &device);
    ASSERT_NE(deviceOut, nullptr);
    ASSERT_NE(deviceIn, nullptr);
    deviceIn->start();

    Registry().RegisterDevice(Tastro());
    Listen();
    Arrive(kTastroId);
    ASSERT_TRUE(PumpUntilNotes(2));
    EXPECT_TRUE(mNotes[0].mHasInput && mNotes[0].mHasOutput);

    RecordingCallback subscriber;
    ASSERT_NE(Registry().SubscribeMidiCallback(&subscriber, kTastroPort), nullptr);
    deviceOut->sendMessageNow(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return subscriber.mNotes.load() == 1; }));
    Registry().GetDeviceOutput("Tastro")->SendNow(juce::MidiMessage::controllerEvent(1, 7, 100));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return device.mControllers.load() == 1; }));
    Registry().UnsubscribeMidiCallback(&subscriber, kTastroPort);
    deviceIn->stop();
}
