// A drawable's background, bevel, border, inner shadow and text painted into ARGB images.
#include "DrawableTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
using DrawableTest::Probe;
using JuceKelvoraLib::KDrawable;

// White with zero alpha. Tests that call PaintBackground directly pass it as the colour argument,
// so it adds no colour of its own to what they measure.
const juce::Colour kNoColour(0x00FFFFFFu);

// The smallest rectangle holding every pixel with some alpha, and the summed alpha.
struct SInk
{
    // Stays empty when the image has no ink at all.
    juce::Rectangle<int> mBounds;
    int64_t mAlpha = 0;
};

// Measures by scanning each pixel. The limits start inside out (left at the width, right at -1),
// so the first inked pixel sets all four. A lone opaque pixel at (5, 7) gives the bounds {5, 7, 1,
// 1} and an alpha sum of 255.
SInk InkOf(const juce::Image& image)
{
    SInk ink;
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const int alpha = image.getPixelAt(x, y).getAlpha(); alpha > 0)
            {
                ink.mAlpha += alpha;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // right is still -1 only when no pixel had alpha. Without this test an empty 200 x 100 image
    // would get a width of -1 - 200 + 1 = -200 instead of an empty rectangle.
    if (right >= 0)
        ink.mBounds = {left, top, right - left + 1, bottom - top + 1};
    return ink;
}

// Within a tolerance per channel (antialiased edges, rounded colour conversions).
::testing::AssertionResult Near(juce::Colour actual, juce::Colour expected, int tolerance)
{
    // The 8-bit channels are promoted to int before the subtraction, so 10 - 20 gives -10 and
    // std::abs sees a distance of 10, not a wrapped 246.
    const int deltas[4] = {actual.getAlpha() - expected.getAlpha(), actual.getRed() - expected.getRed(),
                           actual.getGreen() - expected.getGreen(), actual.getBlue() - expected.getBlue()};
    // The limit is inclusive: a difference of 6 passes a tolerance of 6. The first channel beyond
    // it fails the whole colour, and the message shows both colours with their alpha.
    for (const int delta : deltas)
        if (std::abs(delta) > tolerance)
            return ::testing::AssertionFailure() << actual.toDisplayString(true).toStdString() << " is not "
                                                 << expected.toDisplayString(true).toStdString();
    return ::testing::AssertionSuccess();
}

// Adds painting into images to the shared fixture. Some tests call Make twice before painting
// either drawable, so a reference from an earlier Make has to stay valid after a later one.
class KDrawablePaintTest : public DrawableTest::DrawableTest
{
protected:
    // A fresh 200 x 100 drawable read from the snippet.
    Probe& Make(const std::string& xml)
    {
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void. After a read error the test therefore goes on with whatever Last() gives, and the
        // failure shows the snippet.
        const std::string error = ReadFresh(xml);
        EXPECT_EQ(error, "") << xml;
        return Last();
    }

    // Width and height are physical pixels and the scale applies to the drawing only: 200 x 200 at
    // 2.0 leaves a logical area of 100 x 100. The image starts cleared, so any alpha in it comes
    // from the paint callback. The software image type keeps the pixels in memory, drawn by the
    // same renderer whatever the platform.
    static juce::Image PaintInto(const std::function<void(juce::Graphics&)>& paint, int width = 200,
                                 int height = 100, float scale = 1.0f)
    {
        juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics graphics(image);
        if (scale != 1.0f)
            graphics.addTransform(juce::AffineTransform::scale(scale));
        paint(graphics);
        return image;
    }
    static juce::Image PaintAll(KDrawable& drawable)
    {
        return PaintInto([&](juce::Graphics& g) { drawable.Paint(g); });
    }
    // Paints the background layer alone, so the border, shadow and text that PaintAll would add
    // can't hide or imitate what is tested.
    static juce::Image PaintBackground(KDrawable& drawable, bool pressed, bool hovered)
    {
        return PaintInto([&](juce::Graphics& g) { drawable.PaintBackground(g, pressed, hovered, kNoColour, true); });
    }
};

// Only bg-color has zero alpha; the gradient and outline colours are opaque. If either were
// painted regardless, the alpha sum would rise above 0, and it would do so even for a single faint
// pixel.
TEST_F(KDrawablePaintTest, ATransparentBackgroundPaintsNothingWhateverElseIsSet)
{
    Probe& d = Make("<drawable bg-color=\"0x00FF0000\" gradient-color=\"0xFF00FF00\" grad-outline-color=\"0xFF0000FF\" "
                    "rounded-corners-size=\"10\" border-thickness=\"2\"/>");
    EXPECT_EQ(InkOf(PaintBackground(d, true, true)).mAlpha, 0);
}

