// What the sample lists draw: the separators between sample rows, the selected row's two in
// the selected colour, and the glyphs of the rows' remove button and logo.
#include "SampleListsTestSupport.h"

#include "PixelChecks.h"

using namespace SampleListsSupport;
using PixelChecks::NearColour;
using TestWaits::PumpQueued;

namespace
{
// Renders a list, a row or a logo into an off-screen image and checks single pixels or pixel
// counts, so no window on the display is needed. Each test builds its list from a small layout,
// gives it an owner through the fixture, and then calls SetFolder, which makes the rows from
// folders on disk. Snapshots are taken at scale 1, so component coordinates serve directly as
// image coordinates. Where nothing is painted the alpha is 0, and the tests use this to tell a
// drawn line or glyph from empty ground.
class SampleListPaintTest : public ListFixture
{
protected:
    static juce::Image Snapshot(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    }
    // Whether some pixel of the area differs between the two images.
    static bool Differs(const juce::Image& one, const juce::Image& two, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (one.getPixelAt(x, y) != two.getPixelAt(x, y))
                    return true;
        return false;
    }
    // Counts pixels of more than half opacity, so faint marks such as the separators' alpha of
    // about 0x19 do not count as a glyph.
    static int VisiblePixels(const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt(x, y).getAlpha() > 0x80 ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(SampleListPaintTest, TheSelectedRowIsBoundedByHighlightedLinesAndTheOthersByFaintOnes)
{
    constexpr int kWidth = 200;
    constexpr int kRow = 30;
    const juce::Colour text(0xFFFFFFFFu);
    const juce::Colour selected(0xFF20C040u);
    ASSERT_TRUE(BuildSampleList(R"(item-height="30" border="1" border-thickness="1" text-color-selected="0xFF20C040")",
                                kWidth, 300))
        << Error();
    SampleList& list = SetUpSamples();
    const std::string bank = MakeFiles("User/Three", {"a.wav", "b.wav", "c.wav"});
    list.SetFolder(bank, false, false, false);
    // Three rows of 30 plus one spare step make 120; the spare step leaves room for the line below
    // the last row at y 90.
    ASSERT_EQ(list.getHeight(), 4 * kRow);
    list.SelectPath(bank + "/b.wav");
    ASSERT_EQ(list.mSelectedIndex, 1);

    const juce::Image image = Snapshot(list);
    // Rows take 0.969 of the list's width: 193.8 is cut to 193, so the last column of a row is
    // 192.
    const int lastX = static_cast<int>(0.969f * kWidth) - 1;
    for (const int x : {0, kWidth / 2, lastX})
    {
        // Row 1 covers y 30 to 59. Its lower line at y 60 is also the top edge of row 2, so the
        // selected colour has to win on the shared line.
        for (const int y : {kRow, 2 * kRow})
        {
            EXPECT_TRUE(NearColour(image.getPixelAt(x, y), selected)) << x << ", " << y;
            EXPECT_EQ(image.getPixelAt(x, y).getAlpha(), 0xFF) << x << ", " << y;
        }
        for (const int y : {0, 3 * kRow})
        {
            EXPECT_TRUE(NearColour(image.getPixelAt(x, y), text)) << x << ", " << y;
            EXPECT_NEAR(image.getPixelAt(x, y).getAlpha(), 0x19, 2) << x << ", " << y;
        }
        EXPECT_EQ(image.getPixelAt(x, kRow + 1).getAlpha(), 0) << "one pixel thick at " << x;
    }
    EXPECT_EQ(image.getPixelAt(lastX + 1, kRow).getAlpha(), 0) << "the lines end with the rows";
    EXPECT_EQ(image.getPixelAt(kWidth - 4, kRow).getAlpha(), 0);
}

TEST_F(SampleListPaintTest, AHoveredRowShowsTheCrossInItsRightSquare)
{
    ASSERT_TRUE(BuildSampleList(R"(item-height="30")", 200, 300)) << Error();
    SampleList& list = SetUpSamples();
    list.SetFolder(MakeFiles("User/One", {"a.wav"}), false, false, false);
    SampleBrowserItem& row = *list.GetItem(0);
    const juce::Rectangle<int> square(row.getWidth() - 30, 0, 30, 30);
    ASSERT_EQ(row.GetRemoveButton()->getBounds(), square);
    const juce::Image idle = Snapshot(row);
    EXPECT_EQ(VisiblePixels(idle, square), 0);

    row.GetGroupListener().mouseEnter(EventOn(row));
    // The hover report arrives through the message queue; a snapshot taken before the queue is
    // pumped would still show the idle row.
    ASSERT_TRUE(PumpQueued());
    const juce::Image hovered = Snapshot(row);
    EXPECT_TRUE(Differs(idle, hovered, square));
    EXPECT_FALSE(Differs(idle, hovered, row.getLocalBounds().withWidth(row.getWidth() - 30)))
        << "nothing else changes";
}

TEST_F(SampleListPaintTest, ALockedFactoryBankShowsTheDiamondInItsLeftSquare)
{
    MakeFolders("Factory", {"Basic"});
    ASSERT_TRUE(BuildBankList()) << Error();
    SampleBankList& list = SetUpBanks(true, false);
    list.SetFolder(mSamples, false, false, false);
    SampleBrowserItem& row = *list.GetItem(0);
    // A row 51 high gives 45.9, cut to 45.
    const int logo = static_cast<int>(row.getHeight() * 0.9f);
    EXPECT_EQ(row.GetTextX(), logo) << "the name starts after the logo";
    const juce::Image image = Snapshot(row);
    const juce::Rectangle<int> left(0, 0, logo, row.getHeight());
    EXPECT_GT(VisiblePixels(image, left), 20);
    EXPECT_TRUE(NearColour(Snapshot(*row.GetLogo()).getPixelAt(row.getHeight() / 2, row.getHeight() / 2),
                           juce::Colour(0xFFFFFFFFu)))
        << "the diamond's centre in the text colour";
}
