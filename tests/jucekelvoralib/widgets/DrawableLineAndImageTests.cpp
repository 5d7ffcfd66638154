// The line and image drawables of a component's "graphics" child: reading, painting at
// computed points, and following the owner's size.
#include "DrawableTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Drawing/DrawableImage.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/DrawableLine.h"

namespace
{
using JuceKelvoraLib::DrawableImage;
using JuceKelvoraLib::DrawableLine;

// Both constants are opaque ARGB with alpha in the top byte, so they compare directly with what At
// returns. A pixel that nothing painted reads 0.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Layout snippets go through ReadLine and ReadImage, which hand the matching reader to ReadWith;
// Paint then renders the drawable and the tests probe single pixels with At. Constants set in
// mShared before a read are visible to the expressions in the snippet.
class DrawableLineAndImageTest : public DrawableTest::DrawableTest
{
protected:
    // The reader's message (without its location), or empty.
    template <class Drawable, class Reader>
    std::string ReadWith(Reader reader, const std::string& xml, Drawable& drawable)
    {
        try
        {
            reader(Parse(xml), drawable, mShared);
            return {};
        }
        catch (const std::exception& error)
        {
            // The leading :: is required: inside this class the plain name DrawableTest finds the
            // base class, which has no MessageOf, instead of the namespace.
            return ::DrawableTest::MessageOf(error.what());
        }
    }
    std::string ReadLine(const std::string& xml, DrawableLine& line)
    {
        // ReadWith calls the pointer like a plain function, which works because the reader is a
        // static member. The same holds for the image reader.
        return ReadWith(&DrawableLine::GetDrawableLineAttribute, xml, line);
    }
    std::string ReadImage(const std::string& xml, DrawableImage& image)
    {
        return ReadWith(&DrawableImage::GetDrawableImageAttribute, xml, image);
    }

    // The image starts cleared, so a pixel reads 0 unless the drawable painted it. The default
    // size equals the 200 x 100 parent bounds used by the tests that paint; another parent size
    // needs a matching width and height here.
    static juce::Image Paint(JuceKelvoraLib::IDrawable& drawable, int width = 200, int height = 100)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        juce::Graphics graphics(image);
        drawable.Paint(graphics);
        return image;
    }
};

uint32_t At(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getARGB();
}

TEST_F(DrawableLineAndImageTest, LineReadsPixelsAsFractionsOfTheOwner)
{
    // Makes PW/2 evaluate to 100, which is stored as 100 / 200 = 0.5.
    mShared.mConstants["PW"] = 200;
    DrawableLine line("l");
    // Must come before the read: pixels become fractions by dividing by the parent's size, and an
    // owner without a size is an error.
    line.SetParentBounds(200, 100);
    ASSERT_EQ(ReadLine(R"(<line x1="10.9" x2="PW/2" y1="-10.9" y2="50" line-color="ff00ff00" line-thickness="2.5"
                          arrow-width="20" arrow-length="10" straight-line="1"/>)",
                       line),
              "");
    EXPECT_FLOAT_EQ(line.mX1, 0.05f); // 10.9 truncated to 10
    EXPECT_FLOAT_EQ(line.mX2, 0.5f);
    // -10.9 is cut towards zero to -10, giving -10 / 100 = -0.1. Rounding down would give -0.11.
    EXPECT_FLOAT_EQ(line.mY1, -0.1f);
    EXPECT_FLOAT_EQ(line.mY2, 0.5f);
    EXPECT_EQ(line.mColour.getARGB(), 0xFF00FF00u);
    EXPECT_FLOAT_EQ(line.mThickness, 2.5f);
    EXPECT_TRUE(line.mArrow);
    // The arrow's width is a fraction of the owner's width (20 / 200) and its length a fraction of
    // the owner's height (10 / 100), so equal fractions stand for different pixel sizes.
    EXPECT_FLOAT_EQ(line.mArrowWidth, 0.1f);
    EXPECT_FLOAT_EQ(line.mArrowLength, 0.1f);
    EXPECT_TRUE(line.mStraightLine);

    // The owner doubles: the same fractions give the new pixels.
    line.SetParentBounds(400, 200);
    EXPECT_FLOAT_EQ(line.GetX2(), 200.0f);
    EXPECT_FLOAT_EQ(line.GetY2(), 100.0f);
}

