#pragma once

// The system's MIDI outputs as the output manager sees them, scripted: a listing, outputs that
// record what they are sent, and a clock moved by hand.

#include "wrapperlib/src/Midi/Clock.h"
#include "basictools/mididevices/MidiPortDirectory.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MidiPortsTest
{
using Bytes = std::vector<uint8_t>;

// Each message in order; a block gives one entry per message.
class RecordingOutput : public IMidiOutputDevice
{
public:
    explicit RecordingOutput(std::string name) : mName(std::move(name)) {}
    std::string GetName() const override { return mName; }
    void SendNow(const juce::MidiMessage& message) override { Record(message); }
    void SendBlockNow(const juce::MidiBuffer& buffer) override
    {
        for (const juce::MidiMessageMetadata event : buffer)
            Record(event.getMessage());
    }

    std::vector<Bytes> mMessages;

private:
    void Record(const juce::MidiMessage& message)
    {
        const uint8_t* data = message.getRawData();
        mMessages.emplace_back(data, data + message.getRawDataSize());
    }

    std::string mName;
};

// Outputs by name (identifier = "id:" + name); what each opened output was sent is kept by
// name, also after the manager let go of it.
class FakeDirectory : public IMidiPortDirectory
{
public:
    explicit FakeDirectory(std::vector<std::string> outputs = {}) : mOutputNames(std::move(outputs)) {}

    std::vector<SMidiPortInfo> GetInputs() override { return {}; }
    std::vector<SMidiPortInfo> GetOutputs() override
    {
        std::vector<SMidiPortInfo> ports;
        for (const std::string& name : mOutputNames)
            ports.push_back({name, "id:" + name});
        return ports;
    }
    std::unique_ptr<IMidiInputDevice> OpenInput(const std::string&, juce::MidiInputCallback*) override
    {
        return nullptr;
    }
    std::unique_ptr<IMidiOutputDevice> OpenOutput(const std::string& identifier) override
    {
        mOpened.push_back(identifier);
        const std::string name = identifier.substr(3);
        return std::make_unique<Forwarding>(name, mSent[name]);
    }

    // Everything sent to the named output.
    const std::vector<Bytes>& Sent(const std::string& name) { return mSent[name]; }
    void ClearSent()
    {
        for (auto& entry : mSent)
            entry.second.clear();
    }

    std::vector<std::string> mOutputNames;
    std::vector<std::string> mOpened;

private:
    class Forwarding : public IMidiOutputDevice
    {
    public:
        Forwarding(std::string name, std::vector<Bytes>& sink) : mName(std::move(name)), mSink(sink) {}
        std::string GetName() const override { return mName; }
        void SendNow(const juce::MidiMessage& message) override
        {
            const uint8_t* data = message.getRawData();
            mSink.emplace_back(data, data + message.getRawDataSize());
        }
        void SendBlockNow(const juce::MidiBuffer& buffer) override
        {
            for (const juce::MidiMessageMetadata event : buffer)
                SendNow(event.getMessage());
        }

    private:
        std::string mName;
        std::vector<Bytes>& mSink;
    };

    std::map<std::string, std::vector<Bytes>> mSent;
};

// A USB manager without a bus: the device registry never hears of a device.
class QuietUsbManager : public UsbMidiDeviceManager
{
public:
    void StartWatching(uint16_t, uint16_t, bool) override {}
    void StopWatching(uint16_t, uint16_t) override {}
    std::vector<SPortIndexes> GetMidiPortIndexes(uint16_t, uint16_t) override { return {}; }
    void AddListener(Listener*) override {}
    void RemoveListener(Listener*) override {}
};

class FakeClock : public WrapperLib::IClock
{
public:
    int64_t NowNanoseconds() const override { return mNow; }
    // Starts well past 0, as a steady clock does.
    int64_t mNow = 1000000000000;
};
} // namespace MidiPortsTest
