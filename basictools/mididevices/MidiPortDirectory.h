#pragma once

// The system's MIDI ports as the device registry and the output manager use them: listings of
// names and identifiers, and ports opened by identifier. Tests put scripted ports here.

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <string>
#include <vector>

struct SMidiPortInfo
{
    std::string mName;
    std::string mIdentifier;
};

// An opened output; destroying it closes it.
class IMidiOutputDevice
{
public:
    virtual ~IMidiOutputDevice() = default;
    virtual std::string GetName() const = 0;
    // Both send at once, on the calling thread.
    virtual void SendNow(const juce::MidiMessage& message) = 0;
    virtual void SendBlockNow(const juce::MidiBuffer& buffer) = 0;
};

// An opened input; it delivers nothing before Start. Destroying it stops and closes it.
class IMidiInputDevice
{
public:
    virtual ~IMidiInputDevice() = default;
    virtual std::string GetName() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // What the input passes to its callback as the source of each message.
    virtual juce::MidiInput* GetSource() const = 0;
};

class IMidiPortDirectory
{
public:
    virtual ~IMidiPortDirectory() = default;
    virtual std::vector<SMidiPortInfo> GetInputs() = 0;
    virtual std::vector<SMidiPortInfo> GetOutputs() = 0;
    // Null when the port does not open. The callback is not owned and must outlive the input.
    virtual std::unique_ptr<IMidiInputDevice> OpenInput(const std::string& identifier,
                                                        juce::MidiInputCallback* callback) = 0;
    virtual std::unique_ptr<IMidiOutputDevice> OpenOutput(const std::string& identifier) = 0;
};

// JUCE's MIDI devices (ALSA's sequencer here).
std::unique_ptr<IMidiPortDirectory> CreateJuceMidiPortDirectory();
