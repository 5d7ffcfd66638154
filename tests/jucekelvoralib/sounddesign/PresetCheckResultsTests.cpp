// The check results: filing by kind, the paths of a finding, and the refresh of a preset's
// other findings after a fix.

#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;

// The instrument's level in the expected paths comes from the library, so the cases do not depend
// on how that name is spelled.
const std::string kInstrument = GetInstrumentFullName(kThisInstrumentId);

// Fields not set here keep their defaults. The instrument index has to be set because the expected
// paths contain the instrument's name.
PresetData MakePreset(const std::string& pack, const std::string& name, bool factory = false)
{
    PresetData preset;
    preset.mId.mPack = pack;
    preset.mId.mName = name;
    preset.mId.mFactory = factory;
    preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    return preset;
}

// A kind that loses its last result must leave the map as well: a key with an empty list would
// still be iterated and would still answer count() with 1.
void ExpectNoEmptyKind(const PresetCheckResultContainer& container)
{
    for (const auto& [kind, results] : container.mResults)
        EXPECT_FALSE(results.empty()) << kind;
}

// Flattens the map in its iteration order, so a single comparison covers the order of the kinds,
// the order inside each kind and the total number of results.
std::vector<std::pair<int32_t, int32_t>> KindsAndIndexes(const PresetCheckResultContainer& container)
{
    std::vector<std::pair<int32_t, int32_t>> found;
    for (const auto& [kind, results] : container.mResults)
        for (const PresetCheckResult& result : results)
            found.emplace_back(kind, result.mPresetIndex);
    return found;
}

TEST(PresetCheckResults, KindsIterateInOrderAndKeepTheOrderOfAdding)
{
    PresetCheckResultContainer container("/R");
    container.AddResult(14, "type of three", MakePreset("P", "Three"), 3);
    container.AddResult(7, "factory of three", MakePreset("P", "Three"), 3);
    container.AddResult(14, "type of five", MakePreset("P", "Five"), 5);

    // Kind 14 was added first, yet 7 leads because the kinds are sorted; inside 14, preset 3 stays
    // ahead of 5 as added.
    const std::vector<std::pair<int32_t, int32_t>> expected{{7, 3}, {14, 3}, {14, 5}};
    EXPECT_EQ(KindsAndIndexes(container), expected);
    const PresetCheckResult& five = container.mResults.at(14)[1];
    EXPECT_EQ(five.mMessage, "type of five");
    EXPECT_EQ(five.mKind, 14);
    EXPECT_EQ(five.mPreset.mId.mName, "Five");
}

// Without a preset there is nothing to build a path from: both paths stay empty and the record
// keeps its defaults, so the index and the message are what ties the result to its file.
TEST(PresetCheckResults, AFileResultHasNoPathsAndADefaultPreset)
{
    PresetCheckResultContainer container("/R");
    container.AddFileResult(22, "x", 4);
    const PresetCheckResult& result = container.mResults.at(22).at(0);
    EXPECT_EQ(result.mTargetPath, "");
    EXPECT_EQ(result.mSourcePath, "");
    EXPECT_EQ(result.mMessage, "x");
    EXPECT_EQ(result.mPresetIndex, 4);
    EXPECT_EQ(result.mPreset.mId.mInstrumentIndex, 0);
    EXPECT_TRUE(result.mPreset.mValues.empty());
    EXPECT_EQ(result.mPreset.mId.mName, "");
}

