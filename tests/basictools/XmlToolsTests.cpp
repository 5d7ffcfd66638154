#include "basictools/XmlIdAttributeKind.h"
#include "basictools/XmlTools.h"

#include "basictools/Exception.h"
#include "basictools/XmlPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// A document parsed from a literal, with the text it points into.
struct ParsedXml
{
    explicit ParsedXml(const std::string& xml) : mText(xml) { mDocument.parse<0>(&mText[0]); }

    XmlTools::Node* Root() { return mDocument.first_node(); }
    XmlTools::Attribute* Attr(const char* name) { return Root()->first_attribute(name); }

    std::string mText;
    XmlTools::Document mDocument;
};

// The exception's text without the "(file:line)" that every CException ends with.
std::string MessageOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const CException& error)
    {
        const std::string text = error.what();
        return text.substr(0, text.rfind('('));
    }
    return "<no exception>";
}

TEST(XmlToolsResolveConstant, FollowsKeyOrderAndExactHits)
{
    const XmlTools::TextConstants abz{{"AB", "5"}, {"Z", "A"}};
    const XmlTools::TextConstants hw{{"H", "W"}, {"W", "10"}};
    const XmlTools::TextConstants aab{{"A", "1"}, {"AB", "2"}};
    struct Case
    {
        const XmlTools::TextConstants& constants;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases{
        {abz, "AB", "5"},      // exact key
        {abz, "ZB", "5"},      // the pass makes "AB", which is then looked up
        {abz, "xZ", "xA"},     // replaced, but "xA" is no key
        {abz, "q", "q"},       // nothing matches
        {hw, "H", "W"},        // an exact hit is not resolved further
        {hw, "2*H", "2*10"},   // "W" is found in the text that "H" inserted
        {aab, "xAB", "x1B"},   // "A" comes first and destroys "AB"
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveConstant(c.text, c.constants), c.expected) << c.text;
    EXPECT_EQ(ResolveConstant("H", {}), "H");
}

TEST(XmlToolsBool, ParseBoolAcceptsOnlyZeroAndOne)
{
    EXPECT_FALSE(XmlTools::ParseBool("0", "knob", "visible"));
    EXPECT_TRUE(XmlTools::ParseBool("1", "knob", "visible"));
    for (const std::string text : {"true", "01", " 1", ""})
        EXPECT_EQ(MessageOf([&] { XmlTools::ParseBool(text, "knob", "visible"); }),
                  "Invalid argument for attribute visible in node knob: required 0 or 1 instead "
                  "of : " + text);
}

TEST(XmlToolsBool, AttributeReadersNameTheRequestedNodeAndTheAttribute)
{
    ParsedXml xml(R"(<knob on="yes" half="half" big="big" named="truth" zero="0"/>)");
    const XmlTools::NumericConstants numbers{{"half", 0.5}, {"big", 1.5}, {"neg", -0.4}};
    const XmlTools::TextConstants texts{{"truth", "half"}, {"nothing", "x"}};

    EXPECT_EQ(MessageOf([&] { XmlTools::GetBoolAttribute(nullptr, "on"); }),
              "Attribute empty for node on");
    EXPECT_EQ(MessageOf([&] { XmlTools::GetBoolAttribute(xml.Attr("on"), "knob"); }),
              "Invalid argument for attribute on in node knob: required 0 or 1 instead of : yes");
    EXPECT_FALSE(XmlTools::GetBoolAttribute(xml.Attr("zero"), "zero"));

    // Numeric constants are rounded half away from zero.
    EXPECT_TRUE(XmlTools::GetBoolAttributeWithConstants(xml.Attr("half"), "half", numbers));
    EXPECT_EQ(MessageOf([&] { XmlTools::GetBoolAttributeWithConstants(xml.Attr("big"), "big", numbers); }),
              "Invalid argument for attribute big in node big: required 0 or 1 instead of : 2");
    ParsedXml negative(R"(<k v="neg"/>)");
    EXPECT_FALSE(XmlTools::GetBoolAttributeWithConstants(negative.Attr("v"), "v", numbers));
    EXPECT_EQ(MessageOf([&] { XmlTools::GetBoolAttributeWithConstants(nullptr, "gone", numbers); }),
              "Attribute empty for node gone");

    // Text constants first, then the numeric ones; an error shows the text as written.
    EXPECT_TRUE(XmlTools::GetBoolAttributeWithConstantMaps(xml.Attr("named"), "named", numbers, texts));
    EXPECT_FALSE(XmlTools::GetBoolAttributeWithConstantMaps(xml.Attr("zero"), "zero", numbers, texts));
    EXPECT_EQ(MessageOf([&] {
                  XmlTools::GetBoolAttributeWithConstantMaps(xml.Attr("on"), "on", numbers, texts);
              }),
              "Invalid argument for attribute on in node on: required 0 or 1 instead of : yes");
}

TEST(XmlToolsRequired, MessagesCarryContextAndTheCallersPosition)
{
    struct Case
    {
        std::function<void()> action;
        std::string expected;
    };
    const std::vector<Case> cases{
        {[] { XmlTools::RequireChildNode(nullptr, "Caller.cpp", 42, "vst", "rootnode"); },
         "rootnode: Node (vst) required not defined (Caller.cpp:42)"},
        {[] { XmlTools::RequireChildNode(nullptr, "Caller.cpp", 7, "vst", ""); },
         "Node (vst) required not defined (Caller.cpp:7)"},
        {[] { XmlTools::RequireAttribute(nullptr, "Caller.cpp", 9, "version", ""); },
         "Attribute (version) required not defined(Caller.cpp:9)"},
        {[] { XmlTools::RequireAttribute(nullptr, "Caller.cpp", 9, "id", "param"); },
         "param: Attribute (id) required not defined(Caller.cpp:9)"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.action();
            ADD_FAILURE() << "no exception for " << c.expected;
        }
        catch (const CException& error)
        {
            EXPECT_EQ(std::string(error.what()), c.expected);
        }
    }

    ParsedXml xml(R"(<param id="7" name="a" id="8"/>)");
    EXPECT_NO_THROW(XmlTools::RequireAttribute(xml.Attr("id"), "Caller.cpp", 1, "id", ""));
    EXPECT_EQ(XmlTools::GetRequiredAttributeValue(xml.Root(), "id"), "7");
    EXPECT_EQ(MessageOf([&] { XmlTools::GetRequiredAttributeValue(xml.Root(), "ID"); }),
              "Attribute (ID) required not defined");
}

TEST(XmlToolsIdAttributeName, KnownKindsAndError)
{
    EXPECT_EQ(XmlTools::IdAttributeName(XmlTools::kIdAttributeItem), "item");
    EXPECT_EQ(XmlTools::IdAttributeName(XmlTools::kIdAttributePath), "path");
    EXPECT_EQ(XmlTools::IdAttributeName(XmlTools::kIdAttributeId), "id");
    EXPECT_EQ(XmlTools::IdAttributeName(XmlTools::kIdAttributeName), "name");
    EXPECT_EQ(MessageOf([] { XmlTools::IdAttributeName(4); }),
              "Attribute name not defined for id 4");
}

TEST(XmlToolsReadVersion, ReadsLeadingNumbersOfThreeParts)
{
    struct Case
    {
        std::string version;
        int major, minor, bugfix;
    };
    for (const Case& c : std::vector<Case>{{"1.2.3", 1, 2, 3}, {"1.2.3.4", 1, 2, 3},
                                           {" -1.02.7beta", -1, 2, 7}})
    {
        ParsedXml xml("<v version=\"" + c.version + "\"/>");
        int major = 0, minor = 0, bugfix = 0;
        EXPECT_TRUE(XmlTools::ReadVersion(xml.Root(), major, minor, bugfix));
        EXPECT_EQ(major, c.major) << c.version;
        EXPECT_EQ(minor, c.minor) << c.version;
        EXPECT_EQ(bugfix, c.bugfix) << c.version;
    }
}

TEST(XmlToolsReadVersion, Errors)
{
    int major = 0, minor = 0, bugfix = 0;
    const auto read = [&](const std::string& xml) {
        ParsedXml parsed(xml);
        XmlTools::ReadVersion(parsed.Root(), major, minor, bugfix);
    };
    EXPECT_EQ(MessageOf([&] { read(R"(<v version="10.20"/>)"); }), "Version without 2 . : 10.20");
    EXPECT_EQ(MessageOf([&] { read(R"(<v version="7"/>)"); }), "Version without . : 7");
    EXPECT_EQ(MessageOf([&] { read(R"(<v release="1.2.3"/>)"); }),
              "Attribute (version) required not defined");
    EXPECT_THROW(read(R"(<v version="1.x.3"/>)"), std::invalid_argument);
    EXPECT_THROW(read(R"(<v version="1.2.99999999999"/>)"), std::out_of_range);
}

TEST(XmlToolsNamedChildIterator, VisitsOnlyChildrenOfTheName)
{
    ParsedXml xml("<r><a n=\"1\"/><b/><ab/><a n=\"2\"><a n=\"inner\"/></a></r>");
    std::vector<std::string> seen;
    for (XmlTools::NamedChildIterator it(xml.Root(), "a"); it != XmlTools::NamedChildIterator(); ++it)
        seen.push_back(it->first_attribute("n")->value());
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));

    std::vector<std::string> all;
    for (XmlTools::NamedChildIterator it(xml.Root(), ""); it != XmlTools::NamedChildIterator(); ++it)
        all.push_back(it->name());
    EXPECT_EQ(all, (std::vector<std::string>{"a", "b", "ab", "a"}));

    EXPECT_EQ(XmlTools::NamedChildIterator(xml.Root(), "none"), XmlTools::NamedChildIterator());
    EXPECT_EQ(XmlTools::NamedChildIterator(nullptr, "a"), XmlTools::NamedChildIterator());
}

