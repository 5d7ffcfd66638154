// The mapping XML reader: blocks and composed names, pages, destinations, steps, conditions,
// the per-instrument rules and the files it refuses.

#include "MappingTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/XmlTools.h"

#include <climits>

using namespace MappingTest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Feeds XML text straight to the manager's reader, with no file, and checks the families and rules
// it leaves there. Start makes a new manager, so a test that reads several documents calls it in
// between to begin again without families.
class MappingXmlTest : public MappingFixture
{
protected:
    void SetUp() override
    {
        MappingFixture::SetUp();
        Start();
    }
    // Reads the children of a root element as the configuration loading does; exceptions pass.
    bool Read(const std::string& children)
    {
        // The parser works in place on this buffer and its nodes point into it, so the text is a
        // member that lasts as long as the document. A local string would leave the nodes
        // dangling.
        mText = "<rootnode>" + children + "</rootnode>";
        mDocument.clear();
        mDocument.parse<0>(mText.data());
        return mManager->LoadMappedParams(mDocument.first_node("rootnode"), "", 0);
    }
    std::string ErrorOf(const std::string& children)
    {
        // Gives the message of the exception, or an empty string when nothing was thrown, so a
        // HasSubstr check also fails if the input was accepted. A plain false from Read is not
        // reported here.
        try
        {
            Read(children);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return "";
    }
    std::vector<std::string> FamilyNames() const
    {
        std::vector<std::string> names;
        for (const MappingFamily& family : mManager->GetMappingFamilies())
            names.push_back(family.mName);
        return names;
    }
    // The at() calls throw on a missing family, page or destination, which fails the test instead
    // of reading out of range.
    const MappingFamily& Family(size_t index) const { return mManager->GetMappingFamilies().at(index); }
    const Mapping& Destination(size_t index = 0) const { return Family(0).mPages.at(0).at(index); }

    std::string mText;
    XmlTools::Document mDocument;
};

const std::string kAttack = "<param name=\"Attack\" dest_slot=\"current\"><dest name=\"A\"/></param>";

TEST_F(MappingXmlTest, BlocksRepeatTheirFamiliesUnderNumberedNames)
{
    struct SCase
    {
        const char* mCount;
        std::vector<std::string> mNames;
    };
    // Numbers start at 1 and appear only when a block repeats: a count of 3 gives Env1_ to Env3_,
    // a count of 1 gives plain Env_. A count of 0 is valid and adds no family.
    for (const SCase& entry : {SCase{"3", {"Env1_Attack", "Env2_Attack", "Env3_Attack"}}, SCase{"1", {"Env_Attack"}},
                               SCase{"0", {}}})
    {
        Start();
        EXPECT_TRUE(Read("<block name=\"Env\" nbblock=\"" + std::string(entry.mCount) + "\">" + kAttack + "</block>"));
        EXPECT_EQ(FamilyNames(), entry.mNames) << entry.mCount;
    }
    // An empty block still needs its name; the message names the element.
    EXPECT_THAT(ErrorOf("<block nbblock=\"0\"/>"), HasSubstr("Attribute (block) required not defined"));
    // An empty inner name takes the block's prefix.
    Start();
    // The underscore goes away with the inner name, so the result is "Env" and not "Env_".
    EXPECT_TRUE(Read("<block name=\"Env\" nbblock=\"1\"><param name=\"\" dest_slot=\"current\"><dest name=\"A\"/>"
                     "</param></block>"));
    EXPECT_THAT(FamilyNames(), ElementsAre("Env"));
}

TEST_F(MappingXmlTest, DirectFamiliesKeepTheRepetitionThatReadThem)
{
    EXPECT_TRUE(Read("<block name=\"Osc\" nbblock=\"2\">" + kAttack +
                     "<param name=\"Decay\" dest_slot=\"2\"><dest name=\"D\"/></param></block>"));
    std::vector<int32_t> indexes;
    for (const MappingFamily& family : mManager->GetMappingFamilies())
        indexes.push_back(family.mIndex);
    // The stored index counts from 0 while the names count from 1: both families of Osc1 have
    // index 0, both of Osc2 index 1.
    EXPECT_THAT(indexes, ElementsAre(0, 0, 1, 1));
    EXPECT_THAT(FamilyNames(), ElementsAre("Osc1_Attack", "Osc1_Decay", "Osc2_Attack", "Osc2_Decay"));
    // Direct destinations are looked up in the current slot whatever "dest_slot" says.
    EXPECT_EQ(Family(1).mDestSlot, kDestSlotCurrent);
    EXPECT_EQ(Family(1).mType, kMappingTypeDestinations);
}

TEST_F(MappingXmlTest, PagesPerInstrumentAndPerSlot)
{
    const std::string full = JuceKelvoraLib::GetInstrumentFullName(3);
    // The test gives instrument 3 by its full name and instrument 5 by its short one. It only
    // proves that both spellings work if the two names differ.
    ASSERT_NE(full, JuceKelvoraLib::GetInstrumentName(3));
    EXPECT_TRUE(Read("<param name=\"Hw\" dest_slot=\"any\"><instrument name=\"" + full +
                     "\"><dest name=\"A\"/></instrument><instrument name=\"" + JuceKelvoraLib::GetInstrumentName(5) +
                     "\"><dest name=\"B\"/></instrument></param>"));
    EXPECT_EQ(Family(0).mType, kMappingTypeInstrument);
    EXPECT_EQ(Family(0).mDestSlot, kDestSlotAny);
    // Pages are indexed by instrument, and the full set exists although only two are named. The
    // instruments left out, such as 4, have an empty page.
    ASSERT_EQ(Family(0).mPages.size(), 62u);
    EXPECT_EQ(Family(0).mPages[3].at(0).mName, "A");
    EXPECT_EQ(Family(0).mPages[5].at(0).mName, "B");
    EXPECT_TRUE(Family(0).mPages[4].empty());

    struct SCase
    {
        std::string mSlots;
        size_t mPages;
    };
    // The page count is the highest slot id plus one, in whatever order the ids come: 2 and 0 give
    // three pages, 0 and 3 give four. Ids that are skipped, here 1, leave an empty page.
    for (const SCase& entry : {SCase{"<slot id=\"2\"><dest name=\"A\"/></slot><slot id=\"0\"><dest name=\"B\"/></slot>", 3},
                               SCase{"<slot id=\"0\"><dest name=\"A\"/></slot><slot id=\"3\"><dest name=\"B\"/></slot>", 4}})
    {
        Start();
        EXPECT_TRUE(Read("<param name=\"Part\" dest_slot=\"1\">" + entry.mSlots + "</param>"));
        ASSERT_EQ(Family(0).mPages.size(), entry.mPages);
        EXPECT_TRUE(Family(0).mPages[1].empty());
        EXPECT_EQ(Family(0).mDestSlot, 1);
    }
    // A slot id makes the page count: a huge one is refused before anything is sized.
    Start();
    EXPECT_THAT(ErrorOf("<param name=\"Part\" dest_slot=\"1\"><slot id=\"1000000\"><dest name=\"A\"/></slot></param>"),
                HasSubstr("slot id 1000000"));
}

TEST_F(MappingXmlTest, FamiliesNeedExactlyOneKindOfDestinationAndAKnownInstrument)
{
    // The first case mixes slot pages with a direct destination, the second has no known child at
    // all. Both make the read return false rather than throw.
    for (const std::string& children :
         {std::string("<slot id=\"0\"><dest name=\"A\"/></slot><dest name=\"B\"/>"), std::string("<other name=\"x\"/>")})
    {
        Start();
        EXPECT_FALSE(Read("<param name=\"P\" dest_slot=\"0\">" + children + "</param>"));
    }
    // Start replaces the manager but not the captured log, so the lines of both cases are counted
    // together.
    EXPECT_EQ(Lines("mapping file: 'param' node must have either 'instrument' or 'slot' or 'default_param_name' as "
                    "children")
                  .size(),
              2u);
    Start();
    EXPECT_FALSE(Read("<param name=\"Hw\" dest_slot=\"any\"><instrument name=\"Nobody\"><dest name=\"A\"/>"
                      "</instrument></param>"));
    EXPECT_EQ(Lines("[XML] Mapping : bad instrument name found : Nobody").size(), 1u);
    // A failing family stays with what was read.
    EXPECT_THAT(FamilyNames(), ElementsAre("Hw"));
}

TEST_F(MappingXmlTest, StepsAreCountedAndDiscreteDestinationsComeFirst)
{
    // A destination with steps is discrete, one without is continuous. A, B, C puts the discrete C
    // after the continuous B and throws; the same three in the order A, C, B are accepted.
    EXPECT_THAT(ErrorOf("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\" env_step1=\"0\"/><dest name=\"B\"/>"
                        "<dest name=\"C\" env_step1=\"1\"/></param>"),
                HasSubstr("[Mapping] Cannot define a discrete parameter after a continuous parameter on mapping"));
    Start();
    EXPECT_TRUE(Read("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\" env_step1=\"0\"/><dest name=\"C\" "
                     "env_step1=\"1\"/><dest name=\"B\"/></param>"));

    // Builds env_step1 to env_step31, the longest list allowed. Adding env_step32 to the same text
    // then crosses the limit by exactly one.
    std::string steps;
    for (int n = 1; n <= 31; ++n)
        steps += " env_step" + std::to_string(n) + "=\"" + std::to_string(n) + "\"";
    Start();
    EXPECT_TRUE(Read("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\"" + steps + "/></param>"));
    EXPECT_EQ(Destination().mRange.mEnvSteps.size(), 31u);
    Start();
    EXPECT_THAT(ErrorOf("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\"" + steps + " env_step32=\"0\"/></param>"),
                HasSubstr("Does not support more than 31 steps (e.g 32 points) on envelopes"));
    // Steps stop at the first missing number.
    Start();
    // env_step2 is absent, so reading ends after "a" and "c" is never reached.
    EXPECT_TRUE(Read("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\" env_step1=\"a\" env_step3=\"c\"/></param>"));
    EXPECT_THAT(Destination().mRange.mEnvSteps, ElementsAre("a"));
    // A condition's own steps follow those of its destination.
    Start();
    // The condition starts from its destination's range: it keeps min 0.1, sets its own max 0.9
    // and appends its steps. Its numbering begins again at env_step1, yet 4 and 5 land after 1, 2,
    // 3.
    EXPECT_TRUE(Read("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\" env_step1=\"1\" env_step2=\"2\" "
                     "env_step3=\"3\" min=\"0.1\"><condition if=\"1\" param=\"B\" env_step1=\"4\" env_step2=\"5\" "
                     "max=\"0.9\"/></dest></param>"));
    const MappingRange& range = Destination().mConditions.at(0).mRange;
    EXPECT_THAT(range.mEnvSteps, ElementsAre("1", "2", "3", "4", "5"));
    EXPECT_EQ(range.mMin, "0.1");
    EXPECT_EQ(range.mMax, "0.9");
}

TEST_F(MappingXmlTest, LoopsSubstituteTheirIndexesIntoConditions)
{
    // With "from" above "to" the loop runs zero times; that is not an error and the read still
    // succeeds.
    EXPECT_TRUE(Read("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\"><for from=\"2\" to=\"1\"><condition "
                     "if=\"X\" param=\"Y\" value=\"1\"/></for></dest></param>"));
    EXPECT_TRUE(Destination().mConditions.empty());

    Start();
    // Both bounds are included, so 0 to 2 gives three conditions, and idx2 is worked out anew from
    // IDX on each pass. IDX2 contains the text IDX, so it has to be replaced first: on pass 1 "Osc
    // IDX2" must become "Osc 2", while replacing IDX first would give "Osc 12".
    EXPECT_TRUE(Read("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\"><for from=\"0\" to=\"2\" idx2=\"IDX*2\">"
                     "<condition if=\"Osc IDX2 Env IDX\" param=\"Dest IDX2\" value=\"1\"/></for></dest></param>"));
    std::vector<std::string> tested;
    std::vector<std::string> params;
    for (const MappingCondition& condition : Destination().mConditions)
    {
        tested.push_back(condition.mIf);
        params.push_back(condition.mParam);
    }
    EXPECT_THAT(tested, ElementsAre("Osc 0 Env 0", "Osc 2 Env 1", "Osc 4 Env 2"));
    EXPECT_THAT(params, ElementsAre("Dest 0", "Dest 2", "Dest 4"));

    Start();
    // idx2 may also be a constant that does not mention IDX.
    EXPECT_TRUE(Read("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\"><for from=\"1\" to=\"1\" idx2=\"3\">"
                     "<condition if=\"Osc IDX2 Env IDX\" param=\"Q\" value=\"1\"/></for></dest></param>"));
    EXPECT_EQ(Destination().mConditions.at(0).mIf, "Osc 3 Env 1");

    // A loop at the end of the int range runs once, and a long one is refused.
    Start();
    // With "to" at INT_MAX, a loop that steps an int past its bound would overflow before it could
    // end. The single pass must still give its one condition.
    const std::string last = std::to_string(INT_MAX);
    EXPECT_TRUE(Read("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\"><for from=\"" + last + "\" to=\"" + last +
                     "\"><condition if=\"X\" param=\"Y\" value=\"1\"/></for></dest></param>"));
    EXPECT_EQ(Destination().mConditions.size(), 1u);
    Start();
    // Here the range itself is too long, and it is refused with an exception instead of being
    // expanded.
    EXPECT_THAT(ErrorOf("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\"><for from=\"0\" to=\"" + last +
                        "\"><condition if=\"X\" param=\"Y\" value=\"1\"/></for></dest></param>"),
                HasSubstr("repeats more than 1024 times"));
    Start();
    EXPECT_THAT(ErrorOf("<block name=\"B\" nbblock=\"5000\">" + kAttack + "</block>"), HasSubstr("nbblock 5000"));
    // The refused block left no family behind, so its count is checked before the first repetition
    // is added.
    EXPECT_TRUE(FamilyNames().empty());
}

TEST_F(MappingXmlTest, ConditionsKeepOneFirstTestAndTheExtraTestsOnlyWithTheirParameter)
{
    // Four of the six conditions survive. F is dropped because it tests X against nothing, and G
    // because it has no "if"; E stays because if="1" needs no value.
    EXPECT_TRUE(Read("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\">"
                     "<condition if=\"X\" param=\"B\" value=\"0.5\" greater_than=\"0.2\"/>"
                     "<condition if=\"X\" param=\"C\" less_than=\"0.3\" and_if=\"Y\" and_value=\"1\" "
                     "and_greater_than=\"0.4\"/>"
                     "<condition if=\"X\" param=\"D\" less_than=\"0.3\" and_value=\"1\" and_greater_than=\"0.4\"/>"
                     "<condition if=\"1\" param=\"E\"/>"
                     "<condition if=\"X\" param=\"F\"/>"
                     "<condition param=\"G\" value=\"1\"/>"
                     "</dest></param>"));
    const std::vector<MappingCondition>& conditions = Destination().mConditions;
    ASSERT_EQ(conditions.size(), 4u);
    EXPECT_EQ(conditions[0].mValue, 0.5f);
    // When several first tests are given, "value" wins over "greater_than", and the one not used
    // stays at -1.
    EXPECT_EQ(conditions[0].mGreaterThan, -1.0f);
    EXPECT_EQ(conditions[1].mAndValue, 1.0f);
    EXPECT_EQ(conditions[1].mAndGreaterThan, 0.4f);
    // D has no and_if, so its two extra tests are ignored and stay at -1. C names Y in and_if and
    // keeps both.
    EXPECT_EQ(conditions[2].mAndValue, -1.0f);
    EXPECT_EQ(conditions[2].mAndGreaterThan, -1.0f);
    EXPECT_EQ(conditions[3].mParam, "E");
}

TEST_F(MappingXmlTest, RulesOfAHolderReplaceThoseReadBefore)
{
    EXPECT_TRUE(Read("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\" display_name=\"Alpha\">"
                     "<condition if=\"1\" param=\"B\" display_name=\"Beta\" else_param=\"C\" else_display_name=\"Gamma\"/>"
                     "<condition if=\"X\" param=\"D\" value=\"1\" display_name=\"Delta\" else_param=\"E\"/>"
                     "</dest>"
                     "<link name=\"L1\" linked_param=\"T\"/>"
                     "<link name=\"L2\" linked_param=\"T\" linked_value=\"0.5\" linked_param2=\"U\"/>"
                     "<bipolar name=\"Pan\"/><names name=\"N\" display_param_name=\"NName\"/>"
                     "</param>"));
    const ParamMappingInstrumentData& data = mManager->GetInstrumentData()[0];
    // L1 has no linked_value and is left out. L2 is kept, but its second parameter comes without a
    // value of its own, so it is cleared and the second value stays at 1.
    ASSERT_EQ(data.mLinks.size(), 1u);
    EXPECT_EQ(data.mLinks[0].mName, "L2");
    EXPECT_TRUE(data.mLinks[0].mLinkedParam2.empty());
    EXPECT_EQ(data.mLinks[0].mLinkedValue2, 1.0f);
    std::vector<std::string> rules;
    for (const DisplayRule& rule : data.mDisplayRules)
        rules.push_back(rule.mParam + "=" + rule.mDisplayName);
    // Each condition adds a rule for its parameter and then one for its else parameter; the
    // destination's own name comes last. E has no else_display_name and takes "Delta" from the
    // same condition.
    EXPECT_THAT(rules, ElementsAre("B=Beta", "C=Gamma", "D=Delta", "E=Delta", "A=Alpha"));

    // A second holder for the same entry: its (empty) rules replace the first one's.
    EXPECT_TRUE(Read("<param name=\"Q\" dest_slot=\"0\"><dest name=\"A\"/></param>"));
    // Q has no links, bipolar parameters or aliases, yet all four lists end up empty: the whole
    // set is replaced, not merged.
    EXPECT_TRUE(mManager->GetInstrumentData()[0].mLinks.empty());
    EXPECT_TRUE(mManager->GetInstrumentData()[0].mDisplayRules.empty());
    EXPECT_TRUE(mManager->GetInstrumentData()[0].mBipolarParams.empty());
    EXPECT_TRUE(mManager->GetInstrumentData()[0].mNameAliases.empty());
}

TEST_F(MappingXmlTest, RuleLoopsWithoutTheirRangeAreSkipped)
{
    // The first loop repeats its rules for 1 and 2, both included. The second has no "to", so
    // "Never" is not added, but the read as a whole still succeeds.
    EXPECT_TRUE(Read("<param name=\"P\" dest_slot=\"0\"><dest name=\"A\"/>"
                     "<for from=\"1\" to=\"2\"><bipolar name=\"Osc IDX\"/>"
                     "<display param=\"Lvl IDX\" display_name=\"Level\" cond_param=\"Mode IDX\" cond_discrete_value=\"1\"/>"
                     "</for><for from=\"1\"><bipolar name=\"Never\"/></for></param>"));
    const ParamMappingInstrumentData& data = mManager->GetInstrumentData()[0];
    EXPECT_THAT(data.mBipolarParams, ElementsAre("Osc 1", "Osc 2"));
    ASSERT_EQ(data.mDisplayRules.size(), 2u);
    // The index is also substituted in the condition's parameter, not only in the name of the
    // rule's own.
    EXPECT_EQ(data.mDisplayRules[1].mCondParam, "Mode 2");
    // The single malformed loop is logged twice, so this counts lines and not bad loops.
    EXPECT_EQ(Lines("[XML] Mapping : For Node bad formed (from and to are mandatory)").size(), 2u);
}
} // namespace
