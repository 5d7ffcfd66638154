/*
 * Puts JUCE's MIDI ports behind the directory and device interfaces. The directory lists ports and
 * opens them by the identifiers found in those listings; an opened port is wrapped in an object
 * that owns the JUCE device and forwards calls to it. Listing and opening both ask first whether
 * the system sequencer opens, and otherwise return an empty list or null.
 */
#include "basictools/mididevices/MidiPortDirectory.h"

#include "basictools/mididevices/SystemSequencer.h"

#include <utility>

namespace
{
// Keeps JUCE's order, so an index into the result is also an index into JUCE's own list.
std::vector<SMidiPortInfo> ToInfos(const juce::Array<juce::MidiDeviceInfo>& devices)
{
    std::vector<SMidiPortInfo> infos;
    infos.reserve(static_cast<size_t>(devices.size()));
    for (const juce::MidiDeviceInfo& device : devices)
        infos.push_back({device.name.toStdString(), device.identifier.toStdString()});
    return infos;
}

class JuceMidiOutputDevice : public IMidiOutputDevice
{
public:
    // The output must not be null, as the methods use it unchecked; OpenOutput tests it before
    // wrapping.
    explicit JuceMidiOutputDevice(std::unique_ptr<juce::MidiOutput> output) : mOutput(std::move(output)) {}
    std::string GetName() const override { return mOutput->getName().toStdString(); }
    void SendNow(const juce::MidiMessage& message) override { mOutput->sendMessageNow(message); }
    void SendBlockNow(const juce::MidiBuffer& buffer) override { mOutput->sendBlockOfMessagesNow(buffer); }

private:
    std::unique_ptr<juce::MidiOutput> mOutput;
};

class JuceMidiInputDevice : public IMidiInputDevice
{
public:
    explicit JuceMidiInputDevice(std::unique_ptr<juce::MidiInput> input) : mInput(std::move(input)) {}
    // Covers owners that drop the input without calling Stop.
    ~JuceMidiInputDevice() override { mInput->stop(); }
    std::string GetName() const override { return mInput->getName().toStdString(); }
    void Start() override { mInput->start(); }
    void Stop() override { mInput->stop(); }
    // Lends the pointer that JUCE hands to the callback as the message's source, which lets a
    // reply be matched to its input. It is valid only while this object lives.
    juce::MidiInput* GetSource() const override { return mInput.get(); }

private:
    std::unique_ptr<juce::MidiInput> mInput;
};

class JuceMidiPortDirectory : public IMidiPortDirectory
{
public:
    // Without the sequencer JUCE's listings and openings would each make ALSA print its error.
    std::vector<SMidiPortInfo> GetInputs() override
    {
        return SystemSequencerOpens() ? ToInfos(juce::MidiInput::getAvailableDevices()) : std::vector<SMidiPortInfo>{};
    }
    std::vector<SMidiPortInfo> GetOutputs() override
    {
        return SystemSequencerOpens() ? ToInfos(juce::MidiOutput::getAvailableDevices()) : std::vector<SMidiPortInfo>{};
    }

    std::unique_ptr<IMidiInputDevice> OpenInput(const std::string& identifier,
                                                juce::MidiInputCallback* callback) override
    {
        if (!SystemSequencerOpens())
            return nullptr;
        // The callback is passed on without ownership and must outlive the opened input. No
        // messages arrive until Start is called.
        std::unique_ptr<juce::MidiInput> input = juce::MidiInput::openDevice(identifier, callback);
        if (input == nullptr)
            return nullptr;
        return std::make_unique<JuceMidiInputDevice>(std::move(input));
    }

    std::unique_ptr<IMidiOutputDevice> OpenOutput(const std::string& identifier) override
    {
        if (!SystemSequencerOpens())
            return nullptr;
        std::unique_ptr<juce::MidiOutput> output = juce::MidiOutput::openDevice(identifier);
        if (output == nullptr)
            return nullptr;
        return std::make_unique<JuceMidiOutputDevice>(std::move(output));
    }
};
} // namespace

std::unique_ptr<IMidiPortDirectory> CreateJuceMidiPortDirectory()
{
    return std::make_unique<JuceMidiPortDirectory>();
}
