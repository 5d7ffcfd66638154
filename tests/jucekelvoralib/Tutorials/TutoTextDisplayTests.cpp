// The tutorial text display built from a layout with two styles: its children are named from
// counters and stacked by their measured text, pictures keep their proportions, a picture that
// is missing or names a way out of its folder takes no room, appending keeps what is shown,
// and the style children's mistakes are named.
#include "TutoOverlayTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "jucekelvoralib/src/LookAndFeel/KFont.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace TutoOverlayTest;
using JuceKelvoraLib::TutorialTextItem;
using Rect = juce::Rectangle<int>;

// The first field of each item given to SetContent. It picks the style, and the children's names
// start with that style's word: title, body or image. The values must stay equal to the item types
// the display itself knows.
constexpr uint32_t kTitle = 0;
constexpr uint32_t kBody = 2;
constexpr uint32_t kImage = 8;
// Each style's text-y is counted twice in a child's height, once above and once below the text, so
// a body is 6 pixels higher than its words and a title 8. The sizes and colours here are repeated
// as expected values in the tests.
constexpr const char* kStyles = R"(
    <title font="DejaVu Sans" fontsize="20" text-color="0xFFFFFFFF" text-y="4"/>
    <body font="DejaVu Sans" fontsize="14" text-color="0xFFCCCCCC" text-y="3"/>)";

class TutoTextDisplayTest : public OverlayTest
{
protected:
    // Builds a fresh view with one display in it and returns null when the build fails, so that
    // the mistakes in a style can be read from Error() afterwards. The display is 200 wide, the
    // width Measured() wraps at. Its height of 10 is only a start, since SetContent sets the
    // height from the content.
    TutoTextDisplay* BuildDisplay(const std::string& styles = kStyles, float scale = 1.0f)
    {
        // The old layout is let go before the root it was built on is replaced.
        mLayout.reset();
        auto view = std::make_unique<JuceKelvoraLib::DeclarativeUI::ViewComp>("root");
        // The scale has to be in place before Build runs and is set while the pointer still has
        // the ViewComp type.
        view->GetRenderState().mUIScale = scale;
        mRoot = std::move(view);
        mRoot->setSize(1000, 700);
        NewBuilder();
        if (!Build(R"(<components x="0" y="0" w="PW" h="PH"><tuto_text_display title="Text" x="0" y="0" w="200" h="10">)" +
                   styles + "</tuto_text_display></components>"))
            return nullptr;
        return Get<TutoTextDisplay>("Text");
    }

    // The children in the order of their relative bounds, which the tests rely on being the order
    // of the items.
    static std::vector<SmartComponent*> Children(TutoTextDisplay& display)
    {
        std::vector<SmartComponent*> children;
        for (size_t i = 0; i < display.GetRelativeChildCount(); ++i)
            children.push_back(display.GetChildWithRelativeBoundsAt(i));
        return children;
    }

    // The height of the text laid out as the display lays it out.
    float Measured(const std::string& text, float points) const
    {
        juce::AttributedString attributed;
        attributed.append(juce::String::fromUTF8(text.c_str()),
                          JuceKelvoraLib::KFont::Instance()->GetFont("DejaVu Sans").withPointHeight(points));
        // Justification and width take part in the line layout. If either differed from the
        // display's, longer texts could wrap elsewhere and the expected heights would drift.
        attributed.setJustification(juce::Justification::horizontallyJustified);
        juce::TextLayout layout;
        layout.createLayout(attributed, 200.0f);
        return layout.getHeight();
    }

    // Writes a plain teal PNG into the test's own bitmap/tutorials folder, where the display looks
    // up picture names. It must run before SetContent, and a name with a subfolder gets its
    // folders made first.
    void WritePicture(const std::string& name, int width, int height)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        image.clear(image.getBounds(), juce::Colours::teal);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        const std::string path = mDir.File(std::string("bitmap/tutorials/") + name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        juce::File(path).replaceWithData(bytes.getData(), bytes.getDataSize());
    }
};

