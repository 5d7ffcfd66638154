/*
 * Checks how attributes of a UI description are read as numbers, texts and booleans. A reader
 * looks in the element first, then in its predefined style, and falls back to the caller's default
 * or fails if the attribute is required. Numbers are evaluated as expressions with named constants
 * and compared with a maximum, while texts have string constants substituted. The last part
 * compares a prepared lookup over the same two nodes with the plain search, name by name. Failures
 * are compared by their full message.
 */
#include "DeclarativeUITestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributeLookup.h"

#include <cfloat>
#include <climits>

namespace Utils = JuceKelvoraLib::DeclarativeUI::UIBuilderUtils;
using UITest::MessageOf;
using UITest::ThrownText;
using UITest::Xml;

namespace
{
// Numeric and string constants are separate tables: W means 10 only to the numeric readers, and
// NAME means knob only to the text readers.
const Utils::NumericConstants kNumbers{{"W", 10.0}, {"HALF", 0.5}};
const Utils::StringConstants kStrings{{"NAME", "knob"}, {"STYLE_ALIAS", "Big"}};
} // namespace

TEST(AttributeReadersTests, NumbersAreExpressionsTruncatedByTheIntegerReaders)
{
    // The expression in c is 10 * 2 + 0.5 = 20.5. The integer readers cut towards zero, so 2.9
    // gives 2 and -2.9 gives -2.
    const Xml xml(R"(<e t="1.5" a="2.9" b="-2.9" c="W*2+HALF" d="" big="30000*1000000" inf="1/0" neg="-1" max="7"/>)");
    const XmlTools::Node* e = xml.Root();
    EXPECT_EQ(Utils::CheckAttributeRange<int>("a", e, nullptr, 0, kNumbers, INT_MAX), 2);
    EXPECT_EQ(Utils::CheckAttributeRange<int>("b", e, nullptr, 0, kNumbers, INT_MAX), -2);
    EXPECT_EQ(Utils::GetDoubleAttribute("c", e, nullptr, kNumbers, 0.0, DBL_MAX), 20.5);
    EXPECT_EQ(Utils::CheckAttributeRange<size_t>("a", e, nullptr, 0, kNumbers, 100), 2u);
    EXPECT_EQ(Utils::GetFloatAttribute("c", e, nullptr, 0.0f, kNumbers, FLT_MAX), 20.5f);

    // The flag tells an absent attribute from one that evaluates to 0, and absence does not throw
    // here.
    const std::pair<bool, double> absent = Utils::EvaluateNumericAttribute("zz", e, nullptr, kNumbers);
    EXPECT_FALSE(absent.first);
    EXPECT_EQ(Utils::EvaluateNumericAttribute("c", e, nullptr, kNumbers), std::make_pair(true, 20.5));

    // At the maximum passes; a default above it comes back unchanged.
    EXPECT_EQ(Utils::CheckAttributeRange<int>("max", e, nullptr, 0, kNumbers, 7), 7);
    EXPECT_EQ(Utils::CheckAttributeRange<int>("zz", e, nullptr, 99, kNumbers, 7), 99);
    EXPECT_EQ(Utils::GetFloatAttribute("zz", e, nullptr, 5.0f, kNumbers, 1.0f), 5.0f);

    struct SCase
    {
        std::function<void()> mRead;
        std::string mMessage;
    };
    // Integer readers print the value and the maximum as integers when the value fits the type,
    // and as six decimals when it does not. In the required readers the context comes first; with
    // an empty context the range message still starts with its colon, while the message for a
    // missing attribute has none. An attribute that is present but empty is an error and does not
    // give the default. The product in big is 30000000000, above the largest int, and -1 has no
    // size_t value.
    const SCase failures[] = {
        {[&] { Utils::GetFloatAttribute("t", e, nullptr, 0.0f, kNumbers, 1.0f); },
         "attribute t too big: 1.500000 (max 1.000000)"},
        {[&] { Utils::GetDoubleAttribute("c", e, nullptr, kNumbers, 0.0, 20.0); },
         "attribute c too big: 20.500000 (max 20.000000)"},
        {[&] { Utils::CheckAttributeRange<int>("max", e, nullptr, 0, kNumbers, 6); }, "attribute max too big: 7 (max 6)"},
        {[&] { Utils::CheckAttributeRange<size_t>("max", e, nullptr, 0, kNumbers, 6); }, "attribute max too big: 7 (max 6)"},
        {[&] { Utils::GetRequiredAttributeWithMax<int>("max", e, nullptr, kNumbers, "ctx", 6); },
         "ctx: attribute max too big: 7 (max 6)"},
        {[&] { Utils::GetRequiredAttributeWithMax<float>("max", e, nullptr, kNumbers, "", 6.0f); },
         ": attribute max too big: 7.000000 (max 6.000000)"},
        {[&] { Utils::GetRequiredDoubleAttribute("zz", e, nullptr, kNumbers, "ctx", DBL_MAX); },
         "ctx: Attribute (zz) required not defined"},
        {[&] { Utils::GetRequiredAttributeWithMax<int>("zz", e, nullptr, kNumbers, "", 1); },
         "Attribute (zz) required not defined"},
        {[&] { Utils::CheckAttributeRange<int>("d", e, nullptr, 0, kNumbers, INT_MAX); },
         "Unexpected end of expression "},
        // Integers that no int or size can hold fail instead of converting.
        {[&] { Utils::CheckAttributeRange<int>("big", e, nullptr, 0, kNumbers, INT_MAX); },
         "attribute big too big: 30000000000.000000 (max 2147483647)"},
        {[&] { Utils::CheckAttributeRange<int>("inf", e, nullptr, 0, kNumbers, INT_MAX); },
         "attribute inf too big: inf (max 2147483647)"},
        {[&] { Utils::CheckAttributeRange<size_t>("neg", e, nullptr, 0, kNumbers, SIZE_MAX); },
         "attribute neg too big: -1.000000 (max 18446744073709551615)"},
    };
    for (const SCase& failure : failures)
        EXPECT_EQ(MessageOf(ThrownText<CException>(failure.mRead)), failure.mMessage);

    // NaN passes the maximum of the floating readers.
    const Xml nan(R"(<e v="0/0"/>)");
    // A comparison with NaN is false, so 0/0 is not above the maximum 1.0. NaN also differs from
    // the default 0.0, which shows that the attribute was read.
    EXPECT_NE(Utils::GetDoubleAttribute("v", nan.Root(), nullptr, kNumbers, 0.0, 1.0), 0.0);
}

