// Standard controls drawn by the look and feel, painted into images.
#include "widgets/DrawableTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include <cstdlib>

namespace
{
using JuceKelvoraLib::KColour;
using JuceKelvoraLib::KLookAndFeel;

juce::Image Blank(int width, int height)
{
    // Cleared to transparent, so an alpha of 0 in the tests means that nothing was drawn there.
    // The software type keeps the pixels in plain memory, whatever the platform's native image
    // would be.
    return juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

// Leaves alpha out. A pixel that is partly covered loses some precision in its colour when it is
// stored, hence the tolerance; the callers check alpha apart.
bool SameRgb(juce::Colour actual, juce::uint32 rgb, int tolerance)
{
    const juce::Colour expected(rgb);
    return std::abs(actual.getRed() - expected.getRed()) <= tolerance &&
           std::abs(actual.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs(actual.getBlue() - expected.getBlue()) <= tolerance;
}

class KLookAndFeelDrawingTest : public DrawableTest::DrawableTest
{
protected:
    KLookAndFeel& Look() { return *KLookAndFeel::Instance(); }

    // The vertical scroll bar 5 x 100 with its thumb from 20, 30 long.
    juce::Image Scrollbar(juce::Colour track)
    {
        // The bar serves as the source of the colours. It gets no bounds, since position and size
        // go to drawScrollbar as arguments.
        juce::ScrollBar bar(true);
        bar.setColour(juce::ScrollBar::thumbColourId, juce::Colours::red);
        bar.setColour(juce::ScrollBar::backgroundColourId, track);
        juce::Image image = Blank(5, 100);
        juce::Graphics g(image);
        // The thumb start of 20 and length of 30 are what the pixel positions in the tests below
        // are counted from.
        Look().drawScrollbar(g, bar, 0, 0, 5, 100, true, 20, 30, false, false);
        return image;
    }

    // The same shape filled by the toolkit, for the corner pixels.
    static juce::Image Rounded(juce::Rectangle<float> area, float corner, int width, int height)
    {
        // Drawing the expected shape with the same renderer gives the same smoothing at the
        // corners, so alpha values can be compared exactly instead of being written down as
        // numbers.
        juce::Image image = Blank(width, height);
        juce::Graphics g(image);
        g.setColour(juce::Colours::red);
        g.fillRoundedRectangle(area, corner);
        return image;
    }
};

TEST_F(KLookAndFeelDrawingTest, AScrollbarThumbIsInsetByItsIndent)
{
    // With a transparent track the thumb is the sole thing visible. One pixel comes off each side:
    // columns 1 to 3 of 0 to 4, and rows 21 to 48 of 20 to 49.
    const juce::Image image = Scrollbar(juce::Colours::transparentBlack);
    const juce::uint32 red = 0xFFFF0000;
    EXPECT_EQ(image.getPixelAt(0, 30).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(1, 30).getARGB(), red);
    EXPECT_EQ(image.getPixelAt(3, 30).getARGB(), red);
    EXPECT_EQ(image.getPixelAt(4, 30).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(2, 20).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(2, 21).getARGB(), red);
    EXPECT_EQ(image.getPixelAt(2, 48).getARGB(), red);
    EXPECT_EQ(image.getPixelAt(2, 49).getAlpha(), 0);

    juce::ScrollBar bar(true);
    // Here the bar needs real bounds, because the two sizes below are asked for the bar itself.
    bar.setBounds(0, 0, 5, 100);
    EXPECT_EQ(Look().getMinimumScrollbarThumbSize(bar), 10);
    EXPECT_EQ(Look().getScrollbarButtonSize(bar), 7);
    EXPECT_EQ(Look().getDefaultScrollbarWidth(), 5);
}

TEST_F(KLookAndFeelDrawingTest, ScrollbarCornersFollowTheirFactor)
{
    // The factor has to be loaded before anything is drawn; the previous test shows the square
    // corners without it.
    ASSERT_EQ(Look().InitFromXML(Parse("<lookandfeel><constants name=\"scrollbar-roundedcorner\" value=\"5\"/>"
                                       "</lookandfeel>"),
                                 mShared),
              true);
    const juce::Image track = Scrollbar(juce::Colours::red);
    // The expected radius is half the width: 2.5 for the track of 5, and 1.5 for the thumb of 3
    // below.
    const juce::Image trackShape = Rounded({0, 0, 5, 100}, 2.5f, 5, 100);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {4, 99}})
        EXPECT_EQ(track.getPixelAt(x, y).getAlpha(), trackShape.getPixelAt(x, y).getAlpha()) << x << "," << y;
    // The comparison above would also hold if both shapes were square, so this shows that the
    // corner is really cut.
    EXPECT_LT(track.getPixelAt(0, 0).getAlpha(), 255);

    const juce::Image thumb = Scrollbar(juce::Colours::transparentBlack);
    // The inset thumb from the test before: from 1, 21 with a size of 3 by 28, which ends at
    // column 3 and row 48.
    const juce::Image thumbShape = Rounded({1, 21, 3, 28}, 1.5f, 5, 100);
    for (const auto& [x, y] : {std::pair{1, 21}, {3, 21}, {1, 48}, {2, 30}})
        EXPECT_EQ(thumb.getPixelAt(x, y).getAlpha(), thumbShape.getPixelAt(x, y).getAlpha()) << x << "," << y;
    // The same guard as for the track, at the thumb's own corner.
    EXPECT_LT(thumb.getPixelAt(1, 21).getAlpha(), 255);
}

TEST_F(KLookAndFeelDrawingTest, AComboBoxHasAnInsetBackgroundOneArrowAtItsLeftAndItsLabelAtFifteen)
{
    juce::ComboBox box;
    box.setLookAndFeel(&Look());
    box.setBounds(0, 0, 100, 24);
    // Paints the box together with its child label at scale 1, so image pixels and component
    // pixels match.
    const juce::Image image = box.createComponentSnapshot(box.getLocalBounds(), true, 1.0f);
    // Read from the colour table instead of written as numbers, so the test follows the table if a
    // built-in value changes.
    const juce::uint32 background = KColour::Instance()->GetColour("combobox-bg").getARGB();
    const juce::uint32 arrow = KColour::Instance()->GetColour("combobox-text").getARGB();
    // Of the 24 rows, the background fills 2 to 21: rows 1 and 22 stay clear. Column 90 is used
    // because it is away from the arrow.
    EXPECT_EQ(image.getPixelAt(50, 1).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(90, 2).getARGB(), background);
    EXPECT_EQ(image.getPixelAt(90, 21).getARGB(), background);
    EXPECT_EQ(image.getPixelAt(90, 22).getAlpha(), 0);
    // A partly covered pixel where a square background would be opaque, so the corner is rounded.
    EXPECT_LT(image.getPixelAt(2, 2).getAlpha(), 255);
    // The downward triangle spans 7.2 to 16.8 at its top (y 13.2), its apex at y 18.
    EXPECT_EQ(image.getPixelAt(12, 14).getARGB(), arrow);
    // Left and right of the triangle at the same height.
    EXPECT_EQ(image.getPixelAt(6, 14).getARGB(), background);
    EXPECT_EQ(image.getPixelAt(18, 14).getARGB(), background);
    // Above the triangle: plain background here rules out a second arrow pointing up.
    EXPECT_EQ(image.getPixelAt(12, 8).getARGB(), background);

    ASSERT_GT(box.getNumChildComponents(), 0);
    // The label starts at 15, right of the arrow, and runs to the right edge: 15 + 85 = 100. It
    // leaves one row free at top and bottom.
    EXPECT_EQ(box.getChildComponent(0)->getBounds(), juce::Rectangle<int>(15, 1, 85, 22));
    EXPECT_EQ(Look().getComboBoxFont(box).getHeight(), 17.0f);
    box.setLookAndFeel(nullptr);
}

TEST_F(KLookAndFeelDrawingTest, FlatTickBoxes)
{
    // The element in the XML switches the flat style on, so it must be loaded before the boxes are
    // drawn.
    ASSERT_TRUE(Look().InitFromXML(Parse("<lookandfeel><user_togglebutton/></lookandfeel>"), mShared));
    const juce::Colour blue = KColour::Instance()->GetColour("flare-blue");
    juce::Component component;
    for (const bool ticked : {true, false})
    {
        SCOPED_TRACE(ticked);
        juce::Image image = Blank(20, 20);
        {
            juce::Graphics g(image);
            // The inner block ends the graphics context before the pixels are read.
            Look().drawTickBox(g, component, 0, 0, 20, 20, ticked, true, false, false);
        }
        EXPECT_EQ(image.getPixelAt(1, 10).getARGB(), 0xFF2A2A2Au);
        // Grows to the bounds of the opaque pixels that differ from the box colour. The first one
        // starts the rectangle and later ones widen it: pixels (4, 10) and (14, 6) give x 4, y 6,
        // width 11, height 5. Asking for full alpha skips the smoothed rim of the box.
        juce::Rectangle<int> tick;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (image.getPixelAt(x, y).getARGB() != 0xFF2A2A2Au && image.getPixelAt(x, y).getAlpha() == 255)
                    tick = tick.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                          : tick.getUnion(juce::Rectangle<int>(x, y, 1, 1));
        // An unticked box must show no such pixel, and there is then nothing more to look at.
        if (!ticked)
        {
            EXPECT_TRUE(tick.isEmpty()) << tick.toString();
            continue;
        }
        // The tick may touch columns 3 to 15 and rows 5 to 15, since the right and bottom ends are
        // not included.
        EXPECT_TRUE(juce::Rectangle<int>(3, 5, 13, 11).contains(tick)) << tick.toString();
        // The rim of the tick is a mix of blue and the box colour, so one pixel of the exact blue
        // is enough.
        bool anyBlue = false;
        for (int y = 5; y < 16; ++y)
            for (int x = 3; x < 16; ++x)
                anyBlue = anyBlue || image.getPixelAt(x, y).getARGB() == blue.getARGB();
        EXPECT_TRUE(anyBlue);
    }
}

TEST_F(KLookAndFeelDrawingTest, ButtonsShowTheCyanOutlineOnlyUnderTheMouse)
{
    juce::TextButton button("b");
    button.setBounds(0, 0, 60, 20);
    struct SRow
    {
        bool mOver;
        bool mDown;
        juce::uint32 mFill;
        bool mOutline;
    };
    // The second and third rows are the telling ones: pressed under the mouse looks like hovering,
    // and pressed without the mouse over it looks like a button at rest.
    for (const SRow& row : {SRow{true, false, 0xFF111116, true}, SRow{true, true, 0xFF111116, true},
                            SRow{false, true, 0xFF1B1B20, false}, SRow{false, false, 0xFF1B1B20, false}})
    {
        SCOPED_TRACE(std::to_string(row.mOver) + std::to_string(row.mDown));
        juce::Image image = Blank(60, 20);
        {
            juce::Graphics g(image);
            // Red is passed as the background colour but appears in none of the expected fills, so
            // the look uses its own colours.
            Look().drawButtonBackground(g, button, juce::Colours::red, row.mOver, row.mDown);
        }
        EXPECT_EQ(image.getPixelAt(30, 10).getARGB(), row.mFill);
        // The middle of the top row. The fill does not reach it, so without the outline it stays
        // transparent.
        const juce::Colour edge = image.getPixelAt(30, 0);
        if (row.mOutline)
        {
            EXPECT_TRUE(SameRgb(edge, 0xFF00BCFA, 2)) << edge.toDisplayString(true);
            // The outline covers this row in part, so a lower bound is given for its alpha and not
            // an exact value.
            EXPECT_GT(edge.getAlpha(), 60);
        }
        else
            EXPECT_EQ(edge.getAlpha(), 0);
    }
}

TEST_F(KLookAndFeelDrawingTest, PopupMenuItems)
{
    const juce::Colour header = Look().findColour(juce::PopupMenu::headerTextColourId);
    juce::Image separator = Blank(100, 10);
    {
        juce::Graphics g(separator);
        // The first flag marks the item as a separator, so the texts stay empty.
        Look().drawPopupMenuItem(g, {0, 0, 100, 10}, true, true, false, false, false, "", "", nullptr, nullptr);
    }
    // The line is one pixel high in row 4 and runs from column 5 to 94, five pixels in from both
    // ends. The points checked after it lie just outside on all four sides.
    EXPECT_EQ(separator.getPixelAt(50, 4).getARGB(), header.getARGB());
    EXPECT_EQ(separator.getPixelAt(5, 4).getARGB(), header.getARGB());
    EXPECT_EQ(separator.getPixelAt(94, 4).getARGB(), header.getARGB());
    for (const auto& [x, y] : {std::pair{50, 3}, {50, 5}, {4, 4}, {95, 4}})
        EXPECT_EQ(separator.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;

    // A disabled item: every pixel of its text at 0.3 of full strength at most.
    Look().setColour(juce::PopupMenu::textColourId, juce::Colours::white);
    // The item is 32 high so that the strokes of the letters are wide enough to cover whole
    // pixels.
    juce::Image disabled = Blank(200, 32);
    {
        juce::Graphics g(disabled);
        Look().drawPopupMenuItem(g, {0, 0, 200, 32}, false, false, false, false, false, "MMMM", "", nullptr, nullptr);
    }
    // Smoothed edges are weaker than the inside of a stroke, so the strongest pixel is the one
    // that shows the text's opacity: 0.3 x 255 = 76.5, about 77.
    int strongest = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 200; ++x)
            strongest = std::max<int>(strongest, disabled.getPixelAt(x, y).getAlpha());
    EXPECT_NEAR(strongest, 77, 2);
}

// A software renderer that keeps the height of every font set on it.
class FontRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit FontRecorder(const juce::Image& image) : LowLevelGraphicsSoftwareRenderer(image) {}
    void setFont(const juce::Font& font) override
    {
        // Notes the height and then passes the font on, so the drawing itself goes on as with the
        // plain renderer.
        mHeights.push_back(font.getHeight());
        LowLevelGraphicsSoftwareRenderer::setFont(font);
    }
    std::vector<float> mHeights;
};