// Each style counts for itself, so the second body is body_1 although a title stands between the
// two.
TEST_F(TutoTextDisplayTest, ItemsAreNamedFromCountersAndStackedByTheirText)
{
    TutoTextDisplay* display = BuildDisplay();
    ASSERT_NE(display, nullptr) << Error();
    display->SetContent({{kBody, "First words"}, {kTitle, "Heading"}, {kBody, "Second words, a few more"}}, false);
    const std::vector<SmartComponent*> children = Children(*display);
    ASSERT_EQ(children.size(), 3u);
    const std::vector<std::string> names{"body_0", "title_0", "body_1"};
    const float spacing[] = {3, 4, 3};
    const float points[] = {14, 20, 14};
    int y = 0;
    for (size_t i = 0; i < children.size(); ++i)
    {
        EXPECT_EQ(children[i]->getName().toStdString(), names[i]);
        // The cast comes after the sum, so the fraction is cut once per child: 6 plus a text 16.3
        // high would give 22. Rounding the parts apart could shift every child below by a pixel.
        const int height = static_cast<int>(spacing[i] * 2 + Measured(children[i]->GetText(), points[i]));
        EXPECT_EQ(children[i]->getBounds(), Rect(0, y, 200, height)) << names[i];
        EXPECT_TRUE(children[i]->isVisible());
        y += height;
    }
    EXPECT_EQ(display->getHeight(), y) << "the display is as high as its content";
    EXPECT_EQ(children[1]->GetTextColour(), juce::Colour(0xFFFFFFFF));
    EXPECT_EQ(children[2]->GetTextColour(), juce::Colour(0xFFCCCCCC));

    // Replacing with an empty list removes the old children and brings the height down to 0, not
    // back to the 10 of the layout.
    display->SetContent({}, false);
    EXPECT_TRUE(Children(*display).empty());
    EXPECT_EQ(display->getHeight(), 0);
}

// Three escapes are written between semicolons. The fourth, "&amp" without a closing one, becomes
// a space, which is how "a&ampb" turns into "a b".
TEST_F(TutoTextDisplayTest, TheFourEscapesAreReplacedInTheirOrder)
{
    TutoTextDisplay* display = BuildDisplay();
    ASSERT_NE(display, nullptr) << Error();
    display->SetContent({{kBody, "x ;lt; y ;amp; z ;gt; w"}, {kBody, "a&ampb"}}, false);
    const std::vector<SmartComponent*> children = Children(*display);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->GetText(), "x < y & z > w");
    EXPECT_EQ(children[1]->GetText(), "a b");
}

TEST_F(TutoTextDisplayTest, AtScaleTwoTheTextIsTwiceAsLargeAndSpacedTwiceAsFar)
{
    TutoTextDisplay* display = BuildDisplay(kStyles, 2.0f);
    ASSERT_NE(display, nullptr) << Error();
    display->SetContent({{kBody, "Scaled body text"}}, false);
    const std::vector<SmartComponent*> children = Children(*display);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_FLOAT_EQ(children[0]->GetFontSize(), 28.0f);
    // The 12 is the body's spacing of 3, doubled by the scale and counted above and below. The
    // width stays 200, so the larger text wraps within the same column.
    EXPECT_EQ(children[0]->getHeight(), static_cast<int>(12.0f + Measured("Scaled body text", 28.0f)));
}

TEST_F(TutoTextDisplayTest, PicturesKeepTheirProportionsAndMissingOnesTakeNoRoom)
{
    WritePicture("wide.png", 400, 100);
    TutoTextDisplay* display = BuildDisplay();
    ASSERT_NE(display, nullptr) << Error();
    display->SetContent({{kImage, "wide.png"}, {kImage, "absent.png"}, {kImage, "../x.png"}, {kImage, "wide.png"}},
                        false);
    const std::vector<SmartComponent*> children = Children(*display);
    ASSERT_EQ(children.size(), 4u);
    // 400 x 100 fitted to the width of 200 is 50 high. The two failing items then sit at y 50 with
    // no height, and the last picture starts at 50 as well.
    EXPECT_EQ(children[0]->getBounds(), Rect(0, 0, 200, 50));
    EXPECT_EQ(children[1]->getBounds(), Rect(0, 50, 200, 0)) << "a picture that did not load";
    EXPECT_EQ(children[2]->getBounds(), Rect(0, 50, 200, 0)) << "a name out of the folder is refused";
    EXPECT_FALSE(children[2]->HasImage("bg-image"));
    EXPECT_EQ(children[3]->getBounds(), Rect(0, 50, 200, 50));
    // Items that show nothing still use up a number, so the fourth picture is image_3 and not
    // image_1.
    EXPECT_EQ(children[3]->getName().toStdString(), "image_3");
    EXPECT_FALSE(TutoTextDisplay::IsSafePictureName("/etc/passwd"));
    // The length is given because a plain literal would end at the null character and arrive as
    // just "a".
    EXPECT_FALSE(TutoTextDisplay::IsSafePictureName(std::string("a\0b.png", 7)));
    EXPECT_TRUE(TutoTextDisplay::IsSafePictureName("sub/pic.png"));
}

