// The USB device manager: which hot-plug events reach its listeners, in which order and on
// which thread, its end while the event thread waits, a bus that does not start, and the ports
// it finds for an attached device.
#include "UsbRig.h"

#include "basictools/mididevices/LinuxUsbDeviceManager.h"

#include <gmock/gmock.h>

using namespace MidiDevicesTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Both devices share the vendor id, so the tests that tell them apart depend on the product id
// being compared too.
constexpr SUsbDeviceId kTastro{0x1c75, 0x0288};
constexpr SUsbDeviceId kOther{0x1c75, 0x0300};

class UsbManagerTest : public ::testing::Test
{
protected:
    std::unique_ptr<LinuxUsbDeviceManager> Make()
    {
        // The manager owns the backend, while the bus state is shared with the fixture and can be
        // read after the manager is destroyed. The null port finder means that managers made here
        // have no ports to report.
        return std::make_unique<LinuxUsbDeviceManager>(std::make_unique<FakeUsbBackend>(mBus), nullptr);
    }
    // Only adds to the list of attached devices. It sends no hot-plug event, so it suits devices
    // present before a watch begins; SendHotplug is for changes during one.
    void Attach(SUsbDeviceId device)
    {
        std::lock_guard<std::mutex> lock(mBus->mMutex);
        mBus->mAttached.push_back(device);
    }

    std::shared_ptr<SBusState> mBus = std::make_shared<SBusState>();
    // Declared before the listeners, which keep a reference to it. Each manager is a local of its
    // test and so ends before the listeners it points to.
    SCallRecord mRecord;
    RecordingUsbListener mA{mRecord, 1};
    RecordingUsbListener mB{mRecord, 2};
};
} // namespace

TEST_F(UsbManagerTest, OnlyWatchedIdsReachTheListeners)
{
    auto manager = Make();
    manager->AddListener(&mA);
    // With nothing watched there is nothing to wait for.
    EXPECT_FALSE(manager->HasEventThread());

    manager->StartWatching(kTastro.mVendorId, kTastro.mProductId, false);
    EXPECT_TRUE(manager->HasEventThread());
    // SendHotplug returns only after the event has been handled, so the empty record means the
    // event was filtered out and not that it is still on its way.
    ASSERT_TRUE(SendHotplug(*mBus, kOther, true));
    EXPECT_THAT(mRecord.Calls(), IsEmpty());
    // Plugged in after the watch began: the event thread reports it.
    ASSERT_TRUE(SendHotplug(*mBus, kTastro, true));
    ASSERT_TRUE(SendHotplug(*mBus, kTastro, false));
    const std::vector<SCall> calls = mRecord.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].mArrived);
    // Events from the bus come without the notify-now flag and on the event thread, unlike the
    // report that StartWatching makes itself.
    EXPECT_FALSE(calls[0].mNotifyNow);
    EXPECT_NE(calls[0].mThread, std::this_thread::get_id());
    EXPECT_FALSE(calls[1].mArrived);
    EXPECT_EQ(calls[1].mProductId, kTastro.mProductId);

    manager->StopWatching(kTastro.mVendorId, kTastro.mProductId);
    // The event is still handled, so the thread goes on running after the last watch ends. Only
    // the report is dropped, and the count stays at 2.
    ASSERT_TRUE(SendHotplug(*mBus, kTastro, true));
    EXPECT_EQ(mRecord.Calls().size(), 2u);
}

TEST_F(UsbManagerTest, StartWatchingReportsAnAttachedDeviceAtOnceOnTheCallersThread)
{
    // Both devices are attached before the manager exists, so the backend reports them while it is
    // being constructed, when no id is watched.
    Attach(kOther);
    Attach(kTastro);
    auto manager = Make();
    manager->AddListener(&mA);
    // The enumeration at construction came before any watch.
    EXPECT_THAT(mRecord.Calls(), IsEmpty());

    manager->StartWatching(kTastro.mVendorId, kTastro.mProductId, true);
    const std::vector<SCall> calls = mRecord.Calls();
    // Two devices are attached but one is watched, so there is one call. Its flag is the value
    // handed to StartWatching.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].mArrived);
    EXPECT_EQ(calls[0].mVendorId, kTastro.mVendorId);
    EXPECT_EQ(calls[0].mProductId, kTastro.mProductId);
    EXPECT_TRUE(calls[0].mNotifyNow);
    EXPECT_EQ(calls[0].mThread, std::this_thread::get_id());

    // This id is watched but not attached, so there is nothing to report and the count stays at 1.
    manager->StartWatching(0x1c75, 0x0999, true);
    EXPECT_EQ(mRecord.Calls().size(), 1u);
}

