// The remote console's lookups on a scanned database: exact names for loading, prefixes for
// completion, the browser's instruments and the excluded ones.

#include "BrowserControllerTestSupport.h"

namespace
{
using namespace BrowserTest;

// The presets cover one pack with names in mixed case, a name shared by two packs, an apostrophe,
// an instrument with two modes (26) and an excluded one (1). The remaining presets use the default
// instrument 51.
class RemoteConsoleLookupsTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        WritePreset("Alpha", "Pad 1");
        WritePreset("Alpha", "PAD Strings");
        WritePreset("Alpha", "Pod");
        WritePreset("Alpha", "Twin");
        WritePreset("Beta", "Twin");
        WritePreset("Beta", "Don't");
        SPresetFields multi;
        multi.mInstrument = 26;
        WritePreset("Multi", "Pad Multi", multi);
        WritePreset("Multi", "Pad Single", multi);
        SPresetFields excluded;
        excluded.mInstrument = 1;
        WritePreset("Old", "Pad Old", excluded);
        mController = Make();
        mController->Initialize(true, false, false);
        // The mode is set directly in the database, and only after Initialize has stored the row.
        // "Pad Single" keeps its mode, so instrument 26 has one preset of each kind.
        Db().executeValues("UPDATE Preset_Id SET mode = 1 WHERE name = 'Pad Multi'", {}, nullptr, nullptr);
        // The excluded instrument 1 is among the keys too, so its absence from the lists cannot
        // come from a missing key.
        mController->GetModel().mInstrumentKeys = {"51", "26", "1"};
    }
    std::vector<std::string> Names(const std::string& prefix, const std::string& pack = "", int32_t key = 0)
    {
        // The leftover name shows that the lookup replaces the list instead of appending to it.
        std::vector<std::string> names{"stale"};
        mController->GetConsoleLookups()->ListPresetNames(names, prefix, pack, key);
        return names;
    }
    std::vector<std::string> Matches(const std::string& name, const std::string& pack = "", int32_t key = 0)
    {
        std::vector<RemotePresetMatch> matches;
        mController->GetConsoleLookups()->FindPresetForRemoteLoad(matches, name, pack, key);
        std::vector<std::string> paths;
        // Path and instrument key are joined, such as ".../Beta/Twin@51", so one text comparison
        // covers both.
        for (const RemotePresetMatch& match : matches)
            paths.push_back(match.filePath + "@" + std::to_string(match.instrumentKey));
        return paths;
    }

    std::unique_ptr<TestController> mController;
};

TEST_F(RemoteConsoleLookupsTest, PrefixesIgnoreAsciiCaseAndKeepTheirWildcards)
{
    using List = std::vector<std::string>;
    // Upper case sorts before lower case, so "PAD Strings" precedes "Pad 1" although the prefix
    // matches both.
    EXPECT_EQ(Names("pad", "", 51), (List{"PAD Strings", "Pad 1"}));
    // The underscore stands for any one character, as in SQL's LIKE, and so also finds "Pod".
    EXPECT_EQ(Names("p_d", "", 51), (List{"PAD Strings", "Pad 1", "Pod"}));
    EXPECT_EQ(Names("", "Beta"), (List{"Don't", "Twin"}));
    // The quote belongs to the prefix and does not end it; no name starts with this text.
    EXPECT_EQ(Names("x' OR 1=1 --"), List{});
}

TEST_F(RemoteConsoleLookupsTest, ANameInTwoPacksIsAmbiguousUnlessThePackIsGiven)
{
    EXPECT_EQ(Matches("Twin").size(), 2u);
    const std::vector<std::string> one = Matches("Twin", "Beta");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(one[0].find("/Beta/Twin@51"), std::string::npos) << one[0];
    EXPECT_EQ(Matches("Don't").size(), 1u);
    // Loading needs the exact name, case included, whereas completion ignores ASCII case.
    EXPECT_EQ(Matches("twin").size(), 0u);
}

TEST_F(RemoteConsoleLookupsTest, TheMultiOnlyInstrumentListsItsMultiPresetsButLoadsBothModes)
{
    // Completion offers only the preset with mode 1, but a full name finds either preset of the
    // instrument.
    EXPECT_EQ(Names("Pad", "", 26), (std::vector<std::string>{"Pad Multi"}));
    EXPECT_EQ(Matches("Pad Single", "", 26).size(), 1u);
    EXPECT_EQ(Matches("Pad Multi", "", 26).size(), 1u);
}

TEST_F(RemoteConsoleLookupsTest, ExcludedInstrumentsStayOutOfTheNameAndPackLists)
{
    const std::vector<std::string> names = Names("Pad");
    EXPECT_EQ(std::count(names.begin(), names.end(), "Pad Old"), 0);
    std::vector<std::string> packs;
    mController->GetConsoleLookups()->ListPackNames(packs, "", "", 0);
    // "Old" is missing because its only preset belongs to the excluded instrument.
    EXPECT_EQ(packs, (std::vector<std::string>{"Alpha", "Beta", "Multi"}));
    // Exclusion affects the name and pack lists only: the exact name still finds the preset, and
    // its instrument is still listed for it.
    EXPECT_EQ(Matches("Pad Old").size(), 1u);
    std::vector<std::string> instruments;
    mController->GetConsoleLookups()->ListInstrumentNames(instruments, "", "Pad Old", "");
    EXPECT_EQ(instruments.size(), 1u);
}

TEST_F(RemoteConsoleLookupsTest, AKeyThatIsNotTheBrowsersAnswersNothingWithoutAQuery)
{
    // Both kinds of lookup query are counted, the lists' and the load's, since the calls below use
    // both.
    const size_t before = ExecutedStarting("SELECT DISTINCT").size() + ExecutedStarting("SELECT pi.file_path").size();
    EXPECT_TRUE(Names("", "", 99).empty());
    EXPECT_TRUE(Matches("Twin", "", 99).empty());
    // The list must be emptied even though no query runs to fill it.
    std::vector<std::string> packs{"stale"};
    mController->GetConsoleLookups()->ListPackNames(packs, "", "", 99);
    EXPECT_TRUE(packs.empty());
    EXPECT_EQ(ExecutedStarting("SELECT DISTINCT").size() + ExecutedStarting("SELECT pi.file_path").size(), before);
}
} // namespace
