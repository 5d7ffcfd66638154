#pragma once

// The process-wide registry of the maker's MIDI devices: their connection state from the USB
// device manager, the MIDI ports found for each by name or by identity request, and the
// callbacks that receive each device's incoming MIDI.
//
// Threads: the USB thread only posts to the message thread, where entries change and
// connections are announced; detection runs on one worker thread of the registry; incoming
// MIDI arrives on the MIDI input thread and is handed on under a lock that subscription also
// takes, so an unsubscribed callback is never called after UnsubscribeMidiCallback returns.

#include "basictools/Singleton.h"
#include "basictools/mididevices/MidiPortDirectory.h"
#include "basictools/mididevices/Sleeper.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MidiDevices : public juce::ChangeBroadcaster,
                    public UsbMidiDeviceManager::Listener,
                    public juce::MidiInputCallback,
                    public CRefCountedSingleton<MidiDevices>
{
    friend class ::CSingleton<MidiDevices>;

public:
    // What a device is and how it answers an identity request.
    struct DeviceDescription
    {
        // As it occurs inside the device's MIDI port names.
        std::string mName;
        uint16_t mVendorId = 0;
        std::vector<uint16_t> mProductIds;
        // Under these the device runs its firmware update.
        std::vector<uint16_t> mUpdaterProductIds;
        // The id it last arrived under.
        uint16_t mProductId = 0;
        bool mConnected = false;
        bool mUpdaterMode = false;
        // Bytes 8 and 9, then 10 and 11, of its identity reply.
        std::array<uint8_t, 2> mFamilyCode{};
        std::array<uint8_t, 2> mMemberCode{};
        // Its SysEx device id (byte 2 of the reply; 0x7F answers for any).
        uint8_t mDeviceId = 0x7F;
        // Bytes 12 to 15 of a good reply.
        std::array<uint8_t, 4> mSoftwareRevision{};
        // A port pair the system lists (any class-compliant controller), not one of the maker's
        // devices: it comes and goes with the user's choice of it, not with USB ids.
        bool mSystemPort = false;
    };

    struct DeviceEntry : DeviceDescription
    {
        std::shared_ptr<IMidiOutputDevice> mOutput;
        // Started, with the registry as its callback.
        std::shared_ptr<IMidiInputDevice> mInput;
        // Not owned; in subscription order.
        std::vector<juce::MidiInputCallback*> mCallbacks;
    };

    // The one listener of the registry's own change messages; it announces connection results
    // to the outside listeners, which register with it.
    class ConnectionCallback : public juce::ChangeListener, public juce::ChangeBroadcaster
    {
    public:
        explicit ConnectionCallback(MidiDevices& owner) : mOwner(owner) {}
        void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    private:
        MidiDevices& mOwner;
    };

    // The detection's input callback: evaluates identity replies on the input thread.
    class MidiCallback : public juce::MidiInputCallback
    {
    public:
        static constexpr uint8_t kBadProduct = 0xFF;

        explicit MidiCallback(const DeviceDescription& description) : mDescription(description) {}
        void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;

        // Before each request.
        void Reset();
        bool HasReplied() const { return mReplied.load(std::memory_order_acquire); }
        uint8_t GetReplyDeviceId() const;
        juce::MidiInput* GetSource() const;
        // The description, with the software revision of a good reply.
        DeviceDescription GetDescription() const;
        // The names of the opened inputs, for the log.
        void AddInput(juce::MidiInput* source, const std::string& name);
        void ClearInputs();

    private:
        mutable std::mutex mMutex;
        std::atomic<bool> mReplied{false};
        uint8_t mReplyDeviceId = kBadProduct;
        juce::MidiInput* mSource = nullptr;
        DeviceDescription mDescription;
        std::vector<std::pair<juce::MidiInput*, std::string>> mInputNames;
    };

    // The ports and the clock of the registries made from now on; empty members keep the
    // system's. Tests put their fakes here.
    struct SEnvironment
    {
        std::shared_ptr<IMidiPortDirectory> mDirectory;
        std::shared_ptr<ISleeper> mSleeper;
    };
    static void SetEnvironment(SEnvironment environment);

    static constexpr std::array<uint8_t, 6> kIdentityRequest = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

    ~MidiDevices() override;

    // On the message thread; register a device before asking for its watch. The maker's
    // devices stay ahead of the system's ports, so that a USB walk by vendor meets them first.
    void RegisterDevice(const DeviceDescription& description);
    // Message thread. The port pair the user chose, by its exact name: while the system lists
    // it both as an input and as an output its entry is connected and its two ports open (no
    // other port opens, nothing is sent to it); when the listing lacks it, its ports close.
    // The ports also close when its last callback unsubscribes. Nothing here waits.
    void RegisterSystemPort(const std::string& name);

    // The first entry of exactly that name; null when none.
    DeviceEntry* FindDevice(const std::string& name);
    std::shared_ptr<IMidiOutputDevice> GetDeviceOutput(const std::string& name);
    // For the first device whose name occurs in the given name; null when none.
    DeviceEntry* SubscribeMidiCallback(juce::MidiInputCallback* callback, const std::string& name);
    DeviceEntry* UnsubscribeMidiCallback(juce::MidiInputCallback* callback, const std::string& name);

    // Listeners read the last changed name, then that entry's state through FindDevice.
    void AddConnectionListener(juce::ChangeListener* listener);
    void RemoveConnectionListener(juce::ChangeListener* listener);
    const std::string& GetLastChangedDeviceName() const { return mLastChangedDeviceName; }

    void DeviceArrived(uint16_t vendorId, uint16_t productId, bool notifyNow) override;
    void DeviceLeft(uint16_t vendorId, uint16_t productId) override;
    void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;

private:
    struct SDetectionJob
    {
        std::string mName;
        DeviceDescription mDescription;
    };

    MidiDevices();

    // The first entry whose name occurs in the given one (an empty entry name in any); none
    // logs the unknown text with the name.
    DeviceEntry* FindSubscriptionEntry(const std::string& name, const char* unknownText);
    void HandleArrival(uint16_t vendorId, uint16_t productId, bool notifyNow);
    void HandleRemoval(uint16_t vendorId, uint16_t productId);
    void MarkChanged(const std::string& name);
    void ProcessChangedNames();
    // Tells the connection listeners, at once, that this device's connection changed.
    void Announce(const std::string& name);
    void ClosePorts(DeviceEntry& entry, bool logClose);
    void QueueDetection(const DeviceEntry& entry);
    void WorkerLoop();
    void PostToMessageThread(std::function<void()> call);

    std::vector<std::unique_ptr<DeviceEntry>> mEntries;
    std::string mLastChangedDeviceName;
    ConnectionCallback mConnectionCallback{*this};

    // Names whose connection changed, in order, not yet handled.
    std::deque<std::string> mChangedNames;
    // Held while incoming MIDI is handed on and while entries, ports or callbacks change.
    std::recursive_mutex mDispatchMutex;
    // Posted calls run only while this is true.
    std::shared_ptr<std::atomic<bool>> mAlive = std::make_shared<std::atomic<bool>>(true);

    std::shared_ptr<IMidiPortDirectory> mDirectory;
    std::shared_ptr<ISleeper> mSleeper;
    std::shared_ptr<InterruptibleSleeper> mOwnSleeper;
    std::mutex mWorkerMutex;
    std::condition_variable mWorkerCondition;
    std::deque<SDetectionJob> mJobs;
    std::atomic<bool> mStopping{false};
    std::thread mWorker;
};
