/*
 * Renders preset records as strings that tests can compare, and builds archive text for them. Dump
 * writes the record's own identity first, then its slots, child lists and values, leaving
 * identities to DumpId and string lists to Join. Str and Archive are a separate pair: Str encodes
 * one text token, and Archive puts finished tokens behind a fixed header.
 */
#pragma once

// Every member of a preset record as text, so that a mismatch shows which member differs
// (the records' own equality ignores several members on purpose).

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <initializer_list>
#include <sstream>
#include <string>

namespace PresetTest
{
// The brackets keep item borders visible: an empty list gives no text, while a list holding one
// empty string gives "<>".
inline std::string Join(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += "<" + item + ">";
    return text;
}

inline std::string DumpId(const JuceKelvoraLib::PresetDataId& id)
{
    std::ostringstream out;
    // The casts on the flags make them print as numbers even if their type is character-sized.
    out << "name=" << id.mName << " pack=" << id.mPack << " instrument=" << id.mInstrumentIndex
        << " designer=" << id.mSoundDesigner << " legacyType=" << id.mLegacyType
        << " defaultType=" << id.mDefaultType << " list=" << Join(id.mCharacteristicList)
        << " factory=" << id.mFactory << " favourite=" << id.mFavorite
        << " comment=" << id.mComment << " saveTime=" << id.mSaveTime
        << " version=" << id.mInstrumentVersion << " variation=" << id.mVariationIndex
        << " flags=" << int(id.mLegacyFlag1) << "," << int(id.mLegacyFlag2) << ","
        << int(id.mLegacyFlag3) << " mode=" << id.mMode << " products=";
    for (const int32_t product : id.mProductIds)
        out << product << ",";
    out << " extra=" << id.mExtraText << " metadata=";
    for (const auto& [key, value] : id.mMetadata)
        out << key << ":" << value << ";";
    out << " tags=" << Join(id.mTags) << " playlist=" << id.mPlaylistPreset
        << " playlistInit=" << id.mPlaylistPresetMappingInitialized
        << " original=" << id.mOriginalPackName << "/" << id.mOriginalPresetName
        << " parts=" << id.mInstrumentPart1 << "," << id.mInstrumentPart2 << ","
        << id.mInstrumentPart1VariationIdx << "," << id.mInstrumentPart2VariationIdx
        << " qd=" << id.mQDVersionFirst << "/" << id.mQDVersionLast << " type=" << id.mType
        << " subtype=" << id.mSubtype << " characteristics=";
    for (const auto& [group, values] : id.mCharacteristics)
        out << group << Join(values) << ";";
    return out.str();
}

inline std::string Dump(const JuceKelvoraLib::PresetData& preset)
{
    std::ostringstream out;
    out << "id{" << DumpId(preset.mId) << "}\n";
    for (const auto& slot : preset.mSlotIds)
        out << "slot{" << DumpId(slot) << "}\n";
    // An empty child list still prints "children[]", so it differs from having no list at all.
    for (const auto& children : preset.mSlotChildren)
    {
        out << "children[";
        for (const auto& child : children)
            out << "{" << DumpId(child) << "}";
        out << "]\n";
    }
    // Nine significant digits tell any two 32-bit floats apart; 0.1f prints as 0.100000001, where
    // the default six would give 0.1.
    out.precision(9);
    for (const auto& [name, value] : preset.mValues)
        out << "value " << name << "=" << value << "\n";
    for (const auto& [name, value] : preset.mStringValues)
        out << "text " << name << "=" << value << "\n";
    return out.str();
}

// Tokens joined by single spaces; Str gives a text token (its length, a space, its bytes),
// so an empty text leaves two spaces before the next token, as in the files.
inline std::string Str(const std::string& text)
{
    return std::to_string(text.size()) + " " + text;
}

// Tokens go in unchanged, so texts must pass through Str first: Str("ab") is "2 ab". The header
// has the same form, 22 being the length of "serialization::archive".
inline std::string Archive(std::initializer_list<std::string> tokens)
{
    std::string text = "22 serialization::archive 10";
    for (const std::string& token : tokens)
        text += " " + token;
    return text + "\n";
}
} // namespace PresetTest
