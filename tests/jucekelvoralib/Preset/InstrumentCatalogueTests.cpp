/*
 * Checks the instrument table through its lookup functions: names, categories and versions by
 * index, and the way back from a name to its index. Index 0 stands for no instrument and has empty
 * names, so it also serves as the answer when nothing matches. The remaining tests hold rules for
 * the table as a whole: where it ends, that full names are unique, and how older and newer entries
 * of one instrument relate.
 */
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"

#include <gtest/gtest.h>

#include <set>

using namespace JuceKelvoraLib;

namespace
{
// Expected answers for one index; mFullName is also looked up backwards and must lead to mId
// again.
struct SRoleCase
{
    InstrumentId mId;
    const char* mName;
    const char* mFullName;
    int32_t mCategory;
    bool mHostMulti;
};

// The indices the program's logic singles out.
const SRoleCase kRoles[] = {
    {0, "", "", kCategoryNone, false},
    {1, "Quodeck", "Quodeck 4", kCategoryMultiHost, true},
    {7, "Fennick", "Fennick V", kCategorySynthesizer, false},
    {15, "Orlet", "Orlet V", kCategorySynthesizer, false},   // version 2, shown without it
    {22, "Vantor", "Vantor V", kCategorySynthesizer, false}, // version 3, shown without it
    {50, "Tandrel", "Tandrel", kCategoryNone, true},
    {51, "Vexo", "Vexo V", kCategorySynthesizer, false},
    {60, "Quodeck", "Quodeck V", kCategoryMultiHost, true},
};
} // namespace

TEST(InstrumentCatalogue, RolesOfTheSingledOutIndices)
{
    for (const SRoleCase& c : kRoles)
    {
        SCOPED_TRACE(c.mId);
        EXPECT_EQ(GetInstrumentName(c.mId), c.mName);
        EXPECT_EQ(GetInstrumentFullName(c.mId), c.mFullName);
        EXPECT_EQ(GetInstrumentCategory(c.mId), c.mCategory);
        EXPECT_EQ(IsHostMultiInstrument(c.mId), c.mHostMulti);
        // For index 0 this looks up the empty string, which must give 0.
        EXPECT_EQ(FindInstrumentIdByFullName(c.mFullName), c.mId);
    }
    EXPECT_EQ(GetInstrumentMajorVersion(60), 5);
    EXPECT_EQ(GetInstrumentUrlName(51), "vexo-v");
    EXPECT_EQ(GetInstrumentShortId(1), "quodeck2");
}

TEST(InstrumentCatalogue, VersionDigitFollowsTheSuffix)
{
    EXPECT_EQ(GetInstrumentFullName(3), "Brannock V2");  // " V" suffix, version 2
    EXPECT_EQ(GetInstrumentFullName(1), "Quodeck 4");    // " " suffix, version 4
    EXPECT_EQ(GetInstrumentFullName(52), "Dunvel Delay2"); // empty suffix, version 2
    EXPECT_EQ(GetInstrumentFullName(47), "Test Instrument"); // version 0
}

TEST(InstrumentCatalogue, IndicesBeyondTheTableHaveNoEntry)
{
    for (InstrumentId id : {62u, 70u, 1000u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(GetInstrumentName(id), "");
        EXPECT_EQ(GetInstrumentFullName(id), "");
        EXPECT_EQ(GetInstrumentMajorVersion(id), 0);
        EXPECT_EQ(GetInstrumentCategory(id), 0);
        EXPECT_EQ(GetInstrumentUrlName(id), "");
    }
    // Index 61 still has a name while 62 above has none, which pins the end of the table from both
    // sides.
    EXPECT_FALSE(GetInstrumentName(61).empty());
}

// Full names are folder names of the preset tree: two entries sharing one would mix presets.
TEST(InstrumentCatalogue, EveryEntryIsFoundByItsOwnFullName)
{
    std::set<std::string> seen;
    // Starts at 1 because the full name of index 0 is empty and would fail the first check.
    for (InstrumentId id = 1; id < kInstrumentCount; ++id)
    {
        const std::string fullName = GetInstrumentFullName(id);
        EXPECT_FALSE(fullName.empty()) << id;
        // insert reports false in second when the name was already there, so a duplicate fails at
        // the later of the two entries.
        EXPECT_TRUE(seen.insert(fullName).second) << fullName;
        EXPECT_EQ(FindInstrumentIdByFullName(fullName), id);
    }
}

// An older entry and its replacement share the short name but not the full one: 1 is "Quodeck 4"
// and 60 is "Quodeck V". Adding a pair to the table means extending the expected map too.
TEST(InstrumentCatalogue, SupersededPairsShareTheirNameAndGrowInVersion)
{
    const std::map<InstrumentId, InstrumentId> expected = {
        {1, 60}, {7, 58}, {16, 28}, {17, 59}, {18, 38}};
    EXPECT_EQ(kSupersededInstruments, expected);
    for (const auto& [old, replacement] : kSupersededInstruments)
    {
        EXPECT_EQ(GetInstrumentName(old), GetInstrumentName(replacement));
        EXPECT_LT(GetInstrumentMajorVersion(old), GetInstrumentMajorVersion(replacement));
        EXPECT_EQ(FindInstrumentIdByName(GetInstrumentName(old)), old); // the lower one wins
    }
}
