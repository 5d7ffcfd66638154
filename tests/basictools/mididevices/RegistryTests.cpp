// The registry's subscriptions, arrivals and removals, and its lifetime: references, the USB
// manager that may go first, and an end while a detection waits.
#include "RegistryRig.h"

using namespace MidiDevicesTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
class NullCallback : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage&) override {}
};

} // namespace

// kTastroPort is a well-formed port name, yet with no entry registered each lookup returns null
// and writes no message. An unknown name is reported only once the registry holds a device, as the
// "X" lines of the next test show.
TEST_F(RegistryTest, AnEmptyRegistryFindsNothingAndSaysNothing)
{
    NullCallback callback;
    EXPECT_EQ(Registry().FindDevice(""), nullptr);
    EXPECT_EQ(Registry().SubscribeMidiCallback(&callback, kTastroPort), nullptr);
    EXPECT_EQ(Registry().UnsubscribeMidiCallback(&callback, kTastroPort), nullptr);
    EXPECT_EQ(Registry().GetDeviceOutput(kTastroPort), nullptr);
    EXPECT_THAT(Messages(), IsEmpty());
}

// The lookup takes a whole port name and finds the entry whose shorter name occurs in it, here
// "Tastro" in kTastroPort. "X" contains no registered name and gives null.
TEST_F(RegistryTest, SubscriptionsFindTheDeviceInsideThePortName)
{
    NullCallback first;
    NullCallback second;
    Registry().RegisterDevice(Tastro());
    MidiDevices::DeviceEntry* entry = Registry().SubscribeMidiCallback(&first, kTastroPort);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mName, "Tastro");
    // Subscribing the same callback twice still returns the entry, so the result alone does not
    // tell a caller that nothing was added. The message and the list of callbacks do.
    EXPECT_EQ(Registry().SubscribeMidiCallback(&first, kTastroPort), entry);
    EXPECT_EQ(Registry().SubscribeMidiCallback(&second, kTastroPort), entry);
    // The registry's own callback is never a subscriber.
    EXPECT_EQ(Registry().SubscribeMidiCallback(&Registry(), kTastroPort), entry);
    EXPECT_THAT(entry->mCallbacks, ElementsAre(&first, &second));
    EXPECT_EQ(Registry().SubscribeMidiCallback(&first, "X"), nullptr);

    EXPECT_EQ(Registry().UnsubscribeMidiCallback(&first, kTastroPort), entry);
    // The second removal finds the device but not the callback: it returns the entry, leaves the
    // list alone and writes a message.
    EXPECT_EQ(Registry().UnsubscribeMidiCallback(&first, kTastroPort), entry);
    EXPECT_EQ(Registry().UnsubscribeMidiCallback(&first, "X"), nullptr);
    EXPECT_THAT(entry->mCallbacks, ElementsAre(&second));
    // The four lines stand in the order of the calls. Subscribing the registry itself leaves no
    // line here, so it is passed over silently and not reported as a repeat.
    EXPECT_THAT(Messages(), ElementsAre("Trying to re-subscribe to a midi callback for device " + kTastroPort,
                                        "Trying to subscribe a midi callback from unknown device X",
                                        "Trying to unsubscribe an unknown midi callback for device " + kTastroPort,
                                        "Trying to unsubscribe a midi callback from unknown device X"));
}

