// The rules of instrument 22: highlighted parameters, modulation sources decoded by the
// version, the macros and the effect slots; and the name matcher against the regular
// expressions it stands for.

#include "jucekelvoralib/src/sounddesign/RuvelleNameMatch.h"

#include "RuleTestSupport.h"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace RuleTest
{
namespace
{
using Values = std::map<std::string, float>;

// The index is the macro number itself, so entry 0 is an empty filler and callers loop from 1 to
// 4. Reading entry 0 would give an empty parameter name.
const std::string kMacroParam[] = {"", "Modulations_A_Macro 1_Amount", "Modulations_A_Macro 2_Amount",
                                   "Modulations_A_Macro 3_Amount", "Modulations_A_Macro 4_Amount"};
const std::string kWheelParam = "Modulations_A_MW_Amount";

// One row of the table test. The preset starts as Settled() makes it; then mRemoved is erased and
// mAdded is written, in that order. A row that removes a routing and adds a source therefore asks
// whether the source alone satisfies the rule.
struct SHighlightCase
{
    const char* mInput;
    std::string mVersion;
    int mHighlights;
    std::vector<std::string> mRemoved;
    Values mAdded;
    // Guidelines and failures are kept without their frame; FramedAll puts the name of instrument
    // 22 around them before the comparison.
    std::vector<std::string> mGuidelines;
    std::vector<std::string> mFailures;
};

// Two highlights, the wheel and every macro routed, both effects selected.
PresetData Settled(const std::string& version, int highlights)
{
    PresetData preset = MakePreset(22);
    preset.mId.mInstrumentVersion = version;
    // Each key has its own number, so the metadata holds exactly the requested count. All of them
    // share the value "Cutoff", and 8 of them still pass, so keys are counted and not distinct
    // values.
    for (int i = 0; i < highlights; ++i)
        preset.mId.mMetadata["Highlight_" + std::to_string(i)] = "Cutoff";
    // The assignment replaces whatever MakePreset put into the map. The amounts are 0.0 on
    // purpose: the wheel and the macros count as routed because the name is present, whatever its
    // value.
    preset.mValues = {{kWheelParam, 0.0f}, {"FX1_ModuleType", 0.5f}, {"FX2_ModuleType", 0.5f}};
    for (int macro = 1; macro <= 4; ++macro)
        preset.mValues[kMacroParam[macro]] = 0.0f;
    return preset;
}
} // namespace

class HighlightTest : public CheckerTest
{
protected:
    // Lines logged under "Preset Guideline" at error with the text.
    size_t GuidelineErrorLines(const std::string& text) const
    {
        // The text has to follow the level column directly, so a log line whose message begins
        // with anything else is not counted. The result covers every line the sink returns, and
        // callers compare two counts taken around a check.
        const std::vector<std::string> lines = SinkLines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            // Fields are padded: "| Preset Guideline | error  | " + text.
            return line.find("| Preset Guideline | error  | " + text) != std::string::npos;
        }));
    }
};

