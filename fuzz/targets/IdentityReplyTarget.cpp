// The device detection's evaluation of identity replies, which arrive from any device on a
// MIDI input: one message of any bytes and length.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "basictools/mididevices/MidiDevices.h"

#include <exception>

namespace VexoFuzz
{
int IdentityReply(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    if (size == 0 || size > 4096)
        return 0;
    MidiDevices::DeviceDescription description;
    description.mFamilyCode = {1, 2};
    description.mMemberCode = {3, 4};
    MidiDevices::MidiCallback callback(description);
    juce::MidiInput* const source = nullptr;
    try
    {
        callback.handleIncomingMidiMessage(source, juce::MidiMessage(data, static_cast<int>(size)));
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
} // namespace VexoFuzz
