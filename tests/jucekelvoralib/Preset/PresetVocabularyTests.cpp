/*
 * Holds the preset vocabulary tables, the lookups over them and the allowed name characters to
 * fixed expectations. Some tests read the tables directly for size, order and uniqueness, while
 * others call the lookups with known and unknown input. The tests share no changing state, so
 * their order does not matter.
 */
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace JuceKelvoraLib;

TEST(PresetVocabulary, TypesAreCaseSensitiveAndKeepTheirOrder)
{
    EXPECT_EQ(kPresetTypes.size(), 15u);
    EXPECT_EQ(kPresetTypes.count("bass"), 0u);
    // at() throws on a missing key, so these two types must exist and have an empty list.
    EXPECT_TRUE(kPresetTypes.at("Template").empty());
    EXPECT_TRUE(kPresetTypes.at("Custom").empty());
    // Two separate orders are held here: iterating the table gives "Brass & Winds" second, while
    // kPresetTypeOrder has "Keys" second.
    EXPECT_EQ(std::next(kPresetTypes.begin())->first, "Brass & Winds");
    EXPECT_EQ(kPresetTypeOrder[1], "Keys");
    EXPECT_EQ(kPresetTypes.at("Drums").back(), "Drum Loop");
}

// A lookup from a value back to its list has one answer only while no value repeats.
// insert().second is false on a repeat, and the failure prints that value.
TEST(PresetVocabulary, NoValueBelongsToTwoListsOfOneTable)
{
    std::set<std::string> subtypes;
    for (const auto& [type, list] : kPresetTypes)
        for (const std::string& subtype : list)
            EXPECT_TRUE(subtypes.insert(subtype).second) << subtype;
    // A fresh set, because the two tables may share values: "Soundtrack" and "Noise" are found in
    // both.
    std::set<std::string> values;
    for (const auto& [group, list] : kCharacteristicGroups)
        for (const std::string& value : list)
            EXPECT_TRUE(values.insert(value).second) << value;
}

// Text without a type gives an empty string, so callers must check for that.
TEST(PresetVocabulary, TypeOfSubtype)
{
    EXPECT_EQ(FindTypeOfSubtype("Soundtrack"), "Sound Effects");
    EXPECT_EQ(FindTypeOfSubtype("Noise"), "Sound Effects");
    EXPECT_EQ(FindTypeOfSubtype("Tonewheel Organ"), "Organ");
    EXPECT_EQ(FindTypeOfSubtype("Ambient Pad"), "");
    EXPECT_EQ(FindTypeOfSubtype("grand piano"), "");
}

TEST(PresetVocabulary, CharacteristicGroups)
{
    const auto& characteristics = kCharacteristicGroups.at("Characteristics");
    const auto filtered = std::find(characteristics.begin(), characteristics.end(), "Filtered");
    // Stops the test here if the value is gone, since the next line steps past the iterator and
    // reads it.
    ASSERT_NE(filtered, characteristics.end());
    EXPECT_EQ(*std::next(filtered), "FM");
    const auto& genres = kCharacteristicGroups.at("Genres");
    EXPECT_LT(std::find(genres.begin(), genres.end(), "Disco"),
              std::find(genres.begin(), genres.end(), "Detroit"));

    EXPECT_EQ(FindCharacteristicGroup("Soundtrack"), "Genres");
    EXPECT_EQ(FindCharacteristicGroup("Warm"), "Styles");
    EXPECT_EQ(FindCharacteristicGroup("Noise"), "Characteristics");
    EXPECT_EQ(FindCharacteristicGroup(kVintageFactory), "Characteristics");
    // The fallback means that a returned "Characteristics" does not prove the value is listed
    // there.
    EXPECT_EQ(FindCharacteristicGroup("Aggressive"), "Characteristics"); // unlisted
}

// The group is created on first use, and a second "Dark" is kept, not merged.
TEST(PresetVocabulary, AppendToGroupKeepsRepeats)
{
    StringListMap groups;
    AppendToGroup("Dark", "Styles", groups);
    AppendToGroup("Dark", "Styles", groups);
    AppendToGroup("80s", "Genres", groups);
    EXPECT_EQ(groups, (StringListMap{{"Genres", {"80s"}}, {"Styles", {"Dark", "Dark"}}}));
}

