#pragma once

// The VST2 host's parameter indices: the instance's parameters a host may see (those not
// flagged hidden), in the edit controller's order. Every road that takes or gives an index
// goes through this one table. Filled once while the effect is set up, read-only after, so the
// host's threads read it without locking.

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <unordered_map>
#include <vector>

namespace Steinberg
{
namespace Vst
{
class Vst2ParameterTable
{
public:
    void Build(IEditController& controller);

    int32 Count() const { return static_cast<int32>(mEntries.size()); }
    // False for an index outside the table.
    bool IdAt(int32 index, ParamID& id) const;
    // The controller's own index of the parameter at index (its info's); false outside the table.
    bool InfoIndexAt(int32 index, int32& infoIndex) const;
    // -1 for a parameter the host does not see.
    int32 IndexOf(ParamID id) const;

private:
    struct SEntry
    {
        ParamID mId;
        int32 mInfoIndex;
    };
    std::vector<SEntry> mEntries;
    std::unordered_map<ParamID, int32> mIndices;
};
} // namespace Vst
} // namespace Steinberg
