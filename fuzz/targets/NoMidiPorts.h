#pragma once

// A port directory without system ports, for the targets that build an output MIDI manager:
// a controller's selection lists none and opens none.

#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <memory>
#include <string>
#include <vector>

namespace VexoFuzz
{
class NoPorts : public IMidiPortDirectory
{
public:
    std::vector<SMidiPortInfo> GetInputs() override { return {}; }
    std::vector<SMidiPortInfo> GetOutputs() override { return {}; }
    std::unique_ptr<IMidiInputDevice> OpenInput(const std::string&, juce::MidiInputCallback*) override
    {
        return nullptr;
    }
    std::unique_ptr<IMidiOutputDevice> OpenOutput(const std::string&) override { return nullptr; }
};
} // namespace VexoFuzz