TEST_F(DrawableLineAndImageTest, LineReaderRules)
{
    // An arrow needs both arrow-width and arrow-length; either one alone is accepted without an
    // error but leaves mArrow false. Coordinates are evaluated as floating point, so 1/0 yields
    // inf and 100000*100000 yields 1e10. Neither fits an int, and both are rejected.
    const struct
    {
        const char* xml;
        const char* error;
        bool arrow;
    } cases[] = {
        {R"(<line x1="0" x2="1" y1="0" y2="1"/>)", "", false},
        {R"(<line x1="0" x2="1" y1="0" y2="1" arrow-width="3"/>)", "", false},
        {R"(<line x1="0" x2="1" y1="0" y2="1" arrow-length="3"/>)", "", false},
        {R"(<line x1="0" x2="1" y2="1"/>)", "Attribute (y1) required not defined", false},
        {R"(<line x1="1/0" x2="1" y1="0" y2="1"/>)", "Invalid value of x1 for drawable l (inf)", false},
        {R"(<line x1="0" x2="100000*100000" y1="0" y2="1"/>)", "Invalid value of x2 for drawable l (10000000000.000000)", false},
    };
    for (const auto& c : cases)
    {
        DrawableLine line("l");
        line.SetParentBounds(200, 100);
        EXPECT_EQ(ReadLine(c.xml, line), c.error) << c.xml;
        EXPECT_EQ(line.mArrow, c.arrow) << c.xml;
        // An empty expected error marks a row that must read successfully; the defaults are
        // checked just for those.
        if (*c.error == 0)
        {
            EXPECT_EQ(line.mColour.getARGB(), 0x00FFFFFFu) << "a line without a colour is invisible";
            EXPECT_FLOAT_EQ(line.mThickness, 1.0f);
        }
    }

    // No SetParentBounds here, so there is nothing to divide by. The reader reports it, and
    // SetRelPoints throws for the same reason.
    DrawableLine unsized("u");
    EXPECT_EQ(ReadLine(R"(<line x1="0" x2="1" y1="0" y2="1"/>)", unsized), "Parent Component WIDTH of drawable u is null");
    EXPECT_THROW(unsized.SetRelPoints(1, 2, 3, 4), std::exception);
}

TEST_F(DrawableLineAndImageTest, StraightLinesAreBandsAtWholePixels)
{
    // Points are listed as x1, x2, y1, y2, the order SetRelPoints takes, not as coordinate pairs.
    // For the 3 px row, floor(3 / 2) = 1 puts the left edge at 49 and the band covers columns 49
    // to 51. The backwards row runs from 120 to 20 and must still give a band starting at 20.
    const struct
    {
        const char* what;
        int x1, x2, y1, y2;
        float thickness;
        bool arrow;
        juce::Rectangle<int> band;
    } cases[] = {
        // Vertical: the left edge is floor(thickness / 2) left of X1; an arrow changes nothing.
        {"vertical, 1 px", 50, 50, 10, 60, 1.0f, false, {50, 10, 1, 50}},
        {"vertical, 3 px", 50, 50, 10, 60, 3.0f, false, {49, 10, 3, 50}},
        {"vertical arrow", 50, 50, 10, 60, 4.0f, true, {48, 10, 4, 50}},
        {"horizontal, 2 px", 20, 120, 30, 30, 2.0f, false, {20, 29, 100, 2}},
        {"horizontal, backwards", 120, 20, 30, 30, 1.0f, false, {20, 30, 100, 1}},
    };
    for (const auto& c : cases)
    {
        DrawableLine line("l");
        line.SetParentBounds(200, 100);
        // Takes pixels but stores fractions, so the parent bounds have to be set first.
        line.SetRelPoints(c.x1, c.x2, c.y1, c.y2);
        line.mThickness = c.thickness;
        line.mStraightLine = true;
        line.mArrow = c.arrow;
        // Head sizes are set for the rows without an arrow too, so mArrow alone decides. In the
        // vertical arrow row a head would taper towards (50, 60), and the solid corner pixel
        // checked at (51, 59) would not be plain red.
        line.mArrowWidth = 0.2f;
        line.mArrowLength = 0.2f;
        line.mColour = juce::Colour(kRed);
        const juce::Image image = Paint(line);
        const juce::Rectangle<int> band = c.band;
        // Two opposite corners inside the band must be fully red and the pixels just outside its
        // four sides untouched. Exact comparison also catches a blurred, half-covered edge.
        // getRight and getBottom are exclusive, hence the - 1 for the inner corner.
        EXPECT_EQ(At(image, band.getX(), band.getY()), kRed) << c.what;
        EXPECT_EQ(At(image, band.getRight() - 1, band.getBottom() - 1), kRed) << c.what;
        EXPECT_EQ(At(image, band.getX() - 1, band.getCentreY()), 0u) << c.what;
        EXPECT_EQ(At(image, band.getRight(), band.getCentreY()), 0u) << c.what;
        EXPECT_EQ(At(image, band.getCentreX(), band.getY() - 1), 0u) << c.what;
        EXPECT_EQ(At(image, band.getCentreX(), band.getBottom()), 0u) << c.what;
    }
}

