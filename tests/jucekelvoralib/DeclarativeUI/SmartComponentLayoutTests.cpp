// The attributes every component element of a layout shares.

#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"

#include "basictools/XmlTools.h"

#include "jucekelvoralib/src/DeclarativeUI/Drawing/DrawableImage.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/DrawableLine.h"

#include <gtest/gtest.h>

#include <list>

namespace SmartTest
{
namespace
{
// Reads one XML element at a time into a SmartComponent and checks the bounds, colours, graphics
// or error text that result. InParent makes the component inside a sized parent, Read applies the
// element through GetSmartComponentAttribute, and the test then inspects the component. Reads
// within a test go through the same mShared, so an earlier element can influence a later one. The
// sibling tests rely on this, which makes the order of their calls part of the test.
class SmartLayoutTest : public SmartComponentTest
{
protected:
    // Reads the element into the component; the exception's message (without its location)
    // or empty.
    std::string Read(const std::string& xml, SmartComponent& component)
    {
        // The text is stored before it is parsed because the parser works on a writable buffer and
        // its nodes point into that buffer. Parsing a temporary would leave the document with
        // dangling names and values.
        mTexts.push_back(xml);
        mDocuments.emplace_back();
        mDocuments.back().parse<0>(mTexts.back().data());
        try
        {
            SmartComponent::GetSmartComponentAttribute(mDocuments.back().first_node(), component, mShared);
            return {};
        }
        catch (const std::exception& error)
        {
            // The location is the last parenthesis of the message, so the search runs from the
            // end. A message with its own brackets keeps them: "Invalid value of x for component c
            // (inf)" loses what follows, not "(inf)". Without any bracket the whole text is
            // returned.
            const std::string what = error.what();
            const size_t open = what.rfind('(');
            return open == std::string::npos ? what : what.substr(0, open);
        }
    }

    // A component in a parent of the given size.
    SmartComponent& InParent(int width, int height, const std::string& name = "c")
    {
        // The same parent serves every call and is resized each time, so components from earlier
        // calls remain its children. The size has to be set before Read, since widths such as FILL
        // and the bounds check are worked out from it.
        mParent.setSize(width, height);
        auto* child = new SmartComponent(name);
        // addChildComponent neither shows the child nor takes ownership. The child therefore
        // starts hidden, and mOwned keeps it alive for as long as the returned reference is in
        // use.
        mParent.addChildComponent(child);
        mOwned.emplace_back(child);
        return *child;
    }

