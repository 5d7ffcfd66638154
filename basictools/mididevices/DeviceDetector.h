#pragma once

// Finds a device's MIDI ports, on the registry's worker thread: first by its name in the port
// names, then by sending each output an identity request and waiting for the reply on the inputs.

#include "basictools/mididevices/MidiDevices.h"

#include <atomic>
#include <memory>
#include <string>

struct SDetectionResult
{
    bool mFound = false;
    // Opened, not yet started, with the registry as callback; null when it did not open.
    std::shared_ptr<IMidiInputDevice> mInput;
    std::shared_ptr<IMidiOutputDevice> mOutput;
};

class DeviceDetector
{
public:
    static constexpr int kNameRounds = 5;
    static constexpr int kAttempts = 5;
    static constexpr int kChecks = 10;
    static constexpr std::chrono::milliseconds kWait{100};

    // The stop flag is read between two checks: once set, Run returns nothing found.
    DeviceDetector(IMidiPortDirectory& directory, ISleeper& sleeper, const std::atomic<bool>& stop,
                   juce::MidiInputCallback* registry);

    SDetectionResult Run(const MidiDevices::DeviceDescription& description);
    // A port pair the system lists under that exact name: only its input and its output open,
    // nothing is sent; not found when the listings lack either.
    SDetectionResult OpenPair(const std::string& name);

private:
    struct SFound
    {
        size_t mIndex = 0;
        std::string mIdentifier;
    };
    class DetectionProbe;

    bool Stopped() const { return mStop.load(std::memory_order_acquire); }
    bool SearchByName(DetectionProbe& probe, const std::string& name, SFound& input, SFound& output);
    bool SearchByIdentity(DetectionProbe& probe, uint8_t deviceId, SFound& input, SFound& output);
    SDetectionResult Open(const SFound& input, const SFound& output);

    IMidiPortDirectory& mDirectory;
    ISleeper& mSleeper;
    const std::atomic<bool>& mStop;
    juce::MidiInputCallback* mRegistry;
};