TEST_F(KDrawablePaintTest, SquareCornersDrawNoOutline)
{
    // No rounded-corners-size is given, so the opaque blue outline must not appear although its
    // colour and a thickness are set. The points sampled below take in two corners, two edges and
    // the centre, where a 2 pixel outline would show on the rim.
    Probe& d = Make("<drawable bg-color=\"0xFFFF0000\" grad-outline-color=\"0xFF0000FF\" border-thickness=\"2\" "
                    "border-color=\"0x00000000\"/>");
    const juce::Image image = PaintInto([&](juce::Graphics& g) { d.PaintBackground(g, false, false, kNoColour, false); });
    for (const auto& [x, y] : {std::pair{0, 0}, {100, 0}, {199, 99}, {0, 50}, {100, 50}})
        EXPECT_EQ(image.getPixelAt(x, y).getARGB(), 0xFFFF0000u) << x << "," << y;
}

TEST_F(KDrawablePaintTest, AShapeOpenAtTheBottomHasRoundedTopsAndNoBottomLine)
{
    Probe& d = Make("<drawable bg-color=\"0xFF0000FF\" border-color=\"0xFF00FF00\" border-thickness=\"2\" "
                    "rounded-corners=\"t\" rounded-corners-size=\"20\" border-bottom=\"0\"/>");
    // The left line is green at row 60 but no longer covers the pixel at row 99, where the blue
    // background shows up to the square bottom corner. The top corners are cut away, so (0, 0) has
    // no alpha.
    const juce::Image image = PaintAll(d);
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(0, 99).getARGB(), 0xFF0000FFu);
    EXPECT_EQ(image.getPixelAt(100, 99).getARGB(), 0xFF0000FFu);
    EXPECT_EQ(image.getPixelAt(100, 0).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(image.getPixelAt(0, 60).getARGB(), 0xFF00FF00u);
}

// A dash of 0 is solid (the toolkit's dasher would never return); so is one so small that the
// path would be cut into millions of dashes.
TEST_F(KDrawablePaintTest, ADashOfZeroOrOfAFractionOfAPixelIsSolid)
{
    // The outline of a 200 x 100 drawable is about 600 long, so pieces of 0.00001 would number
    // some 60 million.
    for (const char* dash : {"0", "0.00001"})
    {
        SCOPED_TRACE(dash);
        Probe& d = Make(std::string("<drawable bg-color=\"0xFF0000FF\" border-color=\"0xFF00FF00\" "
                                    "border-thickness=\"2\" border-dash-length=\"") +
                        dash + "\"/>");
        const juce::Image image = PaintAll(d);
        // The ends are skipped because the side lines are 2 thick there. ASSERT stops at the first
        // gap instead of reporting up to 196 pixels.
        for (int x = 2; x < 198; ++x)
            ASSERT_EQ(image.getPixelAt(x, 0).getARGB(), 0xFF00FF00u) << x;
    }
}

// Runs of border and of background along the middle of the top edge, the outer ones left out.
std::vector<std::pair<bool, int>> RunsAlongTop(const juce::Image& image)
{
    // Each entry is a flag (true for border) and a length in pixels. A row of 2 border, 3
    // background and 1 border pixels gives {true, 2}, {false, 3}, {true, 1}, of which only {false,
    // 3} is returned.
    std::vector<std::pair<bool, int>> runs;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        // The blue background has no green, so the green channel measures how far the border
        // covers the pixel. An antialiased pixel counts as border when it is more than half
        // covered.
        const bool border = image.getPixelAt(x, 1).getGreen() > 128;
        // A new run opens with length 0, because the increment below counts the current pixel for
        // new and continued runs alike.
        if (runs.empty() || runs.back().first != border)
            runs.push_back({border, 0});
        ++runs.back().second;
    }
    // The first and last runs are cut short or lengthened by the corners and would spoil a length
    // check. With one or two runs nothing is removed, so a solid edge comes back as one run of
    // 200.
    if (runs.size() > 2)
        runs = std::vector<std::pair<bool, int>>(runs.begin() + 1, runs.end() - 1);
    return runs;
}

