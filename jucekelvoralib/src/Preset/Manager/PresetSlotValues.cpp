/*
 * Brings a preset record up to the current instrument versions before its values reach the
 * parameters. PrepareSlotValues converts through the wrapper and stamps versions last, since the
 * stamp marks the values as already converted. StripNumericSuffix is a separate text helper.
 */
#include "jucekelvoralib/src/Preset/Manager/PresetSlotValues.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetParamWrapper.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <algorithm>
#include <cctype>

namespace JuceKelvoraLib
{
namespace
{
void StampVersion(IPresetParamWrapper& wrapper, PresetDataId& id)
{
    // A negative index names no instrument and would become a huge number in the unsigned cast.
    if (id.mInstrumentIndex < 0)
        return;
    std::string version = wrapper.GetInstrumentVersion(static_cast<unsigned>(id.mInstrumentIndex));
    if (!version.empty())
        id.mInstrumentVersion = std::move(version);
}
} // namespace

void SetInstrumentVersions(IPresetParamWrapper& wrapper, PresetData& preset)
{
    StampVersion(wrapper, preset.mId);
    for (PresetDataId& slot : preset.mSlotIds)
        StampVersion(wrapper, slot);
    for (std::vector<PresetDataId>& singles : preset.mSlotChildren)
        for (PresetDataId& single : singles)
            StampVersion(wrapper, single);
}

void PrepareSlotValues(IPresetParamWrapper& wrapper, const std::vector<unsigned>& ids, PresetData& preset,
                       unsigned slot)
{
    // Slot 0 skips this check, as does a slot beyond the list; both go on to conversion.
    if (slot >= 1 && slot - 1 < preset.mSlotIds.size())
    {
        const PresetDataId& entry = preset.mSlotIds[slot - 1];
        if (entry.mName.empty() || entry.mPack.empty())
            return;
    }
    for (unsigned id : ids)
        wrapper.ConvertVersionedValue(preset, id);
    wrapper.ConvertPresetVersion(preset, slot);
    SetInstrumentVersions(wrapper, preset);
}

std::string StripNumericSuffix(const std::string& text)
{
    const std::size_t underscore = text.rfind('_');
    if (underscore == std::string::npos)
        return text;
    // One sign may precede the digits: "pad_-12" gives "pad" and "a_3_4" gives "a_3", while
    // "pad_x1" stays whole.
    std::size_t digits = underscore + 1;
    if (digits < text.size() && (text[digits] == '-' || text[digits] == '+'))
        ++digits;
    // Without this, "pad_" would lose its underscore, because all_of is true for an empty range.
    if (digits == text.size())
        return text;
    const bool numeric = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; });
    return numeric ? text.substr(0, underscore) : text;
}
} // namespace JuceKelvoraLib