TEST_F(RegistryTest, ArrivalsOfAConnectedDeviceAnnounceNothingRemovalsAlways)
{
    mDirectory->SetPorts({kTastroPort}, {kTastroPort});
    Registry().RegisterDevice(Tastro());
    Listen();
    Arrive(kTastroId);
    // Each change adds two notes, so notes 0 and 1 belong to the arrival and notes 2 and 3 to the
    // removal.
    ASSERT_TRUE(PumpUntilNotes(2));
    EXPECT_TRUE(mNotes[0].mConnected);
    EXPECT_TRUE(mNotes[0].mHasOutput);

    Arrive(kTastroId);
    // An announcement that must not come cannot be waited for. The queue is run empty and then
    // pumped for a further 50 ms, so a late note would still be counted.
    ASSERT_TRUE(TestWaits::PumpQueued());
    TestWaits::PumpFor(50);
    EXPECT_EQ(mNotes.size(), 2u);

    Leave(kTastroId);
    ASSERT_TRUE(PumpUntilNotes(4));
    EXPECT_EQ(mNotes[2].mName, "Tastro");
    EXPECT_FALSE(mNotes[2].mConnected);
    EXPECT_FALSE(mNotes[2].mHasOutput);
    EXPECT_FALSE(mNotes[2].mHasInput);
    EXPECT_EQ(mDirectory->OpenInputCount(), 0u);
    EXPECT_EQ(LinesWith("Close device " + kTastroPort).size(), 1u);

    // The device is already disconnected here, and its removal is announced all the same: the
    // count goes from 4 to 6.
    Leave(kTastroId);
    ASSERT_TRUE(PumpUntilNotes(6));
}

TEST_F(RegistryTest, AnUpdaterIdSetsUpdaterModeAndANormalIdLaterChangesNothing)
{
    Registry().RegisterDevice(Tastro());
    Arrive(kTastroUpdaterId);
    // No ports were set for this test, so the wait is for the connected flag and not for notes or
    // open ports.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Registry().FindDevice("Tastro")->mConnected; }));
    const MidiDevices::DeviceEntry* entry = Registry().FindDevice("Tastro");
    EXPECT_TRUE(entry->mUpdaterMode);
    EXPECT_EQ(entry->mProductId, kTastroUpdaterId);

    // The entry is already connected under the updater id. The later normal id must replace
    // neither the mode nor the stored product id.
    Arrive(kTastroId);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_TRUE(entry->mUpdaterMode);
    EXPECT_EQ(entry->mProductId, kTastroUpdaterId);
}

TEST_F(RegistryTest, TwoArrivalsBeforeTheMessageThreadRunsAreDetectedInTurn)
{
    mDirectory->SetPorts({"Kelvora Corvalen", kTastroPort}, {"Kelvora Corvalen", kTastroPort});
    Registry().RegisterDevice(Tastro());
    Registry().RegisterDevice(Corvalen());
    Listen();
    // Both from the USB thread, before the message thread runs.
    std::thread usb([&] {
        Registry().DeviceArrived(kVendor, kCorvalenId, false);
        Registry().DeviceArrived(kVendor, kTastroId, false);
    });
    // Joining before the first pump ensures that both arrivals are already waiting when the
    // message thread gets to run.
    usb.join();
    ASSERT_TRUE(PumpUntilNotes(4));
    // The order is that of the arrivals, Corvalen before Tastro, although Tastro was registered
    // first.
    EXPECT_EQ(mNotes[0].mName, "Corvalen");
    EXPECT_EQ(mNotes[2].mName, "Tastro");
    for (const RecordingConnectionListener::SNote& note : mNotes)
        EXPECT_TRUE(note.mConnected && note.mHasOutput && note.mHasInput) << note.mName;
}

TEST_F(RegistryTest, NotifyNowIsSynchronousOnlyOnTheMessageThread)
{
    {
        // The devices are only put on the bus's list. StartWatching finds them there, so they must
        // be listed before it is called.
        std::lock_guard<std::mutex> lock(mBus->mMutex);
        mBus->mAttached.push_back({kVendor, kTastroId});
        mBus->mAttached.push_back({kVendor, kCorvalenId});
    }
    Registry().RegisterDevice(Tastro());
    Registry().RegisterDevice(Corvalen());
    // Called on the message thread with the flag set, this connects the device before it returns.
    // The next line checks that without any pumping.
    Usb().StartWatching(kVendor, kTastroId, true);
    EXPECT_TRUE(Registry().FindDevice("Tastro")->mConnected);

    std::thread other([&] { Usb().StartWatching(kVendor, kCorvalenId, true); });
    other.join();
    // The other thread has ended, but this thread has not pumped messages since, so the arrival is
    // still waiting. The flag asked for an immediate notice and was overruled by the calling
    // thread.
    EXPECT_FALSE(Registry().FindDevice("Corvalen")->mConnected);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Registry().FindDevice("Corvalen")->mConnected; }));
}

