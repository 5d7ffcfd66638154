/*
 * Translates the type, subtype, tags and characteristics of a preset identity from the earlier
 * vocabulary to the current one. ConvertPresetTypes drives the steps in a fixed order: a missing
 * subtype is inferred first, from the old type and characteristics, and only then is the type
 * renamed. Tags turn into characteristics before the factory renames, so characteristics gained
 * from tags are renamed as well. The grouped characteristics come last, because they are built
 * from the finished list.
 */
#include "jucekelvoralib/src/Preset/Conversions/LegacyPresetTypes.h"

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include <algorithm>
#include <cctype>

namespace JuceKelvoraLib
{
namespace
{
bool Holds(const StringList& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The first characteristic, in stored order, that the table holds.
std::string FirstHit(const StringMap& table, const StringList& characteristics)
{
    for (const std::string& characteristic : characteristics)
    {
        const auto it = table.find(characteristic);
        if (it != table.end())
            return it->second;
    }
    // Without a match the subtype the caller assigns is empty.
    return {};
}

bool ContainsArpAnyCase(const std::string& name)
{
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // which accented letters can produce. The match may sit anywhere in the name: "Slow ARP 2"
    // counts.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("arp") != std::string::npos;
}

void SetTypes(PresetDataId& id, const char* type, const std::string& subtype)
{
    id.mType = type;
    id.mSubtype = subtype;
}

std::string PianoSubtype(const PresetDataId& id)
{
    const SInstrumentVariation* variation =
        FindInstrumentVariation(static_cast<InstrumentId>(id.mInstrumentIndex));
    // -1 stands for no variation and must be caught before the cast. Another negative index would
    // become a huge size_t and make at() throw, just like an index past the last name.
    if (!variation || id.mVariationIndex == -1)
        return {};
    const std::string& name = variation->mNames.at(static_cast<size_t>(id.mVariationIndex));
    if (name == "Piano Upright")
        return "Upright Piano";
    if (name == "Piano Grand")
        return "Grand Piano";
    return {};
}

// Instruments whose presets always get the same type; false for the others.
bool ApplyInstrumentRule(PresetDataId& id)
{
    switch (id.mInstrumentIndex)
    {
    case 9:
    case 17:
        SetTypes(id, "Electric Piano", "Classic EP");
        return true;
    case 11:
    case 14:
        SetTypes(id, "Organ", "Combo Organ");
        return true;
    case 16:
    case 28:
        SetTypes(id, "Piano", PianoSubtype(id));
        return true;
    case 18:
    case 38:
        SetTypes(id, "Organ", "Tonewheel Organ");
        return true;
    case 23:
        SetTypes(id, "Electric Piano", "Clavinet");
        return true;
    default:
        return false;
    }
}

void ApplyLegacyTypeRule(PresetDataId& id)
{
    const std::string& legacy = id.mLegacyType;
    const StringList& characteristics = id.mCharacteristicList;
    // Most branches set the subtype alone; Brass and SFX replace the type too. An old type not
    // listed here changes nothing, and a Sequence with neither "arp" in its name nor the Noise
    // characteristic keeps its empty subtype.
    if (legacy == "Bass")
        id.mSubtype = FirstHit(kOldBassSubtypes, characteristics);
    else if (legacy == "Brass")
        SetTypes(id, "Brass & Winds", "Synth Brass");
    else if (legacy == "Keys")
        id.mSubtype = Holds(characteristics, "Funky") ? "Plucked Keys" : "Classic Synth Keys";
    else if (legacy == "Lead")
        id.mSubtype = FirstHit(kOldLeadSubtypes, characteristics);
    else if (legacy == "Pad")
        id.mSubtype = FirstHit(kOldPadSubtypes, characteristics);
    else if (legacy == "Organ")
        id.mSubtype = "Synth Organ";
    else if (legacy == "Sequence")
    {
        if (ContainsArpAnyCase(id.mName))
            id.mSubtype = "Arpeggio";
        else if (Holds(characteristics, "Noise"))
            id.mSubtype = "Noise Sequence";
    }
    else if (legacy == "SFX")
        SetTypes(id, "Sound Effects", FirstHit(kOldSfxSubtypes, characteristics));
    else if (legacy == "Strings")
        id.mSubtype = FirstHit(kOldStringsSubtypes, characteristics);
}

void InferSubtype(PresetDataId& id)
{
    // The instrument rule wins over the old type. An identity without characteristics skips the
    // old-type rules entirely, even those that would not look at the list.
    if (!ApplyInstrumentRule(id) && !id.mCharacteristicList.empty())
        ApplyLegacyTypeRule(id);
    // A type name that is neither current nor old was really a subtype.
    if (id.mType != id.mLegacyType && !kPresetTypes.count(id.mType) &&
        !kOldTypeToType.count(id.mType))
    {
        // The type has to be copied before mDefaultType replaces it. This also overwrites a
        // subtype found just above.
        id.mSubtype = id.mType;
        id.mType = id.mDefaultType;
    }
}

void ConvertTags(PresetDataId& id)
{
    StringList kept;
    for (const std::string& tag : id.mTags)
    {
        // A known tag leaves the tag list for good, but its characteristic is added only once,
        // even when two tags map to the same one.
        const auto it = kTagToCharacteristic.find(tag);
        if (it == kTagToCharacteristic.end())
            kept.push_back(tag);
        else if (!Holds(id.mCharacteristicList, it->second))
            id.mCharacteristicList.push_back(it->second);
    }
    id.mTags = std::move(kept);
}

void ConvertFactoryCharacteristics(PresetDataId& id)
{
    StringList renamed;
    for (const std::string& characteristic : id.mCharacteristicList)
    {
        const auto it = kCharacteristicRenames.find(characteristic);
        // Unknown names stay as they are, and a rename to an empty text drops the characteristic.
        if (it == kCharacteristicRenames.end())
            renamed.push_back(characteristic);
        else if (!it->second.empty())
            renamed.push_back(it->second);
    }
    // Two old names can end up as one new name. std::unique removes neighbouring duplicates only,
    // hence the sort first.
    std::sort(renamed.begin(), renamed.end());
    renamed.erase(std::unique(renamed.begin(), renamed.end()), renamed.end());
    id.mCharacteristicList = std::move(renamed);
    // Looks at the renamed list, so it must follow the assignment above.
    if (id.mSubtype == "Ambient Pad")
        id.mSubtype = Holds(id.mCharacteristicList, "Soundtrack") ? "Atmosphere" : "Classic Synth Pad";
}
} // namespace

bool ConvertPresetTypes(PresetDataId& id)
{
    if (id.mType.empty())
        id.mType = id.mLegacyType;
    // A subtype that is already present is kept, and a preset named "Default" gets none inferred.
    if (id.mSubtype.empty() && id.mName != "Default")
        InferSubtype(id);
    const auto renamed = kOldTypeToType.find(id.mType);
    if (renamed != kOldTypeToType.end())
        id.mType = renamed->second;
    ConvertTags(id);
    if (id.mFactory)
        ConvertFactoryCharacteristics(id);
    // Groups that the identity already holds are not rebuilt or extended.
    if (id.mCharacteristics.empty())
        for (const std::string& characteristic : id.mCharacteristicList)
            AppendToGroup(characteristic, FindCharacteristicGroup(characteristic), id.mCharacteristics);
    return true;
}
} // namespace JuceKelvoraLib
