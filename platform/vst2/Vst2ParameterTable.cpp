/*
 * Numbers the controller's parameters for a VST2 host. Build keeps those the host may write and
 * gives them consecutive indices; the lookups then translate between such an index, the
 * parameter's ID and the controller's own index. They take no lock, so Build has to finish before
 * other threads call them.
 */
#include "platform/vst2/Vst2ParameterTable.h"

namespace Steinberg
{
namespace Vst
{
void Vst2ParameterTable::Build(IEditController& controller, const std::unordered_set<ParamID>& midiProxies)
{
    mEntries.clear();
    mIndices.clear();
    const int32 count = controller.getParameterCount();
    for (int32 index = 0; index < count; ++index)
    {
        ParameterInfo info{};
        constexpr int32 kNotTheHosts =
            ParameterInfo::kIsHidden | ParameterInfo::kIsReadOnly | ParameterInfo::kIsProgramChange;
        if (controller.getParameterInfo(index, info) != kResultOk || (info.flags & kNotTheHosts) != 0 ||
            midiProxies.count(info.id) != 0)
            continue;
        // Count() is read before the push_back, so it is the index the new entry is about to get:
        // with controller parameter 1 skipped, parameter 2 becomes host index 1.
        mIndices.emplace(info.id, Count());
        mEntries.push_back({info.id, index, (info.flags & ParameterInfo::kCanAutomate) != 0});
    }
}

bool Vst2ParameterTable::IdAt(int32 index, ParamID& id) const
{
    if (index < 0 || index >= Count())
        return false;
    id = mEntries[static_cast<size_t>(index)].mId;
    return true;
}

bool Vst2ParameterTable::InfoIndexAt(int32 index, int32& infoIndex) const
{
    if (index < 0 || index >= Count())
        return false;
    infoIndex = mEntries[static_cast<size_t>(index)].mInfoIndex;
    return true;
}

bool Vst2ParameterTable::CanAutomate(int32 index) const
{
    return index >= 0 && index < Count() && mEntries[static_cast<size_t>(index)].mCanAutomate;
}

int32 Vst2ParameterTable::IndexOf(ParamID id) const
{
    const auto found = mIndices.find(id);
    return found == mIndices.end() ? -1 : found->second;
}
} // namespace Vst
} // namespace Steinberg
