/*
 * Feeds hand-built preset identities to ConvertPresetTypes and compares the type, subtype,
 * characteristic list, tags and groups it leaves with literal values. Legacy and OnInstrument fill
 * an SIdentity, Make copies it into a PresetDataId, and the conversion changes that id in place.
 * The table test covers how a type and subtype are inferred when none are stored. The tests after
 * it cover stored types, tags, factory presets, groups that already exist, and a variation that is
 * out of range.
 */
#include "jucekelvoralib/src/Preset/Conversions/LegacyPresetTypes.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace JuceKelvoraLib;

namespace
{
using List = std::vector<std::string>;

// The defaults describe a user preset with no stored type or subtype, so a case sets only the
// fields it is about. In the table, rows that keep instrument 51 get their type from the legacy
// type.
struct SIdentity
{
    std::string mName = "Preset";
    int32_t mInstrument = 51;
    std::string mLegacyType = "Unknown";
    std::string mType;
    std::string mSubtype;
    List mCharacteristicList;
    List mTags;
    bool mFactory = false;
    // Stands for no variation: instrument 16 with -1 still becomes "Piano" but gets an empty
    // subtype, where 1 gives "Grand Piano".
    int32_t mVariation = -1;
};

// Leaves mCharacteristics empty, so the conversion has to build the groups itself. A test that
// needs existing groups sets them on the returned id.
PresetDataId Make(const SIdentity& in)
{
    PresetDataId id;
    id.mName = in.mName;
    id.mInstrumentIndex = in.mInstrument;
    id.mLegacyType = in.mLegacyType;
    id.mType = in.mType;
    id.mSubtype = in.mSubtype;
    id.mCharacteristicList = in.mCharacteristicList;
    id.mTags = in.mTags;
    id.mFactory = in.mFactory;
    id.mVariationIndex = in.mVariation;
    return id;
}

struct SExpected
{
    std::string mType;
    std::string mSubtype;
    List mCharacteristicList;
    List mTags;
};

struct SCase
{
    const char* mWhat;
    SIdentity mIn;
    SExpected mOut;
};

// Leaves mType and mSubtype empty, which is what lets the conversion infer them from the legacy
// type.
SIdentity Legacy(const char* legacyType, List characteristics, std::string name = "Preset")
{
    SIdentity in;
    in.mName = std::move(name);
    in.mLegacyType = legacyType;
    in.mCharacteristicList = std::move(characteristics);
    return in;
}

// The legacy type passed in differs from the expected type in each row that uses this, so a pass
// shows that the instrument decided.
SIdentity OnInstrument(int32_t instrument, const char* legacyType, int32_t variation = -1)
{
    SIdentity in = Legacy(legacyType, {"Dark"});
    in.mInstrument = instrument;
    in.mVariation = variation;
    return in;
}
} // namespace