TEST_F(HighlightTest, Table)
{
    const std::string missing = "ERROR : No Ruvelle version in the preset";
    const std::string wheel = ": Modwheel is not assigned";
    // Rows come in pairs that differ in one thing. With the wheel amount removed, side-chain 0.7
    // satisfies the wheel rule for 1.2.0 but leaves the guideline for 1.1.0, so the decoding must
    // depend on the version. The two rows without a usable version carry two sources yet expect a
    // single failure, so the failure is reported once per preset and not once per source.
    const std::vector<SHighlightCase> cases = {
        {"2 highlights", "1.2.0", 2, {}, {}, {}, {}},
        {"8 highlights", "1.2.0", 8, {}, {}, {}, {}},
        {"1 highlight", "1.2.0", 1, {}, {}, {": Invalid number (2-8) of highlighted parameters. Current: 1"}, {}},
        {"9 highlights", "1.2.0", 9, {}, {}, {": Invalid number (2-8) of highlighted parameters. Current: 9"}, {}},
        {"1.2.0, side-chain 0.7 is the wheel", "1.2.0", 2, {kWheelParam}, {{"Modulations_LFO_SideChain", 0.7f}}, {}, {}},
        {"1.1.0, side-chain 0.7 is entry 17", "1.1.0", 2, {kWheelParam}, {{"Modulations_LFO_SideChain", 0.7f}}, {wheel}, {}},
        {"1.1.0, combinator 0.5 is macro 1", "1.1.0", 2, {kMacroParam[1]}, {{"Combinate1_Source", 0.5f}}, {}, {}},
        {"1.2.0, source 1.0 is entry 25", "1.2.0", 2, {kWheelParam}, {{"Modulations_LFO_SideChain", 1.0f}}, {wheel}, {}},
        {"empty version, two sources",
         "",
         2,
         {},
         {{"Modulations_LFO_SideChain", 0.7f}, {"Combinate1_Source", 0.5f}},
         {},
         {missing}},
        {"version not beginning with a number",
         "v12",
         2,
         {},
         {{"Modulations_LFO_SideChain", 0.7f}, {"Combinate1_Source", 0.5f}},
         {},
         {missing}},
        {"macro 3 amount at 0", "1.2.0", 2, {kMacroParam[3]}, {{"Modulations_Osc1_Macro 3_Amount", 0.0f}}, {}, {}},
        {"a name longer than the stack", "1.2.0", 2, {kWheelParam},
         {{"Modulations_" + std::string(1 << 20, 'x') + "_MW_Amount", 0.0f}}, {}, {}},
        {"second effect missing", "1.2.0", 2, {"FX2_ModuleType"}, {}, {": Invalid FX configuration"}, {}},
    };
    // Every row runs a second time under a decimal comma, because reading the version or a number
    // through the locale could change the result.
    for (const bool comma : {false, true})
        for (const SHighlightCase& highlight : cases)
        {
            SCOPED_TRACE(std::string(highlight.mInput) + (comma ? ", decimal comma" : ""));
            std::optional<ScopedCommaLocale> locale;
            if (comma)
            {
                locale.emplace();
                // Without this stop a machine lacking the locale would run the plain case twice
                // and seem to cover the comma.
                ASSERT_TRUE(locale->Active());
            }
            PresetData preset = Settled(highlight.mVersion, highlight.mHighlights);
            for (const std::string& name : highlight.mRemoved)
                preset.mValues.erase(name);
            for (const auto& [name, value] : highlight.mAdded)
                preset.mValues[name] = value;
            // Taken before the check because the sink may already hold the same line from earlier
            // rows; only the difference belongs to this row.
            const size_t linesBefore = GuidelineErrorLines("No Ruvelle version in the preset");
            // A copy of the whole map, since the rules of this instrument may only look. A lookup
            // that adds a missing name at zero would show up here, for instance FX2_ModuleType in
            // the last row.
            const Values before = preset.mValues;
            Check(preset);
            EXPECT_EQ(Messages(mWarnings), FramedAll(22, highlight.mGuidelines, false));
            EXPECT_EQ(Messages(mErrors), FramedAll(22, highlight.mFailures, true));
            EXPECT_EQ(GuidelineErrorLines("No Ruvelle version in the preset") - linesBefore,
                      highlight.mFailures.size());
            EXPECT_EQ(preset.mValues, before);
        }
}

TEST_F(HighlightTest, OnlyKeysBeginningWithTheWordCount)
{
    // One valid key plus two near misses. If the word were accepted in the middle of a key or in
    // lower case, the count would be 2 or 3, both within the allowed range, and the expected
    // guideline would vanish.
    PresetData preset = Settled("1.2.0", 1);
    preset.mId.mMetadata["XHighlight_a"] = "x";
    preset.mId.mMetadata["highlight_b"] = "x";
    Check(preset);
    EXPECT_EQ(Messages(mWarnings), FramedAll(22, {": Invalid number (2-8) of highlighted parameters. Current: 1"}, false));
}

TEST_F(HighlightTest, EmptyMapGivesEveryGuidelineButNoVersionFailure)
{
    // Clearing the parameters leaves the metadata alone, so the two highlights still satisfy their
    // rule. The version is empty, but with no source parameter there is nothing to decode and
    // hence no failure.
    PresetData preset = Settled("", 2);
    preset.mValues.clear();
    Check(preset);
    // The order matters in this comparison: wheel, macros 1 to 4, then the effects.
    EXPECT_EQ(Messages(mWarnings), FramedAll(22, {": Modwheel is not assigned", ": Macro1 is not assigned",
                                             ": Macro2 is not assigned", ": Macro3 is not assigned",
                                             ": Macro4 is not assigned", ": Invalid FX configuration"},
                                            false));
    EXPECT_TRUE(mErrors.mResults.empty());
    EXPECT_TRUE(preset.mValues.empty());
}

