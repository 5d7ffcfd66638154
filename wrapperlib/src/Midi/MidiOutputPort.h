#pragma once

// Where the output MIDI manager writes: a MIDI output port. Tests put a recording port here.

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

class IMidiOutputDevice;

namespace juce
{
class MidiOutput;
}

namespace WrapperLib
{
class IMidiOutputPort
{
public:
    virtual ~IMidiOutputPort() = default;
    // Both send at once, on the calling thread.
    virtual void SendNow(const juce::MidiMessage& message) = 0;
    virtual void SendBlockNow(const juce::MidiBuffer& buffer) = 0;
};

// An opened system MIDI output.
class JuceMidiOutputPort : public IMidiOutputPort
{
public:
    explicit JuceMidiOutputPort(std::shared_ptr<juce::MidiOutput> output);
    ~JuceMidiOutputPort() override;

    void SendNow(const juce::MidiMessage& message) override;
    void SendBlockNow(const juce::MidiBuffer& buffer) override;

    const std::shared_ptr<juce::MidiOutput>& GetOutput() const { return mOutput; }

private:
    std::shared_ptr<juce::MidiOutput> mOutput;
};

// An output opened through the port directory, or a device registry's output, which the
// registry shares.
class DeviceMidiOutputPort : public IMidiOutputPort
{
public:
    explicit DeviceMidiOutputPort(std::shared_ptr<IMidiOutputDevice> device);
    ~DeviceMidiOutputPort() override;

    void SendNow(const juce::MidiMessage& message) override;
    void SendBlockNow(const juce::MidiBuffer& buffer) override;

    const std::shared_ptr<IMidiOutputDevice>& GetDevice() const { return mDevice; }

private:
    std::shared_ptr<IMidiOutputDevice> mDevice;
};
} // namespace WrapperLib