TEST_F(DrawableLineAndImageTest, SlantedLinesAndArrowsAreStroked)
{
    DrawableLine line("l");
    line.SetParentBounds(200, 100);
    // From (0, 0) to (100, 100), as the arguments are x1, x2, y1, y2.
    line.SetRelPoints(0, 100, 0, 100);
    line.mThickness = 4;
    line.mColour = juce::Colour(kBlue);
    line.mStraightLine = true; // neither pair equal: an ordinary line
    juce::Image image = Paint(line);
    EXPECT_EQ(At(image, 50, 50), kBlue);
    // This point lies about 28 px from the diagonal, far outside the 2 px on each side that a
    // thickness of 4 gives. The next one lies beyond the line's end.
    EXPECT_EQ(At(image, 50, 10), 0u);
    EXPECT_EQ(At(image, 150, 50), 0u);

    // An arrow along y = 50 with its head at (180, 50): 40 px wide and 20 px long.
    line.SetRelPoints(20, 180, 50, 51);
    line.mStraightLine = false;
    line.mArrow = true;
    line.mArrowWidth = 0.2f;
    line.mArrowLength = 0.2f;
    image = Paint(line);
    EXPECT_EQ(At(image, 100, 50), kBlue) << "shaft";
    EXPECT_EQ(At(image, 100, 58), 0u) << "the shaft is 4 px thick";
    // 15 px behind the tip, a 20 px long head with a half width of 20 px reaches about 15 px to
    // each side, so 10 px below the axis is inside it.
    EXPECT_EQ(At(image, 165, 60), kBlue) << "head, 10 px below the axis near its base";
    EXPECT_EQ(At(image, 190, 50), 0u) << "nothing beyond the head";
}

TEST_F(DrawableLineAndImageTest, ImageDrawablePaintsBackgroundImageTintBorderInOrder)
{
    // The file has to exist before the read, because a picture that is not found leaves the path
    // empty.
    WritePng("pic.png", 10, 10, juce::Colour(kRed));
    DrawableImage image("i");
    image.SetParentBounds(200, 100);
    ASSERT_EQ(ReadImage(R"(<drawable-image x="20" y="10" w="100" h="50" bg-color="ff0000ff" bg-image="pic.png"/>)", image),
              "");
    EXPECT_EQ(image.GetImagePath(), ResourceFile("pic.png"));
    juce::Image painted = Paint(image);
    // The area covers columns 20 to 119 and rows 10 to 59. Red rather than the opaque blue
    // background shows that the 10 x 10 picture is stretched over it and painted after the
    // background.
    EXPECT_EQ(At(painted, 21, 11), kRed) << "the image scaled over its whole area";
    EXPECT_EQ(At(painted, 118, 58), kRed);
    EXPECT_EQ(At(painted, 19, 11), 0u);
    EXPECT_EQ(At(painted, 121, 30), 0u);

    // A half-transparent green tint over the image; a border on top.
    image.SetForegroundColour(juce::Colour(0x8000FF00u));
    image.SetBorder(true);
    image.SetBorderColour(juce::Colours::white);
    image.SetBorderThickness(2);
    painted = Paint(image);
    // Alpha 0x80 is 128 of 255, so green comes to about 128 and the red below keeps about 127. The
    // tolerance of 2 absorbs rounding in the blend. The point is well away from the 2 px border.
    const juce::Colour tinted = painted.getPixelAt(70, 35);
    EXPECT_EQ(tinted.getAlpha(), 255);
    EXPECT_NEAR(tinted.getRed(), 127, 2);
    EXPECT_NEAR(tinted.getGreen(), 128, 2);
    // Pure white means the border is painted last; under the tint it would turn greenish. Row 59
    // is the last row inside the area, so the border lies within the bounds.
    EXPECT_EQ(At(painted, 20, 35), 0xFFFFFFFFu) << "border on the left edge";
    EXPECT_EQ(At(painted, 70, 59), 0xFFFFFFFFu) << "border on the bottom edge";

    // Rounded corners clip the bitmap on all four corners.
    DrawableImage rounded("r");
    rounded.SetParentBounds(200, 100);
    ASSERT_EQ(ReadImage(R"(<drawable-image x="0" y="0" w="100" h="100" rounded-corners-size="30" bg-image="pic.png"/>)",
                        rounded),
              "");
    painted = Paint(rounded);
    EXPECT_EQ(At(painted, 50, 50), kRed);
    // A bitmap drawn without clipping would make these points red, since the picture fills the
    // whole square.
    for (const juce::Point<int> corner : {juce::Point<int>(1, 1), {98, 1}, {1, 98}, {98, 98}})
        EXPECT_EQ(At(painted, corner.x, corner.y), 0u) << corner.toString();
}

TEST_F(DrawableLineAndImageTest, ImagePathRules)
{
    WritePng("pic.png", 4, 4, juce::Colour(kRed));
    DrawableImage image("i");
    image.SetParentBounds(200, 100);
    // A missing picture does not fail the read; the path just stays empty.
    EXPECT_EQ(ReadImage(R"(<drawable-image bg-image="missing.png" fg-color="00ffffff"/>)", image), "");
    EXPECT_EQ(image.GetImagePath(), "");
    EXPECT_EQ(image.GetForegroundColour().getARGB(), 0x00FFFFFFu);
    // Nothing but the transparent background: no image, no tint.
    const juce::Image painted = Paint(image);
    EXPECT_EQ(At(painted, 100, 50), 0u);

    EXPECT_TRUE(image.SetImagePath("pic.png"));
    // A path that is not found returns false and keeps the previous picture, while an empty path
    // counts as success and clears it. The checks depend on this order of calls.
    EXPECT_FALSE(image.SetImagePath("nope.png"));
    EXPECT_EQ(image.GetImagePath(), ResourceFile("pic.png"));
    EXPECT_TRUE(image.SetImagePath(""));
    EXPECT_EQ(image.GetImagePath(), "");
}
} // namespace
