/*
 * Draws 40 by 20 boxes into images and checks pixels: the drop-down triangle on the right, the
 * MIDI learn overlay and the disabled colour. The last test only builds a box and expects its
 * missing colour to be reported.
 */
#include "ComboboxTestSupport.h"

using namespace ComboTest;

namespace
{
class ComboboxPaintTest : public ComboboxFixture
{
protected:
    // Pixels of the box's snapshot that are close to the colour, by column range.
    static int CountNear(const juce::Image& image, uint32_t colour, int fromX, int toX)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = fromX; x < toX; ++x)
                if (ButtonTest::Near(image.getPixelAt(x, y).getARGB(), colour, 40))
                    ++count;
        return count;
    }
};
} // namespace

TEST_F(ComboboxPaintTest, TheDropDownGlyphSitsInTheRightSquare)
{
    // The triangle is a font glyph, so the font is installed before the box is built and drawn.
    InstallShippedFont("Kelvora.ttf");
    auto box = Box(R"(param="Osc" text-color="FF0000FF" display-drop-down="1" drop-down-color="FFFF0000")");
    // The square is as wide as the box is high, so it covers columns 20 to 39. The text is blue,
    // which keeps it out of the red count.
    const juce::Image image = Snapshot(*box);
    EXPECT_GT(CountNear(image, 0xFFFF0000u, 20, 40), 20) << "the triangle is drawn";
    EXPECT_EQ(CountNear(image, 0xFFFF0000u, 0, 20), 0) << "nothing of it left of the square";
    // A downward triangle, not the missing-glyph box: its top row is far wider than its bottom one.
    std::vector<int> widths;
    // Each pixel row is clipped to an image one pixel high and counted alone; rows without red are
    // dropped, so front and back are the triangle's own top and bottom.
    for (int y = 0; y < image.getHeight(); ++y)
        if (const int width = CountNear(image.getClippedImage({0, y, 40, 1}), 0xFFFF0000u, 20, 40); width > 0)
            widths.push_back(width);
    ASSERT_GE(widths.size(), 3u);
    EXPECT_GT(widths.front(), widths.back() + 4);

    auto plain = Box(R"(param="Osc" text-color="FF0000FF")");
    EXPECT_EQ(CountNear(Snapshot(*plain), 0xFFFF0000u, 0, 40), 0);
}

TEST_F(ComboboxPaintTest, LearnModeAndDisabledCoverTheBox)
{
    auto box = Box(R"(param="Osc" disable-color="FF0000FF")");
    Assignable(*box).SetMidiLearnMode(true);
    const uint32_t overlay = Assignable(*box).GetOverlayColour().getARGB();
    // A corner: the text does not reach it.
    const uint32_t corner = PixelAt(Snapshot(*box), 2, 2);
    EXPECT_TRUE(ButtonTest::Near(corner, overlay)) << std::hex << corner << " " << overlay;

    // Learn mode goes off first, so that the centre pixel shows the disabled colour without the
    // overlay.
    Assignable(*box).SetMidiLearnMode(false);
    box->setEnabled(false);
    EXPECT_EQ(Centre(Snapshot(*box)), 0xFF0000FFu);
}

TEST_F(ComboboxPaintTest, TheDropDownNeedsItsColour)
{
    EXPECT_EQ(Failure(R"(param="Osc" display-drop-down="1")"), "Attribute (drop-down-color) required not defined");
}
