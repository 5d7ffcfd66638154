#pragma once

// Controllers descriptions the tests write, and a MIDI output port that records what the
// output manager sends.

#include "wrapperlib/src/Midi/MidiOutputPort.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "CoreTestSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ControllersTest
{
// A whole description: the default controller, the MIDI-configuration part that the MIDI-learn
// reader of the same file requires, and the controller elements given.
inline std::string Description(const std::string& controllers, const std::string& defaultName = "None")
{
    return "<?xml version=\"1.0\"?>\n<rootnode>\n  <defaultcontroller name=\"" + defaultName +
           "\"/>\n  <defaultmidiconfig name=\"\"/>\n" + controllers + "\n</rootnode>\n";
}

// Names from the map, -1 for any other.
inline WrapperLib::OutputMidiManager::ParamResolver Resolver(std::map<std::string, uint32_t> ids = {})
{
    return [ids = std::move(ids)](const std::string& name) {
        const auto found = ids.find(name);
        return found != ids.end() ? found->second : WrapperLib::OutputMidiManager::kUnknownParam;
    };
}

// Writes the description into the folder and loads it into the manager.
inline bool Load(WrapperLib::OutputMidiManager& manager, const CoreTest::TempDir& dir, const std::string& controllers,
                 const std::string& defaultName = "None",
                 const WrapperLib::OutputMidiManager::ParamResolver& resolver = Resolver())
{
    static int count = 0;
    const std::string path = dir.File("controllers-" + std::to_string(++count) + ".prefmidi.xml");
    CoreTest::WriteFile(path, Description(controllers, defaultName));
    return manager.LoadControllersFile(path, resolver);
}

// Controllers of those names, each with an output of its name + " MIDI": a selection by name
// makes them current.
inline std::string Named(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "<controller name=\"" + name + "\" midiname=\"" + name + " MIDI\"/>";
    return text;
}

using Bytes = std::vector<uint8_t>;

// Every message sent, in order; a block gives one entry per message.
class RecordingMidiPort : public WrapperLib::IMidiOutputPort
{
public:
    void SendNow(const juce::MidiMessage& message) override { Record(message); }
    void SendBlockNow(const juce::MidiBuffer& buffer) override
    {
        ++mBlocks;
        for (const juce::MidiMessageMetadata event : buffer)
            Record(event.getMessage());
    }

    std::vector<Bytes> mMessages;
    int mBlocks = 0;

private:
    void Record(const juce::MidiMessage& message)
    {
        const uint8_t* data = message.getRawData();
        mMessages.emplace_back(data, data + message.getRawDataSize());
    }
};

// Sets a recording port as the manager's output and returns it.
inline std::shared_ptr<RecordingMidiPort> Record(WrapperLib::OutputMidiManager& manager)
{
    auto port = std::make_shared<RecordingMidiPort>();
    manager.SetMidiOutputForTest(port);
    return port;
}
} // namespace ControllersTest
