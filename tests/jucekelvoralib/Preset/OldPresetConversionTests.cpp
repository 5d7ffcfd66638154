/*
 * Checks how stored values and texts are rewritten when a preset comes from an older version.
 * ExpectConverts runs ConvertPresetFromOldVersion on a copy of a record and compares everything
 * the record then holds. Slot 0 applies the rules of the record's own instrument, and slot n those
 * of mSlotIds[n - 1]. Where a rule depends on a version, it is the record's version text that
 * counts, compared byte by byte. The last test runs ConvertPresetAndSlots, which covers types and
 * values of the record and its slots in one call.
 */
#include "ConversionTestSupport.h"

#include "jucekelvoralib/src/Preset/Conversions/OldPresetConversion.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace JuceKelvoraLib;
using namespace ConversionTest;

TEST(OldPresetConversion, VersionsCompareByteByByte)
{
    const struct
    {
        const char* mVersion;
        const char* mBound;
        // Includes equality, which mOlder does not: "0.90.5.B" against itself is the row that
        // tells the two apart.
        bool mNotNewer;
        bool mOlder;
    } cases[] = {
        {"0.90.10.B", "0.90.5.B", true, true}, // '1' < '5': older, although 10 > 5
        {"0.90.10.B", "0.90.1.B", false, false}, // '0' > '.' after the common "0.90.1"
        {"0.90.5.B", "0.90.5.B", true, false},
        {"0.90.6", "0.90.5.B", false, false},
        {"4.9", "4.90.0", true, true},         // a prefix is the smaller
        {"4.10.0", "4.90.0", true, true},
        {"", "0.90.1.B", true, true},
        {"\xC3", "4.90.0", false, false},      // bytes compare unsigned
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mVersion);
        EXPECT_EQ(IsVersionNotNewer(c.mVersion, c.mBound), c.mNotNewer);
        EXPECT_EQ(IsVersionOlder(c.mVersion, c.mBound), c.mOlder);
    }
}

namespace
{
// mValues and mTexts are the complete contents expected afterwards, so entries that must stay
// unchanged are listed too.
struct SCase
{
    const char* mWhat;
    PresetData mIn;
    Values mValues;
    Texts mTexts;
};

// Three different gains show the shape of the remap: 0.25, 0.5 and 0.75 become 0, 0.5 and 1, which
// fits 2 * x - 0.5. A missing gain, read as 0, ends at 0 and not at -0.5.
const Values kGains = {{"FX1_Compressor_InputGain", 0.25f},
                       {"FX2_Compressor_InputGain", 0.5f},
                       {"FX3_Compressor_InputGain", 0.75f}};

// An entry of more replaces one of the same name. The first map is taken by value, so kGains
// itself is never changed.
Values With(Values values, const Values& more)
{
    for (const auto& [name, value] : more)
        values[name] = value;
    return values;
}

void ExpectConverts(const SCase& c, unsigned slot = 0)
{
    SCOPED_TRACE(c.mWhat);
    PresetData preset = c.mIn;
    // The result is true even when no rule applies, so it does not tell whether something changed.
    EXPECT_TRUE(ConvertPresetFromOldVersion(preset, slot));
    // Equal sizes together with the lookup of each expected name prove that both maps have the
    // same keys, with nothing added or left behind.
    ASSERT_EQ(preset.mValues.size(), c.mValues.size());
    for (const auto& [name, value] : c.mValues)
    {
        ASSERT_TRUE(preset.mValues.count(name)) << name;
        // The tolerance is needed because expected values such as 0.893593 are rounded to six
        // digits.
        EXPECT_NEAR(preset.mValues.at(name), value, 1e-5f) << name;
    }
    EXPECT_EQ(preset.mStringValues, c.mTexts);
    EXPECT_EQ(preset.mId, c.mIn.mId); // the identity, version text included, stays as read
}
} // namespace