    // State carried from one Read to the next: the constants usable in expressions and the hosted
    // flag. Change a flag here before the Read that should see it.
    JuceKelvoraLib::DeclarativeUI::SShared mShared;
    SmartComponent mParent{"parent"};
    // A list, because its elements never move when another is added. In a vector, growth could
    // relocate short strings and leave the documents parsed from them pointing at freed memory.
    // The documents are declared after the texts, so they are destroyed first.
    std::list<std::string> mTexts;
    std::list<XmlTools::Document> mDocuments;
    // Declared after mParent so that the children are destroyed while their parent still exists. A
    // slot whose pointer was released stays in the vector as null.
    std::vector<std::unique_ptr<SmartComponent>> mOwned;
};

TEST_F(SmartLayoutTest, Geometry)
{
    // The picture is twice as wide as it is high, which fixes the two "scale" rows: a width of 50
    // gives a height of 25, and a height of 50 gives a width of 100.
    WritePng("img.png", 200, 100, juce::Colours::red);
    // In the 200 wide parent, FILL with center-x="30" grows to 60, as far as the nearer edge
    // allows on both sides, while FILL from x="10" takes the remaining 190. An explicit x wins
    // over center-x. A right edge of exactly 200 (150 + 50) still fits. Fractions are cut towards
    // zero: -0.5 becomes 0 and 10.9 becomes 10.
    const struct
    {
        const char* xml;
        juce::Rectangle<int> expected;
    } cases[] = {
        {R"(<c center-x="30" y="0" w="FILL" h="10"/>)", {0, 0, 60, 10}},
        {R"(<c x="10" y="0" w="FILL" h="10"/>)", {10, 0, 190, 10}},
        {R"(<c x="0" y="0" w="50" h="scale" bg-image="img.png"/>)", {0, 0, 50, 25}},
        {R"(<c x="0" y="0" w="scale" h="50" bg-image="img.png"/>)", {0, 0, 100, 50}},
        {R"(<c x="5" center-x="100" y="0" w="20" h="10"/>)", {5, 0, 20, 10}},
        {R"(<c x="150" y="0" w="50" h="10"/>)", {150, 0, 50, 10}},
        {R"(<c check-bounds="0" x="-0.5" y="10.9" w="10" h="10"/>)", {0, 10, 10, 10}},
    };
    for (const auto& c : cases)
    {
        // A new component for each row, so that no attribute set by an earlier row is still in
        // force.
        SmartComponent& component = InParent(200, 100);
        EXPECT_EQ(Read(c.xml, component), "") << c.xml;
        EXPECT_EQ(component.getBounds(), c.expected) << c.xml;
        // The layout's own record of the bounds has to agree with the bounds JUCE holds.
        EXPECT_EQ(component.GetLayoutBounds(), c.expected) << c.xml;
    }
}

// A background image narrower than its component is stretched over it, at every size the
// component takes.
TEST_F(SmartLayoutTest, TheBackgroundImageIsStretchedOverTheComponentAtEachSize)
{
    // Two pixels, red on the left and blue on the right, show both whether the image reaches each
    // end and whether it is scaled smoothly.
    juce::Image halves(juce::Image::ARGB, 2, 1, true);
    halves.setPixelAt(0, 0, juce::Colours::red);
    halves.setPixelAt(1, 0, juce::Colours::blue);
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat().writeImageToStream(halves, bytes);
    WriteResource("halves.png", std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
    SmartComponent& component = InParent(400, 100);
    ASSERT_EQ(Read(R"(<c x="0" y="0" w="100" h="10" bg-image="halves.png"/>)", component), "");
    // The width grows and then returns, which exposes a scaled picture kept from the previous
    // size. A 300 wide picture drawn unscaled at width 100 would still be red at x = 90, where
    // blue is expected.
    for (const int width : {100, 300, 100})
    {
        component.setSize(width, 10);
        const juce::Image shot = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
        // The samples lie a tenth of the width from each end (10 and 90, then 30 and 270), well
        // clear of the blended zone around the middle, so exact colours can be compared.
        EXPECT_EQ(shot.getPixelAt(width / 10, 5), juce::Colours::red) << width;
        EXPECT_EQ(shot.getPixelAt(width - width / 10, 5), juce::Colours::blue) << width;
        const juce::Colour middle = shot.getPixelAt(width / 2, 5);
        EXPECT_GT(middle.getRed(), 0) << width << ": the halves blend in the middle";
        EXPECT_GT(middle.getBlue(), 0) << width;
    }
}

TEST_F(SmartLayoutTest, OffsetPlacesUnderThePreviousSibling)
{
    SmartComponent& first = InParent(200, 100, "first");
    ASSERT_EQ(Read(R"(<c x="10" y="5" w="30" h="20"/>)", first), "");
    // mOwned.back() is the first component only until InParent is called again, so the release has
    // to come before the second one is made.
    mParent.AddChildWithRelativeBounds(mOwned.back().release());
    SmartComponent& second = InParent(200, 100, "second");
    // Just offset-y is given, so x, width and height come from the previous sibling (10, 30 and
    // 20). Its bottom edge is 5 + 20 = 25, and the offset of 2 puts the new top at 27.
    ASSERT_EQ(Read(R"(<c offset-y="2"/>)", second), "");
    EXPECT_EQ(second.getBounds(), juce::Rectangle<int>(10, 27, 30, 20));
}

TEST_F(SmartLayoutTest, Errors)
{
    // A null message means that the element has to be refused but the wording is left open. Other
    // texts are compared in full, down to a trailing newline. The x of 151 is one more than the
    // largest that fits a width of 50, since 151 + 50 = 201. The last two rows switch check-bounds
    // off and are still refused, so infinite and enormous values do not depend on that check.
    const struct
    {
        const char* xml;
        const char* message;
    } cases[] = {
        {R"(<c y="0" w="10" h="10"/>)", "c: Attribute (x) required not defined"},
        {R"(<c x="151" y="0" w="50" h="10"/>)",
         "Horizontal Bounds Failure: c (x:151.000000,w:50.000000,right:201.000000) Parent : parent (w:200)\n"},
        {R"(<c x="0" y="0" h="10"/>)", "Width is negative or null for component c (w=0.000000)"},
        {R"(<c x="0" y="0"/>)", "Height is negative or null for component c (h=0.000000)"},
        {R"(<c x="0" y="0" w="10" h="10" using-scale="0"/>)", nullptr},
        {R"(<c x="0" y="0" w="10" h="10" excluded-region="1,2,3"/>)",
         "Excluded region must explicit x, y, w & h coordinates for component c"},
        {R"(<c x="0" y="0" w="10" h="10" popup-position="10, 20"/>)",
         "x and y position for popup must be integers for component c"},
        {R"(<c x="0" y="0" w="10" h="10" popup-position="1,2,3"/>)",
         "Poupup position must be defined as a string \"x,y\" for component c"},
        {R"(<c x="0" y="0" w="10" h="10"><graphics><foo title="t"/></graphics></c>)",
         "Unknown drawable type : foo for drawable t"},
        {R"(<c check-bounds="0" x="1/0" y="0" w="10" h="10"/>)", "Invalid value of x for component c (inf)"},
        {R"(<c check-bounds="0" x="0" y="0" w="1e12" h="10"/>)", nullptr},
    };
    for (const auto& c : cases)
    {
        // The default name "c" appears in the expected messages, and the parent's name and width
        // of 200 appear in the horizontal one. Changing either helper value changes these texts.
        SmartComponent& component = InParent(200, 100);
        const std::string message = Read(c.xml, component);
        if (c.message != nullptr)
            EXPECT_EQ(message, c.message) << c.xml;
        else
            EXPECT_FALSE(message.empty()) << c.xml;
    }
}

TEST_F(SmartLayoutTest, UsingScaleAloneNeedsIsResizing)
{
    SmartComponent& component = InParent(200, 100);
    // The message is searched for a fragment, so the rest of its wording may vary.
    EXPECT_NE(Read(R"(<c x="0" y="0" w="10" h="10" using-scale="0"/>)", component).find("Attribute empty for node"),
              std::string::npos);
    SmartComponent& scaled = InParent(200, 100);
    EXPECT_EQ(Read(R"(<c x="0" y="0" w="10" h="10" using-scale="1"/>)", scaled), "");
    // With the value 1 the attribute is accepted on its own and selects placement mode 2; with 0,
    // as above, it is refused.
    EXPECT_EQ(scaled.GetPlacementMode(), 2);
}

TEST_F(SmartLayoutTest, ExcludedRegionAndPopupPosition)
{
    SmartComponent& component = InParent(200, 100);
    // "c" centres the region along its axis, and the results are stored as fractions of the
    // component. For x, (100 - 10) / 2 = 45 of 100 gives 0.45; for y, (50 - 10) / 2 = 20 of 50
    // gives 0.4. The size of 10 by 10 becomes 0.1 of the width and 0.2 of the height.
    ASSERT_EQ(Read(R"(<c x="0" y="0" w="100" h="50" excluded-region="c,c,10,10" popup-position="+5,-3"/>)",
                   component),
              "");
    const auto& region = component.GetExcludedRegion();
    EXPECT_FLOAT_EQ(region.x, 0.45f);
    EXPECT_FLOAT_EQ(region.y, 0.4f);
    EXPECT_FLOAT_EQ(region.w, 0.1f);
    EXPECT_FLOAT_EQ(region.h, 0.2f);
    // Explicit signs are accepted in front of the integers, plus as well as minus.
    EXPECT_EQ(component.GetPopupPosition(), std::make_pair(5, -3));
    SmartComponent& other = InParent(200, 100);
    // A doubled comma is no error, unlike a list with too few coordinates.
    EXPECT_EQ(Read(R"(<c x="0" y="0" w="100" h="50" excluded-region="1,,2,3,4"/>)", other), "");
}

TEST_F(SmartLayoutTest, SeveralExcludedRegionsAreSeparatedBySemicolons)
{
    SmartComponent& component = InParent(200, 100);
    // Blanks around commas and semicolons are tolerated here. The second region is centred: (100 -
    // 20) / 2 = 40 of 100 and (50 - 10) / 2 = 20 of 50, hence 0.4 on both axes.
    ASSERT_EQ(Read(R"(<c x="0" y="0" w="100" h="50" excluded-region="0, 0, 10, 10; c , c, 20, 10"/>)", component),
              "");
    const auto& regions = component.GetExcludedRegions();
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_FLOAT_EQ(regions[0].w, 0.1f);
    EXPECT_FLOAT_EQ(regions[0].h, 0.2f);
    EXPECT_FLOAT_EQ(regions[1].x, 0.4f);
    EXPECT_FLOAT_EQ(regions[1].y, 0.4f);
    EXPECT_FLOAT_EQ(regions[1].w, 0.2f);
    // One region short of a coordinate refuses the attribute, whichever it is.
    SmartComponent& other = InParent(200, 100);
    EXPECT_NE(Read(R"(<c x="0" y="0" w="100" h="50" excluded-region="0,0,10,10;1,2,3"/>)", other)
                  .find("Excluded region must explicit x, y, w & h coordinates"),
              std::string::npos);
}

TEST_F(SmartLayoutTest, HostedAttributesAreReadOnlyWhenHosted)
{
    SmartComponent& component = InParent(200, 100);
    // InParent leaves the child hidden, so it is shown first; otherwise the visibility check below
    // could not tell whether the attribute was applied.
    component.setVisible(true);
    // The value "bad" would be no valid flag. Reading it without an error shows that the attribute
    // is not evaluated at all while mHosted is false.
    EXPECT_EQ(Read(R"(<c x="0" y="0" w="10" h="10" hide-if-hosted="bad"/>)", component), "");
    EXPECT_TRUE(component.isVisible());
    // The flag affects the reads that follow, so it is set before the hosted component is read.
    mShared.mHosted = true;
    SmartComponent& hosted = InParent(200, 100);
    hosted.setVisible(true);
    EXPECT_EQ(Read(R"(<c x="0" y="0" w="10" h="10" hide-if-hosted="1" disable-if-hosted="1"/>)", hosted), "");
    EXPECT_FALSE(hosted.isVisible());
    EXPECT_FALSE(hosted.isEnabled());
}

TEST_F(SmartLayoutTest, GraphicsSeeTheComponentsOwnSize)
{
    SmartComponent& component = InParent(200, 100);
    // Inside the graphics element, PW and PH are the size of the component itself, 80 by 40, and
    // not that of its 200 by 100 parent. PW/2 is therefore 40.
    ASSERT_EQ(Read(R"(<c x="0" y="0" w="80" h="40"><graphics><drawable title="half" x="0" y="0" w="PW/2" h="PH"/></graphics></c>)",
                   component),
              "");
    // The placement constants of the component are gone from the shared state once its graphics
    // have been read.
    EXPECT_EQ(mShared.mConstants.count("PXB"), 0u);
    EXPECT_EQ(mShared.mConstants.count("FILL"), 0u);
    auto* drawable = dynamic_cast<JuceKelvoraLib::KDrawable*>(component.FindGraphic("half"));
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(drawable->GetBounds(), juce::Rectangle<int>(0, 0, 40, 40));
}

TEST_F(SmartLayoutTest, ALaterSiblingPlacesFromThePreviousOneAfterGraphicsRemovedThePlaceholders)
{
    SmartComponent& first = InParent(200, 100, "first");
    ASSERT_EQ(Read(R"(<c x="10" y="5" w="30" h="20"><graphics><drawable title="d" x="0" y="0" w="PW" h="PH"/></graphics></c>)",
                   first),
              "");
    // Checks the starting condition of this test: the first element's graphics have removed the
    // placeholder, so the second element can succeed only if its own read provides the sibling's
    // edges again.
    ASSERT_EQ(mShared.mConstants.count("PXB"), 0u);
    mParent.AddChildWithRelativeBounds(mOwned.back().release());
    SmartComponent& second = InParent(200, 100, "second");
    ASSERT_EQ(Read(R"(<c offset-x="4" y="0" w="FILL" h="10"/>)", second), "");
    // x = 4 after the previous sibling's right edge (40); FILL is what remains of the parent.
    EXPECT_EQ(second.getBounds(), juce::Rectangle<int>(44, 0, 156, 10));
}

TEST_F(SmartLayoutTest, GraphicsOfEachKindAndTheirCopies)
{
    WritePng("pic.png", 4, 4, juce::Colours::red);
    SmartComponent& component = InParent(200, 100);
    // The adjacent literals join into one element. PW and PH resolve to 80 and 40, which the end
    // point of the line is checked against below.
    ASSERT_EQ(Read(R"(<c x="0" y="0" w="80" h="40"><graphics>)"
                   R"(<line title="l" x1="1" y1="2" x2="PW" y2="PH" line-color="ff00ff00" arrow-width="3" arrow-length="4"/>)"
                   R"(<drawable-image title="i" bg-image="pic.png"/></graphics></c>)",
                   component),
              "");
    auto* line = dynamic_cast<JuceKelvoraLib::DrawableLine*>(component.FindGraphic("l"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetX2(), 80.0f);
    EXPECT_EQ(line->GetY2(), 40.0f);
    EXPECT_EQ(line->mColour.getARGB(), 0xFF00FF00u);
    // The element has no separate arrow switch; giving the arrow's width and length is enough to
    // turn it on.
    EXPECT_TRUE(line->mArrow);
    auto* image = dynamic_cast<JuceKelvoraLib::DrawableImage*>(component.FindGraphic("i"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImagePath(), ResourceFile("pic.png"));

    // CopyDrawable receives a base pointer, so the casts check that the copy has the same concrete
    // kind as the source and, for the image, that its path came along.
    auto imageCopy = SmartComponent::CopyDrawable(image);
    ASSERT_NE(dynamic_cast<JuceKelvoraLib::DrawableImage*>(imageCopy.get()), nullptr);
    EXPECT_EQ(dynamic_cast<JuceKelvoraLib::DrawableImage&>(*imageCopy).GetImagePath(), ResourceFile("pic.png"));
    auto lineCopy = SmartComponent::CopyDrawable(line);
    ASSERT_NE(dynamic_cast<JuceKelvoraLib::DrawableLine*>(lineCopy.get()), nullptr);
    // The plain drawable is the opposite case: its copy must not turn into the image kind.
    const JuceKelvoraLib::KDrawable plain("p");
    auto plainCopy = SmartComponent::CopyDrawable(&plain);
    EXPECT_EQ(dynamic_cast<JuceKelvoraLib::DrawableImage*>(plainCopy.get()), nullptr);
    EXPECT_EQ(plainCopy->GetName(), "p");
    EXPECT_EQ(SmartComponent::CopyDrawable(nullptr), nullptr);

    // Derives directly from IDrawable and so matches none of the kinds copied above, which forces
    // the refusal.
    struct Other : JuceKelvoraLib::IDrawable
    {
        Other() : IDrawable("o") {}
        void Paint(juce::Graphics&) override {}
    } other;
    try
    {
        SmartComponent::CopyDrawable(&other);
        // Reached only if the copy did not throw; without it, a copy that succeeds would let the
        // test pass.
        ADD_FAILURE() << "copied an unknown kind";
    }
    catch (const std::exception& error)
    {
        // rfind with position 0 tests for a prefix, which leaves room for whatever the exception
        // adds after the message.
        EXPECT_EQ(std::string(error.what()).rfind("Can't copy drawable o: Unknown drawable type.", 0), 0u);
    }
}

TEST_F(SmartLayoutTest, ColoursAndBehaviours)
{
    SmartComponent& component = InParent(200, 100);
    // A single text-color sets both the enabled and the disabled text colour, as the checks show.
    // The rotation reaches the JUCE transform during the read, with no separate layout call.
    ASSERT_EQ(Read(R"(<c x="0" y="0" w="10" h="10" fg-color="ff112233" text-color="ff445566" rotate="90" url="https://example.org" dropshadow="1" hide="0" tooltip="tip"/>)",
                   component),
              "");
    EXPECT_EQ(component.GetForegroundColour().getARGB(), 0xFF112233u);
    EXPECT_EQ(component.GetEnabledTextColour().getARGB(), 0xFF445566u);
    EXPECT_EQ(component.GetTextDisabledColour().getARGB(), 0xFF445566u);
    EXPECT_EQ(component.GetRotation(), 90.0f);
    EXPECT_FALSE(component.getTransform().isIdentity());
    EXPECT_EQ(component.GetUrl(), "https://example.org");
    EXPECT_TRUE(component.HasDropShadow());
    EXPECT_EQ(component.GetTooltipText(), "tip");
}

TEST_F(SmartLayoutTest, FitToTextResizesToTheLayoutsTextAtOnce)
{
    // The same label without the flag, fitted by hand, is the reference.
    SmartComponent& fitted = InParent(200, 100, "Cut");
    ASSERT_EQ(Read(R"(<c x="0" y="0" w="10" h="20" text="Cutoff" fontsize="14" fit-width-to-text="1"/>)", fitted), "");
    SmartComponent& byHand = InParent(200, 100, "Hand");
    ASSERT_EQ(Read(R"(<c x="0" y="0" w="10" h="20" text="Cutoff" fontsize="14"/>)", byHand), "");
    byHand.FitWidthToText();
    // Guards the comparison: if fitting did nothing, both widths would still be 10 and would agree
    // without proving anything.
    EXPECT_NE(byHand.getWidth(), 10);
    EXPECT_EQ(fitted.getWidth(), byHand.getWidth());
    EXPECT_EQ(fitted.getHeight(), 20);

    const char* multiline = R"(text="Cutoff frequency of the low pass filter" fontsize="14" text-multiline="1")";
    SmartComponent& tall = InParent(200, 100, "Tall");
    ASSERT_EQ(Read(std::string(R"(<c x="0" y="0" w="60" h="5" fit-height-to-text="1" )") + multiline + "/>", tall), "");
    SmartComponent& tallByHand = InParent(200, 100, "TallHand");
    ASSERT_EQ(Read(std::string(R"(<c x="0" y="0" w="60" h="5" )") + multiline + "/>", tallByHand), "");
    tallByHand.FitHeightToText();
    // The height started at 5, so exceeding the font size of 14 shows that the text was wrapped
    // and the component grew with it. The width of 60 has to stay, because it decides where the
    // lines break.
    EXPECT_GT(tallByHand.getHeight(), 14) << "several lines";
    EXPECT_EQ(tall.getHeight(), tallByHand.getHeight());
    EXPECT_EQ(tall.getWidth(), 60);

    SmartComponent& both = InParent(200, 100, "X");
    // Each flag works alone above; together they are refused, and the message starts with the
    // component's name.
    EXPECT_EQ(Read(R"(<c x="0" y="0" w="10" h="20" text="Cutoff" fit-height-to-text="1" fit-width-to-text="1"/>)", both),
              "X: fit-height-to-text and fit-width-to-text are incompatible");
}
} // namespace
} // namespace SmartTest
