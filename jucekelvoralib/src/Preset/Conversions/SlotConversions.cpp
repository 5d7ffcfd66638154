/*
 * Moves presets into and out of the slots of a host preset by rewriting identities and renaming
 * parameters. A slot's parameters carry the prefix from SlotPrefix, so a conversion adds, strips
 * or swaps that prefix and drops entries that do not belong to the result. Slots count from 1, and
 * their identity and child list sit at index slot - 1. The functions returning bool finish their
 * checks before the first change, so false means an untouched preset.
 */
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/MappedParameterBytes.h"
#include "enginelib/src/Params/InstrumentKinds.h"
#include "enginelib/src/Params/PartParameterPrefix.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Preset/Records/PresetLogText.h"

#include "basictools/Log.h"

namespace JuceKelvoraLib
{
namespace
{
constexpr unsigned kHostSlotCount = 2;
// Slot 2 keeps its hardware mappings this far above slot 1's.
constexpr int32_t kSecondSlotHardwareOffset = 20;
const std::string kHardwareMappedPrefix = "__HW_Mapped__";

template <class... Args>
void Log(int level, const Args&... values)
{
    CSingleton<CLog>::Instance()->Log("preset", level, values...);
}

std::string SlotPrefix(unsigned slot)
{
    return WrapperLib::GetPartParameterPrefix(slot, WrapperLib::kInstrumentQuodeckV).mNamePrefix;
}

bool IsHostMulti(const PresetData& preset)
{
    // The sign is tested first so that a missing instrument, a negative index, is not cast to an
    // id.
    return preset.mId.mInstrumentIndex >= 0 &&
           IsHostMultiInstrument(static_cast<InstrumentId>(preset.mId.mInstrumentIndex));
}

// Keeps the entries named from + rest, renamed to to + rest, and drops all others.
template <class Map>
Map MovePrefixed(const Map& map, const std::string& from, const std::string& to)
{
    // Map keys cannot be changed in place, hence the new map. With an empty from, every entry is
    // kept and gains the new prefix.
    Map moved;
    for (const auto& [name, value] : map)
        if (StartsWith(name, from))
            moved.emplace(to + name.substr(from.size()), value);
    return moved;
}

template <class Map>
void ErasePrefixed(Map& map, const std::string& prefix)
{
    for (auto it = map.begin(); it != map.end();)
        it = StartsWith(it->first, prefix) ? map.erase(it) : std::next(it);
}

// A hardware mapping of exactly four bytes holding a set value (not -1) moves by delta.
void ShiftHardwareMapping(const std::string& name, std::string& value, int32_t delta)
{
    // The test expects the plain name, so callers shift before they add a slot prefix or after
    // they strip it. With delta 20 a mapping of 5 becomes 25, and -20 takes it back.
    if (!StartsWith(name, kHardwareMappedPrefix))
        return;
    const std::optional<uint32_t> bytes = ReadMappedBytes(value);
    if (!bytes || static_cast<int32_t>(*bytes) == -1)
        return;
    value = WriteMappedBytes(static_cast<uint32_t>(static_cast<int32_t>(*bytes) + delta));
}

// Slots other than 1 all write the second part, so callers have to keep slot within 1 and 2.
void SetPart(PresetDataId& id, unsigned slot, uint32_t instrument, int32_t variation)
{
    (slot == 1 ? id.mInstrumentPart1 : id.mInstrumentPart2) = instrument;
    (slot == 1 ? id.mInstrumentPart1VariationIdx : id.mInstrumentPart2VariationIdx) = variation;
}
} // namespace

bool ConvertPresetToQuodeckSlot(PresetData& preset, unsigned slot, int32_t mode)
{
    if (slot == 0)
    {
        Log(CLog::kInfo, "Cannot load a preset on slot 0 ", ToLogString(preset.mId));
        return false;
    }
    if (slot > kHostSlotCount)
    {
        Log(CLog::kError, "Cannot convert on slot bigger than 2 (quodeck slots nb)",
            ToLogString(preset.mId));
        return false;
    }
    // The identity is copied and the slot list moved out before both are overwritten below. The
    // slot that is not chosen ends up with a default identity and no children.
    const PresetDataId single = preset.mId;
    std::vector<PresetDataId> singleSlots = std::move(preset.mSlotIds);
    preset.mSlotIds.assign(kHostSlotCount, PresetDataId());
    preset.mSlotChildren.assign(kHostSlotCount, {});
    preset.mSlotIds[slot - 1] = single;
    preset.mSlotChildren[slot - 1] = std::move(singleSlots);

    // The part fields take the instrument from the copy, since the index in mId is about to become
    // the host's.
    SetPart(preset.mId, slot, static_cast<uint32_t>(single.mInstrumentIndex), single.mVariationIndex);
    preset.mId.mInstrumentIndex = WrapperLib::kInstrumentQuodeckV;
    preset.mId.mMode = mode;

    const std::string prefix = SlotPrefix(slot);
    preset.mValues = MovePrefixed(preset.mValues, "", prefix);
    std::map<std::string, std::string> texts;
    for (auto& [name, value] : preset.mStringValues)
    {
        // Must happen while the name is still plain; behind the slot prefix the hardware name
        // would no longer be recognised.
        if (slot == 2)
            ShiftHardwareMapping(name, value, kSecondSlotHardwareOffset);
        texts.emplace(prefix + name, std::move(value));
    }
    preset.mStringValues = std::move(texts);
    return true;
}

bool ConvertQuodeckSlotToPluginSingle(PresetData& preset, unsigned slot)
{
    if (slot == 0)
    {
        Log(CLog::kInfo, "Cannot convert slot 0 (Not supported) - ", ToLogString(preset.mId));
        return false;
    }
    if (!IsHostMulti(preset))
    {
        Log(CLog::kError, "Can convert ONLY quodeck - ", ToLogString(preset.mId));
        return false;
    }
    if (slot >= 2 && preset.mId.mMode == 0)
    {
        Log(CLog::kError, "Cannot convert slot ", slot, " as the current slot is a Single - ",
            ToLogString(preset.mId));
        return false;
    }
    if (preset.mSlotIds.size() < slot)
    {
        Log(CLog::kError, "Trying to extract slot ", slot, " to single when preset only has ",
            preset.mSlotIds.size(), " children - ", ToLogString(preset.mId));
        return false;
    }
    // A copy, because the list it comes from is replaced a few lines below.
    const PresetDataId single = preset.mSlotIds[slot - 1];
    // Child lists may be missing altogether: the single then has no slots of its own.
    std::vector<PresetDataId> singleSlots = preset.mSlotChildren.size() >= slot
                                                ? preset.mSlotChildren[slot - 1]
                                                : std::vector<PresetDataId>();
    preset.mId = single;
    preset.mSlotIds = std::move(singleSlots);
    preset.mSlotChildren.resize(preset.mSlotIds.size());

    const std::string prefix = SlotPrefix(slot);
    // Only entries of this slot survive, now under plain names. Values of the host and of the
    // other slot are gone afterwards.
    preset.mValues = MovePrefixed(preset.mValues, prefix, "");
    preset.mStringValues = MovePrefixed(preset.mStringValues, prefix, "");
    // Takes back the offset that ConvertPresetToQuodeckSlot adds for slot 2; the names are plain
    // by now, as the shift requires.
    if (slot == 2)
        for (auto& [name, value] : preset.mStringValues)
            ShiftHardwareMapping(name, value, -kSecondSlotHardwareOffset);
    return true;
}

bool RemoveSlot(PresetData& preset, unsigned slot)
{
    if (slot == 0)
    {
        Log(CLog::kError, "This preset is a Single - cannot remove slot - ", ToLogString(preset.mId));
        return false;
    }
    if (!IsHostMulti(preset))
    {
        Log(CLog::kError, "Can remove slot ONLY on quodeck - ", ToLogString(preset.mId));
        return false;
    }
    if (preset.mSlotIds.size() < slot)
    {
        Log(CLog::kError, "Trying to remove slot ", slot, " when preset only has ",
            preset.mSlotIds.size(), " children - ", ToLogString(preset.mId));
        return false;
    }
    // The identity has part fields for two slots only. Without this test, removing slot 3 would
    // clear part 2.
    if (slot <= kHostSlotCount)
        SetPart(preset.mId, slot, 0, -1);
    // The slot is emptied but stays in the list, so the numbers and prefixes of later slots remain
    // valid.
    preset.mSlotIds[slot - 1] = PresetDataId();
    if (preset.mSlotChildren.size() >= slot)
        preset.mSlotChildren[slot - 1].clear();
    const std::string prefix = SlotPrefix(slot);
    ErasePrefixed(preset.mValues, prefix);
    ErasePrefixed(preset.mStringValues, prefix);
    return true;
}

void ConvertPresetChildXToChildY(PresetData& preset, int32_t x, int32_t y)
{
    if (x == y)
    {
        Log(CLog::kInfo, "Do not convert when src and dest are identical");
        return;
    }
    const uint32_t instrument = static_cast<uint32_t>(preset.mId.mInstrumentIndex);
    // An empty prefix for part 0 is taken as the sign that the instrument is not set.
    if (WrapperLib::GetPartParameterPrefix(0, instrument).mNamePrefix.empty())
    {
        Log(CLog::kError, "Cannot convert slot when no instrument specified - ",
            ToLogString(preset.mId));
        return;
    }
    // Children count from 0 and parts from 1: moving child 0 to child 1 renames from the prefix of
    // part 1 to that of part 2.
    const std::string from = WrapperLib::GetPartParameterPrefix(static_cast<uint32_t>(x + 1), instrument).mNamePrefix;
    const std::string to = WrapperLib::GetPartParameterPrefix(static_cast<uint32_t>(y + 1), instrument).mNamePrefix;
    // Everything outside child x is dropped, including what child y held. Identities and child
    // lists are not touched.
    preset.mValues = MovePrefixed(preset.mValues, from, to);
    preset.mStringValues = MovePrefixed(preset.mStringValues, from, to);
}

void StampInstrumentVersions(const std::function<std::string(int32_t instrument)>& versionOf,
                             PresetData& preset)
{
    // Empty slots are stamped too, so versionOf is also called with the index of a default
    // identity.
    auto stamp = [&](PresetDataId& id) { id.mInstrumentVersion = versionOf(id.mInstrumentIndex); };
    stamp(preset.mId);
    for (PresetDataId& slotId : preset.mSlotIds)
        stamp(slotId);
    for (std::vector<PresetDataId>& children : preset.mSlotChildren)
        for (PresetDataId& child : children)
            stamp(child);
}
} // namespace JuceKelvoraLib
