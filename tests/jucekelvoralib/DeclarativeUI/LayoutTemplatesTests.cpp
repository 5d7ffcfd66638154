/*
 * Runs small XML fragments through the template expansion of UIBuilderUtils and compares the
 * elements that come out. The helper Walk turns each element into a line at the moment it is
 * handed out, because loop constants hold only for that moment; WalkError does the same walk and
 * returns the exception's text. The tests cover the two ways to repeat elements, for and replace,
 * with their bounds, steps and parallel sources, and then groups, items, name filters and refused
 * input. The two differ in their constants: a for loop needs unused names and removes them
 * afterwards, while a replace needs names already declared and leaves its last value in them.
 */
#include "DeclarativeUITestSupport.h"

namespace Utils = JuceKelvoraLib::DeclarativeUI::UIBuilderUtils;
using JuceKelvoraLib::DeclarativeUI::SShared;
using UITest::MessageOf;
using UITest::ThrownText;
using UITest::Xml;

namespace
{
// Each element the walk hands out, as "name title x" with the constants of that moment.
std::vector<std::string> Walk(const std::string& text, SShared& shared, int flags, const std::string& filter = "")
{
    const Xml xml(text);
    std::vector<std::string> seen;
    Utils::ForEachChildNamed(
        xml.Root(), shared, filter,
        [&](const XmlTools::Node* child) {
            // The name is built with its length, so it need not end in a zero byte.
            std::string line(child->name(), child->name_size());
            line += " " + Utils::GetStringAttribute("title", child, nullptr, shared.mStringConstants, "-");
            // The first half of the pair tells whether there is an x at all; without one the line
            // ends after the title. The value is cut to an integer to keep the expected lines
            // short.
            const auto x = Utils::EvaluateNumericAttribute("x", child, nullptr, shared.mConstants);
            if (x.first)
                line += " " + std::to_string(static_cast<int>(x.second));
            seen.push_back(line);
        },
        flags);
    return seen;
}

// Gives the exception's message, or "no exception" when the walk succeeds.
std::string WalkError(const std::string& text, SShared& shared, int flags)
{
    return MessageOf(ThrownText<CException>([&] { Walk(text, shared, flags); }));
}

using Lines = std::vector<std::string>;
// The flags of the tests that calculate with loop values: without numeric constants an expression
// such as IDX*40 could not be evaluated.
constexpr int kComponents = Utils::kSetNumericConstants | Utils::kTimeTitledLoops;
} // namespace

TEST(LayoutTemplatesTests, TheWorkedExampleBuildsThreeKnobsEitherWay)
{
    SShared shared;
    // A replace refuses a source that is not declared, so IDX needs an entry; its old value does
    // not matter because the walk overwrites it.
    shared.mStringConstants["IDX"] = "any";
    EXPECT_EQ(Walk(R"(<c><replace src="IDX" from="1" to="3"/><knob title="Knob_IDX" x="IDX*40"/></c>)", shared,
                   kComponents),
              (Lines{"knob Knob_1 40", "knob Knob_2 80", "knob Knob_3 120"}));
    EXPECT_EQ(shared.mStringConstants["IDX"], "3") << "aliases keep the last value";

    EXPECT_EQ(Walk(R"(<c><for src="COL" from="1" to="3"><knob title="Knob_COL" x="COL*40"/></for></c>)", shared,
                   kComponents),
              (Lines{"knob Knob_1 40", "knob Knob_2 80", "knob Knob_3 120"}));
    // The for loop takes its name out of both tables, the text one and the numeric one, so the
    // same name can be used by a later loop.
    EXPECT_EQ(shared.mStringConstants.count("COL"), 0u);
    EXPECT_EQ(shared.mConstants.count("COL"), 0u);
}

