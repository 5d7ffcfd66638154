/*
 * Stands in for the USB bus, the kernel's sound card folders and the sequencer, so that the USB
 * device manager can be tested without hardware. A test and its FakeUsbBackend share one
 * SBusState: SendHotplug queues an event there, the manager's event thread takes it out in
 * HandleEvents and passes it to the handler, and what reaches the listeners ends up in an
 * SCallRecord. The port lookup has its own pair of fakes, SysfsTree for the cards and FakeAlsaWalk
 * for the ports. The two failure flags are read without the mutex, so set them before a manager is
 * made.
 */
#pragma once

// A scripted USB bus, a fake sysfs tree and sequencer, and a listener that records what the
// USB device manager tells it.

#include "CoreTestSupport.h"

#include "basictools/mididevices/IUsbBackend.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"
#include "basictools/mididevices/UsbMidiPortFinder.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace MidiDevicesTest
{
// What the bus did, readable after the manager took the bus.
struct SBusState
{
    std::mutex mMutex;
    // Used in both directions: it wakes HandleEvents for an event or an interrupt, and it wakes a
    // test that waits for progress. Hence notify_all throughout, as notify_one could wake the
    // wrong side.
    std::condition_variable mCondition;
    // Independent of mEvents: a hot-plug event does not change this list, and a change to this
    // list sends no event.
    std::vector<SUsbDeviceId> mAttached;
    std::deque<std::pair<SUsbDeviceId, bool>> mEvents;
    bool mInitFails = false;
    bool mNoHotplug = false;
    // Stays set until a round takes it, so an interrupt that comes between two rounds is not lost
    // but ends the next one at once.
    bool mInterruptPending = false;
    bool mInsideHandleEvents = false;
    bool mLastRoundInterrupted = false;
    int mRoundsAfterInterrupt = 0;
    // Counts events whose handler has returned, not events taken from the queue.
    int mEventsHandled = 0;
    bool mExited = false;
};

class FakeUsbBackend : public IUsbBackend
{
public:
    explicit FakeUsbBackend(std::shared_ptr<SBusState> state) : mState(std::move(state)) {}

    bool Init() override { return !mState->mInitFails; }
    bool HasHotplug() override { return !mState->mNoHotplug; }
    bool RegisterHotplug(HotplugHandler handler) override
    {
        mHandler = std::move(handler);
        std::vector<SUsbDeviceId> attached;
        {
            std::lock_guard<std::mutex> lock(mState->mMutex);
            // The list is copied so that the handler runs without the mutex. It may call back into
            // the backend, and GetAttachedDevices would lock the same non-recursive mutex again.
            attached = mState->mAttached;
        }
        for (const SUsbDeviceId& device : attached)
            mHandler(device, true);
        return true;
    }
    void DeregisterHotplug() override {}
    void HandleEvents(std::chrono::milliseconds timeout) override
    {
        std::unique_lock<std::mutex> lock(mState->mMutex);
        mState->mInsideHandleEvents = true;
        // Tells a waiting test that the thread is now inside the round.
        mState->mCondition.notify_all();
        mState->mCondition.wait_for(lock, timeout,
                                    [&] { return mState->mInterruptPending || !mState->mEvents.empty(); });
        mState->mInsideHandleEvents = false;
        // An interrupt comes before queued events: the round ends at once and the events stay for
        // the next one.
        if (mState->mInterruptPending)
        {
            // Cleared here, so one interrupt ends one round.
            mState->mInterruptPending = false;
            mState->mLastRoundInterrupted = true;
            mState->mCondition.notify_all();
            return;
        }
        mState->mLastRoundInterrupted = false;
        while (!mState->mEvents.empty())
        {
            const auto event = mState->mEvents.front();
            mState->mEvents.pop_front();
            // The handler runs unlocked, so it may use the backend and a test may queue more
            // events meanwhile. The loop looks at the queue again under the lock and handles those
            // in the same round.
            lock.unlock();
            mHandler(event.first, event.second);
            lock.lock();
            // Raised only after the handler has returned, so that whoever waits for the count
            // finds the listeners' calls already recorded.
            ++mState->mEventsHandled;
        }
        mState->mCondition.notify_all();
    }
    void Interrupt() override
    {
        std::lock_guard<std::mutex> lock(mState->mMutex);
        mState->mInterruptPending = true;
        mState->mCondition.notify_all();
    }
    std::vector<SUsbDeviceId> GetAttachedDevices() override
    {
        std::lock_guard<std::mutex> lock(mState->mMutex);
        return mState->mAttached;
    }
    void Exit() override
    {
        std::lock_guard<std::mutex> lock(mState->mMutex);
        mState->mExited = true;
    }

private:
    std::shared_ptr<SBusState> mState;
    HotplugHandler mHandler;
};

// Plugs or unplugs a device and waits until the event thread has handled it.
inline bool SendHotplug(SBusState& state, SUsbDeviceId device, bool arrived)
{
    std::unique_lock<std::mutex> lock(state.mMutex);
    // The new event's place in the line: with 3 events handled and 2 queued, it is done when the
    // count reaches 6.
    const int target = state.mEventsHandled + static_cast<int>(state.mEvents.size()) + 1;
    state.mEvents.emplace_back(device, arrived);
    state.mCondition.notify_all();
    // Gives false if the event is not handled within 30 seconds, for instance because no event
    // thread is running.
    return state.mCondition.wait_for(lock, std::chrono::seconds(30), [&] { return state.mEventsHandled >= target; });
}

struct SCall
{
    bool mArrived = false;
    uint16_t mVendorId = 0;
    uint16_t mProductId = 0;
    bool mNotifyNow = false;
    // The thread on which the listener was called, to tell the event thread from the caller of
    // StartWatching.
    std::thread::id mThread;
    int mListener = 0;
};

// Several listeners write into one record, so the order between them shows.
struct SCallRecord
{
    std::mutex mMutex;
    std::vector<SCall> mCalls;
    // Returns a copy made under the lock, so a test can walk through it while the event thread
    // adds more calls.
    std::vector<SCall> Calls()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCalls;
    }
};

