/*
 * Checks how KColour looks up and changes named colours, turns text into colours and keeps skins,
 * comparing packed ARGB values and whole exception texts. The fixture deletes the shared instance
 * before and after a test, so a colour or skin set by one test cannot reach the next. XML goes
 * through the fixture's Parse, and the nodes it returns stay usable for the rest of that test. The
 * text parser is static and needs no instance, so its cases run as parameterised tests outside the
 * fixture.
 */
#include "UiTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
using JuceKelvoraLib::KColour;
using JuceKelvoraLib::DeclarativeUI::SShared;

class KColourTest : public UiTest::UiLogTest
{
protected:
    void SetUp() override
    {
        UiTest::UiLogTest::SetUp();
        // Whatever ran earlier in the process may have left an instance behind; without this the
        // counts and built-in values below would depend on test order.
        KColour::DeleteInstance();
    }
    void TearDown() override
    {
        // Deleted before the base tears down, the reverse of the order in SetUp.
        KColour::DeleteInstance();
        UiTest::UiLogTest::TearDown();
    }

    // Asks for the instance at each call and keeps no reference, so it still works after a test
    // deletes the instance halfway, as AFreshInstanceHasTheBuiltInValues does.
    KColour& Colours() { return *KColour::Instance(); }

    // Parses the text (kept alive by the fixture) and returns its first element.
    XmlTools::Node* Parse(const std::string& xml)
    {
        // The parser works on the characters in place and its nodes point into them. Each string
        // sits in its own heap object, so growing the vector on a second Parse moves the pointer
        // and not the characters; a short string held directly in the vector would move with its
        // inline buffer.
        mTexts.push_back(std::make_unique<std::string>(xml));
        // The document owns the returned node, so it has to be kept as well as the text.
        mDocuments.push_back(std::make_unique<XmlTools::Document>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        return mDocuments.back()->first_node();
    }

    // Declared before the documents, so the texts are destroyed after the documents that point
    // into them.
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<XmlTools::Document>> mDocuments;
    // Holds no constants of the test's own until the test adds some.
    SShared mShared;
};

TEST_F(KColourTest, NamedColoursAndTheRedFallback)
{
    EXPECT_EQ(Colours().GetColour("flare-blue").getARGB(), 0xFF008FF7u);
    // An unknown name gives opaque red instead of an exception. The second request logs again, so
    // a miss is not remembered and the count below is 2.
    EXPECT_EQ(Colours().GetColour("X").getARGB(), 0xFFFF0000u);
    EXPECT_EQ(Colours().GetColour("X").getARGB(), 0xFFFF0000u);
    EXPECT_EQ(CountLogged("gui", "error", "KColour:86 [ GetColour ] Colour X not found."), 2);
}

TEST_F(KColourTest, SetColourChangesOnlyExistingNames)
{
    Colours().SetColour("sc-hover", juce::Colour(0xFF123456u));
    EXPECT_EQ(Colours().GetColour("sc-hover").getARGB(), 0xFF123456u);
    try
    {
        Colours().SetColour("X", juce::Colour(0xFF000000u));
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_STREQ(error.what(), "Colour X not defined.(SetColour:76)");
    }
    // The refused SetColour must not leave an entry behind: the table keeps its 21 names and "X"
    // is still absent.
    EXPECT_EQ(Colours().GetColours().size(), 21u);
    EXPECT_EQ(Colours().GetColours().count("X"), 0u);
}

TEST_F(KColourTest, AFreshInstanceHasTheBuiltInValues)
{
    // The change lives in the instance alone. Once that is deleted, the next Colours() call builds
    // a new table with the built-in value.
    Colours().SetColour("window-bg", juce::Colour(0xFF010203u));
    KColour::DeleteInstance();
    EXPECT_EQ(Colours().GetColour("window-bg").getARGB(), 0xFF27272Du);
}

struct SParseCase
{
    const char* mText;
    // Alpha is in the top byte, then red, green and blue.
    uint32_t mArgb;
};

class ParseColourValueTest : public ::testing::TestWithParam<SParseCase>
{
};

TEST_P(ParseColourValueTest, GivesTheColour)
{
    EXPECT_EQ(KColour::ParseColourValue(GetParam().mText).getARGB(), GetParam().mArgb) << GetParam().mText;
}

// Eight digits carry their own alpha and six get FF, with or without "0x". In "12zzzz" the length
// is accepted and the conversion stops at the first character that is no hex digit, so 0x12 is
// left, which is blue 0x12 made opaque.
INSTANTIATE_TEST_SUITE_P(Values, ParseColourValueTest,
                         ::testing::Values(SParseCase{"white", 0xFFFFFFFF}, SParseCase{"Red", 0xFFFF0000},
                                           SParseCase{"LightBlue", 0xFFADD8E6},
                                           SParseCase{"0x11223344", 0x11223344}, SParseCase{"11223344", 0x11223344},
                                           SParseCase{"0x112233", 0xFF112233}, SParseCase{"112233", 0xFF112233},
                                           SParseCase{"12zzzz", 0xFF000012}));

class MalformedColourTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(MalformedColourTest, Raises)
{
    const std::string text = GetParam();
    try
    {
        KColour::ParseColourValue(text);
        FAIL() << "no exception for " << text;
    }
    catch (const CException& error)
    {
        // The text is repeated in the message exactly as given, including the empty one and the
        // bytes that are not UTF-8.
        EXPECT_STREQ(error.what(), ("Attribute color malformed " + text + "(jucekelvoralib/src/KColour:134)").c_str());
    }
}

// "white" is a name but "WHITE" is not, so letter case matters. "#112233" has seven characters and
// "123" three, which fit neither digit form. The last literal is split so that the "d" is not read
// as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(Texts, MalformedColourTest, ::testing::Values("WHITE", "", "#112233", "123",
                                                                  // not UTF-8: no name is looked up
                                                                  "\xC3", "re\xE9" "d"));