TEST(LayoutTemplatesTests, LoopsRunFromTheirStartToTheirBound)
{
    struct SCase
    {
        const char* mFor;
        Lines mValues;
    };
    // A loop counts down when from lies above to, and letters take the case of from: C to a gives
    // C, B, A. With inc 2, 1 to 5 gives 1, 3, 5, and inclusive 0 drops the 5. From 1 to 4 the
    // bound is never hit, so inclusive changes nothing. In the last row both counts are 2, (4 + 1)
    // / 2 and (1 + 1) / 1, so the loop is accepted, and M ends it after b although L could go on
    // to 5.
    const SCase cases[] = {
        {R"(src="L" from="C" to="a")", {"C", "B", "A"}},
        {R"(src="L" from="1" to="5" inc="2")", {"1", "3", "5"}},
        {R"(src="L" from="1" to="5" inc="2" inclusive="0")", {"1", "3"}},
        {R"(src="L" from="3" to="3")", {"3"}},
        {R"(src="L" from="3" to="3" inclusive="0")", {}},
        {R"(src="L" from="5" to="1" inc="2")", {"5", "3", "1"}},
        // A step that jumps over the bound stops before passing it.
        {R"(src="L" from="1" to="4" inc="2")", {"1", "3"}},
        {R"(src="L" from="1" to="4" inc="2" inclusive="0")", {"1", "3"}},
        {R"(src="L" from="a" to="f" inc="2")", {"a", "c", "e"}},
        {R"(src="L" from="1" to="3" src2="M" from2="a" to2="c")", {"1a", "2b", "3c"}},
        // Equal counts by (|to - from| + 1) / inc, unequal runs: the shorter one ends the loop.
        {R"(src="L" from="1" to="5" inc="2" src2="M" from2="a" to2="b")", {"1a", "3b"}},
    };
    for (const SCase& each : cases)
    {
        SShared shared;
        const std::string text = std::string("<c><for ") + each.mFor + "><e title=\"L\" /><f title=\"M\"/></for></c>";
        const Lines seen = Walk(text, shared, 0);
        Lines values;
        // The walk gives an e and an f line for each round, so lines are taken in pairs and the
        // element name is cut off. An f that still reads M means there was no second source, and
        // adds nothing.
        for (size_t i = 0; i + 1 < seen.size(); i += 2)
            values.push_back(seen[i].substr(2) + (seen[i + 1] == "f M" ? "" : seen[i + 1].substr(2)));
        EXPECT_EQ(values, each.mValues) << each.mFor;
        EXPECT_EQ(shared.mStringConstants.count("L"), 0u) << each.mFor;
        EXPECT_EQ(shared.mStringConstants.count("M"), 0u) << each.mFor;
    }
}

TEST(LayoutTemplatesTests, LoopFailuresNameTheirCause)
{
    struct SCase
    {
        const char* mText;
        std::string mMessage;
    };
    // The row that expects "no exception" pairs a rising source with a falling one: both have four
    // values, and the direction does not have to agree. The product in the last row comes to 10^12
    // and is refused as a bound before any values are counted.
    const SCase cases[] = {
        {R"(<c><for src="L" from="1" to="3" src2="M" from2="a" to2="d"><e/></for></c>)",
         "<for>: All src must have the same number of values (4 values for M conflicts with 3 for previous srcs."},
        {R"(<c><for src="ID" from="1" to="2"><e/></for></c>)",
         "Conflict in constant names in <for> node (one is a substring of the other): ID vs IDX "},
        {R"(<c><for src="IDX" from="1" to="2"><e/></for></c>)", "<for>: constant IDX must not exist !!"},
        {R"(<c><for from="1" to="2"><e/></for></c>)", "<for>: requires at least one src."},
        {R"(<c><for src="L" from="1" to="2" src2="M" from2="1"><e/></for></c>)", "<for>: src2 needs from2 and to2."},
        {R"(<c><for src="L" from="1" to="4" inc="0"><e/></for></c>)", "<for>: inc must be at least 1 (got 0)."},
        {R"(<c><for src="L" from="1" to="4" inc2="1" src2="M" from2="4" to2="1" ><e/></for></c>)", "no exception"},
        {R"(<c><for src="L" from="4" to="1" inc="-1"><e/></for></c>)", "<for>: inc must be at least 1 (got -1)."},
        {R"(<c><for src="L" from="1" to="70000"><e/></for></c>)", "<for>: L yields 70000 values, more than 65536"},
        {R"(<c><for src="L" from="1" to="1000000*1000000"><e/></for></c>)", "<for>: to out of range: 1000000000000.000000"},
    };
    for (const SCase& each : cases)
    {
        SShared shared;
        // Declared so that two rows can collide with it: ID is a part of IDX, and IDX itself is
        // taken.
        shared.mStringConstants["IDX"] = "0";
        size_t built = 0;
        const Xml xml(each.mText);
        const std::string message = MessageOf(ThrownText<CException>([&] {
            Utils::ForEachChild(xml.Root(), shared, [&](const XmlTools::Node*) { ++built; }, 0);
        }));
        EXPECT_EQ(message, each.mMessage) << each.mText;
        if (each.mMessage != "no exception")
        {
            // The whole loop is checked before the first element is handed out, so a failure
            // leaves no half-built set of children.
            EXPECT_EQ(built, 0u) << "nothing is built before the failure: " << each.mText;
        }
    }
}