TEST(OldPresetConversion, ValueRemapsOfThisInstrument)
{
    const Values vibrato = {{"Vibrato_Depth", 0.5f}};
    // "0.90.1.B" is the last version that gets the gain rule, while the vibrato rule still applies
    // at "0.90.3.B". An empty version sorts before both bounds, so both rules run, and names the
    // record lacks are then created with the value 0.
    const SCase cases[] = {
        {"both rules at the compressor bound", Record(51, "0.90.1.B", false, With(kGains, vibrato)),
         {{"FX1_Compressor_InputGain", 0.0f},
          {"FX2_Compressor_InputGain", 0.5f},
          {"FX3_Compressor_InputGain", 1.0f},
          {"Vibrato_Depth", 0.893593f}},
         {}},
        // Byte-wise "0.90.10.B" is older than "0.90.5.B" but newer than "0.90.1.B".
        {"byte-wise comparison picks the vibrato rule only", Record(51, "0.90.10.B", false, With(kGains, vibrato)),
         With(kGains, {{"Vibrato_Depth", 0.893593f}}),
         {}},
        {"vibrato only", Record(51, "0.90.3.B", false, With(kGains, vibrato)),
         With(kGains, {{"Vibrato_Depth", 0.893593f}}),
         {}},
        {"vibrato ends stay", Record(51, "0.90.3.B", false, {{"Vibrato_Depth", 1.0f}}),
         {{"Vibrato_Depth", 1.0f}},
         {}},
        {"neither", Record(51, "1.0.0", false, With(kGains, vibrato)), With(kGains, vibrato), {}},
        {"missing values are read as 0 and stay", Record(51, "", false, {}),
         {{"FX1_Compressor_InputGain", 0.0f},
          {"FX2_Compressor_InputGain", 0.0f},
          {"FX3_Compressor_InputGain", 0.0f},
          {"Vibrato_Depth", 0.0f}},
         {}},
        {"other instruments untouched", Record(5, "", false, With(kGains, vibrato)),
         With(kGains, vibrato), {}},
    };
    for (const SCase& c : cases)
        ExpectConverts(c);
}

TEST(OldPresetConversion, AlgorithmMovesToTheNewGrid)
{
    // The new grid has steps of about 1/31. This is step 3, already on the grid, and it must come
    // back unchanged.
    const float third = 3 * 0.032258064f;
    const struct
    {
        float mIn;
        // 0.5 goes to step 16, about 0.516, and 0.25 to step 8, about 0.258. The value 0.3 lies on
        // no step of the new grid and still stays as it is.
        float mOut;
    } cases[] = {{0.5f, 16 * 0.032258064f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.25f, 8 * 0.032258064f},
                 {third, third}, {0.3f, 0.3f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mIn);
        // The rule does not depend on the version: it runs for "9.9" here and for the empty
        // version below.
        PresetData preset = Record(25, "9.9", false, {{"Algorithm", c.mIn}});
        ConvertPresetFromOldVersion(preset, 0);
        EXPECT_EQ(preset.mValues.at("Algorithm"), c.mOut);
    }
    // Unlike the gains, a missing Algorithm is an error. The failed lookup must not leave a new
    // entry in the record.
    PresetData missing = Record(25, "", false, {{"Other", 0.5f}});
    EXPECT_THROW(ConvertPresetFromOldVersion(missing, 0), std::out_of_range);
    EXPECT_EQ(missing.mValues, (Values{{"Other", 0.5f}}));
}