TEST_F(UsbManagerTest, TheListenerAddedLastIsToldFirstAndRemovalTakesEveryCopy)
{
    Attach(kTastro);
    auto manager = Make();
    manager->AddListener(&mA);
    manager->AddListener(&mB);
    // Adding a listener again is not ignored: listener 1 is now held twice and is told twice about
    // each event.
    manager->AddListener(&mA);
    manager->StartWatching(kTastro.mVendorId, kTastro.mProductId, false);
    std::vector<int> order;
    for (const SCall& call : mRecord.Calls())
        order.push_back(call.mListener);
    EXPECT_THAT(order, ElementsAre(1, 2, 1));

    manager->RemoveListener(&mA);
    ASSERT_TRUE(SendHotplug(*mBus, kTastro, false));
    const std::vector<SCall> calls = mRecord.Calls();
    // Three calls came from the start of the watch and one from this removal. Had a copy of
    // listener 1 been left, there would be five.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].mListener, 2);
}

TEST_F(UsbManagerTest, DestructionEndsTheEventThreadsWaitAtOnce)
{
    auto manager = Make();
    manager->StartWatching(kTastro.mVendorId, kTastro.mProductId, false);
    ASSERT_TRUE(manager->HasEventThread());
    {
        // Waits until the event thread is inside HandleEvents, so that the destruction really
        // meets a waiting thread. The inner scope then frees the mutex, which Interrupt and the
        // waking thread both need; holding it across the reset would block them.
        std::unique_lock<std::mutex> lock(mBus->mMutex);
        ASSERT_TRUE(mBus->mCondition.wait_for(lock, std::chrono::seconds(30), [&] { return mBus->mInsideHandleEvents; }));
    }
    manager.reset();
    // The round ended by the interrupt, not by its one-second time-out, and the bus was closed
    // after the thread had been joined.
    std::lock_guard<std::mutex> lock(mBus->mMutex);
    EXPECT_TRUE(mBus->mLastRoundInterrupted);
    EXPECT_FALSE(mBus->mInsideHandleEvents);
    EXPECT_TRUE(mBus->mExited);
}

TEST_F(UsbManagerTest, ABusThatDoesNotStartOrHasNoHotplugLeavesASilentManagerWithoutThread)
{
    Attach(kTastro);
    // The first round has a bus that fails to start, the second one that starts but lacks hot-plug
    // support. A device is attached in both, so a manager that worked would have something to
    // report.
    for (const bool initFails : {true, false})
    {
        mBus->mInitFails = initFails;
        mBus->mNoHotplug = !initFails;
        auto manager = Make();
        EXPECT_FALSE(manager->HasEventThread());
        // Callers need not know that the bus is dead: each of these calls must simply do nothing
        // or return an empty result.
        manager->AddListener(&mA);
        manager->StartWatching(kTastro.mVendorId, kTastro.mProductId, true);
        manager->StopWatching(kTastro.mVendorId, kTastro.mProductId);
        EXPECT_THAT(manager->GetMidiPortIndexes(kTastro.mVendorId, kTastro.mProductId), IsEmpty());
        manager->RemoveListener(&mA);
    }
    EXPECT_THAT(mRecord.Calls(), IsEmpty());
}

// The system's bus and sequencer, whatever this machine has of them (often neither): the
// manager starts, answers and ends.
TEST_F(UsbManagerTest, TheSystemsManagerStartsAndEndsCleanly)
{
    // Removes an instance that may already exist, so that the next call has to build the manager
    // anew.
    UsbMidiDeviceManager::DeleteInstance();
    UsbMidiDeviceManager* manager = GetUsbMidiDeviceManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GetUsbMidiDeviceManager(), manager);
    manager->AddListener(&mA);
    // No device has this id.
    manager->StartWatching(0xFFFF, 0xFFFF, true);
    EXPECT_THAT(manager->GetMidiPortIndexes(0xFFFF, 0xFFFF), IsEmpty());
    manager->StopWatching(0xFFFF, 0xFFFF);
    manager->RemoveListener(&mA);
    UsbMidiDeviceManager::DeleteInstance();
    // GetInstance only looks: unlike GetUsbMidiDeviceManager it does not create a manager, so it
    // shows that the instance is gone.
    EXPECT_EQ(UsbMidiDeviceManager::GetInstance(), nullptr);
    EXPECT_THAT(mRecord.Calls(), IsEmpty());
}