TEST(LayoutTemplatesTests, NumericLoopValuesBecomeNumericConstantsOnlyWhenAsked)
{
    SShared shared;
    EXPECT_EQ(Walk(R"(<c><for src="N" from="2" to="3"><e x="N*10"/></for></c>)", shared, Utils::kSetNumericConstants),
              (Lines{"e - 20", "e - 30"}));
    // The same text without the flag: N exists as a text constant only, so the expression reader
    // does not know the letter.
    EXPECT_EQ(WalkError(R"(<c><for src="N" from="2" to="3"><e x="N*10"/></for></c>)", shared, 0),
              "Unknown character in expression N*10");
    // With numeric constants the loop name is checked against them too: X is inside PXB.
    EXPECT_EQ(WalkError(R"(<c><for src="X" from="1" to="2"><e/></for></c>)", shared, Utils::kSetNumericConstants),
              "Conflict in constant names in <for> node (one is a substring of the other): X vs PXB ");
}

// The first source may fall from 4 to 1 while the further one rises. When the first falls, from2
// names the last value of the second: four values ending at 10 start at 7. When the first rises,
// from2 is where the second starts, so X gives X, Y, Z.
TEST(LayoutTemplatesTests, ReplaceRunsDownwardWithFurtherSourcesUpward)
{
    SShared shared;
    shared.mStringConstants = {{"I", ""}, {"J", ""}};
    EXPECT_EQ(Walk(R"(<c><replace src="I" from="4" to="1" src2="J" from2="10"/><e title="I-J"/></c>)", shared,
                   kComponents),
              (Lines{"e 4-7", "e 3-8", "e 2-9", "e 1-10"}));

    // Assigning the map drops J and the values left by the first walk, so the second walk starts
    // with fresh names.
    shared.mStringConstants = {{"I", ""}, {"K", ""}};
    EXPECT_EQ(Walk(R"(<c><replace src="I" from="b" to="d" src2="K" from2="X"/><e title="I-K"/></c>)", shared, 0),
              (Lines{"e b-X", "e c-Y", "e d-Z"}));
}

TEST(LayoutTemplatesTests, ItemsGiveOneRecordEachSharingTheTableOfTheirValue)
{
    const Xml xml(R"(<c><replace src="I" from="1" to="2"><item src="A" dest="a_I"/><item src="B" dest="b_I" src2="C" dest2="c"/></replace><e/></c>)");
    // Two values times two items give four records; the child e adds none. Within one value the
    // items fill one table in turn, so the second record also holds the alias A of the first, and
    // the next value starts a new table.
    const std::vector<Utils::SAliasRecord> records = Utils::ReplaceNodeGetListOfAliasMap(xml.Root(), {});
    ASSERT_EQ(records.size(), 4u);
    using Table = std::map<std::string, std::string>;
    EXPECT_EQ(records[0].mAliases, (Table{{"I", "1"}, {"A", "a_1"}}));
    EXPECT_EQ(records[1].mAliases, (Table{{"I", "1"}, {"A", "a_1"}, {"B", "b_1"}, {"C", "c"}}));
    EXPECT_EQ(records[2].mAliases, (Table{{"I", "2"}, {"A", "a_2"}}));
    EXPECT_EQ(records[3].mAliases, (Table{{"I", "2"}, {"A", "a_2"}, {"B", "b_2"}, {"C", "c"}}));
    // A record points to the element that holds the replace, not to the replace or an item.
    EXPECT_EQ(records[0].mEntry, xml.Root());
}