TEST(OldPresetConversion, HostMacrosGainTheirNewNames)
{
    // Slot 4 has both an old and a new name. The text under the old name wins, so "Filter"
    // replaces "Old", and the old key goes away.
    const Texts names = {{"Macro2_Name", "Wobble"}, {"__Macro4_Name", "Old"}, {"Macro4_Name", "Filter"}};
    const Values macros = {{"Macro2", 0.3f}, {"Cutoff", 0.1f}};
    // "4.10.0" counts as older than "4.90.0" because '1' sorts before '9'. The bound itself is
    // excluded, so a record at "4.90.0" keeps the old names.
    const SCase cases[] = {
        {"old host version", Record(60, "4.10.0", false, macros, names),
         {{"__Macro2", 0.3f}, {"Cutoff", 0.1f}},
         {{"__Macro2_Name", "Wobble"}, {"__Macro4_Name", "Filter"}}},
        {"older host instrument", Record(1, "4.9", false, macros, names),
         {{"__Macro2", 0.3f}, {"Cutoff", 0.1f}},
         {{"__Macro2_Name", "Wobble"}, {"__Macro4_Name", "Filter"}}},
        {"at the bound", Record(60, "4.90.0", false, macros, names), macros, names},
        {"not a host", Record(51, "4.10.0", false, macros, names), macros, names},
    };
    for (const SCase& c : cases)
        ExpectConverts(c);
}

TEST(OldPresetConversion, MappedIdsOfUserPresetsAreRenumbered)
{
    // Only 120 and 108 under a key that starts with "__Mapped__" are renumbered, and the key needs
    // no digits after it. The ids 107 and 133 lie outside the range of this instrument. The other
    // entries have a key that does not match or a text one byte too short or too long.
    const Texts mapped = {{"__Mapped__0", Bytes(120)},
                          {"__Mapped__1", Bytes(107)},
                          {"__Mapped__2", Bytes(133)},
                          {"__Mapped__3", Bytes(0xFFFFFFFFu)},
                          {"__Mapped__", Bytes(108)},
                          {"__Mapped_4", Bytes(120)},
                          {"x__Mapped__5", Bytes(120)},
                          {"__Mapped__6", Bytes(120).substr(0, 3)},
                          {"__Mapped__7", Bytes(120) + "x"}};
    Texts renumbered = mapped;
    // The new id is the old one less 108, so 120 becomes 12. The top bit is set as well, which
    // takes the result out of the range of old ids.
    renumbered["__Mapped__0"] = Bytes(12 | 0x80000000u);
    renumbered["__Mapped__"] = Bytes(0x80000000u);

    // The numbering differs by instrument: 386 becomes 17 on 38, 1004 becomes 0 on 4, and 255
    // becomes 1 on 27.
    const SCase cases[] = {
        {"user preset at the bound", Record(11, "2.5.1.B", false, {}, mapped), {}, renumbered},
        {"factory preset keeps its ids", Record(4, "3.5.1.B", true, {}, mapped), {}, mapped},
        {"newer version", Record(11, "2.5.2", false, {}, mapped), {}, mapped},
        {"instrument 38", Record(38, "2.1.1.B", false, {}, {{"__Mapped__0", Bytes(386)}}), {},
         {{"__Mapped__0", Bytes(17 | 0x80000000u)}}},
        {"instrument 4", Record(4, "3.5.1.B", false, {}, {{"__Mapped__0", Bytes(1004)}}), {},
         {{"__Mapped__0", Bytes(0x80000000u)}}},
        {"instrument 27", Record(27, "1.5.1.B", false, {}, {{"__Mapped__0", Bytes(255)}}), {},
         {{"__Mapped__0", Bytes(1 | 0x80000000u)}}},
    };
    for (const SCase& c : cases)
        ExpectConverts(c);

    // The version text is not updated by a conversion, so the rule runs again on the second call.
    // The top bit is what keeps the ids from being shifted twice.
    PresetData twice = Record(11, "2.5.1.B", false, {}, mapped);
    ConvertPresetFromOldVersion(twice, 0);
    ConvertPresetFromOldVersion(twice, 0);
    EXPECT_EQ(twice.mStringValues, renumbered);
}

