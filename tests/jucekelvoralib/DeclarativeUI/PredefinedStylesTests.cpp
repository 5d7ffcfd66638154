/*
 * Builds predefined styles from small XML documents and reads them back from the map in the
 * builder's shared state, where each style is kept under its name. The styles of one builder add
 * up there, so a name can be defined once until cleaning removes it, and a parent has to come
 * before the styles that inherit from it. The tests follow that map through inheritance, the "for"
 * and "array" templates, the failures and the cleaning. Two of them hold the templates to bounds,
 * one on memory and one on the number of copies.
 */
#include "DeclarativeUITestSupport.h"
#include "PeakMemory.h"

using UITest::MessageOf;
using UITest::ThrownText;
using UITest::Xml;

namespace
{
// The attributes of a style element as "name=value" in their order.
std::vector<std::string> AttributesOf(const XmlTools::Node* style)
{
    // Names and values are cut by their sizes, so the text does not depend on a closing null.
    // Keeping the order lets a test see which attributes a merge moved to the end.
    std::vector<std::string> attributes;
    for (const XmlTools::Attribute* a = style->first_attribute(); a != nullptr; a = a->next_attribute())
        attributes.push_back(std::string(a->name(), a->name_size()) + "=" + std::string(a->value(), a->value_size()));
    return attributes;
}

using Lines = std::vector<std::string>;

class StylesTest : public UITest::BuilderTest
{
protected:
    // The message of the CException that building the styles throws.
    std::string BuildError(const Xml& xml)
    {
        return MessageOf(ThrownText<CException>([&] { mBuilder.BuildPredefinedStylesNode(xml.Root()); }));
    }

    // A style that was not defined throws std::out_of_range here and so fails the test instead of
    // giving null.
    const XmlTools::Node* Style(const std::string& name) { return Shared().mPredefinedStyles.at(name); }
};
} // namespace

TEST_F(StylesTest, AnInheritedStyleMergesItsParentWithItsOwnValuesWinning)
{
    const Xml xml(R"(<predefined-styles>
        <predefined-style title="BaseKnob" image="knob.png" w="40" h="40"/>
        <predefined-style title="Knob:BaseKnob" w="60" colour="FF00FF00"/>
        <predefined-style title="BigKnob:Knob" h="80"/>
      </predefined-styles>)");
    mBuilder.BuildPredefinedStylesNode(xml.Root());
    EXPECT_EQ(AttributesOf(Style("BaseKnob")), (Lines{"title=BaseKnob", "image=knob.png", "w=40", "h=40"}));
    // The merged style lists what the parent keeps, then the child's own attributes. The parent's
    // w=40 gives way to w=60 at the end, and neither title is carried over.
    EXPECT_EQ(AttributesOf(Style("Knob")), (Lines{"image=knob.png", "h=40", "w=60", "colour=FF00FF00"}));
    // The parent here is itself a merged style, so image reaches BigKnob from BaseKnob through
    // Knob, while h=40 is replaced by 80.
    EXPECT_EQ(AttributesOf(Style("BigKnob")), (Lines{"image=knob.png", "w=60", "colour=FF00FF00", "h=80"}));
    // The definition itself is left as written.
    const XmlTools::Node* definition = xml.Root()->first_node()->next_sibling();
    EXPECT_EQ(AttributesOf(definition), (Lines{"title=Knob:BaseKnob", "w=60", "colour=FF00FF00"}));
}

TEST_F(StylesTest, StyleFailuresNameTheirCause)
{
    struct SCase
    {
        const char* mChildren;
        std::string mMessage;
    };
    // The first case has the parent after its child, which counts as missing. In the second, "A:B"
    // and "A:C" have different parents but both define A, so the name before the colon is what
    // must be unique.
    const SCase cases[] = {
        {R"(<predefined-style title="Knob:BaseKnob"/><predefined-style title="BaseKnob"/>)",
         "Style    BaseKnob not found in predefined styles so Knob can't inherits from"},
        {R"(<predefined-style title="B"/><predefined-style title="C"/><predefined-style title="A:B"/><predefined-style title="A:C"/>)",
         "Style    A already found    in predefined styles"},
        {R"(<predefined-style title="A"/><predefined-style title="A"/>)", "Style    A already found    in predefined styles"},
        {R"(<foo/>)", "predefined-styles    - Node not existing    foo"},
        {R"(<predefined-style image="x"/>)", "Attribute (title) required not defined"},
        {R"(<array><replace src="N" from="1" to="2"/></array>)", "Node (predefined-styles) required not defined "},
    };
    for (const SCase& each : cases)
    {
        // A new builder for each case, since styles left by an earlier one would make A or B
        // already found.
        UITest::TestBuilder builder(&mPresets);
        builder.GetShared().mStringConstants["N"] = "";
        const Xml xml(std::string("<predefined-styles>") + each.mChildren + "</predefined-styles>");
        EXPECT_EQ(MessageOf(ThrownText<CException>([&] { builder.BuildPredefinedStylesNode(xml.Root()); })),
                  each.mMessage)
            << each.mChildren;
    }
}

