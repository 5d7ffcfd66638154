#include "DeclarativeUITestSupport.h"

namespace Utils = JuceKelvoraLib::DeclarativeUI::UIBuilderUtils;
using JuceKelvoraLib::DeclarativeUI::SShared;
using UITest::MessageOf;
using UITest::ThrownText;
using UITest::Xml;

namespace
{
// The titles the walk hands out, or the failure's message.
std::vector<std::string> Titles(const std::string& text, SShared& shared)
{
    const Xml xml(text);
    std::vector<std::string> titles;
    try
    {
        Utils::ForEachChild(
            xml.Root(), shared,
            [&](const XmlTools::Node* child) {
                std::string title = Utils::GetStringAttribute("title", child, nullptr, shared.mStringConstants, "-");
                const auto x = Utils::EvaluateNumericAttribute("x", child, nullptr, shared.mConstants);
                if (x.first)
                    title += "@" + std::to_string(static_cast<int>(x.second));
                titles.push_back(title);
            },
            0);
    }
    catch (const CException& error)
    {
        titles.push_back(MessageOf(error.what()));
    }
    return titles;
}

using Lines = std::vector<std::string>;
} // namespace

TEST(ScopedNodesTests, IfBuildsItsChildrenWhenTheConstantSaysSo)
{
    struct SCase
    {
        const char* mCondition;
        Lines mResult;
    };
    const SCase cases[] = {
        {R"(constant="ONE")", {"in"}},
        {R"(constant="ZERO")", {}},
        {R"(constant="TEXT_ONE")", {"in"}},
        {R"(constant="TEXT_ZERO")", {}},
        {R"(constant="FRAC")", {"in"}},
        {R"(constant="TWO")", {"<if>: constant must evaluate to 0 or 1."}},
        {R"(constant="TWO" positive_or_negative="")", {"in"}},
        {R"(constant="-1" positive_or_negative="1")", {}},
        {R"(constant="1/0")", {"<if>: constant must evaluate to 0 or 1."}},
        {R"(value="1")", {"if: Attribute (constant) required not defined"}},
    };
    for (const SCase& each : cases)
    {
        SShared shared;
        shared.mConstants.insert({{"ONE", 1.0}, {"ZERO", 0.0}, {"FRAC", 1.7}, {"TWO", 2.0}});
        shared.mStringConstants = {{"TEXT_ONE", "1"}, {"TEXT_ZERO", "0"}};
        EXPECT_EQ(Titles(std::string("<c><if ") + each.mCondition + "><e title=\"in\"/></if></c>", shared), each.mResult)
            << each.mCondition;
    }
}

TEST(ScopedNodesTests, WithDefinesConstantsForItsChildrenOnly)
{
    SShared shared;
    EXPECT_EQ(Titles(R"(<c><with src="LBL" string="hello" src2="OFF" double2="3*4"><e title="LBL_x" x="OFF"/></with><e title="LBL_x"/></c>)",
                     shared),
              (Lines{"hello_x@12", "LBL_x"}));
    EXPECT_EQ(shared.mStringConstants.count("LBL"), 0u);
    EXPECT_EQ(shared.mConstants.count("OFF"), 0u);
    // A number is not a text, nor a text a number.
    EXPECT_EQ(Titles(R"(<c><with src="NUM" double="5"><e title="NUM"/></with></c>)", shared), (Lines{"NUM"}));
    EXPECT_EQ(Titles(R"(<c><with src="TXT" string="5"><e x="TXT"/></with></c>)", shared),
              (Lines{"Unknown character in expression TXT"}));
}

TEST(ScopedNodesTests, WithFailuresNameTheirCause)
{
    struct SCase
    {
        const char* mText;
        std::string mMessage;
    };
    const SCase cases[] = {
        {R"(<c><with src="A1" double="5" src2="B1" double2="A1*2"><e/></with></c>)",
         "Unknown character in expression A1*2"},
        {R"(<c><for src="Q" from="1" to="2"><with src="Q" string="a"><e/></with></for></c>)",
         "<with>: constant Q must not exist !!"},
        {R"(<c><with src="LOOP"><e/></with></c>)", "<with>: src needs string or double."},
        {R"(<c><with src="A" string="x" src2="B" string2="y" double2="1"><e/></with></c>)",
         "<with>: src2 can't have both string2 and double2."},
        {R"(<c><with src="PW" double="1"><e/></with></c>)", "<with>: constant PW must not exist !"},
        {R"(<c><with src="NAME_2" string="1"><e/></with></c>)",
         "Conflict in constant names in <with> node (one is a substring of the other): NAME_2 vs NAME "},
    };
    for (const SCase& each : cases)
    {
        SShared shared;
        shared.mStringConstants = {{"NAME", "n"}};
        EXPECT_EQ(Titles(each.mText, shared), (Lines{each.mMessage})) << each.mText;
    }
}

TEST(ScopedNodesTests, ALoopOrWithWhoseChildFailsLeavesNoConstantBehind)
{
    // The child's x does not evaluate: the walk throws from inside the loop.
    for (const char* failing : {R"(<c><for src="COL" from="1" to="3"><e x="1+"/></for></c>)",
                                R"(<c><with src="COL" string="a" src2="ROW" double2="2"><e x="1+"/></with></c>)"})
    {
        SShared shared;
        ASSERT_EQ(Titles(failing, shared).size(), 1u) << failing;
        EXPECT_EQ(shared.mStringConstants.count("COL"), 0u) << failing;
        EXPECT_EQ(shared.mConstants.count("ROW"), 0u) << failing;
        // The same names build again in the same build.
        EXPECT_EQ(Titles(R"(<c><for src="COL" from="1" to="2"><e title="k_COL"/></for></c>)", shared),
                  (Lines{"k_1", "k_2"}))
            << failing;
    }
}