// A slot's instrument selects the rules, which read and write the record's plain names; only
// the Algorithm rule names the slot's own parameter.
TEST(OldPresetConversion, SlotRulesReadThePlainNamesAndTheAlgorithmTheSlots)
{
    PresetData preset = Record(60, "9.9", true, {{"_Slot2_Algorithm", 0.5f}, {"Algorithm", 0.5f},
                                                 {"_Slot1_Resonator Mode", 0.0f}});
    // Slot numbers start at 1: slot 1 has instrument 12 and slot 2 has instrument 25, so slot 3
    // has no identity and throws below.
    preset.mSlotIds = {Identity(12), Identity(25)};

    ConvertPresetFromOldVersion(preset, 1);
    ConvertPresetFromOldVersion(preset, 2);

    // Slot 2 moves its own Algorithm and leaves the plain one alone. Slot 1 finds no plain
    // "Resonator Mode", reads it as 0 and writes it with the cutoffs and gains under plain names,
    // although "_Slot1_Resonator Mode" exists.
    const Values expected = {{"_Slot2_Algorithm", 16 * 0.032258064f},
                             {"Algorithm", 0.5f},
                             {"_Slot1_Resonator Mode", 0.0f},
                             {"Resonator Mode", 0.0f},
                             {"Resonator Cutoff 1", 0.83f},
                             {"Resonator Cutoff 2", 0.83f},
                             {"Resonator Cutoff 3", 0.83f},
                             {"Resonator Gain 1", 1.0f},
                             {"Resonator Gain 2", 0.0f},
                             {"Resonator Gain 3", 0.0f}};
    EXPECT_EQ(preset.mValues, expected);
    EXPECT_THROW(ConvertPresetFromOldVersion(preset, 3), std::out_of_range);

    // This instrument in a slot: the plain value moves, the slot's own stays.
    PresetData old = Record(60, "0.90.3.B", false, {{"_Slot1_Vibrato_Depth", 0.5f}, {"Vibrato_Depth", 0.5f}});
    old.mSlotIds = {Identity(51)};
    ConvertPresetFromOldVersion(old, 1);
    // Two entries mean that the gain rule did not run, since it would have created the missing
    // gains.
    ASSERT_EQ(old.mValues.size(), 2u);
    EXPECT_FLOAT_EQ(old.mValues.at("_Slot1_Vibrato_Depth"), 0.5f);
    EXPECT_NEAR(old.mValues.at("Vibrato_Depth"), 0.893593f, 1e-5f);
}

TEST(OldPresetConversion, LoadSequenceConvertsRecordAndSlotsOnce)
{
    PresetData preset = Record(60, "4.10.0", false, {{"Macro1", 0.4f}, {"_Slot1_Vibrato_Depth", 1.0f}},
                               {{"__Mapped__0", Bytes(5)}});
    preset.mId.mLegacyType = "Lead";
    preset.mId.mCharacteristicList = {"Soft"};
    preset.mSlotIds = {Identity(51, "0.90.5.B"), Identity(25)};
    preset.mSlotIds[0].mLegacyType = "SFX";
    // The entry has to exist, because the Algorithm rule throws when its value is missing. 1.0
    // maps to itself.
    preset.mValues["_Slot2_Algorithm"] = 1.0f;

    ConvertPresetAndSlots(preset);

    EXPECT_EQ(preset.mId.mType, "Synth Lead");
    EXPECT_EQ(preset.mId.mSubtype, "Soft Lead");
    EXPECT_EQ(preset.mSlotIds[0].mType, "Sound Effects");
    // The record's version decides; "4.10.0" is newer than both bounds of this instrument.
    EXPECT_EQ(preset.mValues, (Values{{"__Macro1", 0.4f},
                                      {"_Slot1_Vibrato_Depth", 1.0f},
                                      {"_Slot2_Algorithm", 1.0f}}));
    EXPECT_EQ(preset.mStringValues, (Texts{{"__Mapped__0", Bytes(5)}}));
}