TEST_F(KDrawablePaintTest, DashesAndGapsAreEqualWithinTheThickness)
{
    Probe& d = Make("<drawable bg-color=\"0xFF0000FF\" border-color=\"0xFF00FF00\" border-thickness=\"2\" "
                    "border-dash-length=\"10\"/>");
    const auto runs = RunsAlongTop(PaintAll(d));
    // Keeps the loop below from passing on too few runs. A dash and its gap take 20 pixels
    // together, so an edge of 200 has room for about ten pairs.
    ASSERT_GE(runs.size(), 6u);
    // With a dash of 10 and a thickness of 2, a dash measures 10 + 2 = 12 and a gap 10 - 2 = 8;
    // the period stays 20.
    for (const auto& [border, length] : runs)
    {
        // Each dash's outline is stroked, so a dash grows by the thickness and its gap shrinks.
        if (border)
            EXPECT_NEAR(length, 12, 1);
        else
            EXPECT_NEAR(length, 8, 1);
    }
}

TEST_F(KDrawablePaintTest, AGradientRunsFromTheBottomEdgeAndTurnsOverWhenHovered)
{
    Probe& d = Make("<drawable bg-color=\"0xFF0000FF\" gradient-color=\"0xFFFF0000\" gradient-direction=\"down\" "
                    "gradient-size=\"0.5\" grad-invert-hover=\"1\"/>");
    // A gradient-size of 0.5 covers the lower 50 of 100 rows: red at row 99, back to blue at row
    // 50, and flat blue above, which is why row 20 is compared exactly. Each row shifts a channel
    // by about 255 / 50 = 5, so the tolerance of 6 allows for one row.
    const juce::Image plain = PaintBackground(d, false, false);
    EXPECT_TRUE(Near(plain.getPixelAt(100, 99), juce::Colour(0xFFFF0000u), 6));
    EXPECT_TRUE(Near(plain.getPixelAt(100, 50), juce::Colour(0xFF0000FFu), 6));
    EXPECT_EQ(plain.getPixelAt(100, 20).getARGB(), 0xFF0000FFu);
    // Hovering swaps the two colours rather than the direction: the gradient still fills the lower
    // half, now ending in blue, and the flat part turns red.
    const juce::Image hovered = PaintBackground(d, false, true);
    EXPECT_TRUE(Near(hovered.getPixelAt(100, 99), juce::Colour(0xFF0000FFu), 6));
    EXPECT_EQ(hovered.getPixelAt(100, 20).getARGB(), 0xFFFF0000u);
}

TEST_F(KDrawablePaintTest, TheInnerShadowDarkensTowardsTheBorder)
{
    // An invisible border shows the shadow alone.
    Probe& shadowed = Make("<drawable bg-color=\"0xFFFFFFFF\" border=\"1\" border-thickness=\"2\" "
                           "inner-shadow-radius=\"4\"/>");
    const juce::Image image = PaintAll(shadowed);
    // Compares neighbours from x = 1 up to x = 6, so the red channel must rise at every step.
    // Radius 4 times thickness 2 reaches about 8 pixels, which leaves x = 20 pure white.
    for (int x = 1; x < 6; ++x)
        EXPECT_LT(image.getPixelAt(x, 50).getRed(), image.getPixelAt(x + 1, 50).getRed()) << x;
    EXPECT_EQ(image.getPixelAt(20, 50).getARGB(), 0xFFFFFFFFu);

    // The radius alone is not enough: without the border attribute no shadow is drawn, even with
    // the same radius of 4.
    Probe& borderless = Make("<drawable bg-color=\"0xFFFFFFFF\" inner-shadow-radius=\"4\"/>");
    const juce::Image plain = PaintAll(borderless);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(plain.getPixelAt(x, 50).getARGB(), 0xFFFFFFFFu) << x;

    // Radius times thickness below 1: one stroke in the full shadow colour.
    Probe& thin = Make("<drawable bg-color=\"0xFFFFFFFF\" border=\"1\" border-thickness=\"2\" "
                       "inner-shadow-radius=\"0.25\"/>");
    const juce::Image one = PaintAll(thin);
    // 0x4C is an alpha of 76, so black over white gives a grey of 255 - 76 = 179. Here 0.25 x 2 =
    // 0.5, so the single stroke reaches x = 1 but not x = 3.
    const juce::Colour expected = juce::Colours::white.overlaidWith(juce::Colour(0x4C000000u));
    EXPECT_TRUE(Near(one.getPixelAt(1, 50), expected, 1));
    EXPECT_EQ(one.getPixelAt(3, 50).getARGB(), 0xFFFFFFFFu);
}