TEST(PresetCheckResults, BothPathsNameThePresetsPlaceUnderTheRoot)
{
    struct SCase
    {
        const char* mLabel;
        std::string mRoot;
        PresetData mPreset;
        std::string mExpected;
    };
    // Source and target are expected to be equal, as a new finding has not moved anything yet. A
    // separator at the end of the root is not doubled, an empty pack drops its level
    // ("/Factory/N"), and a name of ".." gives an empty path instead of one above the pack.
    const SCase cases[] = {
        {"user", "/R", MakePreset("P", "N"), "/R/" + kInstrument + "/User/P/N"},
        {"factory", "/R", MakePreset("P", "N", true), "/R/" + kInstrument + "/Factory/P/N"},
        {"root ending in a separator", "/R/", MakePreset("P", "N"), "/R/" + kInstrument + "/User/P/N"},
        {"empty pack", "/R", MakePreset("", "N", true), "/R/" + kInstrument + "/Factory/N"},
        {"a name that climbs out", "/R", MakePreset("P", ".."), ""},
    };
    for (const SCase& test : cases)
    {
        PresetCheckResultContainer container(test.mRoot);
        container.AddResult(14, "m", test.mPreset, 0);
        const PresetCheckResult& result = container.mResults.at(14).at(0);
        EXPECT_EQ(result.mSourcePath, test.mExpected) << test.mLabel;
        EXPECT_EQ(result.mTargetPath, test.mExpected) << test.mLabel;
    }
}

TEST(PresetCheckResults, ClearRemovesEveryKindAndKeepsTheRoot)
{
    PresetCheckResultContainer container("/R");
    container.AddResult(14, "m", MakePreset("P", "N"), 0);
    container.AddFileResult(26, "h", 1);
    container.Clear();
    EXPECT_TRUE(container.mResults.empty());
    EXPECT_EQ(container.mPresetRoot, "/R");
    // Adding again after Clear shows that the kept root is still the one used to build paths.
    container.AddResult(14, "m", MakePreset("P", "N"), 0);
    EXPECT_EQ(container.mResults.at(14).at(0).mSourcePath, "/R/" + kInstrument + "/User/P/N");
}

TEST(PresetCheckResults, TheDefaultRootIsTheUserPresetsFolder)
{
    const CoreTest::TempDir home;
    // Both variables must point into the temporary folder before the container is made, since its
    // default root is worked out on construction. Declared after the folder, they are also
    // destroyed before it.
    const CoreTest::ScopedEnv env("HOME", home.Path());
    const CoreTest::ScopedEnv data("XDG_DATA_HOME", home.File("data"));
    PresetCheckResultContainer container;
    EXPECT_EQ(container.mPresetRoot, GetUserPresetsFolder());
    // rfind with position 0 can match only at the start, so this tests that the root begins with
    // the temporary folder.
    EXPECT_EQ(container.mPresetRoot.rfind(home.Path(), 0), 0u) << container.mPresetRoot;
}

class RemoveFixedResultTest : public ::testing::Test
{
protected:
    // The fixed record: preset 3 written at T, with a changed factory flag.
    PresetCheckResult Fixed(int32_t kind, int32_t index)
    {
        PresetCheckResult fixed;
        fixed.mKind = kind;
        fixed.mPresetIndex = index;
        // Target and source differ on purpose of the check: the refreshed findings must show "T"
        // in both paths, which "S" would give away if the wrong one were copied.
        fixed.mTargetPath = "T";
        fixed.mSourcePath = "S";
        fixed.mMessage = "fixed message";
        fixed.mPreset = MakePreset("P", "Three repaired", true);
        return fixed;
    }
    // Reads the first result of the kind. at() throws when the kind is absent, where operator[]
    // would add an empty kind and spoil ExpectNoEmptyKind.
    const PresetCheckResult& Only(int32_t kind) { return mContainer.mResults.at(kind).at(0); }

    PresetCheckResultContainer mContainer{"/R"};
};