TEST(AttributeReadersTests, TextsAreSubstitutedAndDefaultsAreNot)
{
    const Xml xml(R"(<e t="NAME_1" n="W" exact="NAME"/>)");
    const XmlTools::Node* e = xml.Root();
    // A constant is replaced inside a longer text too, so NAME_1 becomes knob_1.
    EXPECT_EQ(Utils::GetStringAttribute("t", e, nullptr, kStrings, ""), "knob_1");
    EXPECT_EQ(Utils::GetStringAttribute("exact", e, nullptr, kStrings, ""), "knob");
    EXPECT_EQ(Utils::GetStringAttribute("n", e, nullptr, kStrings, ""), "W") << "numeric constants are not texts";
    // The default happens to be a constant's name and still comes back as it was given.
    EXPECT_EQ(Utils::GetStringAttribute("zz", e, nullptr, kStrings, "NAME"), "NAME");
    EXPECT_EQ(Utils::GetRequiredStringAttribute("t", e, nullptr, kStrings, "ctx"), "knob_1");
    EXPECT_EQ(MessageOf(ThrownText<CException>([&] { Utils::GetRequiredStringAttribute("a", e, nullptr, kStrings, "ctx"); })),
              "ctx: Attribute (a) required not defined");
    // String constants do not reach the numeric readers, so the expression fails on the text as
    // written.
    EXPECT_EQ(MessageOf(ThrownText<CException>([&] { Utils::CheckAttributeRange<int>("t", e, nullptr, 0, kNumbers, 9); })),
              "Unknown character in expression NAME_1");
}

TEST(AttributeReadersTests, BooleansAreZeroOrOneOrANumericConstant)
{
    const Xml xml(R"(<e a="1" b="0" c="HALF" d="yes"/>)");
    const XmlTools::Node* e = xml.Root();
    EXPECT_TRUE(Utils::GetBoolAttribute("a", e, nullptr, false, kNumbers));
    EXPECT_FALSE(Utils::GetBoolAttribute("b", e, nullptr, true, kNumbers));
    // The value is the constant HALF, 0.5, which counts as true.
    EXPECT_TRUE(Utils::GetBoolAttribute("c", e, nullptr, false, kNumbers)) << "0.5 rounds to 1";
    // An absent attribute gives the default, here true, so a plain false would be noticed.
    EXPECT_TRUE(Utils::GetBoolAttribute("zz", e, nullptr, true, kNumbers));
    EXPECT_EQ(MessageOf(ThrownText<CException>([&] { Utils::GetBoolAttribute("d", e, nullptr, false, kNumbers); })),
              "Invalid argument for attribute d in node e: required 0 or 1 instead of : yes");
}