TEST_F(KDrawablePaintTest, APressedBevelSwapsItsEdgeColours)
{
    // The corner size is needed for the bevel, since square corners get no outline. The
    // transparent border colour keeps a border from covering it.
    Probe& d = Make("<drawable bg-color=\"0xFF000000\" grad-outline-color=\"0xFFFF0000\" border-thickness=\"2\" "
                    "border-color=\"0x00000000\" rounded-corners-size=\"10\"/>");
    const juce::Colour one(0xFFFF0000u);
    // Pure red at 0.4 of its saturation is a pale red of about (255, 153, 153). Raised, the top
    // and right edges take the full colour and the bottom and left the pale one; pressing
    // exchanges them.
    const juce::Colour two = one.withMultipliedSaturation(0.4f);
    const juce::Image raised = PaintBackground(d, false, false);
    EXPECT_TRUE(Near(raised.getPixelAt(100, 0), one, 1));
    EXPECT_TRUE(Near(raised.getPixelAt(100, 99), two, 1));
    EXPECT_TRUE(Near(raised.getPixelAt(199, 50), one, 2));
    EXPECT_TRUE(Near(raised.getPixelAt(0, 50), two, 2));
    const juce::Image pressed = PaintBackground(d, true, false);
    EXPECT_TRUE(Near(pressed.getPixelAt(100, 0), two, 1));
    EXPECT_TRUE(Near(pressed.getPixelAt(100, 99), one, 1));
}

TEST_F(KDrawablePaintTest, UpperCaseChangesOnlyAsciiLetters)
{
    // Builds a new drawable for each sample, so neither text nor case carries over. Letters are
    // compared by their ink: equal bounds and equal alpha sums stand for the same glyphs.
    auto inkOf = [&](const std::string& text, bool upper) {
        Probe& d = Make("<drawable text-color=\"0xFFFFFFFF\" font=\"DejaVu Sans\" fontsize=\"40\"/>");
        d.SetText(text);
        d.SetTextCase(upper ? 1 : 0);
        return InkOf(PaintAll(d));
    };
    // The bytes C3 A9 are a small e with an acute accent in UTF-8, and C3 89 is its capital. Upper
    // case must turn the first sample into the second and leave the accented letter small.
    const SInk upper = inkOf("a\xC3\xA9", true);
    const SInk written = inkOf("A\xC3\xA9", false);
    const SInk allCaps = inkOf("A\xC3\x89", false);
    EXPECT_EQ(upper.mBounds, written.mBounds);
    EXPECT_EQ(upper.mAlpha, written.mAlpha);
    // Shows that the two accented forms differ in ink, without which the equalities above would
    // prove nothing.
    EXPECT_NE(upper.mBounds, allCaps.mBounds);
}

TEST_F(KDrawablePaintTest, AGlowInATransparentColourPaintsNothingAndAFlatAreaStillFillsNoLayers)
{
    Probe& invisible = Make("<drawable text=\"Glow\" text-glow=\"1\" text-color=\"0x00FF0000\"/>");
    EXPECT_EQ(InkOf(PaintAll(invisible)).mAlpha, 0);

    Probe& glowing = Make("<drawable text=\"Glow\" text-glow=\"1\" text-color=\"0xFFFF0000\"/>");
    const SInk glow = InkOf(PaintAll(glowing));
    Probe& plain = Make("<drawable text=\"Glow\" text-color=\"0xFFFF0000\"/>");
    const SInk text = InkOf(PaintAll(plain));
    EXPECT_TRUE(glow.mBounds.contains(text.mBounds));
    EXPECT_GT(glow.mBounds.getWidth(), text.mBounds.getWidth());

    // A text area 0 high: no layer divides by its height.
    Probe& flat = Make("<drawable text=\"Glow\" text-glow=\"1\" text-color=\"0xFFFF0000\" text-y=\"100\"/>");
    // text-y = 100 in a drawable 100 high leaves no height. The assertion makes sure the case is
    // really reached; the paint after it has no result to check and only has to return normally.
    ASSERT_EQ(flat.GetTextArea().getHeight(), 0);
    PaintAll(flat);
}