namespace
{
struct SMatchCase
{
    uint16_t mProductId;
    const char* mUsbManufacturer;
    const char* mPortManufacturer;
    const char* mUsbProduct;
    const char* mPortModel;
    const char* mPortName;
    bool mMatches;
};

// Rows 1 to 3: equal manufacturer and model are enough, so is a port name equal to the USB
// product, and with neither there is no match. Rows 4 to 7 pair updater products with the port
// names they must find; "Tastro-88 Updater" goes with "Tastro 88" but not with "Tastro-88". Rows 8
// and 9 differ only in the product id, 897 against 898, and only the first matches. The last row
// shows that upper and lower case count.
const SMatchCase kMatchCases[] = {
    {0x0288, "Kelvora", "Kelvora", "Tastro 88", "Tastro 88", "Other", true},
    {0x0288, "Kelvora", "Someone", "Tastro 88", "Tastro 88", "Tastro 88", true},
    {0x0288, "Kelvora", "Someone", "Tastro 88", "Model", "Other", false},
    {0x0288, "Kelvora", "", "Tastro-88 Updater", "", "Tastro 88", true},
    {0x0288, "Kelvora", "", "Tastro-88 Updater", "", "Tastro-88", false},
    {0x0288, "Kelvora", "", "Corvalen Updater", "", "Kelvora Corvalen", true},
    {0x0288, "Kelvora", "", "POCKETA Updater", "", "Kelvora POCKETA", true},
    {897, "Generic", "Kelvora", "USB MIDI Device", "Updater", "Other", true},
    {898, "Generic", "Kelvora", "USB MIDI Device", "Updater", "Other", false},
    {0x0288, "kelvora", "Kelvora", "tastro 88", "Tastro 88", "TASTRO 88", false},
};
} // namespace

TEST(PortMatchesUsbDevice, TheRulesInTurn)
{
    for (const SMatchCase& c : kMatchCases)
        EXPECT_EQ(PortMatchesUsbDevice(c.mProductId, c.mUsbManufacturer, c.mPortManufacturer, c.mUsbProduct,
                                       c.mPortModel, c.mPortName),
                  c.mMatches)
            << c.mUsbProduct << " / " << c.mPortName << " / " << c.mProductId;
}

namespace
{
// Runs one lookup with a manager of its own. Its bus has no device attached and nothing is
// watched, so the answer comes from the sysfs tree and the two port lists alone.
std::vector<UsbMidiDeviceManager::SPortIndexes> Indexes(SysfsTree& tree, std::vector<SAlsaPort> sources,
                                                        std::vector<SAlsaPort> destinations, SUsbDeviceId device)
{
    auto bus = std::make_shared<SBusState>();
    LinuxUsbDeviceManager manager(
        std::make_unique<FakeUsbBackend>(bus),
        std::make_unique<UsbMidiPortFinder>(std::make_unique<FakeAlsaWalk>(std::move(sources), std::move(destinations)),
                                            tree.Root()));
    return manager.GetMidiPortIndexes(device.mVendorId, device.mProductId);
}

using Pair = UsbMidiDeviceManager::SPortIndexes;
} // namespace

TEST(UsbMidiPortIndexes, TwoSourcesAndOneDestinationOfTheDevice)
{
    SysfsTree tree;
    tree.AddOtherCard(0);
    tree.AddUsbCard(1, kTastro.mVendorId, kTastro.mProductId, "Kelvora", "Tastro 88");
    tree.AddUsbCard(2, kOther.mVendorId, kOther.mProductId, "Kelvora", "Corvalen");
    const std::vector<SAlsaPort> sources = {
        {"Midi Through", -1}, {"HDA", 0}, {"Tastro 88", 1}, {"Corvalen", 2}, {"Tastro 88", 1}};
    const std::vector<SAlsaPort> destinations = {{"Midi Through", -1}, {"Corvalen", 2}, {"Tastro 88", 1}};
    // An index is a position in the full list, other devices' ports included. The device's sources
    // are at 2 and 4 and its only destination at 2. They are paired in order, which gives {2, 2},
    // and the source left over gets -1 for its missing destination.
    EXPECT_THAT(Indexes(tree, sources, destinations, kTastro), ElementsAre(Pair{2, 2}, Pair{4, -1}));
    EXPECT_THAT(Indexes(tree, sources, destinations, kOther), ElementsAre(Pair{3, 1}));
}

TEST(UsbMidiPortIndexes, AnEmptyProductIsTheDriversDefaultName)
{
    SysfsTree tree;
    tree.AddUsbCard(1, kTastro.mVendorId, kTastro.mProductId, "Kelvora", "");
    // The source has no card: only the device's product text can match its client name.
    EXPECT_THAT(Indexes(tree, {{"USB MIDI Device", -1}}, {{"Synth", 1}}, kTastro), ElementsAre(Pair{0, 0}));
}

TEST(UsbMidiPortIndexes, AnAbsentDeviceHasNoPorts)
{
    SysfsTree tree;
    tree.AddUsbCard(1, kOther.mVendorId, kOther.mProductId, "Kelvora", "Corvalen");
    // Card 1 belongs to the other product and "Midi Through" has no card, so no port qualifies.
    // The result is then an empty list and not a pair of -1.
    EXPECT_THAT(Indexes(tree, {{"Corvalen", 1}, {"Midi Through", -1}}, {{"Corvalen", 1}}, kTastro), IsEmpty());
}
