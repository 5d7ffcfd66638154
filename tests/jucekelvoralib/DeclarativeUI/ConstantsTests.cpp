/*
 * Feeds small constants nodes to a UI builder and checks the tables of numbers, strings and
 * colours that it fills, the names it refuses and the macros it adds. Build parses the XML text
 * and hands its root to mBuilder, and the tests then read the outcome back through Shared().
 * Entries go in one after another, so a later one can use an earlier one, and what was entered
 * before a stop stays. The refusal cases run on a separate builder each, and the macro test passes
 * a null node so that nothing but the builder's own entries appears.
 */
#include "DeclarativeUITestSupport.h"

using UITest::MessageOf;
using UITest::ThrownText;
using UITest::Xml;

namespace
{
class ConstantsTest : public UITest::BuilderTest
{
protected:
    bool Build(const std::string& constants, bool reset = true)
    {
        const Xml xml(constants);
        return mBuilder.BuildConstantsAndMacrosNode(xml.Root(), reset);
    }

    std::string BuildError(const std::string& constants)
    {
        return MessageOf(ThrownText<CException>([&] { Build(constants); }));
    }
};
} // namespace

TEST_F(ConstantsTest, ElementsFillTheThreeTablesInDocumentOrder)
{
    // The order matters: HALF can be worked out because WIDTH is already entered (40*2 = 80, then
    // 80/2 = 40). In strings the earlier name is replaced inside the text, so BASE_big becomes
    // knob_big.
    EXPECT_TRUE(Build(R"(<constants>
        <double name="WIDTH" value="40*2"/>
        <double name="HALF" value="WIDTH/2"/>
        <string name="BASE" value="knob"/>
        <string name="LABEL" value="BASE_big"/>
        <color name="RED" value="FFFF0000"/>
      </constants>)"));
    EXPECT_EQ(Shared().mConstants.at("WIDTH"), 80.0);
    EXPECT_EQ(Shared().mConstants.at("HALF"), 40.0);
    EXPECT_EQ(Shared().mStringConstants.at("LABEL"), "knob_big");
    EXPECT_EQ(Shared().mColourConstants.at("RED").getARGB(), 0xFFFF0000u);
    EXPECT_EQ(JuceKelvoraLib::DeclarativeUI::UIBuilder::GetConstStringAlias(Shared(), "BASE"), "knob");
    const std::string missing = ThrownText<CException>(
        [&] { JuceKelvoraLib::DeclarativeUI::UIBuilder::GetConstStringAlias(Shared(), "N"); });
    // The part before the parenthesis is compared whole. What follows starts with the throwing
    // function's name, and only that start is checked.
    EXPECT_EQ(missing.substr(0, missing.find('(')), "String constant is missing : N");
    EXPECT_NE(missing.find("(GetConstStringAlias:"), std::string::npos);
}

TEST_F(ConstantsTest, RefusedNamesAndValuesFailWithTheirTexts)
{
    struct SCase
    {
        const char* mElement;
        std::string mMessage;
    };
    // A clash is found in both directions: PWM contains the existing PW, while C is contained in
    // the existing C1. The message names the new constant first, and the space at its end is part
    // of the text.
    const SCase cases[] = {
        {R"(<double name="PWM" value="1"/>)", "Conflict in constant names (one is a substring of the other): PWM vs PW "},
        {R"(<double name="X" value="1"/>)", "Conflict in constant names (one is a substring of the other): X vs PXB "},
        {R"(<double name="A" value="1"/><double name="A" value="2"/>)",
         "Conflict in constant names (one is a substring of the other): A vs A "},
        {R"(<string name="S" value="1"/><string name="SS" value="2"/>)",
         "Conflict in constant names (one is a substring of the other): SS vs S "},
        {R"(<color name="C1" value="FF000000"/><color name="C" value="FF000000"/>)",
         "Conflict in color constant names (one is a substring of the other): C vs C1 "},
        {R"(<string name="BLOCK" value="1"/>)", "Constant BLOCK conflicts with macro BLOCK_IDX reserved by ParamBlockSelector."},
        {R"(<string name="MY_BLOCK_IDX_2" value="1"/>)",
         "Constant MY_BLOCK_IDX_2 conflicts with macro BLOCK_IDX reserved by ParamBlockSelector."},
        {R"(<double name="1A" value="1"/>)", "Constants can't begin with a '-' or a number: 1A"},
        {R"(<double name="-A" value="1"/>)", "Constants can't begin with a '-' or a number: -A"},
        {R"(<string name="" value="1"/>)", "Constants can't begin with a '-' or a number: "},
        {R"(<double value="1"/>)", "Attribute (name) required not defined"},
        {R"(<double name="A"/>)", "Attribute (value) required not defined"},
        {R"(<double name="A" value="2*"/>)", "Unexpected end of expression 2*"},
    };
    for (const SCase& each : cases)
    {
        // A fresh builder per case keeps the names apart. With a shared one, the A entered by one
        // case would make the next A fail with the conflict text instead of its own.
        UITest::TestBuilder builder(&mPresets);
        const Xml xml(std::string("<constants>") + each.mElement + "</constants>");
        EXPECT_EQ(MessageOf(ThrownText<CException>([&] { builder.BuildConstantsAndMacrosNode(xml.Root(), true); })),
                  each.mMessage)
            << each.mElement;
    }
}

TEST_F(ConstantsTest, IgnoreIfExistsKeepsTheFirstValue)
{
    // Without ignore-if-exists the second A would throw the conflict shown in the test above. With
    // it the entry is skipped and the first value stays.
    EXPECT_TRUE(Build(R"(<constants><double name="A" value="1"/><double name="A" value="2" ignore-if-exists="1"/>
        <string name="T" value="a"/><string name="T" value="b" ignore-if-exists="1"/></constants>)"));
    EXPECT_EQ(Shared().mConstants.at("A"), 1.0);
    EXPECT_EQ(Shared().mStringConstants.at("T"), "a");
}

TEST_F(ConstantsTest, AnUnknownElementStopsTheNodeAndTheAnswerIsFalse)
{
    EXPECT_FALSE(Build(R"(<constants><double name="BEFORE" value="1"/><int name="N" value="2"/><double name="AFTER" value="3"/></constants>)"));
    // The unknown element gives false rather than an exception, and nothing is rolled back: BEFORE
    // stays entered, AFTER is not reached.
    EXPECT_EQ(Shared().mConstants.count("BEFORE"), 1u);
    EXPECT_EQ(Shared().mConstants.count("AFTER"), 0u);
    EXPECT_TRUE(Logged("[BuildConstantsAndMacrosNode] [XML] Constants Node not existing int title = N"));
}

TEST_F(ConstantsTest, TheSkinGoesToTheImageManagerAndNotToTheStrings)
{
    EXPECT_TRUE(Build(R"(<constants><string name="__SKIN__" value="dark"/></constants>)"));
    EXPECT_EQ(JuceKelvoraLib::KelvoraImageManager::Instance()->GetSkin(), "dark");
    EXPECT_EQ(Shared().mSkin, "dark");
    EXPECT_EQ(Shared().mStringConstants.count("__SKIN__"), 0u);
    // With no entry in the string table the name resolves to itself.
    EXPECT_EQ(ResolveConstant("__SKIN__", Shared().mStringConstants), "__SKIN__");
    EXPECT_TRUE(Logged("[XML] Set Current skin to dark"));
}

TEST_F(ConstantsTest, MacrosDescribeTheSituationOfTheBuild)
{
    mBuilder.mHasPresetState = true;
    mBuilder.mInstruments = {"0", "1 Lead", "1 Pad", "3"};
    mBuilder.SetHosted(true);
    mPresets.mSoundDesign = true;
    // A value other than 0 makes the reset of the placeholder visible.
    Shared().mConstants["PW"] = 640.0;
    // A null node is accepted: the macros are entered and the answer is true.
    EXPECT_TRUE(mBuilder.BuildConstantsAndMacrosNode(nullptr, true));
    EXPECT_EQ(Shared().mConstants.at("PW"), 0.0) << "placeholders are reset";
    EXPECT_EQ(Shared().mConstants.at("INSTRUMENTS_NB"), 4.0);
    EXPECT_EQ(Shared().mConstants.at("VARIATIONS_NB"), 3.0);
    EXPECT_EQ(Shared().mConstants.at("__HOSTED__"), 1.0);
    EXPECT_EQ(Shared().mConstants.at("SOUND_DESIGN_MODE"), 1.0);

    // An existing macro keeps its value; without reset none is entered.
    Shared().mConstants["__HOSTED__"] = 7.0;
    EXPECT_TRUE(mBuilder.BuildConstantsAndMacrosNode(nullptr, true));
    EXPECT_EQ(Shared().mConstants.at("__HOSTED__"), 7.0);

    // This builder gets the same instruments but 1 as its second argument. It then enters
    // SOUND_DESIGN_MODE but neither of the two instrument counts.
    UITest::TestBuilder part(&mPresets, 1);
    part.mHasPresetState = true;
    part.mInstruments = mBuilder.mInstruments;
    EXPECT_TRUE(part.BuildConstantsAndMacrosNode(nullptr, true));
    EXPECT_EQ(part.GetShared().mConstants.count("INSTRUMENTS_NB"), 0u);
    EXPECT_EQ(part.GetShared().mConstants.count("VARIATIONS_NB"), 0u);
    EXPECT_EQ(part.GetShared().mConstants.at("SOUND_DESIGN_MODE"), 1.0);

    UITest::TestBuilder unreset(&mPresets);
    EXPECT_TRUE(unreset.BuildConstantsAndMacrosNode(nullptr, false));
    EXPECT_EQ(unreset.GetShared().mConstants.count("__HOSTED__"), 0u);
}