TEST_F(KLookAndFeelDrawingTest, AMenuItemThirtyTwoHighHasAFontOfFiveSeventhsOfIt)
{
    juce::Image image = Blank(200, 32);
    FontRecorder context(image);
    // The graphics object refers to the recorder and does not own it, so the recorder is declared
    // first and outlives it.
    juce::Graphics g(context);
    Look().drawPopupMenuItem(g, {0, 0, 200, 32}, false, true, false, false, false, "Item", "", nullptr, nullptr);
    ASSERT_FALSE(context.mHeights.empty());
    // The last font set is taken, in case others were set before the text: 32 x 5 / 7 = 22.857143.
    EXPECT_NEAR(context.mHeights.back(), 22.857143f, 1e-4f);
}

TEST_F(KLookAndFeelDrawingTest, LinearBarSlidersFillUpToTheirPositionAndOthersStayTheToolkits)
{
    // Without a text box, no number is drawn over the bar that the pixels below are read from.
    juce::Slider slider(juce::Slider::LinearBar, juce::Slider::NoTextBox);
    slider.setColour(juce::Slider::thumbColourId, juce::Colours::red);
    slider.setBounds(0, 0, 100, 20);
    // Takes the look as an argument, so the same call can go to this look and to the toolkit's own
    // for comparison. The range runs from 0 to 100 over a width of 100, so a position equals a
    // column.
    auto draw = [&](juce::LookAndFeel& look, float position, juce::Slider::SliderStyle style) {
        juce::Image image = Blank(100, 20);
        juce::Graphics g(image);
        look.drawLinearSlider(g, 0, 0, 100, 20, position, 0, 100, style, slider);
        return image;
    };
    // At the lowest position there must be no sliver of fill, not even in column 0.
    const juce::Image empty = draw(Look(), 0, juce::Slider::LinearBar);
    for (int x = 0; x < 100; x += 7)
        EXPECT_EQ(empty.getPixelAt(x, 10).getAlpha(), 0) << x;
    const juce::Image half = draw(Look(), 50, juce::Slider::LinearBar);
    // The position is the end of the fill and is not part of it: at 50, columns 0 to 49 are red
    // and column 50 is clear.
    EXPECT_EQ(half.getPixelAt(49, 10).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(half.getPixelAt(50, 10).getAlpha(), 0);

    juce::LookAndFeel_V2 secondGeneration;
    // A style other than LinearBar should be handed on to the toolkit, so both images must agree
    // in all pixels.
    const juce::Image ours = draw(Look(), 50, juce::Slider::LinearBarVertical);
    const juce::Image theirs = draw(secondGeneration, 50, juce::Slider::LinearBarVertical);
    bool anyInk = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
        {
            // An assertion that stops at the first difference, where an expectation could report
            // up to 2000 of them.
            ASSERT_EQ(ours.getPixelAt(x, y).getARGB(), theirs.getPixelAt(x, y).getARGB()) << x << "," << y;
            anyInk = anyInk || ours.getPixelAt(x, y).getAlpha() != 0;
        }
    // Two empty images would agree as well, so something must have been drawn.
    EXPECT_TRUE(anyInk);
}

TEST_F(KLookAndFeelDrawingTest, MenuBarBubbleAndTooltip)
{
    juce::MenuBarComponent bar;
    juce::Image menuBar = Blank(50, 20);
    {
        juce::Graphics g(menuBar);
        Look().drawMenuBarBackground(g, 50, 20, false, bar);
    }
    EXPECT_EQ(menuBar.getPixelAt(25, 10).getARGB(), 0xFF1C1C1Cu);

    juce::BubbleComponent* bubble = nullptr;
    // The toolkit's class is abstract, so its two functions get minimal bodies. The size of 10 has
    // no part in the picture, because drawBubble is given the tip and the body directly.
    struct SBubble : juce::BubbleComponent
    {
        void getContentSize(int& w, int& h) override { w = h = 10; }
        void paintContent(juce::Graphics&, int, int) override {}
    } bubbleComponent;
    bubble = &bubbleComponent;
    juce::Image bubbleImage = Blank(100, 100);
    {
        juce::Graphics g(bubbleImage);
        // The tip is at the top edge and the body fills rows 20 to 79, so (50, 50) lies well
        // inside and row 21 close to the upper outline.
        Look().drawBubble(g, *bubble, {50, 0}, {0, 20, 100, 60});
    }
    EXPECT_EQ(bubbleImage.getPixelAt(50, 50).getARGB(), 0xFFFFFFFFu);
    const juce::Colour outline = bubbleImage.getPixelAt(50, 21);
    // The outline pixel is blended, so its colour is compared with a tolerance and its alpha with
    // a lower bound.
    EXPECT_TRUE(SameRgb(outline, 0xFF969696, 2)) << outline.toDisplayString(true);
    EXPECT_GT(outline.getAlpha(), 120);

    const std::string line = "KLookAndFeel:433 [ drawTooltip ] A reactiver si c'est necessaire";
    // One image serves both calls, so paint left by either would show in the loop at the end.
    juce::Image tooltip = Blank(50, 20);
    for (int call = 1; call <= 2; ++call)
    {
        juce::Graphics g(tooltip);
        Look().drawTooltip(g, "tip", 50, 20);
        // The line is logged at every call and not just at the first, so the count follows the
        // call number.
        EXPECT_EQ(CountLogged("gui", "error", line), call);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(tooltip.getPixelAt(x, y).getAlpha(), 0);
}

TEST_F(KLookAndFeelDrawingTest, AlertMetrics)
{
    EXPECT_EQ(Look().getAlertWindowButtonHeight(), 20);
    // Sizes the toolkit asks for when it lays out an alert window; nothing is painted here.
    EXPECT_EQ(Look().getAlertWindowFont().getHeight(), 12.0f);
    EXPECT_FALSE(Look().getAlertWindowFont().isBold());
}
} // namespace