TEST_F(KDrawablePaintTest, RotationTurnsTheInkAboutTheAreasCornerOrCentre)
{
    const char* area = "text=\"Rotate\" text-color=\"0xFFFFFFFF\" text-justify=\"tl\" text-x=\"100\" text-y=\"20\" "
                       "text-w=\"60\" text-h=\"20\" text-rotate=\"90\"";
    Probe& corner = Make(std::string("<drawable ") + area + " text-rotate-style=\"left\"/>");
    // The area spans x 100 to 160 and y 20 to 40. A quarter turn clockwise about its top left
    // corner (100, 20) moves it to x 80 to 100 and y 20 to 80. The limits of 101 and 19 leave a
    // pixel for antialiasing.
    const SInk turned = InkOf(PaintAll(corner));
    ASSERT_FALSE(turned.mBounds.isEmpty());
    EXPECT_LE(turned.mBounds.getRight(), 101);
    EXPECT_GE(turned.mBounds.getY(), 19);
    EXPECT_GT(turned.mBounds.getHeight(), turned.mBounds.getWidth());

    Probe& centre = Make(std::string("<drawable ") + area + "/>");
    // Turned about the centre, the 60 x 20 area covers x 120 to 140 and y 0 to 60, so its ink lies
    // wholly to the right of where the corner pivot put it.
    const SInk spun = InkOf(PaintAll(centre));
    ASSERT_FALSE(spun.mBounds.isEmpty());
    EXPECT_GT(spun.mBounds.getX(), 101);
    EXPECT_GT(spun.mBounds.getHeight(), spun.mBounds.getWidth());
    // The pivot is the area's centre (130, 30): the ink stays across it.
    EXPECT_LT(spun.mBounds.getY(), 30);
    EXPECT_GT(spun.mBounds.getBottom(), 30);
}

// Joins the characters in the order of the arrangement, spaces included, so a laid out text can be
// compared with its source. The parameter is not const because getGlyph returns a modifiable
// reference.
juce::String GlyphText(juce::GlyphArrangement& glyphs)
{
    juce::String text;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        text += juce::String::charToString(glyphs.getGlyph(i).getCharacter());
    return text;
}

TEST_F(KDrawablePaintTest, AMultilineTextThatOverflowsEndsInAnEllipsis)
{
    Probe& d = Make("<drawable text-multiline=\"1\" font=\"DejaVu Sans\" fontsize=\"15\" resize-font=\"0\"/>");
    const std::string longText = "one two three four five six seven eight nine ten eleven twelve thirteen";
    float offset = 0;
    // A box of 100 x 20 holds one line of a 15 high font. The flag before offset turns the limit
    // on: with false, the same text keeps its full length and gets no ellipsis.
    juce::GlyphArrangement overflowing = d.LayoutMultilineText(longText, 0, 0, 100, 20, true, offset);
    EXPECT_TRUE(GlyphText(overflowing).endsWith("...")) << GlyphText(overflowing);
    // Three lines of 15 would be 45 high, so staying below 40 means two lines at the most.
    EXPECT_LT(overflowing.getBoundingBox(0, -1, true).getHeight(), 40.0f);

    juce::GlyphArrangement fitting = d.LayoutMultilineText("one two", 0, 0, 100, 20, true, offset);
    EXPECT_EQ(GlyphText(fitting), "one two");
    juce::GlyphArrangement unlimited = d.LayoutMultilineText(longText, 0, 0, 100, 20, false, offset);
    EXPECT_FALSE(GlyphText(unlimited).contains("..."));
}

TEST_F(KDrawablePaintTest, AMultilineTextIsPlacedByItsVerticalJustification)
{
    Probe& top = Make("<drawable text=\"Hi\" text-multiline=\"1\" text-justify=\"t\" text-color=\"0xFFFFFFFF\"/>");
    Probe& bottom = Make("<drawable text=\"Hi\" text-multiline=\"1\" text-justify=\"b\" text-color=\"0xFFFFFFFF\"/>");
    const juce::Rectangle<int> high = InkOf(PaintAll(top)).mBounds;
    const juce::Rectangle<int> low = InkOf(PaintAll(bottom)).mBounds;
    EXPECT_LT(high.getY(), 15);
    EXPECT_GT(low.getBottom(), 85);
    EXPECT_EQ(top.GetTextBounds(false).getY(), 0.0f);
}