TEST(ParseColourValue, SixLettersThatAreNotANumberRaiseTheConversionError)
{
    // Six characters pass the length test, but there is no leading digit to convert. The error of
    // the number conversion comes out as it is, so callers of ParseColourValue can meet this type
    // as well as CException.
    EXPECT_THROW(KColour::ParseColourValue("zzzzzz"), std::invalid_argument);
}

TEST_F(KColourTest, ResolveColourLooksAtConstantsFirst)
{
    mShared.mColourConstants["accent"] = juce::Colour(0xFF0A0B0Cu);
    mShared.mStringConstants["theme"] = "accent";
    mShared.mStringConstants["myColour"] = "00ff00";

    EXPECT_EQ(Colours().ResolveColour(mShared, "accent").getARGB(), 0xFF0A0B0Cu);
    // Two steps: the string constant "theme" gives "accent", and that is then found among the
    // colour constants.
    EXPECT_EQ(Colours().ResolveColour(mShared, "theme").getARGB(), 0xFF0A0B0Cu);
    EXPECT_EQ(Colours().ResolveColour(mShared, "0x80112233").getARGB(), 0x80112233u);
    // Not a value as given; after substitution it is.
    EXPECT_EQ(Colours().ResolveColour(mShared, "myColour").getARGB(), 0xFF00FF00u);
    // Neither a constant, a colour name nor a number, so unlike GetColour there is no red fallback
    // here.
    EXPECT_THROW(Colours().ResolveColour(mShared, "nothing"), CException);
}

TEST_F(KColourTest, SkinsHoldTheirStyles)
{
    Colours().LoadSkin(Parse("<skin name=\"dark\"><style name=\"title\" color=\"ff0000\"/>"
                             "<style name=\"body\" color=\"0x8000ff00\"/></skin>"),
                       mShared);
    // The six digits in the skin became opaque, while the eight digits of "body" keep their alpha
    // of 0x80.
    EXPECT_EQ(Colours().GetSkinColour("dark", "title").getARGB(), 0xFFFF0000u);
    EXPECT_EQ(Colours().GetSkinColour("dark", "body").getARGB(), 0x8000FF00u);
    try
    {
        Colours().GetSkinColour("dark", "third");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        // A missing style and a missing skin raise different texts, so a caller can tell which of
        // the two names was wrong.
        EXPECT_STREQ(error.what(), "This font style doesn't exist(jucekelvoralib/src/KColour:97)");
    }
    try
    {
        Colours().GetSkinColour("light", "title");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_STREQ(error.what(), "This skin doesn't exist(jucekelvoralib/src/KColour:93)");
    }
}

TEST_F(KColourTest, SkinsOfOneNameMergeAndTheLaterStyleWins)
{
    Colours().LoadSkin(Parse("<skin name=\"dark\"><style name=\"a\" color=\"111111\"/>"
                             "<style name=\"b\" color=\"222222\"/></skin>"),
                       mShared);
    // Loading a skin name again adds to the stored skin instead of replacing it: "a" survives from
    // the first load and "b" goes from 222222 to 333333.
    Colours().LoadSkin(Parse("<skin name=\"dark\"><style name=\"b\" color=\"333333\"/></skin>"), mShared);
    EXPECT_EQ(Colours().GetSkinColour("dark", "a").getARGB(), 0xFF111111u);
    EXPECT_EQ(Colours().GetSkinColour("dark", "b").getARGB(), 0xFF333333u);
}

TEST_F(KColourTest, AStyleWithoutColourRaisesAndEarlierStylesStay)
{
    try
    {
        Colours().LoadSkin(Parse("<skin name=\"dark\"><style name=\"a\" color=\"111111\"/><style name=\"b\"/></skin>"),
                           mShared);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_STREQ(error.what(),
                     "Attribute color empty - should be tested before calling function(jucekelvoralib/src/KColour:179)");
    }
    // Styles are stored as they are read. The exception at "b" does not undo "a", so a failed load
    // can leave a partly filled skin.
    EXPECT_EQ(Colours().GetSkinColour("dark", "a").getARGB(), 0xFF111111u);
}

TEST_F(KColourTest, ColourAttributesOfANodeOrItsStyle)
{
    // The two nodes have no attribute in common, so each lookup below can be met from one place
    // alone.
    XmlTools::Node* style = Parse("<style border-color=\"00ff00\"/>");
    XmlTools::Node* node = Parse("<button bg-color=\"0000ff\"/>");
    EXPECT_EQ(Colours().GetRequiredColourAttribute("bg-color", node, style, mShared, "").getARGB(), 0xFF0000FFu);
    // The button has no border colour, so the value comes from its style.
    EXPECT_EQ(Colours().GetRequiredColourAttribute("border-color", node, style, mShared, "").getARGB(), 0xFF00FF00u);
    // Neither node has the attribute, so the default comes back unchanged, alpha 0x12 included.
    EXPECT_EQ(Colours().GetColourAttributeOr("text-color", node, style, juce::Colour(0x12345678u), mShared).getARGB(),
              0x12345678u);
    try
    {
        // The last argument becomes the prefix of the message, which tells the reader of the error
        // which element lacked the attribute.
        Colours().GetRequiredColourAttribute("text-color", node, style, mShared, "button");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_STREQ(error.what(), "button: Attribute (text-color) required not defined(jucekelvoralib/src/KColour:189)");
    }
}
} // namespace