TEST(LayoutTemplatesTests, GroupsDuplicateTheirOwnChildren)
{
    SShared shared;
    shared.mStringConstants = {{"G", ""}};
    // The group itself is handed out once, without a title, and then its children for each value.
    // The replace acts inside the group only, so e appears once. An e before the group is
    // accepted, while the next test shows one after it being refused.
    EXPECT_EQ(Walk(R"(<c><e title="first"/><group><replace src="G" from="1" to="2"/><f title="f_G"/></group></c>)",
                   shared, 0),
              (Lines{"e first", "group -", "f f_1", "f f_2"}));
}

TEST(LayoutTemplatesTests, DuplicationFailuresNameTheirCause)
{
    struct SCase
    {
        const char* mText;
        int mFlags;
        std::string mMessage;
    };
    // With three values, y runs to z and then past the alphabet, which is refused. From 0 to 65536
    // there are 65537 values, one more than allowed. The two rows with kExpandTemplates use forms
    // that are accepted without that flag.
    const SCase cases[] = {
        {R"(<c><group><replace src="I" from="1" to="2"/><e/></group><e/></c>)", 0,
         "Group failed in c: as soon as there is a group, we cant have different children - move it to a group "
         "wihtout replace"},
        {R"(<c><replace src="I" from="1" to="2"/><for src="L" from="1" to="2"><e/></for></c>)", 0,
         "Can't mix <for> and <replace> inside the same node"},
        {R"(<c><replace src="I" from="1" to="3" src2="K" from2="y"/><e/></c>)", 0,
         "Can't use letters in array node because it would go after Z."},
        {R"(<c><array><replace src="I" from="1" to="2"/><e/></array></c>)", Utils::kExpandTemplates,
         "<array> and <replace> nodes are not supported in this context. Use <for> instead."},
        {R"(<c><replace src="I" from="1" to="2"/><e/></c>)", Utils::kExpandTemplates,
         "<array> and <replace> nodes are not supported in this context. Use <for> instead."},
        {R"(<c><replace src="UNDECLARED" from="1" to="2"/><e/></c>)", 0,
         "Constants UNDECLARED has not be defined in constants"},
        {R"(<c><replace src="I" from="1" to="2"><item dest="x"/></replace><e/></c>)", 0,
         "Attribute (src) required not defined"},
        {R"(<c><replace src="I" from="1" to="2"><item src="K" dest="x" src2="I"/></replace><e/></c>)", 0,
         "Attribute (dest2) required not defined"},
        {R"(<c><array><replace src="I" from="0" to="65536"/><e/></array></c>)", 0,
         "<replace>: I yields 65537 values, more than 65536"},
    };
    for (const SCase& each : cases)
    {
        SShared shared;
        shared.mStringConstants = {{"I", ""}, {"K", ""}};
        EXPECT_EQ(WalkError(each.mText, shared, each.mFlags), each.mMessage) << each.mText;
    }
}

// The filter applies to the elements handed out, not to the wrappers around them: for, with and
// array are opened although none is called a, and the b elements are left out. Inside each round
// the with sets W to w, so a w follows a 1 and a 2. Filtering before the expansion would lose
// everything but the first a.
TEST(LayoutTemplatesTests, ANameFilterNeverStopsExpansion)
{
    SShared shared;
    shared.mStringConstants = {{"I", ""}};
    EXPECT_EQ(Walk(R"(<c><a title="0"/><b/><for src="L" from="1" to="2"><a title="L"/><b/><with src="W" string="w"><a title="W"/></with></for></c>)",
                   shared, 0, "a"),
              (Lines{"a 0", "a 1", "a w", "a 2", "a w"}));
    EXPECT_EQ(Walk(R"(<c><array><replace src="I" from="1" to="2"/><a title="I"/><b/></array></c>)", shared, 0, "a"),
              (Lines{"a 1", "a 2"}));
}