TEST_F(KDrawablePaintTest, AFittedTextKeepsToItsLinesOrStopsAtEightPixels)
{
    Probe& oneLine = Make("<drawable text=\"one two three four five six seven\" text-fitted=\"1\" "
                          "fitted-max-lines=\"1\" font=\"DejaVu Sans\" fontsize=\"30\" text-color=\"0xFFFFFFFF\"/>");
    // The seven words are too wide for 200 pixels at a height of 30. A second line of that size
    // would push the ink well past 35.
    EXPECT_LT(InkOf(PaintAll(oneLine)).mBounds.getHeight(), 35);

    // Line breaks in the text always give their lines: the font shrinks to the floor.
    Probe& breaks = Make("<drawable text=\"one&#10;two&#10;three\" text-fitted=\"1\" fitted-max-lines=\"1\" "
                         "font=\"DejaVu Sans\" fontsize=\"60\" resize-font=\"0\" text-color=\"0xFFFFFFFF\"/>");
    // Three lines at the floor of 8 pixels take 24, which lies between the limits. Two such lines
    // would not exceed 16.
    const juce::Rectangle<int> shrunk = InkOf(PaintAll(breaks)).mBounds;
    EXPECT_GT(shrunk.getHeight(), 16);
    EXPECT_LT(shrunk.getHeight(), 30);

    Probe& small = Make("<drawable text=\"one&#10;two&#10;three\" text-fitted=\"1\" fitted-max-lines=\"1\" "
                        "font=\"DejaVu Sans\" resize-font=\"0\" text-color=\"0xFFFFFFFF\"/>");
    // The same text set at 8 from the start must leave identical ink. That pins the floor from
    // both sides: a 60 high font shrinks to exactly 8, and one already at 8 shrinks no further.
    small.SetFont(small.GetFont().withHeight(8.0f));
    EXPECT_EQ(InkOf(PaintAll(small)).mBounds, shrunk);
}

TEST_F(KDrawablePaintTest, AtTwicePhysicalPixelsTheLeftEdgeSitsOnAWholePixel)
{
    Probe& d = Make("<drawable bg-color=\"0xFFFF0000\"/>");
    // The order matters: 41 is divided by the parent width of 400, giving 0.1025, and the new
    // width of 100 turns that into 10.25. At scale 2 the edge falls on 20.5 and is moved to 20.
    // Unsnapped, pixel 20 would be only half covered.
    d.SetParentBounds(400, 100);
    d.SetRelBounds(41, 0, 100, 100);
    d.SetParentBounds(100, 100);
    ASSERT_FLOAT_EQ(d.GetRelBounds().x * 100, 10.25f);
    const juce::Image image = PaintInto([&](juce::Graphics& g) { d.Paint(g); }, 200, 200, 2.0f);
    EXPECT_EQ(image.getPixelAt(19, 50).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(20, 50).getARGB(), 0xFFFF0000u);
}

TEST_F(KDrawablePaintTest, EachLayerLeavesTheCallersColourClipAndTransform)
{
    Probe& d = Make("<drawable bg-color=\"0xFF0000FF\" border-color=\"0xFF00FF00\" border-thickness=\"2\" "
                    "rounded-corners-size=\"8\" inner-shadow-radius=\"2\" grad-outline-color=\"0xFFFFFFFF\" "
                    "text=\"x\" text-rotate=\"45\" text-color=\"0xFFFFFFFF\"/>");
    // The index in the trace names the layer: 0 is the background, 1 the border, 2 the text. The
    // text is rotated by 45 degrees so that it needs a transform of its own.
    const std::vector<std::function<void(juce::Graphics&)>> layers = {
        [&](juce::Graphics& g) { d.PaintBackground(g, true, true, kNoColour, true); },
        [&](juce::Graphics& g) {
            juce::Rectangle<float> bounds;
            d.PaintBorder(g, juce::Colour(0xFF00FF00u), bounds, 2.0f);
        },
        [&](juce::Graphics& g) { d.PaintText(g, true); },
    };
    for (size_t i = 0; i < layers.size(); ++i)
    {
        SCOPED_TRACE(i);
        const juce::Image image = PaintInto([&](juce::Graphics& g) {
            g.reduceClipRegion(0, 0, 150, 100);
            g.setColour(juce::Colour(0xFF123456u));
            layers[i](g);
            EXPECT_EQ(g.getClipBounds(), juce::Rectangle<int>(0, 0, 150, 100));
            // Lies beyond the clip's right edge at 150, so it must leave no ink. If a layer had
            // dropped the caller's clip, pixel (165, 15) would be filled.
            g.fillRect(160, 10, 10, 10);
            // Lies inside the clip. Finding the caller's colour at (141, 91) shows that both the
            // colour and the transform came back; a leftover rotation would put the square
            // elsewhere.
            g.fillRect(140, 90, 4, 4);
        });
        EXPECT_EQ(image.getPixelAt(165, 15).getAlpha(), 0);
        EXPECT_EQ(image.getPixelAt(141, 91).getARGB(), 0xFF123456u);
    }
}
} // namespace
