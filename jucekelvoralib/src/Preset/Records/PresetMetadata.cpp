/*
 * Copies a fixed set of identity members to and from string entries in the identity's own metadata
 * map. A member at its default is stored as no entry at all, and reading turns a missing entry
 * back into that default, so the write conditions and the read fallbacks have to agree key by key.
 * Lists are flattened with "|", "," and ";" and split again on reading. Neither direction runs by
 * itself: the map is stale after a member changes until WriteMembersToMetadata is called, and the
 * members are stale after the map changes until ReadMembersFromMetadata is called.
 */
#include "jucekelvoralib/src/Preset/Records/PresetMetadata.h"

#include "basictools/StringUtils.h"

#include <algorithm>
#include <string>

namespace JuceKelvoraLib
{
namespace PresetMetadata
{
namespace
{
const char* const kTags = "Tags";
const char* const kPlaylistPreset = "PlaylistPreset";
const char* const kPlaylistPresetMappingInitialized = "PlaylistPresetMappingInitialized";
const char* const kInstrumentPart1 = "InstrumentPart1";
const char* const kInstrumentPart2 = "InstrumentPart2";
const char* const kInstrumentPart1VariationIdx = "InstrumentPart1VariationIdx";
const char* const kInstrumentPart2VariationIdx = "InstrumentPart2VariationIdx";
const char* const kQDVersionFirst = "QDVersionFirst";
const char* const kQDVersionLast = "QDVersionLast";
const char* const kOriginalPackName = "OriginalPackName";
const char* const kOriginalPresetName = "OriginalPresetName";
const char* const kSubtype = "Subtype";
const char* const kType = "Type";
const char* const kCharacteristics = "Characteristics";

using Metadata = std::map<std::string, std::string>;

// Erasing matters as much as setting: without it, a member put back to its default would leave its
// old text in the map and return on the next read. The caller builds text before present is
// tested, so that expression must be valid for defaults too.
void SetOrErase(Metadata& metadata, const char* key, bool present, const std::string& text)
{
    if (present)
        metadata[key] = text;
    else
        metadata.erase(key);
}

void SetText(Metadata& metadata, const char* key, const std::string& text)
{
    SetOrErase(metadata, key, !text.empty(), text);
}

// The pointer refers to the string inside the map, so it holds only while that entry exists.
// Unlike operator[], the lookup adds no entry.
const std::string* Find(const Metadata& metadata, const char* key)
{
    const auto entry = metadata.find(key);
    return entry == metadata.end() ? nullptr : &entry->second;
}

std::string TextOr(const Metadata& metadata, const char* key)
{
    const std::string* text = Find(metadata, key);
    return text ? *text : std::string();
}

// Leading blanks and a sign, decimal digits, anything after them ignored; no number or one
// outside 32 bits throws.
int32_t NumberOr(const Metadata& metadata, const char* key, int32_t fallback)
{
    const std::string* text = Find(metadata, key);
    return text ? static_cast<int32_t>(std::stoi(*text)) : fallback;
}

std::vector<std::string> SplitSkippingEmpty(const std::string& text, const char* separator,
                                            size_t maxPieces = std::string::npos)
{
    std::vector<std::string> pieces;
    StringUtils::Split(text, pieces, separator, false, maxPieces);
    return pieces;
}

// Groups come out in key order because the map is sorted: Genre with Dark and Warm, then Mood with
// no values, gives "Genre,Dark|Warm;Mood,;". The separators are written unescaped, so names and
// values come back unchanged only when they contain none of them.
std::string CharacteristicsText(const std::map<std::string, std::vector<std::string>>& groups)
{
    std::string text;
    for (const auto& [group, values] : groups)
        text += group + "," + stlutils::join(values.begin(), values.end(), "|") + ";";
    return text;
}

// Reverses CharacteristicsText: "Genre,Dark|Warm" becomes the group Genre with two values. An
// entry without a second part keeps its group with an empty list, parts after the second are
// ignored, and a repeated group takes the values of its last entry.
std::map<std::string, std::vector<std::string>> ParseCharacteristics(const std::string& text)
{
    std::map<std::string, std::vector<std::string>> groups;
    for (const std::string& entry : SplitSkippingEmpty(text, ";"))
    {
        const std::vector<std::string> parts = SplitSkippingEmpty(entry, ",");
        if (parts.empty())
            continue;
        groups[parts[0]] =
            parts.size() > 1 ? SplitSkippingEmpty(parts[1], "|") : std::vector<std::string>();
    }
    return groups;
}
} // namespace

void WriteMembersToMetadata(PresetDataId& id)
{
    Metadata& metadata = id.mMetadata;
    SetOrErase(metadata, kTags, !id.mTags.empty(),
               stlutils::join(id.mTags.begin(), id.mTags.end(), "|"));
    // Zero and negative values are both stored as an absent key, which reads back as 0.
    SetOrErase(metadata, kPlaylistPreset, id.mPlaylistPreset > 0,
               std::to_string(id.mPlaylistPreset));
    SetOrErase(metadata, kPlaylistPresetMappingInitialized, id.mPlaylistPresetMappingInitialized,
               "1");
    SetOrErase(metadata, kInstrumentPart1, id.mInstrumentPart1 != 0,
               std::to_string(id.mInstrumentPart1));
    SetOrErase(metadata, kInstrumentPart2, id.mInstrumentPart2 != 0,
               std::to_string(id.mInstrumentPart2));
    // Here 0 is a real index and is written; only -1 stands for none, matching the fallback used
    // on reading.
    SetOrErase(metadata, kInstrumentPart1VariationIdx, id.mInstrumentPart1VariationIdx != -1,
               std::to_string(id.mInstrumentPart1VariationIdx));
    SetOrErase(metadata, kInstrumentPart2VariationIdx, id.mInstrumentPart2VariationIdx != -1,
               std::to_string(id.mInstrumentPart2VariationIdx));
    SetText(metadata, kQDVersionFirst, id.mQDVersionFirst);
    SetText(metadata, kQDVersionLast, id.mQDVersionLast);
    SetText(metadata, kOriginalPackName, id.mOriginalPackName);
    SetText(metadata, kOriginalPresetName, id.mOriginalPresetName);
    SetText(metadata, kSubtype, id.mSubtype);
    SetText(metadata, kType, id.mType);
    SetOrErase(metadata, kCharacteristics, !id.mCharacteristics.empty(),
               CharacteristicsText(id.mCharacteristics));
}

// Members are assigned one after another, so when a number throws, those before it already hold
// new values and the later ones still hold their old ones.
void ReadMembersFromMetadata(PresetDataId& id)
{
    const Metadata& metadata = id.mMetadata;
    id.mTags.clear();
    if (const std::string* tags = Find(metadata, kTags))
    {
        id.mTags = SplitSkippingEmpty(*tags, "|", kMaxTags);
        // std::unique removes only neighbouring duplicates, so the sort has to come first. It also
        // means the tags lose the order they had in the text.
        std::sort(id.mTags.begin(), id.mTags.end());
        id.mTags.erase(std::unique(id.mTags.begin(), id.mTags.end()), id.mTags.end());
    }
    id.mPlaylistPreset = NumberOr(metadata, kPlaylistPreset, 0);
    id.mPlaylistPresetMappingInitialized =
        NumberOr(metadata, kPlaylistPresetMappingInitialized, 0) > 0;
    id.mInstrumentPart1 = static_cast<uint32_t>(NumberOr(metadata, kInstrumentPart1, 0));
    id.mInstrumentPart2 = static_cast<uint32_t>(NumberOr(metadata, kInstrumentPart2, 0));
    id.mInstrumentPart1VariationIdx = NumberOr(metadata, kInstrumentPart1VariationIdx, -1);
    id.mInstrumentPart2VariationIdx = NumberOr(metadata, kInstrumentPart2VariationIdx, -1);
    id.mQDVersionFirst = TextOr(metadata, kQDVersionFirst);
    id.mQDVersionLast = TextOr(metadata, kQDVersionLast);
    id.mOriginalPackName = TextOr(metadata, kOriginalPackName);
    id.mOriginalPresetName = TextOr(metadata, kOriginalPresetName);
    id.mSubtype = TextOr(metadata, kSubtype);
    id.mType = TextOr(metadata, kType);
    const std::string* characteristics = Find(metadata, kCharacteristics);
    id.mCharacteristics =
        characteristics ? ParseCharacteristics(*characteristics)
                        : std::map<std::string, std::vector<std::string>>();
}
} // namespace PresetMetadata
} // namespace JuceKelvoraLib