TEST(RuvelleNameMatch, AnswersAsTheRegularExpressions)
{
    // The second underscore is required in addition to the one ending the prefix, so
    // "Modulations_MW_Amount" fails and "Modulations__MW_Amount" matches. A dot does not match a
    // line break, which is why a break before the suffix spoils the match while one after it does
    // not.
    const std::regex wheel("^Modulations_.*?_MW_Amount.*");
    // A digit outside 1 to 4 does not end the search: the lazy part grows on to a later macro, so
    // "Macro 5_Amount_Macro 2_Amount" gives 2.
    const std::regex macro("^Modulations_.*?_Macro ([1-4])_Amount.*");
    // There is no end anchor, so "_SideChainX" matches as well.
    const std::regex sideChain("^Modulations_.*?_SideChain");
    const std::regex combinator("^Combinate.*?_Source");
    const std::regex highlight("^Highlight_.*");
    const std::vector<std::string> names = {
        "", "Modulations_", "Modulations_MW_Amount", "Modulations__MW_Amount", "Modulations_\n_MW_Amount",
        "Modulations_a\r_MW_Amount", "Modulations_a_MW_Amount\n", "Modulations_a_MW_AmountX", "XModulations__MW_Amount",
        "Modulations_x_Macro 5_Amount_Macro 2_Amount", "Modulations_Osc1_Macro 3_Amount", "Modulations_Macro 1_Amount",
        "Modulations_a_Macro 4_AmountX", "Modulations_a_Macro 0_Amount", "Modulations_a_Macro 1_Amoun",
        "Modulations_\n_Macro 1_Amount", "Modulations_a_Macro 2_Amount\nx_Macro 3_Amount", "Modulations__Macro 1_Amount",
        "Modulations_a_SideChain", "Modulations_SideChain", "Modulations_a\n_SideChain", "Modulations_a_SideChainX",
        "Combinate_Source", "Combinate1_Source", "CombinateX\n_Source", "Combinat_Source", "Highlight_", "Highlight",
        "XHighlight_a", "highlight_a", "Highlight_\n"};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsModWheelAmountName(name), std::regex_search(name, wheel));
        EXPECT_EQ(IsSideChainSourceName(name), std::regex_search(name, sideChain));
        EXPECT_EQ(IsCombinatorSourceName(name), std::regex_search(name, combinator));
        EXPECT_EQ(IsHighlightKey(name), std::regex_search(name, highlight));
        std::smatch group;
        // The group holds a single digit from 1 to 4, so stoi cannot throw; 0 stands for no match.
        const int expected = std::regex_search(name, group, macro) ? std::stoi(group[1].str()) : 0;
        EXPECT_EQ(MacroAmountNumber(name), expected);
    }
    // These fixed answers hold independently of the expressions above, so a mistake shared by
    // expression and matcher would still be noticed.
    EXPECT_EQ(MacroAmountNumber("Modulations_x_Macro 5_Amount_Macro 2_Amount"), 2);
    EXPECT_TRUE(IsModWheelAmountName("Modulations__MW_Amount"));
    EXPECT_FALSE(IsModWheelAmountName("Modulations_MW_Amount"));
}

TEST(RuvelleNameMatch, MegabyteNamesAreAnswered)
{
    // 1 << 20 is 1048576 characters. A backtracking expression engine that recurses per character
    // can run out of stack on such a name, so the expected answers are written out here and
    // std::regex is not asked.
    const std::string middle(1 << 20, 'x');
    EXPECT_TRUE(IsModWheelAmountName("Modulations_" + middle + "_MW_Amount"));
    EXPECT_FALSE(IsSideChainSourceName("Modulations_" + middle));
    EXPECT_EQ(MacroAmountNumber("Modulations_" + middle + "_Macro 4_Amount"), 4);
    EXPECT_TRUE(IsCombinatorSourceName("Combinate" + middle + "_Source"));
}
} // namespace RuleTest