// Two different matches are at work: kind and index together choose the finding to remove, while
// the index alone chooses the findings to refresh. Removing (7, 3) therefore also touches preset 3
// under 9 and 14, but not preset 5 under 14.
TEST_F(RemoveFixedResultTest, TheFixedFindingGoesAndThePresetsOthersTakeTheRepairedRecordAndItsPlace)
{
    mContainer.AddResult(7, "factory of three", MakePreset("P", "Three"), 3);
    mContainer.AddResult(9, "[Rule] Three - too loud.", MakePreset("P", "Three"), 3);
    mContainer.AddResult(14, "Invalid Type Pads for file P/Three", MakePreset("P", "Three"), 3);
    mContainer.AddResult(14, "Invalid Type Keys for file P/Five", MakePreset("P", "Five"), 5);

    mContainer.RemoveFixedResult(Fixed(7, 3));

    EXPECT_EQ(mContainer.mResults.count(7), 0u);
    for (const int32_t kind : {9, 14})
    {
        const PresetCheckResult& result = Only(kind);
        EXPECT_EQ(result.mPreset.mId.mName, "Three repaired") << kind;
        EXPECT_TRUE(result.mPreset.mId.mFactory) << kind;
        EXPECT_EQ(result.mTargetPath, "T") << kind;
        // The source becomes the new target too, because the next fix of this preset has to start
        // from the file that now holds it.
        EXPECT_EQ(result.mSourcePath, "T") << kind;
        EXPECT_EQ(result.mKind, kind);
        EXPECT_EQ(result.mPresetIndex, 3);
    }
    EXPECT_EQ(Only(9).mMessage, "[Rule] Three - too loud.");
    EXPECT_EQ(Only(14).mMessage, "Invalid Type Pads for file P/Three") << "a finding keeps the value it names";

    // Preset 5 keeps its second position in kind 14, as well as its own record, path and message.
    const PresetCheckResult& five = mContainer.mResults.at(14).at(1);
    EXPECT_EQ(five.mPreset.mId.mName, "Five");
    EXPECT_EQ(five.mSourcePath, "/R/" + kInstrument + "/User/P/Five");
    EXPECT_EQ(five.mMessage, "Invalid Type Keys for file P/Five");
    ExpectNoEmptyKind(mContainer);
}

TEST_F(RemoveFixedResultTest, AKindNotInTheMapStillRefreshesThePresetsOtherFindings)
{
    mContainer.AddResult(14, "type", MakePreset("P", "Three"), 3);
    // There is no kind 7 to remove from, but the refresh of preset 3 must not depend on a removal
    // having taken place.
    mContainer.RemoveFixedResult(Fixed(7, 3));
    EXPECT_EQ(Only(14).mPreset.mId.mName, "Three repaired");
    EXPECT_EQ(Only(14).mSourcePath, "T");
    EXPECT_EQ(Only(14).mMessage, "type");
    ExpectNoEmptyKind(mContainer);
}

TEST_F(RemoveFixedResultTest, OnlyTheFixedPresetsFindingOfTheKindGoes)
{
    mContainer.AddResult(14, "three", MakePreset("P", "Three"), 3);
    mContainer.AddResult(14, "five", MakePreset("P", "Five"), 5);
    // The kind alone is not enough to remove a finding: preset 5 shares kind 14 and stays,
    // unrefreshed.
    mContainer.RemoveFixedResult(Fixed(14, 3));
    const std::vector<std::pair<int32_t, int32_t>> expected{{14, 5}};
    EXPECT_EQ(KindsAndIndexes(mContainer), expected);
    EXPECT_EQ(Only(14).mMessage, "five");
    EXPECT_EQ(Only(14).mPreset.mId.mName, "Five");
    ExpectNoEmptyKind(mContainer);
}

TEST_F(RemoveFixedResultTest, APresetWithoutFindingsChangesNothing)
{
    mContainer.AddResult(7, "seven", MakePreset("P", "Three"), 3);
    mContainer.AddFileResult(22, "file", 5);
    // Neither kind 4 nor preset 8 occurs in the container, so nothing is removed or refreshed, and
    // looking for kind 4 must not leave an empty entry.
    mContainer.RemoveFixedResult(Fixed(4, 8));
    const std::vector<std::pair<int32_t, int32_t>> expected{{7, 3}, {22, 5}};
    EXPECT_EQ(KindsAndIndexes(mContainer), expected);
    EXPECT_EQ(Only(7).mPreset.mId.mName, "Three");
    EXPECT_EQ(Only(22).mSourcePath, "");
    ExpectNoEmptyKind(mContainer);
}
} // namespace
