#pragma once

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
using StringList = std::vector<std::string>;
using StringListMap = std::map<std::string, StringList>;
using StringMap = std::map<std::string, std::string>;

// Type -> its subtypes in display order. "Custom" and "Template" have none.
extern const StringListMap kPresetTypes;
// Display order of the current types.
extern const StringList kPresetTypeOrder;
// "Characteristics", "Genres", "Styles" -> their values in stored order.
extern const StringListMap kCharacteristicGroups;
// The same tables under the names the sound-design metadata checks take them by.
inline const StringListMap& kPresetTypeSubtypes = kPresetTypes;
inline const StringListMap& kPresetCharacteristics = kCharacteristicGroups;
// The characteristic that characteristic and tag lists put first.
inline constexpr const char* kVintageFactory = "Vintage Factory";
// Group under which an unlisted characteristic is filed.
extern const std::string kDefaultCharacteristicGroup;

struct SInstrumentVariation
{
    std::string mParamName; // processor parameter that selects the variation
    StringList mNames;      // position = variation index
    bool mListedSeparately = false;
};

extern const std::map<InstrumentId, SInstrumentVariation> kInstrumentVariations;

// Earlier vocabulary -> current one.
extern const StringMap kOldTypeToType;
extern const StringMap kOldBassSubtypes;
extern const StringMap kOldLeadSubtypes;
extern const StringMap kOldPadSubtypes;
extern const StringMap kOldSfxSubtypes;
extern const StringMap kOldStringsSubtypes;
extern const StringMap kTagToCharacteristic;
// An empty value drops the characteristic.
extern const StringMap kCharacteristicRenames;

// The variation record of an instrument, or nullptr.
const SInstrumentVariation* FindInstrumentVariation(InstrumentId id);

// trunc(n * value) in single precision, clamped to 0..n-1; 0 for an empty name list.
int32_t GetVariationIndex(const SInstrumentVariation& variation, float value);

// Variation index of a preset of `id` from its stored values: 0 when the instrument has no
// record or the values lack the record's parameter.
int32_t GetVariationIndex(InstrumentId id, const std::map<std::string, float>& values);

// The first group, in key order, listing the value; kDefaultCharacteristicGroup otherwise.
const std::string& FindCharacteristicGroup(const std::string& characteristic);

// The type whose list holds the subtype; empty when none does.
std::string FindTypeOfSubtype(const std::string& subtype);

// Appends the value to the group's list, creating the list; repeats are appended again.
void AppendToGroup(const std::string& value, const std::string& group, StringListMap& groups);

// Names of `order` that occur in `types`, in that order, then the others as they came.
StringList OrderPresetTypes(const StringList& types);
} // namespace JuceKelvoraLib