TEST_F(RegistryTest, AHandleReferencesOnFirstUseAndTheLastReleaseDeletes)
{
    {
        // Making the handle creates no registry. The first use of its arrow does, which takes the
        // count from 0 to 1. The test goes through the handle alone, so that no other reference
        // blurs these numbers.
        CRefCountedSingleton<MidiDevices>::DeferredRef handle;
        EXPECT_EQ(CRefCountedSingleton<MidiDevices>::RefCount(), 0);
        EXPECT_FALSE(CRefCountedSingleton<MidiDevices>::HasInstance());
        handle->RegisterDevice(Tastro());
        EXPECT_EQ(CRefCountedSingleton<MidiDevices>::RefCount(), 1);
        // The registry listens to the USB manager.
        {
            std::lock_guard<std::mutex> lock(mBus->mMutex);
            mBus->mAttached.push_back({kVendor, kTastroId});
        }
        Usb().StartWatching(kVendor, kTastroId, true);
        EXPECT_TRUE(handle->FindDevice("Tastro")->mConnected);
        // Whatever the arrival queued runs while the handle still keeps the registry alive.
        ASSERT_TRUE(TestWaits::PumpQueued());
    }
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_FALSE(CRefCountedSingleton<MidiDevices>::HasInstance());
}

TEST_F(RegistryTest, TheRegistryOutlivesTheUsbManager)
{
    Registry().RegisterDevice(Tastro());
    // The manager goes first on purpose: the registry was listening to it and must cope with its
    // absence when its own last reference is dropped.
    UsbMidiDeviceManager::DeleteInstance();
    // Its destruction finds no manager to leave.
    mRef.reset();
    EXPECT_FALSE(CRefCountedSingleton<MidiDevices>::HasInstance());
}

TEST_F(RegistryTest, DestroyingTheRegistryDuringAProbeJoinsItsWorkerAndPostsNothing)
{
    // The device answers at once, so a probe that went on would find it.
    mDirectory->SetPorts({"Synth In"}, {"Synth Out"});
    // With an empty name there is nothing to look for in a port name, so the device has to be
    // identified by its reply, which carries the same family and member codes.
    MidiDevices::DeviceDescription unnamed = Tastro("");
    mDirectory->SetDevice("Synth In", [&](const std::string&, int) {
        return IdentityReply(0x05, unnamed.mFamilyCode, unnamed.mMemberCode);
    });
    Registry().RegisterDevice(unnamed);
    Listen();
    // The sleeper is held before the arrival, so the worker stops in its first sleep and the probe
    // cannot finish before the test is ready.
    mSleeper->Hold(true);
    Arrive(kTastroId);
    // A recorded duration proves that the worker has begun to sleep, and so that the probe is
    // under way.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mSleeper->Durations().empty(); }));
    ASSERT_TRUE(TestWaits::PumpQueued());

    mRegistry->RemoveConnectionListener(mListenerA.get());
    mRegistry->RemoveConnectionListener(mListenerB.get());
    mListenerA.reset();
    mListenerB.reset();
    // The worker has to be let out of its sleep before the last reference goes, because the
    // registry's end waits for it to finish.
    mSleeper->Hold(false);
    mRef.reset();
    EXPECT_FALSE(CRefCountedSingleton<MidiDevices>::HasInstance());
    // Anything the worker had posted would run now, after the registry is gone.
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_THAT(mNotes, IsEmpty());
    EXPECT_EQ(mDirectory->OpenInputCount(), 0u);
}
