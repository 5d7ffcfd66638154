#include "wrapperlib/src/Midi/MidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <utility>

namespace WrapperLib
{
JuceMidiOutputPort::JuceMidiOutputPort(std::shared_ptr<juce::MidiOutput> output) : mOutput(std::move(output)) {}

JuceMidiOutputPort::~JuceMidiOutputPort() = default;

void JuceMidiOutputPort::SendNow(const juce::MidiMessage& message)
{
    if (mOutput != nullptr)
        mOutput->sendMessageNow(message);
}

void JuceMidiOutputPort::SendBlockNow(const juce::MidiBuffer& buffer)
{
    if (mOutput != nullptr)
        mOutput->sendBlockOfMessagesNow(buffer);
}
} // namespace WrapperLib