class RecordingUsbListener : public UsbMidiDeviceManager::Listener
{
public:
    RecordingUsbListener(SCallRecord& record, int id) : mRecord(record), mId(id) {}
    void DeviceArrived(uint16_t vendorId, uint16_t productId, bool notifyNow) override
    {
        Add({true, vendorId, productId, notifyNow, std::this_thread::get_id(), mId});
    }
    void DeviceLeft(uint16_t vendorId, uint16_t productId) override
    {
        // A departure carries no notify-now flag, so false is recorded in its place.
        Add({false, vendorId, productId, false, std::this_thread::get_id(), mId});
    }

private:
    void Add(const SCall& call)
    {
        std::lock_guard<std::mutex> lock(mRecord.mMutex);
        mRecord.mCalls.push_back(call);
    }
    // A reference, so the record must outlive the listener.
    SCallRecord& mRecord;
    int mId;
};

// Hands out fixed port lists. A port's position in its list is the index that the lookup reports.
class FakeAlsaWalk : public IAlsaPortWalk
{
public:
    FakeAlsaWalk(std::vector<SAlsaPort> sources, std::vector<SAlsaPort> destinations)
        : mSources(std::move(sources)), mDestinations(std::move(destinations))
    {
    }
    std::vector<SAlsaPort> GetSources() override { return mSources; }
    std::vector<SAlsaPort> GetDestinations() override { return mDestinations; }

private:
    std::vector<SAlsaPort> mSources;
    std::vector<SAlsaPort> mDestinations;
};

// Sound cards as the kernel shows them: class/sound/cardN/device links to the card's USB
// interface, whose parent folder is the USB device with its ids and texts.
class SysfsTree
{
public:
    // Use each card number once per tree: creating a link that already exists throws.
    void AddUsbCard(int card, uint16_t vendorId, uint16_t productId, const std::string& manufacturer,
                    const std::string& product)
    {
        namespace fs = std::filesystem;
        // For card 1 this is devices/usb1/1-1, with the interface folder 1-1:1.0 inside it.
        const fs::path device = fs::path(mDir.Path()) / "devices" / ("usb" + std::to_string(card)) / "1-1";
        fs::create_directories(device / "1-1:1.0");
        CoreTest::WriteFile((device / "idVendor").string(), Hex(vendorId));
        CoreTest::WriteFile((device / "idProduct").string(), Hex(productId));
        CoreTest::WriteFile((device / "manufacturer").string(), manufacturer + "\n");
        // An empty product still gives a file, which holds just the line end.
        CoreTest::WriteFile((device / "product").string(), product + "\n");
        const fs::path cardFolder = fs::path(mDir.Path()) / "class" / "sound" / ("card" + std::to_string(card));
        fs::create_directories(cardFolder);
        // The ids are found from the link's target: the parent of 1-1:1.0 is the device folder,
        // whereas the parent of the link itself is only cardN.
        fs::create_directory_symlink(device / "1-1:1.0", cardFolder / "device");
    }
    // A card on another bus: no USB ids.
    void AddOtherCard(int card)
    {
        namespace fs = std::filesystem;
        const fs::path device = fs::path(mDir.Path()) / "devices" / "pci" / ("card" + std::to_string(card));
        fs::create_directories(device / "sound");
        const fs::path cardFolder = fs::path(mDir.Path()) / "class" / "sound" / ("card" + std::to_string(card));
        fs::create_directories(cardFolder);
        // Built like a USB card's link, but the target's parent has no id files, so a search for
        // them comes back with nothing.
        fs::create_directory_symlink(device / "sound", cardFolder / "device");
    }
    const std::string& Root() const { return mDir.Path(); }

private:
    static std::string Hex(uint16_t id)
    {
        // Four digits, the line end and the closing zero take 6 of the 8 bytes. 0x0288 becomes
        // "0288", with its leading zero kept.
        char text[8];
        std::snprintf(text, sizeof text, "%04x\n", id);
        return text;
    }
    // Holds the whole tree, so keep the SysfsTree alive for as long as anything reads below
    // Root().
    CoreTest::TempDir mDir;
};
} // namespace MidiDevicesTest
