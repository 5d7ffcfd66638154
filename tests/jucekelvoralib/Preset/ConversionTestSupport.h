/*
 * Builds the preset records that conversion tests feed in and compare against. Values and texts
 * are keyed by parameter name, like the two maps of a record, so a test can state a preset as a
 * literal list.
 */
#pragma once

#include "jucekelvoralib/src/Preset/Records/MappedParameterBytes.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <map>
#include <string>
#include <vector>

namespace ConversionTest
{
using Values = std::map<std::string, float>;
using Texts = std::map<std::string, std::string>;

// Name and pack are fixed, so two identities differ just by instrument, version and factory flag,
// the fields passed in.
inline JuceKelvoraLib::PresetDataId Identity(int32_t instrument, const std::string& version = "",
                                             bool factory = false)
{
    JuceKelvoraLib::PresetDataId id;
    id.mName = "Preset";
    id.mPack = "Pack";
    id.mInstrumentIndex = instrument;
    id.mInstrumentVersion = version;
    id.mFactory = factory;
    return id;
}

// The maps are taken by value and moved in, so a caller's shared table is not changed by a
// conversion run on the record.
inline JuceKelvoraLib::PresetData Record(int32_t instrument, const std::string& version,
                                         bool factory, Values values, Texts texts = {})
{
    JuceKelvoraLib::PresetData preset;
    preset.mId = Identity(instrument, version, factory);
    preset.mValues = std::move(values);
    preset.mStringValues = std::move(texts);
    return preset;
}

// Four bytes, least significant first, as mapping entries store their numbers.
inline std::string Bytes(uint32_t number)
{
    return JuceKelvoraLib::WriteMappedBytes(number);
}
} // namespace ConversionTest