TEST(LegacyPresetTypes, TypeAndSubtypeInference)
{
    // The rows also pin the order of steps. Inference comes before the rename: "Lead" with "Soft"
    // gives "Soft Lead", and only then does the type become "Synth Lead". For a sequence the name
    // beats the characteristics: "BIG ARP 2" with "Noise" is an "Arpeggio", while the same list
    // under the name "Preset" gives "Noise Sequence". The name "Default" suppresses the subtype
    // but not the rename.
    const SCase cases[] = {
        {"instrument rule wins over the legacy type", OnInstrument(9, "Keys"),
         {"Electric Piano", "Classic EP", {"Dark"}, {}}},
        {"organ instrument", OnInstrument(14, "Pad"), {"Organ", "Combo Organ", {"Dark"}, {}}},
        {"tonewheel", OnInstrument(38, "Bass"), {"Organ", "Tonewheel Organ", {"Dark"}, {}}},
        {"clavinet", OnInstrument(23, "Keys"), {"Electric Piano", "Clavinet", {"Dark"}, {}}},
        {"piano by variation", OnInstrument(16, "Keys", 1), {"Piano", "Grand Piano", {"Dark"}, {}}},
        {"piano upright", OnInstrument(28, "Keys", 0), {"Piano", "Upright Piano", {"Dark"}, {}}},
        {"piano without variation", OnInstrument(16, "Keys"), {"Piano", "", {"Dark"}, {}}},
        {"keys with Funky", Legacy("Keys", {"Funky", "Dark"}), {"Keys", "Plucked Keys", {"Funky", "Dark"}, {}}},
        {"keys without Funky", Legacy("Keys", {"Dark"}), {"Keys", "Classic Synth Keys", {"Dark"}, {}}},
        {"bass first hit wins", Legacy("Bass", {"Short", "Dark"}), {"Bass", "Plucked Bass", {"Short", "Dark"}, {}}},
        {"bass keeps an unlisted subtype", Legacy("Bass", {"Digital", "Dark"}),
         {"Bass", "Digital Bass", {"Digital", "Dark"}, {}}},
        {"lead renamed after inference", Legacy("Lead", {"Soft"}), {"Synth Lead", "Soft Lead", {"Soft"}, {}}},
        {"brass", Legacy("Brass", {"Dark"}), {"Brass & Winds", "Synth Brass", {"Dark"}, {}}},
        {"sfx", Legacy("SFX", {"Hard", "Noise"}), {"Sound Effects", "Noise", {"Hard", "Noise"}, {}}},
        {"strings without hit", Legacy("Strings", {"Dark"}), {"Strings", "", {"Dark"}, {}}},
        {"organ", Legacy("Organ", {"Dark"}), {"Organ", "Synth Organ", {"Dark"}, {}}},
        {"sequence named arp in capitals", Legacy("Sequence", {"Noise"}, "BIG ARP 2"),
         {"Sequence", "Arpeggio", {"Noise"}, {}}},
        {"sequence with noise", Legacy("Sequence", {"Noise"}), {"Sequence", "Noise Sequence", {"Noise"}, {}}},
        {"sequence otherwise", Legacy("Sequence", {"Dark"}), {"Sequence", "", {"Dark"}, {}}},
        {"pad without characteristics", Legacy("Pad", {}), {"Pad", "", {}, {}}},
        {"named Default gets no subtype", Legacy("Keys", {"Dark"}, "Default"), {"Keys", "", {"Dark"}, {}}},
        {"Default still gets type renames", Legacy("Lead", {"Soft"}, "Default"), {"Synth Lead", "", {"Soft"}, {}}},
        {"an unknown legacy type stays", Legacy("Unknown", {}), {"Unknown", "", {}, {}}},
        {"percussive renamed", Legacy("Percussive", {}), {"Drums", "", {}, {}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        PresetDataId id = Make(c.mIn);
        // True is expected for each row, including the unknown legacy type, where the type only
        // goes from empty to "Unknown".
        EXPECT_TRUE(ConvertPresetTypes(id));
        EXPECT_EQ(id.mType, c.mOut.mType);
        EXPECT_EQ(id.mSubtype, c.mOut.mSubtype);
        EXPECT_EQ(id.mCharacteristicList, c.mOut.mCharacteristicList);
        EXPECT_EQ(id.mTags, c.mOut.mTags);
    }
}

// A stored type that is not recognised is kept as the subtype and replaced by "Custom". The legacy
// type "Pad" does not take over, because a type was stored.
TEST(LegacyPresetTypes, StoredTypeThatIsNoTypeMovesToTheSubtype)
{
    SIdentity in = Legacy("Pad", {});
    in.mType = "Wobble";
    PresetDataId id = Make(in);
    ConvertPresetTypes(id);
    EXPECT_EQ(id.mType, "Custom");
    EXPECT_EQ(id.mSubtype, "Wobble");
}

TEST(LegacyPresetTypes, ExistingSubtypeKeepsTypesButConvertsTags)
{
    SIdentity in = Legacy("Lead", {"Dark"});
    in.mType = "Lead";
    // A stored subtype is kept as it is, so "Dark" infers nothing here, yet the type "Lead" is
    // still renamed.
    in.mSubtype = "Big Lead";
    in.mTags = {"Trap", "Mine", "Arp", "Dark"};
    PresetDataId id = Make(in);
    ConvertPresetTypes(id);
    EXPECT_EQ(id.mType, "Synth Lead");
    EXPECT_EQ(id.mSubtype, "Big Lead");
    // "Trap" and "Arp" leave the tags and join the characteristics under new names, in tag order
    // behind the existing "Dark". The tag "Dark" stays although the list holds the same word.
    EXPECT_EQ(id.mTags, (List{"Mine", "Dark"}));
    EXPECT_EQ(id.mCharacteristicList, (List{"Dark", "Hip Hop / Trap", "Arpeggio"}));
    // A user preset keeps its order and files each value by group.
    EXPECT_EQ(id.mCharacteristics.at("Styles"), List{"Dark"});
    // The user spelling "Hip Hop / Trap" is filed under "Characteristics", while the factory
    // spelling "Hip Hop/Trap" belongs to "Genres".
    EXPECT_EQ(id.mCharacteristics.at("Characteristics"), (List{"Hip Hop / Trap", "Arpeggio"}));
}

TEST(LegacyPresetTypes, FactoryCharacteristicsAreRenamedSortedAndUnique)
{
    // Five characteristics and two tags end as five entries: "Soundscapes" and "Soundscape" fall
    // together, and "Overdrive" becomes "Distorted".
    SIdentity in = Legacy("Pad", {"Soft", "Soundscapes", "Quiet", "Soundscape", "Overdrive"});
    in.mTags = {"Trap", "Bladerunner"};
    in.mFactory = true;
    PresetDataId id = Make(in);
    ConvertPresetTypes(id);
    // "Soft" gave "Ambient Pad", which factory presets replace; "Soundtrack" picks "Atmosphere".
    EXPECT_EQ(id.mSubtype, "Atmosphere");
    EXPECT_EQ(id.mCharacteristicList,
              (List{"Distorted", "Hip Hop/Trap", "Soft", "Soundscape", "Soundtrack"}));
    // Comparing the whole map means that an extra group, even an empty one, fails the test.
    EXPECT_EQ(id.mCharacteristics,
              (std::map<std::string, List>{{"Characteristics", {"Distorted"}},
                                           {"Genres", {"Hip Hop/Trap", "Soundtrack"}},
                                           {"Styles", {"Soft", "Soundscape"}}}));
}

// Counterpart of the case above: with no "Soundtrack" in the list, a factory pad gets the other
// replacement.
TEST(LegacyPresetTypes, FactoryAmbientPadWithoutSoundtrack)
{
    SIdentity in = Legacy("Pad", {"Dark"});
    in.mFactory = true;
    PresetDataId id = Make(in);
    ConvertPresetTypes(id);
    EXPECT_EQ(id.mSubtype, "Classic Synth Pad");
}

TEST(LegacyPresetTypes, ExistingGroupsAreLeftAlone)
{
    SIdentity in = Legacy("Pad", {"Dark"});
    PresetDataId id = Make(in);
    // Groups that are already filled switch the grouping off: "Dark" is in the list but must not
    // appear beside "Mood".
    id.mCharacteristics = {{"Mood", {"Calm"}}};
    ConvertPresetTypes(id);
    EXPECT_EQ(id.mCharacteristics, (std::map<std::string, List>{{"Mood", {"Calm"}}}));
}

TEST(LegacyPresetTypes, VariationBeyondTheNamesIsAnError)
{
    // Variation 1 still has a name on this instrument and -1 means none, so 2 is the first value
    // that must throw.
    PresetDataId id = Make(OnInstrument(16, "Keys", 2));
    EXPECT_THROW(ConvertPresetTypes(id), std::out_of_range);
}