TEST(XmlToolsCopyNodeWithConstants, CopiesUnderTheNewNameAndResolvesAttributes)
{
    ParsedXml source(
        "<template x=\"W\" label=\"plain\">text<knob w=\"2*W\"><led on=\"1\"/></knob></template>");
    XmlTools::Document target;
    XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&target);
    XmlTools::CopyNodeWithConstants(target, "panel", root, source.Root(), {{"W", "10"}});
    XmlTools::CopyNodeWithConstants(target, "raw", root, source.Root(), {});

    EXPECT_EQ(XmlTools::PrintXml(target), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                          "<rootnode>\n"
                                          "\t<panel x=\"10\" label=\"plain\">\n"
                                          "\t\t<knob w=\"2*10\">\n"
                                          "\t\t\t<led on=\"1\"/>\n"
                                          "\t\t</knob>\n"
                                          "\t</panel>\n"
                                          "\t<raw x=\"W\" label=\"plain\">\n"
                                          "\t\t<knob w=\"2*W\">\n"
                                          "\t\t\t<led on=\"1\"/>\n"
                                          "\t\t</knob>\n"
                                          "\t</raw>\n"
                                          "</rootnode>\n"
                                          "\n");
}

TEST(XmlToolsBuild, AppendedNamesAndValuesAreCopiedIntoTheDocument)
{
    XmlTools::Document document;
    XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&document);
    {
        std::string name = "param";
        std::string value = "volume";
        XmlTools::AppendNodeWithAttributes(document, name, root, "id", "3", "name", value);
        name.assign(5, '#');
        value.assign(6, '#');
    }
    EXPECT_EQ(XmlTools::PrintXml(*root), "<rootnode>\n\t<param id=\"3\" name=\"volume\"/>\n</rootnode>\n");
    EXPECT_EQ(XmlTools::CreateDocumentWithRoot(nullptr), nullptr);
}
} // namespace
