#pragma once

// The VST2 host's parameter indices: the instance's parameters a VST2 host can write (none
// hidden, read-only such as a meter, or standing for a program change or another MIDI
// message, which the host sends as MIDI), in the edit controller's order, so that an index a
// session stored keeps naming its parameter. Every road that takes or gives an index
// goes through this one table. Filled once while the effect is set up, read-only after, so the
// host's threads read it without locking.

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Steinberg
{
namespace Vst
{
class Vst2ParameterTable
{
public:
    // midiProxies: the parameters standing for MIDI controllers.
    void Build(IEditController& controller, const std::unordered_set<ParamID>& midiProxies);

    int32 Count() const { return static_cast<int32>(mEntries.size()); }
    // False for an index outside the table.
    bool IdAt(int32 index, ParamID& id) const;
    // The controller's own index of the parameter at index (its info's); false outside the table.
    bool InfoIndexAt(int32 index, int32& infoIndex) const;
    // Whether the host may automate the parameter at index (its info says kCanAutomate); false
    // outside the table. Any thread: a host asks it on its audio thread as controls move.
    bool CanAutomate(int32 index) const;
    // -1 for a parameter the host does not see.
    int32 IndexOf(ParamID id) const;

private:
    struct SEntry
    {
        ParamID mId;
        int32 mInfoIndex;
        bool mCanAutomate;
    };
    std::vector<SEntry> mEntries;
    std::unordered_map<ParamID, int32> mIndices;
};
} // namespace Vst
} // namespace Steinberg