TEST_F(TutoTextDisplayTest, AppendingKeepsWhatIsShownWhereItIs)
{
    WritePicture("tall.png", 200, 300);
    TutoTextDisplay* display = BuildDisplay();
    ASSERT_NE(display, nullptr) << Error();
    display->SetContent({{kImage, "tall.png"}}, false);
    ASSERT_EQ(display->getHeight(), 300);
    display->SetContent({{kBody, "More"}}, true);
    const std::vector<SmartComponent*> children = Children(*display);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->getBounds(), Rect(0, 0, 200, 300)) << "the old child kept its pixels";
    // An appended child has an "a" after its number, so its name differs from that of a body_0 set
    // without appending.
    EXPECT_EQ(children[1]->getName().toStdString(), "body_0a");
    EXPECT_EQ(children[1]->getY(), 300);
    EXPECT_EQ(display->getHeight(), children[1]->getBottom());

    // Both are placed by fractions again: a wider display keeps the column.
    display->setSize(400, display->getHeight());
    // The width doubles with the display while the height stays 300, because only the display's
    // width changed. The picture's proportions are not worked out again on a resize.
    EXPECT_EQ(children[0]->getBounds(), Rect(0, 0, 400, 300));
}

TEST_F(TutoTextDisplayTest, AStyleChildMustCarryItsAttributes)
{
    // Each build leaves out one attribute, and the error is read before the next build replaces
    // it.
    EXPECT_EQ(BuildDisplay(R"(<body font="DejaVu Sans" fontsize="14" text-color="0xFFCCCCCC"/>)"), nullptr);
    EXPECT_NE(Error().find("Attribute (text-y) required not defined"), std::string::npos) << Error();
    EXPECT_EQ(BuildDisplay(R"(<body font="DejaVu Sans" fontsize="14" text-y="3"/>)"), nullptr);
    EXPECT_NE(Error().find("Attribute (text-color) required not defined"), std::string::npos) << Error();
    EXPECT_NE(mLayout->GetLastError().find("KColour"), std::string::npos) << mLayout->GetLastError();
}

// The space after the blocks in the text is needed: without it the B of "Body" would be read as
// one more digit of the last hex escape.
TEST_F(TutoTextDisplayTest, ABodyIsDrawnInItsColour)
{
    TutoTextDisplay* display = BuildDisplay();
    ASSERT_NE(display, nullptr) << Error();
    // Full blocks: glyphs that cover whole pixels.
    display->SetContent({{kBody, "\xE2\x96\x88\xE2\x96\x88 Body"}}, false);
    SmartComponent* body = Children(*display).at(0);
    juce::Image image(juce::Image::ARGB, body->getWidth(), body->getHeight(), true);
    {
        // The inner scope ends the Graphics before the pixels are read, so all drawing has reached
        // the image by then.
        juce::Graphics graphics(image);
        graphics.fillAll(juce::Colours::black);
        graphics.drawImageAt(body->createComponentSnapshot(body->getLocalBounds(), true, 1.0f), 0, 0);
    }
    // Over black, the soft edges of light glyphs are darker than their full colour. The brightest
    // pixel is therefore one that a glyph covers completely, and it shows the text colour itself.
    juce::Colour brightest = juce::Colours::black;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getBrightness() > brightest.getBrightness())
                brightest = image.getPixelAt(x, y);
    EXPECT_TRUE(PixelChecks::NearColour(brightest, juce::Colour(0xFFCCCCCC), 2));
}
} // namespace