TEST(AttributeReadersTests, TheElementWinsOverItsStyle)
{
    // The style shares x with the element and adds y and label, so one pair shows both precedence
    // and fallback.
    const Xml styles(R"(<styles><predefined-style title="Big" x="5" y="6" label="NAME"/></styles>)");
    const Xml xml(R"(<e predefined-style="STYLE_ALIAS" x="1"/>)");
    // The table holds pointers to nodes of the styles document, which must stay alive as long as
    // the table is used.
    const Utils::PredefinedStyles table{{"Big", styles.Root()->first_node()}};
    const XmlTools::Node* e = xml.Root();
    // Two steps are taken: STYLE_ALIAS becomes Big through the string constants, then Big is
    // looked up in the table.
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(e->first_attribute("predefined-style"), table, kStrings);
    ASSERT_EQ(style, styles.Root()->first_node()) << "a style named through a string constant";
    // The element's 1 hides the style's 5; y is missing from the element and comes from the style
    // as 6.
    EXPECT_EQ(Utils::CheckAttributeRange<int>("x", e, style, 0, kNumbers, INT_MAX), 1);
    EXPECT_EQ(Utils::CheckAttributeRange<int>("y", e, style, 0, kNumbers, INT_MAX), 6);
    EXPECT_EQ(Utils::GetStringAttribute("label", e, style, kStrings, ""), "knob") << "constants apply to style texts";
    // An element without the attribute has no style, which is not an error.
    EXPECT_EQ(Utils::GetPredefinedStyleNode(nullptr, table, kStrings), nullptr);

    // The message quotes the name as it stands in the attribute, not knob_X.
    const Xml unknown(R"(<e predefined-style="NAME_X"/>)");
    EXPECT_EQ(MessageOf(ThrownText<CException>([&] {
                  Utils::GetPredefinedStyleNode(unknown.Root()->first_attribute("predefined-style"), table, kStrings);
              })),
              "Style NAME_X not existing");
    // A null element fails even though the style has an x: the style only supplements an element.
    EXPECT_EQ(MessageOf(ThrownText<CException>([&] { Utils::FindAttribute("x", nullptr, style); })),
              "Node null when accessing to attribute x");
}

TEST(AttributeReadersTests, TheFilteredLookupFindsWhatTheReaderFinds)
{
    // "tXxt-color" shares the size and the first, middle and last letters of "text-color".
    const Xml styles(R"(<styles><predefined-style title="Big" x="5" h="6" fg-color="red" bg-image-hover="b.png"/></styles>)");
    const Xml xml(R"(<e predefined-style="Big" x="1" w="2" text-color="blue" bg-image="a.png"/>)");
    const XmlTools::Node* e = xml.Root();
    const XmlTools::Node* style = styles.Root()->first_node();
    const JuceKelvoraLib::DeclarativeUI::AttributeLookup lookup(e, style);
    // Without a style, names found only there, such as h or fg-color, must give null.
    const JuceKelvoraLib::DeclarativeUI::AttributeLookup alone(e, nullptr);
    // The names cover both nodes, one node only, and neither, with near misses in case, length or
    // a single letter, and the empty name. One name being the start of another, as with bg-image
    // and bg-image-hover, must not confuse them.
    for (const char* name : {"x", "w", "h", "y", "text-color", "tXxt-color", "fg-color", "bg-image", "bg-image-hover",
                             "bg-image-corners", "predefined-style", "title", "", "X", "text-colour"})
    {
        // Pointers are compared, so both searches must return the same attribute, not just an
        // equal value.
        EXPECT_EQ(lookup.Find(name), Utils::FindAttribute(name, e, style)) << name;
        EXPECT_EQ(alone.Find(name), Utils::FindAttribute(name, e, nullptr)) << name;
    }
    EXPECT_EQ(std::string(lookup.Find("x")->value()), "1") << "the element's own first";
    EXPECT_EQ(std::string(lookup.Find("h")->value()), "6");
    EXPECT_EQ(lookup.Find("tXxt-color"), nullptr);

    // Building a lookup on a null element is allowed; the failure comes at the first search, with
    // the message of the plain reader.
    const JuceKelvoraLib::DeclarativeUI::AttributeLookup none(nullptr, style);
    EXPECT_EQ(MessageOf(ThrownText<CException>([&] { none.Find("x"); })), "Node null when accessing to attribute x");
}
