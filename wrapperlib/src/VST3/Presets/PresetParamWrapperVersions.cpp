// Re-expressing a stored value that an older instrument version saved in today's terms: the
// value is read with the version entries valid for the preset's version and written back
// with the last (current) entry.

#include "wrapperlib/src/VST3/Presets/PresetParamWrapper.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "jucekelvoralib/src/Preset/Files/PresetFileLog.h"

#include <algorithm>
#include <cmath>

#define WRAPPER_LOG_HEADER(operation) ::JuceKelvoraLib::PresetLogHeader("PresetParamWrapper", __LINE__, operation)

namespace WrapperLib
{
namespace
{
// An entry counts from its own version on: one of 1.2.0 applies to presets of 1.2.0 and 1.3.0 but
// not to 1.1.0.
bool Applies(const std::string& version, const VersionedItemList& entry)
{
    return !Version::IsOlderThan(version, entry.mVersion);
}

const std::vector<std::string>& ItemsOf(const VersionedItemList& entry)
{
    // Static because a reference is returned; it stays valid after the call.
    static const std::vector<std::string> kNoItems;
    return entry.mItemList != nullptr ? entry.mItemList->mTexts : kNoItems;
}

// The item a normalised value selects among count items.
size_t ItemIndex(float value, size_t count)
{
    // Kept in range before the conversion, so that no value can overflow it.
    const double scaled = std::floor(static_cast<double>(value) * static_cast<double>(count));
    // With 4 items, 0.5 gives 2, and 1.0 gives 4, which is limited to 3. The count must be at
    // least 1, since count - 1 would wrap around for 0; the caller tests for an empty list first.
    return static_cast<size_t>(std::clamp(scaled, 0.0, static_cast<double>(count - 1)));
}
} // namespace

void PresetParamWrapper::ConvertVersionedValue(JuceKelvoraLib::PresetData& preset, unsigned paramId)
{
    // Most parameters have no versions: they are passed over before their key is made.
    uint32_t slot = 0;
    const ParamDescriptor* found = ResolveDescriptor(paramId, slot);
    if (found == nullptr)
        return;
    const ParamDescriptor& descriptor = *found;
    if (!descriptor.mDefaultValue.IsFloat() || descriptor.mVersionedItemLists.empty())
        return;
    SPresetParam param;
    if (!Resolve(paramId, param))
        return;
    const auto stored = preset.mValues.find(param.Key());
    if (stored == preset.mValues.end())
        return;
    // A reference into the preset's map: the conversion changes the preset itself. The version in
    // its identity is left alone here, so a second run would read the converted value as an old
    // one again.
    float& value = stored->second;
    if ((descriptor.mFlags & kResetOnLoad) != 0)
        value = descriptor.mResetValueNorm;
    // Nothing to read a damaged value with; the load replaces it by the default.
    if (!std::isfinite(value))
        return;

    // A slot's parameter goes by the version of the slot's own instrument: slot 2 reads
    // mSlotIds[1]. Slot 0, and a slot without an identity, use the version of the preset.
    std::string version = preset.mId.mInstrumentVersion;
    if (param.mSlot >= 1 && param.mSlot - 1 < preset.mSlotIds.size())
        version = preset.mSlotIds[param.mSlot - 1].mInstrumentVersion;
    // A preset without a version counts as older than any release, so only entries that start at
    // 0.0.0 apply to it.
    if (version.empty())
        version = "0.0.0";

    if (descriptor.mHasItems)
        ConvertDiscrete(preset, descriptor, version, value);
    else
        ConvertContinuous(preset, descriptor, version, value);
}

// Goes by the item's text and not its position, so that a value survives items being added or
// moved between versions.
void PresetParamWrapper::ConvertDiscrete(const JuceKelvoraLib::PresetData& preset, const ParamDescriptor& descriptor,
                                         const std::string& version, float& stored) const
{
    std::string text;
    // Each entry that applies overwrites the text, so the last one wins. This needs the list
    // ordered from oldest to newest, as does taking back() for the current entry.
    for (const VersionedItemList& entry : descriptor.mVersionedItemLists)
    {
        if (!Applies(version, entry))
            continue;
        const std::vector<std::string>& items = ItemsOf(entry);
        text = items.empty() ? std::string() : items[ItemIndex(stored, items.size())];
    }

    const std::vector<std::string>& currentItems = ItemsOf(descriptor.mVersionedItemLists.back());
    // Searched from the end, so that among items with equal texts the last one is chosen.
    const auto found = std::find(currentItems.rbegin(), currentItems.rend(), text);
    if (found == currentItems.rend())
    {
        JuceKelvoraLib::LogPreset(CLog::kError, WRAPPER_LOG_HEADER("ConvertVersionedValue"), "This preset [",
                                  preset.mId.mName, "] Had value [", text, "] for parameter [", descriptor.mName,
                                  "] which does not exist anymore.");
        // The item is gone from the current list, or no entry applied and the empty text matched
        // nothing: the default takes the value's place.
        stored = descriptor.mDefaultValue.GetFloat();
        return;
    }
    // Turns the reverse iterator into an index from the front. With 5 items and a match at index
    // 3, rend() - found is 4 and the position 3.
    const size_t position = static_cast<size_t>(currentItems.rend() - found) - 1;
    const size_t count = descriptor.GetItemTexts().size();
    // Position 3 of 5 items is stored as 3 / 4 = 0.75, which ItemIndex reads back as floor(3.75) =
    // 3. A single item gives 0, which avoids dividing by zero.
    stored = count <= 1 ? 0.0f : static_cast<float>(position) / static_cast<float>(count - 1);
}

void PresetParamWrapper::ConvertContinuous(const JuceKelvoraLib::PresetData& preset,
                                           const ParamDescriptor& descriptor, const std::string& version,
                                           float& stored) const
{
    bool applied = false;
    float plain = 0.0f;
    for (const VersionedItemList& entry : descriptor.mVersionedItemLists)
    {
        if (!Applies(version, entry))
            continue;
        // Computed from the untouched stored value each time, so the entries do not build on one
        // another; the last that applies decides.
        plain = entry.mMapping.ToPlain(stored);
        applied = true;
    }
    // The preset is older than all entries, so there is no mapping to read its value with. Unlike
    // a discrete value, which falls back to the default, it stays as stored.
    if (!applied)
    {
        JuceKelvoraLib::LogPreset(CLog::kError, WRAPPER_LOG_HEADER("ConvertVersionedValue"), "Preset [",
                                  preset.mId.mName, "] was saved with version '", version,
                                  "', which is not found in versionned descriptor for param ", descriptor.mName);
        return;
    }
    stored = descriptor.mVersionedItemLists.back().mMapping.ToNormalized(plain);
}
} // namespace WrapperLib
