#pragma once

// Which parameter of a part answers each host controller of the main slot (pitch bend,
// sustain, mod wheel, ...). A part instrument names its own parameters after the controllers;
// for the ones it lacks, its MIDI controller configuration may assign the controller's number
// to one of its parameters instead. Worked out on the message thread when a part is prepared.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class MidiConfigManager;
}

namespace WrapperLib
{
class InstrumentParamDescProxy;

// The places of a part's MIDI controller configuration, in the order they are tried: the
// instrument's user copy, its installed copy, then the copy inside the preset host's data.
// A place that would leave the shared-data root is left out.
std::vector<std::string> PartMidiConfigPaths(const std::string& dataRoot, const std::string& instrumentName,
                                             const std::string& hostName);

// Loads the first file of paths that opens for reading; false when none opens, the file is
// too large to be a configuration, or it does not load.
bool LoadFirstPartMidiConfig(const std::vector<std::string>& paths, JuceKelvoraLib::MidiConfigManager& manager);

class PartControllerTargets
{
public:
    static constexpr uint32_t kControllerCount = 14;
    static constexpr uint32_t kSlotCount = 3;
    // Configuration files larger than this are not read: they are outside input.
    static constexpr std::uintmax_t kMaxConfigBytes = 16u * 1024u * 1024u;

    // Rewrites the entries of part slot from its parameters and the configuration found at
    // configPaths (the first that opens).
    void Build(uint32_t slot, const InstrumentParamDescProxy& descriptors, const std::vector<std::string>& configPaths);
    // The part's target for the controller at index (the reserved table's order); false when
    // none was found.
    bool Get(uint32_t slot, uint32_t index, uint32_t& id) const;
    // The part let go of its instrument: no entry of it is found any more.
    void Forget(uint32_t slot);

private:
    struct SEntry
    {
        int32_t mId = 0;
        bool mFound = false;
    };
    std::array<std::array<SEntry, kControllerCount>, kSlotCount> mEntries{};
};
} // namespace WrapperLib
