/*
 * Hands MIDI messages and buffers to an output held by shared pointer, a JUCE output in one class
 * and an IMidiOutputDevice in the other, so that callers write to either through one interface.
 * Nothing is queued or stored on the way.
 */
#include "wrapperlib/src/Midi/MidiOutputPort.h"

#include "basictools/mididevices/MidiPortDirectory.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <utility>

namespace WrapperLib
{
JuceMidiOutputPort::JuceMidiOutputPort(std::shared_ptr<juce::MidiOutput> output) : mOutput(std::move(output)) {}

JuceMidiOutputPort::~JuceMidiOutputPort() = default;

void JuceMidiOutputPort::SendNow(const juce::MidiMessage& message)
{
    // A port made with a null output drops what it is given, so callers need no check.
    if (mOutput != nullptr)
        mOutput->sendMessageNow(message);
}

void JuceMidiOutputPort::SendBlockNow(const juce::MidiBuffer& buffer)
{
    if (mOutput != nullptr)
        mOutput->sendBlockOfMessagesNow(buffer);
}

DeviceMidiOutputPort::DeviceMidiOutputPort(std::shared_ptr<IMidiOutputDevice> device) : mDevice(std::move(device)) {}

DeviceMidiOutputPort::~DeviceMidiOutputPort() = default;

void DeviceMidiOutputPort::SendNow(const juce::MidiMessage& message)
{
    if (mDevice != nullptr)
        mDevice->SendNow(message);
}

void DeviceMidiOutputPort::SendBlockNow(const juce::MidiBuffer& buffer)
{
    if (mDevice != nullptr)
        mDevice->SendBlockNow(buffer);
}
} // namespace WrapperLib