// "Pad" comes before "Brass & Winds", so the result is not alphabetical, and "Zither" is kept at
// the end, not dropped.
TEST(PresetVocabulary, DisplayedTypesFollowTheTypeOrder)
{
    EXPECT_EQ(OrderPresetTypes({"Custom", "Pad", "Brass & Winds", "Bass", "Zither"}),
              (StringList{"Bass", "Pad", "Brass & Winds", "Custom", "Zither"}));
}

TEST(PresetVocabulary, VariationIndexFromStoredValue)
{
    // The results fit a 0 to 1 value scaled to the last index, rounded and held in range. For 6,
    // with three names, 1.0 gives 2; for 20, 0.5 gives 1 and 0.49 gives 0. A failed lookup also
    // gives 0, the same as the first variation.
    const struct
    {
        InstrumentId mId;
        const char* mParam;
        float mValue;
        int32_t mIndex;
    } cases[] = {
        {20, "Variations", 1.0f, 1},
        {20, "Variations", 0.5f, 1},
        {20, "Variations", 0.49f, 0},
        {20, "Variations", -3.0f, 0},
        {20, "Variations", 1e30f, 1},
        {6, "SYNTH_MODE", 1.0f, 2},
        {3, "Variations", 1.0f, 0},          // no entry
        {16, "Variations", 1.0f, 0},         // its parameter is not stored
        {16, "Mic Setup Type", 0.75f, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mId << " " << c.mValue);
        EXPECT_EQ(GetVariationIndex(c.mId, {{c.mParam, c.mValue}}), c.mIndex);
    }
    // Here a missing entry shows as null, unlike the index 0 above.
    EXPECT_EQ(FindInstrumentVariation(kThisInstrumentId), nullptr);
    EXPECT_EQ(FindInstrumentVariation(7), nullptr);
}

TEST(PresetVocabulary, VariationShapes)
{
    const SInstrumentVariation& six = kInstrumentVariations.at(6);
    ASSERT_EQ(six.mNames.size(), 3u);
    // Names may repeat within an instrument, so a name cannot be turned back into one index; for
    // 26 all names are equal.
    EXPECT_EQ(six.mNames[1], six.mNames[2]);
    EXPECT_NE(six.mNames[0], six.mNames[1]);
    const SInstrumentVariation& twentySix = kInstrumentVariations.at(26);
    EXPECT_EQ(twentySix.mParamName.size(), 31u);
    EXPECT_EQ(std::set<std::string>(twentySix.mNames.begin(), twentySix.mNames.end()).size(), 1u);
    EXPECT_EQ(kInstrumentVariations.at(0).mNames, StringList{"Undefined"});
    EXPECT_EQ(kInstrumentVariations.size(), 19u);
}

TEST(PresetVocabulary, OldVocabularyChainsReachTheCurrentNames)
{
    EXPECT_EQ(kTagToCharacteristic.size(), 44u);
    EXPECT_EQ(kCharacteristicRenames.size(), 14u);
    // Old tags take two steps, tag to characteristic and then rename. "Arp" ends in an empty name,
    // which is a real entry, as a missing key would throw.
    EXPECT_EQ(kCharacteristicRenames.at(kTagToCharacteristic.at("Trap")), "Hip Hop/Trap");
    EXPECT_EQ(kCharacteristicRenames.at(kTagToCharacteristic.at("Arp")), "");
    EXPECT_EQ(kOldTypeToType.at("Percussive"), "Drums");
    EXPECT_EQ(kOldBassSubtypes.at("Digital"), "Digital Bass");
}

TEST(PresetNaming, CharacterSets)
{
    EXPECT_EQ(std::strlen(kPresetNameCharacters), 74u);
    EXPECT_EQ(std::strlen(kPresetTextExtraCharacters), 12u);
    // The comma is allowed only through the extra set, the apostrophe already through the name
    // set.
    EXPECT_EQ(std::strchr(kPresetNameCharacters, ','), nullptr);
    EXPECT_NE(std::strchr(kPresetTextExtraCharacters, ','), nullptr);
    EXPECT_NE(std::strchr(kPresetNameCharacters, '\''), nullptr);
}