TEST_F(StylesTest, TemplatesDefineOneStylePerValue)
{
    // The constant that the array replaces is defined beforehand; the loop's N is not, and the
    // last check shows that it leaves none behind.
    Shared().mStringConstants["SIZE"] = "";
    Shared().mStringConstants["ALIAS"] = "Named";
    const Xml xml(R"(<predefined-styles>
        <for src="N" from="1" to="3"><predefined-style title="Loop_N" x="N"/></for>
        <array><replace src="SIZE" from="a" to="b"/><predefined-styles><predefined-style title="Array_SIZE" image="SIZE.png"/></predefined-styles></array>
        <predefined-style title="ALIAS"/>
      </predefined-styles>)");
    mBuilder.BuildPredefinedStylesNode(xml.Root());
    Lines names;
    for (const auto& entry : Shared().mPredefinedStyles)
        names.push_back(entry.first);
    // The names come in the map's sorted order, not in the order of definition. ALIAS was
    // replaced, so its style is stored as Named.
    EXPECT_EQ(names, (Lines{"Array_a", "Array_b", "Loop_1", "Loop_2", "Loop_3", "Named"}));
    EXPECT_EQ(AttributesOf(Style("Loop_2")), (Lines{"title=Loop_2", "x=2"}));
    EXPECT_EQ(AttributesOf(Style("Array_b")), (Lines{"title=Array_b", "image=b.png"}));
    EXPECT_EQ(Shared().mStringConstants.count("N"), 0u);
}

TEST_F(StylesTest, AStyleTemplateOfManyValuesTakesMemoryInProportionToItsCopies)
{
    // The fuzzer's input, reduced: some 22000 copies of one small style, which took a
    // document (and its first pool block) each, over a gigabyte.
    const Xml xml(R"(<predefined-styles><for src="N" from="22221" to="3">
        <predefined-style title="Many_N" w="N"/></for></predefined-styles>)");
    // The build runs in a child process, so its memory growth is measured apart from the other
    // tests. The loop counts down from 22221 to 3, which is 22219 styles, and exit code 0 means
    // that both ends were made.
    const CoreTest::SChildRun run = CoreTest::RunInChild([&] {
        mBuilder.BuildPredefinedStylesNode(xml.Root());
        const auto& styles = Shared().mPredefinedStyles;
        return styles.count("Many_3") == 1 && styles.count("Many_22221") == 1 ? 0 : 1;
    });
    ASSERT_TRUE(run.mExited);
    EXPECT_EQ(run.mCode, 0);
    // The bound is 300 MiB, 314572800 bytes, or about 14 KB for each of the 22219 styles.
    EXPECT_LT(run.mGrowthBytes, size_t{300} << 20) << run.mGrowthBytes;
}

TEST_F(StylesTest, NestedStyleTemplatesPastTheCopyLimitFailWithTheirReason)
{
    // 300 copies of the inner template, each making 300 styles.
    const Xml xml(R"(<predefined-styles><for src="A" from="1" to="300"><for src="B" from="1" to="300">
        <predefined-style title="S_A_B"/></for></for></predefined-styles>)");
    // Each loop alone is far below the limit, but together they ask for 300 * 300 = 90000 styles.
    // The limit therefore has to count copies across the nesting.
    EXPECT_NE(BuildError(xml).find("templates make more than 65536 copies"), std::string::npos) << BuildError(xml);
}

TEST_F(StylesTest, CleaningRemovesTheStylesAnElementDefinesSoItCanBeBuiltAgain)
{
    const Xml xml(R"(<predefined-styles>
        <predefined-style title="A" w="1"/>
        <predefined-style title="A2:A" h="2"/>
        <for src="N" from="1" to="2"><predefined-style title="L_N"/></for>
        <array><replace src="V" from="1" to="2"/><predefined-styles><predefined-style title="V_V"/></predefined-styles></array>
        <predef-xml-file filename="none.xml"/>
      </predefined-styles>)");
    Shared().mStringConstants["V"] = "";
    // A style that the element does not define. Cleaning goes by the names the element yields, so
    // this entry has to survive it.
    Shared().mPredefinedStyles["Kept"] = nullptr;
    mBuilder.BuildPredefinedStylesNode(xml.Root());
    // Kept, A, A2, L_1, L_2, V_1 and V_2 make seven; the predef-xml-file child adds none. Cleaning
    // has to expand the templates again to find the last four.
    EXPECT_EQ(Shared().mPredefinedStyles.size(), 7u);
    mBuilder.CleanPredefinedStylesFromNode(xml.Root());
    EXPECT_EQ(Shared().mPredefinedStyles.size(), 1u);
    EXPECT_EQ(Shared().mPredefinedStyles.count("Kept"), 1u);

    // Building the same element twice would fail with "already found" had cleaning left one of its
    // names behind.
    mBuilder.BuildPredefinedStylesNode(xml.Root());
    EXPECT_EQ(AttributesOf(Style("A2")), (Lines{"w=1", "h=2"}));

    // Cleaning checks the children as building does and refuses an unknown one with the same text.
    const Xml bad(R"(<predefined-styles><foo/></predefined-styles>)");
    EXPECT_EQ(MessageOf(ThrownText<CException>([&] { mBuilder.CleanPredefinedStylesFromNode(bad.Root()); })),
              "predefined-styles    - Node not existing    foo");
}
